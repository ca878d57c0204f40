/*
 * Writes one fiscal year's debts for taxpayers. For each taxpayer, plan reads the assets and the
 * current Datorii, SoldCalc and ScVeterani rows. It works out the inserts, updates and deletes
 * that match them to the computed tax items, then checks every value against the column widths.
 * Nothing is written while planning. applyAll draws identifiers once per counter for a group of
 * plans, and apply writes each plan. AssessAll gives each group of up to batchSize_ plans its own
 * transaction. When a write fails part-way, the group is rolled back and redo replans the
 * taxpayers before the failing one.
 */
#include "assessment/yearly_debts.h"

#include "assessment/asset_labels.h"
#include "assessment/assessment_texts.h"
#include "assessment/debt_rows.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace lirma::assessment {

using storage::TextOf;
using storage::WholeOf;

using base::Decimal;
using storage::Params;
using storage::Value;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }
// Texts as the table gives them back: without trailing spaces.
QString stored(const QString& s)
{
    qsizetype n = s.size();
    // Only trailing spaces are dropped, not leading ones or other whitespace: "AB  " becomes "AB".
    // A string without trailing spaces is returned as it is.
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

// A Datorii.dbf row of the plan: nothing assessed, owed or paid in advance.
bool allZero(const DatoriiRow& d) { return d.SUMA2 == 0 && d.RESTINI == 0 && d.REDUC == 0 && d.SUMA == 0 && d.REST == 0; }

// The columns the run writes are the same in both rows.
bool sameWritten(const DatoriiRow& d, const DatoriiRow& o)
{
    // SATUL and UM are compared trimmed, so a value that differs from the stored one only by
    // trailing spaces does not cause an update. IDDAT, GRUPA, DENUM and TIP are not compared,
    // because the update never writes them.
    return d.DINDATA == o.DINDATA && stored(d.SATUL) == stored(o.SATUL) && d.SUMA == o.SUMA && d.REST == o.REST &&
           d.REDUC == o.REDUC && stored(d.UM) == stored(o.UM) && d.CANT == o.CANT && d.REDUCP == o.REDUCP &&
           d.SCUTIT == o.SCUTIT && d.SUMA2 == o.SUMA2 && d.RESTINI == o.RESTINI;
}

// A ScVeterani.dbf row: SCCLAD, SCCC, SCTI, SCAUTO, SCTE.
struct ExemptionRow {
    int64_t idscut = 0;
    // Exempted amounts, in the order of kExemptionColumns. idscut stays 0 until an existing row is
    // found.
    int64_t lei[5] = {};
};
const char* const kExemptionColumns[5] = {"SCCLAD", "SCCC", "SCTI", "SCAUTO", "SCTE"};

// Maps a group to its ScVeterani column index. None gives -1, and its exempted amount is not
// recorded.
int exemptionIndex(ExemptionGroup g)
{
    switch (g) {
    case ExemptionGroup::Buildings:
        return 0;
    case ExemptionGroup::Yards:
        return 1;
    case ExemptionGroup::LandInside:
        return 2;
    case ExemptionGroup::Vehicles:
        return 3;
    case ExemptionGroup::LandOutside:
        return 4;
    case ExemptionGroup::None:
        break;
    }
    return -1;
}

// Widths of the numeric columns of the three tables written, as the files declare them.
struct Limits {
    // Keys use the upper-cased column name, so lookups must pass upper-case names. Only N and F
    // columns are recorded.
    QHash<QString, std::pair<int, int>> columns; // "TABLE.COLUMN" -> width, decimals

    void read(storage::Database& db, const char* table)
    {
        for (const storage::FieldDef& f : db.tableInfo(table).fields)
            if (f.type == 'N' || f.type == 'F')
                columns.insert(QString::fromLatin1(table) + QLatin1Char('.') + QString::fromStdString(f.name).toUpper(),
                               {f.width, f.decimals});
    }
    // The text the value takes in the column; "" when it fits.
    QString overflow(const char* table, const char* column, const Decimal& v) const
    {
        // A column missing from the map counts as fitting. Otherwise the value is formatted with
        // the column's decimals and compared by length: width 8 with decimals 2 refuses 123456.78,
        // which is nine characters.
        const auto it = columns.constFind(QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(column));
        if (it == columns.constEnd())
            return {};
        const std::string text = v.toString(it->second);
        return int(text.size()) > it->first ? QString::fromStdString(text) : QString();
    }
    // The largest value the column holds, as text.
    QString largest(const char* table, const char* column) const
    {
        const auto it = columns.constFind(QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(column));
        if (it == columns.constEnd())
            return {};
        const auto [width, decimals] = *it;
        // The digit count is the width minus the point and the decimals. Width 8 with decimals 2
        // gives 5 digits, "99999.99", and width 5 with no decimals gives "99999".
        const int digits = width - (decimals > 0 ? decimals + 1 : 0);
        QString text(digits, QLatin1Char('9'));
        if (decimals > 0)
            text += QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
        return text;
    }
};

// What one taxpayer's run will write: computed and checked before anything is written.
struct Plan {
    int64_t idgos = 0;
    QString satul, rol;
    // Updates and deletes carry the identifiers read from the tables. Insert identifiers are
    // assigned only in apply.
    std::vector<DatoriiRow> debtInserts; // IDDAT drawn when written
    std::vector<DatoriiRow> debtUpdates;
    std::vector<int64_t> debtDeletes;
    std::vector<SoldCalcRow> balanceInserts; // IDRES drawn when written
    std::vector<SoldCalcRow> balanceUpdates;
    std::optional<ExemptionRow> exemptionInsert; // IDSCUT drawn when written
    std::optional<ExemptionRow> exemptionUpdate;
    std::vector<int64_t> exemptionDeletes;
};

} // namespace

