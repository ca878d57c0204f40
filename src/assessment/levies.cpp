/*
 * Handles the hand-entered levies, the Datorii rows with TIP "M". It holds the dialog's input
 * checks, the reduction percentage, and the Levies class that lists, finds, adds, modifies and
 * deletes such rows. The check functions serve the dialog and are repeated by Levies for the date
 * before any write. Each write runs in a storage::Transaction, and each new IDDAT is drawn from
 * db::Counters inside it. Modify and Delete reread the row inside their transaction and decide on
 * that current row rather than the one shown.
 */
#include "assessment/levies.h"

#include "assessment/classification_codes.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/storage/qt_values.h"

#include <stdexcept>

namespace lirma::assessment {

using storage::TextOf;
using storage::TextValue;
using storage::DateValue;

using storage::Params;
using storage::Transaction;
using storage::Value;

// Only GRUPA fills the name; DENUM is not read. Add and Modify write the name into both columns.
LevyInput LevyInputOf(const DatoriiRow& row)
{
    LevyInput in;
    in.date = row.DINDATA;
    in.name = row.GRUPA;
    in.explanation = row.DOCJUS;
    in.number = row.NR;
    in.current = row.SUMA;
    in.arrears = row.REST;
    in.reduction = row.REDUC;
    return in;
}

bool LevyDateAllowed(const LevyInput& input, int fiscalYear, const QDate& keptDate)
{
    // Also allowed: an arrears-only debt dated before the year start. Dated earlier with current 0
    // and arrears 300, it passes; with current 100, it is refused.
    if (base::InFiscalYear(input.date, fiscalYear) || (keptDate.isValid() && input.date == keptDate))
        return true;
    // Arrears brought from earlier years carry the date of their debt.
    return input.date.isValid() && input.date < base::FiscalYearStart(fiscalYear) && input.current == 0 &&
           input.arrears != 0;
}

// Checks run in a fixed order: name, both amounts, date, then amount. The explanation is cleaned
// only once the first two pass. A current of -50 with nothing else gives NoAmount; arrears of -50
// alone gives None.
LevyProblem CheckLevy(LevyInput& input, int fiscalYear, const QDate& keptDate)
{
    if (input.name.trimmed().isEmpty())
        return LevyProblem::NoName;
    if (input.current > 0 && input.arrears > 0)
        return LevyProblem::BothAmounts;
    input.explanation = base::CleanSpaces(input.explanation).left(kExplanationWidth);
    if (!LevyDateAllowed(input, fiscalYear, keptDate))
        return LevyProblem::DateOutsideYear;
    // A negative current amount alone is not a levy; negative arrears or a reduction alone are.
    if (input.arrears != 0 || input.reduction != 0 || input.current > 0)
        return LevyProblem::None;
    return LevyProblem::NoAmount;
}

int64_t ReductionPercent(int64_t current, int64_t arrears, int64_t reduction)
{
    // With current 300, arrears 100 and reduction 50, this is 5000 / 400 = 12, since 12.5
    // truncates.
    const int64_t base = current + arrears;
    if (base == 0)
        return 0;                  // a levy of a reduction only: no percentage to speak of
    return reduction * 100 / base; // truncated toward zero
}

Levies::Levies(storage::Database& db, db::Counters& counters, int fiscalYear)
    : db_(db), counters_(counters), fiscalYear_(fiscalYear)
{}

std::vector<LevyRow> Levies::List(int64_t idgos)
{
    // Only TIP "M" rows are listed, so assessed rows never show up here.
    const storage::ResultSet rs =
        db_.query("SELECT " + DatoriiColumnList() +
                      " FROM Datorii WHERE IDGOS = ? AND TIP = ? ORDER BY IDGOS, GRUPA, DINDATA, IDDAT",
                  {idgos, "M"});
    std::vector<LevyRow> rows;
    rows.reserve(rs.size());
    for (const auto& r : rs.rows)
        rows.push_back(DatoriiRowOf(r));
    return rows;
}

std::optional<LevyRow> Levies::Find(int64_t iddat)
{
    const storage::ResultSet rs =
        db_.query("SELECT " + DatoriiColumnList() + " FROM Datorii WHERE IDDAT = ? AND TIP = ?", {iddat, "M"});
    if (rs.empty())
        return std::nullopt;
    return DatoriiRowOf(rs.rows[0]);
}

QStringList Levies::Names() { return LevyNames(db_); }

// A new row may not keep an old date, so no keptDate is passed. The percentage is computed before
// the transaction opens. SUMA2 and RESTINI start equal to SUMA and REST, so paid() is false on the
// fresh row. UM is "buc" and CANT is 1.
int64_t Levies::Add(const LevyOwner& owner, const LevyInput& input, Percent percent)
{
    if (!LevyDateAllowed(input, fiscalYear_))
        throw std::invalid_argument(base::OutsideFiscalYearText(input.date, fiscalYear_).toStdString());
    const int64_t reducp =
        percent == Percent::FromAmounts ? ReductionPercent(input.current, input.arrears, input.reduction) : 0;
    Transaction tx(db_);
    // Drawn inside the transaction that stores it (the counter re-seeding relies on it).
    const int64_t iddat = counters_.NextId(db::keys::IDDAT).toLongLong();
    db_.exec("INSERT INTO Datorii (IDDAT, DINDATA, SATUL, ROL, IDGOS, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, "
             "UM, CANT, REDUCP, SCUTIT, TIP, SUMA2, RESTINI) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {iddat, DateValue(input.date), TextValue(owner.satul), TextValue(owner.rol), owner.idgos, TextValue(input.name),
              TextValue(input.name), TextValue(input.explanation), input.number, input.current, input.arrears, input.reduction,
              "buc", 1, reducp, 0, "M", input.current, input.arrears});
    tx.commit();
    return iddat;
}

