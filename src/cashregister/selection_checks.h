// The checks of the selection dialogs, apart from their windows: each gives the text of the balloon
// ("" when the values pass).
#pragma once

#include <QDate>
#include <QString>

namespace lirma::cashregister {

// A period whose first day is after its last: "Perioada incorecta!". Equal days are a one-day period.
QString PeriodProblem(const QDate& from, const QDate& to);

// A range of role numbers whose upper bound is below the lower: "Interval incorect!". Two zeros mean
// "no range" and pass.
QString RolRangeProblem(long long lower, long long upper);

// A band of amounts whose upper amount is below the lower: "Sume incorecte!".
QString AmountBandProblem(long long lower, long long upper);

// The whole number of a typed number, the fraction dropped; 0 for an empty or unreadable text.
long long WholeNumber(const QString& text);

// Generating forms for a range of role numbers through the spreadsheet program takes about five
// seconds a taxpayer: whether to ask first (more than 25 numbers, and only through the spreadsheet
// program), and the minutes announced: trunc((upper - lower) * 5 / 60).
bool LongRunQuestionNeeded(long long lower, long long upper, bool inExcel);
long long LongRunMinutes(long long lower, long long upper);

} // namespace lirma::cashregister
