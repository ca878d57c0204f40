// Transactions: all or nothing, also when the process is killed in the middle of a commit,
// and several processes on one folder.
#include "storage_fixture.h"

#include "platform/storage/fault.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void makeThreeTables(const fs::path& folder)
{
    Database db(folder);
    db.createTable("SoldCalc", parseColumnList("IDGOS DECIMAL(10,0), SUMA DECIMAL(8,0)"));
    db.createTable("Chitante", parseColumnList("IDCHIT DECIMAL(10,0), IDGOS DECIMAL(10,0), SUMA DECIMAL(8,0), "
                                               "NUME CHAR(40)"));
    db.createTable("Datorii", parseColumnList("IDDAT DECIMAL(10,0), IDGOS DECIMAL(10,0), REST DECIMAL(8,0)"));
    Transaction tx(db);
    for (int g = 1; g <= 20; ++g) {
        db.exec("INSERT INTO SoldCalc VALUES (?, 1000)", {g});
        db.exec("INSERT INTO Datorii VALUES (?, ?, 50)", {g, g});
    }
    tx.commit();
}

// A payment: balances lowered, receipt lines appended, a debt row deleted.
void payment(Database& db)
{
    Transaction tx(db);
    db.exec("UPDATE SoldCalc SET SUMA = SUMA - 100 WHERE IDGOS <= 10");
    for (int i = 1; i <= 30; ++i)
        db.exec("INSERT INTO Chitante VALUES (?, ?, 100, 'Ţăranu Ion')", {i, i % 10 + 1});
    db.exec("DELETE FROM Datorii WHERE IDGOS IN (3, 4, 5)");
    tx.commit();
}

enum class State { None, All, Mixed };

State stateOf(const fs::path& folder)
{
    Database db(folder); // opening rolls back a journal left behind
    int64_t sold = db.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt();
    int64_t chit = db.scalar("SELECT COUNT(*) FROM Chitante").toInt();
    int64_t dat = db.scalar("SELECT COUNT(*) FROM Datorii").toInt();
    if (sold == 20000 && chit == 0 && dat == 20)
        return State::None;
    if (sold == 19000 && chit == 30 && dat == 17)
        return State::All;
    ADD_FAILURE() << "sold " << sold << " receipts " << chit << " debts " << dat;
    return State::Mixed;
}

// Runs `work` in a child process on a copy of `pristine` made in `dir`, the child killed at its
// `kill`-th file write. Returns whether it was killed (false: it finished).
template <class F> bool killedAtWrite(long kill, const fs::path& pristine, const fs::path& dir, F work)
{
    for (auto& e : fs::directory_iterator(pristine))
        fs::copy(e.path(), dir / e.path().filename());
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        lirma::storage::fault::setKillAt(kill);
        try {
            Database db(dir);
            work(db);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return killed;
}

TEST(StorageTransactions, RollbackAndDestructionLeaveNothing)
{
    TempDir dir;
    makeThreeTables(dir.path());
    Database db(dir.path());
    {
        Transaction tx(db);
        db.exec("UPDATE SoldCalc SET SUMA = 0");
        db.exec("INSERT INTO Chitante VALUES (1, 1, 1, 'x')");
        EXPECT_EQ(db.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 0);
    } // no commit
    EXPECT_EQ(stateOf(dir.path()), State::None);
    EXPECT_EQ(db.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 20000);
    payment(db);
    EXPECT_EQ(stateOf(dir.path()), State::All);
}

TEST(StorageTransactions, KilledAtEveryWriteOfTheCommitLeavesAllOrNothing)
{
    TempDir pristine;
    makeThreeTables(pristine.path());
    int sawNone = 0, sawAll = 0;
    for (long kill = 1;; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill));
        TempDir dir;
        const bool killed = killedAtWrite(kill, pristine.path(), dir.path(), payment);
        State s = stateOf(dir.path());
        ASSERT_NE(s, State::Mixed);
        s == State::All ? ++sawAll : ++sawNone;
        EXPECT_FALSE(fs::exists(dir / "lirma.jnl"));
        for (const char* t : {"SoldCalc.dbf", "Chitante.dbf", "Datorii.dbf"}) {
            std::string json = dumpWithDbfread(dir / t);
            EXPECT_EQ(json.rfind("{\"fields\"", 0), 0u) << json;
        }
        if (!killed) {
            EXPECT_EQ(s, State::All);
            break;
        }
        ASSERT_LT(kill, 100);
    }
    // Kills before the journal was deleted roll back; the ones after it keep the payment.
    EXPECT_GT(sawNone, 3);
    EXPECT_GE(sawAll, 1);
}

