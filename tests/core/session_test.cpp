// The office session: opened on a data folder it changes nothing, holds one set of administrator
// values for the run, and its clock is the one every "today" comes from.
#include "core/admin_settings.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "platform/base/edition.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace lirma;

namespace {

std::map<QString, QByteArray> FolderBytes(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        out[name] = f.readAll();
    }
    return out;
}

} // namespace

TEST(Session, OpeningAndLoadingValuesWriteNothing)
{
    QTemporaryDir dir;
    base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    {
        // The block ends before the snapshot, so the database and the counters are closed, and
        // anything they write while closing is already in the bytes compared below.
        storage::Database db(folders.data.toStdString());
        db::Counters counters(db::settingsPathIn(folders.data));
        // Ids for any rows the tables are seeded with are drawn from the counters' IDCOD key.
        db::CreateMissingTables(db, {}, [&] { return counters.NextId(db::keys::IDCOD).toLongLong(); });
        db.exec("DELETE FROM Ini");
        // Packing after the delete leaves Ini with no rows at all, so a file that is still
        // unchanged later shows that loading wrote nothing back.
        db.packTable("Ini");
    }
    // The snapshot is taken only after all setup, so the comparison at the end counts only what
    // Session itself does to the folder.
    const auto before = FolderBytes(folders.data);

    core::Session session(folders);
    EXPECT_TRUE(session.loadAdministratorValues(QStringLiteral("ADMIN")).isEmpty());
    // An empty Ini.dbf gives the design values and stays empty.
    EXPECT_EQ(&session.admin(), &session.admin());
    EXPECT_TRUE(session.admin().contains("GC1A"));
    EXPECT_EQ(session.database().scalar("SELECT COUNT(*) FROM Ini").toInt(), 0);
    EXPECT_EQ(FolderBytes(folders.data), before);

    // Only seeding stores them.
    EXPECT_TRUE(core::AdminSettings(session.admin(), session.database(), session.settings()).Seed().isEmpty());
    EXPECT_GT(session.database().scalar("SELECT COUNT(*) FROM Ini").toInt(), 0);
}

TEST(Session, TheClockIsTheSessions)
{
    QTemporaryDir dir;
    base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    core::Session session(folders);
    EXPECT_EQ(session.today(), QDate::currentDate());

    struct Case {
        QDate today;
        QDate proposed;
    };
    // Every date is built from the session's own fiscal year, so the cases hold for any edition. A
    // today inside that year is proposed as it is. A today two years later, 13 December, is
    // proposed as 31 December of the fiscal year.
    const int year = session.fiscalYear();
    for (const Case& c :
         {Case{QDate(year, 3, 15), QDate(year, 3, 15)}, Case{QDate(year + 2, 12, 13), QDate(year, 12, 31)},
          Case{QDate(year, 12, 31), QDate(year, 12, 31)}}) {
        session.setToday(c.today);
        EXPECT_EQ(session.today(), c.today);
        EXPECT_EQ(session.now().date(), c.today);
        EXPECT_EQ(session.proposedDate(), c.proposed);
    }
}

TEST(Session, TheFiscalYearIsTheEditionsUnlessSet)
{
    QTemporaryDir dir;
    base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    core::Session session(folders);
    EXPECT_EQ(session.fiscalYear(), base::edition::FiscalYear);
    // Last year's folder read with last year's days.
    session.setFiscalYear(2023);
    // The set today lies three years after the set fiscal year, so the proposed date falls back to
    // the last day of 2023, as in the second clock case.
    session.setToday(QDate(2026, 5, 2));
    EXPECT_EQ(session.fiscalYear(), 2023);
    EXPECT_EQ(session.proposedDate(), QDate(2023, 12, 31));
}
