/*
 * The enforcement windows: a household's notices or summons (TAddInstiintari), the register of all
 * summons (TSomTitList) and a household's garnishments (TPopriri), plus TSomConfirm, which shows
 * the lines of a summons before it is stored. Each window keeps the records it read in a vector
 * beside a QStandardItemModel, so a grid row index picks the matching record. After each change,
 * Load reads the database again and rebuilds the grid. Every modal display goes through runModal;
 * setDialogRunner hands the same runner to the child dialogs, which the constructors create once
 * and keep.
 */
#include "enforcement/ui/enforcement_windows.h"

#include "enforcement/ui/enforcement_dialogs.h"

#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "documents/workbook_output.h"
#include "enforcement/enforcement_texts.h"
#include "enforcement/garnishments.h"
#include "enforcement/notices.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/xlsx_writer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lirma::enforcement {

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

// An installed runner takes the place of exec; with no runner the dialog runs with exec.
int runModal(const DialogRunner& run, QDialog& d) { return run ? run(d) : d.exec(); }

QTableView* makeGrid(QWidget* parent, QStandardItemModel* model, const char* name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    // The grids are read-only and select one whole row at a time, so the current row index maps to
    // exactly one kept record.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QStandardItem* text(const QString& t) { return new QStandardItem(t); }
// Numbers are right-aligned, and ExportClick later reads their text back.
QStandardItem* number(int64_t n)
{
    auto* i = new QStandardItem(QString::number(n));
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QLabel* headingLabel(const QString& t, QWidget* parent)
{
    auto* l = new QLabel(t, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

void selectRow(QTableView* grid, int row)
{
    // Rows outside the model are ignored, so selectRow(grid, rowCount - 1) on an empty grid does
    // nothing.
    if (row >= 0 && row < grid->model()->rowCount())
        grid->selectRow(row);
}

int currentRow(QTableView* grid)
{
    const QModelIndex i = grid->currentIndex();
    // Returns -1 when nothing is current, and callers test for that.
    return i.isValid() ? i.row() : -1;
}

// The brace order follows SummonsShown: name, ROL, number, date.
SummonsShown shownOf(const SomatiiRow& s) { return {s.NUMEP, s.ROL, s.NR, s.DINDATA}; }

} // namespace

// TSomConfirm -----------------------------------------------------------------------------------

TSomConfirm::TSomConfirm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSomConfirm"));
    setWindowTitle(QStringLiteral("Confirmare Somatie - Titlu"));
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Denumire restanta"), QStringLiteral("Document justificativ"),
                                       QStringLiteral("Termen de plata"), QStringLiteral("Ramasita"),
                                       QStringLiteral("Curent"), QStringLiteral("Accesorii"),
                                       QStringLiteral("Total")});
    grid_ = makeGrid(this, model_, "Grid");
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("Total"));
    auto* go = new QPushButton(QStringLiteral("Continuare"), this);
    auto* no = new QPushButton(QStringLiteral("&Renunt"), this);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("TOTAL :"), this));
    foot->addWidget(total_);
    foot->addStretch(1);
    foot->addWidget(go);
    foot->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel(QStringLiteral("Sumele incluse in Somatie - Titlu"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(foot);
    resize(860, 420);
}

bool TSomConfirm::Ask(const std::vector<SomDetRow>& lines)
{
    // Each call rebuilds the grid from the given lines, so earlier content never remains.
    model_->removeRows(0, model_->rowCount());
    for (const SomDetRow& l : lines)
        model_->appendRow({text(l.GRUPA), text(l.DOCJUS), text(base::FormatDate(base::DateFromDayNumber(l.TERMEN))),
                           number(l.RAMASITA), number(l.CURENT), number(l.ACCESORII), number(l.total())});
    total_->setText(QString::number(LinesTotal(lines)) + QStringLiteral(" lei."));
    grid_->resizeColumnsToContents();
    // True only when Continuare accepted the dialog; Renunt or closing the window gives false.
    return runModal(run_, *this) == QDialog::Accepted;
}

// TAddInstiintari ------------------------------------------------------------------------------

TAddInstiintari::TAddInstiintari(core::Session& session, Mode mode, QWidget* parent)
    : QDialog(parent), session_(session), mode_(mode), number_(std::make_unique<TAddInsF>(this)),
      confirm_(std::make_unique<TSomConfirm>(this))
{
    setObjectName(QStringLiteral("TAddInstiintari"));
    // The mode fixes the caption, the heading, the button words and which table Load reads.
    const bool notices = mode == Mode::Notices;
    setWindowTitle(T(notices ? texts::kNoticesCaption : texts::kSummonsCaption));
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Numarul"), QStringLiteral("Din data"), QStringLiteral("Suma (lei)"), QStringLiteral("Operator")});
    grid_ = makeGrid(this, model_, "Grid");
    add_ = new QPushButton(QStringLiteral("Adauga ") + word(), this);
    delete_ = new QPushButton(QStringLiteral("Sterge ") + word(), this);
    connect(add_, &QPushButton::clicked, this, &TAddInstiintari::AdaugaClick);
    connect(delete_, &QPushButton::clicked, this, &TAddInstiintari::StergeClick);
    auto* foot = new QHBoxLayout;
    foot->addWidget(add_);
    foot->addWidget(delete_);
    foot->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel(T(notices ? texts::kNoticesHeading : texts::kSummonsHeading), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(foot);
    resize(560, 360);
}

TAddInstiintari::~TAddInstiintari() = default;

void TAddInstiintari::setDialogRunner(DialogRunner runner)
{
    // The runner reaches the number and confirmation dialogs too, so every modal step of adding
    // goes through it.
    run_ = runner;
    number_->setDialogRunner(runner);
    confirm_->setDialogRunner(runner);
}

QString TAddInstiintari::word() const { return T(mode_ == Mode::Notices ? texts::kNoticeWord : texts::kSummonsWord); }

int TAddInstiintari::rowCount() const { return model_->rowCount(); }

void TAddInstiintari::Load(int64_t idgos)
{
    idgos_ = idgos;
    model_->removeRows(0, model_->rowCount());
    ids_.clear();
    // ids_ is filled in step with the model rows, and only the vector for the current mode
    // (notices_ or summons_) is read again; StergeClick uses the row index in both.
    if (mode_ == Mode::Notices) {
        notices_ = ReadNotices(session_.database(), idgos);
        for (const InstiintariRow& r : notices_) {
            model_->appendRow({number(r.NR), text(base::FormatDate(r.DINDATA)), number(r.SUMA), text(r.OPERAT)});
            ids_.push_back(r.IDINS);
        }
    } else {
        summons_ = ReadTaxpayerSummons(session_.database(), idgos);
        for (const SomatiiRow& r : summons_) {
            model_->appendRow({number(r.NR), text(base::FormatDate(r.DINDATA)), number(r.SUMA), text(r.OPERAT)});
            ids_.push_back(r.IDSOM);
        }
    }
    // Delete is disabled when the household has no records, and the last row is selected.
    delete_->setEnabled(!ids_.empty());
    selectRow(grid_, model_->rowCount() - 1);
}

void TAddInstiintari::Open(int64_t idgos)
{
    Load(idgos);
    runModal(run_, *this);
}

void TAddInstiintari::AdaugaClick()
{
    // The number is proposed from the counter of the logged-in user.
    const QString user = session_.user().name;
    // The number dialog gets the session's day and fiscal year before each use.
    number_->setToday(session_.today(), session_.fiscalYear());
    try {
        if (mode_ == Mode::Notices) {
            // The proposal is only peeked here; the number actually stored is the one confirmed in
            // the dialog.
            const int64_t proposed = session_.counters().PeekId(db::keys::NRINS, user).toLongLong();
            if (!number_->Ask(T(texts::kNoticeWord), T(texts::kNoticeDialogHeading),
                              QStringLiteral("Adauga ") + word(), proposed, session_.today()))
                return;
            AddOneNotice(session_, idgos_, number_->number(), number_->date());
        } else {
            const QDate day = session_.proposedDate();
            // The summons is planned for the session's proposed date; a non-empty refusal stops
            // adding.
            const SummonsPlan plan = PrepareSummons(session_, idgos_, day);
            if (!plan.refusal.isEmpty()) {
                // The title kSummonsAddTitle is used only when the plan has no total, no lines and
                // a refusal that begins "La acest"; every other refusal uses kSummonsTitle.
                const bool blocked = plan.total == 0 && plan.lines.empty() && plan.refusal.startsWith("La acest");
                ui::ShowMessage(T(blocked ? texts::kSummonsAddTitle : texts::kSummonsTitle), plan.refusal, ui::BtnOk,
                                ui::KindAtentie);
                return;
            }
            // Adding needs three confirmations in order: the lines, a warning when there are more
            // than 20 lines (21 asks, 20 does not), then the number and date.
            if (!confirm_->Ask(plan.lines))
                return;
            if (plan.lines.size() > 20 &&
                !ui::AskYes(T(texts::kSummonsTitle), T(texts::kTooManyLinesText).arg(plan.lines.size())))
                return;
            const int64_t proposed = session_.counters().PeekId(db::keys::NRSOM, user).toLongLong();
            if (!number_->Ask(T(texts::kSummonsDialogCaption), T(texts::kSummonsDialogHeading),
                              T(texts::kSummonsDialogButton), proposed, session_.today()))
                return;
            // The titlePath member, and whether it is empty, are passed on with the plan and the
            // confirmed number and date.
            StoreSummons(session_, plan, number_->number(), number_->date(), titlePath, titlePath.isEmpty());
        }
    } catch (const std::exception& e) {
        // A thrown error is shown and the window then reloads; returns inside the try leave the
        // grid unchanged.
        ui::ShowMessage(windowTitle(), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
    }
    Load(idgos_);
}

void TAddInstiintari::StergeClick()
{
    const int row = currentRow(grid_);
    // Does nothing when no row is selected or the index does not match a kept record.
    if (row < 0 || row >= int(ids_.size()))
        return;
    if (!ui::AskYes(QStringLiteral("Stergere ") + word(), QStringLiteral("\rDoriti sa stergeti ") + word() +
                                                              QStringLiteral(" selectata?")))
        return;
    // The kept row itself is passed on, taken from the vector of the window's mode.
    if (mode_ == Mode::Notices)
        RemoveNotice(session_, notices_[size_t(row)]);
    else
        RemoveSummons(session_, summons_[size_t(row)]);
    Load(idgos_);
}

// TSomTitList ------------------------------------------------------------------------------------

TSomTitList::TSomTitList(core::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), cancel_(std::make_unique<TSomAnul>(this)),
      confirmF_(std::make_unique<TConfirmareF>(this))
{
    setObjectName(QStringLiteral("TSomTitList"));
    setWindowTitle(QStringLiteral("Somatii si Titluri"));
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Nume si prenume"), QStringLiteral("ROL"), QStringLiteral("CNP"), QStringLiteral("Localitatea"),
         QStringLiteral("Nr."), QStringLiteral("Din data"), QStringLiteral("Anulat"),
         QStringLiteral("Motivul anularii"), QStringLiteral("Suma"), QStringLiteral("Data"),
         QStringLiteral("Mod de confirmare"), QStringLiteral("Strada"), QStringLiteral("Adresa"),
         QStringLiteral("Tip P/J"), QStringLiteral("Operator")});
    grid_ = makeGrid(this, model_, "Grid");
    // Clicking a column header sorts by that column, and double-clicking a row prints it.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSomTitList::SortBy);
    connect(grid_, &QTableView::doubleClicked, this, [this] { ListeazaClick(); });
    auto* exportB = new QPushButton(QStringLiteral("Export in Excel"), this);
    auto* print = new QPushButton(QStringLiteral("Listeaza"), this);
    auto* cancel = new QPushButton(QStringLiteral("Anuleaza"), this);
    auto* confirm = new QPushButton(QStringLiteral("Confirmare"), this);
    connect(exportB, &QPushButton::clicked, this, &TSomTitList::ExportClick);
    connect(print, &QPushButton::clicked, this, &TSomTitList::ListeazaClick);
    connect(cancel, &QPushButton::clicked, this, &TSomTitList::AnuleazaClick);
    connect(confirm, &QPushButton::clicked, this, &TSomTitList::ConfirmareClick);
    auto* foot = new QHBoxLayout;
    for (QPushButton* b : {exportB, print, cancel, confirm})
        foot->addWidget(b);
    foot->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel(QStringLiteral("Centralizator Somatii si Titluri executorii eliberate"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(foot);
    resize(1100, 520);
}

TSomTitList::~TSomTitList() = default;

void TSomTitList::setDialogRunner(DialogRunner runner)
{
    run_ = runner;
    cancel_->setDialogRunner(runner);
    confirmF_->setDialogRunner(runner);
}

void TSomTitList::fill()
{
    model_->removeRows(0, model_->rowCount());
    for (const RegisterRow& r : rows_) {
        const SomatiiRow& s = r.summons;
        // DATACONF values above 99 are shown as a date; 0 or any other small value shows " - ".
        const QString conf = s.DATACONF > 99 ? base::FormatDate(base::DateFromDayNumber(s.DATACONF)) : QStringLiteral(" - ");
        model_->appendRow({text(s.NUMEP), text(s.ROL), text(s.CNP), text(r.village), number(s.NR),
                           text(base::FormatDate(s.DINDATA)), text(s.ANULAT), text(s.OBS), number(s.SUMA), text(conf),
                           text(s.TIPCONF), text(s.STRADA), text(s.ADRESA),
                           text(s.TIP == QLatin1String("JURIDICA") ? QStringLiteral("J") : QStringLiteral("F")),
                           text(s.OPERAT)});
    }
}

void TSomTitList::Load(int64_t keep)
{
    // With a non-zero id that row is selected again; if the id is gone, selectId selects nothing.
    // Otherwise the first row is selected.
    rows_ = SummonsRegister(session_.database());
    fill();
    if (keep)
        selectId(keep);
    else
        selectRow(grid_, 0);
}

void TSomTitList::Open()
{
    Load();
    runModal(run_, *this);
}

int64_t TSomTitList::currentId() const
{
    const int row = currentRow(grid_);
    // Gives 0 when nothing is selected, and ListeazaClick relies on that.
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].summons.IDSOM : 0;
}

void TSomTitList::selectId(int64_t idsom)
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].summons.IDSOM == idsom)
            return selectRow(grid_, int(i));
}

