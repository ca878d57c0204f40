// TFDetaliiDebite "<name> - detalii debite": everything charged to the taxpayer this year, read-only,
// from a work table in the temporary folder (DebitDetailsTable) that lives while the window is open.
#pragma once

#include "collections/debit_details.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class QTableView;

namespace lirma::ui {
class TextRowsModel;
}

namespace lirma::collections {

class TFDetaliiDebite : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    // `folders.temp` must be registered with `db`.
    TFDetaliiDebite(storage::Database& db, base::Folders folders, QWidget* parent = nullptr,
                    int fiscalYear = base::edition::FiscalYear);
    ~TFDetaliiDebite() override;

    // ShowDebitDetails: the title is the taxpayer's name; false when the work table could not be made
    // (the user was told).
    bool ShowDebitDetails(const QString& name, int64_t idgos);
    // The parts around the modal run.
    bool Prepare(const QString& name, int64_t idgos);
    void Finish();
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    const std::vector<DebitDetailRow>& rows() const { return rows_; }
    const DebitDetailsTable& table() const { return *table_; }
    QTableView* Grid() const { return grid_; }
    QPushButton* InchideButton() const { return close_; }

private:
    storage::Database& db_;
    int fiscalYear_;
    std::unique_ptr<DebitDetailsTable> table_;
    std::vector<DebitDetailRow> rows_;
    QTableView* grid_;
    ui::TextRowsModel* model_;
    QPushButton* close_;
    DialogRunner runDialog_;
};

} // namespace lirma::collections