class YearlyDebts::Impl {
public:
    // yearStart_ is the first day of the fiscal year and arrearsDate_ the last day of the year
    // before; new arrears rows get the latter.
    Impl(storage::Database& db, db::Counters& counters, AssessmentSettings settings, int fiscalYear)
        : db_(db), counters_(counters), settings_(std::move(settings)), fiscalYear_(fiscalYear),
          yearStart_(fiscalYear, 1, 1), arrearsDate_(fiscalYear - 1, 12, 31)
    {}

    std::optional<Refusal> plan(int64_t idgos, Plan& out);
    // Draws the identifiers the plans need, then writes the plans in order. `written` counts the
    // plans written completely; a failure is rethrown (the caller undoes the transaction).
    void applyAll(const std::vector<Plan>& plans, int& written);
    // Plans and writes again, in a transaction of their own, the first `count` taxpayers of a group
    // whose transaction was undone.
    void redo(const std::vector<Plan>& plans, int count, YearlyDebts::RunResult& result);

    storage::Database& db_;
    db::Counters& counters_;
    AssessmentSettings settings_;
    int fiscalYear_;
    // The number of accepted plans per transaction in AssessAll. setBatchSize keeps it at 1 or
    // more.
    int batchSize_ = 100;
    QDate yearStart_;
    QDate arrearsDate_;

private:
    const Limits& limits();
    std::optional<QString> checkFit(const Plan& p, const QString& numep, const QString& rol);
    void apply(const Plan& p, int64_t& nextDebt, int64_t& nextBalance, int64_t& nextExemption);

    std::unique_ptr<Limits> limits_;
};

const Limits& YearlyDebts::Impl::limits()
{
    // Filled on first use and kept for the life of Impl, so the widths are read at most once.
    if (!limits_) {
        auto l = std::make_unique<Limits>();
        l->read(db_, "Datorii");
        l->read(db_, "SoldCalc");
        l->read(db_, "ScVeterani");
        limits_ = std::move(l);
    }
    return *limits_;
}

