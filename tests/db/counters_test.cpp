/*
 * Tests Counters, which keeps numeric identifiers as key=value lines in the sections of an
 * INI-style settings file. NextId hands out the stored value and writes its successor, PeekId
 * reads the next value without drawing it, SetCounter stores a value, and NextIdsAtOnce draws
 * several counters or none of them. Each test starts from an absent file in its own temporary
 * directory. The cases check that section and key names match regardless of case, that failing
 * draws throw CounterError and leave the file's bytes untouched, and that processes sharing the
 * file through its lock never draw the same value.
 */
#include "db/counters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using namespace lirma::db;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros here return only from this helper, not from the calling test, so the caller
// keeps running after a failed write.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class CountersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Lirma.set"); }
};

} // namespace

TEST_F(CountersTest, DrawReturnsTheValueAndStoresItsSuccessor)
{
    struct Case {
        std::optional<QByteArray> file; // nullopt: no file
        QString drawn;
        QString next;
    };
    // A value with surrounding spaces or leading zeros is accepted: "009" draws 9 and stores 10. A
    // key in another section counts as never written, so it draws 1.
    const std::vector<Case> cases = {
        {std::nullopt, "1", "2"},                         // a key never written
        {QByteArray("[SERVER]\r\nIDCOD=\r\n"), "1", "2"}, // empty
        {QByteArray("[Server]\r\nIDPOP=41\r\n"), "41", "42"},
        {QByteArray("[SERVER]\r\nIDPOP= 7 \r\n"), "7", "8"},
        {QByteArray("[SERVER]\r\nIDPOP=009\r\n"), "9", "10"},
        {QByteArray("[OTHER]\r\nIDPOP=5\r\n"), "1", "2"},
    };
    for (const Case& c : cases) {
        QFile::remove(path());
        if (c.file)
            writeBytes(path(), *c.file);
        // Only the empty-value case uses IDCOD; all the others use IDPOP.
        const QString key = c.file && c.file->contains("IDCOD") ? "IDCOD" : "IDPOP";
        Counters counters(path());
        EXPECT_EQ(counters.NextId("SERVER", key), c.drawn);
        // The peek sees the successor without consuming it. The fresh Counters on the next line
        // shows the successor reached the file and was not only held in memory.
        EXPECT_EQ(counters.PeekId("server", key), c.next);
        EXPECT_EQ(Counters(path()).NextId("Server", key), c.next);
    }
}

TEST_F(CountersTest, ValueThatIsNotAWholeNumberFailsTheDraw)
{
    // 9223372036854775807 is the largest signed 64-bit value, so its successor cannot be stored
    // and the draw throws.
    for (const QByteArray value : {"abc", "1.5", "12a", "99999999999999999999", "9223372036854775807"}) {
        const QByteArray file = "[SERVER]\r\nIDGOS=" + value + "\r\n";
        writeBytes(path(), file);
        Counters counters(path());
        EXPECT_THROW(counters.NextId(keys::IDGOS), CounterError) << value.constData();
        EXPECT_EQ(readBytes(path()), file);
    }
}

TEST_F(CountersTest, SeveralCountersDrawnAtOnceOrNotAtAll)
{
    writeBytes(path(), "[SERVER]\r\nIDANUL=50\r\nIDCHIT=\r\n[ANA]\r\nCHIT=007\r\n");
    Counters counters(path());
    // A request without a section reads SERVER. Trace: IDANUL=50 draws 50 and stores 51, the empty
    // IDCHIT draws 1 and stores 2, and CHIT=007 in ANA draws 7 and stores 8.
    const std::vector<QString> drawn = counters.NextIdsAtOnce({{keys::IDANUL}, {keys::IDCHIT}, {keys::CHIT, "ANA"}});
    EXPECT_EQ(drawn, (std::vector<QString>{"50", "1", "7"}));
    Counters again(path());
    EXPECT_EQ(again.PeekId(keys::IDANUL), "51");
    EXPECT_EQ(again.PeekId(keys::IDCHIT), "2");
    EXPECT_EQ(again.PeekId(keys::CHIT, "ANA"), "8");

    // One counter that is not a whole number: none is drawn, the file stays as it was.
    const QByteArray bad = "[SERVER]\r\nIDANUL=51\r\nIDCHIT=x2\r\n";
    writeBytes(path(), bad);
    // IDANUL alone would draw 51, but the malformed IDCHIT aborts the whole batch before anything
    // is written.
    EXPECT_THROW(Counters(path()).NextIdsAtOnce({{keys::IDANUL}, {keys::IDCHIT}}), CounterError);
    EXPECT_EQ(readBytes(path()), bad);
}

