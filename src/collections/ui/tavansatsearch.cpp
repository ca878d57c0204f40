/*
 * A dialog for picking a taxpayer from the debtor list: locality, street, legal form, name, CNP,
 * role and address filters narrow the rows that DebtorList returns, shown in a read-only grid with
 * one selected row, and Return, a double click or the choose button hands back the current row.
 * ChooseDebtor runs Prepare, which refills the locality and street lists, clears the filters and
 * sort unless the keep-last-search box is checked, and reselects the last chosen taxpayer before
 * the dialog runs. The opening_ flag mutes filter signals while widgets are set from code, and
 * rebuild folds changes that arrive during a rebuild into one more pass. RunCollections shows the
 * dialog again after each choice until it is cancelled.
 */
#include "collections/ui/tavansatsearch.h"

#include "platform/ui/form_parts.h"
#include "platform/ui/text_rows_model.h"
#include "platform/base/edition.h"
#include "db/data_folder.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/upper_case.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::collections {

namespace {

// Field widths in characters: CNP length, role digits, and the upper-case name and address fields.
constexpr int kCodeWidth = 13;
constexpr int kRoleDigits = 10;
constexpr int kNameWidth = 40;
constexpr int kAddressWidth = 160;

// Cells in DebtorColumn order; the last one is the debt in plain digits.
QStringList cellsOf(const DebtorRow& r)
{
    return {r.SATUL, r.ROL, r.NUMEP, r.CNP, r.STRADA, r.ADRESA, r.TIP, QString::number(r.TDATOR)};
}

// Sets a list's entries keeping the current entry when it is still among them.
void setEntries(QComboBox* box, const QStringList& entries)
{
    // Read before clear(), which empties the text. A locality no longer in the new entries falls
    // back to entry 0, which filter() treats as no filter.
    const QString current = box->currentText();
    box->clear();
    box->addItems(entries);
    const int i = box->findText(current);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

TAvansatSearch::TAvansatSearch(DebtorList& list, const db::Settings& settings, Actions actions, QWidget* parent)
    : QDialog(parent), list_(list), settings_(settings), actions_(std::move(actions))
{
    setObjectName("TAvansatSearch");
    setWindowTitle(search_texts::Caption());
    // Held until the end of the constructor so the filter handler connected below does not rebuild
    // a half-built dialog.
    opening_ = true;

    village_ = new QComboBox(this);
    village_->setObjectName("SatCombo");
    street_ = new QComboBox(this);
    street_->setObjectName("StradaCombo");
    name_ = new QLineEdit(this);
    name_->setObjectName("NumeEd");
    ui::MakeUpperCaseField(name_, kNameWidth);
    code_ = new QLineEdit(this);
    code_->setObjectName("CNPEd");
    code_->setMaxLength(kCodeWidth);
    role_ = ui::MakeWholeField(this, "ROLEd", kRoleDigits);
    role_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for eleven digits, one more than kRoleDigits, plus a margin.
    role_->setMaximumWidth(role_->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    address_ = new QLineEdit(this);
    address_->setObjectName("AdresaEd");
    ui::MakeUpperCaseField(address_, kAddressWidth);
    exact_ = new QCheckBox(QStringLiteral("Adresa este exacta"), this);
    exact_->setObjectName("AdresaExacta");
    type_ = new QComboBox(this);
    type_->setObjectName("TipCombo");
    type_->addItems({search_texts::AnyType(), search_texts::NaturalPerson(), search_texts::LegalPerson()});
    keep_ = new QCheckBox(QStringLiteral("Pastreaza ultima cautare"), this);
    keep_->setObjectName("PastreazaCheck");

    withoutDebit_ = new QPushButton(QStringLiteral("Incasari fara debit"), this);
    withoutDebit_->setObjectName("FaraDebitBut");
    // A button works only when its action was supplied; the click handlers below check again.
    withoutDebit_->setEnabled(bool(actions_.paymentWithoutDebit));
    history_ = new QPushButton(QStringLiteral("Istoric chitante fara debit"), this);
    history_->setObjectName("IstoricBut");
    history_->setEnabled(bool(actions_.historyWithoutDebit));
    choose_ = new QPushButton(QStringLiteral("&Am ales ROL-ul"), this);
    choose_->setObjectName("AlesBut");
    // None of these is a default button, so Return does not click them; eventFilter turns Return
    // into Choose instead.
    for (QPushButton* b : {withoutDebit_, history_, choose_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The model keeps each row's IDGOS, which selectId and selectedId map to and from grid rows.
    model_ = new ui::TextRowsModel(DebtorColumnTitles(), {int(DebtorColumn::Tdator)}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    {
        const QFontMetrics fm = grid_->fontMetrics();
        // Free-text columns are sized in widths of 'M'; the others fit a sample text plus 14
        // pixels.
        const int m = fm.horizontalAdvance(QLatin1Char('M'));
        const auto w = [&fm](const char* s) { return fm.horizontalAdvance(QString::fromLatin1(s)) + 14; };
        // The debt column holds twelve digits: sums over 999,999 lei are shown whole.
        const int widths[kDebtorColumnCount] = {
            w("VALEA LUNGA"),    w("0000000000"),  m * 16, w("0000000000000"), m * 9, m * 7,
            w("Forma juridica"), w("000000000000")};
        for (int c = 0; c < kDebtorColumnCount; ++c)
            grid_->setColumnWidth(c, widths[c]);
        // The name takes the width the window gives beyond the others.
        grid_->horizontalHeader()->setSectionResizeMode(int(DebtorColumn::Numep), QHeaderView::Stretch);
    }
    count_ = new QLabel(this);
    count_->setObjectName("CountLab");

    // Every filter narrows the list as it changes.
    const auto changed = [this] {
        if (!opening_)
            PuneFiltru();
    };
    for (QComboBox* box : {village_, street_, type_})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    for (QLineEdit* e : {name_, code_, role_, address_})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(exact_, &QCheckBox::toggled, this, changed);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TAvansatSearch::TitleClick);
    connect(grid_, &QTableView::doubleClicked, this, [this] { Choose(); });
    connect(choose_, &QPushButton::clicked, this, [this] { Choose(); });
    connect(withoutDebit_, &QPushButton::clicked, this, [this] {
        if (actions_.paymentWithoutDebit)
            actions_.paymentWithoutDebit();
    });
    connect(history_, &QPushButton::clicked, this, [this] {
        if (actions_.historyWithoutDebit)
            actions_.historyWithoutDebit();
    });
    // Watched so that Return or Enter in any field or in the grid chooses the current row.
    for (QWidget* w :
         std::initializer_list<QWidget*>{village_, street_, name_, code_, role_, address_, exact_, type_, keep_, grid_})
        w->installEventFilter(this);

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(10);
    const auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    filters->addWidget(label("Localitate"), 0, 0);
    filters->addWidget(village_, 0, 1);
    filters->addWidget(label("Strada"), 0, 2);
    filters->addWidget(street_, 0, 3);
    filters->addWidget(label("Forma jurid."), 0, 4);
    filters->addWidget(type_, 0, 5);
    filters->addWidget(label("Nume si prenume"), 1, 0);
    filters->addWidget(name_, 1, 1, 1, 3);
    filters->addWidget(label("CNP"), 1, 4);
    filters->addWidget(code_, 1, 5);
    filters->addWidget(label("ROL"), 2, 0);
    filters->addWidget(role_, 2, 1);
    filters->addWidget(label("Adresa"), 2, 2);
    filters->addWidget(address_, 2, 3);
    filters->addWidget(exact_, 2, 4, 1, 2);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keep_);
    buttons->addStretch(1);
    buttons->addWidget(count_);
    buttons->addSpacing(12);
    buttons->addWidget(withoutDebit_);
    buttons->addWidget(history_);
    buttons->addWidget(choose_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(filters);
    body->addWidget(grid_, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ui::MakeHeadingBand(search_texts::Title(), this));
    layout->addLayout(body, 1);
    resize(1000, 600);
    // From here on filter changes rebuild the list.
    opening_ = false;
}

TAvansatSearch::~TAvansatSearch() = default;

void TAvansatSearch::clearFilters()
{
    // Index 0 of each list is the entry filter() skips, so this removes every filter.
    village_->setCurrentIndex(0);
    street_->setCurrentIndex(0);
    type_->setCurrentIndex(0);
    for (QLineEdit* e : {name_, code_, role_, address_})
        e->clear();
    exact_->setChecked(false);
}

void TAvansatSearch::fillLists()
{
    setEntries(village_, list_.Villages());
    setEntries(street_, list_.Streets());
}

void TAvansatSearch::Prepare()
{
    // Mutes the signals from setEntries and clearFilters, so the list is rebuilt once, at the end.
    opening_ = true;
    try {
        fillLists();
    } catch (const std::exception& e) {
        // On failure the filters, sort and rows stay as they were and no rebuild runs.
        opening_ = false;
        ui::ShowMessage(search_texts::Caption(), QString::fromStdString(e.what()), ui::BtnOk, ui::KindEroare);
        return;
    }
    if (!keep_->isChecked()) {
        clearFilters();
        sort_.reset();
    }
    // An earlier choice must not be returned if this run is cancelled.
    chosen_.reset();
    // Hidden when ADMINBLOCAT is on for the fiscal year given through setFiscalYear.
    withoutDebit_->setVisible(!settings_.isOn(db::keys::ADMINBLOCAT, QString::number(fiscalYear_)));
    opening_ = false;
    // Reselects the taxpayer chosen last, or the first row when that one is not shown.
    rebuild(lastChosen_);
    role_->setFocus();
}

std::optional<ChosenDebtor> TAvansatSearch::ChooseDebtor()
{
    Prepare();
    // chosen_ is set only in Choose, just before it accepts.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen_;
}

// A list at index 0 adds no filter; text fields pass as typed, empty ones included.
DebtorFilter TAvansatSearch::filter() const
{
    DebtorFilter f;
    if (village_->currentIndex() > 0)
        f.village = village_->currentText();
    if (street_->currentIndex() > 0)
        f.street = street_->currentText();
    if (type_->currentIndex() > 0)
        f.type = type_->currentText();
    f.name = name_->text();
    f.code = code_->text();
    f.role = role_->text();
    f.address = address_->text();
    f.exactAddress = exact_->isChecked();
    return f;
}

void TAvansatSearch::PuneFiltru()
{
    // -1 means nothing is selected, and then rebuild falls back to the first row.
    const int64_t keep = selectedId();
    rebuild(keep >= 0 ? std::optional<int64_t>(keep) : std::nullopt);
}

void TAvansatSearch::TitleClick(int column)
{
    // Header clicks outside the grid's columns leave the sort as it was.
    if (column < 0 || column >= kDebtorColumnCount)
        return;
    sort_ = DebtorColumn(column);
    PuneFiltru();
}

void TAvansatSearch::rebuild(std::optional<int64_t> select)
{
    // A change that arrives while the list is being rebuilt (a field's signal, events
    // processed meanwhile) is collapsed into one more rebuild once this one ends.
    if (rebuilding_) {
        rebuildPending_ = true;
        return;
    }
    // The loop below runs again while changes arrive during a pass; three changes during one pass
    // still give only one extra pass.
    rebuilding_ = true;
    try {
        do {
            rebuildPending_ = false;
            ++rebuilds_;
            // rebuildHook_ runs at the start of each pass, before the rows are read.
            if (rebuildHook_)
                rebuildHook_();
            rows_ = list_.Rows(filter(), sort_);
            std::vector<ui::TextRowsModel::Row> cells;
            cells.reserve(rows_.size());
            for (const DebtorRow& r : rows_)
                cells.push_back({r.IDGOS, cellsOf(r)});
            model_->setRows(std::move(cells));
        } while (rebuildPending_);
    } catch (const std::exception& e) {
        // Both flags are cleared so the next change can rebuild again; selection and count are
        // left untouched.
        rebuilding_ = false;
        rebuildPending_ = false;
        ui::ShowMessage(search_texts::Caption(), QString::fromStdString(e.what()), ui::BtnOk, ui::KindEroare);
        return;
    }
    rebuilding_ = false;
    // Falls back to the first row when no id was given or it is not among the rows; an empty list
    // leaves nothing selected.
    if (!select || !selectId(*select)) {
        if (!rows_.empty())
            selectId(rows_.front().IDGOS);
    }
    count_->setText(QString::number(rows_.size()));
}

bool TAvansatSearch::selectId(int64_t idgos)
{
    // Negative when the taxpayer is not among the shown rows.
    const int row = model_->rowOf(idgos);
    if (row < 0)
        return false;
    const QModelIndex index = model_->index(row, 0);
    // Makes the row current and the only selection, which selectedId and selected read back.
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
    return true;
}

int64_t TAvansatSearch::selectedId() const
{
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    return current.isValid() ? model_->idAt(current.row()) : -1;
}

std::optional<ChosenDebtor> TAvansatSearch::selected() const
{
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    // The row must also fall inside rows_, since the cells are read from rows_, not from the
    // model.
    if (!current.isValid() || current.row() >= int(rows_.size()))
        return std::nullopt;
    const DebtorRow& r = rows_[size_t(current.row())];
    return ChosenDebtor{r.IDGOS, r.SATUL, r.ROL};
}

void TAvansatSearch::Choose()
{
    const std::optional<ChosenDebtor> s = selected();
    if (!s) {
        ui::ShowProblem(search_texts::NothingChosen(), grid_);
        return;
    }
    chosen_ = s;
    // Kept between runs, so the next Prepare reselects this taxpayer.
    lastChosen_ = s->IDGOS;
    accept();
}

bool TAvansatSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Taken from every watched widget, the grid included, so Return always chooses instead of
        // reaching the focused widget.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RunCollections(CollectionsContext& context, const std::function<void(const ChosenDebtor&)>& openCollectionsWindow)
{
    // If the list cannot be prepared the dialog is never shown; the error is told to the user.
    DebtorList list(context.db, context.folders);
    try {
        list.PrepareDebtorList(&ui::interaction().progress());
    } catch (const std::exception& e) {
        ui::ShowMessage(search_texts::Caption(), QString::fromStdString(e.what()), ui::BtnOk, ui::KindEroare);
        return;
    }
    TAvansatSearch search(list, context.settings, context.actions, context.parent);
    search.setFiscalYear(context.fiscalYear);
    // Each choice opens the collections window; cancelling the dialog ends the loop.
    while (const std::optional<ChosenDebtor> chosen = search.ChooseDebtor()) {
        if (openCollectionsWindow)
            openCollectionsWindow(*chosen);
        try {
            // Refreshes the chosen debtor's figure after the window call returns, so the next
            // search shows the new debt.
            list.RefreshDebt(context.settings, chosen->IDGOS, context.today);
        } catch (const std::exception& e) {
            // The list keeps the previous figure; the cashier is told why.
            ui::ShowMessage(search_texts::Caption(), QString::fromStdString(e.what()), ui::BtnOk, ui::KindEroare);
        }
    }
    // Runs once the loop ends.
    list.DropDebtorList();
}

} // namespace lirma::collections
