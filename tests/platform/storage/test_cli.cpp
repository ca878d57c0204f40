// lirma-cli sql and create: the commands support staff run on real data folders.
#include "storage_fixture.h"

namespace {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Runs lirma-cli on the data folder and captures stdout. stderr goes to a file in its own
// temporary folder so it can be checked apart from stdout.
CliResult cli(const fs::path& data, const std::string& args)
{
    TempDir errDir;
    fs::path errFile = errDir / "err";
    int st = 0;
    std::string out = runCommand(std::string(LIRMA_CLI_PATH) + " --data " + shellQuote(data.string()) + " " + args +
                                     " 2>" + shellQuote(errFile.string()),
                                 &st);
    // WEXITSTATUS extracts the program's exit code from the wait status returned by the shell
    // command.
    return {WEXITSTATUS(st), out, readFile(errFile)};
}

TEST(Cli, CreateInsertAndSelectWithHeaderAndNulls)
{
    TempDir dir;
    auto r = cli(dir.path(), "create Test " + shellQuote("NUME CHAR(30), SUMA DECIMAL(10,0), DATA DATE"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The second INSERT names only NUME, so SUMA and DATA stay null. The null values print as
    // empty columns below.
    r = cli(dir.path(), "sql " + shellQuote("INSERT INTO Test VALUES ('Ana Ţicu', 12, '2024-01-02')") + " " +
                            shellQuote("INSERT INTO Test (NUME) VALUES ('Gol')"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Each SELECT prints its own header line when --header is given, so "N" comes before the
    // count.
    r = cli(dir.path(), "sql --header " + shellQuote("SELECT NUME, SUMA, DATA FROM Test ORDER BY NUME") + " " +
                            shellQuote("SELECT COUNT(*) AS N FROM Test"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "NUME\tSUMA\tDATA\nAna Ţicu\t12\t2024-01-02\nGol\t\t\nN\n2\n");
}

TEST(Cli, AFailingStatementWritesNothingOfTheTransaction)
{
    TempDir dir;
    ASSERT_EQ(cli(dir.path(), "create T " + shellQuote("A DECIMAL(3,0)")).status, 0);
    // All three statements of one call form a single transaction. 1000 has four digits and does
    // not fit DECIMAL(3,0), so the first INSERT is undone as well.
    auto r = cli(dir.path(), "sql " + shellQuote("INSERT INTO T VALUES (1)") + " " + shellQuote("SELECT A FROM T") +
                                 " " + shellQuote("INSERT INTO T VALUES (1000)"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, ""); // no rows printed for a transaction that did not land
    EXPECT_NE(r.err.find("T.A"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err; // one line
    // The count of 0 shows that the first INSERT was undone with the failed one.
    EXPECT_EQ(cli(dir.path(), "sql " + shellQuote("SELECT COUNT(*) FROM T")).out, "0\n");
}

TEST(Cli, ErrorsAreOneLineAndNonZero)
{
    TempDir dir;
    // In order: a missing table, sql with no statement, an unsupported column type and an unknown
    // command.
    const std::vector<std::string> bad = {
        "sql " + shellQuote("SELECT * FROM Missing"),
        "sql",
        "create T " + shellQuote("A BLOB"),
        "frobnicate",
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args);
        auto r = cli(dir.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A data folder that does not exist fails, and the message names it.
    auto r = cli(dir / "does-not-exist", "sql " + shellQuote("SELECT 1"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("does-not-exist"), std::string::npos);
}

} // namespace
