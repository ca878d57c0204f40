/*
 * Tests the folder layout and file helpers of the base library. Folders derives every work folder
 * from one program folder, taken from LIRMA_HOME or from the running executable. NextTempFile and
 * MakeWorkFolder pick numbered names inside the temporary folder. MoveFile and CopyFileReplacing
 * must leave both sides intact when they fail, including on a size limit or across file systems.
 * DeleteFolder must refuse any path not strictly inside the program folder and must never follow
 * links.
 */
#include "platform/base/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <vector>

using namespace lirma::base;

namespace {

// Creates missing parent folders first, so callers can write into nested paths in one call.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(content), content.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills the buffer with deterministic, varying bytes, so a copy that is cut short or out of order
// does not compare equal.
QByteArray pattern(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i * 31 % 251);
    return b;
}

// A program folder in a fresh temporary directory, with room beside it for
// things that must survive (a sibling folder with a similar name, an outside folder).
class FilesTest : public ::testing::Test {
protected:
    // Every test gets a fresh root holding the program folder "prog", leaving room beside it for
    // sibling and outside folders that must survive.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folders = Folders::ForProgram(root.filePath("prog"));
        // createMissing makes the derived work folders, which the following tests rely on.
        ASSERT_TRUE(folders.createMissing());
    }
    QString at(const QString& relative) const { return root.filePath(relative); }

    QTemporaryDir root;
    Folders folders;
};

} // namespace

TEST(Folders, DerivedFromTheProgramFolder)
{
    // Dots and the trailing separator are cleaned away; data starts equal to localData, and
    // isLocal stays true only while the two match.
    const Folders f = Folders::ForProgram("/opt/lirma/./bin/../");
    EXPECT_EQ(f.program, "/opt/lirma");
    EXPECT_EQ(f.localData, "/opt/lirma/Data");
    EXPECT_EQ(f.data, "/opt/lirma/Data");
    EXPECT_EQ(f.temp, "/opt/lirma/Temp");
    EXPECT_EQ(f.sqlWork, "/opt/lirma/TmpSQL");
    EXPECT_TRUE(f.isLocal());
    EXPECT_EQ(f.dataFile("Gospodar.dbf"), "/opt/lirma/Data/Gospodar.dbf");

    Folders server = f;
    server.data = "/mnt/server/Data";
    EXPECT_FALSE(server.isLocal());
    EXPECT_EQ(server.dataFile("Gospodar.dbf"), "/mnt/server/Data/Gospodar.dbf");
}

TEST(Folders, ProgramFolderFromEnvironmentOrExecutable)
{
    // The variable's old value and whether it was set at all are saved, so the test can put the
    // environment back exactly.
    const QByteArray saved = qgetenv("LIRMA_HOME");
    const bool had = qEnvironmentVariableIsSet("LIRMA_HOME");

    // The trailing separator of the variable's value is dropped.
    qputenv("LIRMA_HOME", "/srv/lirma/home/");
    EXPECT_EQ(Folders::ProgramFolder(), "/srv/lirma/home");
    EXPECT_EQ(Folders::Detect().temp, "/srv/lirma/home/Temp");

    qunsetenv("LIRMA_HOME");
    // Without the variable, and also when it is set but empty, the folder is that of the canonical
    // path of the running executable.
    const QString exeFolder = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
    EXPECT_EQ(Folders::ProgramFolder(), exeFolder);
    qputenv("LIRMA_HOME", "");
    EXPECT_EQ(Folders::ProgramFolder(), exeFolder);

    if (had)
        qputenv("LIRMA_HOME", saved);
    else
        qunsetenv("LIRMA_HOME");
}

TEST_F(FilesTest, CreateMissingMakesTheWorkFolders)
{
    for (const QString& f : {folders.localData, folders.temp, folders.sqlWork})
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
}

