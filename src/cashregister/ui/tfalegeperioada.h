// TFAlegePerioada: the period of the cash register lists, the dispatch lists of notices and summons and
// the debit lists. Both dates are today at each opening; the transfer option keeps its last value and is
// shown only when the caller asks for it.
#pragma once

#include "cashregister/ui/selection_dialog.h"

class QCheckBox;

namespace lirma::cashregister {

class TFAlegePerioada : public SelectionDialog {
    Q_OBJECT
public:
    explicit TFAlegePerioada(QWidget* parent = nullptr);

    // Puts today into both dates and shows the transfer option or not (what Ask does before it waits).
    void prepare(bool showTransfers);
    // True when "Listeaza" passed its check, false on "&Renunt" or Esc.
    bool Ask(bool showTransfers);

    QDate fromDate() const;
    QDate toDate() const;
    // Whether payments by bank transfer are included: only when the option was shown and checked.
    bool includeTransfers() const;

    QDateEdit* DataInceput() const { return from_; }
    QDateEdit* DataSfarsit() const { return to_; }
    QCheckBox* Virament() const { return transfers_; }

protected:
    void acceptClicked() override;

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* transfers_;
    bool transfersShown_ = false;
};

// The dialog shared by every caller, created on first use and kept for the whole run.
TFAlegePerioada& AlegePerioadaDialog();

} // namespace lirma::cashregister
