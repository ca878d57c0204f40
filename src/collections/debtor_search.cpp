/*
 * Builds and queries the work table behind the debtor search. PrepareDebtorList sums arrears per
 * taxpayer from SoldCalc and Datorii and merges the Gospodar register into one row per id. It adds
 * sort numbers for role and address, then writes everything into a new Gospo dbf in the temporary
 * folder in one transaction. Rows, Villages and Streets read that table and return nothing or only
 * the any entry while no table exists, so PrepareDebtorList must run first. JoinFilters turns the
 * filter into an AND-joined condition with parameters, DebtorOrder picks the ORDER BY, and SetDebt
 * and RefreshDebt update one taxpayer's total.
 */
#include "collections/debtor_search.h"

#include "collections/balance.h"
#include "collections/balance_store.h"
#include "db/data_folder.h"
#include "platform/base/text.h"
#include "platform/codepage/cp1250.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace lirma::collections {

using storage::TextOf;
using storage::TextValue;

using storage::FieldDef;
using storage::Params;
using storage::Value;

namespace {

// Typed text as the table gives it back (the comma-below letters the file's code page lacks
// become their cedilla forms), so that it compares with stored text.
QString storedForm(const QString& s)
{
    // Applied to name, code, role and address; village and street come from lists read from the
    // table itself.
    return QString::fromStdString(codepage::utf8FromCp1250(codepage::cp1250FromUtf8(s.toStdString())));
}

// LIKE pattern characters of typed text matched literally (with ESCAPE '\').
QString escapeLike(const QString& s)
{
    // For example, 50%_a becomes 50\%\_a.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The entry of a list that means "no condition".
bool anyEntry(const QString& s)
{
    const QString t = s.trimmed();
    // Compared after trimming; either the any-village or the any-type entry means no condition.
    return t.isEmpty() || t == db::AnyVillage().trimmed() || t == search_texts::AnyType().trimmed();
}

// Shared by the INSERT, the SELECT and the indexes 0 to 10 in readRow.
constexpr const char* kColumns = "IDGOS, SATUL, ROL, ROLN, NUMEP, CNP, STRADA, ADRESA, ADRESAN, TIP, TDATOR";

DebtorRow readRow(const std::vector<Value>& r)
{
    DebtorRow d;
    d.IDGOS = r[0].toInt();
    d.SATUL = TextOf(r[1]);
    d.ROL = TextOf(r[2]);
    d.ROLN = r[3].toInt();
    d.NUMEP = TextOf(r[4]);
    d.CNP = TextOf(r[5]);
    d.STRADA = TextOf(r[6]);
    d.ADRESA = TextOf(r[7]);
    d.ADRESAN = r[8].toInt();
    d.TIP = TextOf(r[9]);
    d.TDATOR = r[10].toInt();
    return d;
}

// Takes the greater of the two by QString comparison, so a nonempty text always beats an empty
// one.
QString maxText(const QString& a, const QString& b) { return b > a ? b : a; }

} // namespace

const std::vector<FieldDef>& DebtorListLayout()
{
    // Built once; TDATOR takes its width from kDebtDigits.
    static const std::vector<FieldDef> layout = {FieldDef::Decimal("IDGOS", 10, 0),
                                                 FieldDef::Char("SATUL", 32),
                                                 FieldDef::Char("ROL", 9),
                                                 FieldDef::Decimal("ROLN", 10, 0),
                                                 FieldDef::Char("NUMEP", 40),
                                                 FieldDef::Char("CNP", 13),
                                                 FieldDef::Char("STRADA", 40),
                                                 FieldDef::Char("ADRESA", 160),
                                                 FieldDef::Decimal("ADRESAN", 10, 0),
                                                 FieldDef::Char("TIP", 8),
                                                 FieldDef::Decimal("TDATOR", kDebtDigits, 0)};
    return layout;
}

// " 42 " gives 42, while "12A", an empty text or eleven digits give 0; at most ten digits always
// fit int64.
int64_t SortNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return 0;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    return t.toLongLong();
}

Condition JoinFilters(const DebtorFilter& f)
{
    std::vector<std::string> parts;
    Params params;
    // Each condition has exactly one placeholder, so parts and params stay paired in order.
    const auto add = [&](const char* sql, const QString& value) {
        parts.emplace_back(sql);
        params.push_back(TextValue(value));
    };
    if (!anyEntry(f.village))
        add("UPPER(SATUL) = UPPER(?)", f.village);
    if (!anyEntry(f.street))
        add("STRADA = ?", f.street);
    if (!blank(f.name))
        add("UPPER(NUMEP) LIKE ? ESCAPE '\\'",
            QLatin1Char('%') + escapeLike(storedForm(f.name).toUpper()) + QLatin1Char('%'));
    if (!blank(f.code))
        add("CNP LIKE ? ESCAPE '\\'", escapeLike(storedForm(f.code.trimmed())) + QLatin1Char('%'));
    if (!blank(f.role))
        add("ROL = ?", storedForm(f.role.trimmed()));
    if (!blank(f.address)) {
        if (f.exactAddress)
            add("ADRESA = ?", storedForm(f.address.trimmed()));
        else
            add("ADRESA LIKE ? ESCAPE '\\'",
                QLatin1Char('%') + escapeLike(storedForm(f.address.trimmed())) + QLatin1Char('%'));
    }
    if (!anyEntry(f.type))
        add("TIP = ?", f.type);

    Condition c;
    for (size_t i = 0; i < parts.size(); ++i) {
        // An empty filter leaves the SQL empty, and Rows then adds no WHERE.
        if (i)
            c.sql += " AND ";
        c.sql += parts[i];
    }
    c.params = std::move(params);
    return c;
}

