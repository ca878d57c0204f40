/*
 * A modal dialog lists every cancelled document from the context's database in an upper grid and
 * shows the current document's lines in a lower grid. It can reorder the list by a clicked column
 * title and preview the list for printing. `use` must come before `Prepare` or `Open`, because
 * `Prepare` dereferences `ctx_.db`. `Prepare` reloads `documents_`, and `showDocuments` rebuilds
 * the upper model from it and selects a row. Each change of the current row queries the database
 * again for that document's lines.
 */
#include "collections/ui/tfchitanul.h"

#include "platform/ui/form_parts.h"
#include "platform/ui/text_rows_model.h"
#include "collections/cancellation_texts.h"
#include "collections/cancelled_print.h"
#include "platform/interaction/interaction.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lirma::collections {

namespace {

// Builds a read-only table that selects one whole row at a time, with row height set to the font
// height plus 6 pixels; `setModel` here also creates the selection model the constructor connects
// to.
QTableView* grid(QAbstractItemModel* model, const char* name, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}

// The six display texts of a document in grid column order; `TitleClick`'s default branch indexes
// this list by column number, so it must stay aligned with the grid's columns.
QStringList cells(const CancelledDocument& d)
{
    return {d.DOCJUS, d.SATUL, d.ROL, QString::number(d.SUMA), d.NUMEP, d.INCANUME};
}

// Role numbers are compared as numbers, like every list of the register.
bool rolLess(const QString& a, const QString& b)
{
    // When both texts parse and differ, the numbers decide, so "9" comes before "10"; a text that
    // doesn't parse, or equal numbers such as " 7" and "7", fall back to plain string order, where
    // "10" would precede "9".
    bool okA = false, okB = false;
    const qlonglong x = a.trimmed().toLongLong(&okA), y = b.trimmed().toLongLong(&okB);
    if (okA && okB && x != y)
        return x < y;
    return a < b;
}

} // namespace

