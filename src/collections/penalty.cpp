/*
 * Computes the late-payment penalty on an amount from its due date to a payment date capped at the
 * fiscal year's end, in up to three periods with their own rates, rounded half away from zero.
 */
#include "collections/penalty.h"

#include <algorithm>

namespace lirma::collections {

using base::Decimal;

namespace {

// Rates as counts of ten-thousandths: 2 % is 0.02, 0.1 % a day is 0.001, 1 % is 0.01.
const Decimal MonthlyRateUntil2015 = Decimal::fromUnits(200);
const Decimal DailyRateUntil2010 = Decimal::fromUnits(10);
const Decimal MonthlyRateAfter2015 = Decimal::fromUnits(100);

const QDate DailyRateEnd(2010, 7, 1);
const QDate HigherRateEnd(2015, 12, 31);

} // namespace

// Counts month boundaries crossed, not whole months: 31 January to 1 February gives 1.
int MonthsBetween(const QDate& x, const QDate& y) { return 12 * (y.year() - x.year()) + (y.month() - x.month()); }

int64_t ComputePenalty(bool noPenalties, const QDate& due, const QDate& date, const Decimal& amount, int fiscalYear)
{
    if (noPenalties || !due.isValid() || !date.isValid())
        return 0;
    QDate b = date;
    // A date past the fiscal year is charged only until its 31 December.
    if (b >= QDate(fiscalYear + 1, 1, 1))
        b = QDate(fiscalYear, 12, 31);
    if (b <= due || amount <= Decimal(0))
        return 0;

    Decimal e;
    QDate r = due;
    if (r < DailyRateEnd) {
        const QDate u = std::min(b, DailyRateEnd);
        // Example: due 2010-05-15, paid 2010-06-20, amount 1000: 1 month and 36 days give 0.02 +
        // 0.036 = 0.056, so 56 is returned here.
        const Decimal rate = MonthlyRateUntil2015 * MonthsBetween(r, u) + DailyRateUntil2010 * r.daysTo(u);
        e = amount * rate;
        r = u;
        if (b == r)
            return base::RoundHalfAway(e);
    }
    if (r < HigherRateEnd) {
        const QDate u = std::min(b, HigherRateEnd);
        e += amount * (MonthlyRateUntil2015 * MonthsBetween(r, u));
        r = u;
    }
    e += amount * (MonthlyRateAfter2015 * MonthsBetween(r, b));
    return base::RoundHalfAway(e);
}

} // namespace lirma::collections
