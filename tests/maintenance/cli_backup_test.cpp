// lirma-cli backup / restore on a demo commune: a payment made after the backup is gone after the
// restore and every table is back byte for byte; a hostile archive, a busy folder and an unwritable
// target change nothing.
#include "archive_support.h"

#include "maintenance/backup_texts.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

struct Result {
    int code = -1;
    QString out, err;
};

class CliBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath("Data");
        QDir().mkpath(data);
        const Result demo = cli({"demo", "--taxpayers", "40", "--seed", "5"});
        ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    }
    Result cli(QStringList args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LIRMA_HOME", dir.path());
        p.setProcessEnvironment(env);
        p.start(LIRMA_CLI_PATH, QStringList{"--data", data} + args);
        p.waitForFinished(300000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // The tables and files a restore gives back (the storage engine's and the settings' locks aside).
    std::map<QString, std::string> tables()
    {
        auto files = test::FolderBytes(data);
        for (const char* lock : {"lirma.lck", "Lirma.set.lock"})
            files.erase(lock);
        return files;
    }

    QTemporaryDir dir;
    QString data;
};

} // namespace

TEST_F(CliBackupTest, APaymentAfterTheBackupIsGoneAfterTheRestore)
{
    const QString archive = dir.filePath("arhiva.l24");
    const Result backup = cli({"backup", "--out", archive});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    const auto saved = tables();
    // One line per member: name and size, the tables among them.
    const QStringList lines = backup.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QString("Chitante.dbf\t%1").arg(saved.at("Chitante.dbf").size())));
    EXPECT_EQ(lines.size(), int(saved.size()));

    int64_t idgos = 0, receipts = 0;
    {
        storage::Database db(data.toStdString());
        idgos = db.scalar("SELECT MIN(IDGOS) FROM SoldCalc WHERE REST > 0").toInt();
        receipts = db.scalar("SELECT COUNT(*) FROM Chitante").toInt();
    }
    ASSERT_GT(idgos, 0);
    const Result pay = cli({"pay", "--idgos", QString::number(idgos), "--all", "--user", "MARIA"});
    ASSERT_EQ(pay.code, 0) << pay.err.toStdString();
    {
        storage::Database db(data.toStdString());
        ASSERT_GT(db.scalar("SELECT COUNT(*) FROM Chitante").toInt(), receipts);
    }

    const Result restore = cli({"restore", "--archive", archive});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out, backup.out);
    EXPECT_EQ(test::Differences(tables(), saved), std::vector<std::string>{});
    storage::Database db(data.toStdString());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Chitante").toInt(), receipts);
}

TEST_F(CliBackupTest, HostileArchivesBusyFoldersAndUnwritableTargetsChangeNothing)
{
    const auto before = tables();
    const QString hostile = dir.filePath("rau.l24");
    ASSERT_TRUE(test::WriteBytes(hostile, test::BuildArchive({{"Gospodar.dbf", "x"}, {"../x", "evil"}})));
    const Result r = cli({"restore", "--archive", hostile});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(maintenance::text::RestoreFailed())) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
    EXPECT_EQ(test::Differences(tables(), before), std::vector<std::string>{});

    // The program runs in this program folder: the restore is refused before anything is read.
    const QString good = dir.filePath("bun.l24");
    ASSERT_EQ(cli({"backup", "--out", good}).code, 0);
    {
        QLockFile running(QDir(dir.path()).filePath("Lirma.lock"));
        ASSERT_TRUE(running.tryLock(0));
        const Result busy = cli({"restore", "--archive", good});
        EXPECT_EQ(busy.code, 1);
        EXPECT_TRUE(busy.err.contains(maintenance::text::RestoreFailed())) << busy.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("DataBAK")));

    // A target in a folder that does not exist: no file, exit 1 with the reason.
    const QString nowhere = dir.filePath("lipsa/arhiva.l24");
    const Result save = cli({"backup", "--out", nowhere});
    EXPECT_EQ(save.code, 1);
    EXPECT_FALSE(save.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(test::Differences(tables(), before), std::vector<std::string>{});
}
