/*
 * Tests for the settings store and its counters, laid out as a shared data file in a server
 * subfolder plus a local file beside it, both in a fresh temporary folder. The tests cover several
 * behaviours. Reads of absent keys give empty text or a default and create no file. Section and
 * key names match whatever their case, while the first spelling written is kept. Yes/no values,
 * numbers, the version stamp and the lock wait each follow their own parsing rules. A refused
 * write, whether from a read-only file, an injected replace fault, a full disk or a damaged file,
 * returns false with a reason and leaves the file's bytes unchanged.
 */
#include "db/counters.h"
#include "db/settings.h"
#include "platform/base/atomic_file.h"

#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace lirma::db;

namespace {

// Each test gets a fresh temporary folder. dir is declared before settings, so its path exists
// when settings is built. The server subfolder is only made in SetUp, after construction, so
// constructing Settings must not need that folder.
class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dataFile() const { return dir.filePath("server/Lirma.set"); }
    QString localFile() const { return dir.filePath("Lirma.set"); }
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkpath("server")); }
    Settings settings{dir.filePath("server/Lirma.set"), dir.filePath("Lirma.set")};
};

// Returns an empty array when the file cannot be opened, so here an absent file reads the same as
// an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// None of these reads may create the data file, which the check after them proves; only the first
// write does.
TEST_F(SettingsTest, AbsentFileReadsEmptyOffDefaultsAndOne)
{
    EXPECT_EQ(settings.ReadSetting("SERVER", "LASTPACK"), "");
    EXPECT_FALSE(settings.isOn(keys::PREVIEWL));
    EXPECT_FALSE(settings.isOn(keys::ADMINBLOCAT, "2024"));
    EXPECT_EQ(settings.number(keys::COTACNPF), "0.4");
    EXPECT_EQ(settings.number(keys::EvalPJAni), "5");
    EXPECT_EQ(Counters(dataFile()).PeekId(keys::IDPOP), "1");
    EXPECT_FALSE(QFile::exists(dataFile()));
    ASSERT_TRUE(settings.WriteSetting("SERVER", "LASTPACK", "45292"));
    // Written as SERVER/LASTPACK and found as server/lastpack, so lookup ignores case in both
    // section and key.
    EXPECT_EQ(settings.ReadSetting("server", "lastpack"), "45292");
}

TEST_F(SettingsTest, SectionWrittenOneWayIsReadAnother)
{
    ASSERT_TRUE(settings.WriteSetting("Server", "BONIF50", "DA"));
    ASSERT_TRUE(settings.WriteSetting("SERVER", "bonif50", "NU"));
    // The second write, spelled differently, replaces the value in place. The section and key keep
    // the spelling of the first write, and lines end in CRLF.
    EXPECT_EQ(readBytes(dataFile()), QByteArray("[Server]\r\nBONIF50=NU\r\n"));
    EXPECT_EQ(settings.read(keys::BONIF50), "NU");
    // The empty text keeps the key.
    ASSERT_TRUE(settings.WriteSetting("SERVER", "BONIF50", ""));
    EXPECT_EQ(readBytes(dataFile()), QByteArray("[Server]\r\nBONIF50=\r\n"));
}

TEST_F(SettingsTest, YesNoRules)
{
    struct Case {
        const SettingKey* key;
        QString qualifier;
        QString stored;
        bool on;
    };
    const std::vector<Case> cases = {
        {&keys::PREVIEWL, "", "DA", true},          {&keys::PREVIEWL, "", "da", false}, // only "DA" counts
        {&keys::PREVIEWL, "", " DA", false},        {&keys::PREVIEWL, "", "NU", false},
        {&keys::ADMINBLOCAT, "2024", "da", true}, // compared after upper-casing
        {&keys::ADMINBLOCAT, "2024", " da", false}, {&keys::FARAMAJORARI, "", " da ", true}, // trimmed and upper-cased
        {&keys::FORMATPDF, "CASIER1", "DA", true},  {&keys::INEXCEL, "CASIER1", "Da", false},
    };
    for (const Case& c : cases) {
        // All cases write into the same fixture file, so a later case for the same key and
        // qualifier overwrites the earlier value before it is read.
        ASSERT_TRUE(settings.write(*c.key, c.stored, c.qualifier));
        EXPECT_EQ(settings.isOn(*c.key, c.qualifier), c.on)
            << QString(c.key->key).toStdString() << "=" << c.stored.toStdString();
    }
    // Where the qualified keys went.
    EXPECT_EQ(settings.ReadSetting("SERVER", "ADMINBLOCAT2024"), " da");
    // The qualifier is placed differently per key. ADMINBLOCAT appends it to the key name inside
    // SERVER, while FORMATPDF uses it as the section name, found here in lower case.
    EXPECT_EQ(settings.ReadSetting("casier1", "FORMATPDF"), "DA");
    // A different qualifier is a separate key that was never written, so it reads as off.
    EXPECT_FALSE(settings.isOn(keys::ADMINBLOCAT, "2023"));
}

