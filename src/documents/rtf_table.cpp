/*
 * Builds RTF table rows as text and splices them into an already filled document. row writes a row
 * definition with one cell per right edge, then the cells' paragraphs. RtfTable joins a header row
 * and the body rows and closes them with "\pard". InsertAfterKey replaces a key by a heading and
 * places the table after the group holding the key.
 */
#include "documents/rtf_table.h"

#include "documents/rtf_replace.h"

namespace lirma::documents {

namespace {

QByteArray border(const char* side, int width)
{
    // border("t", 20) gives "\clbrdrt\brdrs\brdrw20".
    return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(width);
}

// One row; `outer` is the width of the outer borders (top, bottom, and the first cell's left and the
// last cell's right), inner borders are thin.
QByteArray row(const RtfTableLayout& layout, const QStringList& cells, int outer)
{
    constexpr int thin = 10;
    QByteArray out = "\\trowd \\trgaph" + QByteArray::number(layout.gap) + "\\trleft" +
                     QByteArray::number(layout.left) + "\\trpaddl" + QByteArray::number(layout.padding) +
                     "\\trpaddr" + QByteArray::number(layout.padding) + "\\trpaddfl3\\trpaddfr3";
    // The number of columns comes from rightEdges alone: extra texts in a row are ignored and
    // missing ones print as empty cells.
    const int n = int(layout.rightEdges.size());
    for (int c = 0; c < n; ++c) {
        out += "\\clvertalc" + border("t", outer) + border("l", c == 0 ? outer : thin) + border("b", outer) +
               border("r", c == n - 1 ? outer : thin) + "\\cellx" + QByteArray::number(layout.rightEdges[size_t(c)]);
    }
    out += ' ';
    for (int c = 0; c < n; ++c)
        out += "\\pard\\intbl\\qc\\plain\\f0\\fs14 " + TRTFReplace::EscapeValue(c < cells.size() ? cells[c] : QString()) + "\\cell ";
    out += "\\row";
    return out;
}

} // namespace

QByteArray RtfTable(const RtfTableLayout& layout, const QStringList& header, const std::vector<QStringList>& rows)
{
    // The header's outer borders are 20 and the body rows' borders 10; the final "\pard" keeps the
    // text that follows out of the last row.
    QByteArray out = row(layout, header, 20) + "\r\n";
    for (const QStringList& r : rows)
        out += row(layout, r, 10) + "\r\n";
    out += "\\pard\r\n";
    return out;
}

bool InsertAfterKey(QByteArray& rtf, const QString& key, const QString& text, const QByteArray& insertion)
{
    const QByteArray k = key.toLatin1().toLower();
    const QByteArray lower = rtf.toLower();
    // toLower keeps the length, so a position in the lowered copy is the same position in rtf.
    const qsizetype at = lower.indexOf(k);
    if (at < 0)
        return false;
    const qsizetype close = rtf.indexOf('}', at + k.size());
    if (close < 0)
        return false;
    // The escaped text takes the key's place. The rest of the group, up to and including its "}",
    // is kept, and the insertion follows on a new line.
    QByteArray out = rtf.left(at) + TRTFReplace::EscapeValue(text) + rtf.mid(at + k.size(), close + 1 - at - k.size());
    out += "\r\n" + insertion;
    out += rtf.mid(close + 1);
    rtf = out;
    return true;
}

} // namespace lirma::documents
