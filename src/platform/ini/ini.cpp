/*
 * Keeps INI settings files in memory as raw lines and rewrites them on disk without losing the old
 * file. IniDocument splits bytes into lines that keep their own line ends, and it parses each line
 * again on every lookup or change, so untouched lines go back out byte for byte. IniFile::update
 * takes the IniLock on the neighbouring lock file, reads the file afresh, and lets the caller edit
 * the document. Only when something changed does it write through base::WriteFileAtomically and
 * read the file back to compare. A damaged or unreadable file stops the cycle before any write,
 * and each failure leaves its message in error_.
 */
#include "platform/ini/ini.h"

#include "platform/ini/cp1250.h"

#include "platform/base/files.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lirma::ini {
namespace {

// Messages of this store, in one place.
QString msgCannotLock(const QString& path, const QString& why)
{
    return QStringLiteral("Fisierul de setari %1 nu poate fi blocat: %2").arg(path, why);
}
QString msgCannotRead(const QString& path, const QString& why)
{
    return QStringLiteral("Fisierul de setari %1 nu poate fi citit: %2").arg(path, why);
}
QString msgReadOnly(const QString& path)
{
    return QStringLiteral("Fisierul de setari %1 este doar pentru citire").arg(path);
}
QString msgCannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("Fisierul de setari %1 nu poate fi scris: %2").arg(path, why);
}
QString msgNotVerified(const QString& path)
{
    return QStringLiteral("Fisierul de setari %1 nu contine ce s-a scris in el").arg(path);
}
QString msgDamaged(const QString& path, const QString& why)
{
    return QStringLiteral("Fisierul de setari %1 este deteriorat (%2). Programul nu il foloseste si nu scrie "
                          "peste el; refaceti-l din copia de siguranta.")
        .arg(path, why);
}
QString msgLockedBy(const QString& path, const base::LockHolder& holder)
{
    // When known() is false, the message names no station or process.
    if (!holder.known())
        return QStringLiteral("Fisierul de setari %1 este blocat de alta statie; incercati din nou.").arg(path);
    return QStringLiteral("Fisierul de setari %1 este blocat de statia %2 (procesul %3); incercati din nou.")
        .arg(path, QString::fromStdString(holder.host), QString::number(holder.pid));
}
QString whyEmpty() { return QStringLiteral("fisierul este gol"); }
QString whyBinary() { return QStringLiteral("contine octeti care nu sunt text"); }
QString whyNoSection() { return QStringLiteral("nu are nicio sectiune [...]"); }
QString msgBadEntry(const QString& section, const QString& key)
{
    return QStringLiteral("Setarea [%1] %2 nu poate fi scrisa in fisier").arg(section, key);
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Windows trims spaces and tabs only; a no-break space is part of the value.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

QString unquote(const QString& v)
{
    // Strips one matching pair only. A lone quote or a mismatched pair stays, and inner quotes are
    // kept, so 'a' reads as a and 'a" reads as itself.
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Quotes a value that would not read back as written: surrounding blanks would be
// trimmed, and surrounding quotes stripped.
QString quoteIfNeeded(const QString& v)
{
    // Example: the value ' x' is written with double quotes around it, which unquote removes on
    // reading. A value already enclosed in one matching pair gets a second pair, so reading strips
    // only the added one.
    if (v.isEmpty())
        return v;
    if (isBlank(v.front()) || isBlank(v.back()) || (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()))
        return u'"' + v + u'"';
    return v;
}

// A name as it will compare once stored: comma-below letters become cedilla ones.
QString storedForm(const QString& name) { return decodeCp1250(encodeCp1250(trimBlanks(name))); }

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool hasLineBreak(const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); }

// Comments, blank lines and lines without '=' after at least one character are Other: they are
// kept but never matched.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;  // section or key name
    QString value; // key lines only
};

Parsed parseLine(const QByteArray& raw)
{
    const QString s = trimBlanks(decodeCp1250(raw));
    Parsed p;
    if (s.startsWith(u'[')) {
        const qsizetype close = s.indexOf(u']');
        p.kind = Parsed::Section;
        // A header without ']' takes the rest of the line as its name, so '[Abc' gives 'Abc'. Text
        // after ']' is ignored, so '[A] x' gives 'A'.
        p.name = trimBlanks(s.mid(1, close < 0 ? -1 : close - 1));
        return p;
    }
    if (s.startsWith(u';'))
        return p;
    const qsizetype eq = s.indexOf(u'=');
    // No '=' (-1) or '=' as the first character (0) leaves the line Other, so '=x' defines no key.
    if (eq <= 0)
        return p;
    p.kind = Parsed::Key;
    p.name = trimBlanks(s.left(eq));
    p.value = unquote(trimBlanks(s.mid(eq + 1)));
    return p;
}

} // namespace

