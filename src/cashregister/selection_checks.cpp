/*
 * Each problem check returns "" when the values pass, or the balloon text from seltext; the other
 * functions convert typed numbers and estimate long runs.
 */
#include "cashregister/selection_checks.h"

#include "platform/base/decimal.h"
#include "cashregister/selection_texts.h"

namespace lirma::cashregister {

QString PeriodProblem(const QDate& from, const QDate& to) { return from > to ? seltext::BadPeriod() : QString(); }

// Equal bounds, including two zeros, pass because only upper < lower is refused.
QString RolRangeProblem(long long lower, long long upper) { return upper < lower ? seltext::BadRange() : QString(); }

QString AmountBandProblem(long long lower, long long upper)
{
    return upper < lower ? seltext::BadAmounts() : QString();
}

long long WholeNumber(const QString& text)
{
    const auto d = base::Decimal::parse(QStringView(text.trimmed()));
    // An empty or unreadable text gives 0. Otherwise trunc drops the fraction.
    return d ? d->trunc() : 0;
}

// For example, roles 1..25 are 25 numbers and need no question, while 1..26 asks.
bool LongRunQuestionNeeded(long long lower, long long upper, bool inExcel) { return inExcel && upper - lower + 1 > 25; }

// This uses integer division. For example, 1..26 gives 25 * 5 / 60 = 2 minutes, and 1..12 gives 0.
long long LongRunMinutes(long long lower, long long upper) { return (upper - lower) * 5 / 60; }

} // namespace lirma::cashregister
