/*
 * Fills one-page-per-record documents and a few lists on a workbook template held in memory. Open
 * restores and loads the template, picks the work file in the temporary folder and records the
 * template's used columns. Callers then replace keys, copy blocks, fill "#DBF" rows and set page
 * breaks on the selected sheet, and Finish saves to the work file and closes. The recorded column
 * count bounds the block-limited scans of ReplaceFirstFrom and WriteRowsIn, and every editing call
 * does nothing while no book is open.
 */
#include "documents/texpxlsole.h"

#include "documents/workbook_fill.h"
#include "documents/workbook_output.h"

#include "platform/interaction/interaction.h"
#include "platform/workbook/extension.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lirma::documents {

bool WorkbookTemplatesRegistered();

using workbook::CellValue;

TExpXLSOLE::TExpXLSOLE(const base::Folders& folders) : folders_(folders), book_(std::make_unique<workbook::Workbook>())
{
    WorkbookTemplatesRegistered();
}

TExpXLSOLE::~TExpXLSOLE() = default;

bool TExpXLSOLE::Open(const QString& templatePath, bool libraryOnly)
{
    (void)libraryOnly;
    book_->close();
    sheet_ = 0;
    zeroText_.clear();
    if (!RestoreTemplate(folders_, templatePath)) {
        ui::ShowMessage(QString::fromLatin1(kTemplateMissingTitle), TemplateMissingText(templatePath), ui::BtnOk,
                        ui::KindEroare);
        return false;
    }
    // The work file name is taken before the template is read; an empty name is not checked here
    // but only reported by Finish, so filling can still go ahead.
    output_ = base::NextTempFile(folders_, QStringLiteral("XLSTmp"), QString::fromLatin1(workbook::WorkbookExtension));
    if (!book_->open(templatePath)) {
        ui::ShowMessage(QString::fromLatin1(kTemplateMissingTitle), TemplateUnreadableText(templatePath), ui::BtnOk,
                        ui::KindEroare);
        return false;
    }
    // Recorded from the template as opened, before rows are copied, so later bounded scans use the
    // template's width.
    templateColumns_ = book_->sheet(sheet_).usedColumns();
    return true;
}

bool TExpXLSOLE::IsOpen() const { return book_->isOpen(); }

namespace {

// The text with the key's occurrences (all, or only the first) replaced, without regard to case.
QString replaced(QString text, const QString& key, const QString& value, bool all)
{
    // Scanning resumes after the inserted value, so a value that itself contains the key is not
    // replaced again: key "#S" with value "x#S" would otherwise never end. With all set, "Suma #s
    // lei #S" and value "10" give "Suma 10 lei 10".
    int from = 0;
    while (true) {
        int at = text.indexOf(key, from, Qt::CaseInsensitive);
        // An empty key would match at every position, so it ends the loop at once.
        if (at < 0 || key.isEmpty())
            break;
        text.replace(at, key.size(), value);
        if (!all)
            break;
        from = at + int(value.size());
    }
    return text;
}

} // namespace

void TExpXLSOLE::ReplaceAll(const QString& key, const CellValue& value)
{
    if (!IsOpen() || key.isEmpty())
        return;
    workbook::Sheet& s = sheet();
    s.forEachTextCell([&](int row, int column, const QString& text) {
        // A cell equal to the key keeps the value's type, so a number stays a number; a longer
        // text only receives the value as text.
        if (detail::CellEquals(text, key))
            s.setValue(row, column, value);
        else if (text.contains(key, Qt::CaseInsensitive))
            s.setValue(row, column, CellValue::Text(replaced(text, key, value.toString(), true)));
    });
}

void TExpXLSOLE::ReplaceFirstFrom(const QString& key, const CellValue& value, int row, int lastRow)
{
    if (!IsOpen() || key.isEmpty())
        return;
    workbook::Sheet& s = sheet();
    int foundRow = 0;
    int foundColumn = 0;
    QString foundText;
    // With a block end, the search walks rows then columns within the template's columns, skips
    // formula cells and stops at the first cell containing the key; without one, the first cell
    // forEachTextCell reaches at or below row wins.
    if (lastRow > 0) {
        const int columns = std::max(templateColumns_, 1);
        for (int r = std::max(row, 1); r <= lastRow && !foundRow; ++r)
            for (int c = 1; c <= columns && !foundRow; ++c) {
                if (!s.formula(r, c).isEmpty())
                    continue;
                const CellValue v = s.value(r, c);
                if (v.isText() && v.text().contains(key, Qt::CaseInsensitive)) {
                    foundRow = r;
                    foundColumn = c;
                    foundText = v.text();
                }
            }
    } else {
        s.forEachTextCell([&](int r, int c, const QString& text) {
            if (foundRow || r < row)
                return;
            if (text.contains(key, Qt::CaseInsensitive)) {
                foundRow = r;
                foundColumn = c;
                foundText = text;
            }
        });
    }
    if (!foundRow)
        return;
    // Unless the whole cell equals the key, only the key's first occurrence in the found cell is
    // replaced.
    if (detail::CellEquals(foundText, key))
        s.setValue(foundRow, foundColumn, value);
    else
        s.setValue(foundRow, foundColumn, CellValue::Text(replaced(foundText, key, value.toString(), false)));
}

