// RTF tables written into a document already filled by TRTFReplace, for documents whose number of
// table rows is known only when they are made (the parcels of a fiscal certificate): the first pass
// leaves a key in place, InsertAfterKey puts a heading in its place and the table right after the
// group that holds it, and a second pass fills the placeholders the table's cells carry.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lirma::documents {

struct RtfTableLayout {
    std::vector<int> rightEdges; // cell right edges, twips
    int left = -142;             // row left offset, twips
    int gap = 108;               // half the space between cells
    int padding = 108;           // left and right cell padding
};

// The table: a header row whose outer borders are twice as wide, then one row per entry of `rows`
// (each with one text per column), cells centred vertically and their paragraphs centred; the last
// row has thin borders all round. One row per line, so that a line never holds two rows. Texts are
// escaped as TRTFReplace escapes values.
QByteArray RtfTable(const RtfTableLayout& layout, const QStringList& header, const std::vector<QStringList>& rows);

// Finds `key` in `rtf` without regard to case, replaces it by `text` (escaped), and inserts `insertion`
// on a line of its own right after the first "}" that follows the key. False, `rtf` unchanged, when the
// key is missing or no "}" follows it.
bool InsertAfterKey(QByteArray& rtf, const QString& key, const QString& text, const QByteArray& insertion);

} // namespace lirma::documents