// --- IniDocument ---------------------------------------------------------------------

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    // Splits after each '\n', and a '\r' just before it moves into eol. Text plus eol is therefore
    // the original slice, and toBytes rebuilds the input exactly. Input ending in '\n' adds no
    // empty last line, and empty input gives no lines.
    IniDocument doc;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            qsizetype end = nl;
            if (end > start && bytes[end - 1] == '\r')
                --end;
            line.text = bytes.mid(start, end - start);
            line.eol = bytes.mid(end, nl + 1 - end);
            start = nl + 1;
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const Line& l : lines_)
        out += l.text + l.eol;
    return out;
}

// The section flag is reset at every header, so a key missing from the first [A] is still found in
// a later [A]. The first match in file order wins.
std::optional<QString> IniDocument::find(const QString& section, const QString& key) const
{
    const QString sec = storedForm(section);
    const QString k = storedForm(key);
    bool inSection = false;
    for (const Line& l : lines_) {
        const Parsed p = parseLine(l.text);
        if (p.kind == Parsed::Section)
            inSection = sameName(p.name, sec);
        else if (inSection && p.kind == Parsed::Key && sameName(p.name, k))
            return p.value;
    }
    return std::nullopt;
}

// Headers with an empty name are skipped. A repeat in different case keeps the first spelling,
// found by a linear scan of the names collected so far.
std::vector<QString> IniDocument::sections() const
{
    std::vector<QString> names;
    for (const Line& l : lines_) {
        const Parsed p = parseLine(l.text);
        if (p.kind != Parsed::Section || p.name.isEmpty())
            continue;
        if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return sameName(n, p.name); }))
            names.push_back(p.name);
    }
    return names;
}

// Checks run in order: empty or whitespace-only, then control bytes, then at least one header. The
// first check that fails gives the reason.
QString IniDocument::damageOf(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return whyEmpty();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Text in Windows-1250: no control bytes but tab and line ends (and a final end-of-file mark).
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && !(c == 0x1A && i == bytes.size() - 1))
            return whyBinary();
    }
    for (const Line& l : fromBytes(bytes).lines_) {
        const QByteArray t = l.text.trimmed();
        // Uses the raw bytes rather than parseLine. A header needs ']' after at least one
        // character, so '[]' and '[A' do not count here, although parseLine reads '[A' as a
        // section.
        if (t.startsWith('[') && t.indexOf(']') > 1)
            return {};
    }
    return whyNoSection();
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sec = storedForm(section);
    const QString k = storedForm(key);
    // Names are checked in stored form, after trimming and the Windows-1250 round trip, because
    // that is the form find compares.
    if (sec.isEmpty() || k.isEmpty() || hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(value) ||
        sec.contains(u']') || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        return false;

    const QByteArray encodedValue = encodeCp1250(quoteIfNeeded(value));
    // The wanted value goes through the same round trip, so a value whose missing characters
    // already read back as '?' counts as unchanged. A missing key gives nullopt, which never
    // equals a string.
    if (find(sec, k) == decodeCp1250(encodeCp1250(value)))
        return true; // already so: leave the file untouched

    // A missing key goes after the last key of the first section of that name.
    bool inSection = false;
    // sectionEnd starts after the first matching header and moves past each key line of that
    // section only, so blanks or comments after its last key stay below a new key. Example: '[A]',
    // 'x=1', '', '[B]' gives sectionEnd 2, and the new key lands before the blank line. The scan
    // also goes through later sections of the same name, so an existing key there is updated in
    // place.
    bool inFirst = false;
    std::optional<size_t> sectionEnd;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Parsed p = parseLine(lines_[i].text);
        if (p.kind == Parsed::Section) {
            inSection = sameName(p.name, sec);
            inFirst = inSection && !sectionEnd;
            if (inFirst)
                sectionEnd = i + 1;
        } else if (inSection && p.kind == Parsed::Key) {
            if (sameName(p.name, k)) {
                // Keep the key as spelled in the file.
                lines_[i].text = encodeCp1250(p.name) + '=' + encodedValue;
                modified_ = true;
                return true;
            }
            if (inFirst)
                sectionEnd = i + 1;
        }
    }

    std::vector<Line> added;
    // With no section of that name, the header and the key go at the end of the file.
    if (!sectionEnd) {
        sectionEnd = lines_.size();
        added.push_back({'[' + encodeCp1250(sec) + ']', "\r\n"});
    }
    added.push_back({encodeCp1250(k) + '=' + encodedValue, "\r\n"});
    // The line before the insertion point must end, or the new line would join it.
    if (*sectionEnd > 0 && lines_[*sectionEnd - 1].eol.isEmpty())
        lines_[*sectionEnd - 1].eol = "\r\n";
    lines_.insert(lines_.begin() + qsizetype(*sectionEnd), added.begin(), added.end());
    modified_ = true;
    return true;
}