// Returns a Refusal when the taxpayer is missing, has an empty role, overflows a decimal while the
// items are computed, or would overflow a column; the caller then drops p. std::nullopt means p is
// ready for apply.
std::optional<Refusal> YearlyDebts::Impl::plan(int64_t idgos, Plan& p)
{
    const std::optional<TaxpayerAssets> assets = ReadTaxpayerAssets(db_, idgos);
    if (!assets)
        return Refusal{idgos, {}, {}, text::TaxpayerMissing(idgos)};
    const TaxpayerRecord& t = assets->taxpayer;
    if (t.rol.trimmed().isEmpty())
        return Refusal{idgos, t.rol.trimmed(), t.numep, text::NoRole(t.numep)};
    p.idgos = idgos;
    p.satul = t.satul;
    p.rol = t.rol;

    std::vector<TaxItem> items;
    // A DecimalError raised while computing the items refuses only this taxpayer.
    try {
        items = TaxpayerItems(*assets, settings_, fiscalYear_);
    } catch (const base::DecimalError&) {
        return Refusal{idgos, t.rol.trimmed(), t.numep, text::ValueTooLarge(t.numep, t.rol.trimmed())};
    }

    // --- Datorii.dbf ---
    std::vector<DatoriiRow> rows = ReadDatorii(db_, idgos); // what the taxpayer's rows will be after the run
    rows.reserve(rows.size() + items.size());
    // removed and used run parallel to rows and grow with it at each insert, so one index
    // addresses all three. used marks the rows already matched in this run.
    std::vector<bool> removed(rows.size(), false);
    std::vector<bool> used(rows.size(), false);
    const QString automatic = QStringLiteral("A");
    // A fee's arrears row is dated before the fiscal year; its row of the year on 01.01 (a row
    // without a date counts as a row of the year).
    auto isArrearsRow = [this](const DatoriiRow& d) { return d.DINDATA.isValid() && d.DINDATA < yearStart_; };
    // Finds the first free automatic (TIP "A") row already in the table with the item's group,
    // name and arrears/year kind. Planned inserts have IDDAT 0 and are marked used, so they never
    // match. When two items share a group and name, the second takes the next such row or becomes
    // an insert.
    auto find = [&](const TaxItem& item) -> int {
        const bool arrears = item.kind == TaxItem::Kind::Arrears;
        const QString grupa = stored(item.grupa);
        const QString denum = stored(item.denum);
        for (size_t i = 0; i < rows.size(); ++i)
            if (!used[i] && !removed[i] && rows[i].IDDAT != 0 && rows[i].TIP == automatic && rows[i].GRUPA == grupa &&
                rows[i].DENUM == denum && isArrearsRow(rows[i]) == arrears)
                return int(i);
        return -1;
    };

    ExemptionRow exempted;
    for (const TaxItem& item : items) {
        // Exempted amounts are summed per exemption column over all items, matched or not.
        if (const int e = exemptionIndex(item.exemption); e >= 0)
            exempted.lei[e] += item.exempted;
        const int at = find(item);
        DatoriiRow d;
        if (at >= 0) {
            used[size_t(at)] = true;
            d = rows[size_t(at)];
        } else {
            d.GRUPA = item.grupa;
            d.DENUM = item.denum;
            d.TIP = automatic;
        }
        // SUMA keeps whatever was added beyond the previous yearly amount: SUMA 150, SUMA2 100 and
        // a new amount 120 give SUMA 170 and SUMA2 120. REST is left as it was.
        if (item.kind == TaxItem::Kind::Year) {
            const int64_t amount = item.amountLei();
            d.DINDATA = yearStart_;
            d.SUMA = d.SUMA - d.SUMA2 + amount;
            d.SUMA2 = amount;
            d.RESTINI = 0;
            d.REDUC = item.discountLei();
            d.REDUCP = item.discountPercentLei();
            d.UM = item.um;
            d.CANT = item.quantity;
        } else {
            // REST moves by the change in carried arrears: REST 80, RESTINI 100 and new arrears 60
            // give REST 40 and RESTINI 60. A matched row keeps its date.
            if (at < 0)
                d.DINDATA = arrearsDate_;
            d.SUMA2 = 0;
            d.REST = d.REST + item.arrears - d.RESTINI;
            d.RESTINI = item.arrears;
            d.REDUC = 0;
            d.REDUCP = 0;
            d.UM = QStringLiteral(" - ");
            d.CANT = Decimal(item.arrears > 0 ? 1 : 0);
        }
        d.SCUTIT = 0;
        d.SATUL = t.satul;

        // Only an existing row can be deleted. A new row that is all zero is simply not planned.
        if (at >= 0) {
            if (allZero(d)) {
                // Nothing assessed, nothing owed, nothing paid in advance: the row goes.
                p.debtDeletes.push_back(d.IDDAT);
                removed[size_t(at)] = true;
            } else {
                // rows takes the new values even when nothing is written, because the SoldCalc
                // totals below are summed from rows.
                if (!sameWritten(d, rows[size_t(at)]))
                    p.debtUpdates.push_back(d);
                rows[size_t(at)] = d;
            }
        } else if (!allZero(d)) {
            p.debtInserts.push_back(d);
            // Appended with IDDAT 0 so that the totals below include it.
            rows.push_back(d);
            removed.push_back(false);
            used.push_back(true);
        }
    }

    // --- SoldCalc.dbf: arrears carried in, then the balances of the year ---
    std::map<QString, SoldCalcRow> before; // by group: the row with the lowest IDRES
    // try_emplace keeps the first row read for each group.
    for (const SoldCalcRow& b : ReadSoldCalc(db_, idgos))
        before.try_emplace(b.GRUPA, b);
    // Penalties are dropped only when the setting is on and the taxpayer is marked "DA".
    const bool noPenalties = settings_.faraMajorari && t.notax == QLatin1String("DA");
    std::map<QString, SoldCalcRow> after;
    for (const YearlyArrears& y : YearlyArrearsOf(assets->pag8, noPenalties)) {
        const auto found = before.find(stored(y.grupa));
        SoldCalcRow b;
        if (found != before.end()) {
            b = found->second;
            // The settled part is the carried value minus what still remains: DATORI 100 with
            // DATOR 30 means 70 paid. If 50 arrears are now carried, 50 - 70 = -20 moves to credit
            // and the arrears become 0.
            const int64_t paidArrears = b.DATORI - b.DATOR;
            const int64_t usedCredit = b.DEPOZI - b.DEPOZ;
            const int64_t paidPenalties = b.MAJORI - b.MAJOR;
            int64_t arrears = y.arrears - paidArrears;
            int64_t credit = y.credit - usedCredit;
            if (arrears < 0) {
                credit += -arrears;
                arrears = 0;
            }
            int64_t penalties = y.penalties - paidPenalties;
            if (penalties < 0) {
                credit += -penalties;
                penalties = 0;
            }
            if (credit < 0) {
                // More credit used than is now carried: what was used becomes arrears on top.
                arrears += -credit;
                credit = 0;
            }
            if (noPenalties)
                penalties = 0;
            // The carried values themselves become the initial columns, so the next run can again
            // derive the paid part from them.
            b.DEPOZI = y.credit;
            b.DATORI = y.arrears;
            b.MAJORI = y.penalties;
            b.DATOR = arrears;
            b.MAJOR = penalties;
            b.DEPOZ = credit;
        } else {
            // A group without a row gets one with IDRES 0 and nothing paid yet, and it is planned
            // below as an insert.
            b.GRUPA = y.grupa;
            b.DATOR = b.DATORI = y.arrears;
            b.DEPOZ = b.DEPOZI = y.credit;
            b.MAJOR = b.MAJORI = y.penalties;
        }
        after[stored(y.grupa)] = b;
    }
    const std::pair<QString, Decimal> yearly[4] = {{GroupBuildings(), settings_.redc},
                                                   {GroupLandInside(), settings_.iired},
                                                   {GroupLandOutside(), settings_.ered},
                                                   {GroupVehicles(), settings_.vehicleDiscount}};
    // The totals cover rows that were not removed, planned inserts included. The amount already
    // paid, SUMA minus REST, is kept: SUMA 500, REST 200 and a new total 450 give REST 150. A
    // group left without rows shows the payment as a negative REST.
    for (const auto& [grupa, percent] : yearly) {
        int64_t tsuma = 0, tscutit = 0, count = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!removed[i] && rows[i].GRUPA == grupa) {
                tsuma += rows[i].SUMA;
                tscutit += rows[i].SCUTIT;
                ++count;
            }
        // operator[] creates a default row for a yearly group that was not carried in. Only groups
        // listed by YearlyArrearsOf are planned below.
        SoldCalcRow& b = after[grupa];
        const int64_t paid = b.SUMA - b.REST;
        if (count > 0) {
            b.SUMA = tsuma;
            b.REST = tsuma - paid;
            b.REDUC = BalanceDiscount(tsuma, percent);
            b.SCUTIRE = tscutit;
        } else {
            b.SUMA = 0;
            b.REST = -paid;
            b.REDUC = 0;
            b.SCUTIRE = 0;
        }
    }
    // A row with IDRES 0 is new. An existing row is written only when it differs from the row as
    // read.
    for (const YearlyArrears& y : YearlyArrearsOf(assets->pag8, noPenalties)) {
        const SoldCalcRow& b = after[stored(y.grupa)];
        if (b.IDRES == 0)
            p.balanceInserts.push_back(b);
        else if (!(b == before[b.GRUPA]))
            p.balanceUpdates.push_back(b);
    }

    // --- ScVeterani.dbf ---
    const storage::ResultSet es = db_.query(
        "SELECT IDSCUT, SCCLAD, SCCC, SCTI, SCAUTO, SCTE FROM ScVeterani WHERE IDGOS = ? ORDER BY IDSCUT", {idgos});
    int64_t exemptedTotal = 0;
    for (int64_t lei : exempted.lei)
        exemptedTotal += lei;
    // With a positive total and no row, one is inserted. With existing rows, the first is updated
    // when any of its five amounts differs, and the others are deleted. A total of 0 deletes every
    // row.
    size_t keep = 0; // rows of es kept: the first one when there is something to record
    if (exemptedTotal > 0) {
        if (es.empty()) {
            p.exemptionInsert = exempted;
        } else {
            // The rows are ordered by IDSCUT, so the row kept is the one with the lowest
            // identifier.
            exempted.idscut = es.rows[0][0].toInt();
            bool same = true;
            for (int c = 0; c < 5; ++c)
                same = same && WholeOf(es.rows[0][size_t(c) + 1]) == exempted.lei[c];
            if (!same)
                p.exemptionUpdate = exempted;
            keep = 1;
        }
    }
    for (size_t r = keep; r < es.size(); ++r)
        p.exemptionDeletes.push_back(es.rows[r][0].toInt());

    // The fit check runs on the finished plan, so a refusal leaves every table of the taxpayer
    // untouched.
    if (const auto problem = checkFit(p, t.numep, t.rol.trimmed()))
        return Refusal{idgos, t.rol.trimmed(), t.numep, *problem};
    return std::nullopt;
}

