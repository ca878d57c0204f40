// TAlegeROLF: the choice of one taxpayer: a village, then a holder of that village ("NUMEP rol.ROL",
// ordered by name). The caller sets the caption.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "cashregister/selection_lists.h"

#include <optional>

namespace lirma::cashregister {

class TAlegeROLF : public SelectionDialog {
    Q_OBJECT
public:
    explicit TAlegeROLF(QWidget* parent = nullptr);

    // Sets the caption, fills the villages of Gospodar.dbf (the first selected) and its holders, the
    // holder left to choose; what Ask does before it waits.
    void prepare(storage::Database& db, const QString& caption);
    bool Ask(storage::Database& db, const QString& caption);

    // The chosen taxpayer, after a true answer.
    const std::optional<TaxpayerChoice>& chosen() const { return chosen_; }

    QComboBox* Localitatea() const { return village_; }
    QComboBox* Titular() const { return holder_; }

protected:
    void acceptClicked() override;

private:
    void refillHolders();

    QComboBox* village_;
    QComboBox* holder_;
    storage::Database* db_ = nullptr;
    std::optional<TaxpayerChoice> chosen_;
};

TAlegeROLF& AlegeROLFDialog();

} // namespace lirma::cashregister
