/*
 * Describes the asset pages as lists of fields, each tied to a column of a database table, and
 * loads, checks and saves the one page row per IDGOS. buildDefs fixes the field order, and that
 * order is the position of every value in the string lists that Load returns and Check and Save
 * take. columnsOf resolves each field against the table's actual columns and caches their widths
 * and decimals, which drive the formatting in Load and the range checks in Check. Save runs Check,
 * the year lock and, for Pag11, CheckArrears before writing, and creates a zeroed row when none
 * exists.
 */
#include "register/asset_pages.h"

#include "db/catalog.h"
#include "db/setting_keys.h"
#include "platform/base/decimal.h"
#include "platform/base/edition.h"
#include "register/register_texts.h"

#include <stdexcept>

namespace lirma::reg {

using base::Decimal;
using storage::Params;
using storage::Transaction;
using storage::Value;

namespace {

void add(PageDef& d, const QString& field, const QString& column) { d.fields.push_back({field, column}); }
void same(PageDef& d, const QString& name) { add(d, name, name); }

PageDef pageDef(AssetPage page, const char* name, const char* caption, const char* nav, const char* table,
                const char* panel)
{
    PageDef d;
    d.page = page;
    d.name = QString::fromLatin1(name);
    d.caption = QString::fromLatin1(caption);
    d.navEntry = QString::fromLatin1(nav);
    d.table = QString::fromLatin1(table);
    d.panel = QString::fromLatin1(panel);
    return d;
}

std::vector<PageDef> buildDefs()
{
    // PageDefOf indexes this vector by the AssetPage value, so pages must be pushed in the enum's
    // order.
    std::vector<PageDef> defs;

    PageDef p1 = pageDef(AssetPage::Pag1, "Pag1", "Teren Extravilan", "   - teren extravilan", "Pag1", "Modi1");
    // Eleven rows of five letters: n = 3 and x = 'B' map field EC3ZB to column L3B.
    for (int n = 1; n <= 11; ++n)
        for (QChar x : QStringLiteral("ABCDE"))
            add(p1, QStringLiteral("EC%1Z%2").arg(n).arg(x), QStringLiteral("L%1%2").arg(n).arg(x));
    defs.push_back(p1);

    PageDef p4 = pageDef(AssetPage::Pag4, "Pag4", "Teren intravilan", "   - teren intravilan", "Pag4", "Modi4");
    for (QChar x : QStringLiteral("ABCDEF"))
        add(p4, QStringLiteral("ICC%1").arg(x), QStringLiteral("CC%1").arg(x));
    // The second index becomes a letter: r = 2 and c = 3 map field IA23 to column AL2C.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 6; ++c)
            add(p4, QStringLiteral("IA%1%2").arg(r).arg(c), QStringLiteral("AL%1%2").arg(r).arg(QChar(u'A' + c - 1)));
    defs.push_back(p4);

    PageDef p5 =
        pageDef(AssetPage::Pag5, "Pag5", "Mijloace de transport", "   - mijloace de transport", "Pag5", "Modi5");
    // The bands up to 1200 cmc were added after AUTO1..AUTO9 and kept apart from their columns.
    for (int k = 23; k >= 18; --k)
        add(p5, QStringLiteral("AUTO%1").arg(k), QStringLiteral("AUTO%1").arg(k - 7));
    for (int k = 1; k <= 9; ++k)
        same(p5, QStringLiteral("AUTO%1").arg(k));
    for (int k = 1; k <= 4; ++k)
        same(p5, QStringLiteral("P3000%1").arg(k));
    for (int k = 1; k <= 12; ++k)
        add(p5, QStringLiteral("ALTEA%1").arg(k), QStringLiteral("ALTE%1").arg(k));
    for (int k = 1; k <= 4; ++k) {
        add(p5, QStringLiteral("TRACCAP%1").arg(k), QStringLiteral("TRAC%1").arg(k));
        add(p5, QStringLiteral("TRACBUC%1").arg(k), QStringLiteral("TBUC%1").arg(k));
    }
    for (int k = 1; k <= 4; ++k) {
        add(p5, QStringLiteral("ATBCAP%1").arg(k), QStringLiteral("ATB%1").arg(k));
        add(p5, QStringLiteral("ATBCANT%1").arg(k), QStringLiteral("ATBNR%1").arg(k));
    }
    for (int k = 1; k <= 4; ++k)
        add(p5, QStringLiteral("AUTO%1").arg(13 + k), QStringLiteral("REM%1").arg(k));
    defs.push_back(p5);

    PageDef p6 = pageDef(AssetPage::Pag6, "Pag6", "Impozit pe vehicule neinmatriculate",
                         "   - vehicule neinmatriculate", "Pag6", "Modi6");
    for (int k = 1; k <= 11; ++k)
        same(p6, QStringLiteral("VN%1").arg(k));
    defs.push_back(p6);

    PageDef p7 = pageDef(AssetPage::Pag7, "Pag7", "Alte taxe", "   - alte taxe", "Pag7", "Modi7");
    for (int k = 1; k <= 6; ++k)
        add(p7, QStringLiteral("Alte%1").arg(k), QStringLiteral("LIN%1").arg(k));
    defs.push_back(p7);

    // Pages 8, 9 and 10 store into table Pag5, in the same row as page 5, each through its own
    // columns.
    PageDef p8 = pageDef(AssetPage::Pag8, "Pag8", "Autovechicule transport marfa peste 12 tone / bucati",
                         "   - auto.transp.peste 12 tone", "Pag5", "Modi8");
    for (int n = 1; n <= 15; ++n) {
        same(p8, QStringLiteral("G%1A").arg(n));
        same(p8, QStringLiteral("G%1B").arg(n));
    }
    defs.push_back(p8);

    PageDef p9 = pageDef(AssetPage::Pag9, "Pag9", "Combinatii autovehicule peste 12 tone / bucati",
                         "   - auto combinatii peste 12 t", "Pag5", "Modi9");
    for (int n = 1; n <= 24; ++n) {
        same(p9, QStringLiteral("GC%1A").arg(n));
        same(p9, QStringLiteral("GC%1B").arg(n));
    }
    defs.push_back(p9);

    PageDef p10 = pageDef(AssetPage::Pag10, "Pag10", "Mijloace de transport pe apa", "   - mijloace transport pe apa",
                          "Pag5", "Modi10");
    for (int n = 1; n <= 13; ++n)
        same(p10, QStringLiteral("APA%1").arg(n));
    defs.push_back(p10);

    // Page 11 stores into table Pag8; amounts = true lets its values be negative in Check.
    PageDef p11 =
        pageDef(AssetPage::Pag11, "Pag11", "Restante din evidentele anterioare", "   - Restante", "Pag8", "Modi11");
    for (int k = 1; k <= 4; ++k) {
        // For each k the fields come in the order arrears, penalty, balance: k = 1 gives
        // NumericEdit12 on LIN1, Pen12 on PEN1 and Sold1 on SOLD1. CheckArrears looks these names
        // up.
        add(p11, QStringLiteral("NumericEdit%1").arg(11 + k), QStringLiteral("LIN%1").arg(k));
        add(p11, QStringLiteral("Pen%1").arg(11 + k), QStringLiteral("PEN%1").arg(k));
        add(p11, QStringLiteral("Sold%1").arg(k), QStringLiteral("SOLD%1").arg(k));
    }
    // NumericEdit17 to NumericEdit23 continue on LIN5 to LIN11, which gives the page 19 fields.
    for (int k = 17; k <= 23; ++k)
        add(p11, QStringLiteral("NumericEdit%1").arg(k), QStringLiteral("LIN%1").arg(k - 12));
    p11.amounts = true;
    defs.push_back(p11);
    return defs;
}

QString valueText(const Value& v, int decimals)
{
    // A NULL cell reads as 0. Whole-number columns and integer values are shown without a
    // fraction. Other reals go through Decimal::fromDouble, and a value it cannot represent also
    // shows as 0.
    if (v.isNull())
        return QStringLiteral("0");
    if (decimals == 0 || v.isInt())
        return QString::number(v.toInt());
    const std::optional<Decimal> d = Decimal::fromDouble(v.toReal());
    return d ? d->toQString() : QStringLiteral("0");
}

// Digits after the decimal point, trailing zeros not counted ("2.50" has 1).
int typedDecimals(const QString& t)
{
    // Traced for "2.50": dot is 1, n starts at 2, and the trailing '0' brings it down to 1. "3."
    // and "3.00" give 0.
    const int dot = t.indexOf(u'.');
    if (dot < 0)
        return 0;
    int n = int(t.size()) - dot - 1;
    while (n > 0 && t[dot + n] == u'0')
        --n;
    return n;
}

Decimal powerOfTen(int n)
{
    Decimal d(1);
    for (int i = 0; i < n; ++i)
        d *= Decimal(10);
    return d;
}

// Matches the P30001 to P30004 fields of page 5.
bool isCapacityOver3000(const QString& field) { return field.startsWith(QStringLiteral("P3000")); }

} // namespace

int PageDef::fieldIndex(const QString& field) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const std::vector<PageDef>& AssetPageDefs()
{
    // Built once, on first use.
    static const std::vector<PageDef> defs = buildDefs();
    return defs;
}

const PageDef& PageDefOf(AssetPage page) { return AssetPageDefs()[size_t(page)]; }

const QStringList& PageTables()
{
    static const QStringList tables = {"Pag1", "Pag4", "Pag5", "Pag6", "Pag7", "Pag8"};
    return tables;
}

void InsertZeroRow(storage::Database& db, const QString& table, int64_t idgos)
{
    // Every column of the table gets a value. IDGOS, matched without regard to case, gets the key;
    // N and F columns get 0, C columns an empty string, and any other type NULL.
    const storage::TableInfo info = db.tableInfo(table.toStdString());
    std::string columns, marks;
    Params params;
    for (const storage::FieldDef& f : info.fields) {
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += f.name;
        marks += "?";
        if (QString::fromStdString(f.name).compare(QStringLiteral("IDGOS"), Qt::CaseInsensitive) == 0)
            params.emplace_back(idgos);
        else if (f.type == 'N' || f.type == 'F')
            params.emplace_back(0);
        else if (f.type == 'C')
            params.emplace_back("");
        else
            params.emplace_back(nullptr);
    }
    db.exec("INSERT INTO " + info.name + " (" + columns + ") VALUES (" + marks + ")", params);
}

const QStringList& OtherTaxLabels()
{
    static const QStringList labels = {
        QString::fromLatin1(db::kGroupConcessions.data(), qsizetype(db::kGroupConcessions.size())),
        QString::fromLatin1(db::kGroupLighting.data(), qsizetype(db::kGroupLighting.size())),
        QString::fromLatin1(db::kGroupSanitation.data(), qsizetype(db::kGroupSanitation.size())),
        QString::fromLatin1(db::kGroupFireService.data(), qsizetype(db::kGroupFireService.size())),
        QString::fromLatin1(db::kGroupGuard.data(), qsizetype(db::kGroupGuard.size())),
        QString::fromLatin1(db::kGroupSlowVehicles.data(), qsizetype(db::kGroupSlowVehicles.size()))};
    return labels;
}

const QStringList& ArrearsLabels()
{
    auto g = [](std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); };
    static const QStringList labels = {"Teren extravilan",        "Cladiri",
                                       "Teren intravilan",        "Mijloace de transport",
                                       g(db::kGroupSlowVehicles), g(db::kGroupPasture),
                                       g(db::kGroupConcessions),  g(db::kGroupLighting),
                                       g(db::kGroupSanitation),   g(db::kGroupFireService),
                                       g(db::kGroupGuard)};
    return labels;
}