// Returns the first overflow found, in this order: Datorii inserts, Datorii updates, SoldCalc
// inserts, SoldCalc updates, then the exemption row. Deletes write no values and are not checked.
std::optional<QString> YearlyDebts::Impl::checkFit(const Plan& p, const QString& numep, const QString& rol)
{
    const Limits& l = limits();
    auto check = [&](const char* table, const char* column, const Decimal& v,
                     const QString& what) -> std::optional<QString> {
        const QString text = l.overflow(table, column, v);
        if (text.isEmpty())
            return std::nullopt;
        return text::ColumnOverflow(numep, rol, what, text, QString::fromLatin1(table), QString::fromLatin1(column),
                                    l.largest(table, column));
    };
    // The whole-lei columns are checked as decimals, and CANT is checked with its own fractional
    // value.
    auto debt = [&](const DatoriiRow& d) -> std::optional<QString> {
        const QString what = stored(d.GRUPA) + QStringLiteral(" - ") + stored(d.DENUM);
        const std::pair<const char*, int64_t> wholes[] = {
            {"SUMA2", d.SUMA2}, {"SUMA", d.SUMA},     {"REST", d.REST},    {"RESTINI", d.RESTINI},
            {"REDUC", d.REDUC}, {"REDUCP", d.REDUCP}, {"SCUTIT", d.SCUTIT}};
        for (const auto& [column, v] : wholes)
            if (auto problem = check("Datorii", column, Decimal(v), what))
                return problem;
        return check("Datorii", "CANT", d.CANT, what);
    };
    for (const DatoriiRow& d : p.debtInserts)
        if (auto problem = debt(d))
            return problem;
    for (const DatoriiRow& d : p.debtUpdates)
        if (auto problem = debt(d))
            return problem;
    auto balance = [&](const SoldCalcRow& b) -> std::optional<QString> {
        const std::pair<const char*, int64_t> values[] = {
            {"SUMA", b.SUMA},   {"REST", b.REST},   {"REDUC", b.REDUC},   {"SCUTIRE", b.SCUTIRE}, {"DATOR", b.DATOR},
            {"DEPOZ", b.DEPOZ}, {"MAJOR", b.MAJOR}, {"DATORI", b.DATORI}, {"DEPOZI", b.DEPOZI},   {"MAJORI", b.MAJORI}};
        for (const auto& [column, v] : values)
            if (auto problem = check("SoldCalc", column, Decimal(v), stored(b.GRUPA)))
                return problem;
        return std::nullopt;
    };
    for (const SoldCalcRow& b : p.balanceInserts)
        if (auto problem = balance(b))
            return problem;
    for (const SoldCalcRow& b : p.balanceUpdates)
        if (auto problem = balance(b))
            return problem;
    // At most one of these two is set in a plan.
    for (const auto* e : {&p.exemptionInsert, &p.exemptionUpdate})
        if (*e)
            for (int c = 0; c < 5; ++c)
                if (auto problem = check("ScVeterani", kExemptionColumns[c], Decimal((*e)->lei[c]),
                                         QString::fromLatin1(kExemptionColumns[c])))
                    return problem;
    return std::nullopt;
}