TEST(StorageTransactions, CommitOfOneProcessIsSeenByTheNextStatementOfAnother)
{
    TempDir dir;
    makeThreeTables(dir.path());
    Database a(dir.path()), b(dir.path());
    EXPECT_EQ(b.scalar("SELECT SUMA FROM SoldCalc WHERE IDGOS = 1").toInt(), 1000); // b caches and indexes
    a.exec("UPDATE SoldCalc SET SUMA = 1 WHERE IDGOS = 1");
    EXPECT_EQ(b.scalar("SELECT SUMA FROM SoldCalc WHERE IDGOS = 1").toInt(), 1);
    a.exec("UPDATE SoldCalc SET IDGOS = 77 WHERE IDGOS = 2");
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM SoldCalc WHERE IDGOS = 77").toInt(), 1);
    a.createTable("Nou", parseColumnList("A CHAR(2)"));
    a.exec("INSERT INTO Nou VALUES ('x')");
    EXPECT_EQ(b.scalar("SELECT A FROM Nou"), Value("x"));
    a.packTable("Datorii");
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Datorii").toInt(), 20);
    a.dropTable("Nou");
    EXPECT_THROW(b.query("SELECT A FROM Nou"), StorageError);
    // Readers never see an open transaction's changes.
    Transaction tx(a);
    a.exec("UPDATE SoldCalc SET SUMA = 5");
    EXPECT_EQ(a.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 100);
    EXPECT_EQ(b.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 19001);
    tx.commit();
    EXPECT_EQ(b.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 100);
}

TEST(StorageTransactions, PackKeepsWhatAnotherProcessCommittedAfterThisOneRead)
{
    TempDir dir;
    makeThreeTables(dir.path());
    Database a(dir.path()), b(dir.path());
    a.exec("DELETE FROM Datorii WHERE IDGOS <= 5");
    EXPECT_EQ(a.scalar("SELECT SUM(REST) FROM Datorii").toInt(), 750); // a holds the rows and an index
    b.exec("UPDATE Datorii SET REST = 7 WHERE IDGOS = 20");
    b.exec("INSERT INTO Datorii VALUES (21, 21, 3)");
    a.packTable("Datorii"); // no statement of a ran in between
    EXPECT_EQ(a.tableInfo("Datorii").recordCount, 16u);
    EXPECT_EQ(a.scalar("SELECT SUM(REST) FROM Datorii").toInt(), 750 - 50 + 7 + 3);
    EXPECT_EQ(a.scalar("SELECT REST FROM Datorii WHERE IDGOS = 20").toInt(), 7);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Datorii WHERE IDGOS <= 5").toInt(), 0);
    EXPECT_EQ(Database(dir.path()).scalar("SELECT SUM(REST) FROM Datorii").toInt(), 710);
    // The packed table takes further changes.
    a.exec("UPDATE Datorii SET REST = 1 WHERE IDGOS = 21");
    EXPECT_EQ(b.scalar("SELECT SUM(REST) FROM Datorii").toInt(), 708);
}

TEST(StorageTransactions, PackKilledAtEveryWriteLeavesTheTableWholeOrPacked)
{
    TempDir pristine;
    makeThreeTables(pristine.path());
    {
        Database db(pristine.path());
        db.exec("DELETE FROM Datorii WHERE IDGOS IN (2, 9, 17)");
    }
    for (long kill = 1;; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill));
        TempDir dir;
        const bool killed = killedAtWrite(kill, pristine.path(), dir.path(), [](Database& db) {
            db.scalar("SELECT COUNT(*) FROM Datorii");
            db.packTable("Datorii");
        });
        Database db(dir.path());
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Datorii").toInt(), 17);
        EXPECT_EQ(db.scalar("SELECT SUM(IDGOS) FROM Datorii").toInt(), 210 - 28);
        const uint32_t records = db.tableInfo("Datorii").recordCount;
        EXPECT_TRUE(records == 20 || records == 17) << records;
        if (!killed) {
            EXPECT_EQ(records, 17u);
            break;
        }
        ASSERT_LT(kill, 100);
    }
}

