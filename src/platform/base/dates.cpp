/*
 * Converts between QDate and the system's two fixed text forms, day counts from 30.12.1899, and
 * the bounds of a fiscal year. Both parsers go through parseParts, which checks the exact length
 * and separator positions before digitsAt reads each field, and then leaves impossible days to
 * QDate. Both formatters pad every field to a fixed width. ProposedDate and OutsideFiscalYearText
 * are built on FiscalYearStart and FiscalYearEnd.
 */
#include "platform/base/dates.h"

#include "platform/base/edition.h"

#include <algorithm>

namespace lirma::base {

namespace {

// Julian day of 30.12.1899, day 0 of the day numbers.
const qint64 Epoch = QDate(1899, 12, 30).toJulianDay();

// Reads exactly `count` ASCII digits at `pos`; -1 when any is missing.
int digitsAt(QStringView text, qsizetype pos, int count)
{
    // A field running past the end gives -1, so short text is never read beyond its size.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // At most four digits are read, so the value stays below 10000 and cannot overflow.
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Zero-padded to a fixed width: twoDigits(5) is "05", fourDigits(987) is "0987".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Parses d1 sep d2 sep d3 with the given widths; invalid date otherwise.
QDate parseParts(QStringView text, QChar separator, int w1, int w2, int w3, bool yearFirst)
{
    text = text.trimmed();
    // For "dd.MM.yyyy" the widths 2, 2 and 4 require exactly 10 characters with separators at
    // index 2 and 5, so "1.2.2024" (8 characters) is refused.
    if (text.size() != w1 + w2 + w3 + 2 || text[w1] != separator || text[w1 + 1 + w2] != separator)
        return {};
    const int a = digitsAt(text, 0, w1);
    const int b = digitsAt(text, w1 + 1, w2);
    const int c = digitsAt(text, w1 + w2 + 2, w3);
    if (a < 0 || b < 0 || c < 0)
        return {};
    // Day-first forms read a as the day and c as the year.
    return yearFirst ? QDate(a, b, c) : QDate(c, b, a); // QDate is invalid for impossible days
}

} // namespace

// The epoch day itself also gives 0.
qint64 DayNumber(const QDate& date) { return date.isValid() ? date.toJulianDay() - Epoch : 0; }

// No range check: the result is whatever QDate::fromJulianDay gives for days + Epoch.
QDate DateFromDayNumber(qint64 days) { return QDate::fromJulianDay(days + Epoch); }

QString FormatDate(const QDate& date)
{
    // Years below 1 give "", as the four-digit form cannot show them.
    if (!date.isValid() || date.year() < 1)
        return {};
    return twoDigits(date.day()) + QLatin1Char('.') + twoDigits(date.month()) + QLatin1Char('.') +
           fourDigits(date.year());
}

QDate ParseDate(QStringView text) { return parseParts(text, QLatin1Char('.'), 2, 2, 4, false); }

QString FormatIsoDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 1)
        return {};
    return fourDigits(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-') +
           twoDigits(date.day());
}

QDate ParseIsoDate(QStringView text) { return parseParts(text, QLatin1Char('-'), 4, 2, 2, true); }

QString YearStart() { return QStringLiteral("01.01.") + QString::number(edition::FiscalYear); }

QDate FirstTermDate(int year) { return (year == 2016 || year == 2020) ? QDate(year, 6, 30) : QDate(year, 3, 31); }

QDate SecondTermDate(int year) { return QDate(year, 9, 30); }

QDate FiscalYearStart(int year) { return QDate(year, 1, 1); }

QDate FiscalYearEnd(int year) { return QDate(year, 12, 31); }

bool InFiscalYear(const QDate& date, int year) { return date.isValid() && date.year() == year; }

QDate ProposedDate(const QDate& shown, int year)
{
    // A date that cannot be shown falls back to the last day of the year.
    if (!shown.isValid())
        return FiscalYearEnd(year);
    // Uses QDate ordering with the year 2024: 15.03.2023 becomes 01.01.2024 and 05.02.2025 becomes
    // 31.12.2024.
    return std::clamp(shown, FiscalYearStart(year), FiscalYearEnd(year));
}

QString OutsideFiscalYearText(const QDate& date, int year)
{
    // "?" stands in the message for a date that cannot be formatted.
    const QString shown = date.isValid() ? FormatDate(date) : QStringLiteral("?");
    return QStringLiteral("Data %1 nu este in anul fiscal %2 al bazei de date: scrieti o data intre %3 si %4.")
        .arg(shown, QString::number(year), FormatDate(FiscalYearStart(year)), FormatDate(FiscalYearEnd(year)));
}

} // namespace lirma::base
