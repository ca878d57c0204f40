// Helpers of the selection dialog tests: a modal run replaced by steps on the shown dialog, keys, and
// the entries of a list.
#pragma once

#include "platform/ui/scripted_interaction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable values in the failures of the tests.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace lirma::test {

inline void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
inline void pressEnter(QWidget* w) { pressKey(w, Qt::Key_Return); }

// A runner that shows the dialog (so visibility counts as in a real run), starts from "not accepted",
// does `steps` and hides it again.
template <class F> std::function<int(QDialog&)> runner(F steps)
{
    return [steps](QDialog& d) {
        d.setResult(QDialog::Rejected);
        d.show();
        steps(d);
        d.hide();
        return d.result();
    };
}

inline QStringList entries(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// The balloons shown, as "field: text".
inline QStringList balloons(const ui::ScriptedInteraction& s)
{
    QStringList out;
    for (const auto& r : s.problems())
        out << r.controlName + QStringLiteral(": ") + r.text;
    return out;
}

} // namespace lirma::test
