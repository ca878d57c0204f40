// Values through the engine: every type, blanks, Windows-1250 letters, limits.
#include "storage_fixture.h"

namespace {

// Writes values through the engine and reads them back. The tests check how each column type
// stores text, numbers, blanks and dates, which values and letters are refused with the table and
// column named, and that a failing statement leaves nothing of itself. RoundTrip pairs a value
// written into one column of table T with the value a read must return. The loop empties T before
// each case, so the single-row read sees only that value. The last tests cover a table of 143
// fields and the parsing and formatting of column lists.
struct RoundTrip {
    const char* column; // column of table T
    Value in;           // value written
    Value expected;     // value read back
};

TEST(StorageValues, EachTypeRoundTrips)
{
    TempDir dir;
    Database db(dir.path());
    db.createTable("T", parseColumnList("TXT CHAR(20), INTN DECIMAL(6,0), AMT DECIMAL(10,2), "
                                        "AREA DECIMAL(8,4), DAY DATE"));
    // Numbers given as text are parsed: "42" stores 42, and "12.34567" is rounded to AREA's four
    // decimals, 12.3457.
    const std::vector<RoundTrip> cases = {
        {"TXT", "Ion Popescu", "Ion Popescu"},
        {"TXT", "  lead kept  ", "  lead kept"}, // trailing spaces dropped only
        {"TXT", "ă â î ş ţ Ă Â Î Ş Ţ", "ă â î ş ţ Ă Â Î Ş Ţ"},
        {"TXT", "ș ț Ș Ț", "ş ţ Ş Ţ"},                                 // comma-below stored as cedilla
        {"TXT", Value(), ""},                                          // blank text is empty, not NULL
        {"TXT", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"}, // cut to the width
        {"INTN", 999999, 999999},
        {"INTN", -99999, -99999},
        {"INTN", Value(), Value()}, // blank number is NULL
        {"INTN", "42", 42},         // text that is a number
        {"INTN", 122.5, 123},       // halves away from zero
        {"INTN", -122.5, -123},
        {"AMT", 1234567.89, 1234567.89},
        {"AMT", 1.005, 1.01}, // decimal, not binary, rounding
        {"AMT", 0.0, 0.0},
        {"AREA", 0.3512, 0.3512},
        {"AREA", "12.34567", 12.3457},
        {"DAY", "2024-02-29", "2024-02-29"},
        {"DAY", "31.03.2024", "2024-03-31"}, // the program's own date format
        {"DAY", Value(), Value()},
        {"DAY", "", Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.in.toText());
        db.exec("DELETE FROM T");
        db.exec(std::string("INSERT INTO T (") + c.column + ") VALUES (?)", {c.in});
        Value got = db.scalar(std::string("SELECT ") + c.column + " FROM T");
        // Reals are compared with EXPECT_DOUBLE_EQ, since their binary form need not match the
        // literal bit for bit.
        if (c.expected.isReal()) {
            ASSERT_TRUE(got.isReal()) << got.toText();
            EXPECT_DOUBLE_EQ(got.toReal(), c.expected.toReal());
        } else {
            EXPECT_EQ(got, c.expected) << got.toText();
        }
    }
}

TEST(StorageValues, ValuesThatDoNotFitFailNamingTableAndColumn)
{
    TempDir dir;
    Database db(dir.path());
    db.createTable("Datorii", parseColumnList("SUMA DECIMAL(6,0), CANT DECIMAL(9,4), DINDATA DATE"));
    // Each fails for its own reason. 1000000 and -1000000 need seven digits in SUMA's six, and
    // 999999.5 rounds away from zero to 1000000. Nine places with four decimals leave CANT too few
    // for 100000. "abc" is not a number, 30 February is not a date, and a bare number is not taken
    // as a date.
    const std::vector<std::pair<std::string, Value>> bad = {
        {"SUMA", 1000000}, {"SUMA", -1000000},        {"SUMA", 999999.5}, {"CANT", 100000.0},
        {"SUMA", "abc"},   {"DINDATA", "2024-02-30"}, {"DINDATA", 45292},
    };
    for (const auto& [column, v] : bad) {
        SCOPED_TRACE(column + " <- " + v.toText());
        try {
            db.exec("INSERT INTO Datorii (" + column + ") VALUES (?)", {v});
            FAIL() << "accepted";
        } catch (const StorageError& e) {
            // The message must name the column as Table.Column, for example "Datorii.SUMA".
            EXPECT_NE(std::string(e.what()).find("Datorii." + column), std::string::npos) << e.what();
        }
    }
    // None of the refused inserts left a row.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);
}

TEST(StorageValues, TextTheCodePageCannotHoldFailsNamingTableAndColumn)
{
    TempDir dir;
    Database db(dir.path());
    db.createTable("Gospodar", parseColumnList("IDGOS DECIMAL(6,0), NUMEP CHAR(40)"));
    db.exec("INSERT INTO Gospodar VALUES (1, ?)", {"POPESCU"});
    // Ñ, Ø and the emoji lie outside Windows-1250, and the last string ends in a lone byte that is
    // not complete UTF-8. Each must be refused whole.
    for (const char* name : {"Nuñez", "Ødegaard", "Łukasz 😀", "Nu\xc3"}) {
        SCOPED_TRACE(name);
        // An insert and an update are both tried, since each writes the column.
        for (const std::string& sql : {std::string("INSERT INTO Gospodar VALUES (2, ?)"),
                                       std::string("UPDATE Gospodar SET NUMEP = ? WHERE IDGOS = 1")}) {
            try {
                db.exec(sql, {std::string(name)});
                FAIL() << "stored " << sql;
            } catch (const StorageError& e) {
                EXPECT_NE(std::string(e.what()).find("Gospodar.NUMEP"), std::string::npos) << e.what();
            }
        }
    }
    // Nothing was stored, nothing lost a letter; "Łukasz" alone is Windows-1250 and is kept.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Gospodar").toInt(), 1);
    // The refused updates left the stored name unchanged.
    EXPECT_EQ(db.scalar("SELECT NUMEP FROM Gospodar").toText(), "POPESCU");
    // Ș is stored as the cedilla Ş, as in the round-trip cases, while Ł is kept.
    db.exec("UPDATE Gospodar SET NUMEP = ?", {"Łukasz Ștefan"});
    EXPECT_EQ(db.scalar("SELECT NUMEP FROM Gospodar").toText(), "Łukasz Ştefan");
}

TEST(StorageValues, FailingRowLeavesNothingOfItsStatement)
{
    TempDir dir;
    Database db(dir.path());
    db.createTable("S", parseColumnList("ID DECIMAL(4,0), SUMA DECIMAL(6,0)"));
    {
        Transaction tx(db);
        for (int i = 1; i <= 5; ++i)
            db.exec("INSERT INTO S VALUES (?, ?)", {i, i * 100000});
        tx.commit();
    }
    Transaction tx(db);
    db.exec("UPDATE S SET SUMA = 7 WHERE ID = 1");
    // Rows 1..4 fit after doubling only up to 999999: row 5 (1000000) fails the statement.
    EXPECT_THROW(db.exec("UPDATE S SET SUMA = SUMA * 2"), StorageError);
    // The earlier statement of the transaction stays, the failed one left nothing.
    auto rs = db.query("SELECT ID, SUMA FROM S ORDER BY ID");
    ASSERT_EQ(rs.size(), 5u);
    EXPECT_EQ(rs.rows[0][1].toInt(), 7);
    EXPECT_EQ(rs.rows[1][1].toInt(), 200000);
    EXPECT_EQ(rs.rows[4][1].toInt(), 500000);
    // Committing after the failed statement keeps the first UPDATE, and another connection sees
    // only that change.
    tx.commit();
    Database other(dir.path());
    EXPECT_EQ(other.scalar("SELECT SUM(SUMA) FROM S").toInt(), 7 + 200000 + 300000 + 400000 + 500000);
}

TEST(StorageValues, TableWithMaximumWidthAndManyFields)
{
    TempDir dir;
    Database db(dir.path());
    std::vector<FieldDef> fields{FieldDef::Decimal("IDGOS", 10, 0)};
    // 142 six-digit fields after IDGOS make 143 columns.
    for (int i = 1; i <= 142; ++i)
        fields.push_back(FieldDef::Decimal("F" + std::to_string(i), 6, 0));
    db.createTable("Pag5", fields);
    std::string sql = "INSERT INTO Pag5 VALUES (?";
    Params p{77};
    // One placeholder and one value per field: 77 for IDGOS, then i for Fi.
    for (int i = 1; i <= 142; ++i) {
        sql += ",?";
        p.push_back(i);
    }
    db.exec(sql + ")", p);
    // F142 holds 142 and F1 holds 1, so the sum is 143.
    EXPECT_EQ(db.scalar("SELECT F142 + F1 FROM Pag5 WHERE IDGOS = 77").toInt(), 143);
    EXPECT_EQ(db.tableInfo("Pag5").fields.size(), 143u);
    std::string json = dumpWithDbfread(dir / "Pag5.dbf");
    EXPECT_NE(json.find("[\"F142\", \"N\", 6, 0]"), std::string::npos);
    // The first record, as read by dbfread, starts with IDGOS 77 followed by F1 to F3.
    EXPECT_NE(json.find("[77, 1, 2, 3"), std::string::npos);
}

TEST(StorageValues, ColumnListParsing)
{
    // A lower-case type and a space after the comma are accepted. formatColumnList writes them
    // back in upper case without the space.
    auto f = parseColumnList("NUME CHAR(30), SUMA DECIMAL(10,0), DATA DATE, S2 decimal(8, 4)");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], FieldDef::Char("NUME", 30));
    EXPECT_EQ(f[1], FieldDef::Decimal("SUMA", 10, 0));
    EXPECT_EQ(f[2], FieldDef::Date("DATA"));
    EXPECT_EQ(f[3], FieldDef::Decimal("S2", 8, 4));
    EXPECT_EQ(formatColumnList(f), "NUME CHAR(30), SUMA DECIMAL(10,0), DATA DATE, S2 DECIMAL(8,4)");
    // Each must be refused: a missing type, CHAR without a width, width zero, DECIMAL(3,2), an
    // unknown type, two names that differ only in case, and a name too long for a field.
    for (const char* bad : {"NUME", "NUME CHAR", "NUME CHAR(0)", "A DECIMAL(3,2)", "A BLOB", "A CHAR(3), a CHAR(4)",
                            "TOOLONGNAME1 CHAR(3)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseColumnList(bad), StorageError);
    }
}

} // namespace
