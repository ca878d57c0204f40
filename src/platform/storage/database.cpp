/*
 * Runs SQL over dBASE table files by exposing each table as a "dbf" virtual table on an in-memory
 * SQLite connection, and adds table management around it. Database::Impl holds the connection, the
 * registered folders with the data folder first, the declared virtual tables and a cache of
 * prepared statements. syncRegistrations makes the declared tables match what the folders hold
 * before statements are prepared. Outside a transaction, a read-only statement runs under shared
 * folder locks and a writing one runs in a transaction of its own; Transaction opens and closes an
 * explicit one. An authorizer refuses schema, transaction and attach statements from callers, and
 * only the engine's own ddl calls get past it.
 */
#include "database_impl.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace lirma::storage {
namespace {

// Casts through unsigned char because std::tolower accepts only EOF or unsigned char values. The
// results serve as the lower-case keys of registrations and damage lookups.
std::string lower(std::string s)
{
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Doubles each embedded double quote, so a"b becomes "a""b". Because open turns off double-quoted
// string literals, the result is always read as a name and never as a string.
std::string quoteIdent(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Works like quoteIdent but for string literals: O'Neil becomes 'O''Neil'. It supplies the module
// argument of CREATE VIRTUAL TABLE.
std::string quoteLiteral(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// While ddl() runs, internalDdl lets every action through. Otherwise the listed schema changes,
// BEGIN/COMMIT/ROLLBACK, ATTACH/DETACH and savepoints are refused when a statement is prepared,
// and prepare() turns that refusal into an explanatory StorageError. Row reads and writes fall to
// the default case and are allowed.
int authorize(void* arg, int action, const char*, const char*, const char*, const char*)
{
    auto* impl = static_cast<Database::Impl*>(arg);
    if (impl->internalDdl)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_TRANSACTION:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_SAVEPOINT:
        // Statements are atomic and Transaction groups them; SQL savepoints would not
        // reach tables that join the transaction after them.
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// Checks the text left after the first prepared statement. "SELECT 1;;  " counts as one statement,
// while "SELECT 1; SELECT 2" does not. Comments in the tail are not skipped, so they count as more
// text.
bool onlySpace(const char* p)
{
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';')
            return false;
    return true;
}

} // namespace

// ---- Value, ResultSet ---------------------------------------------------------------

int64_t Value::toInt() const
{
    // Reals truncate toward zero: 2.9 gives 2 and -2.9 gives -2. A null value falls through to 0.
    if (auto* i = std::get_if<int64_t>(&v_))
        return *i;
    if (auto* d = std::get_if<double>(&v_))
        return int64_t(*d);
    // Leading spaces are skipped, then from_chars reads as many digits as it can. "  42abc" gives
    // 42. Text that does not start with a digit or minus sign, or that is out of range, leaves out
    // at 0.
    if (auto* s = std::get_if<std::string>(&v_)) {
        int64_t out = 0;
        std::string_view t = *s;
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        std::from_chars(t.data(), t.data() + t.size(), out);
        return out;
    }
    return 0;
}

double Value::toReal() const
{
    if (auto* i = std::get_if<int64_t>(&v_))
        return double(*i);
    if (auto* d = std::get_if<double>(&v_))
        return *d;
    // Reads text the same way as toInt: "  3.5x" gives 3.5 and unreadable text gives 0.
    if (auto* s = std::get_if<std::string>(&v_)) {
        double out = 0;
        std::string_view t = *s;
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        std::from_chars(t.data(), t.data() + t.size(), out);
        return out;
    }
    return 0;
}

std::string Value::toText() const
{
    if (auto* i = std::get_if<int64_t>(&v_))
        return std::to_string(*i);
    // The '!' flag of SQLite's printf keeps a decimal point and a digit after it, so 2.0 comes out
    // as "2.0" and not "2". A null value falls through to an empty string.
    if (auto* d = std::get_if<double>(&v_)) {
        char* s = sqlite3_mprintf("%!.15g", *d); // as SQLite prints a real
        std::string out(s);
        sqlite3_free(s);
        return out;
    }
    if (auto* s = std::get_if<std::string>(&v_))
        return *s;
    return {};
}

// The comparison is case-insensitive over single bytes, with lengths compared first. When a result
// repeats a name, the first matching column wins. -1 means no column matched.
int ResultSet::column(std::string_view name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].size() == name.size() &&
            std::equal(name.begin(), name.end(), columns[i].begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return int(i);
    return -1;
}

// An unknown name throws StorageError, while a bad row index makes vector::at throw
// std::out_of_range.
const Value& ResultSet::at(size_t row, std::string_view name) const
{
    int c = column(name);
    if (c < 0)
        throw StorageError("no column " + std::string(name) + " in the result");
    return rows.at(row).at(size_t(c));
}

// ---- column lists -------------------------------------------------------------------

std::vector<FieldDef> parseColumnList(std::string_view text)
{
    // Parses text such as "NAME CHAR(20), PRICE NUMERIC(10,2), BORN DATE, OK LOGICAL". The index i
    // is shared by all the helper lambdas, and each of them skips whitespace before it reads.
    std::vector<FieldDef> out;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    // The message quotes up to 20 characters from the current position. The min keeps substr legal
    // once i has passed the end.
    auto fail = [&](const std::string& why) {
        return StorageError("column list: " + why + " near '" + std::string(text.substr(std::min(i, text.size()), 20)) +
                            "'");
    };
    // A word is a run of letters, digits and _. An empty result means nothing matched, and each
    // caller checks for that.
    auto word = [&] {
        skip();
        size_t b = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        return std::string(text.substr(b, i - b));
    };
    auto number = [&] {
        skip();
        size_t b = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (b == i)
            throw fail("a number is expected");
        return std::stoi(std::string(text.substr(b, i - b)));
    };
    auto expect = [&](char c) {
        skip();
        if (i >= text.size() || text[i] != c)
            throw fail(std::string("'") + c + "' is expected");
        ++i;
    };
    skip();
    while (i < text.size()) {
        FieldDef f;
        f.name = word();
        if (f.name.empty())
            throw fail("a column name is expected");
        // Type words are compared in lower case, so Char, CHAR and char are the same.
        std::string type = lower(word());
        if (type == "char" || type == "character" || type == "varchar") {
            expect('(');
            f.type = 'C';
            f.width = number();
            expect(')');
        } else if (type == "decimal" || type == "numeric") {
            expect('(');
            f.type = 'N';
            f.width = number();
            skip();
            // The scale is optional: DECIMAL(8) leaves decimals as FieldDef initializes it.
            if (i < text.size() && text[i] == ',') {
                ++i;
                f.decimals = number();
            }
            expect(')');
        } else if (type == "date") {
            // DATE and LOGICAL take no size in parentheses. Their widths are fixed at 8 and 1.
            f.type = 'D';
            f.width = 8;
        } else if (type == "boolean" || type == "logical") {
            f.type = 'L';
            f.width = 1;
        } else {
            throw fail("unknown column type '" + type + "'");
        }
        out.push_back(f);
        // After each column the text must either end or continue with a comma. "A CHAR(5) B DATE"
        // fails with "',' is expected".
        skip();
        if (i < text.size())
            expect(',');
        skip();
    }
    // layoutFields checks the names, widths, scales and column count, but it also rewrites its
    // argument with offsets and upper-case types. It therefore runs on a copy, and the caller gets
    // the fields exactly as parsed.
    std::vector<FieldDef> check = out;
    layoutFields(check);
    return out;
}

// Performs the inverse of parseColumnList: {NAME C 20, PRICE N 10 2} gives "NAME CHAR(20), PRICE
// DECIMAL(10,2)". Every type other than C, D and L, including F, is written as DECIMAL.
std::string formatColumnList(const std::vector<FieldDef>& fields)
{
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty())
            out += ", ";
        out += f.name + " ";
        switch (f.type) {
        case 'C':
            out += "CHAR(" + std::to_string(f.width) + ")";
            break;
        case 'D':
            out += "DATE";
            break;
        case 'L':
            out += "BOOLEAN";
            break;
        default:
            out += "DECIMAL(" + std::to_string(f.width) + "," + std::to_string(f.decimals) + ")";
            break;
        }
    }
    return out;
}

// ---- Impl ---------------------------------------------------------------------------

Database::Impl::~Impl()
{
    // Cached statements are finalized before the connection is closed. sqlite3_close_v2 would
    // otherwise keep the connection alive as a zombie until they were.
    clearStatements();
    if (db)
        sqlite3_close_v2(db);
}

// Drops every cached statement at once. Callers run it before tables are dropped or rewritten, so
// no prepared statement outlives the virtual table it was compiled against.
void Database::Impl::clearStatements()
{
    for (auto& [sql, st] : statements)
        sqlite3_finalize(st);
    statements.clear();
}

void Database::Impl::open(const std::filesystem::path& dataFolder)
{
    // The SQLite database holds no data itself: it lives in memory, and every table is a virtual
    // table over files. With NOMUTEX, one connection must not be used by several threads at once.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        throw StorageError("cannot open SQLite");
    // With double-quoted string literals off, "NAME" in SQL always refers to a column or table. It
    // never quietly turns into a string when no such name exists.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Extended result codes are on, so the base code lives in the low byte, as prepare's
    // SQLITE_AUTH test assumes.
    sqlite3_extended_result_codes(db, 1);
    // The module has to exist before syncRegistrations issues CREATE VIRTUAL TABLE ... USING dbf.
    registerDbfModule(db, this);
    sqlite3_set_authorizer(db, authorize, this);
    // The data folder is always folders[0]. folderFor, commit, dataFolder and
    // replaceFilesExclusively all depend on that position.
    folders.push_back(std::make_unique<FolderStore>(dataFolder, false));
    // The sync is forced, so the data folder's tables are declared even if its store reports no
    // catalog change.
    syncRegistrations(true);
}

FolderStore& Database::Impl::folderFor(const std::filesystem::path& folder)
{
    // An empty path selects the data folder. equivalent gets an error_code, so a path that does
    // not exist compares unequal instead of throwing, and the call ends in "not registered".
    if (folder.empty())
        return *folders.front();
    std::error_code ec;
    for (auto& f : folders)
        if (std::filesystem::equivalent(f->folder(), folder, ec))
            return *f;
    throw StorageError("folder " + folder.string() + " is not registered");
}

TableFile* Database::Impl::findTable(const std::string& name)
{
    // Folders are searched in registration order. A name held by both the data folder and a work
    // folder resolves to the data folder's table.
    for (auto& f : folders)
        if (TableFile* t = f->find(name))
            return t;
    return nullptr;
}

std::string Database::Impl::damageOf(const std::string& name)
{
    // Damage is recorded under lower-case names. The first folder that lists the name supplies the
    // message, and an empty string means no folder knows the name as damaged.
    std::string key = lower(name);
    for (auto& f : folders) {
        auto it = f->damaged().find(key);
        if (it != f->damaged().end())
            return it->second;
    }
    return {};
}

void Database::Impl::ddl(const std::string& sql)
{
    // internalDdl opens the authorizer for this one exec. It is cleared before rc is checked, so a
    // failing statement does not leave it set.
    internalDdl = true;
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    internalDdl = false;
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw StorageError(msg);
    }
}