QStringList DebtorColumnTitles()
{
    return {QStringLiteral("Localitatea"),
            QStringLiteral("ROL"),
            QStringLiteral("Numele si prenumele"),
            QStringLiteral("CNP"),
            QStringLiteral("Strada"),
            QStringLiteral("Adresa"),
            QStringLiteral("Forma juridica"),
            QStringLiteral("Restanta")};
}

std::string DebtorOrder(std::optional<DebtorColumn> column)
{
    // IDGOS last: equal rows keep one fixed order.
    if (!column)
        return "NUMEP, IDGOS";
    switch (*column) {
    case DebtorColumn::Satul:
        return "SATUL, IDGOS";
    case DebtorColumn::Rol:
        // The numeric ROLN comes first so 9 sorts before 10; rows whose ROLN is 0 fall back to the
        // text order.
        return "ROLN, ROL, IDGOS";
    case DebtorColumn::Numep:
        return "NUMEP, IDGOS";
    case DebtorColumn::Cnp:
        return "CNP, IDGOS";
    case DebtorColumn::Strada:
        return "STRADA, IDGOS";
    case DebtorColumn::Adresa:
        return "ADRESAN, ADRESA, IDGOS";
    case DebtorColumn::Tip:
        return "TIP, IDGOS";
    case DebtorColumn::Tdator:
        return "TDATOR, IDGOS";
    // Count is not a real column and falls through to the name order.
    case DebtorColumn::Count:
        break;
    }
    return "NUMEP, IDGOS";
}

DebtorList::DebtorList(storage::Database& db, base::Folders folders) : db_(db), folders_(std::move(folders)) {}

DebtorList::~DebtorList()
{
    try {
        // A destructor must not throw.
        DropDebtorList();
    } catch (...) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
}

void DebtorList::DropDebtorList()
{
    if (!table_.empty() && db_.tableExists(table_))
        db_.dropTable(table_);
    table_.clear();
}

