// The backup archive: what the writer produces is the documented format, what the reader accepts is
// exactly that format, and nothing it is fed can make it write outside its folder, crash, or leave
// a partial extraction behind.
#include "archive_support.h"

#include "maintenance/archive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace lirma;
using namespace lirma::maintenance;
using lirma::test::BuildArchive;
using lirma::test::FolderBytes;
using lirma::test::RawMember;

namespace {

// Tests the backup archive's writer and reader against each other and against references built
// from the format alone: test::BuildArchive writes archives, and ParseIndependently reads them
// with zlib directly. Each test works in its own temporary folder, with src for input files, out
// for extraction and a.l24 as the archive path. The failure tests require that a refused archive
// leaves out empty, writes nothing beside it, and is refused by ListArchive as well. The fuzz test
// accepts some mutated archives, but only when every extracted name passes IsSafeMemberName and
// every size matches.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(source()));
        // out must exist beforehand, because the checks read its contents with FolderBytes even
        // after a failed extraction.
        ASSERT_TRUE(QDir().mkpath(out()));
    }
    QString source() const { return dir.filePath("src"); }
    QString out() const { return dir.filePath("out"); }
    QString archive() const { return dir.filePath("a.l24"); }

    // Reads an archive back with zlib's one-call uncompress, independently of the reader.
    static std::vector<RawMember> ParseIndependently(const std::string& bytes)
    {
        std::vector<RawMember> members;
        size_t pos = 0;
        // Reads a little-endian 32-bit value at pos and moves pos forward by 4. For example, bytes
        // 05 00 00 00 give 5. at() throws instead of reading past the end of a short archive.
        auto u32 = [&]() {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v |= uint32_t(uint8_t(bytes.at(pos + size_t(i)))) << (8 * i);
            pos += 4;
            return v;
        };
        const uint32_t count = u32();
        for (uint32_t i = 0; i < count; ++i) {
            RawMember m;
            const uint32_t length = u32();
            m.name = bytes.substr(pos, length);
            pos += length;
            const uint32_t size = u32();
            // The declared size fixes the output room. A stream that inflates to more than this
            // cannot reach Z_STREAM_END, and one that inflates to less leaves zero bytes that the
            // content comparison catches.
            m.content.assign(size, '\0');
            // The stream's length is not stored: inflate and see how much input it took.
            z_stream zs{};
            inflateInit(&zs);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + pos));
            zs.avail_in = uInt(bytes.size() - pos);
            zs.next_out = reinterpret_cast<Bytef*>(m.content.data());
            zs.avail_out = size;
            EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
            // total_in is where this member's stream ended, so pos now points at the next member's
            // name length.
            pos += zs.total_in;
            inflateEnd(&zs);
            members.push_back(m);
        }
        // Every byte must belong to a member, so any bytes after the last stream would fail here.
        EXPECT_EQ(pos, bytes.size());
        return members;
    }

    QTemporaryDir dir;
};

// Builds reproducible test data: every seventh byte, starting at index 0, is random from the
// seeded generator, and the others cycle through 13 letters. For example, index 1 is 'B' and index
// 13 is 'A'. The same size and seed always give the same string, so expected contents can be
// rebuilt later.
std::string Pattern(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = char(i % 7 == 0 ? rng() : 'A' + i % 13); // part compressible, part not
    return s;
}

} // namespace

TEST_F(ArchiveTest, WrittenInTheDocumentedFormatAndReadBackByteForByte)
{
    const std::vector<std::pair<QString, std::string>> files = {
        {"Gospodar.dbf", Pattern(300000, 1)}, {"Lirma.set", "[SERVER]\r\nIDGOS=5\r\n"}, {"s.mpg", Pattern(77, 2)}};
    QStringList paths;
    for (const auto& [name, content] : files) {
        ASSERT_TRUE(test::WriteBytes(QDir(source()).filePath(name), content));
        paths << QDir(source()).filePath(name);
    }
    int steps = 0;
    // The progress callback runs once per file, which gives three steps for three files.
    const ArchiveResult w = WriteArchive(archive(), paths, [&] { ++steps; });
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(steps, 3);

    // Reading the archive with zlib, not with ExtractArchive, checks the written bytes against the
    // format apart from the reader.
    const std::vector<RawMember> parsed = ParseIndependently(test::ReadBytes(archive()));
    ASSERT_EQ(parsed.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // Members must come back in the order the paths were given.
        EXPECT_EQ(QString::fromStdString(parsed[i].name), files[i].first);
        EXPECT_EQ(parsed[i].content, files[i].second);
    }

    const ArchiveResult r = ExtractArchive(archive(), out());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto extracted = FolderBytes(out());
    ASSERT_EQ(extracted.size(), files.size());
    for (const auto& [name, content] : files)
        EXPECT_EQ(extracted.at(name), content) << name.toStdString();
}