TEST_F(SettingsTest, NumbersFallBackToTheirDefault)
{
    struct Case {
        const SettingKey* key;
        QString stored;
        QString read;
    };
    // Stored text is trimmed and must be a dot-decimal number, otherwise the key's default is
    // returned. For example, 1,5 and empty text both give 0.4. EvalPJAni takes whole numbers only,
    // so 5.5 falls back to 5, the default also seen in the first test.
    const std::vector<Case> cases = {
        {&keys::COTACNPF, "abc", "0.4"}, {&keys::COTACNPF, "0.35", "0.35"}, {&keys::COTACNPF, " 1.5 ", "1.5"},
        {&keys::COTACNPF, "1,5", "0.4"}, {&keys::COTACNPF, "", "0.4"},      {&keys::REDC, "-5", "-5"},
        {&keys::REDC, "1e3", "10"},      {&keys::EvalPJAni, "7", "7"},      {&keys::EvalPJAni, "5.5", "5"},
        {&keys::RATAINF, ".", "0"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settings.write(*c.key, c.stored));
        EXPECT_EQ(settings.number(*c.key), c.read)
            << QString(c.key->key).toStdString() << "=" << c.stored.toStdString();
    }
}

TEST_F(SettingsTest, LocalSettingGoesToTheLocalFileOnly)
{
    // The local write reaches only the local file, and ReadSetting reads only the data file, so
    // the value is invisible to it.
    ASSERT_TRUE(settings.WriteLocalSetting("CONST", "MEMOPASS", "x,y"));
    EXPECT_EQ(readBytes(localFile()), QByteArray("[CONST]\r\nMEMOPASS=x,y\r\n"));
    EXPECT_FALSE(QFile::exists(dataFile()));
    EXPECT_EQ(settings.ReadSetting("CONST", "MEMOPASS"), "");
}

TEST_F(SettingsTest, InitWhenEmpty)
{
    // initWhenEmpty writes the key's default only where the key is unset, and this is judged per
    // qualifier. So 2023, already DA, stays DA while 2024 gets NU.
    ASSERT_TRUE(settings.initWhenEmpty(keys::FARAMAJORARI));
    EXPECT_EQ(settings.read(keys::FARAMAJORARI), "NU");
    ASSERT_TRUE(settings.write(keys::ADMINBLOCAT, "DA", "2023"));
    ASSERT_TRUE(settings.initWhenEmpty(keys::ADMINBLOCAT, "2023"));
    ASSERT_TRUE(settings.initWhenEmpty(keys::ADMINBLOCAT, "2024"));
    EXPECT_EQ(settings.read(keys::ADMINBLOCAT, "2023"), "DA");
    EXPECT_EQ(settings.read(keys::ADMINBLOCAT, "2024"), "NU");
    ASSERT_TRUE(settings.initWhenEmpty(keys::SalubTermen));
    EXPECT_EQ(settings.read(keys::SalubTermen), "1");
}

TEST_F(SettingsTest, FailedWriteIsReported)
{
    ASSERT_TRUE(settings.WriteSetting("SERVER", "PREVIEWL", "NU"));
    // Making the data file read-only after a successful write forces the next replace to fail. The
    // old value must survive, and StampVersion must fail for the same reason.
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(settings.WriteSetting("SERVER", "PREVIEWL", "DA"));
    EXPECT_FALSE(settings.errorString().isEmpty());
    EXPECT_EQ(settings.ReadSetting("SERVER", "PREVIEWL"), "NU");
    EXPECT_FALSE(settings.StampVersion(10029));
}

