/*
 * Writes, lists and extracts an archive laid out as a 32-bit little-endian member count, then for
 * each member a 32-bit name length, the name in Windows-1250, the 32-bit uncompressed size and a
 * zlib stream whose end marks where the next member starts. WriteArchive compresses files on up to
 * four threads and writes them in order inside ReplaceFile. ExtractArchive and ListArchive share
 * Reader, which checks counts, names, duplicates and sizes against the bytes left before it
 * inflates each member into the sink its open callback supplies.
 */
#include "maintenance/archive.h"

#include "platform/base/atomic_file.h"
#include "platform/codepage/cp1250.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace lirma::maintenance {
namespace {

// Deflate cannot shrink data by more than about 1032 to 1: a size that would need more is a lie.
constexpr uint64_t kMaxRatio = 1040;
// The smallest member: name length, one name byte, size, and an empty zlib stream (8 bytes).
constexpr uint64_t kMinMemberBytes = 4 + 1 + 4 + 8;
constexpr size_t kBlock = 64 * 1024;

// Paths go through QFile::encodeName, the same local 8-bit encoding used by the open calls below.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

ArchiveResult failed(QString why)
{
    ArchiveResult r;
    r.error = std::move(why);
    return r;
}

// Buffered reading of the archive with the bytes left to read known.
class Input {
public:
    // left_ starts at the file size from fstat and drops as bytes are consumed; the sanity checks
    // compare against it.
    explicit Input(int fd, uint64_t size) : fd_(fd), left_(size) {}

    // Bytes available in the buffer, reading more when it is empty; 0 at the end or on error.
    size_t fill()
    {
        // Unconsumed buffered bytes are returned first. Only an empty buffer triggers a read,
        // which is retried when a signal interrupts it; a read of 0 bytes means end of file.
        if (pos_ < len_)
            return len_ - pos_;
        pos_ = len_ = 0;
        for (;;) {
            const ssize_t n = ::read(fd_, buf_, sizeof buf_);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error_ = true;
                return 0;
            }
            len_ = size_t(n);
            return len_;
        }
    }
    const unsigned char* data() const { return buf_ + pos_; }
    void consume(size_t n)
    {
        pos_ += n;
        left_ -= n;
    }
    // Fails when the file ends before n bytes were copied, so a short header counts as truncation.
    bool read(void* out, size_t n)
    {
        auto* p = static_cast<unsigned char*>(out);
        while (n > 0) {
            const size_t have = fill();
            if (have == 0)
                return false;
            const size_t take = std::min(have, n);
            std::memcpy(p, data(), take);
            consume(take);
            p += take;
            n -= take;
        }
        return true;
    }
    bool readU32(uint32_t& v)
    {
        unsigned char b[4];
        if (!read(b, 4))
            return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    uint64_t left() const { return left_; }
    bool error() const { return error_; }

private:
    int fd_;
    uint64_t left_;
    unsigned char buf_[kBlock];
    size_t pos_ = 0, len_ = 0;
    bool error_ = false;
};

// Inflates one zlib stream of exactly `size` bytes from `in`, handing the output to `out`.
bool inflateMember(Input& in, uint64_t size, const std::function<bool(const char*, size_t)>& out, QString& why)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        why = QStringLiteral("zlib");
        return false;
    }
    // End's destructor calls inflateEnd on every return after inflateInit succeeded.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{zs};
    // The 64 KiB output block is static per thread, so it is not on the stack and concurrent
    // extractions do not share it.
    static thread_local unsigned char block[kBlock];
    uint64_t produced = 0;
    for (;;) {
        const size_t have = in.fill();
        if (have == 0) {
            why = in.error() ? QStringLiteral("eroare de citire") : QStringLiteral("arhiva este trunchiata");
            return false;
        }
        zs.next_in = const_cast<unsigned char*>(in.data());
        zs.avail_in = uInt(have);
        int ret = Z_OK;
        do {
            zs.next_out = block;
            zs.avail_out = sizeof block;
            // Z_BUF_ERROR only means no progress was possible with this input and output, so it is
            // not treated as damage.
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
                why = QStringLiteral("date comprimate deteriorate");
                return false;
            }
            const size_t n = sizeof block - zs.avail_out;
            produced += n;
            // Checked before the block is handed on: a member declared as 100 bytes whose first
            // block inflates to 150 fails without any of that block being written.
            if (produced > size) {
                why = QStringLiteral("un membru este mai mare decat marimea declarata");
                return false;
            }
            if (n > 0 && !out(reinterpret_cast<const char*>(block), n)) {
                why = QStringLiteral("nu pot scrie fisierul extras");
                return false;
            }
        } while (ret != Z_STREAM_END && zs.avail_out == 0);
        // Only the bytes inflate used are consumed; bytes past the stream end stay buffered for
        // the next member's header.
        in.consume(have - zs.avail_in);
        if (ret == Z_STREAM_END)
            break;
        // Input left over after output stopped filling the block, without reaching the stream end,
        // means the stream cannot advance.
        if (zs.avail_in != 0) {
            why = QStringLiteral("date comprimate deteriorate");
            return false;
        }
    }
    // A stream that ends early is refused too, so the output is exactly the declared size.
    if (produced != size) {
        why = QStringLiteral("un membru este mai mic decat marimea declarata");
        return false;
    }
    return true;
}

