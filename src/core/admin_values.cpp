/*
 * Keeps one entry per input of AdminPages() in a vector, found through a hash from the upper-cased
 * name to the vector index, so every lookup ignores case. A check box keeps its state in `checked`
 * and reports it as "DA" or "NU"; the other kinds keep their value as text. Every setter passes
 * through store, which applies the rules of each kind, and then through changed, which calls the
 * listener with the input's name. Locking and unlocking also notify, so a bound window can refresh
 * read-only states. markLoaded copies the current values so loadedText can tell what changed
 * since.
 */
#include "core/admin_values.h"

namespace lirma::core {

namespace {
// The key of the index and of every lookup: "ec1za", "Ec1Za" and "EC1ZA" all find the same entry.
QString keyOf(const QString& name) { return name.toUpper(); }
} // namespace

AdminValues::AdminValues()
{
    for (const AdminPageDef& page : AdminPages())
        for (const AdminInput& in : page.inputs) {
            Entry e;
            e.def = &in;
            // The index is the vector size before the push, which is the entry's position. Two
            // inputs with the same name up to case would both stay in entries_ and names(), but
            // lookups would reach only the later one.
            index_.insert(keyOf(in.name), int(entries_.size()));
            entries_.push_back(std::move(e));
        }
    // Runs after every entry exists. No listener is set yet, so the changed calls it makes reach
    // nobody.
    resetToDesign();
}

AdminValues::~AdminValues() = default;

// -1 for an unknown name, which every caller below checks before touching entries_.
int AdminValues::find(const QString& name) const { return index_.value(keyOf(name), -1); }

const AdminInput* AdminValues::input(const QString& name) const
{
    const int i = find(name);
    return i < 0 ? nullptr : entries_[size_t(i)].def;
}

QStringList AdminValues::names() const
{
    QStringList list;
    for (const Entry& e : entries_)
        list.push_back(e.def->name);
    return list;
}

QString AdminValues::text(const QString& name) const
{
    const int i = find(name);
    if (i < 0)
        return {};
    const Entry& e = entries_[size_t(i)];
    if (e.def->kind == InputKind::Check)
        return e.checked ? QStringLiteral("DA") : QStringLiteral("NU");
    return e.text;
}

std::optional<base::Decimal> AdminValues::number(const QString& name) const
{
    const int i = find(name);
    if (i < 0)
        return std::nullopt;
    // Parses the stored text on every call, so a numeric input holding text that is no number
    // gives nullopt.
    return base::Decimal::parse(QStringView(entries_[size_t(i)].text));
}

bool AdminValues::isChecked(const QString& name) const
{
    const int i = find(name);
    return i >= 0 && entries_[size_t(i)].checked;
}

void AdminValues::store(Entry& e, const QString& text)
{
    switch (e.def->kind) {
    case InputKind::Text:
        // Truncates instead of refusing: with maxLength 5, "Primaria" is stored as "Prima".
        e.text = text.left(e.def->maxLength);
        break;
    case InputKind::Number:
        e.text = text.trimmed();
        break;
    case InputKind::List:
        e.text = text;
        // The empty text and a text already among the entries add nothing, so entries never hold
        // duplicates or a blank.
        if (!text.isEmpty() && !e.entries.contains(text))
            e.entries.push_back(text);
        break;
    case InputKind::Check:
        break;
    }
}

bool AdminValues::setText(const QString& name, const QString& text)
{
    const int i = find(name);
    if (i < 0)
        return false;
    Entry& e = entries_[size_t(i)];
    if (e.def->kind == InputKind::Check)
        return false;
    store(e, text);
    // Notifies even when the new text equals the old one.
    changed(e);
    return true;
}

bool AdminValues::setChecked(const QString& name, bool checked)
{
    const int i = find(name);
    if (i < 0)
        return false;
    Entry& e = entries_[size_t(i)];
    if (e.def->kind != InputKind::Check)
        return false;
    e.checked = checked;
    changed(e);
    return true;
}

QStringList AdminValues::entries(const QString& name) const
{
    const int i = find(name);
    return i < 0 ? QStringList() : entries_[size_t(i)].entries;
}

bool AdminValues::isReadOnly(const QString& name) const
{
    const AdminInput* in = input(name);
    // Only level inputs can be read-only. An unknown name gives false.
    return in && in->level && !unlocked_[static_cast<int>(in->page)];
}

void AdminValues::setPageUnlocked(AdminPage page, bool unlocked)
{
    unlocked_[static_cast<int>(page)] = unlocked;
    // Notifies every input of the page, level or not, so each bound field updates its read-only
    // state.
    for (Entry& e : entries_)
        if (e.def->page == page)
            changed(e);
}

bool AdminValues::isPageUnlocked(AdminPage page) const { return unlocked_[static_cast<int>(page)]; }

void AdminValues::lockAll()
{
    for (bool& u : unlocked_)
        u = false;
    for (Entry& e : entries_)
        changed(e);
}

void AdminValues::resetToDesign()
{
    for (Entry& e : entries_) {
        e.entries = e.def->entries;
        // Only the exact text "DA" as design value starts a check box checked.
        e.checked = e.def->kind == InputKind::Check && e.def->design == u"DA";
        // A check box keeps an empty text. For a list, the entries were reset just before, so a
        // design text that is not among the design entries is added again by store.
        e.text.clear();
        if (e.def->kind != InputKind::Check)
            store(e, e.def->design);
        changed(e);
    }
}

void AdminValues::markLoaded()
{
    for (Entry& e : entries_)
        e.loaded = e.def->kind == InputKind::Check ? (e.checked ? QStringLiteral("DA") : QStringLiteral("NU")) : e.text;
}

QString AdminValues::loadedText(const QString& name) const
{
    const int i = find(name);
    return i < 0 ? QString() : entries_[size_t(i)].loaded;
}

void AdminValues::changed(const Entry& e)
{
    if (listener_)
        listener_(e.def->name);
}

void AdminValues::setControl(const QString& name, QWidget* control)
{
    const int i = find(name);
    // An unknown name is ignored, so widget() gives nullptr for it.
    if (i >= 0)
        entries_[size_t(i)].control = control;
}

QWidget* AdminValues::widget(const QString& name) const
{
    const int i = find(name);
    return i < 0 ? nullptr : entries_[size_t(i)].control;
}

} // namespace lirma::core
