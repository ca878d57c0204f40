/*
 * Builds banded reports and outputs them page by page on any QPagedPaintDevice. Each text item is
 * a closure that reads a Context, so values, sums and page numbers are worked out only at paint
 * time. Layout assigns bands to pages in millimetres, then Painter converts those millimetres to
 * device units and draws each item. Document paints one report and Sequence paints many one after
 * another; both first set the page layout on the device, then take the paint area from it, lay out
 * against that area's height and paint.
 */
#include "platform/report/report.h"

#include "platform/interaction/interaction.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstdlib>

namespace lirma::report {

namespace {
// Layout arithmetic is in millimetres with binary fractions; a band that fits exactly must not be
// pushed to the next page by rounding.
constexpr double kEpsilon = 1e-6;
} // namespace

// --- data ---

void Rows::add(QStringList values)
{
    // Short rows are padded so every field name has a slot, e.g. with fields {a, b, c}, add({"1"})
    // stores {"1", "", ""}.
    while (values.size() < fields_.size())
        values << QString();
    rows_.push_back(std::move(values));
}

QString Rows::value(int row, const QString& field) const
{
    if (row < 0 || row >= size())
        return {};
    int column = -1;
    // When two fields share a name apart from case, the first one wins.
    for (int i = 0; i < fields_.size() && column < 0; ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            column = i;
    if (column < 0 || column >= rows_[size_t(row)].size())
        return {};
    return rows_[size_t(row)][column];
}

base::Decimal Rows::number(int row, const QString& field) const
{
    // Surrounding spaces are trimmed before parsing; anything that still does not parse counts as
    // a default Decimal.
    return base::Decimal::parse(QStringView(value(row, field).trimmed())).value_or(base::Decimal());
}

base::Decimal Context::sum(const QString& field) const
{
    base::Decimal total;
    if (!rows)
        return total;
    // The range is half-open, so first == last gives a default Decimal.
    for (int r = first; r < last; ++r)
        total += rows->number(r, field);
    return total;
}

QString PageOfPages(int page, int pageCount) { return QStringLiteral("Pagina %1 din %2").arg(page).arg(pageCount); }

QString FormatNumber(const base::Decimal& value, int decimals, bool groupThousands)
{
    // step is 10^(Places - decimals), the number of stored units dropped; if Decimal kept 4
    // places, decimals 2 gives step 100.
    decimals = std::clamp(decimals, 0, base::Decimal::Places);
    int64_t step = 1;
    for (int i = decimals; i < base::Decimal::Places; ++i)
        step *= 10;
    const int64_t units = value.units();
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic, so negating the most negative units value
    // does not overflow.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    // Rounding is done on the magnitude and the sign is put back later, so halves go away from
    // zero: with 4 places, 123450 units and 2 decimals give (123450 + 50) / 100 = 1235, printed
    // "12.35".
    const uint64_t rounded = (magnitude + uint64_t(step) / 2) / uint64_t(step); // half away from zero
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString whole = QString::number(rounded / scale);
    if (groupThousands)
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(' '));
    // A value that rounds to zero loses its minus sign, so -0.004 with 2 decimals prints "0.00".
    QString out = (negative && rounded != 0 ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        out += QLatin1Char('.') + QString::number(rounded % scale).rightJustified(decimals, QLatin1Char('0'));
    return out;
}

// --- items ---

Item Text(QRectF box, const QString& text, Font font, Qt::Alignment align)
{
    // Every text builder goes through Computed; the fixed text is copied into the closure.
    return Computed(
        box, [text](const Context&) { return text; }, std::move(font), align);
}

Item Field(QRectF box, const QString& field, Font font, Qt::Alignment align)
{
    return Computed(
        box, [field](const Context& c) { return c.value(field); }, std::move(font), align);
}

Item Number(QRectF box, const QString& field, int decimals, Font font, Qt::Alignment align)
{
    return Computed(
        box,
        [field, decimals](const Context& c) {
            // Bands without a current row (row -1) show nothing here instead of a zero.
            if (!c.rows || c.row < 0)
                return QString();
            return FormatNumber(c.rows->number(c.row, field), decimals);
        },
        std::move(font), align);
}

Item Sum(QRectF box, const QString& field, int decimals, Font font, Qt::Alignment align)
{
    // The rows summed are the band's [first, last), which Layout sets per placed band.
    return Computed(
        box, [field, decimals](const Context& c) { return FormatNumber(c.sum(field), decimals); }, std::move(font),
        align);
}

Item Computed(QRectF box, std::function<QString(const Context&)> text, Font font, Qt::Alignment align)
{
    Item item;
    item.kind = Item::Kind::Text;
    item.box = box;
    item.text = std::move(text);
    item.font = std::move(font);
    item.align = align;
    return item;
}

Item PageNumber(QRectF box, Font font, Qt::Alignment align)
{
    return Computed(
        box, [](const Context& c) { return PageOfPages(c.page, c.pageCount); }, std::move(font), align);
}

Item Line(QPointF from, QPointF to, double penMm, Qt::PenStyle style)
{
    Item item;
    item.kind = Item::Kind::Line;
    // A line keeps its end points as the box corners; Painter draws from topLeft() to
    // bottomRight().
    item.box = QRectF(from, to);
    item.penMm = penMm;
    item.penStyle = style;
    return item;
}

Item Box(QRectF box, double penMm, QColor fill)
{
    Item item;
    item.kind = Item::Kind::Box;
    item.box = box;
    item.penMm = penMm;
    item.fill = fill;
    return item;
}

Item Image(QRectF box, QImage image)
{
    Item item;
    item.kind = Item::Kind::Image;
    item.box = box;
    item.image = std::move(image);
    return item;
}

Item Wrapped(Item item)
{
    item.wrap = true;
    return item;
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(QPageSize(pageSize), orientation, margins, QPageLayout::Millimeter);
}

// --- layout ---

std::vector<Page> Layout(const Report& r, double height)
{
    // Bands are placed top-down; y is the next free position in millimetres on the current page.
    std::vector<Page> pages;
    const int n = r.rows.size();
    // The page footer is not placed by Layout; its height is only kept free at the bottom.
    const double bottom = height - (r.pageFooter.present() ? r.pageFooter.height : 0);
    double y = 0;
    double contentTop = 0; // below the headers of the current page

    // Pages keep pointers to the bands of `r`, so the report has to outlive the pages returned.
    auto place = [&](const Band& band, int row, int first, int last) {
        pages.back().bands.push_back({&band, y, row, first, last});
        y += band.height;
    };
    // Headers are placed without a fit check; the title only on the first page, the column header
    // only when asked for.
    auto newPage = [&](bool withColumns) {
        pages.emplace_back();
        y = 0;
        if (pages.size() == 1 && r.reportTitle.present())
            place(r.reportTitle, -1, 0, n);
        if (r.pageHeader.present())
            place(r.pageHeader, -1, 0, n);
        if (withColumns && r.columnHeader.present())
            place(r.columnHeader, -1, 0, n);
        contentTop = y;
    };
    // Places a band, on a new page when it (and `keepWith` mm after it) does not fit; a page that holds
    // nothing but headers takes the band anyway.
    auto fit = [&](const Band& band, int row, int first, int last, double keepWith, bool withColumns) {
        if (!band.present())
            return;
        // A new page is started only if the band overflows and the page holds more than headers.
        // E.g. bottom 270, y 265 and a 10 mm band give 275 > 270, so it moves on; a band taller
        // than the whole page is then placed regardless and overflows.
        if (y + band.height + keepWith > bottom + kEpsilon && y > contentTop + kEpsilon)
            newPage(withColumns);
        place(band, row, first, last);
    };

    // The first page gets a column header only if there are rows to list.
    newPage(n > 0);
    int groupEnd = 0;
    for (int i = 0; i < n; ++i) {
        if (!r.groupField.isEmpty() && i == groupEnd) {
            // groupEnd is pushed to the first row whose group value differs: keys A, A, B give
            // groupEnd 2 at i 0. The header is kept together with one detail band's height so it
            // is not left alone at the page bottom.
            groupEnd = i + 1;
            const QString key = r.rows.value(i, r.groupField);
            while (groupEnd < n && r.rows.value(groupEnd, r.groupField) == key)
                ++groupEnd;
            fit(r.groupHeader, i, i, groupEnd, r.detail.height, true);
        }
        fit(r.detail, i, i, i + 1, 0, true);
        if (!r.groupField.isEmpty() && i + 1 == groupEnd) {
            int groupStart = i;
            // At the group's last row, the loop walks back to its first row so the footer sums
            // [groupStart, groupEnd).
            while (groupStart > 0 && r.rows.value(groupStart - 1, r.groupField) == r.rows.value(i, r.groupField))
                --groupStart;
            fit(r.groupFooter, i, groupStart, groupEnd, 0, true);
        }
    }
    // The summary is laid out without columns, so a page it spills onto gets no column header; it
    // sums every row.
    fit(r.summary, -1, 0, n, 0, false);
    return pages;
}

// --- painting ---

namespace {

// Draws bands on a device; sx_ and sy_ are device units per millimetre, from the device size
// divided by the paint area.
class Painter {
public:
    Painter(QPainter& p, QPaintDevice& device, QSizeF areaMm)
        : p_(p), device_(device), sx_(device.width() / areaMm.width()), sy_(device.height() / areaMm.height())
    {}

    void band(const Band& band, double top, const Context& c)
    {
        for (const Item& item : band.items) {
            if (item.visibleWhen && !item.visibleWhen(c))
                continue;
            // Item positions are relative to the band, so the band's top is added before scaling.
            const QRectF r(item.box.x() * sx_, (top + item.box.y()) * sy_, item.box.width() * sx_,
                           item.box.height() * sy_);
            switch (item.kind) {
            case Item::Kind::Text:
                text(item, r, item.text ? item.text(c) : QString());
                break;
            case Item::Kind::Line:
                p_.setPen(pen(item));
                p_.drawLine(r.topLeft(), r.bottomRight());
                break;
            case Item::Kind::Box:
                // A box with no pen width is drawn without an outline; the brush is reset
                // afterwards so later shapes stay unfilled.
                p_.setPen(item.penMm > 0 ? pen(item) : QPen(Qt::NoPen));
                p_.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                p_.drawRect(r);
                p_.setBrush(Qt::NoBrush);
                break;
            case Item::Kind::Image:
                if (!item.image.isNull()) {
                    // The image keeps its proportions and is anchored at the box's top left
                    // corner.
                    const QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p_.drawImage(QRectF(r.topLeft(), size), item.image);
                }
                break;
            }
        }
    }

private:
    QPen pen(const Item& item) const
    {
        // The pen is at least one device unit wide, so hairlines still show at low resolutions.
        QPen pen(Qt::black, std::max(item.penMm * sx_, 1.0));
        pen.setStyle(item.penStyle);
        return pen;
    }

    // Text cut to what fits whole in the box: clipped characters and lines are left out of the page
    // altogether, not merely hidden, so no text lies outside its box.
    void text(const Item& item, const QRectF& r, const QString& value)
    {
        if (value.isEmpty())
            return;
        QFont font(item.font.family);
        font.setPointSizeF(item.font.points);
        font.setBold(item.font.bold);
        font.setItalic(item.font.italic);
        const QFontMetricsF metrics(font, &device_);
        QStringList lines;
        if (item.wrap) {
            // Each newline-separated paragraph is wrapped separately to the box width, breaking
            // inside a word only when it cannot fit on its own.
            for (const QString& paragraph : value.split(QLatin1Char('\n'))) {
                QTextLayout layout(paragraph, font, &device_);
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(r.width());
                    lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
                }
                layout.endLayout();
            }
            // room is the number of whole lines that fit: a box 40 units tall with 10-unit line
            // spacing holds 4. At least one line is kept even when none fits.
            const int room = std::max(0, int(std::floor(r.height() / metrics.lineSpacing() + kEpsilon)));
            if (lines.size() > room)
                lines = lines.mid(0, std::max(room, 1));
        } else {
            lines << value;
        }
        // Lines that are still too wide, wrapped or not, lose characters from the end until they
        // fit.
        for (QString& line : lines)
            while (!line.isEmpty() && metrics.horizontalAdvance(line) > r.width() + kEpsilon)
                line.chop(1);

        p_.setFont(font);
        p_.setPen(Qt::black);
        const double blockHeight = lines.size() * metrics.lineSpacing();
        double y = r.top();
        // Vertical alignment moves the whole block of lines; without it the text starts at the top
        // of the box.
        if (item.align & Qt::AlignVCenter)
            y = r.top() + (r.height() - blockHeight) / 2;
        else if (item.align & Qt::AlignBottom)
            y = r.bottom() - blockHeight;
        p_.save();
        // The clip has one unit of slack so glyph edges on the box border are not cut.
        p_.setClipRect(r.adjusted(-1, -1, 1, 1));
        for (const QString& line : lines) {
            const QRectF lineBox(r.left(), y, r.width(), metrics.lineSpacing());
            // Each line is placed in its own line-tall box, centred vertically there, with the
            // item's horizontal alignment.
            p_.drawText(lineBox, int(item.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                        line);
            y += metrics.lineSpacing();
        }
        p_.restore();
    }

    QPainter& p_;
    QPaintDevice& device_;
    double sx_;
    double sy_;
};

} // namespace

int Document::pageCount() const
{
    // Counts pages by laying out again on the report's own paper, not on any device's.
    return int(Layout(report_, report_.pageLayout().paintRect(QPageLayout::Millimeter).height()).size());
}

namespace {

// Paints the pages of one report from the device's current page on; `fresh` tells whether that
// page is still empty (the first report of a job), otherwise a new page is started first.
bool PaintPages(const Report& report, QPagedPaintDevice& device, QPainter& painter, const QSizeF& area, bool& fresh)
{
    // count is per report, so page numbers restart with each report painted here.
    Painter out(painter, device, area);
    const std::vector<Page> pages = Layout(report, area.height());
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        // Every page except the very first of the job needs newPage(); fresh is shared across
        // reports, so each report starts on a new page.
        if (!fresh && !device.newPage())
            return false;
        fresh = false;
        for (const Placed& placed : pages[size_t(p)].bands) {
            Context c{&report.rows, placed.row, placed.first, placed.last, p + 1, count};
            out.band(*placed.band, placed.top, c);
        }
        if (report.pageFooter.present()) {
            Context c{&report.rows, -1, 0, report.rows.size(), p + 1, count};
            // The footer is painted at a fixed place at the bottom of the area, with every row in
            // its sum range.
            out.band(report.pageFooter, area.height() - report.pageFooter.height, c);
        }
    }
    return true;
}

} // namespace

bool Document::paint(QPagedPaintDevice& device) const
{
    // The layout is set before reading the paint area, since that area sets both the page breaks
    // and the scale.
    device.setPageLayout(report_.pageLayout());
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
    if (area.isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    bool fresh = true;
    // The painter is ended on failure as well, so the device is not left mid-job.
    if (!PaintPages(report_, device, painter, area, fresh)) {
        painter.end();
        return false;
    }
    return painter.end();
}

bool Sequence::paint(QPagedPaintDevice& device) const
{
#ifdef __GLIBC__
    // Each page's buffers of the PDF engine are made and freed again; by default the allocator gives
    // that memory back to the system at every page and takes it again at the next (a third of the
    // time of a register of thousands of pages went to page faults). Keep it for the next page.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Large blocks stay on the heap instead of being mapped and unmapped per page.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    device.setPageLayout(layout);
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
    // Without a report maker there is nothing to paint, and the job counts as failed.
    if (area.isEmpty() || !make)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    bool fresh = true;
    for (int i = 0; i < count; ++i) {
        // Reports are made one at a time by index; afterEach gets the number done so far, and
        // false from it ends the job as failed.
        if (!PaintPages(make(i), device, painter, area, fresh) || (afterEach && !afterEach(i + 1))) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool Sequence::writePdf(const QString& path) const
{
    bool painted = false;
    {
        // The writer lives in its own scope so the file is finished before its size is checked.
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Lirma"));
        // At 600 dots per inch the painter scale is about 23.6 device units per millimetre.
        writer.setResolution(600);
        painted = paint(writer);
    }
    // An empty file counts as a failure even when painting reported success.
    return painted && QFileInfo(path).size() > 0;
}

ui::PrintJob Sequence::printJob() const
{
    ui::PrintJob job;
    job.title = title;
    job.layout = layout;
    // The job keeps its own copy of the sequence, so it can run after this object is gone.
    job.paint = [sequence = *this](QPagedPaintDevice& device) { return sequence.paint(device); };
    return job;
}

bool Document::writePdf(const QString& path) const
{
    bool painted = false;
    {
        QPdfWriter writer(path);
        writer.setTitle(report_.title);
        writer.setCreator(QStringLiteral("Lirma"));
        writer.setResolution(600);
        painted = paint(writer);
    }
    return painted && QFileInfo(path).size() > 0;
}

ui::PrintJob Document::printJob() const
{
    ui::PrintJob job;
    job.title = report_.title;
    job.layout = report_.pageLayout();
    // The report is copied into the job and a Document is made from it at each paint.
    job.paint = [report = report_](QPagedPaintDevice& device) { return Document(report).paint(device); };
    return job;
}

} // namespace lirma::report