struct Reader {
    QString archive;
    // Called per member with its name; returns the sink of its content, or an empty function to fail.
    std::function<std::function<bool(const char*, size_t)>(const ArchiveMember&)> open;
    // close is called after each member whether or not inflation succeeded, and a false from it
    // also fails the run.
    std::function<bool(const ArchiveMember&)> close;
    std::function<void()> step;

    ArchiveResult run()
    {
        const QByteArray native = QFile::encodeName(archive);
        // O_CLOEXEC keeps the descriptor out of child processes; Close closes it on every return.
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failed(QStringLiteral("nu pot deschide arhiva: ") + QString::fromLocal8Bit(std::strerror(errno)));
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } closer{fd};
        struct stat st {};
        // Only a regular file is accepted, since its st_size is the byte budget for every check
        // below.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return failed(QStringLiteral("arhiva nu este un fisier"));
        Input in(fd, uint64_t(st.st_size));

        uint32_t count = 0;
        if (!in.readU32(count))
            return failed(QStringLiteral("arhiva este trunchiata"));
        // Each member needs at least kMinMemberBytes, 17 bytes: with 100 bytes left, a count of 6
        // would need 102 and is refused.
        if (count == 0 || count > kMaxMembers || uint64_t(count) * kMinMemberBytes > in.left())
            return failed(QStringLiteral("numar de fisiere imposibil: ") + QString::number(count));

        ArchiveResult result;
        std::set<QString> seen;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t length = 0;
            if (!in.readU32(length))
                return failed(QStringLiteral("arhiva este trunchiata"));
            // length > in.left() refuses a name longer than what remains before its buffer is
            // allocated.
            if (length == 0 || length > kMaxNameLength || length > in.left())
                return failed(QStringLiteral("lungime de nume imposibila: ") + QString::number(length));
            std::string raw(length, '\0');
            if (!in.read(raw.data(), length))
                return failed(QStringLiteral("arhiva este trunchiata"));
            ArchiveMember member;
            member.name = QString::fromStdString(codepage::utf8FromCp1250(raw));
            // NUL bytes are looked for in the raw bytes, and the converted name must also pass
            // IsSafeMemberName.
            if (std::any_of(raw.begin(), raw.end(), [](char c) { return c == '\0'; }) ||
                !IsSafeMemberName(member.name))
                return failed(QStringLiteral("nume de fisier nepermis in arhiva"));
            // Names are compared in lower case, so "A.DBF" and "a.dbf" count as the same member.
            if (!seen.insert(member.name.toLower()).second)
                return failed(QStringLiteral("fisier de doua ori in arhiva: ") + member.name);
            uint32_t size = 0;
            if (!in.readU32(size))
                return failed(QStringLiteral("arhiva este trunchiata"));
            member.size = size;
            // The declared size may be at most kMaxRatio times the bytes left, plus 64: with 100
            // bytes left, anything above 104064 is refused before the output is opened.
            if (member.size > in.left() * kMaxRatio + 64)
                return failed(QStringLiteral("marime imposibila pentru ") + member.name);
            auto sink = open(member);
            if (!sink)
                return failed(QStringLiteral("nu pot scrie ") + member.name);
            QString why;
            const bool inflated = inflateMember(in, member.size, sink, why);
            // close runs before the inflation result is looked at, so the sink's file is closed
            // either way; why is empty when only close failed.
            if (!close(member) || !inflated)
                return failed(member.name + QStringLiteral(": ") + (why.isEmpty() ? QStringLiteral("nu pot scrie") : why));
            result.members.push_back(member);
            if (step)
                step();
        }
        // After the last member no byte may remain, whether by the size count or by a further
        // read.
        if (in.left() != 0 || in.fill() != 0)
            return failed(QStringLiteral("date in plus dupa ultimul fisier"));
        if (in.error())
            return failed(QStringLiteral("eroare de citire"));
        result.ok = true;
        return result;
    }
};

} // namespace

