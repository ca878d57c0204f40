// TChitantaF "Operare": the confirmation of an operation before it is stored. It shows the
// document (kind, series, number, date), the payer and the lines; "&OPEREAZA" hands what it
// holds to the store and stays open on a refusal, "&Renunt" and Esc close it with nothing
// stored. "Detalii / &Modificari" changes how a yearly group's line is split (TFModificare).
#pragma once

#include "collections/balance_store.h"
#include "collections/payment_store.h"
#include "collections/ui/tfmodificare.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::collections {

class ReceiptLinesModel;

// What the dialog is opened with.
struct ConfirmationInput {
    Allocation allocation;          // its groups follow the modifications of the lines
    std::vector<ReceiptLine> lines; // final and merged
    Taxpayer taxpayer;
    QDate date;                // "din data": the calculation date
    QString series;            // the cashier's series
    int64_t receiptNumber = 0; // the number the cashier's counter shows now
    QString payer;             // the default "Cine plateste"
};

class TChitantaF : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;
    // Stores what the dialog holds; may throw (then nothing was stored).
    using Storer =
        std::function<PaymentResult(const PaymentRequest&, const Allocation&, const std::vector<ReceiptLine>&)>;

    explicit TChitantaF(QWidget* parent = nullptr);
    ~TChitantaF() override;

    void setStorer(Storer storer) { store_ = std::move(storer); }
    // "Coduri clasificare": opens the code list (true when it changed) and gives the codes by
    // group for the taxpayer's person type.
    void setCodeSources(std::function<bool()> openCodes, std::function<QHash<QString, QString>()> codes);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // Fills the dialog; Confirm also shows it and tells whether the operation was stored.
    void Load(ConfirmationInput input);
    bool Confirm(ConfirmationInput input);
    // The store's answer to the last "&OPEREAZA" (nullopt before any, and after a failure).
    const std::optional<PaymentResult>& result() const { return result_; }

    // The request as the fields stand (user and badge are the caller's).
    PaymentRequest request() const;
    const std::vector<ReceiptLine>& lines() const { return input_.lines; }
    const Allocation& allocation() const { return input_.allocation; }
    void setUser(const QString& user, const QString& badge);

    void OpereazaClick();
    // "Detalii / &Modificari" on a line (by its place in the grid).
    void ModificariClick(int row);
    void CoduriClick();
    void KindChanged();

    TFModificare& modificare() { return *modificare_; }
    QLabel* SeriaLabel() const { return seria_; }
    QLineEdit* NrEdit() const { return nr_; }
    QComboBox* KindBox() const { return kind_; }
    QDateEdit* DinData() const { return date_; }
    QLineEdit* PayerEdit() const { return payer_; }
    QLabel* TotalLabel() const { return total_; }
    QTableView* grid() const { return grid_; }
    QPushButton* OpereazaButton() const { return opereaza_; }
    QPushButton* ModificariButton() const { return modificari_; }
    QPushButton* CoduriButton() const { return coduri_; }
    QPushButton* RenuntButton() const { return renunt_; }
    QLabel* holderLabel() const { return holder_; }

private:
    ConfirmationInput input_;
    Storer store_;
    std::function<bool()> openCodes_;
    std::function<QHash<QString, QString>()> codes_;
    DialogRunner runDialog_;
    std::optional<PaymentResult> result_;
    QString user_, badge_;
    std::unique_ptr<TFModificare> modificare_;
    ReceiptLinesModel* model_;

    QLabel* seria_;
    QLineEdit* nr_;
    QComboBox* kind_;
    QDateEdit* date_;
    QLabel* holder_;
    QLabel* village_;
    QLabel* street_;
    QLabel* address_;
    QLabel* rol_;
    QLabel* cnp_;
    QLineEdit* payer_;
    QLabel* total_;
    QLabel* linesWarning_; // the printed form has eight line slots
    QTableView* grid_;
    QPushButton* opereaza_;
    QPushButton* modificari_;
    QPushButton* coduri_;
    QPushButton* renunt_;
};

} // namespace lirma::collections
