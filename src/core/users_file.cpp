/*
 * Reads and rewrites the users file as fixed 100-byte records, each holding a length-prefixed
 * name, password and LEGIT text in Windows-1250 plus one rank byte. Every public operation opens
 * the file through LockedFile, which locks the whole file (shared or exclusive) for as long as the
 * descriptor lives. Each operation reads all whole records with records() and decodes them with
 * parse. A change rebuilds one record with build and writes it back with pwrite, ftruncate and
 * fsync before the lock is released. Texts arrive and leave as UTF-8 and are converted at each
 * end; I/O errors become UsersFileError through fail.
 */
#include "core/users_file.h"

#include "platform/codepage/cp1250.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lirma::core {

namespace {

// Layout by example: name length at byte 0 with text in 1..32, password length at 33 with text in
// 34..65, rank at 66, LEGIT length at 67 with text in 68..99, filling exactly kRecordSize bytes.
constexpr int kNameOffset = 0;
constexpr int kPasswordOffset = 33;
constexpr int kRankOffset = 66;
constexpr int kLegitOffset = 67;

// Indexed by Rank's numeric value, so this order must match the enum; index 3 is Unknown.
constexpr std::array<std::string_view, 4> kRankNames = {"ADMIN", "OPERATOR DE ROL", "CASIER", "NECUNOSCUT"};

using Record = std::array<char, UsersFile::kRecordSize>;

// One record as stored: texts still in Windows-1250.
struct RawUser {
    bool intact = false; // every length byte within 32
    std::string name, password, legit;
    Rank rank = Rank::Unknown;
};

RawUser parse(const Record& r)
{
    RawUser u;
    auto text = [&](int offset, std::string& out) {
        // A length above 32 would reach past its field (and, for LEGIT, past the 100-byte record),
        // so the record is reported as not intact instead.
        const auto len = static_cast<unsigned char>(r[offset]);
        if (len > UsersFile::kTextMax)
            return false;
        out.assign(r.data() + offset + 1, len);
        return true;
    };
    // && stops at the first bad length and leaves the later texts empty; callers never match a
    // record that is not intact. The rank byte is read either way.
    u.intact = text(kNameOffset, u.name) && text(kPasswordOffset, u.password) && text(kLegitOffset, u.legit);
    const auto rank = static_cast<unsigned char>(r[kRankOffset]);
    // Example: byte 2 gives Cashier, byte 7 gives Unknown.
    u.rank = rank <= 3 ? static_cast<Rank>(rank) : Rank::Unknown;
    return u;
}

// Builds a record with every byte after each text zeroed; texts already in Windows-1250.
Record build(std::string_view name, std::string_view password, Rank rank, std::string_view legit)
{
    // r{} zeroes all 100 bytes, so the unused tail of each text field is zero. build checks no
    // lengths: every caller passes texts limited by encodeField or taken from a record that parse
    // found intact.
    Record r{};
    auto put = [&](int offset, std::string_view text) {
        r[offset] = static_cast<char>(text.size());
        std::memcpy(r.data() + offset + 1, text.data(), text.size());
    };
    put(kNameOffset, name);
    put(kPasswordOffset, password);
    r[kRankOffset] = static_cast<char>(rank);
    put(kLegitOffset, legit);
    return r;
}

// Text as stored, refusing what the record cannot hold.
std::string encodeField(std::string_view utf8, const char* what)
{
    // The 32 limit applies to the Windows-1250 bytes after conversion, not to the UTF-8 input.
    std::string bytes = codepage::cp1250FromUtf8(utf8);
    if (bytes.size() > static_cast<size_t>(UsersFile::kTextMax))
        throw std::invalid_argument(std::string(what) + " longer than 32 characters");
    return bytes;
}

UserRecord decode(const RawUser& u)
{
    return {codepage::utf8FromCp1250(u.name), codepage::utf8FromCp1250(u.password), u.rank,
            codepage::utf8FromCp1250(u.legit)};
}

[[noreturn]] void fail(const std::filesystem::path& path, const char* what)
{
    // errno is copied first because building the message may change it.
    const int err = errno;
    throw UsersFileError(std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// The file opened and locked for one operation; the lock goes with the descriptor.
class LockedFile {
public:
    LockedFile(const std::filesystem::path& path, bool write, bool create) : path_(path)
    {
        // O_CLOEXEC keeps the descriptor, and so the lock, out of child processes. The mode 0666
        // matters only when O_CREAT makes the file, and the umask narrows it.
        int flags = (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
        fd_ = ::open(path.c_str(), flags, 0666);
        // A failed open returns with fd_ at -1 and errno still set by open; openForRead and
        // openForWrite decide whether that is an error.
        if (fd_ < 0)
            return;
        struct flock fl {};
        fl.l_type = write ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET; // start 0, length 0: the whole file, however it grows
        int rc;
        // F_OFD_SETLKW waits until the lock is granted; an interruption by a signal simply
        // retries.
        while ((rc = ::fcntl(fd_, F_OFD_SETLKW, &fl)) < 0 && errno == EINTR) {
        }
        if (rc < 0 && errno == EINVAL) { // a file system without open-file locks
            // The fallback is the process-owned POSIX lock, which closing any other descriptor of
            // this file in the same process would release.
            while ((rc = ::fcntl(fd_, F_SETLKW, &fl)) < 0 && errno == EINTR) {
            }
        }
        if (rc < 0) {
            // errno is saved around close, which may overwrite it, so fail reports the locking
            // error.
            const int err = errno;
            ::close(fd_);
            fd_ = -1;
            errno = err;
            fail(path_, "Cannot lock");
        }
    }
    ~LockedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The moved-from object gets -1, so only one destructor closes the descriptor and releases the
    // lock.
    LockedFile(LockedFile&& o) noexcept : path_(std::move(o.path_)), fd_(std::exchange(o.fd_, -1)) {}
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Every complete record; a torn tail is left out.
    std::vector<Record> records() const
    {
        struct stat st {};
        if (::fstat(fd_, &st) < 0)
            fail(path_, "Cannot read");
        // Integer division drops a torn tail: a 250-byte file gives 2 records, and its last 50
        // bytes are ignored.
        const size_t count = static_cast<size_t>(st.st_size) / UsersFile::kRecordSize;
        std::vector<Record> out(count);
        for (size_t i = 0; i < count; ++i) {
            size_t done = 0;
            // pread may return fewer bytes than asked; the loop resumes at the record's offset
            // plus done until the record is whole.
            while (done < Record().size()) {
                const ssize_t n =
                    ::pread(fd_, out[i].data() + done, out[i].size() - done, off_t(i * UsersFile::kRecordSize + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    fail(path_, "Cannot read");
                if (n == 0) { // shrunk under us despite the lock: keep what is whole
                    out.resize(i);
                    return out;
                }
                done += static_cast<size_t>(n);
            }
        }
        return out;
    }

    void write(size_t index, const Record& r)
    {
        size_t done = 0;
        // pwrite may write only part of the record, so the loop continues from done at offset
        // index*100+done.
        while (done < r.size()) {
            const ssize_t n =
                ::pwrite(fd_, r.data() + done, r.size() - done, off_t(index * UsersFile::kRecordSize + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(path_, "Cannot write");
            done += static_cast<size_t>(n);
        }
    }

    void truncate(size_t recordCount)
    {
        // Cutting to a multiple of the record size also drops any torn tail beyond it.
        if (::ftruncate(fd_, off_t(recordCount * UsersFile::kRecordSize)) < 0)
            fail(path_, "Cannot write");
    }

    void sync()
    {
        if (::fsync(fd_) < 0)
            fail(path_, "Cannot write");
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

LockedFile openForRead(const std::filesystem::path& path)
{
    LockedFile f(path, false, false);
    // A missing file (ENOENT) comes back unopened instead of throwing, so readers see no users.
    if (!f.isOpen() && errno != ENOENT)
        fail(path, "Cannot open");
    return f;
}

LockedFile openForWrite(const std::filesystem::path& path, bool create)
{
    LockedFile f(path, true, create);
    // Any failure throws, including a missing file when create is false.
    if (!f.isOpen())
        fail(path, "Cannot open");
    return f;
}

// A file without one whole record gets the administrator's record; true when written.
bool ensureFirstRecord(LockedFile& f, std::vector<Record>& records)
{
    if (!records.empty())
        return false;
    // A file holding only a torn tail also counts as empty: the administrator's record is written
    // over it, the file is cut to 100 bytes and synced.
    records.push_back(build(kAdminName, kDefaultAdminPassword, Rank::Admin, ""));
    f.write(0, records[0]);
    f.truncate(1);
    f.sync();
    return true;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    // std::tolower folds per the current C locale; the unsigned char cast avoids passing a
    // negative char, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string_view RankName(Rank rank)
{
    const auto i = static_cast<size_t>(rank);
    // Example: a value of 9 forced into Rank yields "NECUNOSCUT".
    return i < kRankNames.size() ? kRankNames[i] : kRankNames[3];
}

Rank RankFromName(std::string_view name)
{
    // Exact, case-sensitive comparison: "casier" gives Rank::Unknown.
    for (size_t i = 0; i < kRankNames.size(); ++i)
        if (kRankNames[i] == name)
            return static_cast<Rank>(i);
    return Rank::Unknown;
}

// Starts from dataFolder/s.mpg, then takes the first entry whose name matches ignoring case, such
// as S.MPG. A folder that cannot be listed keeps the default path; with several case variants,
// directory order decides.
UsersFile::UsersFile(const std::filesystem::path& dataFolder) : path_(dataFolder / std::string(kUsersFileName))
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec))
        if (equalNoCase(entry.path().filename().string(), kUsersFileName)) {
            path_ = entry.path();
            break;
        }
}

bool UsersFile::exists() const
{
    std::error_code ec;
    // The error_code overload turns an error into false instead of an exception.
    return std::filesystem::exists(path_, ec);
}

bool UsersFile::createIfMissing()
{
    // Exclusive lock with O_CREAT: if two workstations start together, the second sees the first's
    // record and gets false.
    LockedFile f = openForWrite(path_, true);
    std::vector<Record> records = f.records();
    return ensureFirstRecord(f, records);
}

std::vector<UserRecord> UsersFile::readAll() const
{
    std::vector<UserRecord> out;
    LockedFile f = openForRead(path_);
    if (!f.isOpen())
        return out;
    for (const Record& r : f.records()) {
        const RawUser u = parse(r);
        if (u.intact)
            out.push_back(decode(u));
    }
    return out;
}

std::optional<UserRecord> UsersFile::find(std::string_view name) const
{
    // Matching is byte-exact and case-sensitive after conversion, and the first intact match is
    // returned; an empty name gives nullopt after the file is opened.
    const std::string key = codepage::cp1250FromUtf8(name);
    LockedFile f = openForRead(path_);
    if (!f.isOpen() || key.empty())
        return std::nullopt;
    for (const Record& r : f.records()) {
        const RawUser u = parse(r);
        if (u.intact && u.name == key)
            return decode(u);
    }
    return std::nullopt;
}

UsersFile::LoginResult UsersFile::lookup(std::string_view name, std::string_view password) const
{
    LoginResult result;
    const std::string n = codepage::cp1250FromUtf8(name);
    const std::string p = codepage::cp1250FromUtf8(password);
    // An empty name returns before the file is opened. Passwords compare byte for byte, so an
    // empty password matches a stored empty one, such as the one append gives a new user.
    if (n.empty())
        return result;
    LockedFile f = openForRead(path_);
    if (!f.isOpen())
        return result;
    for (const Record& r : f.records()) {
        const RawUser u = parse(r);
        if (u.intact && u.name == n && u.password == p) {
            result.rank = u.rank;
            result.legit = codepage::utf8FromCp1250(u.legit);
        }
    }
    return result;
}

UsersChange UsersFile::append(const UserRecord& user)
{
    // Encoding happens before locking, so an over-long text throws std::invalid_argument without
    // the file being opened.
    const std::string name = encodeField(user.name, "User name");
    const std::string password = encodeField(user.password, "Password");
    const std::string legit = encodeField(user.legit, "Identification");
    if (name.empty())
        throw std::invalid_argument("User name is empty");

    // The read, the duplicate check and the write all happen under one exclusive lock, so two
    // workstations cannot both append the same name; a missing file is created.
    LockedFile f = openForWrite(path_, true);
    const std::vector<Record> records = f.records();
    for (const Record& r : records) {
        const RawUser u = parse(r);
        if (u.intact && u.name == name)
            return UsersChange::NameExists;
    }
    // Written over a torn tail, if any, so the file stays a whole number of records.
    f.write(records.size(), build(name, password, user.rank, legit));
    // Example: a 250-byte file has 2 records; the new one goes to bytes 200..299, and truncating
    // to 300 removes anything beyond it.
    f.truncate(records.size() + 1);
    f.sync();
    return UsersChange::Done;
}

UsersChange UsersFile::modify(std::string_view name, Rank rank, std::string_view legit, bool clearPassword)
{
    const std::string key = codepage::cp1250FromUtf8(name);
    // Encoding runs before the existence check, so an over-long LEGIT throws even when the file is
    // missing.
    const std::string newLegit = encodeField(legit, "Identification");
    if (key.empty() || !exists())
        return UsersChange::NotFound;

    // create is false: exists() was checked above, so modify does not make a new file.
    LockedFile f = openForWrite(path_, false);
    const std::vector<Record> records = f.records();
    for (size_t i = 0; i < records.size(); ++i) {
        const RawUser u = parse(records[i]);
        if (!u.intact || u.name != key)
            continue;
        // The name bytes are kept as stored, and only the first matching record is rewritten.
        f.write(i, build(u.name, clearPassword ? std::string() : u.password, rank, newLegit));
        f.sync();
        return UsersChange::Done;
    }
    return UsersChange::NotFound;
}

UsersChange UsersFile::remove(std::string_view name)
{
    const std::string key = codepage::cp1250FromUtf8(name);
    if (key.empty() || !exists())
        return UsersChange::NotFound;

    LockedFile f = openForWrite(path_, false);
    const std::vector<Record> records = f.records();
    // The first record is the administrator's and is never removed.
    for (size_t i = 1; i < records.size(); ++i) {
        const RawUser u = parse(records[i]);
        if (!u.intact || u.name != key)
            continue;
        // Example: with 5 records, removing index 1 copies record 4 into slot 1 and cuts the file
        // to 4 records, so file order is not kept. Removing the last record only truncates.
        const size_t last = records.size() - 1;
        if (i != last)
            f.write(i, records[last]);
        f.truncate(last);
        f.sync();
        return UsersChange::Done;
    }
    return UsersChange::NotFound;
}

UsersChange UsersFile::changeOwnAccount(std::string_view name, std::string_view currentPassword,
                                        std::string_view newPassword, std::string_view legit)
{
    const std::string key = codepage::cp1250FromUtf8(name);
    const std::string current = codepage::cp1250FromUtf8(currentPassword);
    const std::string password = encodeField(newPassword, "Password");
    const std::string newLegit = encodeField(legit, "Identification");

    LockedFile f = openForWrite(path_, true);
    std::vector<Record> records = f.records();
    // The file is created and given the administrator's record before the name is checked, so even
    // a call with an empty name leaves a file behind.
    ensureFirstRecord(f, records);
    if (key.empty())
        return UsersChange::NotFound;
    for (size_t i = 0; i < records.size(); ++i) {
        const RawUser u = parse(records[i]);
        // The current password must match the stored one exactly; the rank is written back
        // unchanged.
        if (!u.intact || u.name != key || u.password != current)
            continue;
        f.write(i, build(u.name, password, u.rank, newLegit));
        f.sync();
        return UsersChange::Done;
    }
    return UsersChange::NotFound;
}

} // namespace lirma::core
