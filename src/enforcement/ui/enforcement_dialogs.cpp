/*
 * Four small form dialogs built on SelectionDialog for entering or checking enforcement data. Each
 * constructor creates its fields, lays them out in a QFormLayout and hands the layout and the
 * field list to finish. A caller uses Ask, which runs prepare to fill or reset the fields and then
 * run; acceptClicked checks the input and either calls refuse with a message and a field or
 * accepts, after which the caller reads the getters. The checks come from NumberDialogProblem,
 * GarnishmentProblem, a minimum reason length and a minimum confirmation date.
 */
#include "enforcement/ui/enforcement_dialogs.h"

#include "enforcement/enforcement_texts.h"
#include "enforcement/notices.h"
#include "enforcement/summons.h"
#include "platform/base/dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lirma::enforcement {

namespace {

// The enforcement_texts constants are read as UTF-8.
QString T(const char* text) { return QString::fromUtf8(text); }

QString shownText(const SummonsShown& s)
{
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside a name or ROL is not
    // replaced again by the later arg calls.
    return QStringLiteral("Nume si prenume: %1\nROL unic: %2\nSomatia Nr.: %3    din data: %4")
        .arg(s.name, s.rol)
        .arg(s.number)
        .arg(base::FormatDate(s.date));
}

} // namespace

TAddInsF::TAddInsF(QWidget* parent)
    : SelectionDialog("TAddInsF", T(texts::kNoticeWord), T(texts::kNoticeDialogHeading),
                      QStringLiteral("Adauga Nota de plata"), parent)
{
    number_ = makeNumber("Numarul", 10, false);
    date_ = makeDate("DinData");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numarul"), number_);
    form->addRow(QStringLiteral("din data"), date_);
    finish(form, {number_, date_});
}

void TAddInsF::prepare(const QString& caption, const QString& heading, const QString& button, int64_t number,
                       const QDate& date)
{
    setWindowTitle(caption);
    this->heading()->setText(heading);
    AcceptButton()->setText(button);
    // The proposed number is written as text and then selected, so anything typed replaces it.
    number_->setText(QString::number(number));
    date_->setDate(date);
    number_->setFocus();
    number_->selectAll();
}

bool TAddInsF::Ask(const QString& caption, const QString& heading, const QString& button, int64_t number,
                   const QDate& date)
{
    prepare(caption, heading, button, number, date);
    return run();
}

// Surrounding spaces are dropped; empty or non-numeric text gives 0, which NumberDialogProblem
// then judges (" 125 " gives 125, "12a" gives 0).
int64_t TAddInsF::number() const { return number_->text().trimmed().toLongLong(); }
QDate TAddInsF::date() const { return date_->date(); }

void TAddInsF::acceptClicked()
{
    // The check uses the day given to the base through setToday, not the system clock.
    const QString problem = NumberDialogProblem(number(), date(), today());
    // The field to highlight is chosen by comparing the message: only kNumberMissing points to the
    // number and any other problem points to the date; the cast gives both branches one pointer
    // type.
    if (!problem.isEmpty())
        return refuse(problem, problem == T(texts::kNumberMissing) ? static_cast<QWidget*>(number_) : date_);
    accept();
}

TAddNrTitlu::TAddNrTitlu(QWidget* parent)
    : SelectionDialog("TAddNrTitlu", QStringLiteral("Popriri"),
                      QStringLiteral("Titlu executoriu"), QStringLiteral("Adauga"), parent)
{
    number_ = makeNumber("Numarul", 10, false);
    date_ = makeDate("DinData");
    party_ = makeList("Catre");
    // The bank comes first, and prepare resets the choice to index 0.
    party_->addItems({QString::fromLatin1(kBank), QString::fromLatin1(kEmployer)});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Tert"));
    // The typed length is capped at the same width that input later passes to CleanReason.
    name_->setMaxLength(kTertWidth);
    office_ = new QLineEdit(this);
    office_->setObjectName(QStringLiteral("Sediu"));
    office_->setMaxLength(kSediuWidth);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numarul titlului"), number_);
    form->addRow(QStringLiteral("din data"), date_);
    form->addRow(QStringLiteral("Catre"), party_);
    form->addRow(QStringLiteral("Denumire tert poprit"), name_);
    form->addRow(QStringLiteral("Sediu social tert poprit"), office_);
    finish(form, {number_, date_, party_, name_, office_});
}

