/*
 * Maps the enforcement tables to row structs. Shared column lists drive both the INSERT and the
 * SELECT statements, positional converters turn each result row into a struct, and the Insert
 * functions bind values in the same positions. The column list, the converter's indexes and the
 * insert's bind order must agree, so adding or moving a column means changing all three.
 * DeleteSummons removes a summons together with its lines in one transaction.
 */
#include "enforcement/enforcement_rows.h"

#include "platform/storage/qt_values.h"

namespace lirma::enforcement {

using storage::DateOf;
using storage::DateValue;
using storage::TextOf;
using storage::TextValue;
using storage::WholeOf;

namespace {

// Shared by INSERT and SELECT, so this order is the order of the bound values and of the indexes
// in noticeOf.
constexpr const char* kNoticeColumns = "IDINS, IDGOS, NR, DINDATA, SUMA, ROL, NUMEP, CNP, STRADA, ADRESA, OPERAT";
constexpr const char* kSummonsColumns = "IDSOM, IDGOS, NR, DINDATA, SUMA, DATACONF, TIPCONF, ANULAT, OBS, ROL, "
                                        "NUMEP, CNP, STRADA, ADRESA, TIP, OPERAT";
constexpr const char* kLineColumns = "IDSOM, IDGOS, GRUPA, TERMEN, RAMASITA, CURENT, ACCESORII, DOCJUS";
constexpr const char* kGarnishmentColumns = "IDPOP, IDGOS, NRTITLU, DINDATA, TIP, TERT, SEDIU, SUMA, OPERAT";

// Puts one "?" per column, joined by ", ", so count must equal the number of names in columns; for
// example, count 3 gives VALUES (?, ?, ?).
std::string insertSql(const char* table, const char* columns, int count)
{
    std::string marks;
    for (int i = 0; i < count; ++i)
        marks += i ? ", ?" : "?";
    return std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + marks + ")";
}

// Index i reads the i-th name of kNoticeColumns; DINDATA goes through DateOf, the numbers through
// WholeOf and the texts through TextOf.
InstiintariRow noticeOf(const std::vector<storage::Value>& v)
{
    InstiintariRow r;
    r.IDINS = WholeOf(v[0]);
    r.IDGOS = WholeOf(v[1]);
    r.NR = WholeOf(v[2]);
    r.DINDATA = DateOf(v[3]);
    r.SUMA = WholeOf(v[4]);
    r.ROL = TextOf(v[5]);
    r.NUMEP = TextOf(v[6]);
    r.CNP = TextOf(v[7]);
    r.STRADA = TextOf(v[8]);
    r.ADRESA = TextOf(v[9]);
    r.OPERAT = TextOf(v[10]);
    return r;
}

SomatiiRow summonsOf(const std::vector<storage::Value>& v)
{
    SomatiiRow r;
    r.IDSOM = WholeOf(v[0]);
    r.IDGOS = WholeOf(v[1]);
    r.NR = WholeOf(v[2]);
    r.DINDATA = DateOf(v[3]);
    r.SUMA = WholeOf(v[4]);
    // DATACONF is a day number kept as a whole number, not a QDate as DINDATA is.
    r.DATACONF = WholeOf(v[5]);
    r.TIPCONF = TextOf(v[6]);
    r.ANULAT = TextOf(v[7]);
    r.OBS = TextOf(v[8]);
    r.ROL = TextOf(v[9]);
    r.NUMEP = TextOf(v[10]);
    r.CNP = TextOf(v[11]);
    r.STRADA = TextOf(v[12]);
    r.ADRESA = TextOf(v[13]);
    r.TIP = TextOf(v[14]);
    r.OPERAT = TextOf(v[15]);
    return r;
}

SomDetRow lineOf(const std::vector<storage::Value>& v)
{
    SomDetRow r;
    r.IDSOM = WholeOf(v[0]);
    r.IDGOS = WholeOf(v[1]);
    r.GRUPA = TextOf(v[2]);
    r.TERMEN = WholeOf(v[3]);
    r.RAMASITA = WholeOf(v[4]);
    r.CURENT = WholeOf(v[5]);
    r.ACCESORII = WholeOf(v[6]);
    r.DOCJUS = TextOf(v[7]);
    return r;
}

PopririRow garnishmentOf(const std::vector<storage::Value>& v)
{
    PopririRow r;
    r.IDPOP = WholeOf(v[0]);
    r.IDGOS = WholeOf(v[1]);
    r.NRTITLU = WholeOf(v[2]);
    r.DINDATA = DateOf(v[3]);
    r.TIP = TextOf(v[4]);
    r.TERT = TextOf(v[5]);
    r.SEDIU = TextOf(v[6]);
    r.SUMA = WholeOf(v[7]);
    r.OPERAT = TextOf(v[8]);
    return r;
}

// Runs the query once and converts every row with `of`, in result order; an empty result gives an
// empty vector.
template <class Row, class Of>
std::vector<Row> readAll(storage::Database& db, const std::string& sql, const storage::Params& params, Of of)
{
    const storage::ResultSet rs = db.query(sql, params);
    std::vector<Row> out;
    out.reserve(rs.rows.size());
    for (const auto& row : rs.rows)
        out.push_back(of(row));
    return out;
}

} // namespace

void InsertNotice(storage::Database& db, const InstiintariRow& r)
{
    // Built on the first call only, as a function-level static; the 11 must match the names in
    // kNoticeColumns.
    static const std::string sql = insertSql("Instiintari", kNoticeColumns, 11);
    db.exec(sql, {r.IDINS, r.IDGOS, r.NR, DateValue(r.DINDATA), r.SUMA, TextValue(r.ROL), TextValue(r.NUMEP),
                  TextValue(r.CNP), TextValue(r.STRADA), TextValue(r.ADRESA), TextValue(r.OPERAT)});
}

void InsertSummons(storage::Database& db, const SomatiiRow& r)
{
    static const std::string sql = insertSql("Somatii", kSummonsColumns, 16);
    // DATACONF is bound as a plain number, while DINDATA goes through DateValue.
    db.exec(sql, {r.IDSOM, r.IDGOS, r.NR, DateValue(r.DINDATA), r.SUMA, r.DATACONF, TextValue(r.TIPCONF),
                  TextValue(r.ANULAT), TextValue(r.OBS), TextValue(r.ROL), TextValue(r.NUMEP), TextValue(r.CNP),
                  TextValue(r.STRADA), TextValue(r.ADRESA), TextValue(r.TIP), TextValue(r.OPERAT)});
}

void InsertSummonsLine(storage::Database& db, const SomDetRow& r)
{
    static const std::string sql = insertSql("SomDet", kLineColumns, 8);
    db.exec(sql, {r.IDSOM, r.IDGOS, TextValue(r.GRUPA), r.TERMEN, r.RAMASITA, r.CURENT, r.ACCESORII,
                  TextValue(r.DOCJUS)});
}

void InsertGarnishment(storage::Database& db, const PopririRow& r)
{
    static const std::string sql = insertSql("Popriri", kGarnishmentColumns, 9);
    db.exec(sql, {r.IDPOP, r.IDGOS, r.NRTITLU, DateValue(r.DINDATA), TextValue(r.TIP), TextValue(r.TERT),
                  TextValue(r.SEDIU), r.SUMA, TextValue(r.OPERAT)});
}

std::vector<InstiintariRow> ReadNotices(storage::Database& db, int64_t idgos)
{
    return readAll<InstiintariRow>(
        db, std::string("SELECT ") + kNoticeColumns + " FROM Instiintari WHERE IDGOS = ? ORDER BY DINDATA, IDINS",
        {idgos}, noticeOf);
}

std::vector<SomatiiRow> ReadTaxpayerSummons(storage::Database& db, int64_t idgos)
{
    return readAll<SomatiiRow>(
        db, std::string("SELECT ") + kSummonsColumns + " FROM Somatii WHERE IDGOS = ? ORDER BY DINDATA, IDSOM",
        {idgos}, summonsOf);
}

std::vector<PopririRow> ReadGarnishments(storage::Database& db, int64_t idgos)
{
    return readAll<PopririRow>(
        db, std::string("SELECT ") + kGarnishmentColumns + " FROM Popriri WHERE IDGOS = ? ORDER BY DINDATA, IDPOP",
        {idgos}, garnishmentOf);
}

std::vector<SomatiiRow> ReadAllSummons(storage::Database& db)
{
    // There is no filter, so the whole table is read into memory.
    return readAll<SomatiiRow>(db, std::string("SELECT ") + kSummonsColumns + " FROM Somatii ORDER BY IDSOM", {},
                               summonsOf);
}

std::optional<SomatiiRow> ReadSummons(storage::Database& db, int64_t idsom)
{
    auto rows = readAll<SomatiiRow>(db, std::string("SELECT ") + kSummonsColumns + " FROM Somatii WHERE IDSOM = ?",
                                    {idsom}, summonsOf);
    // If several rows share the IDSOM, only the first one returned is kept.
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<SomDetRow> ReadSummonsLines(storage::Database& db, int64_t idsom)
{
    // There is no ORDER BY, so the lines come in whatever order the database returns them.
    return readAll<SomDetRow>(db, std::string("SELECT ") + kLineColumns + " FROM SomDet WHERE IDSOM = ?", {idsom},
                              lineOf);
}

int64_t DeleteNotice(storage::Database& db, int64_t idins)
{
    // The count is what exec reports; it is 0 when no row had the identifier.
    return db.exec("DELETE FROM Instiintari WHERE IDINS = ?", {idins});
}

int64_t DeleteSummons(storage::Database& db, int64_t idsom)
{
    // The lines are deleted before the summons inside one transaction. The returned count covers
    // Somatii rows only, not the lines.
    storage::Transaction tx(db);
    db.exec("DELETE FROM SomDet WHERE IDSOM = ?", {idsom});
    const int64_t n = db.exec("DELETE FROM Somatii WHERE IDSOM = ?", {idsom});
    tx.commit();
    return n;
}

int64_t DeleteGarnishment(storage::Database& db, int64_t idpop)
{
    return db.exec("DELETE FROM Popriri WHERE IDPOP = ?", {idpop});
}

} // namespace lirma::enforcement
