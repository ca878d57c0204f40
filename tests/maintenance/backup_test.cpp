// Backup and restore of a data folder: what the archive holds, the restore that gives the tables
// back byte for byte, and the restores that must change nothing (a bad archive, a fault half-way,
// a folder another workstation holds).
#include "archive_support.h"
#include "support/program_folder.h"

#include "maintenance/backup.h"
#include "platform/base/atomic_file.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cerrno>

using namespace lirma;
using namespace lirma::maintenance;
using lirma::test::FolderBytes;

namespace {

// Backup and restore are tested over a data folder opened by ProgramFolderFixture. SetUp adds two
// taxpayers, a Pag8 row and a setting. DataFiles snapshots the folder's bytes without the engine's
// lock and journal files. Tests compare snapshots with test::Differences, which names every file
// that changed, appeared or vanished. The replace fault hook set with base::SetReplaceFaultHook is
// process-wide, so TearDown clears it even when an ASSERT ends a test early. Further tests cover
// the refusals of EmptyFolder and the day-numbered names of RunAutoBackup.
class BackupTest : public lirma::test::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder();
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (1, 'VALEA', '1', 'POPESCU ION', 'FIZICA')");
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (2, 'VALEA', '2', 'ENE ANA', 'FIZICA')");
        db->exec("INSERT INTO Pag8 (IDGOS, LIN1, PEN1) VALUES (1, 300, 45)");
        // Writing the setting gives Lirma.set content, and the test below expects that file among
        // the archived ones.
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDGOS", "3"));
    }
    void TearDown() override { base::SetReplaceFaultHook({}); }

    QString archive() const { return dir.filePath("salvare.l24"); }
    int64_t taxpayers() { return db->scalar("SELECT COUNT(*) FROM Gospodar").toInt(); }

    // Files of the data folder that a restore gives back (the storage engine's own files aside).
    std::map<QString, std::string> DataFiles()
    {
        // The map's keys are compared exactly, so only these lower-case spellings are dropped.
        auto files = FolderBytes(folders.data);
        files.erase("lirma.lck");
        files.erase("lirma.jnl");
        return files;
    }
};

} // namespace

