// TFFaraDebit "Operatiuni fara debit": a document of up to eight free lines (an account, details
// and an amount each) for money taken with no debt on record. The kind, series, number, date and
// payer shown when "&Opereaza" is pressed go on every line; PaymentStore::StoreWithoutDebit
// checks and stores it, drawing the number then.
#pragma once

#include "collections/payment_without_debit.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::core {
class Session;
}
namespace lirma::ui {
class TextRowsModel;
}

namespace lirma::collections {

// Who pays: empty from the debtor search, the taxpayer from the collections window.
struct NoDebitHolder {
    QString name;
    QString code;
    bool naturalPerson = true;
    QString street;
    QString address;
};

class TFFaraDebit : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TFFaraDebit(core::Session& session, QWidget* parent = nullptr);
    ~TFFaraDebit() override;

    // PayWithoutDebit: shows the window for the holder; the new IDCHIT, or nullopt when the user
    // gave up.
    std::optional<int64_t> PayWithoutDebit(const NoDebitHolder& holder);
    // Opening without the modal run (tests): the fields cleared and filled, the first kind.
    void Prepare(const NoDebitHolder& holder);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // The buttons.
    bool AdaugaClick();
    bool StergeClick();
    void CoduriClick();
    // True when the document was stored (the window closes).
    bool OpereazaClick();

    // Opens the budget code list; true when it changed. Set by the program (tests script it).
    std::function<bool()> openClassificationCodes;

    const std::vector<NoDebitLine>& lines() const { return lines_; }
    // The request the fields make now.
    NoDebitRequest request() const;
    // The stored document, after OpereazaClick succeeded.
    const std::optional<PaymentResult>& stored() const { return stored_; }
    NoDebitKind kind() const;

    QComboBox* TipOperatiune() const { return kind_; }
    QDateEdit* DinData() const { return date_; }
    QLabel* SeriaLabel() const { return seriesLabel_; }
    QLineEdit* Seria() const { return series_; }
    QLineEdit* Nr() const { return number_; }
    QLineEdit* Titular() const { return holder_; }
    QLineEdit* Cnp() const { return code_; }
    QLineEdit* Strada() const { return street_; }
    QLineEdit* Adresa() const { return address_; }
    QLineEdit* Platitor() const { return payer_; }
    QComboBox* TipPersoana() const { return personType_; }
    QComboBox* Contul() const { return group_; }
    QLineEdit* Detalii() const { return details_; }
    QLineEdit* Suma() const { return amount_; }
    QTableView* Grid() const { return grid_; }
    QLabel* TotalLabel() const { return total_; }
    QPushButton* AdaugaButton() const { return add_; }
    QPushButton* StergeButton() const { return delete_; }
    QPushButton* CoduriButton() const { return codes_; }
    QPushButton* OpereazaButton() const { return operate_; }
    QPushButton* RenuntButton() const { return cancel_; }

private:
    void kindChanged();
    void fillGroups();
    void showLines();

    core::Session& session_;
    std::vector<NoDebitLine> lines_;
    std::optional<PaymentResult> stored_;
    int64_t proposedNumber_ = 0;
    DialogRunner runDialog_;

    QComboBox* kind_;
    QDateEdit* date_;
    QLabel* seriesLabel_;
    QLineEdit* series_;
    QLineEdit* number_;
    QLineEdit* holder_;
    QLineEdit* code_;
    QLineEdit* street_;
    QLineEdit* address_;
    QLineEdit* payer_;
    QComboBox* personType_;
    QComboBox* group_;
    QLineEdit* details_;
    QLineEdit* amount_;
    QTableView* grid_;
    ui::TextRowsModel* model_;
    QLabel* total_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* codes_;
    QPushButton* operate_;
    QPushButton* cancel_;
};

// "Incasari fara debit" from the debtor search or the collections window: the window, then the
// receipt printed (`printReceipt`) or, for the other kinds, "Ordinul de plata a fost memorat!".
// The stored IDCHIT, or nullopt.
std::optional<int64_t> TakePaymentWithoutDebit(TFFaraDebit& window, const NoDebitHolder& holder,
                                               const std::function<void(int64_t idchit)>& printReceipt);

} // namespace lirma::collections