TEST_F(SettingsTest, VersionStampOnlyGrows)
{
    struct Case {
        std::optional<QString> stored;
        QString after;
    };
    // StampVersion(10029) is stored as 1.0029. A stored value is replaced only when it compares
    // lower as a number, or cannot be read as one. Thus 1.003, which equals 1.0030, is kept
    // unchanged, while abc and 0.9 are raised.
    const std::vector<Case> cases = {
        {std::nullopt, "1.0029"},                                           // absent means 1
        {"1.0028", "1.0029"},     {"1.0029", "1.0029"}, {"1.003", "1.003"}, // 1.0030: a newer edition opened it
        {"1.0030", "1.0030"},     {"2", "2"},           {"abc", "1.0029"},  {"0.9", "1.0029"},
    };
    for (const Case& c : cases) {
        // Removing the file makes every case start from nothing, so the absent case really is
        // absent.
        QFile::remove(dataFile());
        if (c.stored) {
            ASSERT_TRUE(settings.write(keys::VER23, *c.stored));
        }
        ASSERT_TRUE(settings.StampVersion(10029));
        EXPECT_EQ(settings.read(keys::VER23), c.after) << c.stored.value_or("(absent)").toStdString();
    }
}

TEST(SettingsText, WholeNumbers)
{
    // parseWhole trims the text and accepts a sign and leading zeros. It rejects fractions, empty
    // text, inner spaces and non-ASCII digits. It also rejects 9223372036854775808, which is 2^63,
    // one past the int64 maximum.
    EXPECT_EQ(parseWhole(" 42 "), 42);
    EXPECT_EQ(parseWhole("-1"), -1);
    EXPECT_EQ(parseWhole("007"), 7);
    EXPECT_EQ(parseWhole("4.0"), std::nullopt);
    EXPECT_EQ(parseWhole(""), std::nullopt);
    EXPECT_EQ(parseWhole("1 2"), std::nullopt);
    EXPECT_EQ(parseWhole(QStringLiteral("٤")), std::nullopt); // a digit, but not a decimal one
    EXPECT_EQ(parseWhole("9223372036854775808"), std::nullopt);
}

namespace {

// A linear congruential step seeded with 2024 keeps the top byte of each 32-bit state. The damaged
// content is therefore identical on every run, and quint32 overflow wraps modulo 2^32.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2024;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

// An office's settings file: administrator values, a cashier's receipt book, the year lock.
const QByteArray kOffice = "[SERVER]\r\nIDANUL=51\r\nIDCHIT=90\r\nBONIF50=DA\r\n[ANA]\r\nSERIA=AB\r\nCHIT=7\r\n"
                           "[VARIABILE]\r\nANINCHIS=2023\r\n";

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct FaultHook {
    // Installs the fault hook for the object's lifetime and clears it on destruction, so writes
    // after the scope behave normally again.
    explicit FaultHook(lirma::base::ReplaceFaultHook hook) { lirma::base::SetReplaceFaultHook(std::move(hook)); }
    ~FaultHook() { lirma::base::SetReplaceFaultHook({}); }
};

// Every write a payment or the start-up makes to the settings file; each must fail with `why`
// and leave the file as it was.
void expectEveryWriteRefused(const QString& path, const QString& why)
{
    // The same path serves as both data and local file. Its bytes are snapshotted first, so that
    // after every writer has been tried the file can be compared byte for byte.
    const QByteArray before = readBytes(path);
    Settings settings(path, path);
    Counters counters(path);
    EXPECT_FALSE(settings.WriteSetting("SERVER", "LASTPACK", "45292"));
    EXPECT_TRUE(settings.errorString().contains(path)) << settings.errorString().toStdString();
    EXPECT_TRUE(settings.errorString().contains(why)) << settings.errorString().toStdString();
    EXPECT_FALSE(settings.initWhenEmpty(keys::FARAMAJORARI));
    EXPECT_FALSE(settings.StampVersion(10029));
    try {
        // A batch draw must throw CounterError and not hand out any number; returning normally
        // counts as a failure.
        counters.NextIdsAtOnce({{keys::IDANUL}, {keys::IDCHIT}, {keys::CHIT, "ANA"}});
        ADD_FAILURE() << "a draw was handed out";
    } catch (const CounterError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(why)) << e.what();
    }
    EXPECT_FALSE(counters.SetCounter(keys::CHIT, "8", "ANA"));
    EXPECT_EQ(readBytes(path), before);
}

} // namespace