TEST_F(CountersTest, ReadOnlySettingsFileFailsTheDraw)
{
    const QByteArray file = "[SERVER]\r\nIDGOS=5\r\n";
    writeBytes(path(), file);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Counters counters(path());
    // Both an existing key and an absent one fail. Reading still works, and SetCounter reports the
    // failure with false instead of throwing.
    EXPECT_THROW(counters.NextId("SERVER", "IDGOS"), CounterError);
    EXPECT_THROW(counters.NextId("SERVER", "IDNOU"), CounterError);
    EXPECT_EQ(readBytes(path()), file);
    EXPECT_EQ(counters.PeekId("SERVER", "IDGOS"), "5");
    EXPECT_FALSE(counters.SetCounter("SERVER", "IDGOS", "9"));
    // Once writable again, the value that failed is the one handed out.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    // The failed draws stored nothing, so 5 is still the next value.
    EXPECT_EQ(counters.NextId("SERVER", "IDGOS"), "5");
}

TEST_F(CountersTest, SetCounterAndPerUserSeries)
{
    Counters counters(path());
    // SetCounter rejects text that is not a number with false and fills errorString.
    ASSERT_TRUE(counters.SetCounter(keys::CHIT, "100", "CASIER1"));
    EXPECT_FALSE(counters.SetCounter(keys::CHIT, "o suta", "CASIER1"));
    EXPECT_FALSE(counters.errorString().isEmpty());
    EXPECT_EQ(counters.PeekId("casier1", "chit"), "100");
    EXPECT_EQ(counters.NextId(keys::CHIT, "CASIER1"), "100");
    EXPECT_EQ(counters.NextId(keys::InstiintareDePlata, "CASIER1"), "1");
    EXPECT_EQ(counters.NextId("CASIER1", "INSTIINTARE DE PLATA"), "2");
    EXPECT_EQ(counters.PeekId(keys::CHIT, "CASIER2"), "1");
    // The CASIER1 section is created on first write, the key keeps the spelling of
    // keys::InstiintareDePlata, and the peek at CASIER2 wrote nothing.
    EXPECT_EQ(readBytes(path()), QByteArray("[CASIER1]\r\nCHIT=101\r\nInstiintare de plata=3\r\n"));
}

// Two processes drawing from one file never get the same value.
TEST_F(CountersTest, TwoProcessesDrawDistinctValues)
{
    // Two children each draw 1000 times from an absent IDCHIT. With no duplicates, the union is
    // exactly 1..2000 and the stored successor is 2001.
    constexpr int kDraws = 1000;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char c;
            (void)!::read(start[0], &c, 1); // both start when the parent closes the pipe
            QFile out(dir.filePath(QStringLiteral("drawn%1").arg(child)));
            if (!out.open(QIODevice::WriteOnly))
                ::_exit(2);
            try {
                Counters counters(path());
                for (int i = 0; i < kDraws; ++i)
                    out.write(counters.NextId("SERVER", "IDCHIT").toLatin1() + '\n');
            } catch (const std::exception&) {
                ::_exit(1);
            }
            out.close();
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    QSet<int> all;
    for (int child = 0; child < 2; ++child) {
        const QList<QByteArray> lines = readBytes(dir.filePath(QStringLiteral("drawn%1").arg(child))).split('\n');
        // The trailing newline leaves one extra empty element after the split.
        ASSERT_EQ(lines.size(), kDraws + 1);
        for (int i = 0; i < kDraws; ++i)
            all.insert(lines[i].toInt());
    }
    EXPECT_EQ(all.size(), 2 * kDraws);
    EXPECT_TRUE(all.contains(1));
    EXPECT_TRUE(all.contains(2 * kDraws));
    EXPECT_EQ(Counters(path()).PeekId("SERVER", "IDCHIT"), QString::number(2 * kDraws + 1));
}

// A workstation that hangs holding the settings file's lock: a draw gives up naming it, hands
// nothing out, and the next draw succeeds once the lock is free.
TEST_F(CountersTest, DrawGivesUpWhenAnotherProcessKeepsTheLock)
{
    const QByteArray file = "[SERVER]\r\nIDCHIT=90\r\n";
    writeBytes(path(), file);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child holds the lock and reports whether it got it, then waits for the parent's
        // signal before exiting.
        lirma::ini::IniLock lock(path());
        const char held = lock.acquire() ? 'y' : 'n';
        (void)!::write(toParent[1], &held, 1);
        char go;
        (void)!::read(toChild[0], &go, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    Counters counters(path());
    // A short wait makes the draw give up quickly; its error text must name the holder as
    // "(procesul <pid>)".
    counters.setLockWait(std::chrono::milliseconds(100));
    try {
        counters.NextId(keys::IDCHIT);
        ADD_FAILURE() << "drawn while another process held the lock";
    } catch (const CounterError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("(procesul %1)").arg(pid))) << e.what();
    }
    EXPECT_EQ(readBytes(path()), file);

    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child exits through _exit without running IniLock's destructor, so this draw can get 90
    // only if the lock is freed when the process exits.
    EXPECT_EQ(counters.NextId(keys::IDCHIT), "90");
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}
