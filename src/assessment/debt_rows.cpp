/*
 * Converts the four tables SoldCalc, Datorii, Debit and ScVeterani between storage rows and row
 * structs. Each table's column list is built once and kept in a function-local static. The RowOf
 * functions read a selected row by position in that list's order. For the first three tables, the
 * Values functions emit parameters in the same order for the INSERT text built from the same list.
 * The readers select with the list, convert each result row through the matching RowOf and order
 * by the table's identifier, so a column list, its RowOf, its Values and its struct must change
 * together.
 */
#include "assessment/debt_rows.h"

#include "platform/storage/qt_values.h"

namespace lirma::assessment {

using storage::DateOf;
using storage::DateValue;
using storage::TextValue;
using storage::DecimalOf;
using storage::TextOf;
using storage::Value;
using storage::WholeOf;

const std::string& SoldCalcColumnList()
{
    // Built on the first call; every later call returns a reference to the same string.
    static const std::string list =
        "IDRES, IDGOS, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, MAJOR, DATORI, DEPOZI, MAJORI, TIP";
    return list;
}

const std::string& DatoriiColumnList()
{
    static const std::string list = "IDDAT, IDGOS, DINDATA, SATUL, ROL, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, "
                                    "UM, CANT, REDUCP, SCUTIT, TIP, SUMA2, RESTINI";
    return list;
}

const std::string& DebitColumnList()
{
    // The lambda runs once. With kDebitPairs at 8 it gives ten fixed columns, then CAMP1, VAL1
    // through CAMP8, VAL8, then SUMAINI and SUMAC: 28 columns in all.
    static const std::string list = [] {
        std::string s = "IDDEB, IDGOS, GRUPA, DOCJUS, NR, CATEG, DENUM, DINDATA, PENDATA, FISIER";
        for (int i = 1; i <= kDebitPairs; ++i)
            s += ", CAMP" + std::to_string(i) + ", VAL" + std::to_string(i);
        return s + ", SUMAINI, SUMAC";
    }();
    return list;
}

const std::string& ScVeteraniColumnList()
{
    static const std::string list = "IDSCUT, IDGOS, SCCLAD, SCCC, SCTI, SCAUTO, SCTE";
    return list;
}

// Positions follow ScVeteraniColumnList, so `r` must hold at least seven values. Vector indexing
// does no bounds check.
ScVeteraniRow ScVeteraniRowOf(const std::vector<Value>& r)
{
    ScVeteraniRow s;
    s.IDSCUT = WholeOf(r[0]);
    s.IDGOS = WholeOf(r[1]);
    s.SCCLAD = WholeOf(r[2]);
    s.SCCC = WholeOf(r[3]);
    s.SCTI = WholeOf(r[4]);
    s.SCAUTO = WholeOf(r[5]);
    s.SCTE = WholeOf(r[6]);
    return s;
}

// Fourteen positions in the order of SoldCalcColumnList. Only GRUPA (2) and TIP (13) are read as
// text; every other column is read with WholeOf.
SoldCalcRow SoldCalcRowOf(const std::vector<Value>& r)
{
    SoldCalcRow s;
    s.IDRES = WholeOf(r[0]);
    s.IDGOS = WholeOf(r[1]);
    s.GRUPA = TextOf(r[2]);
    s.SUMA = WholeOf(r[3]);
    s.REST = WholeOf(r[4]);
    s.REDUC = WholeOf(r[5]);
    s.SCUTIRE = WholeOf(r[6]);
    s.DATOR = WholeOf(r[7]);
    s.DEPOZ = WholeOf(r[8]);
    s.MAJOR = WholeOf(r[9]);
    s.DATORI = WholeOf(r[10]);
    s.DEPOZI = WholeOf(r[11]);
    s.MAJORI = WholeOf(r[12]);
    s.TIP = TextOf(r[13]);
    return s;
}

// Nineteen positions. DINDATA is read as a date, CANT as a decimal, and the rest as whole numbers
// or text.
DatoriiRow DatoriiRowOf(const std::vector<Value>& r)
{
    DatoriiRow d;
    d.IDDAT = WholeOf(r[0]);
    d.IDGOS = WholeOf(r[1]);
    d.DINDATA = DateOf(r[2]);
    d.SATUL = TextOf(r[3]);
    d.ROL = TextOf(r[4]);
    d.GRUPA = TextOf(r[5]);
    d.DENUM = TextOf(r[6]);
    d.DOCJUS = TextOf(r[7]);
    d.NR = WholeOf(r[8]);
    d.SUMA = WholeOf(r[9]);
    d.REST = WholeOf(r[10]);
    d.REDUC = WholeOf(r[11]);
    d.UM = TextOf(r[12]);
    d.CANT = DecimalOf(r[13]);
    d.REDUCP = WholeOf(r[14]);
    d.SCUTIT = WholeOf(r[15]);
    d.TIP = TextOf(r[16]);
    d.SUMA2 = WholeOf(r[17]);
    d.RESTINI = WholeOf(r[18]);
    return d;
}

DebitRow DebitRowOf(const std::vector<Value>& r)
{
    DebitRow d;
    d.IDDEB = WholeOf(r[0]);
    d.IDGOS = WholeOf(r[1]);
    d.GRUPA = TextOf(r[2]);
    d.DOCJUS = TextOf(r[3]);
    d.NR = WholeOf(r[4]);
    d.CATEG = TextOf(r[5]);
    d.DENUM = TextOf(r[6]);
    d.DINDATA = DateOf(r[7]);
    d.PENDATA = DateOf(r[8]);
    d.FISIER = TextOf(r[9]);
    // Pair i sits at 10 + 2i and 11 + 2i: the first pair at 10 and 11, the eighth at 24 and 25.
    // That leaves SUMAINI at 26 and SUMAC at 27.
    for (size_t i = 0; i < size_t(kDebitPairs); ++i) {
        d.pairs[i].column = TextOf(r[10 + 2 * i]);
        d.pairs[i].value = TextOf(r[11 + 2 * i]);
    }
    d.SUMAINI = WholeOf(r[10 + 2 * kDebitPairs]);
    d.SUMAC = WholeOf(r[11 + 2 * kDebitPairs]);
    return d;
}

storage::Params SoldCalcValues(const SoldCalcRow& r)
{
    // Same order as SoldCalcColumnList, so the result binds directly to InsertSoldCalcSql.
    return {r.IDRES, r.IDGOS,  TextValue(r.GRUPA), r.SUMA,   r.REST,   r.REDUC,  r.SCUTIRE,
            r.DATOR, r.DEPOZ, r.MAJOR,            r.DATORI, r.DEPOZI, r.MAJORI, TextValue(r.TIP)};
}

storage::Params DatoriiValues(const DatoriiRow& r)
{
    // CANT is bound as its text with four places, at position 13 as in DatoriiColumnList.
    return {r.IDDAT,
            r.IDGOS,
            DateValue(r.DINDATA),
            TextValue(r.SATUL),
            TextValue(r.ROL),
            TextValue(r.GRUPA),
            TextValue(r.DENUM),
            TextValue(r.DOCJUS),
            r.NR,
            r.SUMA,
            r.REST,
            r.REDUC,
            TextValue(r.UM),
            Value(r.CANT.toString(4)),
            r.REDUCP,
            r.SCUTIT,
            TextValue(r.TIP),
            r.SUMA2,
            r.RESTINI};
}

storage::Params DebitValues(const DebitRow& r)
{
    storage::Params p{r.IDDEB,           r.IDGOS,           TextValue(r.GRUPA),  TextValue(r.DOCJUS), r.NR,
                      TextValue(r.CATEG), TextValue(r.DENUM), DateValue(r.DINDATA), DateValue(r.PENDATA),
                      TextValue(r.FISIER)};
    // The pairs follow the ten fixed values in array order, keeping the 10 + 2i positions that
    // DebitRowOf reads. SUMAINI and SUMAC close the 28 parameters.
    for (const DebitPair& pair : r.pairs) {
        p.push_back(TextValue(pair.column));
        p.push_back(TextValue(pair.value));
    }
    p.emplace_back(r.SUMAINI);
    p.emplace_back(r.SUMAC);
    return p;
}

namespace {

// Emits one placeholder per column by counting commas. A 14-name list has 13 commas, giving "?"
// plus 13 ", ?". This relies on no column name containing a comma.
std::string insertSql(const char* table, const std::string& columns)
{
    std::string marks = "?";
    for (char c : columns)
        if (c == ',')
            marks += ", ?";
    return std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" + marks + ")";
}

} // namespace

