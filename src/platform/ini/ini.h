// INI settings files shared with Windows workstations (Lirma.set, Local.set).
//
// Format as the Windows profile functions read it: "[section]" lines, then "key=value"
// lines; section and key names compared without regard to case; names and values
// trimmed of spaces and tabs; a value enclosed in a pair of matching quotes is read
// without them; lines starting with ';' and any other line are kept but ignored.
// On disk the text is Windows-1250 (in memory UTF-8/QString); a line we add ends in
// CRLF; every line we do not change is written back byte for byte.
#pragma once

#include "platform/base/file_lock.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace lirma::ini {

// A settings file held in memory, line by line as read, so that a change rewrites
// only the line it touches.
class IniDocument {
public:
    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The value of the first `key` in a section named `section`; nullopt when absent.
    std::optional<QString> find(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const
    {
        return find(section, key).value_or(defaultValue);
    }
    bool contains(const QString& section, const QString& key) const { return find(section, key).has_value(); }
    // The names of the sections, each once (as first spelled), in file order.
    std::vector<QString> sections() const;

    // Why these bytes are no settings file ("" when they are one): empty, binary bytes, or no
    // "[section]" line. Such a file is damage, never a file to start again from defaults.
    static QString damageOf(const QByteArray& bytes);

    // Sets a value, adding the key (at the end of its section) or the section (at the
    // end of the file) when missing. An empty value keeps the key with an empty value.
    // Returns false, changing nothing, for names or values the format cannot hold:
    // an empty name, a line break anywhere, ']' in a section name, '=' in a key, or a
    // key starting with '[' or ';'. Characters outside Windows-1250 are stored as '?'.
    bool setValue(const QString& section, const QString& key, const QString& value);

    bool isModified() const { return modified_; }

private:
    struct Line {
        QByteArray text; // without the line end
        QByteArray eol;  // "\r\n", "\n" or "" (last line without one)
    };
    std::vector<Line> lines_;
    bool modified_ = false;
};

// One settings file on disk. Each call opens, reads or writes, and closes the file:
// nothing is cached, so a value written by another workstation is seen at once.
// A missing file reads as empty and is created by the first write. A file that exists but
// cannot be read or is damaged (IniDocument::damageOf) reads as empty too, with
// errorString() saying why, and is never written over.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // How long update() waits for the lock another process holds (base::kDefaultLockWait).
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    std::chrono::milliseconds lockWait() const { return lockWait_; }
    // false: the folder is not synced after a write (base::ReplaceOptions::syncFolder).
    void setFolderSync(bool on) { folderSync_ = on; }

    // One read. A missing, unreadable or damaged file, or a missing key, gives defaultValue.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // The whole file as it is now; an empty document when the file is missing.
    // ok (when given) is false when the file exists but cannot be read or is damaged.
    IniDocument read(bool* ok = nullptr) const;
    // "" when the file is missing or a readable settings file; otherwise why it cannot be used.
    QString check() const;

    // One write: update() with a single setValue().
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Read-modify-write under the file's lock (IniLock): reads the file afresh, lets
    // change() edit it and, when change() returns true and something changed, replaces
    // the file through base::ReplaceFile (written, synced and verified before the rename),
    // then reads it back and compares. Returns false when the lock, the read (a damaged
    // file too), the write or the check fails (errorString() says why; the file is then as
    // it was) or when change() returned false (nothing written). An exception from
    // change() passes through, nothing written.
    bool update(const std::function<bool(IniDocument&)>& change);

    // Why the last failing call failed.
    QString errorString() const { return error_; }

private:
    bool writeVerified(const QByteArray& bytes);

    QString path_;
    std::chrono::milliseconds lockWait_ = base::kDefaultLockWait;
    bool folderSync_ = true;
    mutable QString error_;
};

// The exclusive lock for read-modify-write cycles on a settings file: an
// open-file-description lock on a lock file beside it (path + ".lock"). It excludes
// other processes and other IniLock objects of this process alike, and is released
// when the object is destroyed or its process dies. Not re-entrant: a thread that
// holds it must not acquire it again through another object. The holder writes its
// host and process id into the lock file, so that a wait that gives up can name it.
class IniLock {
public:
    explicit IniLock(const QString& settingsPath, std::chrono::milliseconds wait = base::kDefaultLockWait);
    ~IniLock();
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

    // Waits at most the lock wait; false when the lock file cannot be opened or another
    // holder kept the lock all that time (errorString() names it).
    bool acquire();
    bool tryAcquire(); // false at once when another holder has it
    void release();
    bool isHeld() const { return held_; }
    QString errorString() const { return error_; }

    static QString lockPathFor(const QString& settingsPath) { return settingsPath + QStringLiteral(".lock"); }

private:
    bool lock(bool wait);

    QString settingsPath_;
    QString lockPath_;
    std::chrono::milliseconds wait_;
    int fd_ = -1;
    bool held_ = false;
    QString error_;
};

} // namespace lirma::ini