TEST_F(ArchiveTest, AnArchiveOfAnotherWriterIsRead)
{
    // Including an empty member and a name in Windows-1250 ("Ştiinţă" with cedillas).
    ASSERT_TRUE(test::WriteBytes(archive(), BuildArchive({{"Datorii.dbf", Pattern(5000, 3)},
                                                          {"gol.txt", ""},
                                                          {"\xAA" "tiin\xFE\xE3.txt", "x"}})));
    const ArchiveResult r = ExtractArchive(archive(), out());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto extracted = FolderBytes(out());
    EXPECT_EQ(extracted.at("Datorii.dbf"), Pattern(5000, 3));
    EXPECT_EQ(extracted.at("gol.txt"), "");
    // The name stored in a single-byte encoding must arrive on disk as this Unicode name.
    EXPECT_EQ(extracted.at(QString::fromUtf8("Ştiinţă.txt")), "x");
}

TEST_F(ArchiveTest, DamagedOrHostileArchivesExtractNothing)
{
    const std::string good = BuildArchive({{"A.dbf", Pattern(4000, 4)}, {"B.dbf", Pattern(3000, 5)}});
    std::string flipped = good;
    // XOR with 0x20 changes one bit near the end of B's stream, so inflating it must fail.
    flipped[flipped.size() - 6] ^= 0x20; // inside the last stream or its checksum
    std::string lyingCount = good;
    // The first byte of the little-endian count becomes 3 while only two members follow, so the
    // reader runs out of bytes while expecting a third.
    lyingCount[0] = 3;
    // Every case must be refused as a whole. The cases cover names that leave the folder or name
    // the storage engine's lock and journal files, names equal except for case, sizes that
    // disagree with the stream, counts that disagree with the members, and plain damage.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"parent folder", BuildArchive({{"A.dbf", "a"}, {"../x", "evil"}})},
        {"absolute path", BuildArchive({{"/x", "evil"}})},
        {"backslash folder", BuildArchive({{"sub\\x", "evil"}})},
        {"drive letter", BuildArchive({{"C:x", "evil"}})},
        {"control character", BuildArchive({{"a\nb", "evil"}})},
        {"engine lock file", BuildArchive({{"lirma.lck", "x"}})},
        {"engine journal", BuildArchive({{"LIRMA.JNL", "x"}})},
        {"settings lock", BuildArchive({{"Lirma.set.lock", "x"}})},
        {"name twice", BuildArchive({{"A.dbf", "1"}, {"a.DBF", "2"}})},
        {"empty name", BuildArchive({{"", "x"}})},
        {"size larger than content", BuildArchive({{"A.dbf", "abc", 4}})},
        {"size smaller than content", BuildArchive({{"A.dbf", "abcd", 3}})},
        {"size of 4 GB", BuildArchive({{"A.dbf", "abcd", 0xFFFFFFFFll}})},
        {"a count of a million", BuildArchive({{"A.dbf", "x"}}, 1000000)},
        {"count larger than members", lyingCount},
        {"no member", BuildArchive({})},
        {"flipped byte", flipped},
        {"trailing bytes", good + "x"},
        {"truncated", good.substr(0, good.size() - 1)},
        {"garbage", Pattern(1000, 9)},
        {"empty file", ""},
        {"name length of 100000", std::string("\x01\x00\x00\x00\xA0\x86\x01\x00", 8) + std::string(64, 'a')},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(test::WriteBytes(archive(), bytes));
        const ArchiveResult r = ExtractArchive(archive(), out());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(FolderBytes(out()).empty());
        // A "../x" taken relative to out would land at dir/x.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
        EXPECT_FALSE(ListArchive(archive()).ok);
    }
    // An archive file that does not exist is refused too.
    EXPECT_FALSE(ExtractArchive(dir.filePath("missing.l24"), out()).ok);
}

