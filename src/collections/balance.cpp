/*
 * Computes what a taxpayer owes at a calculation date from the rows read for it, plus the sums
 * that the debtor list and the payment grids use. ComputeBalance turns shown levies into Taxe
 * rows, each yearly tax group into an Impozite row through yearlyGroup, and debits with an amount
 * into Debite rows, then totals DEPLATA over all three. yearlyGroup decides the discount, splits
 * the year into two instalments, lets the credit left after the arrears pay the first of them, and
 * counts penalties by term through ComputePenalty. ListArrears and SearchListDebt reach the same
 * arrears sum, one from the raw rows and one from a computed balance.
 */
#include "collections/balance.h"

#include "collections/penalty.h"
#include "db/catalog.h"
#include "platform/base/dates.h"

namespace lirma::collections {

namespace {

QString groupText(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

} // namespace

// Built once, on the first call, from the catalog's group names; every later lookup shares it.
const QStringList& YearlyTaxGroups()
{
    static const QStringList groups{groupText(db::kGroupBuildings), groupText(db::kGroupLandInside),
                                    groupText(db::kGroupLandOutside), groupText(db::kGroupVehicles)};
    return groups;
}

bool IsYearlyTaxGroup(const QString& grupa) { return YearlyTaxGroups().contains(grupa); }

bool DebitCategoryCarriesPenalty(const QString& categ)
{
    return categ == QLatin1String("Cumparare") || categ == QLatin1String("Majorare") || categ == QLatin1String("Taxa");
}

// From 50 lei the second half is suma - suma/2, and the unpaid rest fills it first. suma 101 gives
// a second half of 51, so rest 70 leaves 19 unpaid on the first and 51 on the second, while rest
// 30 leaves all 30 on the second. Under 50 all of the rest stays on the first.
Instalments SplitInstalments(int64_t suma, int64_t rest)
{
    Instalments i;
    if (suma < 50) {
        i.unpaid1 = rest;
        return i;
    }
    const int64_t second = suma - suma / 2; // the second instalment gets the odd leu
    if (second >= rest) {
        i.unpaid2 = rest;
    } else {
        i.unpaid1 = rest - second;
        i.unpaid2 = second;
    }
    if (i.unpaid1 < 0)
        i.unpaid1 = 0;
    return i;
}

namespace {

// The credit left for the year once it has paid the arrears and the carried penalties (those of a
// no-penalty taxpayer stay as they are). Without carried penalties this is -RAM1 whenever RAM1 < 0.
int64_t creditForTheYear(const SoldCalcRow& row, bool noPenalties)
{
    // DEPOZ 100 against DATOR 30 and MAJOR 10 leaves 60, or 70 with no penalties. A credit of 20
    // against 40 owed leaves 0. A credit of 0 or less, or nothing owed, passes through unchanged.
    int64_t credit = row.DEPOZ;
    const int64_t owed = row.DATOR + (noPenalties ? 0 : row.MAJOR);
    if (credit > 0 && owed > 0)
        credit = credit >= owed ? credit - owed : 0;
    return credit;
}

ImpoziteRow yearlyGroup(const SoldCalcRow& row, const QDate& d, const BalanceOptions& o,
                        const QStringList& discountedGroups)
{
    ImpoziteRow out;
    // Copies every SoldCalc field; the computed columns are filled below.
    static_cast<SoldCalcRow&>(out) = row;
    if (!o.discounts)
        out.REDUC = 0;

    const int64_t s = out.SUMA;
    const int64_t r = out.REST;
    const Instalments parts = SplitInstalments(s, r);

    // The discount goes only to a group with no exemption. It is dropped for a legal person unless
    // discountLegalPersons is on, under 50 lei unless discountUnder50 is on, and for any group
    // listed in discountedGroups.
    int64_t red = out.SCUTIRE == 0 ? out.REDUC : 0;
    if (!o.naturalPerson && !o.discountLegalPersons)
        red = 0;
    if (s < 50 && !o.discountUnder50)
        red = 0;
    if (discountedGroups.contains(out.GRUPA))
        red = 0;

    // Arrears net of the credit; the penalty runs on them from 31 December of last year.
    const QDate lastYearEnd(o.fiscalYear - 1, 12, 31);
    const int64_t ram1 = GroupArrears(out.DATOR, out.DEPOZ);
    TermParts tp;
    // The arrears penalty is counted only when there are arrears and the credit does not cover
    // them.
    if (out.DATOR > 0 && ram1 > 0)
        tp.arrearsPenalty = ComputePenalty(o.noPenalties, lastYearEnd, d, ram1, o.fiscalYear);

    int64_t cur1 = 0;
    if (out.SCUTIRE == 0) {
        cur1 = r;
        const QDate t1 = base::FirstTermDate(o.fiscalYear);
        const QDate t2 = base::SecondTermDate(o.fiscalYear);
        // A credit pays the first instalment before penalties are counted on it, with what is
        // left of it once the arrears and the carried penalties are paid (as a payment uses it).
        const int64_t credit = creditForTheYear(out, o.noPenalties);
        // The credit pays the first instalment and any surplus pays the second. Unpaid 19 and 51
        // with a credit of 30 give base1 -11 and base2 40, so due1 is 0 and due2 is 40. Penalties
        // run on these bases, not on the raw instalments.
        const int64_t base1 = credit > 0 ? parts.unpaid1 - credit : parts.unpaid1;
        const int64_t base2 = base1 < 0 ? base1 + parts.unpaid2 : parts.unpaid2;
        tp.due1 = base1 > 0 ? base1 : 0;
        tp.due2 = base2 > 0 ? base2 : 0;
        // Up to the first term the current amount is the rest less the discount. After it the full
        // rest is due, the discount lapses, and each term already passed adds a penalty from its
        // own date on its own base.
        if (d <= t1) {
            if (r > 0)
                cur1 = r - red;
            else
                red = 0; // nothing of the year is left to pay: no discount is taken off
        } else {
            red = 0;
            if (base1 > 0)
                tp.penalty1 = ComputePenalty(o.noPenalties, t1, d, base1, o.fiscalYear);
            if (d > t2 && base2 > 0)
                tp.penalty2 = ComputePenalty(o.noPenalties, t2, d, base2, o.fiscalYear);
        }
    } else {
        // An exempted group keeps CUR1 at 0 and gets no discount; its arrears and carried penalty
        // still count.
        red = 0;
    }

    tp.carriedPenalty = out.MAJOR;
    // A no-penalty taxpayer keeps only the two due parts. Every penalty, the carried MAJOR
    // included, counts as 0, so MAJOR1 and DEPLATA leave them out.
    if (o.noPenalties)
        tp = TermParts{0, 0, tp.due1, tp.due2, 0, 0};
    const int64_t p = tp.arrearsPenalty + tp.penalty1 + tp.penalty2;
    const int64_t m = tp.carriedPenalty;
    out.CUR1 = cur1;
    out.RAM1 = ram1;
    out.RED1 = red;
    out.SCUT1 = out.SCUTIRE;
    out.MAJOR1 = p + m;
    // DEPLATA includes RAM1, so a credit without arrears lowers it and can take it below 0.
    out.DEPLATA = ram1 + cur1 + p + m;
    out.ACHITAT = 0;
    out.parts = tp;
    return out;
}

} // namespace

Balance ComputeBalance(const BalanceInput& input, const QDate& d, const BalanceOptions& o)
{
    Balance b;

    for (const DatoriiRow& row : input.datorii) {
        // Yearly groups and levies that net to 0 are skipped; a levy that nets below 0 still
        // shows.
        if (!LevyShown(row.GRUPA, row.SUMA, row.REST, row.REDUC))
            continue;
        TaxeRow t;
        static_cast<DatoriiRow&>(t) = row;
        // Levies carry no penalties here.
        t.CUR1 = row.SUMA;
        t.REST1 = row.REST;
        // Levies get no penalty: the amount due is the past rest plus this year's sum, less its
        // discount.
        t.DEPLATA = row.REST + row.SUMA - row.REDUC;
        b.taxe.push_back(t);
    }

    for (const SoldCalcRow& row : input.soldCalc)
        b.impozite.push_back(yearlyGroup(row, d, o, input.discountedGroups));

    for (const DebitRow& row : input.debit) {
        if (row.SUMAC == 0)
            continue;
        DebiteRow t;
        static_cast<DebitRow&>(t) = row;
        // A debit without a penalty date has no term to run from: it carries no penalty.
        const bool penalised = !o.noPenalties && row.PENDATA.isValid() && d >= row.PENDATA && row.SUMAC >= 0 &&
                               DebitCategoryCarriesPenalty(row.CATEG);
        t.MAJOR = penalised ? ComputePenalty(false, row.PENDATA, d, row.SUMAC, o.fiscalYear) : 0;
        t.DEPLATA = t.MAJOR + row.SUMAC;
        b.debite.push_back(t);
    }

    for (const DebiteRow& r : b.debite)
        b.total += r.DEPLATA;
    for (const TaxeRow& r : b.taxe)
        b.total += r.DEPLATA;
    for (const ImpoziteRow& r : b.impozite)
        b.total += r.DEPLATA;
    return b;
}

int64_t ReceiptValue(const Balance& b)
{
    int64_t sum = 0;
    for (const auto& r : b.impozite)
        sum += r.ACHITAT;
    for (const auto& r : b.taxe)
        sum += r.ACHITAT;
    for (const auto& r : b.debite)
        sum += r.ACHITAT;
    return sum;
}

// The credit counts only when positive and the arrears only when positive: DATOR 50 with DEPOZ 80
// gives -30.
int64_t GroupArrears(int64_t dator, int64_t depoz) { return (depoz > 0 ? -depoz : 0) + (dator > 0 ? dator : 0); }

bool LevyShown(const QString& grupa, int64_t suma, int64_t rest, int64_t reduc)
{
    return suma + rest - reduc != 0 && !IsYearlyTaxGroup(grupa);
}

// Only a positive RAM1 adds, the same test SearchListDebt applies to the computed rows.
void ListArrearsSum::addGroup(int64_t dator, int64_t depoz)
{
    if (const int64_t ram1 = GroupArrears(dator, depoz); ram1 > 0)
        total_ += ram1;
}

void ListArrearsSum::addLevy(const QString& grupa, int64_t suma, int64_t rest, int64_t reduc)
{
    // REST here equals the REST1 the balance gives the row, and LevyShown is the filter
    // ComputeBalance uses, so both sums agree.
    if (rest > 0 && LevyShown(grupa, suma, rest, reduc))
        total_ += rest;
}

int64_t ListArrears(const BalanceInput& input)
{
    ListArrearsSum sum;
    for (const SoldCalcRow& row : input.soldCalc)
        sum.addGroup(row.DATOR, row.DEPOZ);
    for (const DatoriiRow& row : input.datorii)
        sum.addLevy(row.GRUPA, row.SUMA, row.REST, row.REDUC);
    return sum.total();
}

int64_t SearchListDebt(const Balance& b)
{
    int64_t sum = 0;
    for (const auto& r : b.impozite)
        if (r.RAM1 > 0)
            sum += r.RAM1;
    for (const auto& r : b.taxe)
        if (r.REST1 > 0)
            sum += r.REST1;
    return sum;
}

QDate LatestCalculationDate(int fiscalYear) { return QDate(fiscalYear, 12, 31); }

// An invalid date, or one later than the limit, falls back to 31 December of the fiscal year.
QDate DefaultCalculationDate(const QDate& today, int fiscalYear)
{
    const QDate latest = LatestCalculationDate(fiscalYear);
    return !today.isValid() || today > latest ? latest : today;
}

// Double-clicking a row that holds any other amount fills in DEPLATA; doing it again clears it.
int64_t ToggledAmount(int64_t achitat, int64_t deplata) { return achitat != deplata ? deplata : 0; }

// A typed -500 with DEPLATA -300 becomes -300, while a typed -100 stays. Any negative amount typed
// against a positive DEPLATA becomes that DEPLATA.
int64_t StoredTaxOrDebitAmount(int64_t typed, int64_t deplata)
{
    return typed < 0 && typed < deplata ? deplata : typed;
}

} // namespace lirma::collections
