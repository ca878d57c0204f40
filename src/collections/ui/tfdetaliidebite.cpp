/*
 * A modal, read-only dialog lists the debits of one taxpayer for a fiscal year.
 * `DebitDetailsTable` builds a work table and returns its rows; `Prepare` shows them in the grid,
 * numbered from 1, and sets the title from the name. `ShowDebitDetails` calls `Finish` after
 * `Prepare` in every case, so the work table is dropped whether loading failed or the window was
 * closed.
 */
#include "collections/ui/tfdetaliidebite.h"

#include "collections/nodebit_texts.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/text_rows_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::collections {

namespace t = nodebit_texts;

TFDetaliiDebite::TFDetaliiDebite(storage::Database& db, base::Folders folders, QWidget* parent, int fiscalYear)
    : QDialog(parent), db_(db), fiscalYear_(fiscalYear),
      table_(std::make_unique<DebitDetailsTable>(db, std::move(folders)))
{
    setObjectName("TFDetaliiDebite");
    setModal(true);
    // Number columns: "Nr.", "Curent", "Ramas.", "Cant.".
    model_ = new ui::TextRowsModel(DebitDetailsTitles(), {4, 5, 6, 7}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const QFontMetrics fm = fontMetrics();
    const auto w = [&fm](const char* s) { return fm.horizontalAdvance(QString::fromLatin1(s)) + 16; };
    // One sample text per column sizes the nine columns.
    const int widths[] = {w("00.00.0000"),
                          w("Impozit pe mijloace de transport"),
                          w("Cladiri rezidentiale nr. 00"),
                          w("Decizie impunere 0000"),
                          w("0000000000"),
                          w("0000000"),
                          w("0000000"),
                          w("00000.0000"),
                          w("U.M.  ")};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid_->setColumnWidth(c, widths[c]);
    int total = 0;
    for (int width : widths)
        total += width;
    // The minimum width is at least the sum of all column widths, so every column can be seen at
    // once.
    grid_->setMinimumWidth(total + 24);
    grid_->setMinimumHeight(fm.height() * 16);

    close_ = new QPushButton(t::Inchide(), this);
    close_->setObjectName("Inchide");
    close_->setAutoDefault(false);
    close_->setMinimumWidth(110);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TFDetaliiDebite::~TFDetaliiDebite() = default;

bool TFDetaliiDebite::Prepare(const QString& name, int64_t idgos)
{
    const QString caption = t::DetailsCaption(name);
    setWindowTitle(caption);
    try {
        rows_ = table_->write(idgos, fiscalYear_);
    } catch (const std::exception& e) {
        // Both the rows and the grid are emptied so the previous taxpayer's rows do not stay
        // visible behind the error.
        rows_.clear();
        model_->setRows({});
        const QString path = table_->path();
        // When the table has a path the message names that file; otherwise it shows the exception
        // text.
        ui::ShowMessage(caption, path.isEmpty() ? QString::fromLocal8Bit(e.what()) : t::FileInaccessible(path),
                        ui::BtnOk, ui::KindEroare);
        return false;
    }
    std::vector<ui::TextRowsModel::Row> shown;
    shown.reserve(rows_.size());
    int64_t n = 0;
    for (const DebitDetailRow& r : rows_)
        shown.push_back({++n, DebitDetailCells(r)});
    model_->setRows(std::move(shown));
    return true;
}

void TFDetaliiDebite::Finish()
{
    try {
        // Errors are swallowed so that closing the window never fails.
        table_->drop();
    } catch (const std::exception&) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
}

bool TFDetaliiDebite::ShowDebitDetails(const QString& name, int64_t idgos)
{
    if (!Prepare(name, idgos)) {
        Finish();
        return false;
    }
    // The runner's result is ignored; the return value reports only whether the rows were loaded.
    runDialog_(*this);
    Finish();
    return true;
}

} // namespace lirma::collections
