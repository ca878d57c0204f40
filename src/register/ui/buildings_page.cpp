/*
 * Shows one taxpayer's buildings: a title band, a read-only grid with banded column headings fed
 * by BuildingsModel, and buttons to add, modify, delete, print a calculation sheet, buy and sell.
 * Load stores the owner. refresh asks the Buildings object for the owner's lines, turns each into
 * grid texts and reselects a building by IDCLAD; lines_ and the model rows stay index-aligned, so
 * the grid's current row picks a line. Every changing action first checks that the year is
 * writable, then runs a dialog, calls Buildings and refreshes; Reload and these actions catch
 * exceptions and show them as messages. Column widths start from measured natural widths, and
 * fitColumns narrows chosen columns when the viewport is too narrow.
 */
#include "register/ui/buildings_page.h"

#include "assessment/building_sheet.h"
#include "assessment/building_texts.h"
#include "core/ui/banded_header.h"
#include "platform/base/edition.h"
#include "platform/ui/gradient_panel.h"
#include "platform/interaction/interaction.h"
#include "register/buildings_texts.h"
#include "register/register_texts.h"
#include "register/ui/tcladaddf.h"
#include "register/ui/tcladcumpf.h"
#include "register/ui/tcladvanzf.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdlib>

namespace lirma::reg {

namespace {

// Columns whose values are numbers, aligned to the right.
bool isNumberColumn(int c) { return c == 0 || c == 7 || c == 13 || c == 14 || c == 16 || c == 18 || c == 19; }

// A long title on two lines, broken at the space nearest its middle, so that the grid's twenty
// columns need less width.
QString wrappedTitle(const QString& title)
{
    // Titles of ten characters or fewer stay on one line.
    if (title.size() <= 10)
        return title;
    // Picks the space closest to size/2, keeping the earlier one on a tie. For a 25-character
    // title such as "Data intrarii in evidenta", the spaces at 4, 13 and 16 lie 8, 1 and 4 from
    // 12, so the break gives "Data intrarii" over "in evidenta".
    int best = -1;
    for (int i = 0; i < title.size(); ++i)
        if (title[i] == u' ' && (best < 0 || std::abs(i - title.size() / 2) < std::abs(best - title.size() / 2)))
            best = i;
    // A title with no space stays whole.
    if (best < 0)
        return title;
    return title.left(best) + QLatin1Char('\n') + title.mid(best + 1);
}

std::vector<core::HeaderBand> buildingBands()
{
    // Bands span groups of grid columns; the classification text and the residential text each
    // appear over two separate groups.
    return {{2, 2, text::EvidentaBand()},     {4, 2, text::ClasificareBand()},   {7, 4, text::RezidentialaBand()},
            {11, 1, text::ClasificareBand()}, {12, 3, text::RezidentialaBand()}, {16, 2, text::NerezidentialaBand()}};
}

} // namespace

// The grid's rows: the texts of each building, computed when the list is read.
class BuildingsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<QStringList> rows)
    {
        // A model reset clears the view's current index and selection; refresh restores the
        // selection by id afterwards.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // A flat table: no item has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kBuildingGridColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A column beyond a row's texts shows empty, through QStringList::value.
        if (!index.isValid() || index.row() >= int(rows_.size()))
            return {};
        // The tooltip shows a text that the column elides (long addresses).
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return rows_[size_t(index.row())].value(index.column());
        if (role == Qt::TextAlignmentRole)
            return int((isNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The header shows the wrapped title, and its tooltip shows the full one.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return wrappedTitle(text::BuildingGridTitles().value(section));
        if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
            return text::BuildingGridTitles().value(section);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Items are selectable but never editable.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<QStringList> rows_;
};

BuildingsPage::BuildingsPage(storage::Database& db, db::Settings& settings, db::Counters& counters,
                             core::AdminValues& admin, QWidget* parent)
    : QWidget(parent), buildings_(db, settings, counters, admin), folders_(base::Folders::Detect())
{
    setObjectName("Pag2");

    auto* band = new ui::GradientPanel(QColor(255, 255, 255), QColor(70, 110, 160), Qt::Horizontal, this);
    band->setObjectName("Pag2Title");
    band->setFixedHeight(34);
    auto* title = new QLabel(text::BuildingsCaption(), band);
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(10, 0, 10, 0);
    bandLayout->addWidget(title);

    model_ = new BuildingsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName("CladGrid");
    // The banded header replaces the table's default horizontal header.
    header_ = new core::BandedHeaderView(buildingBands(), grid_);
    grid_->setHorizontalHeader(header_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    // Rows are fixed at one text line plus 6 pixels, which matches the disabled word wrap.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    header_->setHighlightSections(false);
    const QFontMetrics fm = grid_->fontMetrics();
    const QStringList titles = text::BuildingGridTitles();
    // Wide enough for each line of the title and for a typical value; "La bloc" stands alone
    // under its band. Longer addresses are elided.
    const QStringList samples = {"00000",
                                 "STR. PRINCIPALA",
                                 "00.00.0000",
                                 "00.00.0000",
                                 "",
                                 "",
                                 "Cladire-Anexa",
                                 "000.00",
                                 "0000",
                                 "beton.....",
                                 "",
                                 text::ClasificareBand(),
                                 "",
                                 "",
                                 "000000.00",
                                 "00.00.0000",
                                 "000000.00",
                                 "",
                                 "000000.00",
                                 "00000"};
    // Each width is the larger of the sample's width and the width of every line of the wrapped
    // title, plus 8. naturalWidths_ keeps these widths as fitColumns' starting point.
    for (int c = 0; c < kBuildingGridColumnCount; ++c) {
        int width = fm.horizontalAdvance(samples[c]);
        for (const QString& line : wrappedTitle(titles[c]).split(QLatin1Char('\n')))
            width = std::max(width, fm.horizontalAdvance(line));
        naturalWidths_.push_back(width + 8);
        grid_->setColumnWidth(c, width + 8);
    }
    // Viewport resizes reach eventFilter, which refits the columns.
    grid_->viewport()->installEventFilter(this);
    // A double click acts like the modify button.
    connect(grid_, &QTableView::doubleClicked, this, [this] { CladModClick(); });
    // Moving the current row re-evaluates which buttons are enabled.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateButtons(); });

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(b->sizeHint().width() + 16);
        return b;
    };
    add_ = button(text::AddBuilding(), "CladAdd");
    modify_ = button(text::ModifyBuilding(), "CladMod");
    delete_ = button(text::DeleteBuilding(), "CladDel");
    sheet_ = button(text::CalculationSheet(), "FisaBut");
    purchase_ = button(text::PurchaseButton(), "CumparareBut");
    // The purchase and sale buttons carry hint tooltips.
    purchase_->setToolTip(text::PurchaseHint());
    sale_ = button(text::SaleButton(), "VanzareBut");
    sale_->setToolTip(text::SaleHint());
    connect(add_, &QPushButton::clicked, this, &BuildingsPage::CladAddClick);
    connect(modify_, &QPushButton::clicked, this, &BuildingsPage::CladModClick);
    connect(delete_, &QPushButton::clicked, this, &BuildingsPage::CladDelClick);
    connect(sheet_, &QPushButton::clicked, this, &BuildingsPage::FisaClick);
    connect(purchase_, &QPushButton::clicked, this, &BuildingsPage::CumparareClick);
    connect(sale_, &QPushButton::clicked, this, &BuildingsPage::VanzareClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(modify_);
    buttons->addWidget(delete_);
    buttons->addSpacing(16);
    buttons->addWidget(sheet_);
    buttons->addStretch(1);
    buttons->addWidget(purchase_);
    buttons->addWidget(sale_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    // With no rows yet, the sheet and sale buttons start disabled.
    updateButtons();
}

BuildingsPage::~BuildingsPage() = default;

bool BuildingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The event is never consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void BuildingsPage::fitColumns()
{
    // Address, exit date, ID and "Mixta" say nothing about the tax: they narrow first (their full
    // text is in the tooltip), then the widest of the others, so that the taxable value and the tax
    // show without a scroll.
    struct Squeeze {
        int column;
        int minimum;
    };
    const QFontMetrics fm = grid_->fontMetrics();
    const int shortDate = fm.horizontalAdvance(QStringLiteral("00.00...")) + 8;
    const Squeeze order[] = {{1, fm.horizontalAdvance(QStringLiteral("STR. P...")) + 8},
                             {3, shortDate},
                             {0, fm.horizontalAdvance(QStringLiteral("000")) + 8},
                             {4, fm.horizontalAdvance(QStringLiteral("NU")) + 8},
                             {6, fm.horizontalAdvance(QStringLiteral("Cladire...")) + 8},
                             {9, fm.horizontalAdvance(QStringLiteral("bet...")) + 8},
                             {15, shortDate},
                             {2, shortDate},
                             {14, fm.horizontalAdvance(QStringLiteral("0.00")) + 8},
                             {17, fm.horizontalAdvance(QStringLiteral("NU")) + 8},
                             {11, fm.horizontalAdvance(QStringLiteral("La bloc")) + 8}};
    // Each fit starts again from the natural widths, so widening the viewport gives columns their
    // width back. The excess is total natural width minus viewport width. Each column, in order,
    // gives up its width above its minimum, but never more than the excess left. Example: excess
    // 100; column 1 at 140 with minimum 70 gives 70, then column 3 at 80 with minimum 60 gives 20,
    // leaving 10 for the next column.
    std::vector<int> widths = naturalWidths_;
    int excess = -grid_->viewport()->width();
    for (int w : widths)
        excess += w;
    for (const Squeeze& s : order) {
        // Once the columns fit, the rest keep their natural widths; if every listed column reaches
        // its minimum, the remainder scrolls.
        if (excess <= 0)
            break;
        const int give = std::min(excess, std::max(0, widths[size_t(s.column)] - s.minimum));
        widths[size_t(s.column)] -= give;
        excess -= give;
    }
    // Only columns whose width changed are set.
    for (int c = 0; c < int(widths.size()); ++c)
        if (grid_->columnWidth(c) != widths[size_t(c)])
            grid_->setColumnWidth(c, widths[size_t(c)]);
}

// The person type is derived from the owner's tip field through the assessment library.
PersonType BuildingsPage::person() const { return assessment::PersonTypeOf(owner_.tip); }

TCladAddF& BuildingsPage::addDialog()
{
    // Each dialog is created on first use, parented to the page and reused afterwards.
    if (!addDialog_)
        addDialog_ = std::make_unique<TCladAddF>(this);
    return *addDialog_;
}

TCladVanzF& BuildingsPage::saleDialog()
{
    if (!saleDialog_)
        saleDialog_ = std::make_unique<TCladVanzF>(this);
    return *saleDialog_;
}

TCladCumpF& BuildingsPage::purchaseDialog()
{
    if (!purchaseDialog_)
        purchaseDialog_ = std::make_unique<TCladCumpF>(this);
    return *purchaseDialog_;
}

void BuildingsPage::Load(const Taxpayer& owner)
{
    // Reload with no id selects the first building.
    owner_ = owner;
    Reload();
}

void BuildingsPage::Reload(std::optional<int64_t> idclad)
{
    try {
        refresh(idclad);
    } catch (const std::exception& e) {
        // On failure the previous owner's lines are dropped and the grid is emptied, so no stale
        // row stays selectable.
        lines_.clear();
        model_->setRows({});
        updateButtons();
        showError(e);
    }
}

void BuildingsPage::refresh(std::optional<int64_t> idclad)
{
    // An owner without a positive id gets an empty list and no query.
    lines_ = owner_.idgos > 0 ? buildings_.List(owner_.idgos, person()) : std::vector<BuildingLine>{};
    std::vector<QStringList> rows;
    rows.reserve(lines_.size());
    for (const BuildingLine& l : lines_)
        rows.push_back(BuildingGridTexts(l, person()));
    model_->setRows(std::move(rows));
    // Selects the requested building, or the first one when none was asked for or the requested
    // one is gone; an empty list leaves nothing selected.
    if (!idclad || !selectBuilding(*idclad)) {
        if (!lines_.empty())
            selectBuilding(lines_.front().row.IDCLAD);
    }
    updateButtons();
}

const BuildingLine* BuildingsPage::selected() const
{
    // The returned pointer points into lines_ and is invalidated by the next refresh.
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.row() >= int(lines_.size()))
        return nullptr;
    return &lines_[size_t(current.row())];
}

bool BuildingsPage::selectBuilding(int64_t idclad)
{
    // A linear search by id; on a match it sets the current index, selects the whole row and
    // scrolls it into view.
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].row.IDCLAD != idclad)
            continue;
        const QModelIndex index = model_->index(int(i), 0);
        grid_->setCurrentIndex(index);
        grid_->selectRow(int(i));
        grid_->scrollTo(index);
        updateButtons();
        return true;
    }
    return false;
}