void TSomTitList::SortBy(int column)
{
    // With fewer than two rows there is nothing to sort.
    if (rows_.size() < 2)
        return;
    const int64_t keep = currentId();
    // Numeric columns compare the first member and leave the text empty; text columns set the
    // first member to 0, so only the QString comparison counts, which is case-sensitive. Column 5
    // is ordered by its day number and column 14 falls to the default.
    auto key = [column](const RegisterRow& r) -> std::pair<int64_t, QString> {
        const SomatiiRow& s = r.summons;
        switch (column) {
        case 0: return {0, s.NUMEP};
        case 1: return {0, s.ROL};
        case 2: return {0, s.CNP};
        case 3: return {0, r.village};
        case 4: return {s.NR, {}};
        case 5: return {base::DayNumber(s.DINDATA), {}};
        case 6: return {0, s.ANULAT};
        case 7: return {0, s.OBS};
        case 8: return {s.SUMA, {}};
        case 9: return {s.DATACONF, {}};
        case 10: return {0, s.TIPCONF};
        case 11: return {0, s.STRADA};
        case 12: return {0, s.ADRESA};
        case 13: return {0, s.TIP};
        default: return {0, s.OPERAT};
        }
    };
    // The sort is always ascending, and stable_sort keeps the previous order among equal keys, so
    // sorting by village after sorting by name keeps names in order within each village. The
    // selected summons is found again by its id.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const RegisterRow& a, const RegisterRow& b) { return key(a) < key(b); });
    fill();
    selectId(keep);
}