bool IsSafeMemberName(const QString& name)
{
    // ".." is refused anywhere in the name, even inside one such as "a..b".
    if (name.isEmpty() || name.size() > int(kMaxNameLength) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // Control characters (C0, DEL, C1), slashes, backslashes and colons are refused; together
        // with the refusal of ".." and ".", a name can only be a single path component.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
            c == QLatin1Char(':'))
            return false;
    }
    if (name == QLatin1String(".") || name.trimmed().isEmpty())
        return false;
    // Lock files stay where every process finds them: a restore never puts one in place.
    if (name.endsWith(QLatin1String(".lock"), Qt::CaseInsensitive))
        return false;
    // Names that storage::IsEngineFile matches are refused as well.
    return !storage::IsEngineFile(name.toStdString());
}

namespace {

// One member compressed in memory (the compressed tables of a commune are a few megabytes).
struct Compressed {
    std::string name; // Windows-1250
    uint64_t size = 0;
    std::string data;
    std::string error; // why it could not be read
};

Compressed CompressFile(const QString& path)
{
    Compressed c;
    c.name = codepage::cp1250FromUtf8(QFileInfo(path).fileName().toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        c.error = "nu pot citi " + path.toStdString() + ": " + file.errorString().toStdString();
        return c;
    }
    const qint64 size = file.size();
    // A size above 0xFFFFFFFF does not fit the 32-bit size field; the name limit applies to its
    // Windows-1250 bytes.
    if (size < 0 || uint64_t(size) > 0xFFFFFFFFull || c.name.empty() || c.name.size() > kMaxNameLength) {
        c.error = "fisier prea mare pentru arhiva: " + path.toStdString();
        return c;
    }
    c.size = uint64_t(size);
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK) {
        c.error = "zlib";
        return c;
    }
    std::vector<unsigned char> in(kBlock), out(kBlock);
    uint64_t readTotal = 0;
    for (bool last = false; !last;) {
        const qint64 n = file.read(reinterpret_cast<char*>(in.data()), qint64(in.size()));
        if (n < 0) {
            c.error = "nu pot citi " + path.toStdString();
            break;
        }
        readTotal += uint64_t(n);
        // The block that reaches end of file or the recorded size is the last, so Z_FINISH is sent
        // with it; a file that grew ends here and is then reported below.
        last = n == 0 || readTotal >= c.size;
        zs.next_in = in.data();
        zs.avail_in = uInt(n);
        do {
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            if (deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) {
                c.error = "zlib";
                break;
            }
            c.data.append(reinterpret_cast<const char*>(out.data()), out.size() - zs.avail_out);
        } while (zs.avail_out == 0);
        if (!c.error.empty())
            break;
    }
    deflateEnd(&zs);
    // A file that changed size while it was read would not match its recorded size.
    if (c.error.empty() && readTotal != c.size)
        c.error = "fisierul s-a schimbat in timpul salvarii: " + path.toStdString();
    return c;
}

} // namespace

