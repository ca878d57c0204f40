/*
 * Saves the storage's data folder into one archive and puts an archive back in its place. Saving
 * copies the archivable files into a work folder while a storage transaction is open, clears one
 * byte in each ".dbf" copy and hands the copies to WriteArchive. Restoring extracts and checks the
 * whole archive into a work folder first, and only then calls SwapFolderContents, which moves the
 * current files into DataBAK and copies the members in, inside the database's exclusive
 * replacement callback. In both cases a local Cleanup object deletes the work folder on every
 * return path. The automatic backup builds its archive in a temporary file and then links or moves
 * it to a dated name, never over an existing file.
 */
#include "maintenance/backup.h"
#include "maintenance/folder_swap.h"

#include "maintenance/backup_texts.h"
#include "platform/base/files.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lirma::maintenance {
namespace {

// Every path comparison in this file goes through this, so "a/b/../c" and "a/c" compare equal; a
// relative path resolves against the current directory.
QString clean(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

bool sameOrInside(const QString& path, const QString& folder)
{
    const QString p = clean(path), f = clean(folder);
    // The added '/' keeps a sibling with the same prefix out: with folder "C:/Data", "C:/Data/x"
    // and "C:/Data" match but "C:/DataX" does not. A root such as "C:/" already ends in '/', so no
    // second one is added.
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

// A table copied into the snapshot loses its production-index flag: the index is not archived.
bool clearIndexFlag(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // A file too short to hold a byte at offset 28 is left as it is and counts as success.
    if (f.size() <= 28)
        return true;
    char flag = 0;
    if (!f.seek(28) || f.read(&flag, 1) != 1)
        return false;
    // An already clear flag is not rewritten.
    if (flag == 0)
        return true;
    const char zero = 0;
    return f.seek(28) && f.write(&zero, 1) == 1 && f.flush();
}

} // namespace

QStringList FolderFiles(const QString& folder)
{
    QStringList out;
    // Hidden and system files are listed too, sorted by name. That order carries over to
    // ArchivableFiles, and this same list is what SwapFolderContents moves out, so engine files
    // and ".lock" files stay in the data folder.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : entries)
        if (!info.isSymLink() && !storage::IsEngineFile(info.fileName().toStdString()) &&
            !info.fileName().endsWith(QLatin1String(".lock"), Qt::CaseInsensitive))
            out << info.absoluteFilePath();
    return out;
}


QStringList ArchivableFiles(const QString& folder)
{
    // Matches names ending in ".tmp", digits, "_", digits; for example "x.dbf.tmp12_3" is skipped.
    // It is tested on the lowercased name.
    static const QRegularExpression replacing(QStringLiteral("\\.tmp\\d+_\\d+$"));
    QStringList out;
    for (const QString& path : FolderFiles(folder)) {
        const QFileInfo info(path);
        const QString lower = info.fileName().toLower();
        if (info.size() <= 0 || lower.endsWith(QLatin1String(".mdx")) || replacing.match(lower).hasMatch())
            continue;
        out << path;
    }
    return out;
}

QString DataBakFolder(const base::Folders& folders) { return QDir(folders.program).filePath(QStringLiteral("DataBAK")); }

bool EmptyFolder(const base::Folders& folders, const QString& path)
{
    // A relative path, a blank path, or missing program or temp folders are refused before
    // anything is resolved.
    if (path.trimmed().isEmpty() || folders.program.isEmpty() || folders.temp.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QString target = clean(path);
    // sameOrInside(folders.data, target) refuses any target that is the data folder or contains
    // it, not only targets inside it.
    if (QDir(target).isRoot() || sameOrInside(folders.data, target) || sameOrInside(folders.localData, target))
        return false;
    // Only the temp folder, something below it, or DataBAK itself may be emptied.
    if (!sameOrInside(target, folders.temp) && target != clean(DataBakFolder(folders)))
        return false;
    if (!base::DeleteFolder(folders, target))
        return false;
    // The folder is deleted whole and then made again, so on success it exists and is empty.
    return QDir().mkpath(target);
}

BackupResult CreateArchive(storage::Database& db, const base::Folders& folders, const QString& path,
                           const std::function<void()>& step)
{
    BackupResult result;
    const QString work = base::MakeWorkFolder(folders, QStringLiteral("SaveRA"));
    if (work.isEmpty()) {
        result.status = BackupResult::NoWorkFolder;
        result.error = QStringLiteral("nu pot face folderul de lucru");
        return result;
    }
    // Declared right after the work folder exists, so every later return, including those from the
    // catch, deletes it.
    struct Cleanup {
        const base::Folders& folders;
        QString work;
        ~Cleanup() { base::DeleteFolder(folders, work); }
    } cleanup{folders, work};

    QStringList copies;
    try {
        // The write lock keeps every commit out while the files are copied: the snapshot is one
        // state of the database. Nothing is written, so the transaction is rolled back.
        storage::Transaction hold(db);
        // Each copy keeps its original file name, which later becomes the member name.
        for (const QString& file : ArchivableFiles(QString::fromStdString(db.dataFolder().string()))) {
            const QString copy = QDir(work).filePath(QFileInfo(file).fileName());
            QString why;
            if (!base::CopyFileReplacing(file, copy, &why, false)) {
                result.error = QFileInfo(file).fileName() + QStringLiteral(": ") + why;
                return result;
            }
            // Only the copies of ".dbf" files are changed; the files in the data folder are not.
            if (copy.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) && !clearIndexFlag(copy)) {
                result.error = QFileInfo(file).fileName() + QStringLiteral(": nu pot scrie copia");
                return result;
            }
            copies << copy;
        }
        // Reached only after every file was copied. Every error path below leaves status at its
        // default Failed.
        hold.rollback();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    // A data folder with nothing to archive is an error, not an empty archive.
    if (copies.isEmpty()) {
        result.error = QStringLiteral("folderul de date nu contine nimic de salvat");
        return result;
    }
    const ArchiveResult written = WriteArchive(path, copies, step);
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    result.members = written.members;
    result.status = BackupResult::Saved;
    return result;
}

RestoreResult RestoreArchive(storage::Database& db, const base::Folders& folders, const QString& archive,
                             const std::function<void()>& step)
{
    RestoreResult result;
    const QString work = base::MakeWorkFolder(folders, QStringLiteral("GMT"));
    if (work.isEmpty()) {
        result.status = RestoreResult::NoWorkFolder;
        return result;
    }
    struct Cleanup {
        const base::Folders& folders;
        QString work;
        ~Cleanup() { base::DeleteFolder(folders, work); }
    } cleanup{folders, work};

    // The whole archive is read and checked before anything of the data folder is touched.
    const ArchiveResult extracted = ExtractArchive(archive, work, step);
    // An archive that reads without error but has no members is also refused, so a restore never
    // moves the data folder out for nothing.
    if (!extracted.ok || extracted.members.empty()) {
        result.status = RestoreResult::BadArchive;
        result.error = extracted.error;
        return result;
    }

    const SwapResult swap = SwapFolderContents(db, folders, work, DataBakFolder(folders), extracted.members);
    if (swap.status != SwapResult::Swapped) {
        result.error = swap.error;
        // Any swap status other than InUse and Failed is reported as RollbackFailed.
        result.status = swap.status == SwapResult::InUse    ? RestoreResult::InUse
                        : swap.status == SwapResult::Failed ? RestoreResult::Failed
                                                            : RestoreResult::RollbackFailed;
        return result;
    }
    result.members = extracted.members;
    result.status = RestoreResult::Restored;
    return result;
}

SwapResult SwapFolderContents(storage::Database& db, const base::Folders& folders, const QString& source,
                              const QString& keep, const std::vector<ArchiveMember>& members)
{
    SwapResult result;
    const QString data = QString::fromStdString(db.dataFolder().string());
    QStringList moved;  // files of the data folder now in `keep`
    QStringList copied; // files of `source` now in the data folder
    // Copies are removed before the moves back, because a member and a moved file can share a name
    // and the moved file returns to that same path. Every step is tried even after a failure; the
    // result is true only if all of them worked.
    auto undo = [&]() {
        bool ok = true;
        for (const QString& file : copied)
            ok = QFile::remove(file) && ok;
        for (const QString& file : moved)
            ok = base::MoveFile(QDir(keep).filePath(QFileInfo(file).fileName()), file) && ok;
        return ok;
    };
    // If the callback never ran, the failure is reported as InUse. rolledBack tells whether undo
    // put everything back.
    bool started = false, rolledBack = false;
    try {
        db.replaceFilesExclusively([&] {
            started = true;
            try {
                // keep must pass EmptyFolder's checks; a keep outside the temp folder and DataBAK
                // throws before any file is moved.
                if (!QDir().mkpath(keep) || !EmptyFolder(folders, keep))
                    throw std::runtime_error("nu pot goli folderul " + keep.toStdString());
                for (const QString& file : FolderFiles(data)) {
                    if (!base::MoveFile(file, QDir(keep).filePath(QFileInfo(file).fileName()))) {
                        result.error = QStringLiteral("nu pot muta ") + QFileInfo(file).fileName();
                        throw std::runtime_error(result.error.toStdString());
                    }
                    moved << file;
                }
                for (const ArchiveMember& m : members) {
                    const QString target = QDir(data).filePath(m.name);
                    QString why;
                    // Members are copied rather than moved out of `source`, which is the caller's
                    // work folder and is deleted afterwards.
                    if (!base::CopyFileReplacing(QDir(source).filePath(m.name), target, &why)) {
                        result.error = m.name + QStringLiteral(": ") + why;
                        throw std::runtime_error(result.error.toStdString());
                    }
                    copied << target;
                }
            } catch (...) {
                // Put back under the same lock: nobody sees the folder half-replaced.
                rolledBack = undo();
                // The rethrow reaches the outer catch after the rollback has run under the lock.
                throw;
            }
        });
    } catch (const std::exception& e) {
        // A specific message set before the throw is kept; only otherwise does the exception text
        // become the error.
        if (result.error.isEmpty())
            result.error = QString::fromUtf8(e.what());
        if (!started)
            result.status = SwapResult::InUse;
        else
            result.status = rolledBack ? SwapResult::Failed : SwapResult::RollbackFailed;
        return result;
    }
    result.status = SwapResult::Swapped;
    return result;
}

bool OtherInstanceRunning(const QString& programFolder)
{
    QLockFile lock(QDir(programFolder).filePath(QStringLiteral("Lirma.lock")));
    lock.setStaleLockTime(0);
    // tryLock(0) tries once without waiting. Getting the lock means no other instance holds it, so
    // it is released at once.
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    // Only LockFailedError counts as another instance; any other lock error reports false.
    return lock.error() == QLockFile::LockFailedError;
}

QString RunAutoBackup(storage::Database& db, const base::Folders& folders, const QString& backupFolder,
                      const QDate& today)
{
    auto failed = [] {
        ui::ShowMessage(text::AutoBackupErrorTitle(), text::AutoBackupError(), ui::BtnOk, ui::KindEroare);
        return QString();
    };
    if (backupFolder.trimmed().isEmpty() || !QDir().mkpath(backupFolder))
        return failed();
    const QString temp = base::NextTempFile(folders, QStringLiteral("TmpSv"), QStringLiteral(".sav"));
    if (temp.isEmpty())
        return failed();
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::SavingData());
    // The range is at least 1, so an empty data folder still gives the bar a valid maximum.
    progress.setMaximum(std::max<int>(1, int(ArchivableFiles(folders.data).size())));
    progress.Begin();
    const BackupResult r = CreateArchive(db, folders, temp, [&] { progress.Step(); });
    progress.End();
    if (!r.ok()) {
        QFile::remove(temp);
        return failed();
    }
    // The name is taken at the last moment and the move never replaces: two closings of the same
    // day on two workstations keep both archives.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = AutoBackupName(backupFolder, today);
        std::error_code ec;
        std::filesystem::create_hard_link(QFile::encodeName(temp).toStdString(), QFile::encodeName(name).toStdString(), ec);
        if (!ec) {
            // The link now holds the archive, so the temporary name can go.
            QFile::remove(temp);
            return name;
        }
        if (ec != std::errc::file_exists) {
            // Another file system (a network folder): copied, never over an existing file.
            if (QFileInfo::exists(name))
                continue;
            if (base::MoveFile(temp, name))
                return name;
            // A failed move ends the attempts; the temporary file is removed and the user is told.
            break;
        }
    }
    QFile::remove(temp);
    return failed();
}

QString AutoBackupName(const QString& folder, const QDate& day)
{
    // The names are folder + "/" + date as ddMMyyyy + "_" + n + ".l24". The first free n is
    // returned, so with "_0" taken the result ends in "_1.l24".
    const QString stem = QDir(folder).filePath(day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_"));
    for (int n = 0;; ++n) {
        const QString name = stem + QString::number(n) + QString::fromLatin1(kArchiveExtension);
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace lirma::maintenance
