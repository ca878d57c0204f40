// TCFiscDet "Date suplimentare": the fiscal certificate's dialog, opened from the collections
// window's "Certificat Fiscal" with the balance that window shows. Thin over certificates/certificate.h.
#pragma once

#include "certificates/certificate.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lirma::ui {
class DateField;
}

namespace lirma::certificates {

class TCFiscDet : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TCFiscDet(core::Session& session, QWidget* parent = nullptr);

    // The dialog for one taxpayer; on "Am ales" the certificate is issued and opened. The issued
    // certificate, or nullopt when cancelled or refused.
    std::optional<IssuedCertificate> Open(int64_t idgos, const QString& village, const collections::Balance& balance);
    // Fills the fields (without showing the dialog).
    void Prepare(int64_t idgos, const QString& village);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // The request as the fields stand.
    CertificateRequest request() const;

    QLineEdit* CFNr() const { return number_; }
    ui::DateField* CFData() const { return date_; }
    QLineEdit* CereNr() const { return requestNr_; }
    QComboBox* TipSup() const { return property_; }
    QComboBox* Serveste() const { return purpose_; }
    QLineEdit* TimbruVal() const { return fee_; }
    QCheckBox* ImpRA() const { return fromRegister_; }
    QPushButton* AmAlesButton() const { return confirm_; }

private:
    core::Session& session_;
    DialogRunner runDialog_;
    QString proposed_;
    QLineEdit *number_, *requestNr_, *name_, *series_, *cardNr_, *place_, *fee_, *receiptNr_;
    ui::DateField *date_, *requestDate_, *receiptDate_;
    QComboBox *cardType_, *property_, *purpose_;
    QCheckBox* fromRegister_;
    QPushButton *confirm_, *cancel_;
};

} // namespace lirma::certificates
