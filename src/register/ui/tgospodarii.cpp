/*
 * The register window for taxpayers: a modal dialog with a header naming the selected taxpayer, a
 * navigation list on the left and a stack of pages on the right. The identification page filters
 * the taxpayer grid by village, role and name and adds, modifies or deletes taxpayers through a
 * lazily built TAddGosF. The selected grid row is the taxpayer that the buildings, asset and year
 * pages load when their navigation entry is chosen. Leaving an asset page with pending changes
 * asks whether to save them. The flags opening_, navigating_ and loading_ stop signals from
 * re-entering while the code itself changes the filters, the list row or a page's values.
 */
#include "register/ui/tgospodarii.h"
#include "register/ui/taxpayer_questions.h"

#include "assessment/levy_texts.h"
#include "assessment/ui/taxe_an_page.h"
#include "core/ui/banded_header.h"
#include "db/data_folder.h"
#include "db/setting_keys.h"
#include "platform/ui/gradient_panel.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/upper_case.h"
#include "register/ui/asset_page_view.h"
#include "register/ui/buildings_page.h"
#include "register/ui/field_keys.h"
#include "register/register_texts.h"
#include "register/taxpayer_model.h"
#include "platform/ui/enter_moves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lirma::reg {

namespace {

// The navigation list: what each entry shows. Entry k >= 2 shows page k - 1 of the page
// control; the buildings page is a page of its own (BuildingsPage), and so is the last one, the
// year's operations (assessment::TaxeAnPage).
struct NavEntry {
    // `page` is read only for Page entries; for the other kinds it keeps its default and means
    // nothing.
    enum Kind { Identification, Heading, Page, Buildings, YearOperations } kind;
    AssetPage page = AssetPage::Pag1;
};

// Built once. The constructor adds one list item per entry in this order, so a row of nav_ is
// always the index of its entry here, and the EntryOf* and PageOfEntry lookups depend on that.
const std::vector<NavEntry>& navEntries()
{
    static const std::vector<NavEntry> entries = {
        {NavEntry::Identification},         {NavEntry::Heading},
        {NavEntry::Page, AssetPage::Pag1},  {NavEntry::Buildings},
        {NavEntry::Page, AssetPage::Pag4},  {NavEntry::Page, AssetPage::Pag5},
        {NavEntry::Page, AssetPage::Pag6},  {NavEntry::Page, AssetPage::Pag7},
        {NavEntry::Page, AssetPage::Pag8},  {NavEntry::Page, AssetPage::Pag9},
        {NavEntry::Page, AssetPage::Pag10}, {NavEntry::Page, AssetPage::Pag11},
        {NavEntry::YearOperations},
    };
    return entries;
}

// Returns the first entry of the kind, or -1. For Page entries it would stop at the first page, so
// pages are looked up with EntryOfPage instead.
int entryOfKind(NavEntry::Kind kind)
{
    const auto& entries = navEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == kind)
            return int(i);
    return -1;
}

