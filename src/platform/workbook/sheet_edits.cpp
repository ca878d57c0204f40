// Structural edits of a sheet (rows and columns inserted, copied, deleted, sorted; merges and breaks),
// carried into every formula and defined name of the workbook.
#include "platform/workbook/xlsx_internal.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace lirma::workbook {

void Sheet::Impl::shiftFormulas(const Edit& edit, bool onEditedSheet, const std::string& editedName, int blockFirst,
                                int blockLast)
{
    bool changedAny = false;
    for (XRow& row : rows) {
        for (XCell& cell : row.cells) {
            // Only formula cells and array anchors need work; plain values are skipped.
            if (cell.formula.empty() && cell.arrayRef.empty())
                continue;
            int line = edit.axis == Axis::Rows ? row.r : cell.col;
            // Cells inside a copied block (blockFirst..blockLast on the edited sheet) get grow
            // off, so the block's own formulas do not stretch over their copies. Every other
            // formula may grow.
            bool inBlock = onEditedSheet && blockLast > 0 && cellInRows(line, blockFirst, blockLast);
            FormulaPlace place{editedName, onEditedSheet, !inBlock};
            if (!cell.formula.empty()) {
                bool changed = false;
                std::string moved = ShiftFormula(cell.formula, edit, place, &changed);
                // The text is replaced only when a change was reported, so untouched formulas keep
                // their spelling and do not mark the sheet modified.
                if (changed) {
                    cell.formula = std::move(moved);
                    changedAny = true;
                }
            }
            // Array ranges are addresses on this sheet, so they move only when this sheet was
            // edited, and they never grow over copies.
            if (onEditedSheet && !cell.arrayRef.empty()) {
                if (auto r = ParseRange(cell.arrayRef)) {
                    if (auto m = ShiftRange(*r, edit, false))
                        cell.arrayRef = RangeName(*m);
                }
            }
        }
    }
    // Formulas of conditional formats and validations.
    pugi::xml_node ws = root();
    auto shiftNodeFormulas = [&](pugi::xml_node parent, std::initializer_list<std::string_view> names) {
        for (auto n : names)
            for (pugi::xml_node f : childrenNamed(parent, n)) {
                bool changed = false;
                // Rule and validation formulas may always grow with a copied block.
                std::string moved = ShiftFormula(f.text().get(), edit, {editedName, onEditedSheet, true}, &changed);
                if (changed) {
                    f.text().set(moved.c_str());
                    changedAny = true;
                }
            }
    };
    for (pugi::xml_node cf : childrenNamed(ws, "conditionalFormatting"))
        for (pugi::xml_node rule : childrenNamed(cf, "cfRule"))
            shiftNodeFormulas(rule, {"formula"});
    if (pugi::xml_node dvs = childNamed(ws, "dataValidations"))
        for (pugi::xml_node dv : childrenNamed(dvs, "dataValidation"))
            shiftNodeFormulas(dv, {"formula1", "formula2"});
    if (changedAny)
        modified = true;
}

void Sheet::Impl::shiftMerges(const Edit& edit)
{
    std::vector<Range> out;
    out.reserve(merges.size());
    for (const Range& r : merges) {
        auto m = ShiftRange(r, edit, false);
        // A merge reduced to one cell, or deleted entirely, is dropped. Merges are not stretched
        // over copies.
        if (m && !m->singleCell())
            out.push_back(*m);
    }
    merges = std::move(out);
}

void Sheet::Impl::shiftBreaks(const Edit& edit)
{
    std::set<int>& breaks = edit.axis == Axis::Rows ? rowBreaks : colBreaks;
    std::set<int> out;
    for (int b : breaks) {
        if (!edit.insert && b == edit.at) {
            out.insert(b); // the break stays before whatever follows the deleted lines
            continue;
        }
        int line = b;
        if (ShiftLine(line, edit) && line > 1)
            out.insert(line);
    }
    breaks = std::move(out);
}