AssetPages::AssetPages(storage::Database& db, db::Settings& settings) : db_(db), settings_(settings) {}

const std::vector<AssetPages::Column>& AssetPages::columnsOf(const PageDef& def)
{
    // Columns are resolved once per page and then served from columns_.
    auto it = columns_.find(int(def.page));
    if (it != columns_.end())
        return it->second;
    // The file's own layout: an older database may still hold narrower columns.
    const storage::TableInfo info = db_.tableInfo(def.table.toStdString());
    std::vector<Column> cols;
    for (const PageField& f : def.fields) {
        const storage::FieldDef* found = nullptr;
        // The match ignores case and the loop does not stop at the first hit, so when two columns
        // match, the last one wins.
        for (const storage::FieldDef& fd : info.fields)
            if (QString::fromStdString(fd.name).compare(f.column, Qt::CaseInsensitive) == 0)
                found = &fd;
        // Check and Save pair cols[i] with fields[i], so a missing column throws instead of being
        // skipped, which would shift the later positions.
        if (!found)
            throw storage::StorageError("Table " + info.name + " has no column " + f.column.toStdString());
        cols.push_back({QString::fromStdString(found->name), found->width, found->decimals});
    }
    return columns_.emplace(int(def.page), std::move(cols)).first->second;
}

