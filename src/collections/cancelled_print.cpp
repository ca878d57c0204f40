/*
 * Builds the printed list of cancelled documents as a banded report and turns it into a print job.
 * CancelledListReport lays out a title band with the town hall and unit name, and a column header
 * and detail band both driven by the one kColumns table. It adds a summary band that totals SUMA
 * and a footer with the page number, then fills the report's rows with one text record per
 * document. CancelledListJob only wraps that report, so layout changes belong in
 * CancelledListReport.
 */
#include "collections/cancelled_print.h"

#include "collections/cancellation_texts.h"

namespace lirma::collections {

namespace {

// Columns of the list: field, left edge and width in mm of the 190 mm printable width.
struct Column {
    // Name of the row field the detail cell reads; the same names are declared, in the same order,
    // by report::Rows below.
    const char* field;
    double left, width;
    // Selects right alignment and a report::Number cell instead of a left-aligned text Field.
    bool number;
};
// Titles are taken by position from CancelledColumns, so this order must match that list and the
// Rows fields; for example SUMA spans 99 to 116 mm, leaving a 1 to 3 mm gap before the next
// column.
constexpr Column kColumns[] = {
    {"DOCJUS", 0, 52, false}, {"SATUL", 53, 30, false},  {"ROL", 84, 14, false},
    {"SUMA", 99, 17, true},   {"NUMEP", 119, 44, false}, {"INCANUME", 164, 26, false},
};
constexpr double kWidth = 190;
// Row height in mm; the header band is one mm taller so its underline at 6.0 mm fits inside it.
constexpr double kRow = 5.5;

} // namespace

report::Report CancelledListReport(const std::vector<CancelledDocument>& rows, const QString& unitName)
{
    report::Report r;
    r.title = canceltext::CancelledCaption();
    // Left 12 plus the 190 mm width plus right 8 gives 210 mm, the width of an A4 page.
    r.margins = QMarginsF(12, 10, 8, 10);

    report::Font bold;
    bold.bold = true;
    report::Font heading = bold;
    heading.points = 13;

    r.reportTitle.height = 18;
    // The unit name is appended directly to the town hall text, with no separator added here.
    r.reportTitle.add(report::Text({0, 0, kWidth, 6}, canceltext::TownHall() + unitName, bold));
    r.reportTitle.add(report::Text({0, 7, kWidth, 9}, canceltext::CancelledCaption(), heading, Qt::AlignCenter));

    const QStringList titles = canceltext::CancelledColumns();
    r.columnHeader.height = kRow + 1;
    r.detail.height = kRow;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        const Column& c = kColumns[i];
        const QRectF box(c.left, 0, c.width, kRow);
        const Qt::Alignment align = (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Indexes the titles by column position, so CancelledColumns must return at least six
        // entries.
        r.columnHeader.add(report::Text(box, titles[int(i)], bold, align));
        r.detail.add(c.number ? report::Number(box, c.field) : report::Field(box, c.field, {}, align));
    }
    r.columnHeader.add(report::Line({0, kRow + 0.5}, {kWidth, kRow + 0.5}));

    // Index 3 is the SUMA entry, so the total sits exactly under its column; reordering kColumns
    // requires changing this index.
    const Column& sum = kColumns[3];
    r.summary.height = kRow + 2;
    r.summary.add(report::Line({0, 0.5}, {kWidth, 0.5}));
    r.summary.add(report::Text({0, 1.5, 50, kRow}, canceltext::PrintTotal(), bold));
    r.summary.add(report::Sum({sum.left, 1.5, sum.width, kRow}, sum.field, 0, bold));

    r.pageFooter.height = 6;
    r.pageFooter.add(report::PageNumber({0, 0, kWidth, 6}));

    r.rows = report::Rows({"DOCJUS", "SATUL", "ROL", "SUMA", "NUMEP", "INCANUME"});
    for (const CancelledDocument& d : rows)
        r.rows.add({d.DOCJUS, d.SATUL, d.ROL, QString::number(d.SUMA), d.NUMEP, d.INCANUME});
    return r;
}

ui::PrintJob CancelledListJob(const std::vector<CancelledDocument>& rows, const QString& unitName)
{
    // Rebuilds the whole report on every call.
    return report::Document(CancelledListReport(rows, unitName)).printJob();
}

} // namespace lirma::collections