TEST_F(ArchiveTest, EveryTruncationFails)
{
    const std::string good = BuildArchive({{"A.dbf", Pattern(2000, 6)}, {"B", "b"}});
    // Every prefix from zero bytes up to one byte short is tried, so each field boundary and each
    // position inside both streams is cut once. ASSERT stops the loop at the first n that gets
    // through.
    for (size_t n = 0; n < good.size(); ++n) {
        ASSERT_TRUE(test::WriteBytes(archive(), good.substr(0, n)));
        ASSERT_FALSE(ExtractArchive(archive(), out()).ok) << n;
        ASSERT_TRUE(FolderBytes(out()).empty()) << n;
    }
}

// Mutated archives: flipped bits, overwritten words, cut and spliced bytes. None may crash the reader,
// write outside its folder, or leave files behind when it fails. LIRMA_FUZZ_ITERATIONS makes the
// longer run of scripts/fuzz-archive.
TEST_F(ArchiveTest, FuzzedArchivesNeverCrashNorLeaveFiles)
{
    const std::string good =
        BuildArchive({{"Gospodar.dbf", Pattern(3000, 7)}, {"Lirma.set", "[SERVER]\r\n"}, {"s.mpg", Pattern(300, 8)}});
    // The environment variable lengthens the run; 3000 rounds run by default.
    const int iterations = qEnvironmentVariableIsSet("LIRMA_FUZZ_ITERATIONS")
                               ? qEnvironmentVariableIntValue("LIRMA_FUZZ_ITERATIONS")
                               : 3000;
    // Setting the seed repeats a failing run exactly; 18 is the default.
    const unsigned seed = qEnvironmentVariableIsSet("LIRMA_FUZZ_SEED") ? qEnvironmentVariableIntValue("LIRMA_FUZZ_SEED") : 18;
    std::mt19937 rng(seed);
    int accepted = 0;
    for (int i = 0; i < iterations; ++i) {
        std::string bytes = good;
        // Each round applies one to four edits, and each edit builds on the one before.
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 5) {
            case 0:
                bytes[at] = char(bytes[at] ^ (1 << (rng() % 8)));
                break;
            case 1: { // a little-endian word overwritten (counts, lengths, sizes)
                // One time in three the word takes any 32-bit value. Otherwise it stays below 300,
                // so counts and sizes turn small and plausible rather than always huge.
                const uint32_t v = rng() % 3 == 0 ? uint32_t(rng()) : uint32_t(rng() % 300);
                // The loop stops at the end, so a word placed near the end is only partly written.
                for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                    bytes[at + k] = char((v >> (8 * k)) & 0xFF);
                break;
            }
            case 2:
                bytes.resize(at);
                break;
            case 3:
                // Inserts up to 63 bytes copied from anywhere in the good archive; the copy can be
                // empty.
                bytes.insert(at, good.substr(rng() % good.size(), rng() % 64));
                break;
            default:
                // Removes up to 31 bytes, limited to what is left after at.
                bytes.erase(at, std::min<size_t>(rng() % 32, bytes.size() - at));
                break;
            }
            // An empty string would make the next rng() % bytes.size() a division by zero.
            if (bytes.empty())
                break;
        }
        ASSERT_TRUE(test::WriteBytes(archive(), bytes));
        const ArchiveResult r = ExtractArchive(archive(), out());
        const auto files = FolderBytes(out());
        if (r.ok) {
            ++accepted;
            // An accepted archive must have produced exactly one file per member.
            ASSERT_EQ(files.size(), r.members.size());
            for (const ArchiveMember& m : r.members) {
                ASSERT_TRUE(IsSafeMemberName(m.name));
                ASSERT_EQ(files.at(m.name).size(), m.size);
            }
            // The folder is emptied so that the next round's emptiness check starts from nothing.
            QDir(out()).removeRecursively();
            QDir().mkpath(out());
        } else {
            // A refused archive must leave out with no files at all, whatever the mutation was.
            ASSERT_TRUE(files.empty()) << "iteration " << i << ": " << r.error.toStdString();
        }
        // Nothing was written beside the folders of the test.
        ASSERT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3) << i;
    }
    // Mutations of a name's letters give valid archives now and then; most are refused.
    EXPECT_LT(accepted, iterations / 2);
}
