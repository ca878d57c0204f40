/*
 * Builds the page that lists one taxpayer's levies and debits for the fiscal year, each in a
 * read-only grid with Add, Edit and Delete buttons. setTaxpayer loads owner_ and then
 * refreshLevies and refreshDebits, which rebuild each grid from Levies::List or Debits::List and
 * reselect a row by its id. Levies are added through AddLevyWithDialog and edited through the
 * shared TFTaxe dialog. Debits use a TAddImpozit that is created on first use and owned by the
 * page. The code opener, today's date and the fiscal year are kept on the page and passed to the
 * debit dialog both when it is created and whenever they change.
 */
#include "assessment/ui/taxe_an_page.h"

#include "platform/ui/form_parts.h"
#include "assessment/levy_texts.h"
#include "assessment/ui/taddimpozit.h"
#include "platform/ui/text_rows_model.h"
#include "assessment/ui/tfclasificare.h"
#include "assessment/ui/tftaxe.h"
#include "core/admin_fields.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::assessment {

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

QTableView* grid(QWidget* parent, const char* name, ui::TextRowsModel* model)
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
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Returns -1 when nothing is selected or the current index is invalid; otherwise the row's id from
// the model.
int64_t selectedIn(const QTableView* g, const ui::TextRowsModel* model)
{
    const QModelIndex current = g->selectionModel()->currentIndex();
    if (!g->selectionModel()->hasSelection() || !current.isValid())
        return -1;
    return model->idAt(current.row());
}

bool selectIn(QTableView* g, const ui::TextRowsModel* model, int64_t id)
{
    // A negative id, or one the model does not hold, selects nothing and returns false, so callers
    // can fall back to another row.
    const int row = id < 0 ? -1 : model->rowOf(id);
    if (row < 0)
        return false;
    g->selectRow(row);
    g->scrollTo(model->index(row, 0));
    return true;
}

QString number(int64_t v) { return QString::number(v); }

} // namespace