TEST_F(BackupTest, ArchiveHoldsTheFilesWithContentButNotIndexesNorTheEnginesOwn)
{
    ASSERT_TRUE(test::WriteBytes(QDir(folders.data).filePath("Gospodar.mdx"), "index"));
    ASSERT_TRUE(test::WriteBytes(QDir(folders.data).filePath("gol.txt"), ""));
    ASSERT_TRUE(test::WriteBytes(QDir(folders.data).filePath("lirma.jnl"), "journal"));
    // A table whose production-index flag is set: the archive's copy has it cleared.
    std::string gospodar = test::ReadBytes(QDir(folders.data).filePath("Gospodar.dbf"));
    // Byte 28 of the table header is set here. The archived copy must show 0 there, while the file
    // on disk keeps the 1.
    gospodar[28] = 1;
    ASSERT_TRUE(test::WriteBytes(QDir(folders.data).filePath("Gospodar.dbf"), gospodar));

    // Full paths are returned, so they are matched with filePath and not with bare names.
    const QStringList files = ArchivableFiles(folders.data);
    for (const QString& f : files) {
        const QString name = QFileInfo(f).fileName().toLower();
        EXPECT_FALSE(name.endsWith(".mdx") || name == "gol.txt" || name == "lirma.lck" || name == "lirma.jnl")
            << name.toStdString();
    }
    EXPECT_TRUE(files.contains(QDir(folders.data).filePath("Gospodar.dbf")));
    EXPECT_TRUE(files.contains(QDir(folders.data).filePath("Lirma.set")));
    // Not a real journal: the storage would roll it back.
    QFile::remove(QDir(folders.data).filePath("lirma.jnl"));

    // The archive holds exactly the listed files, so the member count equals the list's size.
    const BackupResult r = CreateArchive(*db, folders, archive());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.members.size(), size_t(files.size()));
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    ASSERT_TRUE(ExtractArchive(archive(), out).ok);
    const auto extracted = FolderBytes(out);
    std::string expected = gospodar;
    expected[28] = 0;
    EXPECT_EQ(extracted.at("Gospodar.dbf"), expected);
    EXPECT_EQ(extracted.size(), size_t(files.size()));
    // The work folder of the snapshot is gone.
    EXPECT_TRUE(QDir(folders.temp).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BackupTest, RestoreGivesTheTablesBackAndKeepsTheReplacedFilesInDataBak)
{
    // This snapshot is the state the restore must bring back.
    const auto before = DataFiles();
    ASSERT_TRUE(CreateArchive(*db, folders, archive()).ok());

    db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (3, 'VALEA', '3', 'DOBRE DAN', 'FIZICA')");
    db->exec("UPDATE Pag8 SET LIN1 = 0 WHERE IDGOS = 1");
    // A file that is not in the archive must leave the data folder. It then shows up in DataBAK
    // together with the files that were replaced.
    ASSERT_TRUE(test::WriteBytes(QDir(folders.data).filePath("nou.txt"), "after the backup"));
    auto changed = DataFiles();

    const RestoreResult r = RestoreArchive(*db, folders, archive());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(test::Differences(DataFiles(), before), std::vector<std::string>{});
    // The open database sees the restored tables at once.
    EXPECT_EQ(taxpayers(), 2);
    // LIN1 was set to 0 after the backup and must read 300 again.
    EXPECT_EQ(db->scalar("SELECT LIN1 FROM Pag8 WHERE IDGOS = 1").toInt(), 300);
    // What was replaced stays in DataBAK until the next restore; lock files stay where every
    // process looks for them.
    auto kept = FolderBytes(DataBakFolder(folders));
    // Lirma.set.lock is in the data folder but not in DataBAK, so it is taken out before
    // comparing.
    EXPECT_TRUE(changed.count("Lirma.set.lock"));
    changed.erase("Lirma.set.lock");
    EXPECT_EQ(test::Differences(kept, changed), std::vector<std::string>{});
}

TEST_F(BackupTest, AnArchiveOfAnotherWriterRestores)
{
    // The tables of another office's folder, archived by the tests' own writer from the format.
    std::vector<test::RawMember> members;
    // The snapshot is taken before the delete, so the archive built from it carries both
    // taxpayers.
    const auto wanted = DataFiles();
    db->exec("DELETE FROM Gospodar WHERE IDGOS = 2");
    // Zero-byte files are skipped, just as ArchivableFiles leaves them out.
    for (const auto& [name, bytes] : wanted)
        if (!bytes.empty())
            members.push_back({name.toStdString(), bytes});
    ASSERT_TRUE(test::WriteBytes(archive(), test::BuildArchive(members)));
    // One taxpayer before the restore and two after shows that the archive's tables replaced the
    // open ones.
    ASSERT_EQ(taxpayers(), 1);

    const RestoreResult r = RestoreArchive(*db, folders, archive());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.members.size(), members.size());
    EXPECT_EQ(taxpayers(), 2);
    for (const auto& m : members)
        EXPECT_EQ(test::ReadBytes(QDir(folders.data).filePath(QString::fromStdString(m.name))), m.content) << m.name;
}