void TAddNrTitlu::prepare()
{
    number_->clear();
    // Each new title starts on the base's today, not on the date used the time before.
    date_->setDate(today());
    party_->setCurrentIndex(0);
    name_->clear();
    office_->clear();
    number_->setFocus();
}

bool TAddNrTitlu::Ask()
{
    prepare();
    return run();
}

GarnishmentInput TAddNrTitlu::input() const
{
    GarnishmentInput in;
    // An empty or non-numeric number becomes 0 and is left for GarnishmentProblem to judge.
    in.titleNumber = number_->text().trimmed().toLongLong();
    in.titleDate = date_->date();
    in.party = party_->currentText();
    in.name = CleanReason(name_->text(), kTertWidth);
    in.office = CleanReason(office_->text(), kSediuWidth);
    return in;
}

void TAddNrTitlu::acceptClicked()
{
    const QString problem = GarnishmentProblem(input());
    if (!problem.isEmpty())
        return refuse(problem, number_);
    accept();
}

TSomAnul::TSomAnul(QWidget* parent)
    : SelectionDialog("TSomAnul", T(texts::kCancelTitle), T(texts::kCancelTitle), QStringLiteral("&Memoreaza"),
                      parent)
{
    info_ = new QLabel(this);
    reason_ = makeList("Motivul");
    // The field is editable, so a reason that is not in the caller's list can be typed.
    reason_->setEditable(true);
    auto* form = new QFormLayout;
    form->addRow(info_);
    form->addRow(QStringLiteral("Motivul anularii"), reason_);
    finish(form, {reason_});
}

void TSomAnul::prepare(const SummonsShown& shown, const QStringList& reasons, const QString& current)
{
    info_->setText(shownText(shown));
    reason_->clear();
    reason_->addItems(reasons);
    // The text is set after the items are added, so the stored reason shows even when it is not
    // one of the listed reasons.
    reason_->setEditText(current);
    reason_->setFocus();
}

bool TSomAnul::Ask(const SummonsShown& shown, const QStringList& reasons, const QString& current)
{
    prepare(shown, reasons, current);
    return run();
}

QString TSomAnul::reason() const { return CleanReason(reason_->currentText(), kObsWidth); }

void TSomAnul::acceptClicked()
{
    // The length is counted after CleanReason, so "ab", or a longer text that cleans down to two
    // characters, is refused.
    if (reason().size() < 3)
        return refuse(T(texts::kNoReason), reason_);
    accept();
}

TConfirmareF::TConfirmareF(QWidget* parent)
    : SelectionDialog("TConfirmareF", QStringLiteral("Confirmare"), T(texts::kConfirmTitle),
                      QStringLiteral("&Memoreaza"), parent)
{
    info_ = new QLabel(this);
    date_ = makeDate("DataConfirmarii");
    mode_ = makeList("Mod");
    mode_->addItems({QStringLiteral("POSTA"), QStringLiteral("INTERNET")});
    auto* form = new QFormLayout;
    form->addRow(info_);
    form->addRow(QStringLiteral("Data confirmarii"), date_);
    form->addRow(QStringLiteral("Mod de confirmare"), mode_);
    finish(form, {date_, mode_});
}

void TConfirmareF::prepare(const SummonsShown& shown)
{
    info_->setText(shownText(shown));
    // The issue date is kept for the check in acceptClicked.
    issued_ = shown.date;
    // The proposal is the lowest date that acceptClicked accepts.
    date_->setDate(shown.date.addDays(2));
    mode_->setCurrentIndex(0);
    date_->setFocus();
}

bool TConfirmareF::Ask(const SummonsShown& shown)
{
    prepare(shown);
    return run();
}

QDate TConfirmareF::date() const { return date_->date(); }
QString TConfirmareF::mode() const { return mode_->currentText(); }

void TConfirmareF::acceptClicked()
{
    // With an issue date of 10 March, 12 March is accepted and 11 March is refused, as is an
    // invalid date.
    if (!date().isValid() || date() < issued_.addDays(2))
        return refuse(T(texts::kBadConfirmDate), date_);
    accept();
}

} // namespace lirma::enforcement
