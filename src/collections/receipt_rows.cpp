/*
 * Keeps one table of Chitante's columns, each with its role and a pointer to the matching
 * StoredReceiptRow member, and builds every column list, the INSERT text, the bound values, the
 * row reader and the printed cells by walking that table in order. Because every function visits
 * kColumns the same way, the SELECT list, the INSERT placeholders and the Params order always line
 * up. A new column needs one entry here and the member in the row type. The lists and the INSERT
 * text are built on first use and kept in function-local statics.
 */
#include "collections/receipt_rows.h"

#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"

#include <variant>

namespace lirma::collections {

namespace {

// Role sorts the columns into the groups that the key and amount lists pick out; TIP alone is
// Type, so it falls in neither list.
enum class Role { Key, Amount, Type };

struct Column {
    const char* name;
    Role role;
    // The alternative held here decides how a value is converted when it is read, bound or
    // printed.
    std::variant<int64_t StoredReceiptRow::*, QString StoredReceiptRow::*, QDate StoredReceiptRow::*> member;
};

using R = StoredReceiptRow;

// The table's own order.
const Column kColumns[] = {
    {"IDCHIT", Role::Key, &R::IDCHIT},       {"IDGOS", Role::Key, &R::IDGOS},
    {"IDANUL", Role::Key, &R::IDANUL},       {"SERIA", Role::Key, &R::SERIA},
    {"NR", Role::Key, &R::NR},               {"DATAI", Role::Key, &R::DATAI},
    {"SATUL", Role::Key, &R::SATUL},         {"ROL", Role::Key, &R::ROL},
    {"GRUPA", Role::Key, &R::GRUPA},         {"DENUM", Role::Key, &R::DENUM},
    {"CODCLAS", Role::Key, &R::CODCLAS},     {"NUMEP", Role::Key, &R::NUMEP},
    {"CNP", Role::Key, &R::CNP},             {"STRADA", Role::Key, &R::STRADA},
    {"ADRESA", Role::Key, &R::ADRESA},       {"TIPF", Role::Key, &R::TIPF},
    {"PLATNUME", Role::Key, &R::PLATNUME},   {"INCANUME", Role::Key, &R::INCANUME},
    {"LEGITIMA", Role::Key, &R::LEGITIMA},   {"RESTANTA", Role::Amount, &R::RESTANTA},
    {"MAJOREST", Role::Amount, &R::MAJOREST}, {"DEPOZIT", Role::Amount, &R::DEPOZIT},
    {"CURENT", Role::Amount, &R::CURENT},     {"MAJOR", Role::Amount, &R::MAJOR},
    {"REDUCERE", Role::Amount, &R::REDUCERE}, {"TOTAL", Role::Amount, &R::TOTAL},
    {"TIP", Role::Type, &R::TIP},
};

// Names of the columns whose role passes `keep`, in table order, joined with ", "; keeping Amount
// gives "RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL".
std::string joined(bool (*keep)(Role))
{
    std::string out;
    for (const Column& c : kColumns) {
        if (!keep(c.role))
            continue;
        if (!out.empty())
            out += ", ";
        out += c.name;
    }
    return out;
}

} // namespace

const std::string& ReceiptColumnList()
{
    // Built on the first call; later calls return the same string.
    static const std::string list = joined([](Role) { return true; });
    return list;
}

const std::string& ReceiptKeyColumnList()
{
    static const std::string list = joined([](Role r) { return r == Role::Key; });
    return list;
}

const std::string& ReceiptAmountColumnList()
{
    static const std::string list = joined([](Role r) { return r == Role::Amount; });
    return list;
}

const std::string& InsertReceiptSql()
{
    static const std::string sql = [] {
        std::string marks;
        // One mark per column: the 27 entries of kColumns give 27 marks, "?, ?, ..., ?".
        for (size_t i = 0; i < std::size(kColumns); ++i)
            marks += i ? ", ?" : "?";
        return "INSERT INTO Chitante (" + ReceiptColumnList() + ") VALUES (" + marks + ")";
    }();
    return sql;
}

storage::Params ReceiptValues(const StoredReceiptRow& row)
{
    storage::Params values;
    values.reserve(std::size(kColumns));
    // Values follow kColumns, the same order as InsertReceiptSql's column list, so each value
    // lands in its own column.
    for (const Column& c : kColumns) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(row.*member)>;
                // The branch is picked at compile time from the member's type; the last else
                // covers the QDate members.
                if constexpr (std::is_same_v<T, int64_t>)
                    values.emplace_back(row.*member);
                else if constexpr (std::is_same_v<T, QString>)
                    values.push_back(storage::TextValue(row.*member));
                else
                    values.push_back(storage::DateValue(row.*member));
            },
            c.member);
    }
    return values;
}