TEST_F(BackupTest, BadArchivesChangeNothing)
{
    ASSERT_TRUE(QDir().mkpath(DataBakFolder(folders)));
    // DataBAK starts with one file, and a refused restore must leave it as it is.
    ASSERT_TRUE(test::WriteBytes(QDir(DataBakFolder(folders)).filePath("old.dbf"), "kept"));
    const auto before = DataFiles();
    const std::vector<std::pair<const char*, std::string>> archives = {
        {"parent folder", test::BuildArchive({{"Gospodar.dbf", "x"}, {"../x", "evil"}})},
        {"absolute path", test::BuildArchive({{"/tmp/x", "evil"}})},
        {"truncated", test::BuildArchive({{"Gospodar.dbf", std::string(5000, 'g')}}).substr(0, 40)},
        {"garbage", std::string(300, '\x7f')},
    };
    for (const auto& [what, bytes] : archives) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(test::WriteBytes(archive(), bytes));
        const RestoreResult r = RestoreArchive(*db, folders, archive());
        // Every case must be refused as a bad archive, with the data folder and DataBAK unchanged.
        EXPECT_EQ(r.status, RestoreResult::BadArchive);
        EXPECT_EQ(test::Differences(DataFiles(), before), std::vector<std::string>{});
        EXPECT_EQ(FolderBytes(DataBakFolder(folders)).size(), 1u);
    }
    EXPECT_EQ(RestoreArchive(*db, folders, dir.filePath("missing.l24")).status, RestoreResult::BadArchive);
    EXPECT_EQ(taxpayers(), 2);
}

TEST_F(BackupTest, AFaultHalfWayThroughTheRestorePutsEverythingBack)
{
    ASSERT_TRUE(CreateArchive(*db, folders, archive()).ok());
    db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (3, 'VALEA', '3', 'DOBRE DAN', 'FIZICA')");
    const auto before = DataFiles();
    ASSERT_GT(before.size(), 10u);

    // Faults are tried at the first, the fifth and the next-to-last copy into the data folder.
    for (const int failAt : {1, 5, int(before.size()) - 1}) {
        SCOPED_TRACE(failAt);
        // The copy of the failAt-th file into the data folder meets a full disk.
        int copies = 0;
        const std::filesystem::path data = folders.data.toStdString();
        base::SetReplaceFaultHook([&](base::ReplaceStep step, const std::filesystem::path& target) {
            // Counts the writes aimed at files directly in the data folder. From the failAt-th
            // write on, each one fails with ENOSPC.
            if (step == base::ReplaceStep::Write && target.parent_path() == data && ++copies >= failAt)
                return base::ReplaceFault{base::ReplaceFault::Fail, ENOSPC};
            return base::ReplaceFault{};
        });
        const RestoreResult r = RestoreArchive(*db, folders, archive());
        // Cleared at once, so that the checks below read the files without the fault.
        base::SetReplaceFaultHook({});
        EXPECT_EQ(r.status, RestoreResult::Failed);
        // The error text must name the lack of space behind ENOSPC.
        EXPECT_TRUE(r.error.contains("spatiu insuficient")) << r.error.toStdString();
        EXPECT_EQ(test::Differences(DataFiles(), before), std::vector<std::string>{});
        // The row added after the backup is still visible, so the open database was put back as
        // well.
        EXPECT_EQ(taxpayers(), 3);
    }
}

TEST_F(BackupTest, RestoreWaitsForNoWriterAndGivesUpWhenTheLockStaysTaken)
{
    ASSERT_TRUE(CreateArchive(*db, folders, archive()).ok());
    db->exec("DELETE FROM Gospodar WHERE IDGOS = 2");
    const auto before = DataFiles();
    // Another workstation in the middle of a transaction.
    storage::Database other(folders.data.toStdString());
    storage::Transaction writing(other);
    // A 50 ms wait keeps the give-up path short.
    db->setLockTimeout(std::chrono::milliseconds(50));
    const RestoreResult r = RestoreArchive(*db, folders, archive());
    EXPECT_EQ(r.status, RestoreResult::InUse);
    EXPECT_EQ(test::Differences(DataFiles(), before), std::vector<std::string>{});
    // Once the other side rolls back, the lock is free and the same restore succeeds.
    writing.rollback();
    EXPECT_TRUE(RestoreArchive(*db, folders, archive()).ok());
    EXPECT_EQ(taxpayers(), 2);
}

