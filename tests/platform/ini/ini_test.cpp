/*
 * Tests the ini layer. IniDocument parses and edits settings bytes in memory, IniFile reads and
 * writes one file through it, and IniLock guards that file across objects and processes. A
 * document must give back its input bytes untouched, so tests compare whole files after a change
 * to show that only the changed or added line differs. Refused changes and damaged files leave the
 * file as it was. A lock held elsewhere ends the wait with an error naming the holder's host and
 * process.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using lirma::ini::IniDocument;
using lirma::ini::IniFile;
using lirma::ini::IniLock;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file reads the same as an empty
// one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Each test gets a fresh temporary folder, removed with the fixture, so files and lock files from
// one test never meet another.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Lirma.set")); }
};

} // namespace

TEST(IniDocument, Lookup)
{
    struct Case {
        const char* what;
        QByteArray file;
        QString section, key;
        std::optional<QString> expected;
    };
    const QByteArray server = "[SERVER]\r\nIDGOS=5\r\n";
    // Names match ignoring case and surrounding blanks, but a no-break space is not a blank. One
    // matched pair of quotes is stripped from a value. The first of duplicate keys wins, while a
    // repeated section adds to the earlier one. A section named with comma-below letters finds the
    // one stored with cedilla bytes.
    const std::vector<Case> cases = {
        {"exact names", server, "SERVER", "IDGOS", "5"},
        {"names ignore case", server, "server", "IdGos", "5"},
        {"section written [Server]", "[Server]\r\nIDGOS=7\r\n", "SERVER", "IDGOS", "7"},
        {"key with spaces", "[ION]\r\nInstiintare de plata=12\r\n", "ion", "INSTIINTARE DE PLATA", "12"},
        {"value with commas", "[VAR]\r\nNUMED=Pop, Ion,,x\r\n", "VAR", "NUMED", "Pop, Ion,,x"},
        {"value with '='", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"blanks around names and value", "[ S ]\r\n  K \t=  v w \t\r\n", "S", "K", "v w"},
        {"quotes stripped once", "[S]\r\nK=\" x \"\r\n", "S", "K", " x "},
        {"single quotes too", "[S]\r\nK='x'\r\n", "S", "K", "x"},
        {"unmatched quote kept", "[S]\r\nK=\"x\r\n", "S", "K", "\"x"},
        {"empty value", "[S]\r\nK=\r\n", "S", "K", ""},
        {"first of duplicate keys", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
        {"duplicate section", "[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=2\r\n", "S", "B", "2"},
        {"LF line ends", "[S]\nK=1\n", "S", "K", "1"},
        {"no final line end", "[S]\r\nK=1", "S", "K", "1"},
        {"Windows-1250 value",
         "[U]\r\nSERIA=\xAA\xDE"
         "A\r\n",
         "U", "SERIA", QStringLiteral("ŞŢA")},
        {"comma-below name finds cedilla section",
         "[\xAA"
         "TEFAN]\r\nK=1\r\n",
         QStringLiteral("ȘTEFAN"), "K", "1"},
        {"no-break space is not trimmed", "[S]\r\nK=x\xA0\r\n", "S", "K", QStringLiteral("x\u00A0")},
        {"comment line", "[S]\r\n;K=1\r\n", "S", "K", std::nullopt},
        {"key in another section", "[A]\r\nK=1\r\n[B]\r\n", "B", "K", std::nullopt},
        {"key before any section", "K=1\r\n[S]\r\n", "S", "K", std::nullopt},
        {"line without '='", "[S]\r\nK\r\n", "S", "K", std::nullopt},
        {"missing section", server, "CONST", "IDGOS", std::nullopt},
        {"empty file", "", "S", "K", std::nullopt},
    };
    // Besides the lookup, every case checks that toBytes returns the input unchanged, with
    // comments, spacing, line ends and Windows-1250 bytes included, so parsing alone never
    // rewrites a file.
    for (const Case& c : cases) {
        const IniDocument doc = IniDocument::fromBytes(c.file);
        EXPECT_EQ(doc.find(c.section, c.key), c.expected) << c.what;
        EXPECT_EQ(doc.toBytes(), c.file) << c.what;
    }
}

TEST(IniDocument, ValuesReadBackAsWritten)
{
    const std::vector<QString> values = {
        "",
        "a,b, c",
        "C:\\Lirma\\Data",
        "x=y",
        "  leading",
        "trailing ",
        "\"quoted\"",
        "'q'",
        "\"",
        "a\"b\"",
        QStringLiteral("Ştefan ţară"),
        "\t",
        "1.0029",
    };
    for (const QString& v : values) {
        // Each value is written among other keys and read back through a fresh parse. It must come
        // back exactly even though reading trims blanks and strips one pair of quotes, and the
        // neighbouring key must survive the write.
        IniDocument doc = IniDocument::fromBytes("[S]\r\nOTHER=1\r\n");
        ASSERT_TRUE(doc.setValue("S", "Cheie cu spatii", v)) << v.toStdString();
        const IniDocument again = IniDocument::fromBytes(doc.toBytes());
        EXPECT_EQ(again.find("s", "CHEIE CU SPATII"), v) << v.toStdString();
        EXPECT_EQ(again.find("S", "OTHER"), "1");
    }
    // A document built from nothing accepts values; comma-below letters come back in cedilla form.
    IniDocument doc;
    ASSERT_TRUE(doc.setValue("S", "K", QStringLiteral("ș ț")));
    EXPECT_EQ(doc.find("S", "K"), QStringLiteral("ş ţ"));
}

TEST(IniDocument, RefusesWhatTheFormatCannotHold)
{
    struct Case {
        QString section, key, value;
    };
    // Rejected: empty or blank sections, a ']' or line break in a section, empty keys, '=' in a
    // key, keys starting with '[' or ';', a CR in a key, and any CR or LF in a value.
    const std::vector<Case> cases = {
        {"", "K", "v"},     {"  ", "K", "v"},   {"S", "", "v"},     {"a]b", "K", "v"},
        {"a\nb", "K", "v"}, {"S", "a=b", "v"},  {"S", "[K", "v"},   {"S", ";K", "v"},
        {"S", "K\r", "v"},  {"S", "K", "a\nb"}, {"S", "K", "a\rb"}, {"S", "K", "\r\n"},
    };
    const QByteArray original = "[S]\r\nK=old\r\n";
    // A refused call must leave the document unmodified and its bytes as they were.
    for (const Case& c : cases) {
        IniDocument doc = IniDocument::fromBytes(original);
        EXPECT_FALSE(doc.setValue(c.section, c.key, c.value)) << c.section.toStdString() << "|" << c.key.toStdString();
        EXPECT_FALSE(doc.isModified());
        EXPECT_EQ(doc.toBytes(), original);
    }
}

// A file written on Windows: every byte but the changed line survives.
TEST_F(IniFileTest, WindowsFileKeptIntact)
{
    const QByteArray windows = "; Setari Lirma\r\n"
                               "[SERVER]\r\n"
                               "IDGOS=41\r\n"
                               "Cale Server=\\\\SRV\\Date, anul 2024\r\n"
                               "PREVIEWL=DA\r\n"
                               "\r\n"
                               "[Const]\r\n"
                               "VER23=1.0029\r\n"
                               "[POPESCU \xAA"
                               "TEFAN]\r\n"
                               "SERIA=\xAA\xDE"
                               "A\r\n"
                               "o linie oarecare\r\n"
                               "Instiintare de plata=12\r\n";
    struct Case {
        const char* what;
        QByteArray original;
        QString section, key, value;
        QByteArray before, after; // the expected file is original with before -> after
    };
    // A new key goes after the last line of its section, even a line without '=', and a new
    // section goes at the end of the file. A final line without a line end gets CRLF before the
    // added line, and an LF file keeps LF on the changed line.
    const std::vector<Case> cases = {
        {"change a counter", windows, "server", "idgos", "42", "IDGOS=41\r\n", "IDGOS=42\r\n"},
        {"change a key with spaces", windows, "SERVER", "CALE SERVER", "D:\\Date, 2025",
         "Cale Server=\\\\SRV\\Date, anul 2024\r\n", "Cale Server=D:\\Date, 2025\r\n"},
        {"change a Windows-1250 value", windows, QStringLiteral("POPESCU ȘTEFAN"), "seria", QStringLiteral("ȚĂ"),
         "SERIA=\xAA\xDE"
         "A\r\n",
         "SERIA=\xDE\xC3\r\n"},
        {"add a key at the end of its section", windows, "SERVER", "BONIF50", "NU", "PREVIEWL=DA\r\n",
         "PREVIEWL=DA\r\nBONIF50=NU\r\n"},
        {"add a key to a section with comment lines", windows, QStringLiteral("Popescu Ştefan"), "NRINS", "3",
         "Instiintare de plata=12\r\n", "Instiintare de plata=12\r\nNRINS=3\r\n"},
        {"add a section", windows, "VAR", "NUMED", "Ion, Pop", "Instiintare de plata=12\r\n",
         "Instiintare de plata=12\r\n[VAR]\r\nNUMED=Ion, Pop\r\n"},
        {"last line without a line end", "[S]\r\nA=1", "S", "B", "2", "A=1", "A=1\r\nB=2\r\n"},
        {"LF file keeps its LF lines", "[S]\nA=1\nC=3\n", "S", "A", "9", "A=1\n", "A=9\n"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.original);
        IniFile ini(path());
        ASSERT_TRUE(ini.setValue(c.section, c.key, c.value)) << c.what << ": " << ini.errorString().toStdString();
        QByteArray expected = c.original;
        ASSERT_TRUE(expected.contains(c.before)) << c.what;
        // Only the first occurrence of before is replaced; each before in the table occurs once in
        // its original.
        expected.replace(expected.indexOf(c.before), c.before.size(), c.after);
        EXPECT_EQ(readBytes(path()), expected) << c.what;
        // A new IniFile on the written file must read the same value as a parse of the expected
        // bytes.
        EXPECT_EQ(IniFile(path()).value(c.section, c.key), IniDocument::fromBytes(expected).value(c.section, c.key))
            << c.what;
    }
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    IniFile ini(path());
    // Reading a missing file gives the given default, or an empty string when none is given, and
    // creates nothing.
    EXPECT_EQ(ini.value("SERVER", "IDGOS"), "");
    EXPECT_EQ(ini.value("SERVER", "IDGOS", "1"), "1");
    EXPECT_FALSE(QFile::exists(path()));
    // The first write creates the file with the section spelled as given and CRLF line ends.
    ASSERT_TRUE(ini.setValue("Server", "LASTPACK", "45292"));
    EXPECT_EQ(readBytes(path()), QByteArray("[Server]\r\nLASTPACK=45292\r\n"));
    EXPECT_EQ(ini.value("SERVER", "lastpack"), "45292");
}

TEST_F(IniFileTest, UnchangedValueLeavesTheFileAlone)
{
    writeBytes(path(), "[S]\nK=1");
    IniFile ini(path());
    // Setting the value already stored leaves the file byte for byte as it was, including LF ends
    // and the missing final line end.
    ASSERT_TRUE(ini.setValue("S", "K", "1"));
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\nK=1"));
}

TEST_F(IniFileTest, WriteThatCannotBeStoredFails)
{
    // Read-only file: refused even for root, and left as it was.
    writeBytes(path(), "[S]\r\nK=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    IniFile ini(path());
    EXPECT_FALSE(ini.setValue("S", "K", "2"));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nK=1\r\n"));
    EXPECT_EQ(ini.value("S", "K"), "1");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("Lirma.set"), QStringLiteral("Lirma.set.lock")}));

    // A folder that does not exist.
    IniFile nowhere(dir.filePath(QStringLiteral("lipsa/Lirma.set")));
    // With no folder to write in, the write fails with a message and reads fall back to the
    // default.
    EXPECT_FALSE(nowhere.setValue("S", "K", "1"));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_EQ(nowhere.value("S", "K", "d"), "d");

    // A name the format cannot hold.
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    // An unstorable key is refused and the file is not touched, even now that it is writable
    // again.
    EXPECT_FALSE(ini.setValue("S", "A=B", "1"));
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nK=1\r\n"));
}

TEST_F(IniFileTest, UpdateHoldsTheLockAndWritesOnce)
{
    writeBytes(path(), "[S]\r\nA=1\r\n");
    IniFile ini(path());
    bool heldByOther = true;
    // The callback runs with the lock held, and both of its changes reach the file together once
    // it returns true.
    ASSERT_TRUE(ini.update([&](IniDocument& doc) {
        IniLock other(path());
        heldByOther = !other.tryAcquire(); // another object of this process is excluded
        return doc.setValue("S", "A", "2") && doc.setValue("S", "B", "3");
    }));
    EXPECT_TRUE(heldByOther);
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nA=2\r\nB=3\r\n"));
    IniLock after(path());
    EXPECT_TRUE(after.tryAcquire()); // released
}

TEST_F(IniFileTest, RefusedOrThrowingUpdateWritesNothing)
{
    writeBytes(path(), "[S]\r\nA=1\r\n");
    IniFile ini(path());
    // A callback that returns false, or throws, discards its changes. The exception reaches the
    // caller and the lock is still released.
    EXPECT_FALSE(ini.update([](IniDocument& doc) {
        doc.setValue("S", "A", "2");
        return false;
    }));
    EXPECT_THROW(ini.update([](IniDocument& doc) -> bool {
        doc.setValue("S", "A", "3");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nA=1\r\n"));
    IniLock after(path());
    EXPECT_TRUE(after.tryAcquire());
}

TEST_F(IniFileTest, LockExcludesAnotherProcess)
{
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    // Two pipes pace parent and child: the child reports whether it got the lock, then holds it
    // until the parent sends a byte.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child ends with _exit, so it runs no exit handlers or static destructors of the test
    // framework copied from the parent.
    if (pid == 0) {
        IniLock lock(path());
        const char held = lock.acquire() ? 'y' : 'n';
        (void)!::write(toParent[1], &held, 1);
        char go;
        (void)!::read(toChild[0], &go, 1); // hold the lock until the parent has looked
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        IniLock mine(path());
        EXPECT_FALSE(mine.tryAcquire());
    }
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    IniLock mine(path());
    EXPECT_TRUE(mine.tryAcquire()); // the child's exit released it
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

// What a settings file that lost its content looks like: never a file to start again from.
TEST_F(IniFileTest, DamagedFileIsReportedAndNeverWrittenOver)
{
    // A fixed seed and a linear congruential step give the same 3072 bytes on every run; each byte
    // is the top eight bits of the state.
    QByteArray random(3072, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : random) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        QString why;
    };
    // Each kind of damage has its own reason text, and the check message must also name the file's
    // path.
    const std::vector<Case> cases = {
        {"empty", "", "fisierul este gol"},
        {"blank lines only", " \r\n\r\n", "fisierul este gol"},
        {"random bytes", random, "contine octeti care nu sunt text"},
        {"zeros", QByteArray(600, '\0'), "contine octeti care nu sunt text"},
        {"text without a section", "IDGOS=41\r\nIDANUL=7\r\n", "nu are nicio sectiune"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), c.bytes);
        EXPECT_FALSE(IniDocument::damageOf(c.bytes).isEmpty());
        IniFile ini(path());
        // The same message is returned by check and later by errorString after the refused write,
        // and the file bytes stay untouched.
        const QString damage = ini.check();
        EXPECT_TRUE(damage.contains(path())) << damage.toStdString();
        EXPECT_TRUE(damage.contains(c.why)) << damage.toStdString();
        bool ok = true;
        ini.read(&ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(ini.value("SERVER", "IDGOS", "d"), "d");
        EXPECT_FALSE(ini.setValue("SERVER", "IDGOS", "42"));
        EXPECT_EQ(ini.errorString(), damage);
        EXPECT_EQ(readBytes(path()), c.bytes);
    }
    // Settings files as they come: a comment first, no final line end, an end-of-file mark.
    for (const QByteArray good : {QByteArray("; Lirma\r\n[S]\r\nK=1"), QByteArray("[S]\nK=1\n\x1A")}) {
        EXPECT_EQ(IniDocument::damageOf(good), "");
        writeBytes(path(), good);
        EXPECT_EQ(IniFile(path()).check(), "");
    }
    QFile::remove(path());
    EXPECT_EQ(IniFile(path()).check(), "") << "a missing file is a first start";
}

TEST(IniDocument, SectionsInFileOrderEachOnce)
{
    // Keys before the first section and comment lines are ignored, and a repeated section is
    // listed once under its first spelling.
    const IniDocument doc = IniDocument::fromBytes("K=0\r\n[SERVER]\r\nA=1\r\n[Ana]\r\n;[X]\r\n[server]\r\n[ION]\r\n");
    EXPECT_EQ(doc.sections(), (std::vector<QString>{"SERVER", "Ana", "ION"}));
}

TEST_F(IniFileTest, LockWaitEndsNamingTheHolderAndNothingIsWritten)
{
    writeBytes(path(), "[S]\r\nA=1\r\n");
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        IniLock lock(path());
        const char held = lock.acquire() ? 'y' : 'n';
        (void)!::write(toParent[1], &held, 1);
        char go;
        (void)!::read(toChild[0], &go, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    // The buffer is zero-filled and gethostname gets one byte less than its size, so the name
    // always ends in a zero byte.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QString expected = QStringLiteral("Fisierul de setari %1 este blocat de statia %2 (procesul %3); "
                                            "incercati din nou.")
                                 .arg(path(), QString::fromLocal8Bit(host), QString::number(pid));

    IniFile ini(path());
    // The default wait is 30 seconds; it is cut to 100 ms so the refused write returns quickly.
    EXPECT_EQ(ini.lockWait(), std::chrono::seconds(30));
    ini.setLockWait(std::chrono::milliseconds(100));
    EXPECT_FALSE(ini.setValue("S", "A", "2"));
    EXPECT_EQ(ini.errorString(), expected);
    // An IniLock with its own short wait fails the same way and gives the same message naming the
    // child's host and process.
    IniLock lock(path(), std::chrono::milliseconds(50));
    EXPECT_FALSE(lock.acquire());
    EXPECT_EQ(lock.errorString(), expected);
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nA=1\r\n"));

    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Once the child has exited, the lock is free. It is released again, since a lock held by
    // another object of this process would block the write below.
    EXPECT_TRUE(lock.acquire());
    lock.release();
    EXPECT_TRUE(ini.setValue("S", "A", "2")) << ini.errorString().toStdString();
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nA=2\r\n"));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}
