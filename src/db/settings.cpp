/*
 * Reads and writes the settings files through ini::IniFile. resolve maps a catalogue key to its
 * section and key name, and the typed readers interpret the stored text by the key's kind. Only
 * WriteLocalSetting touches local_; every typed access, check-and-write and version stamp works on
 * data_. Each failing write copies the file's error text into error_ for errorString().
 */
#include "db/settings.h"

#include "platform/base/decimal.h"

#include <QDir>

namespace lirma::db {
namespace {

struct Resolved {
    QString section;
    QString key;
};

// A per-user key takes the qualifier as its section. A year-bound key appends it to the key name,
// so ADMINBLOCAT with four year digits becomes ADMINBLOCAT followed by those digits, in [SERVER].
// Any other key ignores the qualifier.
Resolved resolve(const SettingKey& k, const QString& qualifier)
{
    if (k.perUser())
        return {qualifier, QString(k.key)};
    if (k.yearBound)
        return {QString(k.section), QString(k.key) + qualifier};
    return {QString(k.section), QString(k.key)};
}

} // namespace

QString settingsPathIn(const QString& folder) { return QDir(folder).filePath(QString(kSettingsFileName)); }

std::optional<int64_t> parseWhole(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, with a sign allowed in first place only: " +12 " gives 12, while
    // "1.5" or "1 2" give nullopt. A lone "-" passes this loop but toLongLong refuses it, as it
    // refuses a value beyond 64 bits.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && (t[i] == u'-' || t[i] == u'+')))
            return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return int64_t(v);
}

Settings::Settings(QString dataFile, QString localFile) : data_(std::move(dataFile)), local_(std::move(localFile)) {}

QString Settings::ReadSetting(const QString& section, const QString& key) const { return data_.value(section, key); }

bool Settings::WriteSetting(const QString& section, const QString& key, const QString& value)
{
    if (data_.setValue(section, key, value))
        return true;
    error_ = data_.errorString();
    return false;
}

bool Settings::WriteLocalSetting(const QString& section, const QString& key, const QString& value)
{
    if (local_.setValue(section, key, value))
        return true;
    error_ = local_.errorString();
    return false;
}

QString Settings::read(const SettingKey& k, const QString& qualifier) const
{
    const Resolved r = resolve(k, qualifier);
    return ReadSetting(r.section, r.key);
}

bool Settings::write(const SettingKey& k, const QString& value, const QString& qualifier)
{
    const Resolved r = resolve(k, qualifier);
    return WriteSetting(r.section, r.key, value);
}

bool Settings::isOn(const SettingKey& k, const QString& qualifier) const
{
    const QString v = read(k, qualifier);
    // A stored " da" is off under Exact and Upper, but on under UpperTrimmed.
    switch (k.yesRule) {
    case YesRule::Exact:
        return v == u"DA";
    case YesRule::Upper:
        return v.toUpper() == u"DA";
    case YesRule::UpperTrimmed:
        return v.trimmed().toUpper() == u"DA";
    }
    return false;
}

QString Settings::number(const SettingKey& k, const QString& qualifier) const
{
    const QString v = read(k, qualifier).trimmed();
    // Whole and Counter keys need a whole number and every other kind a decimal, so "2.5" in a
    // Whole key reads as its default.
    const bool valid = (k.kind == SettingKind::Whole || k.kind == SettingKind::Counter)
                           ? parseWhole(v).has_value()
                           : base::Decimal::parse(v).has_value();
    return valid ? v : QString(k.defaultValue);
}

QString Settings::check() const
{
    if (const QString why = data_.check(); !why.isEmpty())
        return why;
    // The local file is checked only when it is a separate file; with one shared path, the first
    // check already covered it.
    if (local_.path() != data_.path())
        return local_.check();
    return {};
}

std::chrono::milliseconds Settings::lockWait() const
{
    // number() has already turned unreadable text into the default "30", so only out-of-range
    // numbers reach the fallback.
    const std::optional<int64_t> seconds = parseWhole(number(keys::ASTEPTAREBLOCARE));
    if (!seconds || *seconds < 1 || *seconds > 3600)
        return base::kDefaultLockWait;
    return std::chrono::seconds(*seconds);
}

bool Settings::initWhenEmpty(const SettingKey& k, const QString& qualifier)
{
    const Resolved r = resolve(k, qualifier);
    const QString init(k.writtenWhenEmpty);
    const bool ok = data_.update([&](ini::IniDocument& doc) {
        // The read and the write sit inside one update, so no other writer can fill the key
        // between them. A key without a writtenWhenEmpty value is left alone and counts as
        // success.
        if (doc.value(r.section, r.key).isEmpty() && !init.isEmpty())
            return doc.setValue(r.section, r.key, init);
        return true;
    });
    if (!ok)
        error_ = data_.errorString();
    return ok;
}

bool Settings::StampVersion(int versionNumber)
{
    const Resolved r = resolve(keys::VER23, {});
    // Read as a four-decimal value, so "1.0029" is exactly 10029 units.
    const bool ok = data_.update([&](ini::IniDocument& doc) {
        const auto stored = base::Decimal::parse(doc.value(r.section, r.key));
        // A missing or unreadable stamp compares as base::Decimal::Scale, the units of 1. With
        // "1.0029" stored, 10030 writes "1.0030", while 10029 or less writes nothing.
        if (versionNumber > (stored ? stored->units() : base::Decimal::Scale))
            return doc.setValue(r.section, r.key, base::Decimal::fromUnits(versionNumber).toQString(4));
        return true;
    });
    if (!ok)
        error_ = data_.errorString();
    return ok;
}

} // namespace lirma::db