TEST_F(BackupTest, AFailedSaveKeepsTheEarlierArchive)
{
    ASSERT_TRUE(CreateArchive(*db, folders, archive()).ok());
    const std::string earlier = test::ReadBytes(archive());
    db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (3, 'VALEA', '3', 'DOBRE DAN', 'FIZICA')");
    const std::filesystem::path target = archive().toStdString();
    // Both fault kinds must fail the save and leave the earlier archive untouched.
    for (const base::ReplaceFault::Kind kind : {base::ReplaceFault::Fail, base::ReplaceFault::Lose}) {
        int writes = 0;
        base::SetReplaceFaultHook([&](base::ReplaceStep step, const std::filesystem::path& t) {
            // Only the third write aimed at the archive's path fails; earlier writes go through.
            if (t == target && step == base::ReplaceStep::Write && ++writes == 3)
                return base::ReplaceFault{kind, ENOSPC};
            return base::ReplaceFault{};
        });
        const BackupResult r = CreateArchive(*db, folders, archive());
        base::SetReplaceFaultHook({});
        EXPECT_EQ(r.status, BackupResult::Failed);
        EXPECT_EQ(test::ReadBytes(archive()), earlier);
    }
    // Only the archive itself may remain, with no temporary file named after it.
    EXPECT_EQ(QDir(dir.path()).entryList({"salvare.l24*"}, QDir::Files), QStringList{"salvare.l24"});
}

TEST_F(BackupTest, EmptyingActsOnlyInTheTemporaryFolderOrDataBak)
{
    // A work folder inside the temporary folder is one of the two places EmptyFolder may clear.
    const QString work = QDir(folders.temp).filePath("GMT0");
    const QString bak = DataBakFolder(folders);
    for (const QString& f : {work, bak}) {
        ASSERT_TRUE(QDir().mkpath(f));
        ASSERT_TRUE(test::WriteBytes(QDir(f).filePath("a.dbf"), "a"));
    }
    const auto data = DataFiles();
    // Refused targets: an empty path, the root, a blank, the data and program folders, a path
    // leaving the data folder through "..", a relative name, and a folder outside both allowed
    // places.
    for (const QString& refused : {QString(), QString("/"), QString(" "), folders.data, folders.program,
                                   QDir(folders.data).filePath(".."), QString("Temp"), dir.filePath("elsewhere")}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(EmptyFolder(folders, refused));
    }
    // After all the refusals, the data folder is unchanged.
    EXPECT_EQ(test::Differences(DataFiles(), data), std::vector<std::string>{});
    EXPECT_TRUE(EmptyFolder(folders, work));
    EXPECT_TRUE(EmptyFolder(folders, bak));
    EXPECT_TRUE(QDir(work).isEmpty());
    EXPECT_TRUE(QDir(bak).isEmpty());
}

TEST_F(BackupTest, AutomaticBackupsOfOneDayAreNumberedAndKept)
{
    // The nested folder does not exist yet, and RunAutoBackup creates it.
    const QString backups = dir.filePath("salvari/zi"); // made when missing
    const QDate day(2024, 3, 7);
    const QString first = RunAutoBackup(*db, folders, backups, day);
    db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (3, 'VALEA', '3', 'DOBRE DAN', 'FIZICA')");
    const QString second = RunAutoBackup(*db, folders, backups, day);
    // Names are the day as ddMMyyyy, then "_" and a count starting at 0 within that day:
    // 07.03.2024 gives 07032024_0.l24, then 07032024_1.l24.
    EXPECT_EQ(first, QDir(backups).filePath("07032024_0.l24"));
    EXPECT_EQ(second, QDir(backups).filePath("07032024_1.l24"));
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), (QStringList{"07032024_0.l24", "07032024_1.l24"}));
    // Each is the database of its moment.
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    ASSERT_TRUE(ExtractArchive(first, out).ok);
    storage::Database restored(out.toStdString());
    // The first backup was made before the third taxpayer was added, so it holds two.
    EXPECT_EQ(restored.scalar("SELECT COUNT(*) FROM Gospodar").toInt(), 2);
    // No temporary archive stays behind.
    EXPECT_TRUE(QDir(folders.temp).entryList({"TmpSv*"}, QDir::Files).isEmpty());
}
