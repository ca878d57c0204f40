/*
 * Makes a line edit that takes only the digits of a personal numeric code. Digit, Backspace and
 * Delete keys are turned into a state of text, cursor and selection, ApplyCnpKey works out the new
 * state, and the result is written back. Every other path that inserts text is swallowed:
 * printable keys, paste/cut/undo shortcuts, input-method text, the context menu and drops. The
 * validity, birth date and sex queries pass the current text to the Cnp functions.
 */
#include "register/ui/tcnpedit.h"

#include "register/personal_code.h"

#include <QKeyEvent>

namespace lirma::reg {

TCNPEdit::TCNPEdit(QWidget* parent) : QLineEdit(parent)
{
    // The text can never be longer than a full code.
    setMaxLength(kCnpLength);
    setAcceptDrops(false);
    setDragEnabled(false);
}

bool TCNPEdit::Corect() const { return CnpCorect(text(), acceptGol_); }
QDate TCNPEdit::NascutLa() const { return CnpNascutLa(text()); }
QString TCNPEdit::Sex() const { return CnpSex(text()); }

void TCNPEdit::keyPressEvent(QKeyEvent* event)
{
    CnpKey key = CnpKey::Other;
    QChar digit;
    const int k = event->key();
    // Ctrl and Alt combinations are left out, so shortcuts such as Ctrl+1 are not typed as digits.
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        key = CnpKey::Digit; // keypad digits arrive with the same key codes
        digit = QChar(u'0' + (k - Qt::Key_0));
    } else if (k == Qt::Key_Backspace) {
        key = CnpKey::Backspace;
    } else if (k == Qt::Key_Delete) {
        key = CnpKey::Delete;
    }
    if (key != CnpKey::Other) {
        // When read-only, these keys return before any change.
        if (isReadOnly())
            return;
        // The selection length is passed with its start, so ApplyCnpKey can replace or delete a
        // selected run.
        CnpEditState s{text(), cursorPosition(), selectionStart(), int(selectedText().size())};
        const CnpEditState after = ApplyCnpKey(s, key, digit);
        // setText is called only on a real change; it emits textChanged but not textEdited.
        if (after.text != s.text)
            setText(after.text);
        setCursorPosition(after.cursor);
        // textEdited is emitted by hand, because the text changed through user typing even though
        // setText was used.
        if (after.text != s.text)
            emit textEdited(after.text);
        event->accept();
        return;
    }
    // Cursor movement, selection, copy, Tab and Enter keep their usual meaning; anything that
    // would put other text in (letters, paste, cut, undo) does nothing.
    if (event == QKeySequence::Paste || event == QKeySequence::Cut || event == QKeySequence::Undo ||
        event == QKeySequence::Redo || event == QKeySequence::DeleteStartOfWord ||
        event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteEndOfLine) {
        event->accept();
        return;
    }
    // Any printable character not handled above, such as a letter or space, is dropped instead of
    // reaching QLineEdit.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Composed input-method text is swallowed, so it cannot bypass the digit filter.
void TCNPEdit::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

void TCNPEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void TCNPEdit::dropEvent(QDropEvent* event) { event->ignore(); }

} // namespace lirma::reg