// Plain text, so that names holding markup characters show literally.
QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The object name lets the label be found by name with findChild.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// Builds the header, the navigation list and the page stack. The stack holds the identification
// page first, then the buildings page, one AssetPageView per page definition, and the year page
// last. No data is read here; Prepare loads it.
TGospodarii::TGospodarii(storage::Database& db, db::Settings& settings, db::Counters& counters,
                         core::AdminValues& admin, QWidget* parent)
    : QDialog(parent), db_(db), settings_(settings), admin_(admin), reg_(db, counters), pages_(db, settings)
{
    setObjectName("TGospodarii");
    setWindowTitle(text::WindowCaption());
    setModal(true);
    resize(1240, 720);

    // Header: the selected taxpayer.
    auto* head = new ui::GradientPanel(QColor(70, 110, 160), QColor(255, 255, 255), Qt::Horizontal, this);
    head->setObjectName("Header");
    head->setFixedHeight(40);
    headSat_ = boldLabel(QString(), head);
    headSat_->setObjectName("HeaderSat");
    headName_ = boldLabel(QString(), head);
    headName_->setObjectName("HeaderNume");
    headRol_ = boldLabel(QString(), head);
    headRol_->setObjectName("HeaderRol");
    // Each header label grows by a fifth: for example, 9 pt becomes 10.8 pt. The Rol caption below
    // copies headRol_'s font, so it must be set after this loop.
    for (QLabel* l : {headSat_, headName_, headRol_}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        l->setFont(f);
    }
    headSat_->setStyleSheet(QStringLiteral("color: white"));
    headName_->setStyleSheet(QStringLiteral("color: white"));
    auto* rolCaption = boldLabel(text::HeaderRol(), head);
    rolCaption->setFont(headRol_->font());
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(12, 0, 16, 0);
    headLayout->setSpacing(18);
    headLayout->addWidget(headSat_);
    // The name takes the spare width, which pushes the Rol caption and value to the right edge.
    headLayout->addWidget(headName_, 1);
    headLayout->addWidget(rolCaption);
    headLayout->addWidget(headRol_);

    nav_ = new QListWidget(this);
    nav_->setObjectName("ListView1");
    // Wide enough for the wider of a long sample caption and the year page's caption, plus 24
    // pixels for the frame and scroll bar.
    nav_->setFixedWidth(std::max(fontMetrics().horizontalAdvance(QStringLiteral("   - auto combinatii peste 12 t")),
                                 fontMetrics().horizontalAdvance(assessment::yeartext::YearPageNavEntry())) +
                        24);
    for (const NavEntry& e : navEntries()) {
        QString caption;
        switch (e.kind) {
        case NavEntry::Identification:
            caption = text::NavIdentification();
            break;
        case NavEntry::Heading:
            caption = text::NavHeading();
            break;
        case NavEntry::Page:
            caption = PageDefOf(e.page).navEntry;
            break;
        case NavEntry::Buildings:
            caption = text::NavBuildings();
            break;
        case NavEntry::YearOperations:
            caption = assessment::yeartext::YearPageNavEntry();
            break;
        }
        auto* item = new QListWidgetItem(caption, nav_);
        // A heading can be shown but not selected. A click on it still reaches
        // ListView1SelectItem, which puts the row back.
        if (e.kind == NavEntry::Heading) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    // itemClicked also catches a click on the row that is already current, which emits no
    // currentRowChanged.
    connect(nav_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListView1SelectItem(nav_->row(item)); });
    // Covers keyboard moves. It is skipped while navigating_ is set, because ListView1SelectItem
    // sets the row itself then. It is also skipped for row -1, which only means nothing is
    // current.
    connect(nav_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!navigating_ && row >= 0)
            ListView1SelectItem(row);
    });

    stack_ = new QStackedWidget(this);
    stack_->setObjectName("PageControl");
    // Must run before the addWidget, because it creates ident_.
    buildIdentification();
    stack_->addWidget(ident_);
    buildings_ = new BuildingsPage(db_, settings_, counters, admin_, stack_);
    stack_->addWidget(buildings_);
    for (const PageDef& d : AssetPageDefs()) {
        auto* view = new AssetPageView(d.page, stack_);
        views_[d.page] = view;
        stack_->addWidget(view);
        const AssetPage page = d.page;
        // Values put in by loadPage (loading_ set) do not count as the user's changes. Only edits
        // made outside a load mark the page as pending.
        connect(view, &AssetPageView::edited, this, [this, view] {
            if (!loading_)
                view->setPendingChanges(true);
        });
        connect(view, &AssetPageView::cancelRequested, this, [this, page] { CancelPage(page); });
        connect(view, &AssetPageView::saveRequested, this, [this, page] { SavePage(page); });
        // Enter moves through the page's fields in order.
        auto* enter = new ui::EnterMovesOn(view);
        for (int i = 0; i < view->fieldCount(); ++i)
            enter->watch(view->field(i));
    }
    taxeAn_ = new assessment::TaxeAnPage(db_, counters, admin_, stack_);
    stack_->addWidget(taxeAn_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->addWidget(nav_);
    // The pages, and below them the rows of buttons the assessment adds (AddBelowPages).
    pagesColumn_ = new QVBoxLayout;
    pagesColumn_->setContentsMargins(0, 0, 0, 0);
    pagesColumn_->addWidget(stack_, 1);
    body->addLayout(pagesColumn_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addLayout(body, 1);
}

TGospodarii::~TGospodarii() = default;

// The date reaches only the buildings and year pages.
void TGospodarii::setToday(const QDate& today)
{
    buildings_->buildings().setToday(today);
    taxeAn_->setToday(today);
}

// The year goes to the asset page logic, the buildings and the year page. It is also kept in
// fiscalYear_.
void TGospodarii::setFiscalYear(int year)
{
    fiscalYear_ = year;
    pages_.setFiscalYear(year);
    buildings_->buildings().setFiscalYear(year);
    taxeAn_->setFiscalYear(year);
}

void TGospodarii::buildIdentification()
{
    ident_ = new QWidget(this);
    ident_->setObjectName("IdentificareP");

    satCombo_ = new QComboBox(ident_);
    satCombo_->setObjectName("SatCombo");
    satCombo_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    rolEd_ = new QLineEdit(ident_);
    rolEd_->setObjectName("ROLEd");
    ui::MakeUpperCaseField(rolEd_, kRoleWidth);
    rolEd_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 12);
    numeEd_ = new QLineEdit(ident_);
    numeEd_->setObjectName("NumeEd");
    ui::MakeUpperCaseField(numeEd_, kNameWidth);
    numeEd_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    // The filter is applied again on every change, unless opening_ is set. Prepare,
    // RefreshVillages, showStored and addVillage set it while they change these fields themselves,
    // so the filter runs once afterwards or not at all.
    connect(satCombo_, &QComboBox::currentIndexChanged, this, [this] {
        if (!opening_)
            PuneFiltru();
    });
    for (QLineEdit* e : {rolEd_, numeEd_})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!opening_)
                PuneFiltru();
        });
    auto* enter = new ui::EnterMovesOn(ident_);
    for (QWidget* w : std::initializer_list<QWidget*>{satCombo_, rolEd_, numeEd_})
        enter->watch(w);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(text::Localitatea(), ident_));
    filters->addWidget(satCombo_);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(text::NrRolUnic(), ident_));
    filters->addWidget(rolEd_);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(text::NumeDenumire(), ident_));
    filters->addWidget(numeEd_, 1);

    // The model shows reg_'s visible rows, so it needs refresh() after each change to reg_'s
    // filter or data.
    model_ = new TaxpayerModel(reg_, this);
    grid_ = new QTableView(ident_);
    grid_->setObjectName("SMDBGrid3");
    header_ = new core::BandedHeaderView(TaxpayerModel::Bands(), grid_);
    grid_->setHorizontalHeader(header_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    header_->setSectionsClickable(true);
    header_->setHighlightSections(false);
    const QFontMetrics fm = grid_->fontMetrics();
    const int m = fm.horizontalAdvance(QLatin1Char('M'));
    const int small = fm.horizontalAdvance(QStringLiteral("T. intrv")) + 10;
    // Widths are measured from sample texts in the grid's font. There must be exactly
    // kGridColumnCount of them. Column 0 is widened again later by fitVillageColumn to fit the
    // village names.
    const int widths[kGridColumnCount] = {fm.horizontalAdvance(QStringLiteral("VALEA LUNGA")) + 14,
                                          fm.horizontalAdvance(QStringLiteral("000000000")) + 10,
                                          m * 16,
                                          fm.horizontalAdvance(QStringLiteral("JURIDICA")) + 10,
                                          fm.horizontalAdvance(QStringLiteral("Nr. pers.")) + 10,
                                          fm.horizontalAdvance(QStringLiteral("0000000000000")) + 10,
                                          m * 9,
                                          m * 9,
                                          small,
                                          small,
                                          small,
                                          small,
                                          small};
    for (int c = 0; c < kGridColumnCount; ++c)
        grid_->setColumnWidth(c, widths[c]);
    // A click on a column title sorts by that column.
    connect(header_, &QHeaderView::sectionClicked, this, &TGospodarii::SMDBGrid3TitleClick);
    // The header labels and the detail labels follow the current row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });

    total_ = valueLabel(ident_, "TotalLab");
    remarks_ = valueLabel(ident_, "ObsLab");
    remarks_->setWordWrap(true);
    heirs_ = valueLabel(ident_, "MostLab");
    heirs_->setWordWrap(true);
    noPenaltyCaption_ = new QLabel(text::ScutitDeMajorari(), ident_);
    noPenaltyCaption_->setObjectName("NoTaxCaption");
    noPenalty_ = valueLabel(ident_, "NoTaxLab");
    add_ = new QPushButton(text::AddButton(), ident_);
    add_->setObjectName("AddBut");
    modify_ = new QPushButton(text::ModifyButton(), ident_);
    modify_->setObjectName("ModBut");
    delete_ = new QPushButton(text::DeleteButton(), ident_);
    delete_->setObjectName("DelBut");
    // With autoDefault off, these buttons never become the dialog's default button, so Enter in
    // the filter fields does not press one of them.
    for (QPushButton* b : {add_, modify_, delete_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }
    connect(add_, &QPushButton::clicked, this, &TGospodarii::AddGospodarie);
    connect(modify_, &QPushButton::clicked, this, &TGospodarii::EditGospodarie);
    connect(delete_, &QPushButton::clicked, this, &TGospodarii::DelGospodarie);

    auto* info = new QGridLayout;
    info->setColumnStretch(1, 1);
    info->addWidget(new QLabel(text::TotalShown(), ident_), 0, 0);
    info->addWidget(total_, 0, 1);
    info->addWidget(new QLabel(text::Observatii(), ident_), 1, 0, Qt::AlignTop);
    info->addWidget(remarks_, 1, 1);
    info->addWidget(new QLabel(text::Mostenitori(), ident_), 2, 0, Qt::AlignTop);
    info->addWidget(heirs_, 2, 1);
    info->addWidget(noPenaltyCaption_, 3, 0);
    info->addWidget(noPenalty_, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(modify_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(info, 1);
    bottom->addSpacing(12);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(ident_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
}

// Unlike views_[], this does not insert an entry; a page with no view gives nullptr.
AssetPageView* TGospodarii::pageView(AssetPage page) const
{
    auto it = views_.find(page);
    return it == views_.end() ? nullptr : it->second;
}

// Created on first use and then reused. ResetForAdd and FillForEdit refill it before each run.
TAddGosF& TGospodarii::dialog()
{
    if (!dialog_)
        dialog_ = std::make_unique<TAddGosF>(this);
    return *dialog_;
}

// The same search as entryOfKind(Buildings).
int TGospodarii::EntryOfBuildings()
{
    const auto& entries = navEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == NavEntry::Buildings)
            return int(i);
    return -1;
}

int TGospodarii::EntryOfYearOperations() { return entryOfKind(NavEntry::YearOperations); }

// The widget is reparented to the window. Each call adds one more row under the stack and under
// the rows added before it.
void TGospodarii::AddBelowPages(QWidget* widget)
{
    widget->setParent(this);
    pagesColumn_->addWidget(widget);
}

// With the current list, Pag1 is entry 2 and Pag4 is entry 4, because entry 3 is the buildings
// page. A page that is not in the list gives -1.
int TGospodarii::EntryOfPage(AssetPage page)
{
    const auto& entries = navEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == NavEntry::Page && entries[i].page == page)
            return int(i);
    return -1;
}

// Only Page entries map to a page. For example, 2 gives Pag1, while 3 (the buildings page), -1 and
// 13 give nullopt.
std::optional<AssetPage> TGospodarii::PageOfEntry(int entry)
{
    const auto& entries = navEntries();
    if (entry < 0 || entry >= int(entries.size()) || entries[size_t(entry)].kind != NavEntry::Page)
        return std::nullopt;
    return entries[size_t(entry)].page;
}

// Exec blocks until the window closes.
void TGospodarii::Open()
{
    Prepare();
    exec();
}

// Reloads the register and resets every filter and label with opening_ set, so no signal filters
// or navigates part-way through. If anything throws, the error is shown and the filter is not
// applied. Otherwise one PuneFiltru fills the grid at the end.
void TGospodarii::Prepare()
{
    opening_ = true;
    try {
        reg_.Reload();
        RefreshVillages();
        // Index 0 means no village filter: PuneFiltru and dialogLists both treat the first entry
        // that way.
        satCombo_->setCurrentIndex(0);
        rolEd_->clear();
        numeEd_->clear();
        remarks_->clear();
        heirs_->clear();
        // The no-penalty caption and value show only when the FARAMAJORARI setting is on.
        const bool faraMajorari = settings_.isOn(db::keys::FARAMAJORARI);
        noPenaltyCaption_->setVisible(faraMajorari);
        noPenalty_->setVisible(faraMajorari);
        applyZoneHeadings();
        // Clears flags left from an earlier opening, so that leaving a page does not ask about
        // edits made then.
        for (auto& [page, view] : views_)
            view->setPendingChanges(false);
        showIdentification();
        // Signals are blocked so that moving to row 0 does not go through ListView1SelectItem; the
        // identification page is shown directly above.
        nav_->blockSignals(true);
        nav_->setCurrentRow(0); // the identification page is shown
        nav_->blockSignals(false);
        satCombo_->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        opening_ = false;
        showError(e);
        return;
    }
    opening_ = false;
    PuneFiltru();
}

// Refills the village combo from the database and keeps the current village when it still exists.
// An empty list becomes a single AnyVillage entry, so index 0 always exists. opening_ is saved and
// restored, so a call made from Prepare leaves it set.
void TGospodarii::RefreshVillages()
{
    const QString keep = satCombo_->currentText();
    QStringList villages = db::VillageList(db_);
    if (villages.isEmpty())
        villages.push_back(db::AnyVillage());
    const bool wasOpening = opening_;
    opening_ = true;
    satCombo_->clear();
    satCombo_->addItems(villages);
    const int i = satCombo_->findText(keep);
    satCombo_->setCurrentIndex(i >= 0 ? i : 0);
    opening_ = wasOpening;
    fitVillageColumn();
    // The combo's change was silent, so if the kept village is gone the filter still names it. For
    // example, with "X" kept and no longer listed, i is -1, the combo falls to index 0, and the
    // filter is applied again without a village. On the first call keep is empty and nothing
    // happens.
    if (!opening_ && i < 0 && !keep.isEmpty())
        PuneFiltru();
}

// Makes a just-stored taxpayer visible and selected. If the current filter hides it, the filter
// fields are cleared silently and the register filter is emptied before the grid is refreshed.
void TGospodarii::showStored(int64_t idgos)
{
    if (reg_.rowOf(idgos) < 0) {
        // The taxpayer just stored is not among those the filter shows: the filter goes.
        const bool wasOpening = opening_;
        opening_ = true;
        satCombo_->setCurrentIndex(0);
        rolEd_->clear();
        numeEd_->clear();
        opening_ = wasOpening;
        reg_.SetFilter(QString(), QString(), QString());
    }
    refreshGrid(idgos);
}

// Takes the widest of the column title and every village in the combo, plus 14 pixels.
void TGospodarii::fitVillageColumn()
{
    const QFontMetrics fm = grid_->fontMetrics();
    int width = fm.horizontalAdvance(grid_->model()->headerData(0, Qt::Horizontal).toString()) + 14;
    for (int i = 0; i < satCombo_->count(); ++i)
        width = std::max(width, fm.horizontalAdvance(satCombo_->itemText(i)) + 14);
    grid_->setColumnWidth(0, width);
}

// Inserts a village in sorted order (QString::compare, case-sensitive), starting at 1 so that
// entry 0 stays first. For example, with [any, "A", "C"], "B" goes to index 2. Empty names and
// names already present are ignored.
void TGospodarii::addVillage(const QString& village)
{
    if (village.isEmpty() || satCombo_->findText(village) >= 0)
        return;
    const bool wasOpening = opening_;
    opening_ = true;
    int at = 1;
    while (at < satCombo_->count() && satCombo_->itemText(at).compare(village) < 0)
        ++at;
    satCombo_->insertItem(at, village);
    opening_ = wasOpening;
    fitVillageColumn();
}

// Pag1 gets five column headings, each joining admin texts TEZn and TERn with a space. Pag4 gets
// six, joining TIZn and TIRn.
void TGospodarii::applyZoneHeadings()
{
    QStringList outside, inside;
    for (int c = 1; c <= 5; ++c)
        outside << admin_.text(QStringLiteral("TEZ%1").arg(c)) + QLatin1Char(' ') +
                       admin_.text(QStringLiteral("TER%1").arg(c));
    for (int c = 1; c <= 6; ++c)
        inside << admin_.text(QStringLiteral("TIZ%1").arg(c)) + QLatin1Char(' ') +
                      admin_.text(QStringLiteral("TIR%1").arg(c));
    views_[AssetPage::Pag1]->setColumnHeadings(outside);
    views_[AssetPage::Pag4]->setColumnHeadings(inside);
}

// -1 when no row is current.
int64_t TGospodarii::selectedId() const
{
    const Taxpayer* t = selected();
    return t ? t->idgos : -1;
}

// Points into reg_'s rows, so it is only good until reg_ reloads or filters again. Callers that
// change reg_ copy the record first. The row check also covers a current index left behind after
// the grid shrank.
const Taxpayer* TGospodarii::selected() const
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.row() >= reg_.visibleCount())
        return nullptr;
    return &reg_.visible(current.row());
}