void Database::Impl::syncRegistrations(bool force)
{
    // With force set, the sync runs even when no folder reports a change. The loop calls
    // takeCatalogChange on every folder instead of stopping at the first true, so no folder's
    // change stays pending for a later call.
    bool changed = force;
    for (auto& f : folders)
        if (f->takeCatalogChange())
            changed = true;
    if (!changed)
        return;
    // Wanted: every table of every folder, the data folder first.
    std::map<std::string, TableFile*> wanted;
    // emplace keeps the first entry for each key. Since the data folder comes first, its table
    // wins over a work folder's table with the same name, which agrees with findTable.
    for (auto& f : folders)
        for (auto& [key, t] : f->tables())
            wanted.emplace(key, t.get());
    bool dropped = false;
    for (auto it = registered.begin(); it != registered.end();) {
        auto w = wanted.find(it->first);
        // A registration goes when its table has left the folders, has been replaced by another
        // TableFile object, or has a new layout version. The next loop then declares such a table
        // again with its current columns.
        if (w == wanted.end() || w->second != it->second.table || w->second->layoutVersion() != it->second.layout) {
            // The statement cache is cleared once, before the first drop, because cached
            // statements may refer to the virtual table being dropped.
            if (!dropped)
                clearStatements();
            dropped = true;
            ddl("DROP TABLE IF EXISTS " + quoteIdent(it->first));
            it = registered.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, t] : wanted) {
        if (registered.count(key))
            continue;
        // The table is declared under its SQL name, and the module gets the lower-case key. A
        // table named Clients with key clients gives CREATE VIRTUAL TABLE "Clients" USING
        // dbf('clients').
        ddl("CREATE VIRTUAL TABLE " + quoteIdent(t->sqlName()) + " USING dbf(" + quoteLiteral(key) + ")");
        registered.emplace(key, Registration{t, t->layoutVersion()});
    }
}