// Writes one plan in a fixed order: Datorii inserts, updates and deletes; SoldCalc inserts and
// updates; then ScVeterani deletes before its insert or update. Insert identifiers are taken from
// the shared counters by post-increment, so their starting values must come from applyAll's draws.
// Every UPDATE and DELETE also matches IDGOS, so only this taxpayer's rows are hit.
void YearlyDebts::Impl::apply(const Plan& p, int64_t& nextDebt, int64_t& nextBalance, int64_t& nextExemption)
{
    const std::string satul = utf8(p.satul);
    const std::string rol = utf8(p.rol);
    // CANT is written as text with four decimals, and DOCJUS of a new row is empty.
    for (const DatoriiRow& d : p.debtInserts)
        db_.exec(
            "INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, SATUL, ROL, GRUPA, DENUM, DOCJUS, SUMA, REST, REDUC, UM, "
            "CANT, REDUCP, SCUTIT, TIP, SUMA2, RESTINI) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {nextDebt++, p.idgos, storage::DateValue(d.DINDATA), satul, rol, utf8(d.GRUPA), utf8(d.DENUM), d.SUMA, d.REST, d.REDUC,
             utf8(d.UM), d.CANT.toString(4), d.REDUCP, d.SCUTIT, utf8(d.TIP), d.SUMA2, d.RESTINI});
    for (const DatoriiRow& d : p.debtUpdates)
        db_.exec(
            "UPDATE Datorii SET DINDATA = ?, SATUL = ?, SUMA = ?, REST = ?, REDUC = ?, UM = ?, CANT = ?, REDUCP = ?, "
            "SCUTIT = ?, SUMA2 = ?, RESTINI = ? WHERE IDDAT = ? AND IDGOS = ?",
            {storage::DateValue(d.DINDATA), satul, d.SUMA, d.REST, d.REDUC, utf8(d.UM), d.CANT.toString(4), d.REDUCP, d.SCUTIT,
             d.SUMA2, d.RESTINI, d.IDDAT, p.idgos});
    for (int64_t iddat : p.debtDeletes)
        db_.exec("DELETE FROM Datorii WHERE IDDAT = ? AND IDGOS = ?", {iddat, p.idgos});

    for (const SoldCalcRow& b : p.balanceInserts)
        db_.exec(
            "INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, MAJOR, "
            "DATORI, DEPOZI, MAJORI, TIP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M')",
            {nextBalance++, p.idgos, satul, rol, utf8(b.GRUPA), b.SUMA, b.REST, b.REDUC, b.SCUTIRE, b.DATOR, b.DEPOZ,
             b.MAJOR, b.DATORI, b.DEPOZI, b.MAJORI});
    for (const SoldCalcRow& b : p.balanceUpdates)
        db_.exec("UPDATE SoldCalc SET SUMA = ?, REST = ?, REDUC = ?, SCUTIRE = ?, DATOR = ?, DEPOZ = ?, MAJOR = ?, "
                 "DATORI = ?, DEPOZI = ?, MAJORI = ? WHERE IDRES = ? AND IDGOS = ?",
                 {b.SUMA, b.REST, b.REDUC, b.SCUTIRE, b.DATOR, b.DEPOZ, b.MAJOR, b.DATORI, b.DEPOZI, b.MAJORI, b.IDRES,
                  p.idgos});

    for (int64_t idscut : p.exemptionDeletes)
        db_.exec("DELETE FROM ScVeterani WHERE IDSCUT = ? AND IDGOS = ?", {idscut, p.idgos});
    if (p.exemptionInsert) {
        const ExemptionRow& e = *p.exemptionInsert;
        db_.exec(
            "INSERT INTO ScVeterani (IDSCUT, IDGOS, SCCLAD, SCCC, SCTI, SCAUTO, SCTE) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {nextExemption++, p.idgos, e.lei[0], e.lei[1], e.lei[2], e.lei[3], e.lei[4]});
    }
    if (p.exemptionUpdate) {
        const ExemptionRow& e = *p.exemptionUpdate;
        db_.exec("UPDATE ScVeterani SET SCCLAD = ?, SCCC = ?, SCTI = ?, SCAUTO = ?, SCTE = ? WHERE IDSCUT = ? AND "
                 "IDGOS = ?",
                 {e.lei[0], e.lei[1], e.lei[2], e.lei[3], e.lei[4], e.idscut, p.idgos});
    }
}