QStringList AssetPages::Load(AssetPage page, int64_t idgos)
{
    const PageDef& def = PageDefOf(page);
    const std::vector<Column>& cols = columnsOf(def);
    std::string select;
    // The columns are selected in field order, so cell i of the row is the value of field i.
    for (const Column& c : cols)
        select += (select.empty() ? "" : ", ") + c.name.toStdString();
    const std::string sql = "SELECT " + select + " FROM " + def.table.toStdString() + " WHERE IDGOS = ?";
    storage::ResultSet rs = db_.query(sql, {idgos});
    if (rs.empty()) {
        Transaction tx(db_);
        // Another workstation may have created it since the read above.
        rs = db_.query(sql, {idgos});
        if (rs.empty()) {
            InsertZeroRow(db_, def.table, idgos);
            tx.commit();
            return QStringList(int(cols.size()), QStringLiteral("0"));
        }
    }
    QStringList values;
    for (size_t i = 0; i < cols.size(); ++i)
        values.push_back(valueText(rs.rows[0][i], cols[i].decimals));
    return values;
}

std::optional<PageProblem> AssetPages::Check(AssetPage page, const QStringList& values)
{
    const PageDef& def = PageDefOf(page);
    const std::vector<Column>& cols = columnsOf(def);
    // Values are checked in field order, and the first problem is returned with its index;
    // checking stops at the shorter of the two lists.
    for (size_t i = 0; i < cols.size() && i < size_t(values.size()); ++i) {
        const Column& col = cols[i];
        const QString t = values[int(i)].trimmed();
        // An empty value passes here; Save stores it as 0.
        if (t.isEmpty())
            continue;
        const std::optional<Decimal> v = Decimal::parse(t);
        if (!v)
            return PageProblem{int(i), text::NotANumber()};
        // Trailing zeros are ignored, so "5.00" passes for a whole-number column while "5.1" is
        // refused as not whole.
        if (typedDecimals(t) > col.decimals)
            return PageProblem{int(i), col.decimals == 0 ? text::NotWhole() : text::TooManyDecimals(col.decimals)};
        if (v->isNegative() && !def.amounts)
            return PageProblem{int(i), text::Negative()};
        // For width 10 and 2 decimals: intDigits = 10 - 2 - 1 = 7, ulp is one step of the last
        // decimal (0.01), max = 9999999.99 and min = -999999.99. For width 5 and no decimals, max
        // is 99999 and min is -9999.
        const int intDigits = col.width - col.decimals - (col.decimals > 0 ? 1 : 0);
        const Decimal ulp = Decimal::fromUnits(powerOfTen(Decimal::Places - col.decimals).trunc());
        const Decimal max = powerOfTen(intDigits) - ulp;
        const Decimal min = -(powerOfTen(intDigits - 1) - ulp); // the sign takes one place
        if (*v > max)
            return PageProblem{int(i), text::OutOfRange(max.toQString(col.decimals))};
        if (*v < min)
            return PageProblem{int(i), text::BelowRange(min.toQString(col.decimals))};
        // A capacity field takes 0 or at least 3000: 1500 is refused, while 0 and 3000 pass.
        if (isCapacityOver3000(def.fields[i].field) && *v > Decimal(0) && *v < Decimal(3000))
            return PageProblem{int(i), text::CapacityOver3000()};
    }
    return std::nullopt;
}

