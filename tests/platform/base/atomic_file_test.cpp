// Replacing a file: a write, sync or rename that fails, or a write that is lost, leaves the old
// file as it was and says why; on a real full file system too.
#include "platform/base/atomic_file.h"
#include "platform/base/files.h"

#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace lirma::base;

namespace {

// Returns the marker "<missing>" when the file cannot be opened, so a file that vanished never
// compares equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Uses ASSERT inside a void helper, so a failed open or short write ends only this helper; the
// calling test goes on and fails later on the content check.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Switches injection off again whatever the test does.
struct FaultHook {
    // The hook stays installed for the whole scope, and every ReplaceFile or WriteFileAtomically
    // call made meanwhile consults it.
    explicit FaultHook(ReplaceFaultHook hook) { SetReplaceFaultHook(std::move(hook)); }
    // An empty hook switches injection off; because this runs on scope exit, the fault-free write
    // at the end of each case sees normal behaviour.
    ~FaultHook() { SetReplaceFaultHook({}); }
};

} // namespace

// Each case injects one fault at one step and expects failure, the given reason fragment, an
// untouched old file and no stray files in the folder.
TEST(ReplaceFile, AnyFailingStepLeavesTheOldFileAndSaysWhy)
{
    struct Case {
        const char* what;
        ReplaceStep step;
        // A fault pairs a kind with an errno value; Lose with 0 drops the written data without
        // reporting any error, so only a later check of the content can notice it.
        ReplaceFault fault;
        std::string reason; // part of the reason given
    };
    const std::vector<Case> cases = {
        {"no space at the first write", ReplaceStep::Write, {ReplaceFault::Fail, ENOSPC}, "spatiu insuficient pe disc"},
        {"a write lost without an error", ReplaceStep::Write, {ReplaceFault::Lose, 0}, "nu contine ce s-a scris"},
        {"the sync fails", ReplaceStep::Sync, {ReplaceFault::Fail, EIO}, "eroare de citire sau scriere"},
        {"the rename fails", ReplaceStep::Rename, {ReplaceFault::Fail, EACCES}, "acces interzis"},
    };
    // Each case gets its own temporary directory, so files left behind by one case cannot be
    // blamed on another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString old = dir.filePath("Lirma.set");
        writeFile(old, "[SERVER]\r\nIDGOS=41\r\n");
        const QString fresh = dir.filePath("nou.xlsx");
        {
            // The hook is asked at every step with the target path; only the step under test gets
            // the fault, and every other step gets a default-constructed ReplaceFault.
            FaultHook hook([&](ReplaceStep step, const std::filesystem::path&) {
                return step == c.step ? c.fault : ReplaceFault{};
            });
            // Both an existing target and a name that does not exist yet must fail the same way;
            // the entry listing below also proves the new name was never created.
            for (const QString& path : {old, fresh}) {
                // QFile::encodeName gives the local 8-bit bytes of the file name, which is what
                // the std::string path interface takes.
                const ReplaceResult r = ReplaceFile(QFile::encodeName(path).toStdString(), std::string(600, 'a'));
                EXPECT_FALSE(r.ok());
                EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
            }
            QString why;
            // The Qt-level wrapper must fail for the same fault and pass the same reason text out
            // through the QString pointer.
            EXPECT_FALSE(WriteFileAtomically(old, QByteArray(600, 'b'), &why));
            EXPECT_TRUE(why.contains(QString::fromStdString(c.reason))) << why.toStdString();
        }
        EXPECT_EQ(readFile(old), "[SERVER]\r\nIDGOS=41\r\n");
        // QDir::Hidden is included so that a temporary file whose name starts with a dot would
        // also show up as a leftover.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lirma.set"}) << "no leftovers";

        // Without the fault the same call replaces the file.
        ASSERT_TRUE(WriteFileAtomically(old, "[SERVER]\r\nIDGOS=42\r\n"));
        EXPECT_EQ(readFile(old), "[SERVER]\r\nIDGOS=42\r\n");
    }
}

TEST(ReplaceFile, KeepsThePermissionsOfTheFileReplacedAndRefusesAnExistingOneWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lirma.set");
    writeFile(path, "old");
    // A mode set on purpose before the replace, so the check below shows it was carried over to
    // the new file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the permission bits are compared; the file-type bits of st_mode are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0664u);

    ReplaceOptions create;
    // With mustNotExist set, an existing target is refused with EEXIST and left as it was, while a
    // new name is created normally.
    create.mustNotExist = true;
    const ReplaceResult refused = ReplaceFile(QFile::encodeName(path).toStdString(), "other", create);
    EXPECT_EQ(refused.error, EEXIST);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_TRUE(ReplaceFile(QFile::encodeName(dir.filePath("Gospodar.dbf")).toStdString(), "table", create).ok());
    EXPECT_EQ(readFile(dir.filePath("Gospodar.dbf")), "table");
}

// What happened to the settings file of an office: on a full disk a buffered writer reported
// success and left an empty file. The replacement here fails and keeps the old content.
TEST(ReplaceFile, FullFileSystemKeepsTheOldContent)
{
    lirma::test::SmallFileSystem fs;
    // Mounting may need rights the test run does not have, so the test is skipped rather than
    // failed.
    if (!fs.mounted())
        GTEST_SKIP() << "cannot mount a small file system: " << fs.whyNot().toStdString();
    const QString path = fs.filePath("Lirma.set");
    const QByteArray old = "[SERVER]\r\nIDGOS=41\r\nIDANUL=7\r\n";
    writeFile(path, old);
    // After fill() the folder also holds a file named "filler", as the listing below expects.
    ASSERT_TRUE(fs.fill());

    QString why;
    EXPECT_FALSE(WriteFileAtomically(path, QByteArray(600, 'x'), &why));
    // Here the whole reason is compared, not just a fragment, since the failure comes from the
    // real file system.
    EXPECT_EQ(why, "spatiu insuficient pe disc");
    EXPECT_EQ(readFile(path), old);
    // Copying onto a new name on the full file system fails with the same reason and must not
    // leave a partial copy.
    EXPECT_FALSE(CopyFileReplacing(path, fs.filePath("copie.set"), &why));
    EXPECT_EQ(why, "spatiu insuficient pe disc");
    QStringList files = QDir(fs.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"Lirma.set", "filler"})) << "no leftovers";

    // Removing the filler frees space, so the same write now succeeds, which shows the earlier
    // failures came only from the lack of room.
    ASSERT_TRUE(QFile::remove(fs.filePath("filler")));
    EXPECT_TRUE(WriteFileAtomically(path, QByteArray(600, 'x'), &why)) << why.toStdString();
    EXPECT_EQ(readFile(path), QByteArray(600, 'x'));
}