void DebtorList::PrepareDebtorList(ui::Progress* progress)
{
    // Progress runs over four steps, one per stage, and End is called even when an exception
    // leaves the method.
    struct ProgressRun {
        ui::Progress* p;
        explicit ProgressRun(ui::Progress* progress) : p(progress)
        {
            if (p) {
                p->setText(search_texts::Preparing());
                p->setMaximum(4);
                p->Begin();
            }
        }
        ~ProgressRun()
        {
            if (p)
                p->End();
        }
        void step() const
        {
            if (p)
                p->Step();
        }
    } run(progress);

    DropDebtorList();

    // 1. and 2. The arrears as the balance counts them (ListArrears), from the rows that can bring
    // any: a group's arrears need DATOR > 0, a levy's REST > 0.
    std::unordered_map<int64_t, ListArrearsSum> arrears;
    // Only groups with DATOR above zero are read, because no other group can add arrears.
    for (const auto& r : db_.query("SELECT IDGOS, DATOR, DEPOZ FROM SoldCalc WHERE DATOR > 0").rows)
        arrears[r[0].toInt()].addGroup(r[1].toInt(), r[2].toInt());
    run.step();
    for (const auto& r : db_.query("SELECT IDGOS, GRUPA, SUMA, REST, REDUC FROM Datorii WHERE REST > 0").rows)
        arrears[r[0].toInt()].addLevy(TextOf(r[1]), r[2].toInt(), r[3].toInt(), r[4].toInt());
    run.step();
    // 3. The register rows, one per taxpayer (the greatest text of each column when an id
    // appears twice). Balance rows of an id the register lacks name nobody the cashier could
    // choose: they stay out of the list.
    std::vector<DebtorRow> rows;
    std::unordered_map<int64_t, size_t> index;
    // Rows keep the id order of the register; a repeated id is merged into its first row.
    const storage::ResultSet rs =
        db_.query("SELECT IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP FROM Gospodar ORDER BY IDGOS");
    rows.reserve(rs.rows.size());
    for (const auto& r : rs.rows) {
        DebtorRow d;
        d.IDGOS = r[0].toInt();
        d.SATUL = TextOf(r[1]);
        d.ROL = TextOf(r[2]);
        d.NUMEP = TextOf(r[3]);
        d.CNP = TextOf(r[4]);
        d.STRADA = TextOf(r[5]);
        d.ADRESA = TextOf(r[6]);
        d.TIP = TextOf(r[7]);
        // On a duplicate id, each column independently takes the greater text, so the merged row
        // may mix fields from two records.
        const auto [it, added] = index.emplace(d.IDGOS, rows.size());
        if (added) {
            rows.push_back(std::move(d));
            continue;
        }
        DebtorRow& m = rows[it->second];
        m.SATUL = maxText(m.SATUL, d.SATUL);
        m.ROL = maxText(m.ROL, d.ROL);
        m.NUMEP = maxText(m.NUMEP, d.NUMEP);
        m.CNP = maxText(m.CNP, d.CNP);
        m.STRADA = maxText(m.STRADA, d.STRADA);
        m.ADRESA = maxText(m.ADRESA, d.ADRESA);
        m.TIP = maxText(m.TIP, d.TIP);
    }
    run.step();
    // 4. The sorting numbers and the total arrears, written in one transaction.
    const QString path = base::NextTempFile(folders_, QStringLiteral("Gospo"), QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw std::runtime_error("no free work file name for Gospo");
    db_.createTable(QFileInfo(path).fileName().toStdString(), DebtorListLayout(), folders_.temp.toStdString());
    table_ = QFileInfo(path).completeBaseName().toStdString();
    // If any insert fails, the table is dropped and table_ cleared, so Rows sees no list.
    try {
        const std::string insert =
            "INSERT INTO " + table_ + " (" + kColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        storage::Transaction tx(db_);
        for (DebtorRow& d : rows) {
            d.ROLN = SortNumber(d.ROL);
            d.ADRESAN = SortNumber(d.ADRESA);
            const auto a = arrears.find(d.IDGOS);
            // A taxpayer with no arrears gets 0; arrears of ids missing from Gospodar are never
            // looked up.
            d.TDATOR = a != arrears.end() ? a->second.total() : 0;
            db_.exec(insert, {d.IDGOS, TextValue(d.SATUL), TextValue(d.ROL), d.ROLN, TextValue(d.NUMEP), TextValue(d.CNP), TextValue(d.STRADA),
                              TextValue(d.ADRESA), d.ADRESAN, TextValue(d.TIP), d.TDATOR});
        }
        tx.commit();
    } catch (...) {
        DropDebtorList();
        throw;
    }
    run.step();
}

namespace {

QStringList distinctOf(storage::Database& db, const std::string& table, const char* column)
{
    // Both the villages and the streets lists begin with the any-village entry.
    QStringList out{db::AnyVillage()};
    const std::string sql = std::string("SELECT DISTINCT ") + column + " FROM " + table + " ORDER BY " + column;
    for (const auto& r : db.query(sql).rows) {
        const QString v = TextOf(r[0]);
        // Drops blank values and any stored value equal to an entry already present.
        if (!base::TrimText(v).isEmpty() && !out.contains(v))
            out.push_back(v);
    }
    return out;
}

} // namespace

QStringList DebtorList::Villages()
{
    return table_.empty() ? QStringList{db::AnyVillage()} : distinctOf(db_, table_, "SATUL");
}

QStringList DebtorList::Streets()
{
    return table_.empty() ? QStringList{db::AnyVillage()} : distinctOf(db_, table_, "STRADA");
}

std::vector<DebtorRow> DebtorList::Rows(const DebtorFilter& filter, std::optional<DebtorColumn> order)
{
    std::vector<DebtorRow> out;
    // Returns an empty vector before PrepareDebtorList or after the list is dropped.
    if (table_.empty())
        return out;
    const Condition c = JoinFilters(filter);
    std::string sql = std::string("SELECT ") + kColumns + " FROM " + table_;
    if (!c.sql.empty())
        sql += " WHERE " + c.sql;
    sql += " ORDER BY " + DebtorOrder(order);
    // Parameters bind in the order the conditions were added.
    const storage::ResultSet rs = db_.query(sql, c.params);
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        out.push_back(readRow(r));
    return out;
}

void DebtorList::SetDebt(int64_t idgos, int64_t debt)
{
    // Does nothing without a table; an id not in the table updates no row.
    if (!table_.empty())
        db_.exec("UPDATE " + table_ + " SET TDATOR = ? WHERE IDGOS = ?", {debt, idgos});
}

std::optional<int64_t> DebtorList::RefreshDebt(const db::Settings& settings, int64_t idgos, const QDate& date)
{
    // If CalcOm gives no result, the list is left unchanged and nullopt is returned.
    const std::optional<CalcResult> calc = CalcOm(db_, settings, idgos, DefaultCalculationDate(date));
    if (!calc)
        return std::nullopt;
    // The list figure is derived from the new balance, then stored and returned.
    const int64_t debt = SearchListDebt(calc->balance);
    SetDebt(idgos, debt);
    return debt;
}

} // namespace lirma::collections
