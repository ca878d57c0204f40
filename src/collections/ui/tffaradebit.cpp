/*
 * A modal dialog records money taken with no debit on record. Header fields describe the document
 * and the payer. A picker adds lines to `lines_`, which `showLines` mirrors into the grid and the
 * total. `OpereazaClick` builds a `NoDebitRequest` from the fields and passes it to a
 * `PaymentStore`; on success the result is kept in `stored_` and the window is accepted. `Prepare`
 * must run before each showing, because it resets `lines_` and `stored_`, refills the accounts and
 * proposes a number; `PayWithoutDebit` does this and then reads `stored_`.
 * `TakePaymentWithoutDebit` chains the window with printing or a notice.
 */
#include "collections/ui/tffaradebit.h"

#include "assessment/classification_codes.h"
#include "assessment/ui/tfclasificare.h"
#include "collections/nodebit_texts.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"
#include "platform/ui/number_field.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_rows_model.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::collections {

namespace t = nodebit_texts;

namespace {

// Limits passed as the width argument of `MakeTextField`; the amount field is limited to
// `kLineAmountDigits` digits.
constexpr int kHolderWidth = 40;
constexpr int kCodeWidth = 13;
constexpr int kStreetWidth = 40;
constexpr int kAddressWidth = 160;
constexpr int kDetailsWidth = 50;
constexpr int kLineAmountDigits = 6;

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* textField(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeTextField(e, width);
    return e;
}

} // namespace

