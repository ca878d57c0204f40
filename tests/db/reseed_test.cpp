#include "db/counters.h"

#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <tuple>

using namespace lirma::db;
using lirma::storage::Database;
using lirma::storage::FieldDef;

namespace {

class ReseedTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::filesystem::path folder() const { return dir.path().toStdString(); }
    QString settingsPath() const { return dir.filePath("Lirma.set"); }

    // A table with the given numeric columns and rows.
    static void table(Database& db, const std::string& name, const std::vector<std::string>& columns,
                      const std::vector<std::vector<int>>& rows)
    {
        std::vector<FieldDef> fields;
        for (const auto& c : columns)
            fields.push_back(FieldDef::Decimal(c, 10, 0));
        db.createTable(name, fields);
        std::string sql = "INSERT INTO " + name + " (";
        std::string marks;
        for (size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + columns[i];
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        for (const auto& row : rows) {
            lirma::storage::Params params(row.begin(), row.end());
            db.exec(sql, params);
        }
    }

    QString counter(const char* key) const { return Counters(settingsPath()).PeekId("SERVER", key); }
};

const char* const kReseeded[] = {"IDGOS", "IDDAT",  "IDRES", "IDDEB",  "IDCHIT", "IDRC",  "IDANUL",
                                 "IDCOD", "IDCONF", "IDDETA", "IDINS",  "IDSOM",  "IDPOP"};

} // namespace

TEST_F(ReseedTest, EmptyDatabaseGivesOne)
{
    Database db(folder());
    table(db, "Gospodar", {"IDGOS"}, {});
    table(db, "Chitante", {"IDCHIT", "IDANUL"}, {});
    Counters counters(settingsPath());
    ASSERT_TRUE(counters.SetCounter("SERVER", "IDGOS", "77"));
    counters.ReseedCounters(db); // the other tables are missing: empty
    for (const char* key : kReseeded)
        EXPECT_EQ(counter(key), "1") << key;
    EXPECT_EQ(counters.NextId("SERVER", "IDGOS"), "1");
    EXPECT_EQ(counter("IDGOS"), "2");
}