// Returns false, changing nothing, when the filter hides the taxpayer.
bool TGospodarii::selectTaxpayer(int64_t idgos)
{
    const int row = reg_.rowOf(idgos);
    if (row < 0)
        return false;
    grid_->selectRow(row);
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
    return true;
}

// Falls back to the first visible row when there is no wanted row or it is hidden. rowChanged runs
// in every case, so the labels also clear when the grid is empty.
void TGospodarii::refreshGrid(std::optional<int64_t> select)
{
    model_->refresh();
    if (!select || !selectTaxpayer(*select)) {
        if (reg_.visibleCount() > 0)
            selectTaxpayer(reg_.visible(0).idgos);
    }
    rowChanged();
}

// The grid row gives the header texts. The remarks, heirs and no-penalty text come from a full
// Fetch of the record.
void TGospodarii::rowChanged()
{
    total_->setText(QString::number(reg_.visibleCount()));
    const Taxpayer* t = selected();
    headSat_->setText(t ? t->satul : QString());
    headName_->setText(t ? t->numep : QString());
    headRol_->setText(t ? t->rol : QString());
    std::optional<Taxpayer> full;
    try {
        if (t)
            full = reg_.Fetch(t->idgos);
    } catch (const std::exception&) {
        // The labels stay empty; the next command reports what is wrong with the table.
    }
    remarks_->setText(full ? full->remarks() : QString());
    heirs_->setText(full ? full->most : QString());
    noPenalty_->setText(full ? full->notax : QString());
}