void Database::Impl::lockShared()
{
    // Locking is all or nothing: if one folder's lock fails, the folders already locked are
    // unlocked before the exception goes on.
    size_t done = 0;
    try {
        for (; done < folders.size(); ++done)
            folders[done]->lockShared();
    } catch (...) {
        for (size_t i = 0; i < done; ++i)
            folders[i]->unlockShared();
        throw;
    }
}

void Database::Impl::unlockShared()
{
    for (auto& f : folders)
        f->unlockShared();
}

void Database::Impl::begin()
{
    if (inTx)
        throw StorageError("a transaction is already open");
    // Each folder starts writing in order, and a failure rolls back those already started. inTx,
    // epoch and the registrations change only once every folder is writing.
    size_t done = 0;
    try {
        for (; done < folders.size(); ++done)
            folders[done]->beginWrite();
    } catch (...) {
        for (size_t i = 0; i < done; ++i)
            folders[i]->rollbackAll();
        throw;
    }
    inTx = true;
    ++epoch;
    syncRegistrations();
}

void Database::Impl::commit()
{
    if (!inTx)
        throw StorageError("no open transaction");
    // Work folders first: the data folder's commit is the one that counts.
    std::vector<FolderStore*> order;
    // Work folders are taken in registration order, and the data folder, at index 0, is appended
    // last.
    for (size_t i = 1; i < folders.size(); ++i)
        order.push_back(folders[i].get());
    order.push_back(folders.front().get());
    size_t done = 0;
    try {
        for (; done < order.size(); ++done)
            order[done]->commit();
    } catch (...) {
        // The failing folder cleaned up after itself; the ones not reached roll back.
        for (size_t i = done; i < order.size(); ++i)
            if (order[i]->writing())
                order[i]->rollbackAll();
        inTx = false;
        throw;
    }
    inTx = false;
}