TFChitAnul::TFChitAnul(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFChitAnul");
    setWindowTitle(canceltext::CancelledCaption());
    setModal(true);
    resize(900, 560);

    // The second argument lists the columns the model treats as numbers, here the sum column 3.
    model_ = new ui::TextRowsModel(canceltext::CancelledColumns(), {3}, this);
    grid_ = grid(model_, "SMDBGrid1", this);
    // Without clickable sections the header emits no `sectionClicked`, so `TitleClick` would never
    // run.
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // Wide enough for a card payment's document text and a two-word village.
    const QFontMetrics metrics(grid_->font());
    grid_->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("VCARD BANCA nr.999999 / 00.00.0000")) + 16);
    grid_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("DEALU FRUMOS")) + 16);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFChitAnul::TitleClick);
    // `selectionModel()` exists only because `grid()` already set the model; connecting before
    // that would use a null selection model.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { selectionChanged(); });
    linesModel_ = new ui::TextRowsModel(canceltext::CancelledLineColumns(), {1, 2, 3, 4, 5, 6, 7}, this);
    lines_ = grid(linesModel_, "SMDBGrid2", this);
    lines_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    list_ = button(canceltext::ListButton(), "Listeaza", this);
    close_ = button(canceltext::CloseButton(), "Inchide", this);
    connect(list_, &QPushButton::clicked, this, &TFChitAnul::ListeazaClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(list_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(ui::MakeHeadingBand(canceltext::CancelledCaption(), this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(grid_, 3);
    body->addWidget(lines_, 2);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    // The default runner blocks in `exec`; `setDialogRunner` replaces it so `Open` can return
    // without a modal loop.
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TFChitAnul::~TFChitAnul() = default;

// Created once on first call with no parent and never deleted; every `ShowCancelledReceipts`
// reuses this one window.
TFChitAnul& TFChitAnul::Shared()
{
    static auto* window = new TFChitAnul;
    return *window;
}

void TFChitAnul::use(const CancellationContext& context) { ctx_ = context; }

bool TFChitAnul::Prepare()
{
    // The list is read again from the database at each opening, so cancellations made since the
    // last opening appear.
    documents_ = CancelledDocuments(*ctx_.db);
    if (documents_.empty()) {
        ui::ShowMessage(canceltext::CancelledCaption(), canceltext::NoneCancelled(), ui::BtnOk, ui::KindInformatie);
        return false;
    }
    // A fresh load drops the previous ordering; id 0 then means that no particular document is
    // wanted, so the first row is selected.
    sortColumn_ = -1;
    showDocuments(0);
    return true;
}

bool TFChitAnul::Open()
{
    if (!Prepare())
        return false;
    // The dialog's result is ignored: `Open` returns true even when the window is closed.
    runDialog_(*this);
    return true;
}

void TFChitAnul::showDocuments(int64_t select)
{
    std::vector<ui::TextRowsModel::Row> rows;
    for (const CancelledDocument& d : documents_)
        rows.push_back({d.IDCHIT, cells(d)});
    model_->setRows(std::move(rows));
    list_->setEnabled(!documents_.empty());
    SelectDocument(select);
}

void TFChitAnul::TitleClick(int column)
{
    // The id is taken before sorting because the selected row moves; `showDocuments` selects it
    // again wherever it lands.
    const int64_t keep = selectedId();
    sortColumn_ = column;
    // A stable sort keeps the previous order among equal keys, so successive clicks refine each
    // other.
    std::stable_sort(documents_.begin(), documents_.end(),
                     [column](const CancelledDocument& a, const CancelledDocument& b) {
                         switch (column) {
                         case 0:
                             // The document column orders by date, then by id, rather than by its
                             // shown text.
                             return std::tie(a.DATAI, a.IDCHIT) < std::tie(b.DATAI, b.IDCHIT);
                         case 2:
                             return rolLess(a.ROL, b.ROL);
                         case 3:
                             return a.SUMA < b.SUMA;
                         default: {
                             const QStringList x = cells(a), y = cells(b);
                             return x[column] < y[column];
                         }
                         }
                     });
    showDocuments(keep);
}

// An id of 0, or one no longer in the model, selects the first row, and an empty model selects
// nothing. The explicit `selectionChanged` refreshes the lines even when the current row index did
// not change and so no `currentRowChanged` came.
void TFChitAnul::SelectDocument(int64_t idchit)
{
    int row = idchit ? model_->rowOf(idchit) : -1;
    if (row < 0)
        row = model_->rowCount() > 0 ? 0 : -1;
    if (row >= 0)
        grid_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionChanged();
}

int64_t TFChitAnul::selectedId() const
{
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    // 0 means no current row; `selectionChanged` then shows no lines.
    return current.isValid() ? model_->idAt(current.row()) : 0;
}

void TFChitAnul::selectionChanged()
{
    std::vector<ui::TextRowsModel::Row> rows;
    if (const int64_t id = selectedId()) {
        // The first of the eight cells is text and the other seven are numbers, matching the
        // numeric columns 1 to 7 given to `linesModel_`.
        for (const CancelledLine& l : CancelledLines(*ctx_.db, id))
            rows.push_back({id,
                            {l.GRUPA, QString::number(l.RESTANTA), QString::number(l.PENR), QString::number(l.DEPOZIT),
                             QString::number(l.CURENT), QString::number(l.PENA), QString::number(l.REDUCERE),
                             QString::number(l.TOTAL)}});
    }
    linesModel_->setRows(std::move(rows));
}

void TFChitAnul::ListeazaClick()
{
    if (documents_.empty()) {
        ui::ShowProblem(canceltext::NothingToList(), list_);
        return;
    }
    // The job gets `documents_` as it stands, so the printed list follows the order chosen by the
    // last column click.
    ui::interaction().preview(CancelledListJob(documents_, ctx_.unitName));
}

void ShowCancelledReceipts(const CancellationContext& ctx)
{
    TFChitAnul& w = TFChitAnul::Shared();
    // The context is replaced before each opening, since the shared window outlives any single
    // call.
    w.use(ctx);
    w.Open();
}

} // namespace lirma::collections