void YearlyDebts::Impl::applyAll(const std::vector<Plan>& plans, int& written)
{
    // Counts every insert of the group first, so each counter is drawn once for the total.
    int64_t debts = 0, balances = 0, exemptions = 0;
    for (const Plan& p : plans) {
        debts += int64_t(p.debtInserts.size());
        balances += int64_t(p.balanceInserts.size());
        exemptions += p.exemptionInsert ? 1 : 0;
    }
    // One draw per counter for the whole group: a draw rewrites the shared settings file.
    auto draw = [this](const db::SettingKey& key, int64_t count) -> int64_t {
        // NextIds reserves `count` identifiers and returns the first. A counter with nothing to
        // insert is not drawn, and its start stays 0.
        return count > 0 ? counters_.NextIds(key, count).toLongLong() : 0;
    };
    int64_t nextDebt = draw(db::keys::IDDAT, debts);
    int64_t nextBalance = draw(db::keys::IDRES, balances);
    int64_t nextExemption = draw(db::keys::IDSCUT, exemptions);

    for (const Plan& p : plans) {
        apply(p, nextDebt, nextBalance, nextExemption);
        // Incremented only after apply returns, so after a throw `written` is the number of plans
        // fully written before the failing one.
        ++written;
    }
}

void YearlyDebts::Impl::redo(const std::vector<Plan>& plans, int count, YearlyDebts::RunResult& result)
{
    // Replans rather than reusing the plans, because the rollback undid the writes and planning
    // reads the rows as they stand now. A taxpayer refused this time is added to the refusals.
    try {
        storage::Transaction tx(db_);
        std::vector<Plan> again;
        for (int i = 0; i < count; ++i) {
            Plan p;
            if (auto refusal = plan(plans[size_t(i)].idgos, p)) {
                result.refusals.push_back(std::move(*refusal));
                ++result.rejected;
            } else {
                again.push_back(std::move(p));
            }
        }
        int written = 0;
        applyAll(again, written);
        tx.commit();
        result.accepted += written;
    } catch (const std::exception&) {
        // The first failure is the one reported; these taxpayers stay as they were.
    }
}

