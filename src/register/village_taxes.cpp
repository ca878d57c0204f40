/*
 * Adds a levy to every qualifying taxpayer of a village, and sets one quantity of the other-taxes
 * page for a whole village. AddLevy checks the options, then reads the village's taxpayers with
 * their buildings for the fiscal year. It drops those the filters exclude, turns each remaining
 * taxpayer into a levy row, hands all rows to assessment::Levies at once, and then logs.
 * SetQuantity writes one LINn column of Pag7 for the village inside a transaction. Both return a
 * locked result without writing while the year's ADMINBLOCAT setting is on. Both call the optional
 * log function only after writing.
 */
#include "register/village_taxes.h"

#include "db/counters.h"
#include "db/data_folder.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"
#include "register/asset_pages.h"
#include "register/personal_code.h"
#include "register/village_texts.h"
#include "platform/storage/qt_values.h"

#include <stdexcept>
#include <unordered_map>

namespace lirma::reg {

using storage::DecimalOf;
using storage::TextOf;

using base::Decimal;
using storage::Value;

namespace {


// x + 0.5 truncated: the levy's rounding of a computed amount.
int64_t roundUpHalf(const Decimal& x) { return (x + Decimal::fromUnits(5000)).trunc(); }

// Per square metre applies only together with the houses filter; perSqm alone falls through to per
// member or per piece.
bool perSqmOn(const VillageLevyOptions& o) { return o.withHouses && o.perSqm; }

} // namespace

VillageLevyProblem CheckLevyFilters(const VillageLevyOptions& o, const QDate& today)
{
    // The birth period must be a valid, ordered range that ends before today; bornFrom equal to
    // bornTo is allowed.
    if (o.byBirth && (!o.bornFrom.isValid() || !o.bornTo.isValid() || o.bornFrom > o.bornTo || o.bornTo >= today))
        return VillageLevyProblem::WrongPeriod;
    // Per member and no members exclude each other.
    if (o.perMember && o.noMembers)
        return VillageLevyProblem::MembersBoth;
    return VillageLevyProblem::None;
}

VillageLevyProblem CheckVillageLevy(const VillageLevyOptions& o, const QDate& today, int fiscalYear)
{
    const QString village = o.village.trimmed();
    // A blank name and the any-village entry both count as no village chosen.
    if (village.isEmpty() || o.village == db::AnyVillage())
        return VillageLevyProblem::NoVillage;
    // The order of checks decides which problem is reported: the village first, then the filters,
    // then the date.
    if (const auto p = CheckLevyFilters(o, today); p != VillageLevyProblem::None)
        return p;
    if (!base::InFiscalYear(o.date, fiscalYear))
        return VillageLevyProblem::DateOutsideYear;
    return VillageLevyProblem::None;
}

QString VillageLevyProblemText(VillageLevyProblem problem, const VillageLevyOptions& o, int fiscalYear)
{
    switch (problem) {
    case VillageLevyProblem::None:
        return {};
    case VillageLevyProblem::NoVillage:
        return village_text::NoVillage();
    case VillageLevyProblem::WrongPeriod:
        return village_text::WrongPeriod();
    case VillageLevyProblem::MembersBoth:
        return village_text::MembersBoth();
    case VillageLevyProblem::DateOutsideYear:
        // This is the only problem whose text depends on the date and the fiscal year.
        return base::OutsideFiscalYearText(o.date, fiscalYear);
    }
    return {};
}

QString VillageLevyUnit(const VillageLevyOptions& o)
{
    // Both ticked: the amount is computed per square metre, so that is the unit written.
    if (perSqmOn(o))
        return QStringLiteral("mp");
    if (o.perMember)
        return QStringLiteral("pers");
    return QStringLiteral("buc");
}

assessment::VillageLevyRow VillageLevyRowOf(const VillageLevyOptions& o, const VillageCandidate& c)
{
    assessment::VillageLevyRow r;
    r.idgos = c.idgos;
    r.rol = c.rol;
    if (perSqmOn(o)) {
        // The quantity is the truncated area, but the amount uses the full area. For example,
        // value 2.5 on 120.6 mp gives quantity 120, and 301.5 + 0.5 truncated gives amount 302.
        r.quantity = Decimal(c.builtArea.trunc());
        r.amount = roundUpHalf(o.value * c.builtArea);
    } else if (o.perMember) {
        r.quantity = Decimal(c.members);
        r.amount = roundUpHalf(o.value * Decimal(c.members));
    } else {
        r.quantity = Decimal(1);
        // A flat levy is truncated, not rounded: value 10.7 gives amount 10 for a quantity of 1.
        r.amount = o.value.trunc();
    }
    return r;
}

std::vector<VillageCandidate> VillageCandidates(storage::Database& db, const QString& village, int fiscalYear)
{
    const std::string v = village.toStdString();
    // Candidates are the village's taxpayers in IDGOS order.
    const storage::ResultSet people =
        db.query("SELECT IDGOS, ROL, CNP, NRPERS, TIP FROM Gospodar WHERE SATUL = ? ORDER BY IDGOS", {v});
    std::vector<VillageCandidate> all;
    all.reserve(people.size());
    std::unordered_map<int64_t, size_t> at;
    for (const auto& row : people.rows) {
        VillageCandidate c;
        c.idgos = row[0].toInt();
        c.rol = TextOf(row[1]);
        c.cnp = TextOf(row[2]).trimmed();
        c.members = row[3].toInt();
        c.type = TextOf(row[4]).trimmed();
        // `at` maps an IDGOS to its index in `all`, so the building pass finds a taxpayer
        // directly; a repeated IDGOS keeps only its first row.
        if (at.emplace(c.idgos, all.size()).second)
            all.push_back(std::move(c));
    }
    // The sale date belongs to the join: a taxpayer whose buildings were all sold before the
    // year stays a candidate, with no buildings.
    const std::string yearStart = QDate(fiscalYear, 1, 1).toString(Qt::ISODate).toStdString();
    // A building is dropped only when its sale date falls between 1901-01-01 and the start of the
    // fiscal year. No sale date, an earlier date, or a sale in or after the year keeps it.
    const storage::ResultSet buildings =
        db.query("SELECT P.IDGOS, P.IDCLAD, P.SUPRAFD FROM Gospodar G JOIN Pag2 P ON P.IDGOS = G.IDGOS "
                 "WHERE G.SATUL = ? AND (P.DATAVANZ IS NULL OR P.DATAVANZ < ? OR P.DATAVANZ >= ?)",
                 {v, "1901-01-01", yearStart});
    for (const auto& row : buildings.rows) {
        const auto it = at.find(row[0].toInt());
        if (it == at.end())
            continue;
        VillageCandidate& c = all[it->second];
        // A joined row without IDCLAD adds its area but not a building.
        if (!row[1].isNull())
            ++c.buildings;
        c.builtArea += DecimalOf(row[2]);
    }
    return all;
}

std::vector<VillageCandidate> FilterCandidates(const std::vector<VillageCandidate>& all, const VillageLevyOptions& o)
{
    std::vector<VillageCandidate> kept;
    kept.reserve(all.size());
    for (const VillageCandidate& c : all) {
        // The filters combine: a candidate must pass every one that is ticked.
        if (o.withHouses && c.buildings == 0)
            continue;
        if (perSqmOn(o) && c.builtArea.isZero())
            continue;
        // Per member drops households with no members, and drops every taxpayer of type JURIDICA.
        if (o.perMember && (c.members == 0 || c.type == QLatin1String("JURIDICA")))
            continue;
        if (o.noMembers && c.members > 0)
            continue;
        if (o.byBirth || o.bySex) {
            // A blank or invalid code (legal persons among them) has no birth date and counts as a man.
            const bool valid = !c.cnp.isEmpty() && CnpCorect(c.cnp);
            if (o.byBirth) {
                const QDate born = valid ? CnpNascutLa(c.cnp) : QDate();
                // Both bounds of the birth range are inclusive.
                if (!born.isValid() || born < o.bornFrom || born > o.bornTo)
                    continue;
            }
            if (o.bySex) {
                // With bySex, `female` chooses which sex is kept. A candidate without a valid code
                // counts as a man, so it is kept only when `female` is false.
                const bool woman = valid && CnpSex(c.cnp) == SexFemale();
                if (woman != o.female)
                    continue;
            }
        }
        kept.push_back(c);
    }
    return kept;
}

VillageTaxes::VillageTaxes(storage::Database& db, db::Counters& counters, db::Settings& settings, LogFn log,
                           int fiscalYear)
    : db_(db), counters_(counters), settings_(settings), log_(std::move(log)), fiscalYear_(fiscalYear)
{}

// The lock is the ADMINBLOCAT setting for the fiscal year given as text.
bool VillageTaxes::YearLocked() const { return settings_.isOn(db::keys::ADMINBLOCAT, QString::number(fiscalYear_)); }

QStringList VillageTaxes::LevyTaxes()
{
    // The distinct GRUPA names of the CODCL rows of type T, sorted, with empty names skipped.
    const storage::ResultSet rs = db_.query("SELECT DISTINCT GRUPA FROM CODCL WHERE TIP = ? ORDER BY GRUPA", {"T"});
    QStringList names;
    for (const auto& row : rs.rows) {
        const QString name = TextOf(row[0]);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

VillageTaxes::LevyResult VillageTaxes::AddLevy(const VillageLevyOptions& o, const QDate& today)
{
    LevyResult result;
    // A locked year returns before any check, so a locked result says nothing about the options.
    if (YearLocked()) {
        result.locked = true;
        return result;
    }
    if (const auto problem = CheckVillageLevy(o, today, fiscalYear_); problem != VillageLevyProblem::None)
        throw std::invalid_argument(VillageLevyProblemText(problem, o, fiscalYear_).toStdString());
    if (o.tax.trimmed().isEmpty())
        throw std::invalid_argument("no tax chosen");

    // Candidates are read and filtered for the fiscal year given at construction.
    const std::vector<VillageCandidate> kept = FilterCandidates(VillageCandidates(db_, o.village, fiscalYear_), o);
    std::vector<assessment::VillageLevyRow> rows;
    rows.reserve(kept.size());
    for (const VillageCandidate& c : kept)
        rows.push_back(VillageLevyRowOf(o, c));

    assessment::VillageLevy levy;
    levy.date = o.date;
    levy.village = o.village;
    levy.name = o.tax;
    levy.unit = VillageLevyUnit(o);
    assessment::Levies levies(db_, counters_, fiscalYear_);
    // All rows are added in one call; `ids` keeps the returned range, and the log quotes its first
    // and last.
    result.ids = levies.AddToVillage(levy, rows);
    result.rows = int64_t(rows.size());
    if (log_)
        log_(o.village,
             village_text::LevyAction(o.tax, o.value.toQString(), result.rows, result.ids.first, result.ids.last));
    return result;
}

VillageTaxes::QuantityResult VillageTaxes::SetQuantity(const QString& village, int position, const Decimal& quantity)
{
    // Positions count from 1 over OtherTaxLabels(). A bad position throws even when the year is
    // locked.
    if (position < 1 || position > OtherTaxLabels().size())
        throw std::invalid_argument("no such tax on the page \"Alte taxe\"");
    QuantityResult result;
    // The same lock as a save of the page.
    if (YearLocked()) {
        result.locked = true;
        return result;
    }
    // The quantity is truncated: 3.9 stores 3, and the log shows the stored value.
    const int64_t q = quantity.trunc();
    // The column name is built from the checked position, so only LIN1 up to the label count can
    // reach the SQL.
    const std::string column = "LIN" + std::to_string(position);
    storage::Transaction tx(db_);
    // Every Pag7 row of every taxpayer in the village gets the same value, and result.rows is the
    // count that exec reports.
    result.rows =
        db_.exec("UPDATE Pag7 SET " + column + " = ? WHERE IDGOS IN (SELECT IDGOS FROM Gospodar WHERE SATUL = ?)",
                 {q, village.toStdString()});
    tx.commit();
    if (log_)
        log_(village, village_text::QuantityAction(OtherTaxLabels().at(position - 1), QString::number(q), result.rows));
    return result;
}

} // namespace lirma::reg
