// A small banded report: bands of fixed height laid out down the pages over a list of data rows, painted
// with QPainter. The same painting serves the printer, the print preview and PDF files, so what the user
// previews is what comes out of the printer.
//
// Layout of a page: the title band (first page only), the page header, the column header, then detail
// bands (one per data row, with the group header and footer around each run of rows of equal group
// value), the summary after the last row, and the page footer at the bottom of every page. A band that
// does not fit below the previous one starts a new page. Positions and sizes are in millimetres, relative
// to the band's top left corner inside the page margins.
#pragma once

#include "platform/base/decimal.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace lirma::ui {
struct PrintJob;
}

namespace lirma::report {

// The data: named fields and rows of texts (numbers written with "." as decimal separator).
class Rows {
public:
    Rows() = default;
    explicit Rows(QStringList fields) : fields_(std::move(fields)) {}

    const QStringList& fields() const { return fields_; }
    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    // Appends a row; missing trailing values are "".
    void add(QStringList values);
    // The value of a field (name without regard to case); "" for an unknown field or row.
    QString value(int row, const QString& field) const;
    // The field as a number; 0 for a blank or unreadable value.
    base::Decimal number(int row, const QString& field) const;

private:
    QStringList fields_;
    std::vector<QStringList> rows_;
};

// Where a value is being painted: the row of a detail or group band, the rows a sum runs over, the page.
struct Context {
    const Rows* rows = nullptr;
    int row = -1;  // current data row; -1 in bands that have none
    int first = 0; // rows summed: [first, last)
    int last = 0;
    int page = 1; // from 1
    int pageCount = 1;

    QString value(const QString& field) const { return rows && row >= 0 ? rows->value(row, field) : QString(); }
    base::Decimal sum(const QString& field) const;
};

// "Pagina N din M".
QString PageOfPages(int page, int pageCount);
// A number with `decimals` decimals and "." as decimal separator; with `groupThousands` the thousands are
// separated by a space ("1 234 567.50"). Halves round away from zero.
QString FormatNumber(const base::Decimal& value, int decimals, bool groupThousands = false);

struct Font {
    QString family = QStringLiteral("Liberation Sans");
    double points = 9;
    bool bold = false;
    bool italic = false;
};

// One thing drawn in a band.
struct Item {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF box; // mm; a line runs from the top left to the bottom right corner
    // Text: what to write, computed when painted.
    std::function<QString(const Context&)> text;
    Font font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;  // break into lines inside the box (always clipped to the box)
    double penMm = 0.2; // lines and boxes
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill;  // boxes: filled when valid
    QImage image; // scaled into the box, keeping its proportions
    // When set, the item is drawn only where it answers true.
    std::function<bool(const Context&)> visibleWhen;
};

// Builders of items.
Item Text(QRectF box, const QString& text, Font font = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
Item Field(QRectF box, const QString& field, Font font = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The field of the current row as a number.
Item Number(QRectF box, const QString& field, int decimals = 0, Font font = {},
            Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// The sum of a field over the rows of the band (every row in the summary, the group's rows in its footer).
Item Sum(QRectF box, const QString& field, int decimals = 0, Font font = {},
         Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
Item Computed(QRectF box, std::function<QString(const Context&)> text, Font font = {},
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// "Pagina N din M".
Item PageNumber(QRectF box, Font font = {}, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
Item Line(QPointF from, QPointF to, double penMm = 0.2, Qt::PenStyle style = Qt::SolidLine);
Item Box(QRectF box, double penMm = 0.2, QColor fill = {});
Item Image(QRectF box, QImage image);
// Wrapping text in a box.
Item Wrapped(Item item);

struct Band {
    double height = 0; // mm; 0 = the band is absent
    std::vector<Item> items;

    bool present() const { return height > 0; }
    Band& add(Item item)
    {
        items.push_back(std::move(item));
        return *this;
    }
};

struct Report {
    QString title; // document name of the print job
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm

    Band reportTitle;   // first page only, at its top
    Band pageHeader;    // top of every page (below the title on the first)
    Band columnHeader;  // below the page header on every page that has detail rows
    Band detail;        // one per row
    QString groupField; // a group is a run of rows with the same value of this field
    Band groupHeader;
    Band groupFooter;
    Band summary;    // after the last row
    Band pageFooter; // bottom of every page

    Rows rows;

    QPageLayout pageLayout() const;
};

// One band placed on a page.
struct Placed {
    const Band* band = nullptr;
    double top = 0; // mm from the top of the printable area
    int row = -1;
    int first = 0, last = 0;
};

struct Page {
    std::vector<Placed> bands;
};

// The pages of a report on a printable area `height` mm tall. A band taller than a whole page is put
// alone on a page and clipped.
std::vector<Page> Layout(const Report& report, double height);

// A report ready for output.
class Document {
public:
    explicit Document(Report report) : report_(std::move(report)) {}

    const Report& report() const { return report_; }
    // Pages on the report's own paper.
    int pageCount() const;
    // Paints every page on the device (its own page layout is set to the report's). False when the
    // device could not be painted on.
    bool paint(QPagedPaintDevice& device) const;
    // False when the file could not be written.
    bool writePdf(const QString& path) const;
    // The job for the interaction service: ui::interaction().preview(doc.printJob()) or .print(...).
    ui::PrintJob printJob() const;

private:
    Report report_;
};

// Many reports in one print job (one taxpayer's page after another): each report starts on a new
// page, with its own title band and its own page numbers. The reports are made one at a time while
// the job is painted, so a job of thousands of documents never holds more than one in memory. They
// all take the page layout of the sequence.
struct Sequence {
    QString title;
    QPageLayout layout;
    int count = 0;
    // Report `index` (0 .. count - 1).
    std::function<Report(int index)> make;
    // Called after each report is painted with the number painted so far; false stops the job, which
    // then counts as failed.
    std::function<bool(int done)> afterEach;

    // Paints every report; false when the device failed or the job was stopped.
    bool paint(QPagedPaintDevice& device) const;
    // False when the file could not be written or the job was stopped.
    bool writePdf(const QString& path) const;
    ui::PrintJob printJob() const;
};

} // namespace lirma::report