// --- IniFile -------------------------------------------------------------------------

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// ok is set first, so a missing file reports success with an empty document. error_ is written
// only on failure, so an older message can remain.
IniDocument IniFile::read(bool* ok) const
{
    if (ok)
        *ok = true;
    QFile f(path_);
    if (!f.exists())
        return {};
    auto fail = [&](const QString& message) {
        error_ = message;
        if (ok)
            *ok = false;
        return IniDocument();
    };
    if (!f.open(QIODevice::ReadOnly))
        return fail(msgCannotRead(path_, f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll gives no failure flag of its own, so the device error is checked afterwards.
    if (f.error() != QFileDevice::NoError)
        return fail(msgCannotRead(path_, f.errorString()));
    if (const QString why = IniDocument::damageOf(bytes); !why.isEmpty())
        return fail(msgDamaged(path_, why));
    return IniDocument::fromBytes(bytes);
}

QString IniFile::check() const
{
    bool ok = true;
    read(&ok);
    return ok ? QString() : error_;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    // No lock: writers replace the file atomically, so a read sees the old or the new one.
    return read().value(section, key, defaultValue);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // accepted tells a rejected name or value apart from a lock, read or write failure. Only in
    // that case is error_ replaced by msgBadEntry.
    bool accepted = true;
    const bool ok = update([&](IniDocument& doc) {
        accepted = doc.setValue(section, key, value);
        return accepted;
    });
    if (!accepted)
        error_ = msgBadEntry(section, key);
    return ok;
}

bool IniFile::update(const std::function<bool(IniDocument&)>& change)
{
    // The lock is held for the whole cycle and released when lock leaves scope, on every return or
    // exception. No other IniLock holder can change the file between the read and the write.
    IniLock lock(path_, lockWait_);
    if (!lock.acquire()) {
        error_ = lock.errorString();
        return false;
    }
    bool readOk = true;
    // Reading after taking the lock picks up any change made by the previous holder.
    IniDocument doc = read(&readOk);
    if (!readOk)
        return false;
    if (!change(doc))
        return false;
    // When nothing changed, for example a value that was already set, this succeeds without
    // touching the file.
    if (!doc.isModified())
        return true;
    return writeVerified(doc.toBytes());
}

bool IniFile::writeVerified(const QByteArray& bytes)
{
    // A read-only settings file must refuse the write even for root, who could
    // otherwise replace it: the read-only mark is the administrator's decision.
    const QByteArray native = QFile::encodeName(path_);
    struct stat st {};
    const bool existed = ::stat(native.constData(), &st) == 0;
    // Refuses when no write bit is set or access() denies writing. A file that cannot be stat-ed
    // is treated as new and written.
    if (existed && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.constData(), W_OK) != 0)) {
        error_ = msgReadOnly(path_);
        return false;
    }

    // Written, synced and read back before it replaces the old file: a full disk leaves the
    // old file as it was.
    QString why;
    if (!base::WriteFileAtomically(path_, bytes, &why, folderSync_)) {
        error_ = msgCannotWrite(path_, why);
        return false;
    }
    QFile check(path_);
    // The file is read back whole and must equal the written bytes exactly.
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes) {
        error_ = msgNotVerified(path_);
        return false;
    }
    return true;
}

// --- IniLock -------------------------------------------------------------------------

IniLock::IniLock(const QString& settingsPath, std::chrono::milliseconds wait)
    : settingsPath_(settingsPath), lockPath_(lockPathFor(settingsPath)), wait_(wait)
{}

IniLock::~IniLock() { release(); }

bool IniLock::acquire() { return lock(true); }

bool IniLock::tryAcquire() { return lock(false); }

bool IniLock::lock(bool wait)
{
    if (held_)
        return true;
    if (fd_ < 0) {
        const QByteArray native = QFile::encodeName(lockPath_);
        // O_EXCL tells the creator apart, so only the process that made the lock file changes its
        // mode; every other process opens the existing file.
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            ::fchmod(fd_, 0666); // every user of a shared folder must be able to take it
        else if (errno == EEXIST)
            fd_ = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = msgCannotLock(lockPath_, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // tryAcquire sets the deadline to now instead of now plus the lock wait.
    const auto deadline = std::chrono::steady_clock::now() + (wait ? wait_ : std::chrono::milliseconds(0));
    switch (base::LockRange(fd_, F_WRLCK, 0, 0, deadline)) { // the whole file
    case base::LockResult::Locked:
        break;
    case base::LockResult::Busy:
        // The descriptor stays open after a busy or failed attempt and is reused by the next call.
        error_ = msgLockedBy(settingsPath_, base::ReadLockHolder(fd_, 0));
        return false;
    case base::LockResult::Failed:
        error_ = msgCannotLock(lockPath_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The record is written only once the lock is ours, so a process that gives up waiting reads
    // the current holder.
    base::RecordLockHolder(fd_, 0);
    held_ = true;
    return true;
}

void IniLock::release()
{
    // Truncation happens only while the lock is held, so a failed attempt never wipes the holder's
    // record. It comes before close, so it cannot truncate the next holder's record.
    if (fd_ >= 0 && held_)
        (void)!::ftruncate(fd_, 0); // the holder's name goes with the lock
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor drops the lock
    // Resetting the fields makes a second release, or the destructor after release, do nothing.
    fd_ = -1;
    held_ = false;
}

} // namespace lirma::ini
