// TSelPerPF "Situatie": a period and, when the caller asks, a person type. The dates are today when the
// window is made and then keep the last choice.
#pragma once

#include "cashregister/ui/selection_dialog.h"

namespace lirma::cashregister {

class TSelPerPF : public SelectionDialog {
    Q_OBJECT
public:
    explicit TSelPerPF(QWidget* parent = nullptr);

    // Shows the person type or not (what Ask does before it waits); the dates are left as they are.
    void prepare(bool showPersonType);
    // True when "Arata" passed its check, false on "&Renunt" or Esc.
    bool Ask(bool showPersonType);

    QDate fromDate() const;
    QDate toDate() const;
    // "FIZICA" or "JURIDICA"; "" when the person type was not asked.
    QString personType() const;

    QDateEdit* DataInceput() const { return from_; }
    QDateEdit* DataSfarsit() const { return to_; }
    QComboBox* TipPersoana() const { return type_; }

protected:
    void acceptClicked() override;

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* type_;
    QWidget* typeLabel_;
    bool typeShown_ = false;
};

// The dialog shared by every caller, created on first use and kept for the whole run.
TSelPerPF& SelPerPFDialog();

} // namespace lirma::cashregister