TFFaraDebit::TFFaraDebit(core::Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName("TFFaraDebit");
    setWindowTitle(t::Caption());
    setModal(true);

    kind_ = new QComboBox(this);
    kind_->setObjectName("TipOperatiune");
    // The combo items are the kind names in `kNoDebitKinds` order; `kind()` maps the text back, so
    // index 0 is the first kind in that list.
    for (NoDebitKind k : kNoDebitKinds)
        kind_->addItem(NoDebitKindName(k));
    date_ = ui::MakeDateField(this, "DinData");
    date_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    seriesLabel_ = new QLabel(this);
    seriesLabel_->setObjectName("SeriaLabel");
    series_ = new QLineEdit(this);
    series_->setObjectName("Seria");
    // Not typed by the user: `kindChanged` fills the series from the cashier's settings.
    series_->setReadOnly(true);
    series_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 12);
    number_ = new QLineEdit(this);
    number_->setObjectName("Nr");
    ui::MakeAmountField(number_, 10);
    number_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 12);

    holder_ = textField(this, "Titular", kHolderWidth);
    code_ = textField(this, "Cnp", kCodeWidth);
    street_ = textField(this, "Strada", kStreetWidth);
    address_ = textField(this, "Adresa", kAddressWidth);
    payer_ = textField(this, "Platitor", kHolderWidth);
    personType_ = new QComboBox(this);
    personType_->setObjectName("TipPersoana");
    personType_->addItems({t::Fizica(), t::Juridica()});
    const int wide = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24;
    for (QLineEdit* e : {holder_, street_, address_, payer_})
        e->setMinimumWidth(wide);

    group_ = new QComboBox(this);
    group_->setObjectName("Contul");
    group_->setMinimumWidth(wide);
    details_ = textField(this, "Detalii", kDetailsWidth);
    amount_ = new QLineEdit(this);
    amount_->setObjectName("Suma");
    ui::MakeAmountField(amount_, kLineAmountDigits);
    amount_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    add_ = button(t::AdaugaBut(), "AdaugaPeChitanta", this);
    delete_ = button(t::StergeBut(), "StergeDePeChitanta", this);
    codes_ = button(t::CoduriBut(), "CoduriClasificare", this);
    operate_ = button(t::OpereazaBut(), "Opereaza", this);
    QFont bold = operate_->font();
    bold.setBold(true);
    operate_->setFont(bold);
    cancel_ = button(t::RenuntBut(), "Renunt", this);
    for (QPushButton* b : {operate_, cancel_})
        b->setMinimumWidth(110);

    model_ = new ui::TextRowsModel({t::Contul(), t::Detalii(), t::SumaGrid()}, {2}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    grid_->setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Vehicule neinmatriculate")) + 24);
    grid_->setColumnWidth(1, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Leaves room for `kMaxNoDebitLines` rows plus the header row.
    grid_->setMinimumHeight((fontMetrics().height() + 6) * (kMaxNoDebitLines + 1) + 8);
    total_ = new QLabel(QStringLiteral("0"), this);
    total_->setObjectName("Total");
    QFont big = total_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    total_->setFont(big);

    // Header: the document and who pays.
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(t::TipOperatiune(), this), 0, 0);
    head->addWidget(kind_, 0, 1);
    head->addWidget(new QLabel(t::DinData(), this), 0, 2);
    head->addWidget(date_, 0, 3);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(seriesLabel_);
    numberRow->addWidget(series_);
    numberRow->addWidget(new QLabel(t::Nr(), this));
    numberRow->addWidget(number_);
    numberRow->addStretch(1);
    head->addLayout(numberRow, 1, 0, 1, 4);
    head->addWidget(new QLabel(t::Titular(), this), 2, 0);
    head->addWidget(holder_, 2, 1);
    head->addWidget(new QLabel(t::Cnp(), this), 2, 2);
    head->addWidget(code_, 2, 3);
    head->addWidget(new QLabel(t::Strada(), this), 3, 0);
    head->addWidget(street_, 3, 1);
    head->addWidget(new QLabel(t::TipPersoana(), this), 3, 2);
    head->addWidget(personType_, 3, 3);
    head->addWidget(new QLabel(t::Adresa(), this), 4, 0);
    head->addWidget(address_, 4, 1, 1, 3);
    head->addWidget(new QLabel(t::Platitor(), this), 5, 0);
    head->addWidget(payer_, 5, 1);
    head->setColumnStretch(1, 1);

    auto* pick = new QGroupBox(t::Selectati(), this);
    auto* pickGrid = new QGridLayout(pick);
    pickGrid->addWidget(new QLabel(t::Contul(), pick), 0, 0);
    pickGrid->addWidget(group_, 0, 1, 1, 3);
    pickGrid->addWidget(codes_, 0, 4);
    pickGrid->addWidget(new QLabel(t::Detalii(), pick), 1, 0);
    pickGrid->addWidget(details_, 1, 1, 1, 3);
    pickGrid->addWidget(new QLabel(t::Suma(), pick), 2, 0);
    pickGrid->addWidget(amount_, 2, 1);
    pickGrid->addWidget(new QLabel(t::Lei(), pick), 2, 2);
    pickGrid->setColumnStretch(3, 1);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(add_);
    lineButtons->addWidget(delete_);
    lineButtons->addStretch(1);
    pickGrid->addLayout(lineButtons, 3, 0, 1, 5);

    auto* title = new QLabel(t::Continut(), this);
    title->setStyleSheet(
        QStringLiteral("QLabel { background: #1f4e8c; color: white; padding: 2px; font-weight: bold; }"));
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(t::Total(), this));
    footer->addWidget(total_);
    footer->addStretch(1);
    footer->addWidget(cancel_);
    footer->addWidget(operate_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(pick);
    layout->addWidget(title);
    layout->addWidget(grid_, 1);
    layout->addLayout(footer);

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    // The holder usually pays himself.
    connect(holder_, &QLineEdit::textEdited, payer_, &QLineEdit::setText);
    connect(add_, &QPushButton::clicked, this, [this] { AdaugaClick(); });
    connect(delete_, &QPushButton::clicked, this, [this] { StergeClick(); });
    connect(codes_, &QPushButton::clicked, this, [this] { CoduriClick(); });
    connect(operate_, &QPushButton::clicked, this, [this] { OpereazaClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    runDialog_ = [](QDialog& d) { return d.exec(); };
    // By default this opens the classification code list on the session's database; a test can
    // assign another function.
    openClassificationCodes = [this] {
        return assessment::ShowClassificationCodes(session_.database(), session_.counters());
    };
}

TFFaraDebit::~TFFaraDebit() = default;

// A text that matches no kind counts as cash.
NoDebitKind TFFaraDebit::kind() const { return NoDebitKindFromName(kind_->currentText()).value_or(NoDebitKind::Cash); }

void TFFaraDebit::kindChanged()
{
    const NoDebitKind k = kind();
    const QString user = session_.user().name;
    seriesLabel_->setText(NoDebitNumberLabel(k));
    QString series;
    // The number is reset before the reads, so a failure leaves no number from the previous kind.
    proposedNumber_ = 0;
    try {
        if (k == NoDebitKind::Cash)
            series = session_.settings().read(db::keys::SERIA, user).trimmed();
        proposedNumber_ = ProposedNoDebitNumber(session_.counters(), k, user);
    } catch (const std::exception&) {
        // Shown empty: "&Opereaza" says what is wrong with the settings file.
    }
    series_->setText(series);
    // A proposed number of 0 is shown as an empty field.
    number_->setText(proposedNumber_ > 0 ? QString::number(proposedNumber_) : QString());
    // A receipt takes the cashier's next number; the others may be typed.
    number_->setReadOnly(k == NoDebitKind::Cash);
}

void TFFaraDebit::fillGroups()
{
    // The current account is kept by its text across the reload; if it is gone, nothing is
    // selected, which `AdaugaClick` treats as no account.
    const QString keep = group_->currentText();
    group_->clear();
    try {
        group_->addItems(assessment::LevyNames(session_.database()));
    } catch (const std::exception& e) {
        // On failure the list stays empty and the window stays usable.
        ui::ShowMessage(t::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
    }
    const int at = group_->findText(keep);
    group_->setCurrentIndex(at >= 0 ? at : -1);
}

void TFFaraDebit::showLines()
{
    std::vector<ui::TextRowsModel::Row> rows;
    // The total is the sum of the line amounts; for example, lines of 100 and 250 show 350.
    int64_t total = 0;
    int64_t n = 0;
    for (const NoDebitLine& l : lines_) {
        rows.push_back({++n, {l.GRUPA, l.DENUM, QString::number(l.amount)}});
        total += l.amount;
    }
    model_->setRows(std::move(rows));
    total_->setText(QString::number(total));
    // Adding is disabled once the list holds `kMaxNoDebitLines` lines, and deleting is disabled
    // while it is empty.
    add_->setEnabled(int(lines_.size()) < kMaxNoDebitLines);
    delete_->setEnabled(!lines_.empty());
}

void TFFaraDebit::Prepare(const NoDebitHolder& holder)
{
    // Clearing `stored_` makes `PayWithoutDebit` return nullopt unless this showing stores a
    // document.
    stored_.reset();
    lines_.clear();
    details_->clear();
    amount_->clear();
    holder_->setText(holder.name);
    payer_->setText(holder.name);
    code_->setText(holder.code);
    street_->setText(holder.street);
    address_->setText(holder.address);
    personType_->setCurrentIndex(holder.naturalPerson ? 0 : 1);
    date_->setDate(session_.proposedDate());
    fillGroups();
    {
        // The signal is blocked so that `kindChanged` runs exactly once, below. It has to be
        // called explicitly anyway, because no signal comes when the index is already 0.
        const QSignalBlocker block(kind_);
        kind_->setCurrentIndex(0);
    }
    kindChanged();
    showLines();
    group_->setFocus(Qt::OtherFocusReason);
}

std::optional<int64_t> TFFaraDebit::PayWithoutDebit(const NoDebitHolder& holder)
{
    Prepare(holder);
    // Leaves the result as rejected for a run that never reaches `accept`; the return value
    // depends only on `stored_`.
    setResult(QDialog::Rejected);
    runDialog_(*this);
    if (!stored_)
        return std::nullopt;
    return stored_->IDCHIT;
}

bool TFFaraDebit::AdaugaClick()
{
    NoDebitLine line;
    line.GRUPA = group_->currentIndex() >= 0 ? group_->currentText() : QString();
    line.DENUM = details_->text().trimmed();
    // A missing or unparsable amount becomes 0 and is left for `CheckNoDebitLine` to refuse.
    line.amount = ui::NumberValidator::wholeValue(amount_->text()).value_or(0);
    // The check gets the current line count so that it can refuse a line beyond the limit.
    if (auto problem = CheckNoDebitLine(line, int(lines_.size()))) {
        // Focus goes to the account when none is chosen, to the grid when the list is full, and
        // otherwise to the amount.
        QWidget* at = line.GRUPA.isEmpty() ? static_cast<QWidget*>(group_) : amount_;
        if (int(lines_.size()) >= kMaxNoDebitLines)
            at = grid_;
        ui::ShowProblem(*problem, at);
        at->setFocus(Qt::OtherFocusReason);
        return false;
    }
    lines_.push_back(line);
    details_->clear();
    amount_->clear();
    showLines();
    // Selects the line just added, which is always the last one.
    grid_->selectRow(int(lines_.size()) - 1);
    group_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFFaraDebit::StergeClick()
{
    const QModelIndex current = grid_->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // The grid row equals the index in `lines_` because `showLines` keeps the same order.
    if (row < 0 || row >= int(lines_.size()))
        return false;
    if (!ui::AskYes(t::DeleteTitle(), t::DeleteQuestion()))
        return false;
    lines_.erase(lines_.begin() + row);
    showLines();
    return true;
}

void TFFaraDebit::CoduriClick()
{
    // The accounts are reloaded only when the code list reports a change; an empty function does
    // nothing.
    if (openClassificationCodes && openClassificationCodes())
        fillGroups();
}

NoDebitRequest TFFaraDebit::request() const
{
    NoDebitRequest r;
    r.kind = kind();
    r.date = date_->date();
    const int64_t typed = ui::NumberValidator::wholeValue(number_->text()).value_or(0);
    // A payment order takes the counter's next number unless another one was typed.
    if (r.kind == NoDebitKind::Transfer || (r.kind == NoDebitKind::Payment && typed != proposedNumber_))
        r.typedNumber = typed;
    r.holder = holder_->text();
    r.code = code_->text();
    r.street = street_->text().trimmed();
    r.address = address_->text().trimmed();
    r.payer = payer_->text();
    r.naturalPerson = personType_->currentIndex() == 0;
    r.user = session_.user().name;
    r.badge = session_.user().legit;
    r.lines = lines_;
    return r;
}

bool TFFaraDebit::OpereazaClick()
{
    PaymentResult result;
    try {
        // A new store is built on each press, from the session's database, counters, settings and
        // log.
        PaymentStore store(session_.database(), session_.counters(), session_.settings(), &session_.log());
        result = store.StoreWithoutDebit(request(), session_.fiscalYear());
    } catch (const std::exception& e) {
        ui::ShowMessage(t::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
        return false;
    }
    // A refusal puts the message next to the refused field. A refusal about lines points at the
    // grid only when it is empty; every other case gets a message box.
    if (result.outcome != PaymentOutcome::Stored) {
        QWidget* at = nullptr;
        switch (result.refusedEntry) {
        case RefusedEntry::Holder:
            at = holder_;
            break;
        case RefusedEntry::Code:
            at = code_;
            break;
        case RefusedEntry::Payer:
            at = payer_;
            break;
        case RefusedEntry::Number:
            at = number_;
            break;
        case RefusedEntry::Date:
            at = date_;
            break;
        default:
            if (lines_.empty())
                at = grid_;
            break;
        }
        if (at) {
            ui::ShowProblem(result.message, at);
            at->setFocus(Qt::OtherFocusReason);
        } else {
            ui::ShowMessage(result.title, result.message, ui::BtnOk, ui::KindEroare);
        }
        return false;
    }
    stored_ = std::move(result);
    // The lines are cleared before accepting, so a later showing starts empty even before
    // `Prepare`.
    lines_.clear();
    showLines();
    accept();
    return true;
}

std::optional<int64_t> TakePaymentWithoutDebit(TFFaraDebit& window, const NoDebitHolder& holder,
                                               const std::function<void(int64_t idchit)>& printReceipt)
{
    const std::optional<int64_t> idchit = window.PayWithoutDebit(holder);
    if (!idchit)
        return std::nullopt;
    const auto& stored = window.stored();
    // The first stored row's `TIP` decides whether the document was a receipt ("C"); every other
    // case shows the order-stored notice instead of printing.
    const bool receipt = stored && !stored->rows.empty() && stored->rows.front().TIP == QLatin1String("C");
    if (receipt) {
        // An empty `printReceipt` skips printing but still returns the id.
        if (printReceipt)
            printReceipt(*idchit);
    } else {
        ui::ShowMessage(t::OrderTitle(), t::OrderStored(), ui::BtnOk, ui::KindInformatie);
    }
    return idchit;
}

} // namespace lirma::collections