void TSomTitList::ExportClick()
{
    if (rows_.empty())
        return;
    // The grid as it is shown: titles, then one row per summons, in the next free list of the program folder.
    const QString path = documents::NextReportPath(session_.folders());
    if (path.isEmpty()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle),
                        documents::NoFreeNameText(session_.folders().program), ui::BtnOk, ui::KindEroare);
        return;
    }
    workbook::XlsxWriter out(path);
    out.addSheet(QStringLiteral("Somatii"));
    const workbook::CellStyle bold = workbook::CellStyle().withBold();
    // Headers go in row 1 and data from row 2, with 1-based columns, while the model is 0-based.
    for (int c = 0; c < model_->columnCount(); ++c)
        out.writeText(1, c + 1, model_->headerData(c, Qt::Horizontal).toString(), bold);
    for (int r = 0; r < model_->rowCount(); ++r)
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QString t = model_->item(r, c)->text();
            // Nr. (column 4) and Suma (column 8) are written as integers and every other column as
            // text.
            if (c == 4 || c == 8)
                out.writeInteger(r + 2, c + 1, t.toLongLong());
            else
                out.writeText(r + 2, c + 1, t);
        }
    // The list is opened only after the file closes successfully.
    if (!out.close()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle), documents::ListNotSavedText(path),
                        ui::BtnOk, ui::KindEroare);
        return;
    }
    documents::OpenList(path);
}

