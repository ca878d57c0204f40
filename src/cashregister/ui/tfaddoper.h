// TFAddOper "Adaugare operatiune": the dialog of one hand-typed cash operation, for adding and for
// modifying. It holds the fields and runs the checks of "&Memoreaza" (CheckOperation); storing is the
// register's.
#pragma once

#include "cashregister/cash_register.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lirma::cashregister {

// Runs a dialog modally and returns its result; tests put their own in its place.
using DialogRunner = std::function<int(QDialog&)>;

class TFAddOper : public QDialog {
    Q_OBJECT
public:
    explicit TFAddOper(QWidget* parent = nullptr);

    // Empty fields, "INCASARE", the day given (the day the register shows, within the fiscal year; when
    // none, the fiscal year's last day); the explanations offered are the ones given.
    void ResetForAdd(const QStringList& explanations, const QDate& day = {});
    // The operation's values, the explanations offered as given.
    void LoadForModify(const RegisterLine& line, const QStringList& explanations);
    // Shows the dialog under the heading; true when "&Memoreaza" accepted it.
    bool ShowDialog(const QString& heading);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    // The fiscal year the operations are dated in.
    void setFiscalYear(int year);

    // The fields as they stand, and what was accepted.
    OperationInput input() const;
    const OperationInput& accepted() const { return accepted_; }

    void MemoreazaClick();

    QLabel* heading() const { return heading_; }
    QLineEdit* NumarAct() const { return nr_; }
    QDateEdit* DinData() const { return date_; }
    QComboBox* Explicatii() const { return docjus_; }
    QComboBox* TipOperatiune() const { return type_; }
    QLineEdit* Suma() const { return suma_; }
    QPushButton* MemoreazaButton() const { return memoreaza_; }
    QPushButton* RenuntButton() const { return renunt_; }

private:
    void setExplanations(const QStringList& explanations, const QString& text);

    QLabel* heading_;
    QLineEdit* nr_;
    QDateEdit* date_;
    QComboBox* docjus_;
    QComboBox* type_;
    QLineEdit* suma_;
    QPushButton* renunt_;
    QPushButton* memoreaza_;
    DialogRunner runDialog_;
    OperationInput accepted_;
    int fiscalYear_ = base::edition::FiscalYear;
};

} // namespace lirma::cashregister
