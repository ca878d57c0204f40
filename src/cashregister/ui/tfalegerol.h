// TFAlegeROL "Listare": a village, a range of role numbers and the options of the registers and
// arrears lists. The role numbers, the option checkbox and the address order keep their last values.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "platform/storage/storage.h"

class QCheckBox;

namespace lirma::cashregister {

// What a caller shows.
struct AlegeROLOptions {
    QString title;           // the heading ("Alegeti ROL-urile" when empty)
    QString checkboxCaption; // caption of the option checkbox
    bool addressOrder = false;
    bool personType = false;
    bool checkbox = false;
    bool calculationDate = false;
};

class TFAlegeROL : public SelectionDialog {
    Q_OBJECT
public:
    explicit TFAlegeROL(QWidget* parent = nullptr);

    // Refills the villages (" * toate *" first, selected) and shows the fields the caller asks for; the
    // calculation date is set to 31 December of the fiscal year when shown.
    void prepare(const QStringList& villages, const AlegeROLOptions& options);
    // prepare with the villages of Gospodar.dbf, then waits: true when "Listeaza" passed its check.
    bool Ask(storage::Database& db, const AlegeROLOptions& options);

    // The chosen village; "" for every village.
    QString village() const;
    long long fromRol() const;
    long long toRol() const;
    bool optionChecked() const;
    // "" for any person type, otherwise "FIZICA" or "JURIDICA".
    QString personType() const;
    bool byAddress() const;
    QDate calculationDate() const;

    QComboBox* Localitatea() const { return village_; }
    QLineEdit* DeLa() const { return from_; }
    QLineEdit* PanaLa() const { return to_; }
    QCheckBox* Optiune() const { return option_; }
    QComboBox* TipPersoana() const { return type_; }
    QCheckBox* OrdonareAdresa() const { return address_; }
    QDateEdit* DataCalcul() const { return date_; }

protected:
    void acceptClicked() override;

private:
    QComboBox* village_;
    QLineEdit* from_;
    QLineEdit* to_;
    QCheckBox* option_;
    QComboBox* type_;
    QWidget* typeLabel_;
    QCheckBox* address_;
    QDateEdit* date_;
    QWidget* dateLabel_;
    AlegeROLOptions options_;
};

TFAlegeROL& AlegeROLDialog();

} // namespace lirma::cashregister
