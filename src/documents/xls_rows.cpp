/*
 * Holds named columns, each with a kind, and their rows for workbook filling. A column's kind is
 * either given by name or guessed from its values. The constructor and addRow keep one kind and
 * one value per column, and throw when the counts differ.
 */
#include "documents/xls_rows.h"

#include <QRegularExpression>

#include <algorithm>

#include <stdexcept>

namespace lirma::documents {

XlsRows::XlsRows(std::vector<QString> columns, std::vector<Kind> kinds)
    : columns_(std::move(columns)), kinds_(std::move(kinds))
{
    if (columns_.size() != kinds_.size())
        throw std::invalid_argument("XlsRows: one kind per column");
}

XlsRows XlsRows::FromResult(const storage::ResultSet& result, const std::map<QString, Kind>& kinds)
{
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    std::vector<QString> names;
    std::vector<Kind> found;
    for (size_t c = 0; c < result.columns.size(); ++c) {
        QString name = QString::fromStdString(result.columns[c]);
        names.push_back(name);
        // A kind given for the column's name wins over guessing, and the name is matched without
        // regard to case.
        auto named = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const auto& k) { return k.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (named != kinds.end()) {
            found.push_back(named->second);
            continue;
        }
        bool anyText = false;
        bool allDates = true;
        bool anyValue = false;
        for (const auto& row : result.rows) {
            const storage::Value& v = row[c];
            if (v.isNull())
                continue;
            anyValue = true;
            if (v.isText()) {
                anyText = true;
                if (!isoDate.match(QString::fromStdString(v.toText())).hasMatch())
                    allDates = false;
            } else {
                allDates = false;
            }
        }
        // With no text value, the column is Number if any value is non-null, and Text when every
        // value is null or there are no rows. With text values, it is Date only when every
        // non-null value is text of the form dddd-dd-dd, so a single number or other text makes it
        // Text. Example: 12 and null give Number; "A" and 3 give Text.
        if (!anyText)
            found.push_back(anyValue ? Kind::Number : Kind::Text);
        else
            found.push_back(allDates ? Kind::Date : Kind::Text);
    }
    XlsRows rows(std::move(names), std::move(found));
    // The rows are taken as they are; addRow's width check is not run on them here.
    rows.rows_ = result.rows;
    return rows;
}

void XlsRows::addRow(std::vector<storage::Value> values)
{
    if (values.size() != columns_.size())
        throw std::invalid_argument("XlsRows: one value per column");
    rows_.push_back(std::move(values));
}

int XlsRows::column(const QString& name) const
{
    // The first case-insensitive match wins; the result is -1 when no column has the name.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace lirma::documents