void Sheet::Impl::shiftSheetParts(const Edit& edit)
{
    shiftMerges(edit);
    shiftBreaks(edit);
    pugi::xml_node ws = root();
    // Returns false when every range in the attribute is gone, so the caller removes the owning
    // element. An element without the attribute is kept.
    auto shiftRef = [&](pugi::xml_node node, const char* attr, bool grow) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a)
            return true;
        std::string moved = ShiftRangeList(a.value(), edit, grow);
        if (moved.empty())
            return false;
        a.set_value(moved.c_str());
        return true;
    };
    for (pugi::xml_node cf : childrenNamed(ws, "conditionalFormatting"))
        if (!shiftRef(cf, "sqref", true))
            ws.remove_child(cf);
    if (pugi::xml_node dvs = childNamed(ws, "dataValidations")) {
        for (pugi::xml_node dv : childrenNamed(dvs, "dataValidation"))
            if (!shiftRef(dv, "sqref", true))
                dvs.remove_child(dv);
        // When present, the count attribute is kept equal to the validations left. With none left,
        // the container goes too.
        auto left = childrenNamed(dvs, "dataValidation");
        if (left.empty())
            ws.remove_child(dvs);
        else if (pugi::xml_attribute count = dvs.attribute("count"))
            count.set_value(int(left.size()));
    }
    if (pugi::xml_node links = childNamed(ws, "hyperlinks")) {
        for (pugi::xml_node h : childrenNamed(links, "hyperlink"))
            if (!shiftRef(h, "ref", false))
                links.remove_child(h);
        if (childrenNamed(links, "hyperlink").empty())
            ws.remove_child(links);
    }
    if (pugi::xml_node af = childNamed(ws, "autoFilter"))
        if (!shiftRef(af, "ref", true))
            ws.remove_child(af);
    // Widths are stored per column in `cols`. A deleted column's entry is removed, and the rest
    // move by ShiftLine.
    if (edit.axis == Axis::Columns) {
        std::map<int, std::string> moved;
        for (auto& [col, attrs] : cols) {
            int c = col;
            if (!edit.insert && c >= edit.at && c < edit.at + edit.count)
                continue;
            if (ShiftLine(c, edit))
                moved[c] = attrs;
        }
        cols = std::move(moved);
    }
}

namespace {

// Moves the rows (Rows) or the cells of every row (Columns) along the axis: the places for which
// `dropped` holds go first, the others move to `moved(place)`, and whatever lands beyond the
// sheet's last row or column goes.
template <class Dropped, class Moved> void moveAlong(Sheet::Impl& s, Axis axis, Dropped dropped, Moved moved)
{
    if (axis == Axis::Rows) {
        std::erase_if(s.rows, [&](const XRow& r) { return dropped(r.r); });
        for (XRow& row : s.rows)
            row.r = moved(row.r);
        // Rows pushed past MaxRow are removed, whereas ShiftLine clamps references at the limit
        // instead.
        std::erase_if(s.rows, [](const XRow& r) { return r.r > MaxRow; });
        return;
    }
    for (XRow& row : s.rows) {
        std::erase_if(row.cells, [&](const XCell& c) { return dropped(c.col); });
        for (XCell& cell : row.cells)
            cell.col = moved(cell.col);
        std::erase_if(row.cells, [](const XCell& c) { return c.col > MaxColumn; });
    }
}

void insertAlong(Sheet::Impl& s, Axis axis, int at, int count)
{
    if (count <= 0 || at < 1)
        return;
    // Formulas and sheet parts across the workbook are rewritten first; only then are the cells
    // themselves renumbered.
    s.book->propagate(s, Edit::Insert(axis, at, count));
    moveAlong(
        s, axis, [](int) { return false; }, [&](int p) { return p >= at ? p + count : p; });
}

void deleteAlong(Sheet::Impl& s, Axis axis, int first, int last)
{
    if (first < 1 || last < first)
        return;
    const int width = last - first + 1;
    s.book->propagate(s, Edit::Delete(axis, first, last));
    // Cells in first..last are removed and later ones move up by the width. Deleting 3..4 turns
    // row 7 into row 5.
    moveAlong(
        s, axis, [&](int p) { return p >= first && p <= last; }, [&](int p) { return p > last ? p - width : p; });
}

} // namespace

void Sheet::insertRows(int at, int count) { insertAlong(*impl_, Axis::Rows, at, count); }

