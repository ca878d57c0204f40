// The ROL page on paper (the banded report) and in a workbook (rows written from a counter, one
// page under another).
#pragma once

#include "registers/rol_page.h"

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

namespace lirma::workbook {
class XlsxWriter;
}

namespace lirma::registers {

// The page as a report: title band with the taxpayer, column captions, a group band per tax group
// and one detail line per page line.
report::Report RolPageReport(const RolPage& page);

// Characters per row of the assets text in the workbook: the width of the ten columns.
inline constexpr int kAssetsWrapWidth = 110;
// The text broken at word boundaries into lines of at most `width` characters (a longer word is cut).
QStringList WrapWords(const QString& text, int width);

// The page setup of a register workbook: margins, empty header and footer, the ten column widths.
void SetupRolWorkbook(workbook::XlsxWriter& book);
// Writes the page from row `row` on and leaves `row` on the page's last row + 2.
void WriteRolPage(workbook::XlsxWriter& book, const RolPage& page, int& row);

} // namespace lirma::registers