void Database::Impl::rollback()
{
    // Outside a transaction this does nothing, so destructors can call it without checking.
    if (!inTx)
        return;
    for (auto& f : folders)
        f->rollbackAll();
    inTx = false;
}

sqlite3_stmt* Database::Impl::prepare(std::string_view sql)
{
    // Statements are cached under their exact text, so the same SQL with different spacing is
    // prepared again. Parameter values are bound fresh on each run by step.
    std::string key(sql);
    auto it = statements.find(key);
    if (it != statements.end())
        return it->second;
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, key.c_str(), int(key.size()), &st, &tail);
        if (rc == SQLITE_OK) {
            // Text holding only whitespace or comments prepares without error but yields a null
            // statement.
            if (!st)
                throw StorageError("empty statement");
            if (tail && !onlySpace(tail)) {
                sqlite3_finalize(st);
                throw StorageError("one statement at a time");
            }
            // The cache is kept to 256 entries by dropping all of them at once, not the oldest.
            if (statements.size() >= 256)
                clearStatements();
            statements.emplace(key, st);
            return st;
        }
        std::string msg = sqlite3_errmsg(db);
        // Only the low byte is compared because extended result codes are on.
        if ((rc & 0xFF) == SQLITE_AUTH)
            throw StorageError(msg + ": tables are created, dropped and changed through the engine's "
                                     "operations, and transactions are opened by the program");
        const std::string noTable = "no such table: ";
        if (msg.rfind(noTable, 0) == 0) {
            std::string name = msg.substr(noTable.size());
            // A name such as "main.orders" from the error text is reduced to "orders" before its
            // damage is looked up.
            if (auto dot = name.find('.'); dot != std::string::npos)
                name = name.substr(dot + 1);
            // On the first miss, every folder is rescanned, the registrations are synced and the
            // loop prepares again. A second miss reports the table's damage message if there is
            // one, and SQLite's own text otherwise.
            if (attempt == 0) {
                // Created by another program since we last looked?
                for (auto& f : folders)
                    f->scan();
                syncRegistrations();
                continue;
            }
            std::string damage = damageOf(name);
            if (!damage.empty())
                throw StorageError(damage);
        }
        throw StorageError(msg);
    }
}

