/*
 * An event filter on form fields that acts only on Return or Enter, alone or from the keypad. It
 * maps the widget that got the key to its watched field by walking up the parents. In the last
 * field it clicks the confirming button. Otherwise it focuses the next field, taken from the
 * list's order or from the tab order. The key is consumed whenever a watched field is found and no
 * drop-down list is open.
 */
#include "platform/ui/enter_moves.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace lirma::ui {

EnterMovesOn::EnterMovesOn(std::vector<QWidget*> fields, QWidget* last, QAbstractButton* confirm, QObject* parent)
    : QObject(parent), last_(last), confirm_(confirm)
{
    for (QWidget* f : fields)
        watch(f);
}

EnterMovesOn::EnterMovesOn(QObject* parent) : QObject(parent), followFocusChain_(true) {}

// Keys go to the inner line edit of an editable combo box, or of a date or spin box, so those
// editors are filtered too.
void EnterMovesOn::watch(QWidget* field)
{
    fields_.emplace_back(field);
    field->installEventFilter(this);
    // The editor inside an editable list or a date field receives the keys.
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->installEventFilter(this);
    for (QLineEdit* inner : field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        inner->installEventFilter(this);
}

void EnterMovesOn::setLast(QWidget* field, QAbstractButton* confirm)
{
    last_ = field;
    confirm_ = confirm;
}

// Entries whose widget has been deleted are null through QPointer and are skipped, like hidden or
// disabled ones.
QWidget* EnterMovesOn::nextInOrder(std::vector<QPointer<QWidget>>::const_iterator field) const
{
    for (auto next = field + 1; next != fields_.end(); ++next) {
        QWidget* n = next->data();
        if (n && n->isVisible() && n->isEnabled())
            return n;
    }
    return nullptr;
}

QWidget* EnterMovesOn::nextInFocusChain(QWidget* field)
{
    QWidget* next = field->nextInFocusChain();
    // Stops when the chain wraps back to `field`, and returns null when no other widget takes tab
    // focus.
    while (next && next != field && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next != field ? next : nullptr;
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is masked out. Any other modifier leaves the key to the widget.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // An editor inside one of the fields stands for its field.
    auto field = fields_.cend();
    for (QWidget* c = w; c && field == fields_.cend(); c = c->parentWidget())
        field = std::find(fields_.cbegin(), fields_.cend(), c);
    if (field == fields_.cend())
        return false;
    if (auto* box = qobject_cast<QComboBox*>(field->data()); box && box->view() && box->view()->isVisible())
        return false;
    if (field->data() == last_ && confirm_) {
        confirm_->click();
        return true;
    }
    // In list order, Enter past the last usable field clicks the confirming button. In focus-chain
    // mode with no next widget, Enter is consumed and nothing happens.
    if (QWidget* next = followFocusChain_ ? nextInFocusChain(field->data()) : nextInOrder(field))
        next->setFocus(Qt::TabFocusReason);
    else if (!followFocusChain_ && confirm_)
        confirm_->click();
    return true;
}

} // namespace lirma::ui