std::optional<PageProblem> AssetPages::CheckArrears(const QStringList& values) const
{
    const PageDef& def = PageDefOf(AssetPage::Pag11);
    // A missing field, an empty value or text that does not parse counts as 0.
    auto value = [&](const QString& field) {
        const int i = def.fieldIndex(field);
        return i >= 0 && i < values.size() ? Decimal::parse(values[i].trimmed()).value_or(Decimal()) : Decimal();
    };
    // A positive balance may not stand next to a positive debt. For k = 2, Sold2 = 100 with
    // NumericEdit13 = 50 and Pen13 = 0 is refused, and the problem points at Sold2.
    for (int k = 1; k <= 4; ++k) {
        const QString plus = QStringLiteral("Sold%1").arg(k);
        const Decimal owed =
            value(QStringLiteral("NumericEdit%1").arg(11 + k)) + value(QStringLiteral("Pen%1").arg(11 + k));
        if (value(plus) > Decimal(0) && owed > Decimal(0))
            return PageProblem{def.fieldIndex(plus), text::CreditAndArrears()};
    }
    return std::nullopt;
}

bool AssetPages::YearLocked() const
{
    return settings_.isOn(db::keys::ADMINBLOCAT, QString::number(fiscalYear_));
}

AssetPages::SaveOutcome AssetPages::Save(AssetPage page, int64_t idgos, const QStringList& values, PageProblem* problem)
{
    const PageDef& def = PageDefOf(page);
    const std::vector<Column>& cols = columnsOf(def);
    // A value list of the wrong length is a caller error and throws, rather than returning
    // Refused.
    if (values.size() != qsizetype(cols.size()))
        throw std::invalid_argument("page values do not match the page's fields");
    std::optional<PageProblem> found = Check(page, values);
    // Invalid values come back as Refused before the lock is looked at, so only a page that passes
    // Check can come back as Locked, and the arrears rule is applied only when the year is open.
    if (!found && YearLocked())
        return SaveOutcome::Locked;
    if (!found && page == AssetPage::Pag11)
        found = CheckArrears(values);
    if (found) {
        if (problem)
            *problem = *found;
        return SaveOutcome::Refused;
    }

    std::string set;
    Params params;
    for (size_t i = 0; i < cols.size(); ++i) {
        set += (set.empty() ? "" : ", ") + cols[i].name.toStdString() + " = ?";
        // Empty text is stored as 0. Whole-number columns get the truncated integer; the others
        // get the decimal as text with the column's number of decimals.
        const Decimal v = Decimal::parse(values[int(i)].trimmed()).value_or(Decimal());
        if (cols[i].decimals == 0)
            params.emplace_back(v.trunc());
        else
            params.emplace_back(v.toString(cols[i].decimals)); // the exact decimal, no binary rounding
    }
    params.emplace_back(idgos);
    const std::string table = def.table.toStdString();
    Transaction tx(db_);
    // Inside one transaction a missing row is first created and then updated, so the UPDATE always
    // finds its row. Pages that share table Pag5 change only their own columns of that row.
    if (db_.scalar("SELECT COUNT(*) FROM " + table + " WHERE IDGOS = ?", {idgos}).toInt() == 0)
        InsertZeroRow(db_, def.table, idgos);
    db_.exec("UPDATE " + table + " SET " + set + " WHERE IDGOS = ?", params);
    tx.commit();
    return SaveOutcome::Saved;
}

} // namespace lirma::reg
