// Files of the data folder replaced outside the engine (a restore) under the exclusive lock: every
// connection, this one and the others, reads the new tables afterwards (the new file has the size of
// the old one); and nobody can read or write in between.
#include "storage_fixture.h"

#include <chrono>

namespace {

void fill(Database& db, const std::string& name, int first)
{
    db.createTable(name, {FieldDef::Decimal("ID", 10, 0), FieldDef::Char("NUME", 10)});
    Transaction tx(db);
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO " + name + " (ID, NUME) VALUES (?, ?)", {first + i, "R" + std::to_string(first + i)});
    tx.commit();
}

} // namespace

TEST(ReplaceFiles, EveryConnectionReadsTheReplacedTables)
{
    TempDir a, other;
    {
        // The same table with other rows of the same size: only the content tells them apart.
        Database source(other.path());
        fill(source, "T", 100);
    }
    Database db(a.path());
    fill(db, "T", 1);
    Database second(a.path());
    ASSERT_EQ(second.scalar("SELECT SUM(ID) FROM T").toInt(), 15); // cached by the second connection

    db.replaceFilesExclusively([&] {
        // Nobody reads meanwhile: the other connection gives up after its lock wait.
        second.setLockTimeout(std::chrono::milliseconds(30));
        EXPECT_THROW(second.scalar("SELECT COUNT(*) FROM T"), LockTimeout);
        fs::copy_file(other / "T.dbf", a / "T.dbf.new");
        fs::rename(a / "T.dbf.new", a / "T.dbf");
    });
    EXPECT_EQ(db.scalar("SELECT SUM(ID) FROM T").toInt(), 510);
    EXPECT_EQ(second.scalar("SELECT SUM(ID) FROM T").toInt(), 510);
    Database third(a.path());
    EXPECT_EQ(third.scalar("SELECT SUM(ID) FROM T").toInt(), 510);
}

TEST(ReplaceFiles, AFailureInsideStillLeavesEveryConnectionReadingTheFiles)
{
    TempDir a, other;
    {
        Database source(other.path());
        fill(source, "T", 100);
    }
    Database db(a.path());
    fill(db, "T", 1);
    Database second(a.path());
    ASSERT_EQ(second.scalar("SELECT COUNT(*) FROM T").toInt(), 5);
    EXPECT_THROW(db.replaceFilesExclusively([&] {
        fs::copy_file(other / "T.dbf", a / "T.dbf", fs::copy_options::overwrite_existing);
        throw std::runtime_error("half-way");
    }),
                 std::runtime_error);
    // What is on disk is what every connection sees, and the lock is free again.
    EXPECT_EQ(second.scalar("SELECT SUM(ID) FROM T").toInt(), 510);
    db.exec("INSERT INTO T (ID, NUME) VALUES (1, 'X')");
    EXPECT_EQ(second.scalar("SELECT COUNT(*) FROM T").toInt(), 6);
    // Not inside a transaction of its own.
    Transaction tx(db);
    EXPECT_THROW(db.replaceFilesExclusively([] {}), StorageError);
}