TaxeAnPage::TaxeAnPage(storage::Database& db, db::Counters& counters, core::AdminValues& admin, QWidget* parent)
    : QWidget(parent), db_(db), counters_(counters), admin_(admin), levies_(db, counters), debits_(db, counters)
{
    setObjectName("TaxeAn");
    // Default opener until setCodesOpener replaces it. It is also handed to the TFTaxe and
    // TAddImpozit dialogs.
    openCodes_ = [this] { return ShowClassificationCodes(db_, counters_); };

    // Levies: "Categoria", "Din data", "Nr.", "Explicatii", "Curent", "Restant", "Reduc.".
    model1_ = new ui::TextRowsModel(yeartext::LeviesGridTitles(), {2, 4, 5, 6}, this);
    grid1_ = grid(this, "SMDBGrid1", model1_);
    const QFontMetrics fm = fontMetrics();
    grid1_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Amenzi contraventionale")) + 24);
    grid1_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    grid1_->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("0000000")) + 12);
    grid1_->setColumnWidth(3, fm.horizontalAdvance(QLatin1Char('M')) * 20);
    // Columns 4 to 6 share the width of "Restant000".
    for (int c = 4; c <= 6; ++c)
        grid1_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("Restant000")) + 8);
    // The explanation takes the room left, not the last amount.
    grid1_->horizontalHeader()->setStretchLastSection(false);
    // Column 3 takes the extra room, because the last-section stretch set in grid() is turned off
    // just above.
    grid1_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Debits: "Nr.", "Din data", "Grupa", "Tip", "Suma", "Explicatii".
    model2_ = new ui::TextRowsModel(yeartext::DebitsGridTitles(), {0, 4}, this);
    grid2_ = grid(this, "SMDBGrid2", model2_);
    grid2_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("0000000")) + 12);
    grid2_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    grid2_->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("Impozit pe mijloace de transport")) + 16);
    grid2_->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Cumparare")) + 16);
    grid2_->setColumnWidth(4, fm.horizontalAdvance(QStringLiteral("-0000000")) + 12);

    addTaxa_ = button(yeartext::AddTaxa(), "AddTaxa", this);
    editTaxa_ = button(yeartext::EditTaxa(), "EditTaxa", this);
    delTaxa_ = button(yeartext::DelTaxa(), "DelTaxa", this);
    addDeb_ = button(yeartext::AddDeb(), "AddDeb", this);
    editDeb_ = button(yeartext::EditDeb(), "EditDeb", this);
    delDeb_ = button(yeartext::DelDeb(), "DelDeb", this);
    connect(addTaxa_, &QPushButton::clicked, this, &TaxeAnPage::AddTaxaClick);
    connect(editTaxa_, &QPushButton::clicked, this, &TaxeAnPage::EditTaxaClick);
    connect(delTaxa_, &QPushButton::clicked, this, &TaxeAnPage::DelTaxaClick);
    connect(addDeb_, &QPushButton::clicked, this, &TaxeAnPage::AddDebClick);
    connect(editDeb_, &QPushButton::clicked, this, &TaxeAnPage::EditDebClick);
    connect(delDeb_, &QPushButton::clicked, this, &TaxeAnPage::DelDebClick);
    // A double-click runs the same handler as the Edit buttons, with the same checks on an empty
    // grid and a missing selection.
    connect(grid1_, &QTableView::doubleClicked, this, [this] { EditTaxaClick(); });
    connect(grid2_, &QTableView::doubleClicked, this, [this] { EditDebClick(); });

    auto section = [this](const QString& title, QTableView* g, std::initializer_list<QPushButton*> buttons) {
        auto* column = new QVBoxLayout;
        for (QPushButton* b : buttons)
            column->addWidget(b);
        column->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addWidget(g, 1);
        row->addLayout(column);
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(caption(title, this));
        box->addLayout(row, 1);
        return box;
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::MakeHeadingBand(yeartext::YearPageCaption(), this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addLayout(section(yeartext::LeviesGridCaption(), grid1_, {addTaxa_, editTaxa_, delTaxa_}), 1);
    body->addSpacing(8);
    body->addLayout(section(yeartext::DebitsGridCaption(), grid2_, {addDeb_, editDeb_, delDeb_}), 1);
    layout->addLayout(body, 1);

    // Must run after the buttons and models exist: it disables the add buttons and empties both
    // grids until a taxpayer is set.
    clearTaxpayer();
}

TaxeAnPage::~TaxeAnPage() = default;

void TaxeAnPage::setCodesOpener(std::function<bool()> openCodes)
{
    openCodes_ = std::move(openCodes);
    // If the debit dialog has not been created yet, debitDialog() passes it the stored opener on
    // creation.
    if (debitDialog_)
        debitDialog_->setCodesOpener(openCodes_);
}

void TaxeAnPage::setToday(const QDate& today)
{
    today_ = today;
    if (debitDialog_)
        debitDialog_->setToday(today);
}

void TaxeAnPage::setFiscalYear(int year)
{
    // The year is sent to Levies and Debits. The debit dialog takes it now, or later from
    // debits_.fiscalYear() when it is created.
    levies_.setFiscalYear(year);
    debits_.setFiscalYear(year);
    if (debitDialog_)
        debitDialog_->setFiscalYear(year);
}

TAddImpozit& TaxeAnPage::debitDialog()
{
    if (!debitDialog_) {
        // Created once with the page as parent and reused for every add and edit, so field values
        // carry over between uses except where Reset or Load overwrite them.
        debitDialog_ = std::make_unique<TAddImpozit>(this);
        debitDialog_->setCodesOpener(openCodes_);
        debitDialog_->setFiscalYear(debits_.fiscalYear());
        debitDialog_->setToday(today_);
    }
    return *debitDialog_;
}

QString TaxeAnPage::defaultZone() const { return admin_.text(QString::fromLatin1(core::admin_names::ZonaImplicita)); }

void TaxeAnPage::showError(const QString& title, const std::exception& e)
{
    // The exception text is read as UTF-8 and shown as an error with an OK button.
    ui::ShowMessage(title, QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
}

void TaxeAnPage::setTaxpayer(const LevyOwner& owner)
{
    owner_ = owner;
    // An idgos below zero means no taxpayer: both add buttons are disabled and the refreshes leave
    // the grids empty.
    addTaxa_->setEnabled(owner_.idgos >= 0);
    addDeb_->setEnabled(owner_.idgos >= 0);
    refreshLevies();
    refreshDebits();
}

void TaxeAnPage::clearTaxpayer() { setTaxpayer(LevyOwner{}); }

void TaxeAnPage::refreshLevies(int64_t select)
{
    std::vector<ui::TextRowsModel::Row> rows;
    if (owner_.idgos >= 0) {
        try {
            for (const LevyRow& l : levies_.List(owner_.idgos))
                rows.push_back({l.IDDAT,
                                {l.DENUM, base::FormatDate(l.DINDATA), number(l.NR), l.DOCJUS, number(l.SUMA),
                                 number(l.REST), number(l.REDUC)}});
        } catch (const std::exception& e) {
            // Rows gathered before the failure are dropped, so the grid shows empty rather than a
            // partial list.
            rows.clear();
            showError(yeartext::YearPageCaption(), e);
        }
    }
    model1_->setRows(std::move(rows));
    // Falls back to the first row when the requested id is absent or negative, so Edit and Delete
    // always have a selection when rows exist.
    if (!selectIn(grid1_, model1_, select) && model1_->rowCount() > 0)
        grid1_->selectRow(0);
    // Edit and Delete are usable only while the grid has rows.
    const bool any = model1_->rowCount() > 0;
    editTaxa_->setEnabled(any);
    delTaxa_->setEnabled(any);
}

void TaxeAnPage::refreshDebits(int64_t select)
{
    std::vector<ui::TextRowsModel::Row> rows;
    if (owner_.idgos >= 0) {
        try {
            for (const DebitRow& d : debits_.List(owner_.idgos))
                rows.push_back({d.IDDEB,
                                {number(d.NR), base::FormatDate(d.DINDATA), d.GRUPA,
                                 d.CATEG, number(d.SUMAINI), d.DOCJUS}});
        } catch (const std::exception& e) {
            // As with levies, a failed read leaves the grid empty after the error is shown.
            rows.clear();
            showError(yeartext::YearPageCaption(), e);
        }
    }
    model2_->setRows(std::move(rows));
    if (!selectIn(grid2_, model2_, select) && model2_->rowCount() > 0)
        grid2_->selectRow(0);
    const bool any = model2_->rowCount() > 0;
    editDeb_->setEnabled(any);
    delDeb_->setEnabled(any);
}

int64_t TaxeAnPage::selectedLevy() const { return selectedIn(grid1_, model1_); }
int64_t TaxeAnPage::selectedDebit() const { return selectedIn(grid2_, model2_); }
bool TaxeAnPage::selectLevy(int64_t iddat) { return selectIn(grid1_, model1_, iddat); }
bool TaxeAnPage::selectDebit(int64_t iddeb) { return selectIn(grid2_, model2_, iddeb); }

void TaxeAnPage::AddTaxaClick()
{
    if (owner_.idgos < 0)
        return;
    try {
        // A negative id is treated as nothing added, and the grid is then left as it was.
        const int64_t id = AddLevyWithDialog(levies_, owner_, Levies::Percent::Zero, today_, openCodes_);
        if (id >= 0)
            refreshLevies(id);
    } catch (const std::exception& e) {
        showError(yeartext::LevyCaption(), e);
    }
}

void TaxeAnPage::EditTaxaClick()
{
    const int64_t id = selectedLevy();
    if (model1_->rowCount() == 0 || id < 0)
        return;
    try {
        const std::optional<LevyRow> row = levies_.Find(id);
        // The row may be gone since the grid was filled; the grid is reloaded instead.
        if (!row) {
            refreshLevies();
            return;
        }
        // The dialog is shared, so its sources, year and date are set again before every Load.
        TFTaxe& dialog = TFTaxe::Shared();
        dialog.setSources([this] { return levies_.Names(); }, openCodes_);
        dialog.setFiscalYear(levies_.fiscalYear());
        dialog.setToday(today_);
        dialog.Load(*row);
        if (!dialog.ShowDialog(yeartext::LevyModifyTitle()))
            return;
        // A Paid outcome shows a message; the grid is reloaded in either case.
        if (levies_.Modify(*row, dialog.accepted()) == Levies::Outcome::Paid)
            ui::ShowMessage(yeartext::ModifyLevyTitle(), yeartext::PaidLevyName(), ui::BtnOk, ui::KindEroare);
        refreshLevies(id);
    } catch (const std::exception& e) {
        showError(yeartext::LevyCaption(), e);
    }
}

void TaxeAnPage::DelTaxaClick()
{
    const int64_t id = selectedLevy();
    if (model1_->rowCount() == 0 || id < 0)
        return;
    try {
        const std::optional<LevyRow> row = levies_.Find(id);
        if (!row) {
            refreshLevies();
            return;
        }
        // A paid levy is refused before the confirmation question is asked.
        if (row->paid()) {
            ui::ShowMessage(yeartext::DeleteLevyTitle(), yeartext::PaidLevyDelete(), ui::BtnOk, ui::KindEroare);
            return;
        }
        if (!ui::AskYes(yeartext::DeleteLevyTitle(), yeartext::DeleteLevyQuestion(), ui::KindConfirmare))
            return;
        // A receipt may have been issued on it while the question was open.
        if (levies_.Delete(owner_.idgos, id) == Levies::Outcome::Paid)
            ui::ShowMessage(yeartext::DeleteLevyTitle(), yeartext::PaidLevyDelete(), ui::BtnOk, ui::KindEroare);
        refreshLevies();
    } catch (const std::exception& e) {
        showError(yeartext::LevyCaption(), e);
    }
}

void TaxeAnPage::AddDebClick()
{
    if (owner_.idgos < 0)
        return;
    try {
        TAddImpozit& dialog = debitDialog();
        // Reset keeps the previous tax and category, and sets both zone lists to the
        // administrative default zone.
        dialog.Reset(defaultZone());
        if (!dialog.ShowDialog(yeartext::DebitAddTitle()))
            return;
        // The new id from Add is passed to refreshDebits so the grid selects the debit just added.
        const int64_t id = debits_.Add(owner_.idgos, BuildDebit(dialog.accepted()));
        refreshDebits(id);
    } catch (const std::exception& e) {
        showError(yeartext::DebitCaption(), e);
    }
}

void TaxeAnPage::EditDebClick()
{
    const int64_t id = selectedDebit();
    if (model2_->rowCount() == 0 || id < 0)
        return;
    try {
        const std::optional<DebitRow> row = debits_.Find(id);
        if (!row) {
            refreshDebits();
            return;
        }
        TAddImpozit& dialog = debitDialog();
        dialog.Load(*row, defaultZone());
        if (!dialog.ShowDialog(yeartext::DebitModifyTitle()))
            return;
        // Read again: something may have been collected while the dialog was open.
        const std::optional<DebitRow> now = debits_.Find(id);
        if (!now) {
            refreshDebits();
            return;
        }
        // A collected debit is still modified, but only after the user confirms.
        if (now->collected() &&
            !ui::AskYes(yeartext::ModifyDebitTitle(), yeartext::CollectedDebitQuestion(), ui::KindConfirmare))
            return;
        debits_.Modify(id, BuildDebit(dialog.accepted()));
        refreshDebits(id);
    } catch (const std::exception& e) {
        showError(yeartext::DebitCaption(), e);
    }
}

void TaxeAnPage::DelDebClick()
{
    const int64_t id = selectedDebit();
    if (model2_->rowCount() == 0 || id < 0)
        return;
    try {
        const std::optional<DebitRow> row = debits_.Find(id);
        if (!row) {
            refreshDebits();
            return;
        }
        // Only a debit with a positive initial amount that is collected is refused here. For
        // example, a collected debit with SUMAINI 0 goes on to the confirmation question.
        if (row->SUMAINI > 0 && row->collected()) {
            ui::ShowMessage(yeartext::DeleteDebitTitle(), yeartext::CollectedDebitDelete(), ui::BtnOk, ui::KindEroare);
            return;
        }
        if (!ui::AskYes(yeartext::DeleteDebitTitle(), yeartext::DeleteDebitQuestion(), ui::KindConfirmare))
            return;
        // The Collected outcome covers collection that happens while the question is open; the
        // grid is reloaded either way.
        if (debits_.Delete(id) == Debits::Outcome::Collected)
            ui::ShowMessage(yeartext::DeleteDebitTitle(), yeartext::CollectedDebitDelete(), ui::BtnOk, ui::KindEroare);
        refreshDebits();
    } catch (const std::exception& e) {
        showError(yeartext::DebitCaption(), e);
    }
}

} // namespace lirma::assessment
