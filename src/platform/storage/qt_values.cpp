/*
 * Converts storage Values to the program's QString, QDate and Decimal types and back, and the *At
 * helpers look up a named column of a result row and pass it to the matching *Of converter.
 */
#include "platform/storage/qt_values.h"

#include "platform/base/dates.h"

namespace lirma::storage {

QString TextOf(const Value& v) { return QString::fromStdString(v.toText()); }

QDate DateOf(const Value& v) { return v.isNull() ? QDate() : base::ParseIsoDate(TextOf(v).trimmed()); }

base::Decimal DecimalOf(const Value& v)
{
    if (v.isInt())
        return base::Decimal(v.toInt());
    if (v.isReal())
        return base::Decimal::fromDouble(v.toReal()).value_or(base::Decimal());
    if (v.isText())
        return base::Decimal::parse(QStringView(TextOf(v).trimmed())).value_or(base::Decimal());
    return base::Decimal();
}

// Integers pass through as they are. Reals, texts and NULL go through DecimalOf and are rounded,
// so the text "12.5" gives 13 and "-12.5" gives -13.
int64_t WholeOf(const Value& v) { return v.isInt() ? v.toInt() : DecimalOf(v).roundHalfAway(); }

QString TextAt(const ResultSet& rs, size_t row, std::string_view column) { return TextOf(rs.at(row, column)); }

QDate DateAt(const ResultSet& rs, size_t row, std::string_view column) { return DateOf(rs.at(row, column)); }

int64_t WholeAt(const ResultSet& rs, size_t row, std::string_view column) { return WholeOf(rs.at(row, column)); }

Value TextValue(const QString& s) { return Value(s.toStdString()); }

// An invalid date binds as NULL, and DateOf turns a NULL back into an invalid date, so the round
// trip keeps it.
Value DateValue(const QDate& d) { return d.isValid() ? Value(base::FormatIsoDate(d).toStdString()) : Value(); }

} // namespace lirma::storage