ArchiveResult WriteArchive(const QString& target, const QStringList& files, const std::function<void()>& step)
{
    // Zero files, or more than kMaxMembers, are refused before any thread starts.
    if (files.isEmpty() || files.size() > int(kMaxMembers))
        return failed(QStringLiteral("nimic de salvat"));
    // Level 9 is slow: the members are compressed on every core, and written in order as each is ready.
    const size_t count = size_t(files.size());
    // One promise per file lets workers finish in any order while the writer takes the results in
    // file order.
    std::vector<std::promise<Compressed>> promises(count);
    std::vector<std::future<Compressed>> futures;
    for (auto& p : promises)
        futures.push_back(p.get_future());
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0, which clamp raises to 1; there are at most 4 threads and
    // never more threads than files.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    for (size_t t = 0; t < std::min(threads, count); ++t)
        workers.emplace_back([&] {
            // Each worker claims the next unclaimed index. stop ends the claiming, so once the
            // writer has returned, the remaining files are not compressed.
            for (size_t i = next++; i < count && !stop; i = next++)
                promises[i].set_value(CompressFile(files[int(i)]));
        });
    // Join is declared after the promises and futures, so it is destroyed first: the workers are
    // stopped and joined before the promises they fill go away.
    struct Join {
        std::vector<std::thread>& workers;
        std::atomic<bool>& stop;
        ~Join()
        {
            stop = true;
            for (auto& w : workers)
                w.join();
        }
    } join{workers, stop};

    ArchiveResult result;
    const base::ReplaceResult written = base::ReplaceFile(toPath(target), [&](base::FileSink& sink) {
        std::string head;
        putU32(head, uint32_t(count));
        if (!sink.write(head))
            return false;
        for (size_t i = 0; i < count; ++i) {
            // get waits until member i is compressed; a read error in that member becomes the
            // sink's failure.
            const Compressed c = futures[i].get();
            if (!c.error.empty()) {
                sink.fail(EIO, c.error);
                return false;
            }
            std::string memberHead;
            putU32(memberHead, uint32_t(c.name.size()));
            memberHead += c.name;
            putU32(memberHead, uint32_t(c.size));
            if (!sink.write(memberHead) || !sink.write(c.data))
                return false;
            result.members.push_back({QFileInfo(files[int(i)]).fileName(), c.size});
            if (step)
                step();
        }
        return true;
    });
    if (!written)
        return failed(QString::fromStdString(written.reason));
    result.ok = true;
    return result;
}

ArchiveResult ExtractArchive(const QString& archive, const QString& folder, const std::function<void()>& step)
{
    QStringList written;
    // Each member is written through a pipe of checked writes into its own file; the content is
    // compared when the file is closed.
    int fd = -1;
    bool writeFailed = false;
    Reader reader;
    reader.archive = archive;
    reader.step = step;
    reader.open = [&](const ArchiveMember& m) -> std::function<bool(const char*, size_t)> {
        const QString path = QDir(folder).filePath(m.name);
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL makes the open fail when a file of that name already exists, and with it the
        // whole extraction.
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return {};
        // The path is recorded only after the file was created, so on failure only files this call
        // made are removed.
        written << path;
        writeFailed = false;
        // The sink writes until all n bytes are out, retrying on EINTR; a zero or failed write
        // sets writeFailed.
        return [&](const char* data, size_t n) {
            while (n > 0) {
                const ssize_t w = ::write(fd, data, n);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    writeFailed = true;
                    return false;
                }
                data += w;
                n -= size_t(w);
            }
            return true;
        };
    };
    reader.close = [&](const ArchiveMember& m) {
        struct stat st {};
        // The file's size on disk must equal the declared size, and close must succeed.
        const bool sized = ::fstat(fd, &st) == 0 && uint64_t(st.st_size) == m.size;
        const bool closed = ::close(fd) == 0;
        fd = -1;
        return sized && closed && !writeFailed;
    };
    ArchiveResult r = reader.run();
    if (fd >= 0)
        ::close(fd);
    // On any failure every file this call created is removed, including the complete ones.
    if (!r.ok)
        for (const QString& path : written)
            QFile::remove(path);
    return r;
}

ArchiveResult ListArchive(const QString& archive)
{
    Reader reader;
    reader.archive = archive;
    // Listing inflates each member into a sink that discards it, so sizes and streams are still
    // checked.
    reader.open = [](const ArchiveMember&) -> std::function<bool(const char*, size_t)> {
        return [](const char*, size_t) { return true; };
    };
    reader.close = [](const ArchiveMember&) { return true; };
    return reader.run();
}

} // namespace lirma::maintenance