const std::string& InsertSoldCalcSql()
{
    // Built once from the same column list as SoldCalcValues, so placeholder count and parameter
    // count agree.
    static const std::string sql = insertSql("SoldCalc", SoldCalcColumnList());
    return sql;
}

const std::string& InsertDatoriiSql()
{
    static const std::string sql = insertSql("Datorii", DatoriiColumnList());
    return sql;
}

const std::string& InsertDebitSql()
{
    static const std::string sql = insertSql("Debit", DebitColumnList());
    return sql;
}

namespace {

// Only `idgos` is bound. Columns, table and order are pasted into the SQL, so they must come from
// the fixed lists and names in this file.
template <typename Row>
std::vector<Row> readRows(storage::Database& db, const std::string& columns, const char* table, const char* order,
                          Row (*rowOf)(const std::vector<Value>&), int64_t idgos)
{
    const storage::ResultSet rs = db.query("SELECT " + columns + " FROM " + table + " WHERE IDGOS = ? ORDER BY " +
                                               order,
                                           {idgos});
    std::vector<Row> rows;
    rows.reserve(rs.size());
    for (const auto& r : rs.rows)
        rows.push_back(rowOf(r));
    return rows;
}

template <typename Row>
std::vector<Row> readAllRows(storage::Database& db, const std::string& columns, const char* table, const char* order,
                             Row (*rowOf)(const std::vector<Value>&))
{
    // Ordering by IDGOS first keeps each taxpayer's rows together, then in identifier order within
    // him.
    const storage::ResultSet rs =
        db.query("SELECT " + columns + " FROM " + table + " ORDER BY IDGOS, " + order);
    std::vector<Row> rows;
    rows.reserve(rs.size());
    for (const auto& r : rs.rows)
        rows.push_back(rowOf(r));
    return rows;
}

} // namespace

