// A worksheet part read into rows and cells, its cells read and written, and written back.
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

// Turns a stored cell into a CellValue. Numbers stay as their literal text and are not parsed. A
// shared-string cell holds an index into the workbook's string table; an index that does not parse
// (toInt falls back to -1) or is past the end yields empty text rather than an error. A boolean is
// "1" for TRUE, and any other text reads as FALSE.
CellValue Sheet::Impl::valueOf(const XCell& cell) const
{
    switch (cell.type) {
    case CellType::Blank:
        return {};
    case CellType::Number:
        return CellValue::Literal(cell.value);
    case CellType::Shared: {
        int idx = toInt(cell.value, -1);
        if (idx >= 0 && size_t(idx) < book->sst.size())
            return CellValue::Text(fromUtf8(book->sst[size_t(idx)]));
        return CellValue::Text({});
    }
    case CellType::Bool:
        return CellValue::Text(cell.value == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case CellType::Inline:
    case CellType::Error:
    case CellType::Str:
        return CellValue::Text(fromUtf8(cell.value));
    }
    return {};
}

// Parses the part and copies every row and cell into rows. It then empties sheetData and tags it
// with a marker attribute so that save can splice freshly written rows back in its place. Merges,
// page breaks and column settings are moved into members and removed from the document, so save
// rebuilds them from those members. It returns false, with the part name in the message, when the
// XML does not parse or has no sheetData.
bool Sheet::Impl::load(const std::string& data, std::string* error)
{
    if (!parseXml(doc, data)) {
        if (error)
            *error = part + ": not a worksheet";
        return false;
    }
    pugi::xml_node ws = root();
    prefix = prefixOf(ws);
    pugi::xml_node sheetData = childNamed(ws, "sheetData");
    if (!sheetData) {
        if (error)
            *error = part + ": sheet without sheetData";
        return false;
    }
    // The cell that carries a shared formula's text and ref, keyed by its si; if two cells claim
    // the same si, the later one wins.
    struct SharedMaster {
        int row;
        int col;
        std::string text;
    };
    std::unordered_map<std::string, SharedMaster> masters;
    struct SharedUse {
        int row;
        int col;
        std::string si;
    };
    // Cells that borrow a shared formula; they are resolved only after every row is read, so where
    // a master sits relative to its users does not matter.
    std::vector<SharedUse> uses;

    int lastRow = 0;
    for (pugi::xml_node rowNode : childrenNamed(sheetData, "row")) {
        XRow row;
        // A missing row number means lastRow + 1, and a number not above the previous row is
        // bumped to it, which keeps rows strictly increasing; rows numbered 3 then 2 are read as 3
        // and 4.
        row.r = toInt(rowNode.attribute("r").value(), lastRow + 1);
        if (row.r <= lastRow)
            row.r = lastRow + 1;
        lastRow = row.r;
        // r is rewritten on save and spans is not written back at all, so neither is kept.
        row.attrs = attributesExcept(rowNode, {"r", "spans"});
        int lastCol = 0;
        for (pugi::xml_node c : childrenNamed(rowNode, "c")) {
            XCell cell;
            auto ref = ParseCellName(c.attribute("r").value());
            // Columns follow the same rule as rows, so each row's cells are strictly increasing by
            // column, which the used-range code relies on.
            cell.col = ref ? ref->column : lastCol + 1;
            if (cell.col <= lastCol)
                cell.col = lastCol + 1;
            lastCol = cell.col;
            cell.style = c.attribute("s").value();
            cell.extraAttrs = attributesExcept(c, {"r", "s", "t"});
            std::string_view t = c.attribute("t").value();
            pugi::xml_node v = childNamed(c, "v");
            pugi::xml_node f = childNamed(c, "f");
            if (f) {
                cell.formula = f.text().get();
                std::string_view ft = f.attribute("t").value();
                if (ft == "shared") {
                    std::string si = f.attribute("si").value();
                    // Only a shared formula with text and a ref is a master; any other shared f is
                    // a user whose formula text is filled in below.
                    if (!cell.formula.empty() && f.attribute("ref"))
                        masters[si] = {row.r, cell.col, cell.formula};
                    else
                        uses.push_back({row.r, cell.col, si});
                    // t, si and ref are dropped because the formula is saved as an ordinary one.
                    cell.formulaAttrs = attributesExcept(f, {"t", "si", "ref"});
                } else if (ft == "array") {
                    // The array range is kept separately because save writes t="array" and ref
                    // itself.
                    cell.arrayRef = f.attribute("ref").value();
                    cell.formulaAttrs = attributesExcept(f, {"t", "ref"});
                } else {
                    cell.formulaAttrs = attributesExcept(f, {});
                }
            }
            if (t == "s") {
                cell.type = CellType::Shared;
                cell.value = v.text().get();
            } else if (t == "inlineStr") {
                cell.type = CellType::Inline;
                pugi::xml_node is = childNamed(c, "is");
                // Plain text and the text of each rich run are joined, so run formatting is lost
                // and only the characters remain.
                for (pugi::xml_node part = is.first_child(); part; part = part.next_sibling()) {
                    std::string_view n = localName(part.name());
                    if (n == "t")
                        cell.value += part.text().get();
                    else if (n == "r")
                        cell.value += childNamed(part, "t").text().get();
                }
            } else if (t == "b") {
                cell.type = CellType::Bool;
                cell.value = v.text().get();
            } else if (t == "e") {
                cell.type = CellType::Error;
                cell.value = v.text().get();
            } else if (t == "str" || t == "d") {
                cell.type = CellType::Str;
                cell.value = v.text().get();
            } else if (v && *v.text().get()) {
                cell.type = CellType::Number;
                cell.value = v.text().get();
            }
            row.cells.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    // With its children gone, sheetData serves only as a placeholder, and the marker attribute
    // lets save find it in the serialized text.
    while (sheetData.first_child())
        sheetData.remove_child(sheetData.first_child());
    sheetData.append_attribute("lirmaSheetData") = "1";

    // Shared formulas become ordinary ones, so that each cell's formula can be moved on its own.
    for (const SharedUse& use : uses) {
        // A user whose si has no master keeps whatever text its own f element held.
        auto it = masters.find(use.si);
        if (it == masters.end())
            continue;
        XCell& cell = cellAt(use.row, use.col);
        // The master's text is shifted by the distance between the two cells; a master at row 2,
        // column 3 and a user at row 5, column 3 give an offset of 3 rows and 0 columns.
        cell.formula = OffsetFormula(it->second.text, use.row - it->second.row, use.col - it->second.col);
    }

    if (pugi::xml_node mc = childNamed(ws, "mergeCells")) {
        for (pugi::xml_node m : childrenNamed(mc, "mergeCell"))
            if (auto r = ParseRange(m.attribute("ref").value()); r && !r->singleCell())
                merges.push_back(*r);
        ws.remove_child(mc);
    }
    if (pugi::xml_node rb = childNamed(ws, "rowBreaks")) {
        for (pugi::xml_node b : childrenNamed(rb, "brk"))
            rowBreaks.insert(toInt(b.attribute("id").value()) + 1);
        ws.remove_child(rb);
    }
    if (pugi::xml_node cb = childNamed(ws, "colBreaks")) {
        for (pugi::xml_node b : childrenNamed(cb, "brk"))
            colBreaks.insert(toInt(b.attribute("id").value()) + 1);
        ws.remove_child(cb);
    }
    if (pugi::xml_node colsNode = childNamed(ws, "cols")) {
        for (pugi::xml_node c : childrenNamed(colsNode, "col")) {
            // The range is clamped to 1..MaxColumn, and a missing max means one column. Each
            // column gets its own entry, so min=2 max=4 fills cols[2], cols[3] and cols[4]; save
            // merges them again.
            int mn = std::max(1, toInt(c.attribute("min").value(), 1));
            int mx = std::min(MaxColumn, toInt(c.attribute("max").value(), mn));
            std::string attrs = attributesExcept(c, {"min", "max"});
            for (int i = mn; i <= mx; ++i)
                cols[i] = attrs;
        }
        ws.remove_child(colsNode);
    }
    return true;
}

// Copies the whole sheet state, including the XML document itself through doc.reset. name, part
// and modified are left as they are.
void Sheet::Impl::copyFrom(const Impl& other)
{
    book = other.book;
    doc.reset(other.doc);
    prefix = other.prefix;
    rows = other.rows;
    merges = other.merges;
    rowBreaks = other.rowBreaks;
    colBreaks = other.colBreaks;
    cols = other.cols;
}

// Rebuilds dimension, cols, mergeCells and the break lists in the document, using worksheetOrder
// so that each element lands at its ordered position. It then serializes the document and swaps
// the placeholder sheetData for row XML built as text. It throws logic_error if the placeholder
// cannot be found.
std::string Sheet::Impl::save()
{
    pugi::xml_node ws = root();
    const auto& order = worksheetOrder();
    int usedRow = 0;
    int usedCol = 0;
    // usedRow ends as the last row that has cells, because rows are increasing; usedCol takes each
    // row's last cell, because cells are increasing by column.
    for (const XRow& row : rows) {
        if (!row.cells.empty()) {
            usedRow = row.r;
            usedCol = std::max(usedCol, row.cells.back().col);
        }
    }
    // Dimension.
    {
        pugi::xml_node dim = ensureChild(ws, "dimension", order, prefix);
        // A last used row of 10 with widest column 3 gives "A1:C10"; a sheet with no cells gets
        // "A1".
        std::string ref = usedRow ? "A1:" + CellName(usedRow, std::max(usedCol, 1)) : std::string("A1");
        if (dim.attribute("ref"))
            dim.attribute("ref").set_value(ref.c_str());
        else
            dim.append_attribute("ref") = ref.c_str();
    }
    // Column widths.
    if (pugi::xml_node old = childNamed(ws, "cols"))
        ws.remove_child(old);
    if (!cols.empty()) {
        pugi::xml_node colsNode = ensureChild(ws, "cols", order, prefix);
        std::string colsXml;
        auto it = cols.begin();
        // Runs of consecutive columns with identical attributes are joined: columns 2, 3 and 4
        // alike, and 6 different, give min=2 max=4 and min=6 max=6.
        while (it != cols.end()) {
            int mn = it->first;
            int mx = mn;
            const std::string& attrs = it->second;
            auto next = std::next(it);
            while (next != cols.end() && next->first == mx + 1 && next->second == attrs) {
                mx = next->first;
                ++next;
            }
            colsXml += "<" + prefix + "col min=\"" + std::to_string(mn) + "\" max=\"" + std::to_string(mx) + "\"" +
                       attrs + "/>";
            it = next;
        }
        pugi::xml_document frag;
        // The stored attributes are raw attribute text, so the col elements are built as text and
        // parsed inside a wrapper; if that parse fails, the cols element is left empty.
        std::string wrapped = "<w>" + colsXml + "</w>";
        if (frag.load_buffer(wrapped.data(), wrapped.size(), kParseOptions & ~pugi::parse_declaration))
            for (pugi::xml_node c = frag.document_element().first_child(); c; c = c.next_sibling())
                colsNode.append_copy(c);
    }
    // Merged ranges.
    if (pugi::xml_node old = childNamed(ws, "mergeCells"))
        ws.remove_child(old);
    if (!merges.empty()) {
        pugi::xml_node mc = ensureChild(ws, "mergeCells", order, prefix);
        mc.append_attribute("count") = int(merges.size());
        std::string name = prefix + "mergeCell";
        for (const Range& r : merges)
            mc.append_child(name.c_str()).append_attribute("ref") = RangeName(r).c_str();
    }
    // Page breaks after the last used row (or column) print nothing: they are dropped.
    auto writeBreaks = [&](std::string_view local, const std::set<int>& breaks, int used, int maxOther) {
        if (pugi::xml_node old = childNamed(ws, local))
            ws.remove_child(old);
        std::vector<int> kept;
        for (int b : breaks)
            if (b > 1 && b <= used)
                kept.push_back(b);
        if (kept.empty())
            return;
        pugi::xml_node node = ensureChild(ws, local, order, prefix);
        node.append_attribute("count") = int(kept.size());
        node.append_attribute("manualBreakCount") = int(kept.size());
        std::string name = prefix + "brk";
        for (int b : kept) {
            pugi::xml_node brk = node.append_child(name.c_str());
            brk.append_attribute("id") = b - 1;
            // max spans the whole other axis, counted from zero.
            brk.append_attribute("max") = maxOther;
            brk.append_attribute("man") = 1;
        }
    };
    // Columns use MaxColumn - 1 as the span for row breaks, and rows use MaxRow - 1 for column
    // breaks.
    writeBreaks("rowBreaks", rowBreaks, usedRow, MaxColumn - 1);
    writeBreaks("colBreaks", colBreaks, usedCol, MaxRow - 1);

    std::string xml = serialize(doc);
    // The text from the '<' before the marker to the next '>' is the emptied sheetData element,
    // and that span is what gets replaced.
    size_t mark = xml.find("lirmaSheetData=\"1\"");
    if (mark == std::string::npos)
        throw std::logic_error("sheet data placeholder lost");
    size_t start = xml.rfind('<', mark);
    size_t end = xml.find('>', mark);
    std::string data;
    // This is only a size guess of about 200 bytes per row, to limit reallocations.
    data.reserve(rows.size() * 200 + 64);
    const std::string rowName = prefix + "row";
    const std::string cName = prefix + "c";
    const std::string vName = prefix + "v";
    const std::string fName = prefix + "f";
    data += "<" + prefix + "sheetData>";
    for (const XRow& row : rows) {
        // Rows with neither cells nor attributes are omitted; rows with attributes only are
        // written self-closing.
        if (row.cells.empty() && row.attrs.empty())
            continue;
        data += '<';
        data += rowName;
        data += " r=\"";
        data += std::to_string(row.r);
        data += '"';
        data += row.attrs;
        if (row.cells.empty()) {
            data += "/>";
            continue;
        }
        data += '>';
        for (const XCell& cell : row.cells) {
            data += '<';
            data += cName;
            data += " r=\"";
            // The reference is rebuilt from the column and row, so the numbers corrected during
            // load are the ones written.
            data += ColumnLetters(cell.col);
            data += std::to_string(row.r);
            data += '"';
            if (!cell.style.empty()) {
                data += " s=\"";
                escapeAttr(data, cell.style);
                data += '"';
            }
            bool hasFormula = !cell.formula.empty();
            // Number and Blank cells get no t attribute.
            const char* t = nullptr;
            switch (cell.type) {
            case CellType::Shared:
                t = "s";
                break;
            case CellType::Inline:
                t = "inlineStr";
                break;
            case CellType::Bool:
                t = "b";
                break;
            case CellType::Error:
                t = "e";
                break;
            case CellType::Str:
                t = "str";
                break;
            default:
                break;
            }
            if (t) {
                data += " t=\"";
                data += t;
                data += '"';
            }
            data += cell.extraAttrs;
            // A cell with no formula and no value is self-closing; an empty inline string is
            // excluded so that it still gets its is element.
            if (!hasFormula &&
                (cell.type == CellType::Blank || (cell.value.empty() && cell.type != CellType::Inline))) {
                data += "/>";
                continue;
            }
            data += '>';
            if (hasFormula) {
                data += '<';
                data += fName;
                // Only array formulas get a t attribute here; shared ones were turned into
                // ordinary formulas during load.
                if (!cell.arrayRef.empty()) {
                    data += " t=\"array\" ref=\"";
                    data += cell.arrayRef;
                    data += '"';
                }
                data += cell.formulaAttrs;
                data += '>';
                escapeText(data, cell.formula);
                data += "</";
                data += fName;
                data += '>';
            }
            if (cell.type == CellType::Inline) {
                // xml:space="preserve" keeps leading and trailing spaces in the text.
                data += "<" + prefix + "is><" + prefix + "t xml:space=\"preserve\">";
                escapeText(data, cell.value);
                data += "</" + prefix + "t></" + prefix + "is>";
            } else if (cell.type != CellType::Blank && !cell.value.empty()) {
                data += '<';
                data += vName;
                data += '>';
                escapeText(data, cell.value);
                data += "</";
                data += vName;
                data += '>';
            }
            data += "</";
            data += cName;
            data += '>';
        }
        data += "</";
        data += rowName;
        data += '>';
    }
    data += "</" + prefix + "sheetData>";
    // Splices the row text over the placeholder, from its '<' through its '>'.
    xml.replace(start, end - start + 1, data);
    return xml;
}

// ---------------------------------------------------------------------------------------------------------
// Sheet

Sheet::Sheet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Sheet::~Sheet() = default;

QString Sheet::name() const { return fromUtf8(impl_->name); }

// Walks from the last row back; because rows are increasing, the first row found with cells is the
// highest. Rows with attributes only do not count, and an empty sheet gives 0.
int Sheet::usedRows() const
{
    for (auto it = impl_->rows.rbegin(); it != impl_->rows.rend(); ++it)
        if (!it->cells.empty())
            return it->r;
    return 0;
}

// The widest last column of any row; this relies on each row's cells being sorted by column.
int Sheet::usedColumns() const
{
    int c = 0;
    for (const XRow& row : impl_->rows)
        if (!row.cells.empty())
            c = std::max(c, row.cells.back().col);
    return c;
}

// A cell not present in the sheet reads as an empty CellValue.
CellValue Sheet::value(int row, int column) const
{
    const XCell* cell = impl_->findCell(row, column);
    return cell ? impl_->valueOf(*cell) : CellValue();
}

QString Sheet::formula(int row, int column) const
{
    const XCell* cell = impl_->findCell(row, column);
    return cell ? fromUtf8(cell->formula) : QString();
}

bool Sheet::hasCell(int row, int column) const { return impl_->findCell(row, column) != nullptr; }

// Out-of-range coordinates throw before any cell is created. Any formula is cleared, and text is
// always stored inline, so the shared string table is never touched.
void Sheet::setValue(int row, int column, const CellValue& value)
{
    if (row < 1 || row > MaxRow || column < 1 || column > MaxColumn)
        throw std::out_of_range("cell outside the sheet");
    XCell& cell = impl_->cellAt(row, column);
    cell.formula.clear();
    cell.formulaAttrs.clear();
    cell.arrayRef.clear();
    switch (value.kind()) {
    case CellValue::Kind::Empty:
        cell.type = CellType::Blank;
        cell.value.clear();
        break;
    case CellValue::Kind::Text:
        cell.type = CellType::Inline;
        cell.value = toUtf8(value.text());
        break;
    case CellValue::Kind::Number:
        cell.type = CellType::Number;
        cell.value = value.literal();
        break;
    }
    impl_->modified = true;
}

// The leading '=' is dropped because stored formulas have none. The old value is cleared, so save
// writes only the f element and no cached result.
void Sheet::setFormula(int row, int column, const QString& formula)
{
    XCell& cell = impl_->cellAt(row, column);
    std::string f = toUtf8(formula);
    if (!f.empty() && f[0] == '=')
        f.erase(0, 1);
    cell.formula = f;
    cell.formulaAttrs.clear();
    cell.arrayRef.clear();
    cell.type = CellType::Blank;
    cell.value.clear();
    impl_->modified = true;
}

// Visits only constant text cells, meaning shared or inline strings without a formula; boolean,
// error and str cells are skipped.
void Sheet::forEachTextCell(const std::function<void(int, int, const QString&)>& visit) const
{
    // Indexes, not iterators: the visitor may write the cell it was given.
    for (size_t i = 0; i < impl_->rows.size(); ++i) {
        for (size_t j = 0; j < impl_->rows[i].cells.size(); ++j) {
            // The cell is looked up again on every pass because the visitor may have written to
            // the sheet.
            const XCell& cell = impl_->rows[i].cells[j];
            if (!cell.formula.empty())
                continue;
            if (cell.type != CellType::Shared && cell.type != CellType::Inline)
                continue;
            int r = impl_->rows[i].r;
            int c = cell.col;
            // Row and column are copied out before the call, and the text is resolved through the
            // shared table when needed.
            visit(r, c, impl_->valueOf(cell).text());
        }
    }
}

} // namespace lirma::workbook