void BuildingsPage::updateButtons()
{
    const BuildingLine* line = selected();
    // The sheet button needs only a non-empty list, though FisaClick does nothing without a
    // selection. The sale button needs a selected building that is not out of records.
    sheet_->setEnabled(!lines_.empty());
    sale_->setEnabled(line && !assessment::IsOutOfRecords(line->row.DATAOUT));
}

bool BuildingsPage::writable()
{
    // Returns false, after showing a message, when the lock check throws or the fiscal year is
    // locked.
    bool locked = false;
    try {
        locked = buildings_.YearLocked();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    if (locked)
        showLocked();
    return !locked;
}

void BuildingsPage::showLocked()
{
    ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
}

void BuildingsPage::showError(const std::exception& e)
{
    ui::ShowMessage(text::BuildingsCaption(), QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
}

void BuildingsPage::CladAddClick()
{
    // Adding needs an owner with a positive id and a writable year.
    if (owner_.idgos <= 0 || !writable())
        return;
    try {
        TCladAddF& d = addDialog();
        const PersonType p = person();
        // The dialog starts from the default input and the owner's mixed-building ids.
        d.SetInput(buildings_.DefaultInput(), p, buildings_.MixedIds(owner_.idgos));
        // The dialog is given Validate, bound to the person type, to check its input; when
        // ShowDialog returns false, nothing is written.
        if (!d.ShowDialog(text::AddHeading(), [this, p](BuildingInput& in) { return buildings_.Validate(in, p); }))
            return;
        const BuildingInput in = d.accepted();
        int64_t id = 0;
        // Add also reports a lock, since the year may lock after writable passed.
        if (buildings_.Add(owner_.idgos, p, in, &id) == Buildings::Outcome::Locked) {
            showLocked();
            return;
        }
        // Refreshes and selects the new building through the id that Add filled in.
        refresh(id);
        // An entry date in a year before the fiscal year brings up the add-to-payment notice.
        if (in.entered.year() < buildings_.fiscalYear())
            ui::ShowMessage(text::AddBuildingTitle(), text::AddToPaymentText(), ui::BtnOk, ui::KindAtentie);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void BuildingsPage::CladModClick()
{
    const BuildingLine* line = selected();
    if (!line) {
        ui::ShowProblem(text::NothingToModify(), grid_);
        return;
    }
    if (!writable())
        return;
    // The id is copied because a refresh replaces lines_ and would leave the pointer dangling.
    const int64_t idclad = line->row.IDCLAD;
    try {
        // The row is read again, so the dialog edits what is stored now rather than the grid's
        // texts.
        const std::optional<BuildingRow> stored = buildings_.Fetch(owner_.idgos, idclad);
        if (!stored) {
            // Deleted at another workstation meanwhile.
            ui::ShowProblem(text::NothingToModify(), grid_);
            refresh(std::nullopt);
            return;
        }
        TCladAddF& d = addDialog();
        const PersonType p = person();
        d.SetInput(buildings_.InputFromRow(*stored), p, buildings_.MixedIds(owner_.idgos));
        if (!d.ShowDialog(text::ModifyHeading(), [this, p](BuildingInput& in) { return buildings_.Validate(in, p); }))
            return;
        switch (buildings_.Modify(owner_.idgos, idclad, p, d.accepted())) {
        case Buildings::Outcome::Done:
            break;
        case Buildings::Outcome::Locked:
            showLocked();
            return;
        // Missing shows a notice but still refreshes, so the vanished row leaves the grid.
        case Buildings::Outcome::Missing:
            ui::ShowProblem(text::NothingToModify(), grid_);
            break;
        }
        refresh(idclad);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void BuildingsPage::CladDelClick()
{
    const BuildingLine* line = selected();
    if (!line) {
        ui::ShowProblem(text::NothingToDelete(), grid_);
        return;
    }
    if (!writable())
        return;
    const int64_t idclad = line->row.IDCLAD;
    try {
        // Asks for confirmation before anything is deleted.
        if (!ui::AskYes(text::DeleteBuildingTitle(), text::DeleteBuildingQuestion(), ui::KindConfirmare))
            return;
        const Buildings::Outcome outcome = buildings_.Delete(owner_.idgos, idclad);
        if (outcome == Buildings::Outcome::Locked) {
            showLocked();
            return;
        }
        // After a delete the last building is selected, overriding refresh's first-row choice.
        // Only Done brings up the deleted message; other outcomes just refresh.
        refresh(std::nullopt);
        if (!lines_.empty())
            selectBuilding(lines_.back().row.IDCLAD);
        if (outcome == Buildings::Outcome::Done)
            ui::ShowMessage(text::DeleteBuildingTitle(), text::BuildingDeletedText(), ui::BtnOk, ui::KindInformatie);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void BuildingsPage::FisaClick()
{
    const BuildingLine* line = selected();
    if (!line)
        return;
    // This action has no error handling. The sheet gets the stored row, the person type, the
    // owner's village, rol and name, the tax settings, the detected folders and the fiscal year.
    assessment::ShowBuildingSheet(line->row, person(), {owner_.satul, owner_.rol, owner_.numep},
                                  buildings_.TaxSettings(), folders_, buildings_.fiscalYear());
}

void BuildingsPage::VanzareClick()
{
    const BuildingLine* line = selected();
    // Repeats the rule that enables the sale button, then checks the lock.
    if (!line || assessment::IsOutOfRecords(line->row.DATAOUT) || !writable())
        return;
    const int64_t idclad = line->row.IDCLAD;
    try {
        TCladVanzF& d = saleDialog();
        // The dialog restarts at today's date, and CheckSale validates the date it offers.
        d.Reset(buildings_.today());
        if (!d.ShowDialog([this](const QDate& date) { return buildings_.CheckSale(date); }))
            return;
        const Buildings::Outcome outcome = buildings_.Sell(owner_.idgos, idclad, d.saleDate(), d.remark());
        if (outcome == Buildings::Outcome::Locked) {
            showLocked();
            return;
        }
        refresh(idclad);
        // Any outcome other than Done or Locked shows the nothing-to-modify notice after the
        // refresh.
        if (outcome == Buildings::Outcome::Done)
            ui::ShowMessage(text::SaleTitle(), text::SoldText(), ui::BtnOk, ui::KindInformatie);
        else
            ui::ShowProblem(text::NothingToModify(), grid_);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void BuildingsPage::CumparareClick()
{
    if (owner_.idgos <= 0 || !writable())
        return;
    try {
        // Candidates come from Buildings without the owner's id; an empty list ends with an error
        // message.
        const std::vector<PurchaseCandidate> candidates = buildings_.PurchaseCandidates();
        if (candidates.empty()) {
            ui::ShowMessage(text::PurchaseErrorTitle(), text::NothingSoldText(), ui::BtnOk, ui::KindEroare);
            return;
        }
        TCladCumpF& d = purchaseDialog();
        d.SetCandidates(candidates);
        const std::optional<int> chosen = d.ShowDialog();
        // A cancelled dialog, or an index outside the list, does nothing.
        if (!chosen || *chosen < 0 || *chosen >= int(candidates.size()))
            return;
        const PurchaseCandidate& c = candidates[size_t(*chosen)];
        int64_t id = 0;
        // Purchase gets the buyer's id plus the candidate's idgos and idclad, and fills in the new
        // building id, which is selected after the refresh.
        switch (buildings_.Purchase(owner_.idgos, c.idgos, c.idclad, &id)) {
        case Buildings::Outcome::Done:
            break;
        case Buildings::Outcome::Locked:
            showLocked();
            return;
        case Buildings::Outcome::Missing:
            // The seller's row went meanwhile (deleted at another workstation).
            ui::ShowMessage(text::PurchaseErrorTitle(), text::NothingSoldText(), ui::BtnOk, ui::KindEroare);
            return;
        }
        refresh(id);
        ui::ShowMessage(text::PurchaseTitle(), text::PurchasedText(), ui::BtnOk, ui::KindInformatie);
    } catch (const std::exception& e) {
        showError(e);
    }
}

} // namespace lirma::reg