std::vector<SoldCalcRow> ReadAllSoldCalc(storage::Database& db)
{
    // IDRES is the second sort key after IDGOS.
    return readAllRows(db, SoldCalcColumnList(), "SoldCalc", "IDRES", &SoldCalcRowOf);
}

std::vector<DatoriiRow> ReadAllDatorii(storage::Database& db)
{
    // IDDAT is the second sort key after IDGOS.
    return readAllRows(db, DatoriiColumnList(), "Datorii", "IDDAT", &DatoriiRowOf);
}

std::vector<DebitRow> ReadAllDebits(storage::Database& db)
{
    // IDDEB is the second sort key after IDGOS.
    return readAllRows(db, DebitColumnList(), "Debit", "IDDEB", &DebitRowOf);
}

std::vector<ScVeteraniRow> ReadAllExemptions(storage::Database& db)
{
    // IDSCUT is the second sort key after IDGOS.
    return readAllRows(db, ScVeteraniColumnList(), "ScVeterani", "IDSCUT", &ScVeteraniRowOf);
}

std::vector<SoldCalcRow> ReadSoldCalc(storage::Database& db, int64_t idgos)
{
    // Ordered by IDRES within the taxpayer.
    return readRows(db, SoldCalcColumnList(), "SoldCalc", "IDRES", &SoldCalcRowOf, idgos);
}

std::vector<DatoriiRow> ReadDatorii(storage::Database& db, int64_t idgos)
{
    return readRows(db, DatoriiColumnList(), "Datorii", "IDDAT", &DatoriiRowOf, idgos);
}

std::vector<DebitRow> ReadDebits(storage::Database& db, int64_t idgos)
{
    return readRows(db, DebitColumnList(), "Debit", "IDDEB", &DebitRowOf, idgos);
}

std::optional<ScVeteraniRow> ReadScVeterani(storage::Database& db, int64_t idgos)
{
    std::vector<ScVeteraniRow> rows =
        readRows(db, ScVeteraniColumnList(), "ScVeterani", "IDSCUT", &ScVeteraniRowOf, idgos);
    // With several rows for one taxpayer, the one with the lowest IDSCUT is returned; the others
    // are ignored.
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace lirma::assessment