// Names are prefix, a number and suffix inside the temporary folder, tried from 0 upward; an
// existing file under a name is deleted and the name reused.
TEST_F(FilesTest, NextTempFileTakesTheFirstFreeOrDeletableName)
{
    const QString u0 = folders.temp + "/U0.dbf";
    EXPECT_EQ(NextTempFile(folders, "U", ".dbf"), u0);

    writeFile(u0, "old work table");
    EXPECT_EQ(NextTempFile(folders, "U", ".dbf"), u0);
    EXPECT_FALSE(QFileInfo::exists(u0)) << "a reusable name is freed";

    // A name taken by something that cannot be deleted as a file is skipped.
    QDir().mkpath(u0);
    QDir().mkpath(folders.temp + "/U1.dbf");
    EXPECT_EQ(NextTempFile(folders, "U", ".dbf"), folders.temp + "/U2.dbf");
    EXPECT_EQ(NextTempFile(folders, "Chitanta", ".rtf"), folders.temp + "/Chitanta0.rtf");
}

// Numbers 0 through 100, 101 names in all, are tried; when all are blocked the result is an empty
// string, and freeing the last one makes it usable again.
TEST_F(FilesTest, NextTempFileGivesEmptyWhenAll101NamesAreTaken)
{
    for (int n = 0; n <= 100; ++n)
        QDir().mkpath(folders.temp + QStringLiteral("/Comp%1.dbf").arg(n));
    EXPECT_EQ(NextTempFile(folders, "Comp", ".dbf"), QString());
    QDir(folders.temp + "/Comp100.dbf").removeRecursively();
    EXPECT_EQ(NextTempFile(folders, "Comp", ".dbf"), folders.temp + "/Comp100.dbf");
}