ResultSet Database::Impl::step(sqlite3_stmt* st, const Params& params)
{
    // The guard resets the statement and clears its bindings on every exit, exceptions included,
    // so the cached statement is ready for its next use.
    struct Reset {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    int n = sqlite3_bind_parameter_count(st);
    // The value count must match exactly: a statement with two "?" placeholders fails here if it
    // is given three values.
    if (size_t(n) != params.size())
        throw StorageError("the statement expects " + std::to_string(n) + " values, " + std::to_string(params.size()) +
                           " given");
    for (int i = 0; i < n; ++i) {
        const Value& v = params[size_t(i)];
        int rc;
        // Binding follows the Value's stored kind. Text that looks like a number is still bound as
        // text.
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.isInt())
            rc = sqlite3_bind_int64(st, i + 1, v.toInt());
        else if (v.isReal())
            rc = sqlite3_bind_double(st, i + 1, v.toReal());
        else {
            std::string s = v.toText();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because s is destroyed at the end of
            // this block.
            rc = sqlite3_bind_text(st, i + 1, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw StorageError(sqlite3_errmsg(db));
    }
    ResultSet rs;
    int cols = sqlite3_column_count(st);
    for (int c = 0; c < cols; ++c)
        rs.columns.emplace_back(sqlite3_column_name(st, c));
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw StorageError(sqlite3_errmsg(db));
        std::vector<Value> row;
        row.reserve(size_t(cols));
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(int64_t(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                row.emplace_back();
                break;
            // Text and blob columns both become strings of exactly column_bytes bytes, so embedded
            // NULs are kept.
            default:
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             size_t(sqlite3_column_bytes(st, c))));
            }
        }
        rs.rows.push_back(std::move(row));
    }
    // sqlite3_changes64 keeps the count of the last writing statement, so a read-only statement
    // reports 0 instead of a stale number.
    rs.changes = sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes64(db);
    return rs;
}

ResultSet Database::Impl::run(std::string_view sql, const Params& params)
{
    ++epoch;
    // Inside a transaction, each folder's mark is taken just before stepping. If the statement
    // fails, every folder is rolled back to its mark and the earlier work of the transaction
    // stays.
    if (inTx) {
        syncRegistrations();
        sqlite3_stmt* st = prepare(sql);
        std::vector<size_t> marks;
        for (auto& f : folders)
            marks.push_back(f->mark());
        try {
            return step(st, params);
        } catch (...) {
            // The failed statement leaves nothing behind; the transaction goes on.
            for (size_t i = 0; i < folders.size(); ++i)
                folders[i]->rollbackTo(marks[i]);
            throw;
        }
    }
    // Outside a transaction, the statement is prepared under shared locks, and a read-only one
    // also runs there.
    lockShared();
    sqlite3_stmt* st = nullptr;
    try {
        syncRegistrations();
        st = prepare(sql);
        if (sqlite3_stmt_readonly(st)) {
            ResultSet rs = step(st, params);
            unlockShared();
            return rs;
        }
    } catch (...) {
        unlockShared();
        throw;
    }
    unlockShared();
    // A change outside a transaction runs in one of its own.
    begin();
    try {
        ResultSet rs = step(prepare(sql), params);
        commit();
        return rs;
    } catch (...) {
        rollback();
        throw;
    }
}

// ---- Database -----------------------------------------------------------------------

Database::Database(const std::filesystem::path& dataFolder) : impl_(std::make_unique<Impl>())
{
    impl_->open(dataFolder);
}

Database::~Database()
{
    // A transaction still open when the Database dies is rolled back. Errors are swallowed because
    // a destructor must not throw.
    try {
        impl_->rollback();
    } catch (...) {
    }
}

const std::filesystem::path& Database::dataFolder() const { return impl_->folders.front()->folder(); }

void Database::setLockTimeout(std::chrono::milliseconds wait)
{
    // The wait is kept on Impl so that folders registered later get it as well.
    impl_->lockWait = wait;
    for (auto& f : impl_->folders)
        f->setLockWait(wait);
}