TEST_F(SettingsTest, WriteThatFailsKeepsTheSettingsFile)
{
    struct Case {
        const char* what;
        lirma::base::ReplaceFault fault;
        QString why;
    };
    // Both faults strike the Write step. Fail reports ENOSPC, while Lose returns no error but the
    // written content is missing. Each fault must surface as its own message.
    const std::vector<Case> cases = {
        {"no space left", {lirma::base::ReplaceFault::Fail, ENOSPC}, "spatiu insuficient pe disc"},
        {"a write lost without an error", {lirma::base::ReplaceFault::Lose, 0}, "nu contine ce s-a scris in el"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dataFile(), kOffice);
        {
            FaultHook hook([&](lirma::base::ReplaceStep step, const std::filesystem::path&) {
                // Every other replace step gets an empty ReplaceFault, so only the write itself is
                // disturbed.
                return step == lirma::base::ReplaceStep::Write ? c.fault : lirma::base::ReplaceFault{};
            });
            expectEveryWriteRefused(dataFile(), c.why);
        }
        // After the hook is gone, the next CHIT for ANA is 7, the value stored in kOffice. This
        // shows the refused draws and SetCounter did not advance it.
        EXPECT_EQ(Counters(dataFile()).NextId(keys::CHIT, "ANA"), "7");
    }
}

// The fault as an office met it: `pay` on a full disk left Lirma.set with 0 bytes.
TEST_F(SettingsTest, FullDiskKeepsTheSettingsFile)
{
    lirma::test::SmallFileSystem fs;
    // Mounting needs privileges or tools the machine may lack, so the test is skipped rather than
    // failed.
    if (!fs.mounted())
        GTEST_SKIP() << "cannot mount a small file system: " << fs.whyNot().toStdString();
    const QString path = fs.filePath("Lirma.set");
    writeBytes(path, kOffice);
    ASSERT_TRUE(fs.fill());
    expectEveryWriteRefused(path, "spatiu insuficient pe disc");
    EXPECT_EQ(Settings(path, path).read(keys::SERIA, "ANA"), "AB");

    // Deleting the filler frees space again. NextId then gives 7 and PeekId gives 8, showing the
    // counter was intact and now advances once.
    ASSERT_TRUE(QFile::remove(fs.filePath("filler")));
    EXPECT_EQ(Counters(path).NextId(keys::CHIT, "ANA"), "7");
    EXPECT_EQ(Counters(path).PeekId(keys::CHIT, "ANA"), "8");
}

TEST_F(SettingsTest, EmptyOrDamagedSettingsFileIsReportedAndNeverWrittenOver)
{
    // Two damaged contents are tried in turn: zero bytes, and 3072 pseudo-random bytes.
    for (const QByteArray& damaged : {QByteArray(), randomBytes(3072)}) {
        SCOPED_TRACE(damaged.size());
        writeBytes(dataFile(), damaged);
        const QString damage = settings.check();
        EXPECT_TRUE(damage.contains(dataFile())) << damage.toStdString();
        EXPECT_TRUE(damage.contains("deteriorat")) << damage.toStdString();
        expectEveryWriteRefused(dataFile(), "deteriorat");
        EXPECT_EQ(readBytes(dataFile()), damaged);

        // The local file is checked too.
        writeBytes(dataFile(), kOffice);
        // With a valid data file and no local file, check reports nothing; the damaged local file
        // is then reported by its own path.
        EXPECT_EQ(settings.check(), "");
        writeBytes(localFile(), damaged);
        EXPECT_TRUE(settings.check().contains(localFile()));
        QFile::remove(localFile());
    }
    QFile::remove(dataFile());
    EXPECT_EQ(settings.check(), "") << "missing files are a first start";
}

TEST_F(SettingsTest, LockWaitFromTheSettingsFile)
{
    // ASTEPTAREBLOCARE is read as seconds. An absent, non-numeric, zero, negative or very large
    // value gives 30 s. Values such as 5 and a trimmed 120 are used as stored.
    const std::vector<std::pair<std::optional<QString>, std::chrono::milliseconds>> cases = {
        {std::nullopt, std::chrono::seconds(30)}, {"5", std::chrono::seconds(5)},  {" 120 ", std::chrono::seconds(120)},
        {"abc", std::chrono::seconds(30)},        {"0", std::chrono::seconds(30)}, {"-4", std::chrono::seconds(30)},
        {"100000", std::chrono::seconds(30)},
    };
    for (const auto& [stored, wait] : cases) {
        QFile::remove(dataFile());
        if (stored)
            ASSERT_TRUE(settings.write(keys::ASTEPTAREBLOCARE, *stored));
        EXPECT_EQ(settings.lockWait(), wait) << stored.value_or("(absent)").toStdString();
    }
}