// Returns the folder named prefix plus 0 and, if it already exists, empties it of everything,
// nested folders included.
TEST_F(FilesTest, MakeWorkFolderEmptiesAnExistingFolder)
{
    const QString work = folders.temp + "/SaveRA0";
    EXPECT_EQ(MakeWorkFolder(folders, "SaveRA"), work);
    EXPECT_TRUE(QFileInfo(work).isDir());

    writeFile(work + "/Gospodar.dbf", "x");
    writeFile(work + "/sub/deeper/Pag1.dbf", "y");
    // A link inside the old folder must go without touching what it points at.
    writeFile(at("outside/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(at("outside"), work + "/link"));

    EXPECT_EQ(MakeWorkFolder(folders, "SaveRA"), work);
    // Hidden and system entries are counted too, so nothing of any kind may remain.
    EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(readFile(at("outside/keep.txt")), "keep");
}

TEST_F(FilesTest, MakeWorkFolderSkipsUnusableNames)
{
    writeFile(folders.temp + "/GMT0", "a file, not a folder");
    // A plain file under a candidate name is skipped and left as it was.
    EXPECT_EQ(MakeWorkFolder(folders, "GMT"), folders.temp + "/GMT1");
    EXPECT_EQ(readFile(folders.temp + "/GMT0"), "a file, not a folder");

    for (int n = 0; n < 50; ++n)
        writeFile(folders.temp + QStringLiteral("/Full%1").arg(n), "x");
    // With files under the numbers 0 through 49 no folder is made, so at most 50 names are tried.
    EXPECT_EQ(MakeWorkFolder(folders, "Full"), QString());
}

TEST_F(FilesTest, MoveFileRenamesAndReplaces)
{
    const QString src = folders.temp + "/TmpSv0.sav";
    const QString dst = at("backup/arhiva.l24");
    QDir().mkpath(at("backup"));
    writeFile(src, pattern(5000));
    writeFile(dst, "older archive");

    // An existing destination is replaced.
    EXPECT_TRUE(MoveFile(src, dst));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(readFile(dst), pattern(5000));
}

TEST_F(FilesTest, MoveFileRefusalsKeepBothSides)
{
    const QString src = folders.temp + "/a.tmp";
    writeFile(src, "source");
    QDir().mkpath(at("adir"));
    writeFile(at("adir/inside"), "inside");

    struct Case {
        const char* what;
        QString source;
        QString destination;
    };
    // Each case must fail without touching the source or the file inside adir; the checks after
    // the loop also show no new destination was created.
    const std::vector<Case> cases = {
        {"missing source", folders.temp + "/none.tmp", at("x.tmp")},
        {"destination folder missing", src, at("no/such/folder/x.tmp")},
        {"destination is a folder", src, at("adir")},
        {"source is a folder", at("adir"), at("y.tmp")},
        {"empty source", QString(), at("z.tmp")},
        {"empty destination", src, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MoveFile(c.source, c.destination)) << c.what;
        EXPECT_EQ(readFile(src), "source") << c.what;
        EXPECT_EQ(readFile(at("adir/inside")), "inside") << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(at("x.tmp")));
    EXPECT_FALSE(QFileInfo::exists(at("y.tmp")));
}

// Writes fail with EFBIG past the limit, as a full disk would, while the test
// keeps running (the signal that would end it is ignored meanwhile).
class FileSizeLimit {
public:
    // Only the soft limit changes. SIGXFSZ is ignored meanwhile, so a write past the limit fails
    // with EFBIG instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the previous signal handler on scope exit, so the writes that follow
    // run without a limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(FilesTest, CopyThatFailsPartWayLeavesNoPartialDestination)
{
    const QString src = folders.temp + "/big.sav";
    // The 1 MiB source is written before the 200 KiB limit takes effect, so the copy fails part
    // way through writing.
    writeFile(src, pattern(1 << 20));
    QDir().mkpath(at("dest"));
    const QString fresh = at("dest/new.l24");
    const QString existing = at("dest/old.l24");
    writeFile(existing, "the previous archive");

    {
        FileSizeLimit limit(200 * 1024);
        EXPECT_FALSE(CopyFileReplacing(src, fresh));
        EXPECT_FALSE(CopyFileReplacing(src, existing));
    }
    // Neither the new name nor any temporary file may remain, and the existing destination keeps
    // its old content.
    EXPECT_FALSE(QFileInfo::exists(fresh)) << "no partial destination";
    EXPECT_EQ(readFile(existing), "the previous archive");
    EXPECT_EQ(QDir(at("dest")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.l24"}) << "no leftovers";
    EXPECT_EQ(readFile(src), pattern(1 << 20));

    // With the limit lifted the same copy succeeds, which shows the failures came only from the
    // limit.
    EXPECT_TRUE(CopyFileReplacing(src, existing));
    EXPECT_EQ(readFile(existing), pattern(1 << 20));
    EXPECT_EQ(readFile(src), pattern(1 << 20));
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesAndFailsCleanly)
{
    // /dev/shm is a memory file system: a rename from there to the test folder cannot work.
    struct stat shm {
    }, here{};
    // Comparing device numbers tells whether /dev/shm really is another file system; if not, a
    // rename would succeed and the copy path would not be tested.
    if (stat("/dev/shm", &shm) != 0 || stat(QFile::encodeName(root.path()).constData(), &here) != 0 ||
        shm.st_dev == here.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    QTemporaryDir other("/dev/shm/lirma-base-XXXXXX");
    ASSERT_TRUE(other.isValid());

    const QString src = other.filePath("TmpSv0.sav");
    const QString dst = at("arhiva.l24");
    writeFile(src, pattern(1 << 20));
    writeFile(dst, "older");
    {
        // The move must then go through a copy, which fails under this 100 KiB limit; the source
        // must stay and the destination keep its old content.
        FileSizeLimit limit(100 * 1024);
        EXPECT_FALSE(MoveFile(src, dst));
    }
    EXPECT_EQ(readFile(dst), "older");
    EXPECT_EQ(readFile(src), pattern(1 << 20));
    // Only files are listed, so the program folder under the root is not counted.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"arhiva.l24"});

    EXPECT_TRUE(MoveFile(src, dst));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(readFile(dst), pattern(1 << 20));
}

TEST_F(FilesTest, DeleteFolderRefusesAnythingNotStrictlyInsideTheProgramFolder)
{
    writeFile(folders.program + "/keep.txt", "p");
    writeFile(at("prog2/keep.txt"), "sibling");
    writeFile(at("outside/keep.txt"), "outside");
    writeFile(at("outside/sub/keep.txt"), "outside sub");
    writeFile(folders.program + "/afile", "a file");
    writeFile(folders.temp + "/Work0/keep.txt", "w");
    ASSERT_TRUE(QFile::link(at("outside"), folders.program + "/linkOut"));
    ASSERT_TRUE(QFile::link(at("outside"), folders.temp + "/linkTemp"));

    struct Case {
        const char* what;
        QString path;
    };
    // The program folder itself, in any spelling, is refused, as are paths outside it, a sibling
    // whose name merely starts the same, relative or empty paths, a file, and any link or path
    // through a link, even one lying inside the temporary folder.
    const std::vector<Case> cases = {
        {"the program folder", folders.program},
        {"the program folder with a separator", folders.program + "/"},
        {"the program folder through dots", folders.temp + "/.."},
        {"its parent", root.path()},
        {"the file system root", "/"},
        {"a sibling sharing the name's start", at("prog2")},
        {"an escape through ..", folders.temp + "/../../outside"},
        {"a relative path", "prog/Temp/Work0"},
        {"an empty path", QString()},
        {"a file, not a folder", folders.program + "/afile"},
        {"a link to a folder outside", folders.program + "/linkOut"},
        {"a link inside the temporary folder", folders.temp + "/linkTemp"},
        {"a folder reached through a link", folders.program + "/linkOut/sub"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DeleteFolder(folders, c.path)) << c.what;

    Folders noProgram = folders;
    noProgram.program.clear();
    // With no program folder set, every deletion is refused, even of a path that would otherwise
    // be allowed.
    EXPECT_FALSE(DeleteFolder(noProgram, folders.temp + "/Work0"));

    EXPECT_EQ(readFile(folders.program + "/keep.txt"), "p");
    EXPECT_EQ(readFile(at("prog2/keep.txt")), "sibling");
    EXPECT_EQ(readFile(at("outside/keep.txt")), "outside");
    EXPECT_EQ(readFile(at("outside/sub/keep.txt")), "outside sub");
    EXPECT_EQ(readFile(folders.program + "/afile"), "a file");
    EXPECT_EQ(readFile(folders.temp + "/Work0/keep.txt"), "w");
    EXPECT_TRUE(QFileInfo(folders.program + "/linkOut").isSymLink());
}

TEST_F(FilesTest, DeleteFolderRemovesAFolderInsideWithItsContent)
{
    writeFile(folders.temp + "/Work0/a.dbf", "a");
    writeFile(folders.temp + "/Work0/sub/b.dbf", "b");
    writeFile(folders.temp + "/.hidden", "h");
    writeFile(at("outside/keep.txt"), "outside");
    ASSERT_TRUE(QFile::link(at("outside"), folders.temp + "/Work0/sub/link"));

    // A trailing separator is accepted; content is removed with the folder, and the link inside is
    // removed without touching its target.
    EXPECT_TRUE(DeleteFolder(folders, folders.temp + "/Work0/"));
    EXPECT_FALSE(QFileInfo::exists(folders.temp + "/Work0"));
    EXPECT_EQ(readFile(at("outside/keep.txt")), "outside");

    // A folder that does not exist counts as success.
    EXPECT_TRUE(DeleteFolder(folders, folders.temp + "/NeverMade")) << "a missing folder is already gone";
    // The temporary and SQL work folders themselves can be deleted, while the local data folder
    // beside them stays.
    EXPECT_TRUE(DeleteFolder(folders, folders.temp));
    EXPECT_TRUE(DeleteFolder(folders, folders.sqlWork));
    EXPECT_FALSE(QFileInfo::exists(folders.temp));
    EXPECT_FALSE(QFileInfo::exists(folders.sqlWork));
    EXPECT_TRUE(QFileInfo(folders.localData).isDir());
}