IdRange Levies::AddToVillage(const VillageLevy& levy, const std::vector<VillageLevyRow>& rows)
{
    // Unlike LevyDateAllowed, this check has no exception for earlier-dated arrears.
    if (!base::InFiscalYear(levy.date, fiscalYear_))
        throw std::invalid_argument(base::OutsideFiscalYearText(levy.date, fiscalYear_).toStdString());
    IdRange range;
    // With no rows, nothing is drawn or stored, and the range stays 0..0 with count 0.
    if (rows.empty())
        return range;
    Transaction tx(db_);
    // One draw for the block: a draw per row would rewrite the shared settings file per row.
    const int64_t first = counters_.NextIds(db::keys::IDDAT, int64_t(rows.size())).toLongLong();
    const std::string sql = "INSERT INTO Datorii (IDDAT, DINDATA, SATUL, ROL, IDGOS, GRUPA, DENUM, DOCJUS, NR, SUMA, "
                            "REST, REDUC, UM, CANT, REDUCP, SCUTIT, TIP, SUMA2, RESTINI) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, '', 0, ?, 0, 0, ?, ?, 0, 0, 'M', ?, 0)";
    const Value date = DateValue(levy.date);
    const Value village = TextValue(levy.village);
    const Value name = TextValue(levy.name);
    const Value unit = TextValue(levy.unit);
    int64_t id = first;
    for (const VillageLevyRow& r : rows) {
        db_.exec(sql, {id, date, village, TextValue(r.rol), r.idgos, name, name, r.amount, unit, r.quantity.toString(4),
                       r.amount});
        ++id;
    }
    tx.commit();
    range.first = first;
    // Three rows drawn from 120 get 120, 121 and 122, so the range is 120..122 with count 3.
    range.last = id - 1;
    return range;
}

Levies::Outcome Levies::Modify(const LevyRow& shown, const LevyInput& typed)
{
    // The shown date counts as kept, so an old date may stay unchanged.
    if (!LevyDateAllowed(typed, fiscalYear_, shown.DINDATA))
        throw std::invalid_argument(base::OutsideFiscalYearText(typed.date, fiscalYear_).toStdString());
    Transaction tx(db_);
    // The row as it stands now: a receipt may have been issued on it since it was shown.
    const std::optional<LevyRow> now = Find(shown.IDDAT);
    if (!now)
        return Outcome::Missing;
    // A paid row can still be modified when its name is left as it was.
    if (now->paid() && typed.name != now->GRUPA)
        return Outcome::Paid;
    // The deltas come from the shown row, not the reread one. Shown SUMA 500, typed 400, and a
    // receipt meanwhile bringing SUMA to 300: the delta is -100, so SUMA ends at 200 and SUMA2
    // also moves by -100. REDUC is set outright.
    const int64_t currentDelta = typed.current - shown.SUMA;
    const int64_t arrearsDelta = typed.arrears - shown.REST;
    db_.exec("UPDATE Datorii SET DINDATA = ?, GRUPA = ?, DENUM = ?, DOCJUS = ?, NR = ?, "
             "SUMA = COALESCE(SUMA, 0) + ?, REST = COALESCE(REST, 0) + ?, REDUC = ?, "
             "SUMA2 = COALESCE(SUMA2, 0) + ?, RESTINI = COALESCE(RESTINI, 0) + ? WHERE IDDAT = ?",
             {DateValue(typed.date), TextValue(typed.name), TextValue(typed.name), TextValue(typed.explanation), typed.number,
              currentDelta, arrearsDelta, typed.reduction, currentDelta, arrearsDelta, shown.IDDAT});
    tx.commit();
    return Outcome::Done;
}

Levies::Outcome Levies::Delete(int64_t idgos, int64_t iddat)
{
    Transaction tx(db_);
    const std::optional<LevyRow> now = Find(iddat);
    // A row of another taxpayer counts as Missing, just like an absent row.
    if (!now || now->IDGOS != idgos)
        return Outcome::Missing;
    // A paid row is never deleted; the function returns before the DELETE and the commit.
    if (now->paid())
        return Outcome::Paid;
    db_.exec("DELETE FROM Datorii WHERE IDGOS = ? AND IDDAT = ?", {idgos, iddat});
    tx.commit();
    return Outcome::Done;
}

} // namespace lirma::assessment