std::chrono::milliseconds Database::lockTimeout() const { return impl_->lockWait; }

LockTimeout::LockTimeout(std::string host, long pid)
    : StorageError(Message(host, pid)), host_(std::move(host)), pid_(pid)
{}

std::string LockTimeout::Message(const std::string& host, long pid)
{
    // Uses a generic message when the lock holder's host is unknown or its pid is not positive,
    // and names both otherwise.
    if (host.empty() || pid <= 0)
        return "Baza de date este blocata de alta statie; incercati din nou.";
    return "Baza de date este blocata de statia " + host + " (procesul " + std::to_string(pid) +
           "); incercati din nou.";
}

void Database::registerFolder(const std::filesystem::path& folder, bool isPrivate)
{
    if (impl_->inTx)
        throw StorageError("folders are registered outside transactions");
    // A folder already present, judged by filesystem equivalence rather than spelling, is ignored.
    // A new one gets the current lock wait, and a forced sync declares its tables.
    std::error_code ec;
    for (auto& f : impl_->folders)
        if (std::filesystem::equivalent(f->folder(), folder, ec))
            return;
    impl_->folders.push_back(std::make_unique<FolderStore>(folder, isPrivate));
    impl_->folders.back()->setLockWait(impl_->lockWait);
    impl_->syncRegistrations(true);
}

ResultSet Database::query(std::string_view sql, const Params& params) { return impl_->run(sql, params); }

Value Database::scalar(std::string_view sql, const Params& params)
{
    // Returns the first column of the first row, or a null Value when there is none. It goes
    // through run, so the statement may also write.
    ResultSet rs = impl_->run(sql, params);
    if (rs.rows.empty() || rs.rows.front().empty())
        return Value();
    return rs.rows.front().front();
}

bool Database::inTransaction() const { return impl_->inTx; }

namespace {
// Runs f with the folders locked for reading (unless inside a transaction).
template <class F> auto withShared(Database::Impl& impl, F&& f)
{
    // Inside a transaction f runs directly, with no locking and no sync. Outside one, the shared
    // locks are released on both the normal and the exception path.
    ++impl.epoch;
    if (impl.inTx)
        return f();
    impl.lockShared();
    try {
        impl.syncRegistrations();
        auto r = f();
        impl.unlockShared();
        return r;
    } catch (...) {
        impl.unlockShared();
        throw;
    }
}

TableFile& needTable(Database::Impl& impl, const std::string& name)
{
    // A miss triggers one rescan, which picks up tables created since the last scan. If the table
    // is still missing, its damage message is preferred over "no table".
    TableFile* t = impl.findTable(name);
    if (!t) {
        for (auto& f : impl.folders)
            f->scan();
        impl.syncRegistrations();
        t = impl.findTable(name);
    }
    if (!t) {
        std::string damage = impl.damageOf(name);
        throw StorageError(damage.empty() ? "no table " + name : damage);
    }
    return *t;
}
} // namespace

void Database::createTable(const std::string& name, const std::vector<FieldDef>& fields,
                           const std::filesystem::path& folder)
{
    // "DefZone.DBF" keeps the spelling of its extension; a bare name gets ".dbf".
    std::string fileName = name;
    // With a .dbf extension in any case, the SQL name drops it and the file keeps the name as
    // given. Otherwise "clients" becomes file "clients.dbf" with SQL name "clients".
    std::string sqlName = name;
    if (lower(std::filesystem::path(name).extension().string()) == ".dbf")
        sqlName = std::filesystem::path(name).stem().string();
    else
        fileName = name + ".dbf";
    // Names holding a slash, a backslash or a double quote are refused, as is ".dbf" alone, whose
    // stem is empty.
    if (sqlName.empty() || name.find_first_of("/\\\"") != std::string::npos)
        throw StorageError("invalid table name '" + name + "'");
    FolderStore& store = impl_->folderFor(folder);
    // Every folder is rescanned so that a table created elsewhere, or a damaged file with the same
    // name, blocks the creation.
    for (auto& f : impl_->folders)
        f->scan();
    if (impl_->findTable(sqlName) || !impl_->damageOf(sqlName).empty())
        throw StorageError("table " + sqlName + " already exists");
    store.createTableFile(fileName, fields);
    impl_->syncRegistrations();
}