// The selected taxpayer stays selected if the new filter still shows them; otherwise refreshGrid
// picks the first row.
void TGospodarii::PuneFiltru()
{
    const int64_t keep = selectedId();
    reg_.SetFilter(satCombo_->currentIndex() > 0 ? satCombo_->currentText() : QString(), rolEd_->text(),
                   numeEd_->text());
    refreshGrid(keep >= 0 ? std::optional<int64_t>(keep) : std::nullopt);
}

// Ignored on an empty grid or an unknown column. After a sort or reload error the grid is still
// refreshed, keeping the selection.
void TGospodarii::SMDBGrid3TitleClick(int column)
{
    if (reg_.visibleCount() == 0 || column < 0 || column >= kGridColumnCount)
        return;
    const int64_t keep = selectedId();
    try {
        reg_.SortBy(GridColumn(column));
        reg_.Reload();
    } catch (const std::exception& e) {
        showError(e);
    }
    refreshGrid(keep);
}

// The villages skip entry 0, the no-filter entry, so the dialog lists only real villages.
TAddGosF::Lists TGospodarii::dialogLists()
{
    TAddGosF::Lists lists;
    for (int i = 1; i < satCombo_->count(); ++i)
        lists.villages << satCombo_->itemText(i);
    lists.streets = reg_.Streets();
    lists.operators = reg_.Operators();
    lists.showNoPenalty = settings_.isOn(db::keys::FARAMAJORARI);
    return lists;
}