int TExpXLSOLE::UsedRows() const { return IsOpen() ? book_->sheet(sheet_).usedRows() : 0; }

void TExpXLSOLE::DeleteRows(int first, int last)
{
    if (IsOpen())
        sheet().deleteRows(first, last);
}

void TExpXLSOLE::InsertRowCopies(int row, int count)
{
    if (IsOpen() && count > 0)
        sheet().insertRowCopies(row, count);
}

void TExpXLSOLE::CopyBlock(int first, int last, int columns, int count, int at)
{
    (void)columns;
    if (IsOpen() && count > 0)
        sheet().copyRows(first, last, count, at);
}

void TExpXLSOLE::PageBreakBefore(int row)
{
    if (IsOpen())
        sheet().addPageBreakBefore(row);
}

void TExpXLSOLE::SetCell(int row, int column, const CellValue& value)
{
    if (IsOpen())
        sheet().setValue(row, column, value);
}

void TExpXLSOLE::WriteRows(const XlsRows& rows)
{
    if (!IsOpen())
        return;
    workbook::Sheet& s = sheet();
    int row = detail::TakeDataRow(s);
    if (row == 0)
        return;
    const int n = rows.rowCount();
    if (n == 0) {
        // Markers would print as they are; the row keeps its formats and formulas.
        const int columns = s.usedColumns();
        for (int c = 1; c <= columns; ++c) {
            CellValue v = s.value(row, c);
            QString t = v.isText() ? v.text().trimmed() : QString();
            if (s.formula(row, c).isEmpty() &&
                (t.startsWith(QLatin1Char('#')) || t.compare(QStringLiteral("%NRCRT"), Qt::CaseInsensitive) == 0))
                s.clearCell(row, c);
        }
        return;
    }
    // "#NRCRT" is not a running number here: it is read as the marker of a column named NRCRT.
    auto cells = detail::MarkerCells(s, row, rows, {QStringLiteral("%NRCRT")});
    // The marker row itself becomes the first record and n - 1 copies go under it: a marker at row
    // 10 with 4 records fills rows 10 to 13.
    if (n > 1)
        s.insertRowCopies(row, n - 1);
    // Zeros always become empty cells here; zeroText_ is not consulted.
    detail::ZeroRule zero{true, {}};
    for (int i = 0; i < n; ++i)
        detail::FillRow(s, row + i, cells, rows, i, zero);
}

int TExpXLSOLE::WriteRowsIn(const XlsRows& rows, int first, int last)
{
    if (!IsOpen())
        return 0;
    workbook::Sheet& s = sheet();
    const int columns = std::max(templateColumns_, 1);
    const int row = detail::TakeDataRowIn(s, first, last, columns);
    if (row == 0)
        return 0;
    const int n = rows.rowCount();
    if (n == 0) {
        for (int c = 1; c <= columns; ++c) {
            CellValue v = s.value(row, c);
            QString t = v.isText() ? v.text().trimmed() : QString();
            if (s.formula(row, c).isEmpty() &&
                (t.startsWith(QLatin1Char('#')) || t.compare(QStringLiteral("%NRCRT"), Qt::CaseInsensitive) == 0))
                s.clearCell(row, c);
        }
        return 0;
    }
    auto cells = detail::MarkerCells(s, row, rows, {QStringLiteral("%NRCRT")}, columns);
    if (n > 1)
        s.insertRowCopies(row, n - 1);
    detail::ZeroRule zero{true, {}};
    for (int i = 0; i < n; ++i)
        detail::FillRow(s, row + i, cells, rows, i, zero);
    // The growth lets the caller shift later blocks: a block of rows 20 to 30 filled with 5
    // records now ends at row 34, and 4 is returned.
    return n - 1;
}

QString TExpXLSOLE::Finish(bool show)
{
    if (!IsOpen())
        return {};
    if (output_.isEmpty()) {
        ui::ShowMessage(QString::fromLatin1(kListNotSavedTitle), NoFreeNameText(folders_.temp), ui::BtnOk,
                        ui::KindEroare);
        book_->close();
        return {};
    }
    QDir().mkpath(QFileInfo(output_).absolutePath()); // a run without the start-up has no work folder yet
    // The book is closed whether or not the save succeeds, so a second Finish returns "".
    bool saved = book_->save(output_);
    book_->close();
    if (!saved) {
        ui::ShowMessage(QString::fromLatin1(kListNotSavedTitle), ListNotSavedText(output_), ui::BtnOk, ui::KindEroare);
        return {};
    }
    if (show)
        OpenList(output_);
    return output_;
}

} // namespace lirma::documents