void TSomTitList::ListeazaClick()
{
    // An id of 0 means nothing is selected, so nothing is printed.
    if (const int64_t id = currentId())
        PrintTitle(session_, id, {}, true);
}

void TSomTitList::AnuleazaClick()
{
    const int row = currentRow(grid_);
    if (rows_.empty() || row < 0) {
        ui::ShowMessage(T(texts::kCancelTitle), T(texts::kNothingToCancel), ui::BtnOk, ui::KindAtentie);
        return;
    }
    // The summons is copied because the Load at the end replaces rows_.
    const SomatiiRow s = rows_[size_t(row)].summons;
    cancel_->setToday(session_.today(), session_.fiscalYear());
    // The reasons already used in the database become the choices, and the stored OBS is the
    // starting text.
    if (!cancel_->Ask(shownOf(s), UsedReasons(session_.database()), s.OBS))
        return;
    // A refusal is shown, and the register is reloaded either way with the same summons selected.
    const QString problem = CancelSummons(session_, s.IDSOM, cancel_->reason());
    if (!problem.isEmpty())
        ui::ShowMessage(T(texts::kCancelTitle), problem, ui::BtnOk, ui::KindAtentie);
    Load(s.IDSOM);
}

void TSomTitList::ConfirmareClick()
{
    const int row = currentRow(grid_);
    if (rows_.empty() || row < 0) {
        ui::ShowMessage(T(texts::kConfirmTitle), T(texts::kChooseSummons), ui::BtnOk, ui::KindAtentie);
        return;
    }
    const SomatiiRow s = rows_[size_t(row)].summons;
    confirmF_->setToday(session_.today(), session_.fiscalYear());
    if (!confirmF_->Ask(shownOf(s)))
        return;
    // The confirmation date and mode come from the dialog; as with cancelling, a refusal is shown
    // and the register reloads on the same summons.
    const QString problem = ConfirmSummons(session_, s.IDSOM, confirmF_->date(), confirmF_->mode());
    if (!problem.isEmpty())
        ui::ShowMessage(T(texts::kConfirmTitle), problem, ui::BtnOk, ui::KindAtentie);
    Load(s.IDSOM);
}

