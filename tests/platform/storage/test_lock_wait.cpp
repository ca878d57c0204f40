// A workstation that keeps the data folder's write lock does not block the others forever: their
// writes give up after the lock wait, naming it, write nothing, and succeed once it lets go.
#include "storage_fixture.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that holds a write transaction (one row inserted, not committed) until told to
// let go; it then rolls back and exits.
class HoldingChild {
public:
    explicit HoldingChild(const fs::path& folder)
    {
        if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            char ok = 'n';
            try {
                Database db(folder);
                Transaction tx(db);
                db.exec("INSERT INTO Chitante VALUES (99, 99)");
                ok = 'y';
                (void)!::write(toParent_[1], &ok, 1);
                char go;
                (void)!::read(toChild_[0], &go, 1);
            } catch (...) {
                (void)!::write(toParent_[1], &ok, 1);
            }
            ::_exit(0);
        }
        char held = 0;
        if (::read(toParent_[0], &held, 1) != 1 || held != 'y')
            throw std::runtime_error("the child holds no lock");
    }
    ~HoldingChild()
    {
        release();
        for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]})
            ::close(fd);
    }
    pid_t pid() const { return pid_; }
    void release()
    {
        if (pid_ <= 0)
            return;
        (void)!::write(toChild_[1], "g", 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
    pid_t pid_ = 0;
};

std::string hostName()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

} // namespace

TEST(StorageLockWait, WriteGivesUpNamingTheHolderAndSucceedsOnceItLetsGo)
{
    TempDir dir;
    {
        Database db(dir.path());
        db.createTable("Chitante", parseColumnList("IDCHIT DECIMAL(10,0), NR DECIMAL(10,0)"));
        db.exec("INSERT INTO Chitante VALUES (1, 7)");
    }
    const std::string before = readFile(dir / "Chitante.dbf");
    Database db(dir.path());
    EXPECT_EQ(db.lockTimeout(), std::chrono::seconds(30));
    db.setLockTimeout(std::chrono::milliseconds(100));

    HoldingChild child(dir.path());
    const std::string expected = "Baza de date este blocata de statia " + hostName() + " (procesul " +
                                 std::to_string(child.pid()) + "); incercati din nou.";
    // A statement of its own and an explicit transaction alike.
    const std::vector<std::function<void()>> writes = {
        [&] { db.exec("INSERT INTO Chitante VALUES (2, 8)"); },
        [&] {
            Transaction tx(db);
            db.exec("INSERT INTO Chitante VALUES (2, 8)");
            tx.commit();
        },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "the write did not wait for the lock";
        } catch (const LockTimeout& e) {
            EXPECT_EQ(e.what(), expected);
            EXPECT_EQ(e.host(), hostName());
            EXPECT_EQ(e.pid(), long(child.pid()));
        }
        EXPECT_FALSE(db.inTransaction());
    }
    // Readers are not held up by a writer, and see nothing of what was refused.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Chitante").toInt(), 1);
    EXPECT_EQ(readFile(dir / "Chitante.dbf"), before);

    child.release();
    db.exec("INSERT INTO Chitante VALUES (2, 8)");
    EXPECT_EQ(db.scalar("SELECT SUM(NR) FROM Chitante").toInt(), 15);
    EXPECT_EQ(Database(dir.path()).scalar("SELECT COUNT(*) FROM Chitante WHERE IDCHIT = 99").toInt(), 0);
}
