/*
 * Replaces QDateEdit's section editing with free typing. A plain digit starts a session held in
 * prefix_, typed_ and suffix_. showTyped displays the session with the line edit's signals
 * blocked. Once complete() holds, commitTyped parses the text, checks it against the range and
 * sets the date, or shows a problem balloon. stopTyping ends the session and restores the text of
 * the date held. Leaving the field commits, except when a popup takes the focus, which drops the
 * typing.
 */
#include "platform/ui/date_field.h"

#include "platform/base/dates.h"
#include "platform/ui/input_texts.h"
#include "platform/interaction/interaction.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace lirma::ui {

namespace {

const QString kDisplayFormat = QStringLiteral("dd.MM.yyyy");

bool isDigit(const QString& text) { return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'; }

bool isSeparator(const QString& text)
{
    return text.size() == 1 && (text[0] == u'.' || text[0] == u'/' || text[0] == u'-');
}

// Eight digits in a row: 31122024 gives day 31, month 12, year 2024.
const QRegularExpression& wholeDigits()
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4})$"));
    return re;
}

// Day and month take one or two digits each, separated by '.', '/' or '-', followed by a
// four-digit year.
const QRegularExpression& separatedParts()
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2})[./-]([0-9]{1,2})[./-]([0-9]{4})$"));
    return re;
}

} // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(kDisplayFormat);
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QDate DateField::parseTyped(const QString& text)
{
    const QString t = text.trimmed();
    QRegularExpressionMatch m = wholeDigits().match(t);
    if (!m.hasMatch())
        m = separatedParts().match(t);
    if (!m.hasMatch())
        return {};
    // QDate is invalid for a day that does not exist, such as 31.02.2024. The caller reports that
    // as no such date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

void DateField::startTyping()
{
    QLineEdit* e = lineEdit();
    const QString shown = e->text();
    prefix_.clear();
    suffix_.clear();
    sectionLength_ = 0;
    // A part the clerk selected further in (the month, the year) is retyped alone.
    if (e->hasSelectedText() && e->selectionStart() > 0) {
        const int start = e->selectionStart();
        const int length = int(e->selectedText().size());
        prefix_ = shown.left(start);
        suffix_ = shown.mid(start + length);
        sectionLength_ = length;
    }
    typed_.clear();
    typing_ = true;
}

void DateField::showTyped()
{
    QLineEdit* e = lineEdit();
    // The spin box must not read the text while it is being typed.
    const QSignalBlocker block(e);
    e->setText(typedText());
    e->setCursorPosition(int(prefix_.size() + typed_.size()));
}

bool DateField::complete() const
{
    if (sectionLength_ > 0)
        return typed_.size() >= sectionLength_;
    return wholeDigits().match(typed_).hasMatch() || separatedParts().match(typed_).hasMatch();
}

void DateField::stopTyping()
{
    typing_ = false;
    prefix_.clear();
    typed_.clear();
    suffix_.clear();
    sectionLength_ = 0;
    // Back to the date held, as the field shows it.
    const QString shown = textFromDateTime(dateTime());
    if (lineEdit()->text() != shown) {
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(shown);
    }
}

bool DateField::commitTyped()
{
    if (!typing_)
        return true;
    const QString text = typedText();
    // Checked before stopTyping clears typed_. With nothing typed, the field simply returns to the
    // date held.
    const bool nothing = typed_.isEmpty();
    stopTyping();
    if (nothing)
        return true;
    const QDate typed = parseTyped(text);
    if (!typed.isValid()) {
        ShowProblem(inputtext::NoSuchDate(text), this);
        return false;
    }
    if (typed < minimumDate()) {
        setDate(minimumDate());
        // Called again after setDate so the line edit shows the bound that was just set. The call
        // returns false even though the date changed.
        stopTyping();
        ShowProblem(inputtext::DateBeforeEarliest(base::FormatDate(typed), base::FormatDate(minimumDate())), this);
        return false;
    }
    if (typed > maximumDate()) {
        setDate(maximumDate());
        stopTyping();
        ShowProblem(inputtext::DateAfterLatest(base::FormatDate(typed), base::FormatDate(maximumDate())), this);
        return false;
    }
    setDate(typed);
    stopTyping();
    return true;
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing_) {
        // Only a plain digit starts a session. Anything else keeps QDateEdit's own handling.
        if (isReadOnly() || !plain || !isDigit(text)) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        startTyping();
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        typed_.chop(1);
        showTyped();
        event->accept();
        return;
    case Qt::Key_Escape:
        stopTyping();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitTyped();
        // Passed on after the commit so the spin box still sees Enter as usual.
        QDateEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (plain && (isDigit(text) || (isSeparator(text) && sectionLength_ == 0))) {
        // Separators are taken only when typing a whole date. Up to 10 characters are allowed, the
        // length of "dd.MM.yyyy"; a retyped part is limited to its selection's length.
        const int room = sectionLength_ > 0 ? sectionLength_ : 10;
        if (typed_.size() < room)
            typed_ += text;
        showTyped();
        if (complete())
            commitTyped();
        event->accept();
        return;
    }
    if (plain && !text.isEmpty() && text[0].isPrint()) {
        event->accept(); // letters have no place in a date
        return;
    }
    // Moving about (arrows, Home ...) ends the typing first.
    commitTyped();
    QDateEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    if (typing_) {
        // The calendar (or a context menu) opening takes the focus: what was typed is dropped.
        if (event->reason() == Qt::PopupFocusReason)
            stopTyping();
        else
            commitTyped();
    }
    QDateEdit::focusOutEvent(event);
}

// QAbstractSpinBox's version is called so that QDateEdit's step to its next section is skipped.
bool DateField::focusNextPrevChild(bool next)
{
    // Tab after a date typed whole leaves the field rather than stepping to its month.
    if (typing_) {
        commitTyped();
        return QAbstractSpinBox::focusNextPrevChild(next);
    }
    return QDateEdit::focusNextPrevChild(next);
}

DateField* MakeDateField(QWidget* parent, const char* name)
{
    auto* e = new DateField(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace lirma::ui