std::vector<StoredReceiptRow> ReadReceipts(storage::Database& db, int64_t idgos)
{
    const storage::ResultSet rs =
        db.query("SELECT " + ReceiptColumnList() + " FROM Chitante WHERE IDGOS = ? ORDER BY DATAI, IDCHIT", {idgos});
    std::vector<StoredReceiptRow> rows;
    rows.reserve(rs.size());
    for (size_t i = 0; i < rs.size(); ++i)
        rows.push_back(ReceiptRowAt(rs, i));
    return rows;
}

StoredReceiptRow ReceiptRowAt(const storage::ResultSet& rs, size_t i)
{
    StoredReceiptRow row;
    for (const Column& c : kColumns) {
        // Columns are looked up by name, so the result may hold them in any order, but it must
        // select every one of them.
        const storage::Value& v = rs.at(i, c.name);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, int64_t>)
                    row.*member = v.toInt();
                else if constexpr (std::is_same_v<T, QString>)
                    row.*member = storage::TextOf(v);
                else
                    row.*member = storage::DateOf(v);
            },
            c.member);
    }
    // Checked after the loop, so -1 replaces whatever the conversion gave for a NULL.
    if (rs.at(i, "IDGOS").isNull())
        row.IDGOS = -1;
    return row;
}

QStringList ReceiptColumns()
{
    QStringList names;
    for (const Column& c : kColumns)
        names << QString::fromLatin1(c.name);
    return names;
}

QStringList ReceiptCells(const StoredReceiptRow& row)
{
    QStringList cells;
    for (const Column& c : kColumns) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, int64_t>)
                    cells << QString::number(row.*member);
                else if constexpr (std::is_same_v<T, QString>)
                    cells << row.*member;
                else
                    cells << base::FormatDate(row.*member);
            },
            c.member);
    }
    return cells;
}

std::vector<StoredReceiptRow> ReadAllReceiptLines(storage::Database& db)
{
    const storage::ResultSet rs = db.query("SELECT " + ReceiptColumnList() + " FROM Chitante ORDER BY IDCHIT");
    std::vector<StoredReceiptRow> rows;
    rows.reserve(rs.size());
    for (size_t i = 0; i < rs.size(); ++i)
        rows.push_back(ReceiptRowAt(rs, i));
    return rows;
}

std::vector<StoredReceiptRow> ReadAllCancelledLines(storage::Database& db)
{
    // ChitAnul has every column of Chitante but IDANUL.
    std::string columns = ReceiptColumnList();
    const std::string idanul = "IDANUL";
    // The first "IDANUL" in the list becomes a constant column, so ReceiptRowAt, which asks for
    // IDANUL by name, still finds it: "..., IDGOS, 0 AS IDANUL, SERIA, ...".
    columns.replace(columns.find(idanul), idanul.size(), "0 AS IDANUL");
    const storage::ResultSet rs = db.query("SELECT " + columns + " FROM ChitAnul ORDER BY IDCHIT");
    std::vector<StoredReceiptRow> rows;
    rows.reserve(rs.size());
    for (size_t i = 0; i < rs.size(); ++i)
        rows.push_back(ReceiptRowAt(rs, i));
    return rows;
}

} // namespace lirma::collections
