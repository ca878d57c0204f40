/*
 * Runs the cash register window: a day and an operator choose the register lines CashRegister
 * returns, the grid and four totals labels show that DayView, and the buttons add, modify or
 * delete operations through TFAddOper or print lists. Each change ends in ApplyFilter, which
 * queries the day again, rebuilds the model and restores the selection by IDRC. Prepare must run
 * before the modal loop, since it fills the operators and opens the register, and Finish closes it
 * afterwards. Dialog runs and period choices go through replaceable std::function members.
 */
#include "cashregister/ui/tfregcasa.h"

#include "core/session.h"
#include "cashregister/cash_register_texts.h"
#include "cashregister/ui/tfalegeperioada.h"
#include "cashregister/ui/tselperpf.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/current_user.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::cashregister {

namespace {

// Column order of the grid model; ColumnCount sizes the model and has to stay last.
enum Column { ColNr, ColExplanation, ColPaid, ColReceived, ColOperator, ColumnCount };

QPushButton* makeButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Not auto-default, so a focused button does not become the dialog's default and take Return
    // presses.
    b->setAutoDefault(false);
    return b;
}

QStandardItem* cell(const QString& text, bool number)
{
    auto* item = new QStandardItem(text);
    // Cells are read-only; operations change only through TFAddOper.
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TFRegCasa::TFRegCasa(const CashRegisterContext& context, QWidget* parent)
    : QDialog(parent), context_(context),
      register_(std::make_unique<CashRegister>(*context.db, *context.counters, context.folders, context.fiscalYear))
{
    setObjectName("TFRegCasa");
    setWindowTitle(texts::WindowTitle());
    setModal(true);

    day_ = ui::MakeDateField(this, "DinData");
    // The register of this database: the days of its fiscal year.
    day_->setDateRange(base::FiscalYearStart(context_.fiscalYear), base::FiscalYearEnd(context_.fiscalYear));
    // The same proposal is made again in Prepare for every showing.
    day_->setDate(base::ProposedDate(context_.today, context_.fiscalYear));
    operator_ = new QComboBox(this);
    operator_->setObjectName("Operator");
    // Wide enough for about 28 average characters of an operator name.
    operator_->setMinimumWidth(fontMetrics().averageCharWidth() * 28);

    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({texts::ColumnNr(), texts::ColumnExplanation(), texts::ColumnPaid(),
                                       texts::ColumnReceived(), texts::ColumnOperator()});
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(ColExplanation, QHeaderView::Stretch);
    grid_->setColumnWidth(ColNr, 80);
    grid_->setColumnWidth(ColPaid, 90);
    grid_->setColumnWidth(ColReceived, 90);
    grid_->setColumnWidth(ColOperator, 130);
    // Lets eventFilter take Return and Enter on the grid before the table handles them.
    grid_->installEventFilter(this);
    // The clicked index is not passed on; ModificaClick works on the grid's current row.
    connect(grid_, &QTableView::doubleClicked, this, [this] { ModificaClick(); });

    previous_ = new QLabel(this);
    previous_->setObjectName("SoldPrecedent");
    received_ = new QLabel(this);
    received_->setObjectName("TotalIncasat");
    paid_ = new QLabel(this);
    paid_->setObjectName("TotalPlatit");
    carry_ = new QLabel(this);
    carry_->setObjectName("DeReportat");
    // The previous balance and the amount carried forward are shown in bold.
    for (QLabel* l : {previous_, carry_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(texts::DinData(), this));
    top->addWidget(day_);
    top->addSpacing(16);
    top->addWidget(new QLabel(texts::Operator(), this));
    top->addWidget(operator_);
    top->addStretch(1);
    top->addWidget(previous_);

    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(texts::TotalReceived(), this), 0, 0);
    totals->addWidget(received_, 0, 1);
    totals->addWidget(new QLabel(texts::TotalPaid(), this), 1, 0);
    totals->addWidget(paid_, 1, 1);
    // The carry-forward label spans both totals rows at the right; the stretching column 2 pushes
    // it there.
    totals->addWidget(carry_, 0, 3, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    totals->setColumnStretch(2, 1);
    received_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paid_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(grid_, 1);
    left->addLayout(totals);

    auto* right = new QVBoxLayout;
    // A null action marks a summary button, wired through context_.summaries by its caption
    // instead.
    const std::vector<std::pair<QString, void (TFRegCasa::*)()>> actions = {
        {texts::ListRegisterButton(), &TFRegCasa::ListeazaRegistruClick},
        {texts::ServiceNoteButton(), &TFRegCasa::NotaServiciuClick},
        {texts::ArrearsButton(), nullptr},
        {texts::AddButton(), &TFRegCasa::AdaugaClick},
        {texts::ModifyButton(), &TFRegCasa::ModificaClick},
        {texts::DeleteButton(), &TFRegCasa::StergeClick},
        {texts::PaymentsButton(), &TFRegCasa::ListaPlatiClick},
    };
    // A summary runs with the operator chosen in the register; without one its button stays greyed.
    auto summaryButton = [this](const QString& caption, QWidget* parent) {
        QPushButton* b = makeButton(caption, parent);
        const auto it = context_.summaries.find(caption);
        if (it == context_.summaries.end() || !it->second) {
            b->setEnabled(false);
            return b;
        }
        // The function is copied into the click handler, and chosenOperator is read at click time,
        // not when the button is built.
        auto run = it->second;
        connect(b, &QPushButton::clicked, this, [this, run] { run(chosenOperator()); });
        return b;
    };
    for (const auto& [caption, action] : actions) {
        QPushButton* b = action ? makeButton(caption, this) : summaryButton(caption, this);
        if (action)
            connect(b, &QPushButton::clicked, this, action);
        right->addWidget(b);
    }
    auto* summaries = new QGroupBox(texts::SummariesGroup(), this);
    auto* summariesLayout = new QVBoxLayout(summaries);
    for (const QString& caption :
         {texts::SummaryAccountNames(), texts::SummaryAccountNumbers(), texts::SummaryCollector(),
          texts::SummaryAccountsCollectors(), texts::SummaryAccountsTotals()}) {
        summariesLayout->addWidget(summaryButton(caption, summaries));
    }
    right->addSpacing(8);
    right->addWidget(summaries);
    // Wide enough for the longest summary caption plus margins.
    summaries->setMinimumWidth(fontMetrics().horizontalAdvance(texts::SummaryAccountsCollectors()) + 48);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(940, 560);

    // While filling_ is set these handlers skip ApplyFilter, so Prepare's changes to the operator
    // list and date do not query the day one by one.
    connect(day_, &QDateEdit::dateChanged, this, [this] {
        if (!filling_)
            ApplyFilter();
    });
    connect(operator_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ApplyFilter();
    });

    dialog_ = std::make_unique<TFAddOper>(this);
    dialog_->setFiscalYear(context_.fiscalYear);
    runDialog_ = [](QDialog& d) { return d.exec(); };
    // The add/modify dialog calls through runDialog_ at run time, so a runner given later with
    // setDialogRunner also covers TFAddOper.
    dialog_->setDialogRunner([this](QDialog& d) { return runDialog_(d); });
    // Each default chooser re-dates a shared period dialog to the session's day and asks with its
    // second option hidden.
    paymentsPeriod_ = [this]() -> std::optional<Period> {
        TFAlegePerioada& d = AlegePerioadaDialog();
        d.setToday(context_.today, context_.fiscalYear);
        if (!d.Ask(false))
            return std::nullopt;
        return Period{d.fromDate(), d.toDate()};
    };
    notePeriod_ = [this]() -> std::optional<Period> {
        TSelPerPF& d = SelPerPFDialog();
        d.setToday(context_.today, context_.fiscalYear);
        if (!d.Ask(false))
            return std::nullopt;
        return Period{d.fromDate(), d.toDate()};
    };
}

TFRegCasa::~TFRegCasa() = default;

QPushButton* TFRegCasa::button(const QString& caption) const
{
    // Finds a button by its visible caption; the first match wins, nullptr when none has it.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TFRegCasa::showError(const std::exception& e)
{
    ui::ShowMessage(texts::RegisterTitle(), QString::fromStdString(e.what()), ui::BtnOk, ui::KindEroare);
}

void TFRegCasa::fillOperators()
{
    const core::CurrentUserInfo& user = core::CurrentUser();
    // Rebuilt at every Prepare from the current user.
    operator_->clear();
    if (user.isCashier()) {
        // A cashier sees his own receipts only.
        operator_->addItem(user.name);
        operator_->setEnabled(false);
    } else {
        operator_->addItems(register_->Operators());
        operator_->setEnabled(true);
    }
    operator_->setCurrentIndex(0);
}

QString TFRegCasa::chosenOperator() const
{
    const QString chosen = operator_->currentText();
    const core::CurrentUserInfo& user = core::CurrentUser();
    // The any-operator entry becomes an empty choice before EffectiveOperator weighs it against
    // the user's rank and name.
    return EffectiveOperator(user.rank, user.name, chosen == texts::AnyOperator() ? QString() : chosen);
}

bool TFRegCasa::Prepare()
{
    // Set for the whole setup and cleared on every way out, so the one ApplyFilter call comes only
    // after a successful open.
    filling_ = true;
    try {
        fillOperators();
        day_->setDate(base::ProposedDate(context_.today, context_.fiscalYear));
        // A false Open returns without a message from this window.
        if (!register_->Open()) {
            filling_ = false;
            return false;
        }
    } catch (const std::exception& e) {
        filling_ = false;
        showError(e);
        return false;
    }
    filling_ = false;
    ApplyFilter();
    return true;
}

void TFRegCasa::Finish()
{
    try {
        register_->Close();
    } catch (const std::exception& e) {
        showError(e);
    }
}

bool TFRegCasa::ShowCashRegister()
{
    if (!Prepare())
        return false;
    // The result of the modal run is not used; Finish closes the register however the window was
    // closed.
    runDialog_(*this);
    Finish();
    return true;
}

void TFRegCasa::ApplyFilter()
{
    // Read before view_ is replaced, since selectedLine points into view_.lines; 0 means nothing
    // to keep.
    const int64_t keep = selectedLine() ? selectedLine()->IDRC : 0;
    try {
        view_ = register_->Day(day_->date(), chosenOperator());
    } catch (const std::exception& e) {
        // On failure the grid and totals show an empty day rather than the previous one.
        view_ = DayView{};
        showError(e);
    }
    model_->removeRows(0, model_->rowCount());
    for (const RegisterLine& line : view_.lines) {
        // A line whose NR is 0 shows an empty number cell.
        model_->appendRow({cell(line.NR == 0 ? QString() : QString::number(line.NR), true), cell(line.DOCJUS, false),
                           cell(QString::number(line.PLATIT), true), cell(QString::number(line.INCASAT), true),
                           cell(line.INCANUME, false)});
    }
    previous_->setText(texts::PreviousBalance() + QString::number(view_.previousBalance));
    received_->setText(QString::number(view_.totalReceived));
    paid_->setText(QString::number(view_.totalPaid));
    carry_->setText(texts::CarryForward() + QString::number(view_.carryForward()));
    // The kept IDRC is selected again if the day still has it, otherwise the first row; an empty
    // day leaves nothing selected.
    if (!(keep > 0 && selectId(keep)) && model_->rowCount() > 0)
        grid_->selectRow(0);
}

const RegisterLine* TFRegCasa::selectedLine() const
{
    if (view_.lines.empty())
        return nullptr;
    const QModelIndex current = grid_->currentIndex();
    // With no current index row 0 is used, and a row out of range falls back to the first line, so
    // a non-empty day always yields a line.
    const int row = current.isValid() ? current.row() : 0;
    if (row < 0 || row >= int(view_.lines.size()))
        return &view_.lines.front();
    return &view_.lines[size_t(row)];
}

bool TFRegCasa::selectId(int64_t idrc)
{
    for (size_t i = 0; i < view_.lines.size(); ++i)
        if (view_.lines[i].IDRC == idrc) {
            // Also moves the current index, which selectedLine reads, to the found row.
            grid_->selectRow(int(i));
            grid_->setCurrentIndex(model_->index(int(i), 0));
            return true;
        }
    return false;
}

void TFRegCasa::AdaugaClick()
{
    try {
        // The operation is proposed on the day the register shows.
        dialog_->ResetForAdd(register_->Explanations(), day_->date());
        if (!dialog_->ShowDialog(texts::AddOperHeading()))
            return;
        // The new IDRC returned by Add is selected after the refresh; the current user's name goes
        // with the operation.
        const int64_t idrc = register_->Add(dialog_->accepted(), core::CurrentUser().name);
        ApplyFilter();
        selectId(idrc);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TFRegCasa::ModificaClick()
{
    const RegisterLine* line = selectedLine();
    // The user's rank and the selected line, null on an empty day, decide a refusal, which is
    // shown by the Modify button.
    if (const auto refusal = ModifyRefusal(core::CurrentUser().rank, line)) {
        ui::ShowProblem(*refusal, button(texts::ModifyButton()));
        return;
    }
    try {
        // A copy is edited: it carries the displayed day into DATAI, and its IDRC stays valid
        // after ApplyFilter replaces view_, which line points into.
        RegisterLine shown = *line;
        shown.DATAI = day_->date();
        dialog_->LoadForModify(shown, register_->Explanations());
        if (!dialog_->ShowDialog(texts::ModifyOperHeading()))
            return;
        register_->Modify(shown.IDRC, dialog_->accepted());
        ApplyFilter();
        selectId(shown.IDRC);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TFRegCasa::StergeClick()
{
    const RegisterLine* line = selectedLine();
    if (const auto refusal = DeleteRefusal(core::CurrentUser().rank, line)) {
        ui::ShowProblem(*refusal, button(texts::DeleteButton()));
        return;
    }
    // The question names the line's explanation; cancelling leaves the register as it was.
    if (!ui::AskYes(texts::DeleteTitle(), texts::DeleteQuestion(line->DOCJUS)))
        return;
    try {
        // line is used before ApplyFilter replaces view_, which would leave it dangling.
        register_->Remove(line->IDRC);
        ApplyFilter();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TFRegCasa::ListeazaRegistruClick()
{
    // context_.admin is dereferenced here; the page is built from the view on screen, without a
    // new query.
    const core::AdminValues& admin = *context_.admin;
    RegisterHeader header;
    header.unit = admin.text(QString::fromLatin1(core::admin_names::PrimariaLab));
    header.accountant = admin.text(QString::fromLatin1(core::admin_names::ContabilLab));
    ListRegister(context_.folders, header, view_);
}

void TFRegCasa::ListaPlatiClick()
{
    const std::optional<Period> period = paymentsPeriod_();
    // nullopt means the user gave up, and nothing is listed.
    if (!period)
        return;
    try {
        ListPayments(context_.folders, *period, register_->Payments(*period, chosenOperator()));
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TFRegCasa::NotaServiciuClick()
{
    const QString who = chosenOperator();
    // A service note needs one operator; an empty choice is refused and shown by the operator list
    // before any period is asked.
    if (who.isEmpty()) {
        ui::ShowProblem(texts::ChooseOperator(), operator_);
        return;
    }
    const std::optional<Period> period = notePeriod_();
    if (!period)
        return;
    try {
        const core::AdminValues& admin = *context_.admin;
        ListServiceNote(context_.folders, admin.text(QString::fromLatin1(core::admin_names::PrimariaLab)), who, *period,
                        register_->ServiceNote(*period, who));
    } catch (const std::exception& e) {
        showError(e);
    }
}

bool TFRegCasa::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the grid are taken, and they add an operation; every other event
    // goes on to QDialog.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            AdaugaClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowCashRegister(const CashRegisterContext& context)
{
    // A fresh window for each call, destroyed when the modal run ends; its result is not used.
    TFRegCasa window(context);
    window.ShowCashRegister();
}

CashRegisterContext CashRegisterContext::Of(core::Session& session)
{
    // Holds pointers into the session, so the session has to outlive the window; the folders are
    // copied.
    CashRegisterContext c;
    c.db = &session.database();
    c.counters = &session.counters();
    c.folders = session.folders();
    c.admin = &session.admin();
    c.fiscalYear = session.fiscalYear();
    c.today = session.today();
    return c;
}

} // namespace lirma::cashregister