TEST_F(ReseedTest, OneMoreThanTheLargestIdentifierStillStored)
{
    Database db(folder());
    table(db, "GOSPODAR", {"IDGOS"}, {{3}, {12}, {7}}); // table names ignore case
    table(db, "Datorii", {"IDDAT", "IDGOS"}, {{10, 3}});
    table(db, "UndelDat", {"IDANUL", "IDGOS", "IDDAT"}, {{4, 3, 15}}); // a snapshot above Datorii
    table(db, "SoldCalc", {"IDRES"}, {{20}});
    table(db, "UndelSold", {"IDANUL", "IDRES"}, {{9, 5}});
    table(db, "Debit", {"IDDEB"}, {});
    table(db, "UndelDebit", {"IDANUL", "IDDEB"}, {{2, 30}});
    table(db, "Chitante", {"IDCHIT", "IDANUL"}, {{41, 5}, {40, -1}});
    table(db, "ChitAnul", {"IDCHIT"}, {{38}});
    table(db, "RegCasa", {"IDRC"}, {{6}});
    table(db, "CODCL", {"IDCOD"}, {{12}});
    table(db, "Confirm", {"IDCONF"}, {{0}});
    table(db, "AutoDet", {"IDDETA"}, {{99}});
    table(db, "Instiintari", {"IDINS"}, {{17}});
    table(db, "Somatii", {"IDSOM"}, {{4}});
    table(db, "SomDet", {"IDSOM"}, {{6}}); // lines of a summons whose row is gone
    table(db, "Popriri", {"IDPOP"}, {{54}});

    Counters counters(settingsPath());
    ASSERT_TRUE(counters.SetCounter("SERVER", "IDCHIT", "100")); // drawn but never stored: reused
    ASSERT_TRUE(counters.SetCounter("SERVER", "IDPOP", "3"));    // a settings file that lost it
    ASSERT_TRUE(counters.SetCounter("SERVER", "OP", "55"));      // a document series: not re-seeded
    counters.ReseedCounters(db);

    const std::vector<std::pair<const char*, QString>> expected = {
        {"IDGOS", "13"},  {"IDDAT", "16"}, {"IDRES", "21"}, {"IDDEB", "31"},   {"IDCHIT", "42"}, {"IDRC", "7"},
        {"IDANUL", "10"}, {"IDCOD", "13"}, {"IDCONF", "1"}, {"IDDETA", "100"}, {"IDINS", "18"},
        {"IDSOM", "7"},   {"IDPOP", "55"}, {"OP", "55"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(counter(key), value) << key;
}

TEST_F(ReseedTest, PaymentsWithoutDebitAloneGiveOne)
{
    Database db(folder());
    table(db, "Chitante", {"IDCHIT", "IDANUL"}, {{1, -1}, {2, -1}});
    Counters counters(settingsPath());
    counters.ReseedCounters(db);
    EXPECT_EQ(counter("IDANUL"), "1");
    EXPECT_EQ(counter("IDCHIT"), "3");
}

TEST_F(ReseedTest, UnwritableSettingsFileFailsAndChangesNothing)
{
    Database db(folder());
    table(db, "Gospodar", {"IDGOS"}, {{41}});
    Counters counters(settingsPath());
    ASSERT_TRUE(counters.SetCounter("SERVER", "IDGOS", "100"));
    QFile::setPermissions(settingsPath(), QFile::ReadOwner);
    EXPECT_THROW(counters.ReseedCounters(db), CounterError);
    EXPECT_EQ(counter("IDGOS"), "100");
}

// A settings file that lost the cashiers' next receipt numbers (or holds one already used): the
// re-seeding puts each above the largest number of his series still stored, so no receipt
// number is handed out twice. A higher number (a new receipt book) stays.
TEST_F(ReseedTest, ReceiptNumbersGoAboveTheLargestOfEachSeries)
{
    Database db(folder());
    db.createTable("Chitante", {FieldDef::Decimal("IDCHIT", 10, 0), FieldDef::Decimal("IDANUL", 10, 0),
                                FieldDef::Char("SERIA", 10), FieldDef::Decimal("NR", 10, 0)});
    db.createTable("ChitAnul",
                   {FieldDef::Decimal("IDCHIT", 10, 0), FieldDef::Char("SERIA", 10), FieldDef::Decimal("NR", 10, 0)});
    const std::vector<std::tuple<int, const char*, int>> receipts = {
        {1, "AB", 5}, {2, "AB", 17}, {3, "XY", 99}, {4, "LUNGASERIE", 40}, {5, "O.P.", 900}};
    for (const auto& [id, series, nr] : receipts)
        db.exec("INSERT INTO Chitante VALUES (?, 1, ?, ?)", {id, series, nr});
    db.exec("INSERT INTO ChitAnul VALUES (6, 'AB', 20)"); // a cancelled receipt keeps its number

    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SERVER]\r\nIDCHIT=1\r\n"
               "[ANA]\r\nSERIA=AB\r\n"             // lost: would hand out 1
               "[ION]\r\nSERIA=XY\r\nCHIT=500\r\n" // a new book: kept
               "[GEO]\r\nSERIA=XY\r\nCHIT=99\r\n"  // already used
               "[DAN]\r\nSERIA=ZZ\r\nCHIT=3\r\n"   // nothing stored in his series
               "[EVA]\r\nSERIA=LUNGASERIE2\r\n"    // stored cut to the column's 10 characters
               "[OPERATOR]\r\nNRINS=4\r\n");       // no receipt book
    file.close();

    Counters counters(settingsPath());
    counters.ReseedCounters(db);
    const std::vector<std::pair<const char*, QString>> expected = {{"ANA", "21"}, {"ION", "500"}, {"GEO", "100"},
                                                                   {"DAN", "3"},  {"EVA", "41"},  {"OPERATOR", "1"}};
    for (const auto& [user, next] : expected)
        EXPECT_EQ(counters.PeekId(keys::CHIT, user), next) << user;
    EXPECT_EQ(counter("IDCHIT"), "7");
    EXPECT_EQ(counters.NextId(keys::CHIT, "ANA"), "21");
}
