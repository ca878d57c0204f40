/*
 * Shows the debit documents in a three-column grid (kind, number, total) above a period, and
 * returns the chosen row. Ask gathers the documents and treats a single entry numbered 0 as none
 * entered; otherwise it calls prepare and runs the dialog. acceptClicked, also reached by a double
 * click, copies the kind and number of the current row. Header clicks sort the model itself, so
 * the view shows whatever order the model holds.
 */
#include "cashregister/ui/tbordselect.h"

#include "cashregister/selection_texts.h"
#include "platform/interaction/interaction.h"
#include "platform/base/dates.h"
#include "platform/base/edition.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::cashregister {

TBordSelect::TBordSelect(QWidget* parent)
    : SelectionDialog("TBordSelect", seltext::BordCaption(), seltext::BordHeading(), seltext::AmAlesPlain(), parent)
{
    // Column 0 has an empty title and holds the kind.
    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels({QString(), seltext::BordNumber(), seltext::BordTotal()});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(340, 220);
    from_ = makeDate("DataInceput");
    to_ = makeDate("DataSfarsit");

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(seltext::BordPeriod(), this));
    period->addWidget(from_);
    period->addWidget(to_);
    period->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(period);
    finish(body, {from_, to_, grid_});
    connect(grid_, &QTableView::doubleClicked, this, [this] { acceptClicked(); });
    // A click on a title re-sorts by that column (a second click reverses); the rows first come in the
    // order of the documents, so sorting is never switched on for the view itself.
    grid_->horizontalHeader()->setSectionsClickable(true);
    // With one row or none there is nothing to order, so the click is ignored.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (model_->rowCount() <= 1)
            return;
        QHeaderView* header = grid_->horizontalHeader();
        // Descending only when the same column is already shown ascending; two clicks on Total
        // give ascending then descending, and a click on another column starts ascending again.
        const Qt::SortOrder order = header->isSortIndicatorShown() && header->sortIndicatorSection() == column &&
                                            header->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        model_->sort(column, order);
    });
}

void TBordSelect::prepare(const std::vector<BordEntry>& entries)
{
    model_->removeRows(0, model_->rowCount());
    for (const BordEntry& e : entries) {
        auto* kind = new QStandardItem(e.kind);
        auto* number = new QStandardItem;
        // Stored as numbers in the display role, so sorting is numeric and 9 comes before 10.
        number->setData(qlonglong(e.number), Qt::DisplayRole);
        auto* total = new QStandardItem;
        total->setData(qlonglong(e.total), Qt::DisplayRole);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow({kind, number, total});
    }
    // Hidden again because the new rows come in the order they were given, not in any sorted
    // order.
    grid_->horizontalHeader()->setSortIndicatorShown(false);
    if (model_->rowCount() > 0)
        grid_->selectRow(model_->rowCount() - 1);
    // The period runs from the start of the fiscal year to the proposed day and is reset at every
    // prepare.
    from_->setDate(base::FiscalYearStart(fiscalYear()));
    to_->setDate(proposedDay());
    // Cleared so that a cancelled ask does not keep an earlier choice.
    kind_.clear();
    number_ = 0;
    grid_->setFocus();
}

bool TBordSelect::Ask(storage::Database& db, const base::Folders& folders)
{
    const std::vector<BordEntry> entries = BordEntries(db, folders);
    if (entries.size() == 1 && entries.front().number == 0) {
        ui::ShowMessage(seltext::NoBordTitle(), seltext::NoBord(), ui::BtnOk, ui::KindAtentie);
        return false;
    }
    prepare(entries);
    return run();
}

void TBordSelect::acceptClicked()
{
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid())
        return refuse(seltext::NothingToChoose(), grid_);
    // The kind and number are read from columns 0 and 1 of the current row; they stay paired after
    // sorting because whole rows move together.
    kind_ = model_->index(current.row(), 0).data().toString().trimmed();
    number_ = model_->index(current.row(), 1).data().toLongLong();
    accept();
}

QDate TBordSelect::fromDate() const { return from_->date(); }
QDate TBordSelect::toDate() const { return to_->date(); }

TBordSelect& BordSelectDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TBordSelect();
    return *dialog;
}

} // namespace lirma::cashregister
