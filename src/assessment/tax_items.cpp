/*
 * Loads every administrator rate and settings-file option the yearly assessment reads into one
 * AssessmentSettings, keyed by names built from category, zone and column numbers. It also holds
 * the arithmetic the tax computations share: summing the year rows in whole lei, taking an
 * exemption off an amount exactly, and three forms of the early-payment discount, each held near a
 * tenth of its base. The exemption works on the ten-thousandth units of Decimal, and the discounts
 * go through ExactDecimal so no rounding happens before the final step.
 */
#include "assessment/tax_items.h"

#include "assessment/exact_decimal.h"
#include "core/admin_values.h"
#include "db/settings.h"


namespace lirma::assessment {

using base::Decimal;

namespace {

// This is used for the discount percentages. The fallback passed in is the field's current value,
// so a missing or non-numeric entry keeps the design value 10.
Decimal numberOr(const core::AdminValues& values, const QString& name, const Decimal& fallback)
{
    return values.number(name).value_or(fallback);
}

Decimal numberOrZero(const core::AdminValues& values, const QString& name) { return values.numberOrZero(name); }

// The heading is the zone text, a space, then the rank text; when both texts are empty it is a
// single space.
QString heading(const core::AdminValues& values, const QString& zone, const QString& rank)
{
    return values.text(zone) + QLatin1Char(' ') + values.text(rank);
}

} // namespace

// Each row is rounded before it is added, so two year rows of 10.5 give 11 + 11 = 22, not 21.
// Arrears rows add nothing.
int64_t TotalLei(const std::vector<TaxItem>& items)
{
    int64_t total = 0;
    for (const TaxItem& item : items)
        if (item.kind == TaxItem::Kind::Year)
            total += item.amountLei();
    return total;
}

AssessmentSettings AssessmentSettings::Load(const core::AdminValues& values, const db::Settings& settings)
{
    AssessmentSettings s;
    static const char kOutsideLetters[] = "ABCDE";
    static const char kInsideLetters[] = "ABCDEF";
    // Category n (1..11) and zone letter A..E form the key, so EC3ZB lands in outside[2][1].
    for (int n = 1; n <= 11; ++n)
        for (int x = 0; x < 5; ++x)
            s.land.outside[n - 1][x] =
                numberOrZero(values, QStringLiteral("EC%1Z%2").arg(n).arg(QChar(kOutsideLetters[x])));
    for (int c = 0; c < 6; ++c)
        s.land.yards[c] = numberOrZero(values, QStringLiteral("ICC%1").arg(QChar(kInsideLetters[c])));
    // The key is IA followed by a single-digit r and c, so IA23 goes to inside[1][2].
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 6; ++c)
            s.land.inside[r - 1][c - 1] = numberOrZero(values, QStringLiteral("IA%1%2").arg(r).arg(c));
    for (int c = 1; c <= 5; ++c)
        s.land.outsideHeadings[c - 1] = heading(values, QStringLiteral("TEZ%1").arg(c), QStringLiteral("TER%1").arg(c));
    for (int c = 1; c <= 6; ++c)
        s.land.insideHeadings[c - 1] = heading(values, QStringLiteral("TIZ%1").arg(c), QStringLiteral("TIR%1").arg(c));

    // AUTO<n> is stored at index n itself, so autoRate[0] is never assigned.
    for (int n = 1; n <= 23; ++n)
        s.vehicles.autoRate[n] = numberOrZero(values, QStringLiteral("AUTO%1").arg(n));
    for (int n = 1; n <= 15; ++n) {
        s.vehicles.heavy[n - 1][0] = numberOrZero(values, QStringLiteral("G%1A").arg(n));
        s.vehicles.heavy[n - 1][1] = numberOrZero(values, QStringLiteral("G%1B").arg(n));
    }
    for (int n = 1; n <= 24; ++n) {
        s.vehicles.train[n - 1][0] = numberOrZero(values, QStringLiteral("GC%1A").arg(n));
        s.vehicles.train[n - 1][1] = numberOrZero(values, QStringLiteral("GC%1B").arg(n));
    }
    for (int n = 1; n <= 13; ++n)
        s.vehicles.vessel[n - 1] = numberOrZero(values, QStringLiteral("APA%1").arg(n));
    for (int n = 1; n <= 3; ++n)
        s.vehicles.unregistered[n - 1] = numberOrZero(values, QStringLiteral("VN%1").arg(n));
    for (int n = 1; n <= 6; ++n)
        s.otherTaxes[n - 1] = numberOrZero(values, QStringLiteral("Alte%1").arg(n));