// The change counters other processes read are written before the commit point: when one of
// those writes fails the commit is refused and the tables are put back, never left half changed
// or changed unseen.
TEST(StorageTransactions, FailedWriteOfTheChangeCountersRefusesTheCommit)
{
    // A payment writes six times to the version area: one log entry per table, the log count,
    // the slots, the head.
    struct Case {
        const char* what;
        long first, count;
        bool journalLeft; // the rollback could not raise the counters either
    } const cases[] = {
        {"first log entry", 1, 1, false},
        {"the head, after everything else", 6, 1, false},
        {"every write, also the rollback's", 1, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        makeThreeTables(dir.path());
        Database other(dir.path());
        EXPECT_EQ(other.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 20000);
        Database db(dir.path());
        lirma::storage::fault::setVersionWriteFailure(c.first, c.count, ENOSPC);
        std::string error;
        try {
            payment(db);
        } catch (const StorageError& e) {
            error = e.what();
        }
        lirma::storage::fault::setVersionWriteFailure(0, 0, 0);
        EXPECT_NE(error.find("cannot write the table versions"), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
        EXPECT_EQ(fs::exists(dir / "lirma.jnl"), c.journalLeft);
        EXPECT_EQ(other.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 20000);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Chitante").toInt(), 0);
        EXPECT_EQ(stateOf(dir.path()), State::None);
        EXPECT_FALSE(fs::exists(dir / "lirma.jnl"));
        // Nothing stays locked: the same payment goes through and everybody sees it.
        payment(db);
        EXPECT_EQ(other.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 19000);
        EXPECT_EQ(stateOf(dir.path()), State::All);
    }
}

// Packing a table with nothing deleted leaves its file as it is; one deleted record, or a header
// packing would change, and the table is written again.
TEST(StorageTransactions, PackRewritesOnlyWhatItChanges)
{
    TempDir dir;
    makeThreeTables(dir.path());
    auto inode = [&](const char* file) {
        struct stat st {};
        EXPECT_EQ(::stat((dir / file).c_str(), &st), 0);
        return st.st_ino;
    };
    const auto untouched = inode("Datorii.dbf");
    {
        Database db(dir.path());
        db.packTable("Datorii");
        EXPECT_EQ(inode("Datorii.dbf"), untouched);
        EXPECT_EQ(db.tableInfo("Datorii").recordCount, 20u);
        db.exec("DELETE FROM Datorii WHERE IDGOS = 7");
        db.packTable("Datorii");
        EXPECT_NE(inode("Datorii.dbf"), untouched);
        EXPECT_EQ(db.tableInfo("Datorii").recordCount, 19u);
    }
    // A production index flagged in the header (another program's): packing clears it.
    {
        std::fstream f(dir / "SoldCalc.dbf", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(28);
        f.put(char(1));
    }
    const auto flagged = inode("SoldCalc.dbf");
    Database db(dir.path());
    db.packTable("SoldCalc");
    EXPECT_NE(inode("SoldCalc.dbf"), flagged);
    std::ifstream in(dir / "SoldCalc.dbf", std::ios::binary);
    in.seekg(28);
    EXPECT_EQ(in.get(), 0);
    EXPECT_EQ(db.scalar("SELECT SUM(SUMA) FROM SoldCalc").toInt(), 20000);
    EXPECT_EQ(dumpWithDbfread(dir / "SoldCalc.dbf").rfind("{\"fields\"", 0), 0u);
}

// Runs `work` in `n` child processes at once; all must exit 0.
template <class F> void inChildren(int n, F work)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                work(i);
            } catch (const std::exception& e) {
                fprintf(stderr, "child %d: %s\n", i, e.what());
                rc = 3;
            }
            _exit(rc);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(StorageConcurrency, TwoProcessesIncrementingOneRowLoseNothing)
{
    TempDir dir;
    {
        Database db(dir.path());
        db.createTable("Contor", parseColumnList("ID DECIMAL(4,0), N DECIMAL(10,0)"));
        db.exec("INSERT INTO Contor VALUES (1, 0)");
    }
    inChildren(2, [&](int) {
        Database db(dir.path());
        for (int i = 0; i < 500; ++i) {
            // Read, then write inside one transaction: safe because the write lock is held from the start.
            Transaction tx(db);
            int64_t n = db.scalar("SELECT N FROM Contor WHERE ID = 1").toInt();
            db.exec("UPDATE Contor SET N = ? WHERE ID = 1", {n + 1});
            tx.commit();
        }
    });
    Database db(dir.path());
    EXPECT_EQ(db.scalar("SELECT N FROM Contor WHERE ID = 1").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Contor").toInt(), 1);
}

TEST(StorageConcurrency, TwoProcessesAppendingGetEveryRowOnce)
{
    TempDir dir;
    {
        Database db(dir.path());
        db.createTable("Chitante", parseColumnList("WHO DECIMAL(2,0), NR DECIMAL(6,0)"));
    }
    inChildren(2, [&](int who) {
        Database db(dir.path());
        for (int i = 0; i < 500; ++i)
            db.exec("INSERT INTO Chitante VALUES (?, ?)", {who, i});
    });
    Database db(dir.path());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Chitante").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM (SELECT DISTINCT WHO, NR FROM Chitante)").toInt(), 1000);
    std::string json = dumpWithDbfread(dir / "Chitante.dbf");
    EXPECT_NE(json.find("\"deleted\": 0"), std::string::npos);
}

} // namespace