// The village filter, if any, is offered as the new taxpayer's village, and the register suggests
// the role. The check passes no id, because the record is new. After Add the list is reloaded, and
// showStored clears the filter if it would hide the new row.
void TGospodarii::AddGospodarie()
{
    try {
        TAddGosF& d = dialog();
        const QString village = satCombo_->currentIndex() > 0 ? satCombo_->currentText() : QString();
        d.ResetForAdd(dialogLists(), village, reg_.SuggestRole());
        const bool ok = d.ShowDialog(text::AddCaption(),
                                     [this](TaxpayerInput& in, const FieldWidget& w,
                                            InputField* focus) { return ValidateTaxpayer(reg_, in, std::nullopt, w, focus); });
        if (!ok)
            return;
        const TaxpayerInput input = d.accepted();
        const int64_t id = reg_.Add(input);
        reg_.Reload();
        addVillage(input.village);
        showStored(id);
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The record is fetched again rather than taken from the grid, so the dialog starts from what is
// stored now. The check gets the taxpayer's own id. The lambda holds t by reference, which lives
// until ShowDialog returns.
void TGospodarii::EditGospodarie()
{
    const Taxpayer* current = selected();
    if (!current) {
        ui::ShowProblem(text::NothingToModify(), grid_);
        return;
    }
    try {
        const std::optional<Taxpayer> stored = reg_.Fetch(current->idgos);
        if (!stored) {
            // Deleted at another workstation meanwhile.
            ui::ShowProblem(text::NothingToModify(), grid_);
            reg_.Reload();
            refreshGrid(std::nullopt);
            return;
        }
        const Taxpayer t = *stored;
        TAddGosF& d = dialog();
        d.FillForEdit(dialogLists(), t);
        const bool ok = d.ShowDialog(text::ModifyCaption(),
                                     [this, &t](TaxpayerInput& in, const FieldWidget& w,
                                                InputField* focus) { return ValidateTaxpayer(reg_, in, t.idgos, w, focus); });
        if (!ok)
            return;
        const TaxpayerInput input = d.accepted();
        reg_.Modify(t.idgos, input);
        addVillage(input.village);
        reg_.Reload();
        showStored(t.idgos);
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The record is copied before Delete and Reload, because `current` points into reg_'s rows.
void TGospodarii::DelGospodarie()
{
    const Taxpayer* current = selected();
    if (!current) {
        ui::ShowProblem(text::NothingToDelete(), grid_);
        return;
    }
    const Taxpayer t = *current;
    try {
        if (!ConfirmTaxpayerDelete(t))
            return;
        // The row before the deleted one, or after it when it was the first.
        std::optional<int64_t> next;
        // For example, with rows 0 to 4 and row 3 deleted, row 2's taxpayer is selected next. When
        // the only row goes, next stays empty, and refreshGrid selects nothing unless other rows
        // remain.
        const int row = reg_.rowOf(t.idgos);
        if (row > 0)
            next = reg_.visible(row - 1).idgos;
        else if (row + 1 < reg_.visibleCount())
            next = reg_.visible(row + 1).idgos;
        reg_.Delete(t.idgos, &ui::interaction().progress());
        reg_.Reload();
        refreshGrid(next);
    } catch (const std::exception& e) {
        showError(e);
    }
}

// With current_ cleared, LeavePage has no asset page to check.
void TGospodarii::showIdentification()
{
    current_.reset();
    stack_->setCurrentWidget(ident_);
}

// Switches the page to a navigation entry and returns true when it did. It refuses while opening
// or navigating, before the register is loaded, or on an empty grid, because every page shows the
// selected taxpayer. backToCurrent moves the list row back to the page that is still shown, with
// navigating_ set so the move does not re-enter.
bool TGospodarii::ListView1SelectItem(int entry)
{
    if (opening_ || navigating_ || !reg_.loaded() || reg_.visibleCount() == 0)
        return false;
    const auto& entries = navEntries();
    if (entry < 0 || entry >= int(entries.size()))
        return false;
    const NavEntry& e = entries[size_t(entry)];
    auto backToCurrent = [this] {
        navigating_ = true;
        nav_->setCurrentRow(current_                                ? EntryOfPage(*current_)
                            : stack_->currentWidget() == buildings_ ? EntryOfBuildings()
                            : stack_->currentWidget() == taxeAn_    ? EntryOfYearOperations()
                                                                    : 0);
        navigating_ = false;
    };
    if (e.kind == NavEntry::Heading) {
        backToCurrent();
        return false;
    }
    // A refused save keeps the user on the page, and the list row goes back to it.
    if (!LeavePage()) {
        backToCurrent();
        return false;
    }
    // The row is set here too, for calls that do not come from the list.
    navigating_ = true;
    nav_->setCurrentRow(entry);
    navigating_ = false;
    if (e.kind == NavEntry::Identification) {
        showIdentification();
        return true;
    }
    if (e.kind == NavEntry::Buildings) {
        current_.reset();
        stack_->setCurrentWidget(buildings_);
        if (const Taxpayer* t = selected())
            buildings_->Load(*t);
        return true;
    }
    if (e.kind == NavEntry::YearOperations) {
        current_.reset();
        stack_->setCurrentWidget(taxeAn_);
        if (const Taxpayer* t = selected())
            taxeAn_->setTaxpayer({t->idgos, t->satul, t->rol});
        return true;
    }
    // current_ is set before loadPage, so LeavePage and reject know which view holds pending
    // edits.
    current_ = e.page;
    stack_->setCurrentWidget(views_[e.page]);
    loadPage(e.page);
    return true;
}

// A call made while a load runs only sets reloadPending_. The running loop then loads again with
// whatever taxpayer is selected by then, so the view ends on the latest selection. With no
// selection the view is left as it is. A locked year makes the page read-only.
void TGospodarii::loadPage(AssetPage page)
{
    if (loading_) {
        reloadPending_ = true;
        return;
    }
    AssetPageView* view = views_[page];
    loading_ = true;
    try {
        do {
            reloadPending_ = false;
            const int64_t id = selectedId();
            if (id < 0)
                break;
            view->setValues(pages_.Load(page, id));
            view->setPendingChanges(false);
            view->setReadOnly(pages_.YearLocked());
        } while (reloadPending_);
    } catch (const std::exception& e) {
        loading_ = false;
        showError(e);
        return;
    }
    loading_ = false;
}

// Saved clears the pending flag. Refused points at the field (when the problem names one) and
// keeps the edits. Locked reloads the page, dropping the edits, and says so; it returns true so
// navigation can go on. A missing selection or an error returns false.
bool TGospodarii::SavePage(AssetPage page)
{
    AssetPageView* view = views_[page];
    const int64_t id = selectedId();
    if (id < 0)
        return false;
    PageProblem problem;
    AssetPages::SaveOutcome outcome;
    try {
        outcome = pages_.Save(page, id, view->values(), &problem);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    switch (outcome) {
    case AssetPages::SaveOutcome::Saved:
        view->setPendingChanges(false);
        return true;
    case AssetPages::SaveOutcome::Refused:
        if (problem.field >= 0) {
            ui::ShowProblem(problem.message, view->field(problem.field));
            view->field(problem.field)->setFocus(Qt::OtherFocusReason);
        }
        return false;
    case AssetPages::SaveOutcome::Locked:
        loadPage(page);
        ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
        return true;
    }
    return false;
}

// Reloading the stored values discards the edits.
void TGospodarii::CancelPage(AssetPage page) { loadPage(page); }

// Returns true when there is nothing to keep, or when the user declines, which drops the pending
// flag; the next load replaces the values. On yes, it returns whether the save went through.
bool TGospodarii::LeavePage()
{
    if (!current_)
        return true;
    AssetPageView* view = views_[*current_];
    if (!view->hasPendingChanges())
        return true;
    if (ui::ShowMessage(text::UnsavedTitle(), text::UnsavedText(), ui::BtnDa | ui::BtnNu, ui::KindConfirmare) ==
        ui::ReplyDa)
        return SavePage(*current_);
    view->setPendingChanges(false);
    return true;
}

// Runs on Esc and on close. In a locked year the edits cannot be saved, so they are dropped
// without a question. An error while checking the lock counts as unlocked. A refused save keeps
// the window open.
void TGospodarii::reject()
{
    if (current_) {
        AssetPageView* view = views_[*current_];
        bool locked = false;
        try {
            locked = pages_.YearLocked();
        } catch (const std::exception&) {
        }
        if (view->hasPendingChanges() && !locked && !LeavePage())
            return;
        view->setPendingChanges(false);
    }
    QDialog::reject();
}

// The exception text is read as UTF-8 and shown under the window's caption.
void TGospodarii::showError(const std::exception& e)
{
    ui::ShowMessage(text::WindowCaption(), QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
}

} // namespace lirma::reg
