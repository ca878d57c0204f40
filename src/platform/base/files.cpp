/*
 * Lays out the program's folders and gives Qt-path wrappers for copying, writing, moving and
 * deleting. Folders::ForProgram puts Data, Temp and TmpSQL below the program folder. ProgramFolder
 * takes that folder from LIRMA_HOME, from the executable's folder, or from the user data folder of
 * an installed layout. Copies and whole-file writes go through ReplaceFile, with paths converted
 * by toPath. DeleteFolder removes only real folders strictly inside the program folder, checking
 * both the cleaned and the canonical path.
 */
#include "platform/base/files.h"
#include "platform/base/atomic_file.h"
#include "platform/base/installed_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace lirma::base {

namespace {

QString join(const QString& folder, const QString& name)
{
    // Avoids a double slash when the folder already ends with '/'.
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

std::filesystem::path toPath(const QString& path)
{
#ifdef Q_OS_WIN
    // Windows paths go over as wide strings; elsewhere QFile::encodeName gives the local 8-bit
    // form of the name.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// True when `path` names something below `folder` (both clean and absolute), never the folder itself.
bool strictlyInside(const QString& path, const QString& folder)
{
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // With folder "/a/b", "/a/b/c" is accepted, while "/a/b" itself and "/a/bc" are refused.
    return path.size() > prefix.size() && path.startsWith(prefix, pathCase());
}

// A dangling link does not exist, yet it still takes up the name.
bool present(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

} // namespace

Folders Folders::ForProgram(const QString& program)
{
    Folders f;
    // Absolute and cleaned, so the prefix checks in DeleteFolder compare paths of the same form.
    f.program = QDir::cleanPath(QFileInfo(program).absoluteFilePath());
    f.localData = join(f.program, QStringLiteral("Data"));
    // data starts out as localData; createMissing creates localData, temp and sqlWork.
    f.data = f.localData;
    f.temp = join(f.program, QStringLiteral("Temp"));
    f.sqlWork = join(f.program, QStringLiteral("TmpSQL"));
    return f;
}

QString Folders::ProgramFolder()
{
    // A set LIRMA_HOME overrides every other source.
    const QString home = qEnvironmentVariable("LIRMA_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    QString executable;
    // applicationDirPath needs an application object; without one, Linux falls back to
    // /proc/self/exe.
    if (QCoreApplication::instance())
        executable = QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    if (executable.isEmpty()) {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        if (!exe.isEmpty())
            executable = QFileInfo(exe).absolutePath();
    }
#endif
    if (executable.isEmpty())
        return QDir::currentPath();
    const QString installed = InstalledProgramFolder(executable);
    // An installed layout moves the folder to the user's data location; otherwise the executable's
    // folder is used.
    return installed.isEmpty() ? executable : installed;
}

QString InstalledProgramFolder(const QString& executableFolder)
{
    // The marker file in ../share/lirma beside the executable folder shows an installed layout.
    if (!QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("../share/lirma/installed"))))
        return QString();
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location, the executable's folder is kept.
    if (userData.isEmpty())
        return QString();
    return QDir::cleanPath(userData + QStringLiteral("/lirma"));
}

bool Folders::createMissing() const
{
    QDir dir;
    bool ok = true;
    for (const QString& folder : {localData, temp, sqlWork})
        ok = dir.mkpath(folder) && ok;
    return ok;
}

// Joins onto data, not localData.
QString Folders::dataFile(const QString& fileName) const { return join(data, fileName); }

QString NextTempFile(const Folders& folders, const QString& name, const QString& extension)
{
    // Tries name0 to name100, 101 candidates. An existing file is removed and its name reused;
    // folders are skipped. Gives "" when none is free.
    for (int n = 0; n <= 100; ++n) {
        const QString path = join(folders.temp, name + QString::number(n) + extension);
        const QFileInfo info(path);
        if (!present(info))
            return path;
        if (!info.isDir() && QFile::remove(path))
            return path;
    }
    return {};
}

QString MakeWorkFolder(const Folders& folders, const QString& name)
{
    QDir dir;
    for (int n = 0; n < 50; ++n) {
        const QString path = join(folders.temp, name + QString::number(n));
        // An occupied name is cleared through DeleteFolder, so only folders inside the program
        // folder are ever removed.
        if (present(QFileInfo(path)) && !DeleteFolder(folders, path))
            continue;
        // The isDir check refuses a name that is occupied by something other than a folder.
        if (dir.mkpath(path) && QFileInfo(path).isDir())
            return path;
    }
    return {};
}

bool CopyFileReplacing(const QString& source, const QString& destination, QString* error, bool sync)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    ReplaceOptions options;
    options.sync = sync;
    struct stat st {};
    if (::fstat(in.handle(), &st) == 0)
        options.mode = int(st.st_mode & 07777); // the copy gets the source's permissions
    const ReplaceResult r = ReplaceFile(
        toPath(destination),
        [&](FileSink& sink) {
            QByteArray block(64 * 1024, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(block.data(), block.size());
                // A read error abandons the replacement through the sink, so ReplaceFile leaves
                // the destination untouched.
                if (n < 0) {
                    sink.fail(EIO, in.errorString().toStdString());
                    return false;
                }
                // End of file; returning true lets ReplaceFile go on to sync, compare and rename.
                if (n == 0)
                    return true;
                // A failed write already holds its reason in the sink, and ReplaceFile returns it.
                if (!sink.write(block.constData(), size_t(n)))
                    return false;
            }
        },
        options);
    return r ? true : fail(QString::fromStdString(r.reason));
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool syncFolder)
{
    ReplaceOptions options;
    // Only the folder sync is optional here; the file itself is still synced.
    options.syncFolder = syncFolder;
    const ReplaceResult r =
        ReplaceFile(toPath(path), std::string_view(bytes.constData(), size_t(bytes.size())), options);
    if (!r && error)
        *error = QString::fromStdString(r.reason);
    return bool(r);
}

bool MoveFile(const QString& source, const QString& destination)
{
    if (source.isEmpty() || destination.isEmpty() || !QFileInfo(source).isFile())
        return false;
    std::error_code ec;
    // When the rename fails for any reason, such as a different file system, the file is copied
    // and then the source removed.
    std::filesystem::rename(toPath(source), toPath(destination), ec);
    if (!ec)
        return true;
    if (!CopyFileReplacing(source, destination))
        return false;
    // If removing the source fails, the copy stays in place and false is returned.
    return QFile::remove(source);
}

bool DeleteFolder(const Folders& folders, const QString& path)
{
    // Relative paths are refused before any comparison is made.
    if (path.isEmpty() || folders.program.isEmpty() || QDir::isRelativePath(path) ||
        QDir::isRelativePath(folders.program))
        return false;
    const QString target = QDir::cleanPath(path);
    const QString program = QDir::cleanPath(folders.program);
    // The program folder itself can never be deleted, only something strictly below it.
    if (!strictlyInside(target, program))
        return false;

    const QFileInfo info(target);
    // Nothing at that path counts as success.
    if (!present(info))
        return true;
    // A link is refused: removing through it would empty whatever it points at.
    if (info.isSymLink() || !info.isDir())
        return false;
    // The real place must be inside the real program folder too (no link on the way out).
    const QString realProgram = QFileInfo(program).canonicalFilePath();
    // A path that cannot be resolved gives an empty canonical path and is refused.
    if (realProgram.isEmpty() || !strictlyInside(info.canonicalFilePath(), realProgram))
        return false;

    // removeRecursively deletes links found inside, never what they point at.
    return QDir(target).removeRecursively() && !present(QFileInfo(target));
}

} // namespace lirma::base
