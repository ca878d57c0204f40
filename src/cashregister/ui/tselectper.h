// TSelectPer "Rapoarte": the selection of the bulk payment notices: a village, a range of role
// numbers, the balance date, an operator indicative, the first number and date of the notices and an
// optional band of amounts. The dates are today when the window is made and then keep the last choice.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "platform/storage/storage.h"

class QCheckBox;

namespace lirma::db {
class Counters;
}

namespace lirma::cashregister {

class TSelectPer : public SelectionDialog {
    Q_OBJECT
public:
    explicit TSelectPer(QWidget* parent = nullptr);

    // Whether the forms are made through the spreadsheet program (the administrator option "Utilizez
    // Excel 2010-2017"): a long range is then announced first.
    void setInExcel(bool on) { inExcel_ = on; }
    void setAmountBandShown(bool shown);

    // Sets the title, the start number, the villages (first selected) and the operators ("* indiferent *"
    // first); what Ask does before it waits.
    void prepare(const QString& title, const QString& startNumber, const QStringList& villages,
                 const QStringList& operators);
    // prepare with PeekId(user, "NRINS"), the villages of SoldCalc.dbf and the INDOP values of Gospodar.dbf.
    bool Ask(storage::Database& db, const db::Counters& counters, const QString& user, const QString& title);

    QString village() const;
    long long fromRol() const;
    long long toRol() const;
    QDate balanceDate() const;
    // "" for any operator.
    QString operatorCode() const;
    long long startNumber() const;
    QDate issueDate() const;
    // The band of amounts applies only when shown and checked.
    bool amountBand() const;
    long long fromAmount() const;
    long long toAmount() const;

    QComboBox* Localitatea() const { return village_; }
    QLineEdit* DeLa() const { return from_; }
    QLineEdit* PanaLa() const { return to_; }
    QDateEdit* DataCalcul() const { return balanceDate_; }
    QComboBox* Operator() const { return operator_; }
    QLineEdit* NrInceput() const { return number_; }
    QDateEdit* DinData() const { return issueDate_; }
    QCheckBox* DoarDatorii() const { return band_; }
    QLineEdit* SumaDe() const { return amountFrom_; }
    QLineEdit* SumaPana() const { return amountTo_; }

protected:
    void acceptClicked() override;

private:
    QComboBox* village_;
    QLineEdit* from_;
    QLineEdit* to_;
    QDateEdit* balanceDate_;
    QComboBox* operator_;
    QLineEdit* number_;
    QDateEdit* issueDate_;
    QCheckBox* band_;
    QLineEdit* amountFrom_;
    QLineEdit* amountTo_;
    QWidget* bandRow_;
    bool inExcel_ = false;
    bool bandShown_ = true;
};

TSelectPer& SelectPerDialog();

} // namespace lirma::cashregister