    namespace an = core::admin_names;
    s.ered = numberOr(values, QString::fromLatin1(an::ERED), s.ered);
    s.iired = numberOr(values, QString::fromLatin1(an::IIRED), s.iired);
    s.vehicleDiscount = numberOr(values, QString::fromLatin1(an::NumericEdit3), s.vehicleDiscount);
    // REDC comes from the settings file as text; when it does not parse as a decimal, the 10
    // stays.
    s.redc = Decimal::parse(settings.number(db::keys::REDC)).value_or(s.redc);
    s.reducereJuridice = settings.isOn(db::keys::REDUCERE_JURIDICE);
    s.faraMajorari = settings.isOn(db::keys::FARAMAJORARI);
    s.building = BuildingTaxSettings::FromAdmin(values);
    s.uat = values.text(QString::fromLatin1(an::PrimariaLab));
    return s;
}

bool DiscountGranted(PersonType person, bool reducereJuridice)
{
    return person == PersonType::Fizica || reducereJuridice;
}

Exempted ApplyExemption(const Decimal& amount, const Decimal& percent)
{
    Exempted out;
    out.rest = amount;
    // A zero or negative percentage exempts nothing: lei stays 0 and rest is the whole amount.
    if (percent.sign() <= 0)
        return out;
    if (percent >= Decimal(100)) {
        // The whole amount: a fraction of a leu left over would otherwise round back to a debt.
        out.lei = amount.trunc();
        out.rest = Decimal();
        return out;
    }
    // amount and percent are both in ten-thousandths: lei = a x p / (10^4 x 10^4 x 100), truncated.
    const __int128 product = __int128(amount.units()) * percent.units();
    out.lei = int64_t(product / (__int128(Decimal::Scale) * Decimal::Scale * 100));
    out.rest = amount - Decimal(out.lei);
    return out;
}

int64_t WholeDiscount(int64_t amount, const Decimal& percent)
{
    if (amount == 0 || percent.isZero())
        return 0;
    int64_t discount = (ExactDecimal(amount) * ExactDecimal(percent)).percentOf().roundedLei();
    // Only one leu comes off. For example, an amount of 105 at 10% rounds 10.5 to 11; since 110 >
    // 105, the discount drops to 10. An amount of 100 keeps 10, because 100 is not above 100.
    if (discount * 10 > amount)
        discount -= 1;
    return discount;
}

Decimal FourPlaceDiscount(const Decimal& amount, const Decimal& percent)
{
    if (amount.isZero() || percent.isZero())
        return Decimal();
    Decimal discount = (ExactDecimal(amount) * ExactDecimal(percent)).percentOf().rounded(4);
    // The comparison is made in four decimals, but the reduction is a whole leu, not one
    // ten-thousandth.
    if (discount * Decimal(10) > amount)
        discount -= Decimal(1);
    return discount;
}

int64_t BalanceDiscount(int64_t total, const Decimal& percent)
{
    if (total <= 0)
        return 0;
    int64_t discount = (ExactDecimal(total) * ExactDecimal(percent)).percentOf().roundedLei();
    // Here the cap replaces the discount instead of lowering it by one. For example, a total of 99
    // at 15% gives 14.85, rounded to 15; that is above 9.9, so the discount becomes 99 / 10 = 9 by
    // integer division.
    if (discount * 10 > total)
        discount = total / 10;
    return discount;
}

} // namespace lirma::assessment
