/*
 * Renders a ROL page in two forms. RolPageReport lays out a banded report with positions in
 * millimetres: a title band with the headings and assets, a two-row column header, a group header
 * keyed on GRUPA, a detail band with the document and four amounts, and a page-number footer. For
 * the workbook, SetupRolWorkbook prepares the ten-column A4 sheet, and WriteRolPage writes one
 * page starting at `row` and moves `row` past it, so several pages can follow one another in one
 * sheet. WrapWords breaks the assets text into lines for the workbook.
 */
#include "registers/rol_page_output.h"

#include "registers/register_texts.h"

#include "platform/workbook/xlsx_writer.h"

namespace lirma::registers {

namespace {

// Printable width in mm; the last amount column ends exactly there (171 + 19).
constexpr double kWidth = 190;
constexpr double kRow = 4.6;

// Columns of the detail band: left edge and width in mm.
struct Column {
    const char* field;
    double left, width;
};
constexpr Column kGroup{"GRUPA", 0, 60};
constexpr Column kDoc{"DOCJUS", 61, 52};
constexpr Column kAmounts[] = {{"DEBIT", 114, 18}, {"CREDIT", 133, 18}, {"SOLD", 152, 18}, {"MAJOR", 171, 19}};

// Spacer lines show empty amount cells instead of zeros.
QString Amount(const RolLine& l, int64_t value) { return l.spacer() ? QString() : QString::number(value); }

} // namespace

report::Report RolPageReport(const RolPage& page)
{
    report::Report r;
    r.title = text::PageTitle() + QStringLiteral(" ") + page.rol;
    r.margins = QMarginsF(12, 10, 8, 10);

    report::Font plain;
    report::Font bold;
    bold.bold = true;
    report::Font big = bold;
    big.points = 11;
    report::Font small;
    small.points = 8;

    report::Band& t = r.reportTitle;
    t.height = 37;
    t.add(report::Text({0, 0, 80, 6}, page.localityText, bold));
    t.add(report::Text({80, 0, 50, 6}, page.yearText, big, Qt::AlignCenter));
    t.add(report::Text({130, 0, kWidth - 130, 6}, page.rolText, big, Qt::AlignRight | Qt::AlignVCenter));
    t.add(report::Text({0, 8, 24, 5}, text::Taxpayer(), plain));
    t.add(report::Text({25, 8, 100, 5}, page.name, bold));
    t.add(report::Text({127, 8, kWidth - 127, 5}, page.cnpText, plain, Qt::AlignRight | Qt::AlignVCenter));
    t.add(report::Text({0, 14, 24, 5}, text::Address(), plain));
    t.add(report::Text({25, 14, kWidth - 25, 5}, page.address, plain));
    t.add(report::Wrapped(report::Text({0, 20, kWidth, 16}, page.assets, small, Qt::AlignLeft | Qt::AlignTop)));

    report::Band& h = r.columnHeader;
    // Two caption rows, plus room for the rule lines above and below them.
    h.height = 2 * kRow + 2;
    h.add(report::Line({0, 0.3}, {kWidth, 0.3}));
    h.add(report::Text({kGroup.left, 0.5, kGroup.width, kRow}, text::KindCaption(), bold));
    h.add(report::Text({kGroup.left, 0.5 + kRow, kGroup.width, kRow}, text::TaxCaption(), bold));
    h.add(report::Text({kDoc.left, 0.5, kDoc.width, kRow}, text::DocumentCaption1(), bold));
    h.add(report::Text({kDoc.left, 0.5 + kRow, kDoc.width, kRow}, text::DocumentCaption2(), bold));
    const QString captions[] = {text::DebitCaption(), text::CreditCaption(), text::BalanceCaption(),
                                text::PenaltyCaption()};
    for (size_t i = 0; i < std::size(kAmounts); ++i)
        h.add(report::Text({kAmounts[i].left, 0.5 + kRow, kAmounts[i].width, kRow}, captions[i], bold,
                           Qt::AlignRight | Qt::AlignVCenter));
    h.add(report::Line({0, 2 * kRow + 1.5}, {kWidth, 2 * kRow + 1.5}));

    r.groupField = QStringLiteral("GRUPA");
    r.groupHeader.height = kRow + 1;
    // The group name spans from the left edge to the document column's right edge (113 mm), since
    // the detail band has no group column.
    r.groupHeader.add(report::Field({kGroup.left, 1, kDoc.left + kDoc.width, kRow}, kGroup.field, bold));

    r.detail.height = kRow;
    r.detail.add(report::Field({kDoc.left, 0, kDoc.width, kRow}, kDoc.field, plain));
    for (const Column& c : kAmounts)
        r.detail.add(report::Field({c.left, 0, c.width, kRow}, c.field, plain, Qt::AlignRight | Qt::AlignVCenter));

    r.pageFooter.height = 6;
    r.pageFooter.add(report::PageNumber({0, 0, kWidth, 6}, small));

    // These column names must match the field names used by the bands and by groupField.
    r.rows = report::Rows({"GRUPA", "DOCJUS", "DEBIT", "CREDIT", "SOLD", "MAJOR"});
    for (const RolLine& l : page.lines)
        r.rows.add({l.GRUPA, l.spacer() ? QString() : l.DOCJUS, Amount(l, l.DEBIT), Amount(l, l.CREDIT),
                    Amount(l, l.SOLD), Amount(l, l.MAJOR)});
    return r;
}

// Words are filled greedily into lines of at most `width` characters, and runs of spaces are
// dropped. A longer word first flushes the current line, then is cut into pieces of `width`. For
// example, width 5 and "abcdefgh ij" give "abcde", "fgh" and "ij"; an empty text gives no lines.
QStringList WrapWords(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (word.size() > width) {
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << word.left(width);
            word = word.mid(width);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += QLatin1Char(' ') + word;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void SetupRolWorkbook(workbook::XlsxWriter& book)
{
    book.setMargins(0.6, 0.4, 0.3, 0.4);
    book.setHeaderFooter({}, {});
    book.setPaperA4();
    book.fitToPageWidth();
    // Widths for the sheet's columns 1 to 10, which are 1-based in setColumnWidth.
    const double widths[] = {12, 12, 13, 11, 12, 13, 10, 10, 10, 10};
    for (int c = 0; c < 10; ++c)
        book.setColumnWidth(c + 1, widths[c]);
}

void WriteRolPage(workbook::XlsxWriter& book, const RolPage& page, int& row)
{
    using workbook::CellStyle;
    CellStyle small;
    small.size = 8;
    CellStyle normal;
    CellStyle bold = normal.withBold();

    // Heading rows R to R+3, then one empty row, then the asset lines from R+5.
    const int R = row;
    book.writeText(R, 1, page.localityText, bold);
    book.writeText(R, 10, text::RolNumberCell(), normal.withAlign(CellStyle::Align::Right));
    book.writeText(R + 1, 10, page.rol, bold.withAlign(CellStyle::Align::Right));
    book.writeText(R + 2, 2, text::TaxpayerCell(), normal);
    book.writeText(R + 2, 4, page.name + QStringLiteral("        ") + page.cnpText, bold);
    book.writeText(R + 3, 2, text::AddressCell(), normal);
    book.writeText(R + 3, 4, page.address, normal);
    int r = R + 5;
    for (const QString& line : WrapWords(page.assets, kAssetsWrapWidth))
        book.writeText(r++, 1, line, small);

    // Blank cells across all ten columns draw the header's borders over the full width, and the
    // captions are then written with the same styles.
    const CellStyle top = small.withBold().withBorders(workbook::BorderTop);
    const CellStyle bottom = small.withBold().withBorders(workbook::BorderBottom);
    for (int c = 1; c <= 10; ++c) {
        book.writeBlank(r, c, top);
        book.writeBlank(r + 1, c, bottom);
    }
    book.writeText(r, 1, text::KindCaption(), top);
    book.writeText(r, 4, text::DocumentCaption1(), top);
    book.writeText(r + 1, 1, text::TaxCaption(), bottom);
    book.writeText(r + 1, 4, text::DocumentCaption2(), bottom);
    book.writeText(r + 1, 7, text::DebitCaption(), bottom.withAlign(CellStyle::Align::Right));
    book.writeText(r + 1, 8, text::CreditCaption(), bottom.withAlign(CellStyle::Align::Right));
    book.writeText(r + 1, 9, text::BalanceCaption(), bottom.withAlign(CellStyle::Align::Right));
    book.writeText(r + 1, 10, text::PenaltyCellCaption(), bottom.withAlign(CellStyle::Align::Right));
    r += 2;

    QString group;
    bool first = true;
    // With no printed lines `last` stays on the second header row, so the next page starts two
    // rows below it.
    int last = r - 1;
    for (const RolLine& l : page.lines) {
        if (l.spacer())
            continue;
        // Spacers are skipped, so the group name is written only on the first printed line of each
        // group.
        if (first || l.GRUPA != group)
            book.writeText(r, 1, l.GRUPA, small.withBold());
        first = false;
        group = l.GRUPA;
        book.writeText(r, 4, l.DOCJUS, small);
        const int64_t amounts[] = {l.DEBIT, l.CREDIT, l.SOLD, l.MAJOR};
        // Zero amounts are left as empty cells.
        for (int i = 0; i < 4; ++i)
            if (amounts[i] != 0)
                book.writeInteger(r, 7 + i, amounts[i], small);
        last = r++;
    }
    // One empty row is left before the next page.
    row = last + 2;
}

} // namespace lirma::registers
