/*
 * Keeps administrator-window widgets and the AdminValues store in step both ways. A user's edits
 * reach the store through per-widget signal connections. The store's listener calls show() to push
 * values back, and the showing_ flag stops that push from echoing back through the same signals.
 * Widgets are found by upper-cased objectName. The destructor drops the listener, the connections
 * and the store's control pointers, so the store no longer calls into the binding.
 */
#include "core/ui/admin_binding.h"

#include "core/admin_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace lirma::core {

AdminBinding::AdminBinding(AdminValues& values) : values_(values)
{
    values_.setListener([this](const QString& name) { show(name); });
}

AdminBinding::~AdminBinding()
{
    // The listener is cleared first, so no show() runs while the binding is being torn down.
    values_.setListener({});
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
        values_.setControl(it.key(), nullptr);
}

bool AdminBinding::bind(QWidget* widget)
{
    if (!widget)
        return false;
    const QString name = widget->objectName();
    const AdminInput* in = values_.input(name);
    if (!in)
        return false;
    switch (in->kind) {
    case InputKind::Text:
    case InputKind::Number: {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit)
            return false;
        // The field accepts no more characters than the input's own limit.
        edit->setMaxLength(in->maxLength);
        connections_.push_back(QObject::connect(edit, &QLineEdit::textChanged, edit, [this, name](const QString& text) {
            if (!showing_)
                values_.setText(name, text);
        }));
        break;
    }
    case InputKind::List: {
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (!combo)
            return false;
        connections_.push_back(
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, name, combo](int index) {
                // Index -1, as while the list is being emptied, is ignored so the stored text is
                // not blanked.
                if (!showing_ && index >= 0)
                    values_.setText(name, combo->itemText(index));
            }));
        break;
    }
    case InputKind::Check: {
        auto* box = qobject_cast<QCheckBox*>(widget);
        if (!box)
            return false;
        connections_.push_back(QObject::connect(box, &QCheckBox::toggled, box, [this, name](bool on) {
            if (!showing_)
                values_.setChecked(name, on);
        }));
        break;
    }
    }
    // The key is upper-cased so that show() finds the widget whatever case the listener passes.
    const QString key = name.toUpper();
    widgets_.insert(key, widget);
    values_.setControl(name, widget);
    connections_.push_back(
        QObject::connect(widget, &QObject::destroyed, [this, name] { values_.setControl(name, nullptr); }));
    // The stored value and read-only state appear as soon as the widget is bound.
    show(name);
    return true;
}

void AdminBinding::show(const QString& name)
{
    QWidget* w = widgets_.value(name.toUpper());
    if (!w)
        return;
    showing_ = true;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QString text = values_.text(name);
        // Setting only a different text avoids a needless textChanged and a jump of the cursor.
        if (edit->text() != text)
            edit->setText(text);
        edit->setReadOnly(values_.isReadOnly(name));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QStringList entries = values_.entries(name);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.push_back(combo->itemText(i));
        // The list is rebuilt only when its items differ from the stored entries.
        if (shown != entries) {
            combo->clear();
            combo->addItems(entries);
        }
        // A text missing from the entries gives index -1, which leaves nothing selected.
        combo->setCurrentIndex(entries.indexOf(values_.text(name)));
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setChecked(values_.isChecked(name));
    }
    showing_ = false;
}

} // namespace lirma::core
