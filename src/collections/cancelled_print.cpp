#include "collections/cancelled_print.h"

#include "collections/cancellation_texts.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace lirma::collections {

namespace {

// Column widths in parts of the page width, in the order of the list's columns.
constexpr double kWidths[] = {0.27, 0.15, 0.07, 0.09, 0.27, 0.15};
constexpr int kColumns = 6;

} // namespace

bool PaintCancelledList(QPagedPaintDevice& device, const std::vector<CancelledDocument>& rows, const QString& unitName)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double mm = device.logicalDpiY() / 25.4;
    const QRectF page(0, 0, device.width(), device.height());
    const double rowHeight = 6 * mm;
    QFont normal(QStringLiteral("Liberation Sans"));
    normal.setPointSizeF(9);
    QFont bold = normal;
    bold.setBold(true);
    QFont big = bold;
    big.setPointSizeF(13);

    std::vector<double> left(kColumns + 1, 0);
    for (int c = 0; c < kColumns; ++c)
        left[size_t(c + 1)] = left[size_t(c)] + kWidths[c] * page.width();
    auto cell = [&](int c, double top, const QString& text, bool number) {
        const QRectF r(left[size_t(c)] + mm, top, left[size_t(c + 1)] - left[size_t(c)] - 2 * mm, rowHeight);
        p.drawText(r, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), text);
    };
    const QStringList titles = canceltext::CancelledColumns();
    auto header = [&](double top) {
        p.setFont(bold);
        for (int c = 0; c < kColumns; ++c)
            cell(c, top, titles[c], c == 3);
        p.drawLine(QPointF(0, top + rowHeight), QPointF(page.width(), top + rowHeight));
        p.setFont(normal);
        return top + rowHeight + mm;
    };
    const double footerTop = page.height() - rowHeight;
    int pageNumber = 1;
    auto footer = [&] {
        p.setFont(normal);
        p.drawText(QRectF(0, footerTop, page.width(), rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   canceltext::PrintPage().arg(pageNumber));
    };

    p.setFont(bold);
    p.drawText(QRectF(0, 0, page.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               canceltext::TownHall() + unitName);
    p.setFont(big);
    p.drawText(QRectF(0, rowHeight, page.width(), 2 * rowHeight), Qt::AlignCenter, canceltext::CancelledCaption());
    double top = header(3.5 * rowHeight);
    int64_t total = 0;
    for (const CancelledDocument& d : rows) {
        if (top + rowHeight > footerTop) {
            footer();
            if (!device.newPage())
                return false;
            ++pageNumber;
            top = header(0);
        }
        cell(0, top, d.DOCJUS, false);
        cell(1, top, d.SATUL, false);
        cell(2, top, d.ROL, false);
        cell(3, top, QString::number(d.SUMA), true);
        cell(4, top, d.NUMEP, false);
        cell(5, top, d.INCANUME, false);
        total += d.SUMA;
        top += rowHeight;
    }
    if (top + 2 * rowHeight > footerTop) {
        footer();
        if (!device.newPage())
            return false;
        ++pageNumber;
        top = 0;
    }
    p.drawLine(QPointF(0, top + mm / 2), QPointF(page.width(), top + mm / 2));
    p.setFont(bold);
    cell(0, top + mm, canceltext::PrintTotal(), false);
    cell(3, top + mm, QString::number(total), true);
    footer();
    return p.end();
}

ui::PrintJob CancelledListJob(std::vector<CancelledDocument> rows, QString unitName)
{
    ui::PrintJob job;
    job.title = canceltext::CancelledCaption();
    job.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 12, 12),
                             QPageLayout::Millimeter);
    job.paint = [rows = std::move(rows), unitName = std::move(unitName)](QPagedPaintDevice& device) {
        return PaintCancelledList(device, rows, unitName);
    };
    return job;
}

} // namespace lirma::collections