// TPopriri ---------------------------------------------------------------------------------------

TPopriri::TPopriri(core::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), title_(std::make_unique<TAddNrTitlu>(this))
{
    setObjectName(QStringLiteral("TPopriri"));
    setWindowTitle(QStringLiteral("Popriri"));
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Nr. titlu"), QStringLiteral("Din data"), QStringLiteral("Catre"),
                                       QStringLiteral("Tert poprit"), QStringLiteral("Sediu/Adresa"),
                                       QStringLiteral("Suma"), QStringLiteral("Operator")});
    grid_ = makeGrid(this, model_, "Grid");
    add_ = new QPushButton(QStringLiteral("Adauga Poprire"), this);
    delete_ = new QPushButton(QStringLiteral("Sterge Poprire"), this);
    connect(add_, &QPushButton::clicked, this, &TPopriri::AdaugaClick);
    connect(delete_, &QPushButton::clicked, this, &TPopriri::StergeClick);
    auto* foot = new QHBoxLayout;
    foot->addWidget(add_);
    foot->addWidget(delete_);
    foot->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel(QStringLiteral("Lista popririlor eliberate"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(foot);
    resize(820, 360);
}

TPopriri::~TPopriri() = default;

void TPopriri::setDialogRunner(DialogRunner runner)
{
    run_ = runner;
    title_->setDialogRunner(runner);
}

int TPopriri::rowCount() const { return model_->rowCount(); }

void TPopriri::Load(int64_t idgos)
{
    idgos_ = idgos;
    rows_ = ReadGarnishments(session_.database(), idgos);
    model_->removeRows(0, model_->rowCount());
    for (const PopririRow& r : rows_)
        model_->appendRow({number(r.NRTITLU), text(base::FormatDate(r.DINDATA)), text(r.TIP), text(r.TERT),
                           text(r.SEDIU), number(r.SUMA), text(r.OPERAT)});
    // Load does not select; Open and StergeClick select the last row themselves.
    delete_->setEnabled(!rows_.empty());
}

void TPopriri::Open(int64_t idgos)
{
    Load(idgos);
    selectRow(grid_, rowCount() - 1);
    runModal(run_, *this);
}

void TPopriri::AdaugaClick()
{
    try {
        // A household whose garnishable total is below 1, such as 0, gets a message and no title
        // dialog.
        if (GarnishableTotal(session_, idgos_) < 1) {
            ui::ShowMessage(T(texts::kGarnishmentTitle), T(texts::kGarnishmentNoArrears), ui::BtnOk, ui::KindAtentie);
            return;
        }
        title_->setToday(session_.today(), session_.fiscalYear());
        if (!title_->Ask())
            return;
        const GarnishmentResult r =
            AddGarnishment(session_, idgos_, title_->input(), documentPath, documentPath.isEmpty());
        if (!r.stored)
            ui::ShowMessage(T(texts::kGarnishmentTitle), QStringLiteral("\r") + r.refusal, ui::BtnOk, ui::KindAtentie);
        // Reloads whether or not the garnishment was stored; when it was, the new row is found by
        // IDPOP and selected.
        Load(idgos_);
        if (r.stored)
            for (size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i].IDPOP == r.stored->row.IDPOP)
                    selectRow(grid_, int(i));
    } catch (const std::exception& e) {
        ui::ShowMessage(T(texts::kGarnishmentTitle), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
}

void TPopriri::StergeClick()
{
    const int row = currentRow(grid_);
    if (row < 0 || row >= int(rows_.size()))
        return;
    if (!ui::AskYes(T(texts::kGarnishmentDeleteTitle), T(texts::kGarnishmentDeleteText)))
        return;
    // The kept row itself is passed on, then the grid is reloaded and its last row selected.
    RemoveGarnishment(session_, rows_[size_t(row)]);
    Load(idgos_);
    selectRow(grid_, rowCount() - 1);
}

} // namespace lirma::enforcement