void Sheet::copyRows(int first, int last, int count, int at)
{
    if (first < 1 || last < first || count <= 0)
        return;
    // Copies may go at or before `first`, or after `last`. With at == first they land just above
    // the block, which then moves down by k.
    if (at > first && at <= last)
        throw std::invalid_argument("copies cannot go inside the copied rows");
    const int width = last - first + 1;
    // k lines are inserted in all. Copying rows 4..6 twice inserts 6 rows.
    const int k = width * count;
    std::vector<Range> blockMerges;
    // Merges wholly inside the block, and breaks strictly inside it, are collected before
    // propagate moves them, so they can be repeated in each copy.
    for (const Range& m : impl_->merges)
        if (m.firstRow >= first && m.lastRow <= last)
            blockMerges.push_back(m);
    std::vector<int> blockBreaks;
    for (int b : impl_->rowBreaks)
        if (b > first && b <= last)
            blockBreaks.push_back(b);
    Edit edit = Edit::InsertCopies(Axis::Rows, at, k, first, last);
    impl_->book->propagate(*impl_, edit, first, last);

    // The block as it reads after the edit (its formulas moved), before the rows move.
    std::vector<XRow> block;
    // Rows of the block that have no XRow are not copied.
    for (int r = first; r <= last; ++r)
        if (const XRow* row = impl_->findRow(r))
            block.push_back(*row);

    // Rows at or after `at`, the block included if it lies there, move down to make room.
    for (XRow& row : impl_->rows)
        if (row.r >= at)
            row.r += k;
    // Where the source block sits now: inserting at or above it moved it down by k.
    const int sourceNow = first >= at ? first + k : first;
    // Merges and breaks were moved by propagate(); the block's own are repeated in each copy.
    std::vector<XRow> copies;
    copies.reserve(block.size() * size_t(count));
    for (int i = 0; i < count; ++i) {
        for (const XRow& src : block) {
            // Copy i of source row r lands at at + i*width + (r - first). With block 4..6 and at
            // 7, copy 1 of row 5 goes to 7 + 3 + 1 = 11.
            int dest = at + i * width + (src.r - first);
            if (dest > MaxRow)
                continue;
            // The offset is measured from the source row's current place, because its formulas
            // were already moved. With block 4..6 copied once to row 2, the source sits at 7..9,
            // so row 4's copy gets dr = 2 - 7 = -5.
            int dr = dest - (src.r - first + sourceNow);
            XRow row = src;
            row.r = dest;
            for (XCell& cell : row.cells) {
                if (!cell.formula.empty())
                    cell.formula = OffsetFormula(cell.formula, dr, 0);
                if (!cell.arrayRef.empty())
                    if (auto r = ParseRange(cell.arrayRef)) {
                        Range m = *r;
                        m.firstRow += dr;
                        m.lastRow += dr;
                        cell.arrayRef = RangeName(m);
                    }
            }
            copies.push_back(std::move(row));
        }
        for (Range m : blockMerges) {
            int shift = at + i * width - first;
            m.firstRow += shift;
            m.lastRow += shift;
            if (m.lastRow <= MaxRow)
                impl_->merges.push_back(m);
        }
        for (int b : blockBreaks)
            impl_->rowBreaks.insert(at + i * width + (b - first));
    }
    // The copies were built in ascending row order, so they go in as one run at the position
    // lowerRow gives for `at`.
    auto pos = impl_->lowerRow(at);
    impl_->rows.insert(pos, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    // Rows moved or copied past MaxRow are dropped.
    std::erase_if(impl_->rows, [](const XRow& r) { return r.r > MaxRow; });
    impl_->modified = true;
}

void Sheet::deleteRows(int first, int last) { deleteAlong(*impl_, Axis::Rows, first, last); }

void Sheet::sortRows(int first, int last, const std::function<bool(int, int)>& less)
{
    if (first < 1 || last <= first)
        return;
    // `order` holds old row numbers. After the stable sort, order[i] is the row that will sit at
    // first + i, and rows that compare equal keep their order.
    std::vector<int> order(size_t(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<XRow> moved;
    for (size_t i = 0; i < order.size(); ++i) {
        int oldRow = order[i];
        int newRow = first + int(i);
        const XRow* src = impl_->findRow(oldRow);
        // A row with no XRow stays empty at its new number.
        if (!src)
            continue;
        XRow row = *src;
        row.r = newRow;
        // Relative references move with their row. A formula moved from row 9 to row 4 gets dr =
        // -5.
        if (newRow != oldRow)
            for (XCell& cell : row.cells)
                if (!cell.formula.empty())
                    cell.formula = OffsetFormula(cell.formula, newRow - oldRow, 0);
        moved.push_back(std::move(row));
    }
    std::sort(moved.begin(), moved.end(), [](const XRow& a, const XRow& b) { return a.r < b.r; });
    // The span's old rows are removed before the sorted ones go back at the same position.
    std::erase_if(impl_->rows, [&](const XRow& r) { return r.r >= first && r.r <= last; });
    auto pos = impl_->lowerRow(first);
    impl_->rows.insert(pos, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    impl_->modified = true;
}

void Sheet::sortRowsByColumn(int first, int last, int column, bool numeric, bool descending)
{
    auto key = [&](int row) { return value(row, column); };
    sortRows(first, last, [&](int a, int b) {
        CellValue va = key(a);
        CellValue vb = key(b);
        // Descending just swaps the operands, so equal keys still compare false and keep their
        // order.
        if (descending)
            std::swap(va, vb);
        if (numeric) {
            // In numeric mode, numbers sort before other cells when ascending and after them when
            // descending. The rest compare as text, ignoring case.
            if (va.isNumber() != vb.isNumber())
                return va.isNumber();
            if (va.isNumber())
                return va.toDouble() < vb.toDouble();
        }
        return va.toString().compare(vb.toString(), Qt::CaseInsensitive) < 0;
    });
}

void Sheet::insertColumns(int at, int count) { insertAlong(*impl_, Axis::Columns, at, count); }

void Sheet::copyColumns(int first, int last, int count, int at)
{
    if (first < 1 || last < first || count <= 0)
        return;
    if (at > first && at <= last)
        throw std::invalid_argument("copies cannot go inside the copied columns");
    const int width = last - first + 1;
    const int k = width * count;
    std::vector<Range> blockMerges;
    for (const Range& m : impl_->merges)
        if (m.firstColumn >= first && m.lastColumn <= last)
            blockMerges.push_back(m);
    std::vector<int> blockBreaks;
    for (int b : impl_->colBreaks)
        if (b > first && b <= last)
            blockBreaks.push_back(b);
    Edit edit = Edit::InsertCopies(Axis::Columns, at, k, first, last);
    impl_->book->propagate(*impl_, edit, first, last);
    // Widths: propagate() moved them already; the block's widths sit at its new place.
    const int sourceNow = first >= at ? first + k : first;
    std::map<int, std::string> blockCols;
    for (int c = first; c <= last; ++c) {
        // Widths are read from the block's current place and keyed by offset within the block,
        // before any entries for the copies are written.
        auto it = impl_->cols.find(c - first + sourceNow);
        if (it != impl_->cols.end())
            blockCols[c - first] = it->second;
    }

    for (XRow& row : impl_->rows) {
        std::vector<XCell> block;
        // Each row's block cells are taken before that row's cells shift right, so copies come
        // from the originals.
        for (const XCell& cell : row.cells)
            if (cell.col >= first && cell.col <= last)
                block.push_back(cell);
        for (XCell& cell : row.cells)
            if (cell.col >= at)
                cell.col += k;
        if (block.empty())
            continue;
        for (int i = 0; i < count; ++i) {
            for (const XCell& src : block) {
                XCell cell = src;
                cell.col = at + i * width + (src.col - first);
                if (cell.col > MaxColumn)
                    continue;
                // dc is measured from where the source cell sits after the shift, as for rows in
                // copyRows.
                int dc = cell.col - (src.col - first + sourceNow);
                if (!cell.formula.empty())
                    cell.formula = OffsetFormula(cell.formula, 0, dc);
                row.cells.push_back(std::move(cell));
            }
        }
        // The copies were appended at the end, so the row's cells are re-sorted by column.
        std::sort(row.cells.begin(), row.cells.end(), [](const XCell& a, const XCell& b) { return a.col < b.col; });
        std::erase_if(row.cells, [](const XCell& c) { return c.col > MaxColumn; });
    }
    for (int i = 0; i < count; ++i) {
        for (auto& [offset, attrs] : blockCols)
            if (at + i * width + offset <= MaxColumn)
                impl_->cols[at + i * width + offset] = attrs;
        for (Range m : blockMerges) {
            int shift = at + i * width - first;
            m.firstColumn += shift;
            m.lastColumn += shift;
            if (m.lastColumn <= MaxColumn)
                impl_->merges.push_back(m);
        }
        for (int b : blockBreaks)
            impl_->colBreaks.insert(at + i * width + (b - first));
    }
    impl_->modified = true;
}

void Sheet::deleteColumns(int first, int last) { deleteAlong(*impl_, Axis::Columns, first, last); }

double Sheet::columnWidth(int column) const
{
    auto it = impl_->cols.find(column);
    if (it == impl_->cols.end())
        return 0;
    const std::string& attrs = it->second;
    // The width is read from the stored attribute text. A column with no entry, no width attribute
    // or unparsable text gives 0.
    size_t pos = attrs.find(" width=\"");
    if (pos == std::string::npos)
        return 0;
    pos += 8;
    double w = 0;
    std::from_chars(attrs.data() + pos, attrs.data() + attrs.size(), w);
    return w;
}

void Sheet::addPageBreakBefore(int row)
{
    // A break before row 1, or past the last row, is refused. The set ignores duplicates.
    if (row > 1 && row <= MaxRow) {
        impl_->rowBreaks.insert(row);
        impl_->modified = true;
    }
}

std::vector<int> Sheet::pageBreaks() const { return {impl_->rowBreaks.begin(), impl_->rowBreaks.end()}; }

void Sheet::addColumnBreakBefore(int column)
{
    if (column > 1 && column <= MaxColumn) {
        impl_->colBreaks.insert(column);
        impl_->modified = true;
    }
}

std::vector<int> Sheet::columnBreaks() const { return {impl_->colBreaks.begin(), impl_->colBreaks.end()}; }

void Sheet::mergeCells(const Range& range)
{
    // A one-cell range is not a merge and is ignored. Overlaps with existing merges are not
    // checked here.
    if (range.singleCell())
        return;
    impl_->merges.push_back(range);
    impl_->modified = true;
}

std::vector<Range> Sheet::mergedRanges() const { return impl_->merges; }

} // namespace lirma::workbook