void Database::dropTable(const std::string& name)
{
    TableFile& t = needTable(*impl_, name);
    // Cached statements are dropped before the file goes away, so none of them still refers to the
    // table.
    impl_->clearStatements();
    t.folder().dropTableFile(t);
    impl_->syncRegistrations();
}

bool Database::tableExists(const std::string& name)
{
    return withShared(*impl_, [&] {
        // The fast path needs a known table whose file still exists. Otherwise the folders are
        // rescanned, and a damaged table also counts as existing.
        if (TableFile* t = impl_->findTable(name); t && std::filesystem::exists(t->path()))
            return true;
        for (auto& f : impl_->folders)
            f->scan();
        impl_->syncRegistrations();
        return impl_->findTable(name) != nullptr || !impl_->damageOf(name).empty();
    });
}

TableInfo Database::tableInfo(const std::string& name)
{
    return withShared(*impl_, [&] {
        TableFile& t = needTable(*impl_, name);
        // The table is checked for freshness and loaded before its field list and record count are
        // read.
        t.checkFresh(impl_->epoch);
        t.ensureLoaded();
        return TableInfo{t.sqlName(), t.path(), t.fields(), t.count()};
    });
}

std::vector<std::string> Database::tableNames()
{
    return withShared(*impl_, [&] {
        // Names follow folder order. A name held by two folders is listed once for each folder.
        std::vector<std::string> out;
        for (auto& f : impl_->folders)
            for (auto& [k, t] : f->tables())
                out.push_back(t->sqlName());
        return out;
    });
}

void Database::packTable(const std::string& name)
{
    TableFile& t = needTable(*impl_, name);
    // Rewrites the table with its own current fields and the third argument true.
    t.folder().rewriteTable(t, t.fields(), true);
    impl_->syncRegistrations();
}

void Database::addIndex(const std::string& name, const std::string& field)
{
    // The lambda returns 0 because withShared keeps f's result in a variable, which a void result
    // could not provide.
    withShared(*impl_, [&] {
        TableFile& t = needTable(*impl_, name);
        int i = t.fieldIndex(field);
        if (i < 0)
            throw StorageError("table " + name + " has no column " + field);
        t.checkFresh(impl_->epoch);
        t.index(i);
        return 0;
    });
}

void Database::widenColumn(const std::string& name, const std::string& field, int width, int decimals)
{
    TableFile& t = needTable(*impl_, name);
    int i = t.fieldIndex(field);
    if (i < 0)
        throw StorageError("table " + name + " has no column " + field);
    // The fields are copied and only the named column's width and scale change. The table's own
    // definitions stay as they are until rewriteTable runs.
    std::vector<FieldDef> fields = t.fields();
    fields[size_t(i)].width = width;
    fields[size_t(i)].decimals = decimals;
    impl_->clearStatements();
    t.folder().rewriteTable(t, fields, false);
    // The sync is forced because the layout has changed and the virtual table must be declared
    // again.
    impl_->syncRegistrations(true);
}

void Database::alterTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    TableFile& t = needTable(*impl_, name);
    impl_->clearStatements();
    t.folder().rewriteTable(t, fields, false);
    impl_->syncRegistrations(true); // the layout version changed: declared again
}

void Database::replaceFilesExclusively(const std::function<void()>& replace)
{
    // Only the data folder's files are replaced. Statements are cleared first, and a forced sync
    // afterwards declares whatever tables the new files hold.
    if (impl_->inTx)
        throw StorageError("files cannot be replaced inside a transaction");
    impl_->clearStatements();
    impl_->folders.front()->replaceFiles(replace);
    impl_->syncRegistrations(true);
}

// ---- Transaction --------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db)
{
    db_.impl().begin();
    // active_ is set only after begin succeeds, so it marks a transaction that is really open.
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            db_.impl().rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        throw StorageError("the transaction is no longer open");
    // active_ is cleared before committing, so a failed commit is not followed by a second
    // rollback from the destructor. Impl::commit has already rolled back the folders it did not
    // reach.
    active_ = false;
    db_.impl().commit();
}

void Transaction::rollback()
{
    // Calling rollback more than once, or after commit, does nothing.
    if (!active_)
        return;
    active_ = false;
    db_.impl().rollback();
}

} // namespace lirma::storage
