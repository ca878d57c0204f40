/*
 * Holds the steps shared by the workbook fillers: finding and clearing the "#DBF" data row,
 * mapping that row's marker cells to columns of the rows, and writing one record into a row.
 * Callers take the data row first, read its markers once, insert the row copies and then call
 * FillRow for each copy. The markers are therefore read before any copy is filled.
 */
#include "documents/workbook_fill.h"

#include "platform/base/dates.h"

#include <algorithm>

namespace lirma::documents::detail {

using workbook::CellValue;

int TakeDataRow(workbook::Sheet& sheet)
{
    int found = 0;
    int foundColumn = 0;
    const QString marker = QStringLiteral("#DBF");
    sheet.forEachTextCell([&](int row, int column, const QString& text) {
        // The first match in forEachTextCell's order wins; its marker cell is emptied so it does
        // not print, and 0 means there is no data row.
        if (found == 0 && text.trimmed().compare(marker, Qt::CaseInsensitive) == 0) {
            found = row;
            foundColumn = column;
        }
    });
    if (found)
        sheet.clearCell(found, foundColumn);
    return found;
}

int TakeDataRowIn(workbook::Sheet& sheet, int first, int last, int columns)
{
    const QString marker = QStringLiteral("#DBF");
    for (int r = std::max(first, 1); r <= last; ++r)
        for (int c = 1; c <= columns; ++c) {
            const CellValue v = sheet.value(r, c);
            if (v.isText() && sheet.formula(r, c).isEmpty() &&
                v.text().trimmed().compare(marker, Qt::CaseInsensitive) == 0) {
                sheet.clearCell(r, c);
                return r;
            }
        }
    return 0;
}

std::vector<MarkerCell> MarkerCells(const workbook::Sheet& sheet, int row, const XlsRows& rows,
                                    const QStringList& runningNumberMarkers, int columns)
{
    std::vector<MarkerCell> out;
    if (columns <= 0)
        columns = sheet.usedColumns();
    for (int c = 1; c <= columns; ++c) {
        CellValue v = sheet.value(row, c);
        // Formula cells are never markers, even when they show marker text.
        if (!v.isText() || !sheet.formula(row, c).isEmpty())
            continue;
        const QString text = v.text().trimmed().toUpper();
        // This is tested before the "#" rule, so a running-number marker wins over a column of the
        // same name; the markers must be given in upper case to match.
        if (runningNumberMarkers.contains(text)) {
            out.push_back({c, -1});
            continue;
        }
        if (!text.startsWith(QLatin1Char('#')))
            continue;
        // A "#" name that rows does not know is not recorded, so its text stays in the filled
        // rows.
        int source = rows.column(text.mid(1));
        if (source >= 0)
            out.push_back({c, source});
    }
    return out;
}

void FillRow(workbook::Sheet& sheet, int row, const std::vector<MarkerCell>& cells, const XlsRows& rows, int record,
             const ZeroRule& zero)
{
    // Example: with asEmpty false and text "-", a zero amount prints "-"; with asEmpty true or no
    // text, it becomes an empty cell.
    auto zeroValue = [&] { return zero.asEmpty || zero.text.isEmpty() ? CellValue() : CellValue::Text(zero.text); };
    for (const MarkerCell& cell : cells) {
        if (cell.source < 0) {
            sheet.setValue(row, cell.column, CellValue::Integer(record + 1));
            continue;
        }
        const storage::Value& v = rows.value(record, cell.source);
        switch (rows.kind(cell.source)) {
        case XlsRows::Kind::Text: {
            QString text = QString::fromStdString(v.toText());
            sheet.setValue(row, cell.column, text.isEmpty() ? CellValue() : CellValue::Text(text));
            break;
        }
        case XlsRows::Kind::Date: {
            // A date held as text is read as an ISO date and turned into a day number, and any
            // other value is taken as a day number as it is; day 0 follows the zero rule.
            qint64 day =
                v.isText() ? base::DayNumber(base::ParseIsoDate(QString::fromStdString(v.toText()))) : v.toInt();
            sheet.setValue(row, cell.column, day == 0 ? zeroValue() : CellValue::Integer(day));
            break;
        }
        case XlsRows::Kind::Number: {
            CellValue number;
            if (v.isInt())
                number = CellValue::Integer(v.toInt());
            else if (v.isReal())
                number = CellValue::Number(v.toReal());
            else if (v.isText())
                number = CellValue::Literal(v.toText()); // a number stored as text; anything else counts as 0
            // A value that is not a number after conversion, or that equals zero, takes the zero
            // rule.
            if (!number.isNumber() || number.toDouble() == 0)
                sheet.setValue(row, cell.column, zeroValue());
            else
                sheet.setValue(row, cell.column, number);
            break;
        }
        }
    }
}

bool CellEquals(const QString& cellText, const QString& key)
{
    // Both sides are trimmed and compared ignoring case, so " #Nume " equals "#NUME".
    return cellText.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace lirma::documents::detail
