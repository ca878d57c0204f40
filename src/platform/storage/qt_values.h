// Values of the storage layer in the program's own types: texts, dates and decimals. The one
// place where a column value becomes a QString, a QDate or a Decimal and back.
#pragma once

#include "platform/base/decimal.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>

namespace lirma::storage {

// NULL is "". Stored texts come without trailing spaces.
QString TextOf(const Value& v);
// A date column (ISO text); NULL or unreadable text is an invalid date.
QDate DateOf(const Value& v);
// A numeric column as a Decimal; NULL and unreadable text are 0.
base::Decimal DecimalOf(const Value& v);
// A numeric column in whole lei, rounded half away from zero.
int64_t WholeOf(const Value& v);

// The same, of the named column of row `row` of a result.
QString TextAt(const ResultSet& rs, size_t row, std::string_view column);
QDate DateAt(const ResultSet& rs, size_t row, std::string_view column);
int64_t WholeAt(const ResultSet& rs, size_t row, std::string_view column);

// A text bound as a parameter.
Value TextValue(const QString& s);
// A date bound as a parameter: an invalid date is NULL.
Value DateValue(const QDate& d);

} // namespace lirma::storage