YearlyDebts::YearlyDebts(storage::Database& db, db::Counters& counters, AssessmentSettings settings, int fiscalYear)
    : impl_(std::make_unique<Impl>(db, counters, std::move(settings), fiscalYear))
{}

YearlyDebts::~YearlyDebts() = default;

// Sizes below 1 become 1.
void YearlyDebts::setBatchSize(int size) { impl_->batchSize_ = std::max(1, size); }

const AssessmentSettings& YearlyDebts::settings() const { return impl_->settings_; }

// Plans and writes a single taxpayer in its own transaction. On a refusal it returns before the
// commit, and a write failure reaches the caller.
std::optional<Refusal> YearlyDebts::AssessTaxpayer(int64_t idgos)
{
    storage::Transaction tx(impl_->db_);
    std::vector<Plan> plans(1);
    if (auto refusal = impl_->plan(idgos, plans[0]))
        return refusal;
    int written = 0;
    impl_->applyAll(plans, written);
    tx.commit();
    return std::nullopt;
}

YearlyDebts::RunResult YearlyDebts::AssessAll(const std::vector<int64_t>& ids,
                                              const std::function<bool(int)>& afterEach)
{
    RunResult result;
    // Each taxpayer once: a group is planned before it is written, so a second plan of the same
    // taxpayer in one group would not see the rows the first one creates.
    std::vector<int64_t> unique;
    unique.reserve(ids.size());
    {
        std::unordered_set<int64_t> seen;
        // Keeps the first occurrence of each identifier, in input order.
        for (int64_t id : ids)
            if (seen.insert(id).second)
                unique.push_back(id);
    }
    const std::vector<int64_t>& order = unique;
    size_t next = 0;
    // Each pass plans and writes one group in one transaction. The loop ends when every taxpayer
    // is done, afterEach asked to stop, or an error was recorded.
    while (next < order.size() && !result.stopped && result.error.isEmpty()) {
        storage::Transaction tx(impl_->db_);
        std::vector<Plan> plans;
        try {
            // Only accepted plans count toward the group size; refused taxpayers do not fill it.
            while (next < order.size() && int(plans.size()) < impl_->batchSize_) {
                Plan p;
                if (auto refusal = impl_->plan(order[next], p)) {
                    result.refusals.push_back(std::move(*refusal));
                    ++result.rejected;
                } else {
                    plans.push_back(std::move(p));
                }
                ++next;
                // afterEach gets the number of taxpayers handled so far, refused ones included.
                // Returning false stops after this one, and the plans already made are still
                // written.
                if (afterEach && !afterEach(int(next))) {
                    result.stopped = true;
                    break;
                }
            }
        } catch (const std::exception& e) {
            // A planning failure is recorded, but the plans made before it are still written, and
            // the loop then ends.
            result.error = QString::fromUtf8(e.what());
        }
        int written = 0;
        bool applied = false;
        try {
            impl_->applyAll(plans, written);
            applied = true;
            tx.commit();
            result.accepted += written;
        } catch (const std::exception& e) {
            if (result.error.isEmpty())
                result.error = QString::fromUtf8(e.what());
            // The rollback undoes the whole group. redo runs only when apply itself failed after
            // earlier plans; a failure in commit sets applied first and does not trigger it.
            tx.rollback();
            // A taxpayer failed half-way: the whole group was undone, so the ones written before
            // him are written again on their own; he stays as he was.
            if (!applied && written > 0)
                impl_->redo(plans, written, result);
        }
    }
    return result;
}

} // namespace lirma::assessment
