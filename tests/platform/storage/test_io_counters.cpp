// The bytes a workstation reads from the data folder: what a network share would carry.
#include "storage_fixture.h"

#include "platform/storage/io_counters.h"

namespace {

void makeBalances(const fs::path& folder, int rows)
{
    Database db(folder);
    db.createTable("SoldCalc", parseColumnList("IDGOS DECIMAL(10,0), SUMA DECIMAL(8,0), NUME CHAR(60)"));
    Transaction tx(db);
    for (int g = 1; g <= rows; ++g)
        db.exec("INSERT INTO SoldCalc VALUES (?, 1000, 'POPESCU ION')", {g});
    tx.commit();
}

uint64_t readOf(const char* file) { return IoByFile()[file].bytesRead; }
uint64_t writtenOf(const char* file) { return IoByFile()[file].bytesWritten; }

} // namespace

TEST(StorageIoCounters, ATableIsReadOnceAndAnotherWorkstationsChangeOnlyByItsRecords)
{
    TempDir dir;
    makeBalances(dir.path(), 2000);
    const uint64_t fileSize = fs::file_size(dir / "SoldCalc.dbf");
    Database a(dir.path()), b(dir.path());
    ResetIo();

    EXPECT_EQ(b.scalar("SELECT SUMA FROM SoldCalc WHERE IDGOS = 7").toInt(), 1000);
    const uint64_t first = readOf("soldcalc.dbf");
    EXPECT_GE(first, fileSize - 1); // the whole table (its end marker aside) and its header once more
    EXPECT_LE(first, fileSize + 10 * 1024);

    // Held in memory: the next statements read only the change counters.
    for (int i = 0; i < 5; ++i)
        b.scalar("SELECT SUM(SUMA) FROM SoldCalc");
    EXPECT_EQ(readOf("soldcalc.dbf"), first);
    EXPECT_GT(IoByFile()["lirma.lck"].reads, 0u);

    // Another workstation changes one row: this one reads that record, not the table again.
    a.exec("UPDATE SoldCalc SET SUMA = 5 WHERE IDGOS = 7");
    EXPECT_GT(writtenOf("soldcalc.dbf"), 0u);
    EXPECT_LT(writtenOf("soldcalc.dbf"), fileSize / 10);
    const uint64_t before = readOf("soldcalc.dbf");
    EXPECT_EQ(b.scalar("SELECT SUMA FROM SoldCalc WHERE IDGOS = 7").toInt(), 5);
    const uint64_t refresh = readOf("soldcalc.dbf") - before;
    EXPECT_GT(refresh, 0u);
    EXPECT_LT(refresh, fileSize / 10);

    const FileIo total = IoTotal();
    EXPECT_GE(total.bytesRead, readOf("soldcalc.dbf"));
    ResetIo();
    EXPECT_EQ(IoTotal().bytesRead, 0u);
}
