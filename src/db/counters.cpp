/*
 * Implements the counter draws: each draw reads decimal counter texts from the settings file
 * inside file_.update, stores each value plus count and returns the old values. NextId, NextIds
 * and NextIdsAtOnce all go through draw, so they share its checks and all-or-none rule. PeekId and
 * SetCounter read or write a single key directly. Failures record error_ for errorString(), then
 * throw CounterError in draw or return false in SetCounter.
 */
#include "db/counters.h"

#include "db/settings.h"

namespace lirma::db {
namespace {

QString msgNotWhole(const QString& section, const QString& key, const QString& value)
{
    return QStringLiteral("Contorul [%1] %2 nu este un numar intreg: \"%3\"").arg(section, key, value);
}
QString msgNotStored(const QString& section, const QString& key, const QString& why)
{
    return QStringLiteral("Contorul [%1] %2 nu poate fi memorat. %3").arg(section, key, why);
}

// An absent or blank counter counts as 1, so a new series starts at 1; the stored text is trimmed
// before it is parsed.
QString valueOrOne(const QString& v)
{
    const QString t = v.trimmed();
    return t.isEmpty() ? QStringLiteral("1") : t;
}

} // namespace

Counters::Counters(QString settingsFile) : file_(std::move(settingsFile))
{
    // A number is drawn inside the transaction that stores it, whose commit syncs the file
    // system's journal and the rename with it; what a power cut could still undo is raised again
    // from the tables at the next start. The file itself is always whole.
    file_.setFolderSync(false);
}

QString Counters::NextId(const QString& section, const QString& key) { return NextIds(section, key, 1); }

QString Counters::NextIds(const QString& section, const QString& key, int64_t count)
{
    return draw({{section, key}}, count).front();
}

std::vector<QString> Counters::NextIdsAtOnce(const std::vector<Draw>& draws) { return draw(draws, 1); }

std::vector<QString> Counters::draw(const std::vector<Draw>& draws, int64_t count)
{
    if (count < 1)
        throw CounterError("NextIds: count must be at least 1");
    std::vector<QString> drawn;
    const Draw* bad = nullptr;
    QString badValue;
    const bool ok = file_.update([&](ini::IniDocument& doc) {
        drawn.clear();
        for (const Draw& d : draws) {
            const QString stored = valueOrOne(doc.value(d.section, d.key));
            const std::optional<int64_t> n = parseWhole(stored);
            // Refuses a value that is not whole or whose successor would pass INT64_MAX, e.g. a
            // stored INT64_MAX-2 with count 3; returning false ends the update before any counter
            // changes.
            if (!n || *n > INT64_MAX - count) {
                bad = &d;
                badValue = stored;
                return false;
            }
            if (!doc.setValue(d.section, d.key, QString::number(*n + count)))
                return false;
            // Example: stored "7" with count 5 writes "12" and hands out "7", the first of 7 to
            // 11.
            drawn.push_back(QString::number(*n));
        }
        return true;
    });
    // bad is checked before ok, because a parse failure also makes update return false and its
    // message is the more precise one.
    if (bad) {
        error_ = msgNotWhole(bad->section, bad->key, badValue);
        throw CounterError(error_.toStdString());
    }
    if (!ok) {
        // With several draws the message names only the first counter.
        error_ = draws.empty() ? file_.errorString()
                               : msgNotStored(draws.front().section, draws.front().key, file_.errorString());
        throw CounterError(error_.toStdString());
    }
    return drawn;
}

QString Counters::PeekId(const QString& section, const QString& key) const
{
    return valueOrOne(file_.value(section, key));
}

bool Counters::SetCounter(const QString& section, const QString& key, const QString& value)
{
    const auto n = parseWhole(value);
    if (!n) {
        error_ = msgNotWhole(section, key, value);
        return false;
    }
    // The parsed number is stored, not the given text, so the file keeps the number's plain
    // decimal form.
    if (!file_.setValue(section, key, QString::number(*n))) {
        error_ = msgNotStored(section, key, file_.errorString());
        return false;
    }
    return true;
}

} // namespace lirma::db
