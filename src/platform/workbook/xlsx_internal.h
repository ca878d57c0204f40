// Internals of the workbook layer shared by its parts: the package (workbook_package.cpp), the sheet
// XML (sheet_xml.cpp) and the structural edits of a sheet (sheet_edits.cpp). Not for other code.
#pragma once

#include "platform/workbook/xlsx_template.h"

#include "platform/workbook/formula_refs.h"
#include "platform/workbook/zip_package.h"

#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lirma::workbook {

inline constexpr char kRelWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char kContentWorksheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
inline constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

inline std::string_view localName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

inline pugi::xml_node childNamed(pugi::xml_node node, std::string_view local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == local)
            return c;
    return {};
}

inline std::vector<pugi::xml_node> childrenNamed(pugi::xml_node node, std::string_view local)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == local)
            out.push_back(c);
    return out;
}

inline pugi::xml_attribute attrEndingWith(pugi::xml_node node, std::string_view suffix)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view n = a.name();
        if (n.size() >= suffix.size() && n.substr(n.size() - suffix.size()) == suffix)
            return a;
    }
    return {};
}

inline std::string prefixOf(pugi::xml_node node)
{
    std::string_view n = node.name();
    size_t colon = n.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(n.substr(0, colon + 1));
}

inline bool validXmlChar(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

inline void escapeText(std::string& out, std::string_view text)
{
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (validXmlChar(c))
                out += ch;
        }
    }
}

inline void escapeAttr(std::string& out, std::string_view text)
{
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            if (validXmlChar(c))
                out += ch;
        }
    }
}

// The attributes of a node as text (" a=\"1\" b=\"2\""), leaving out the named ones.
inline std::string attributesExcept(pugi::xml_node node, std::initializer_list<std::string_view> skip)
{
    std::string out;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view n = a.name();
        if (std::find(skip.begin(), skip.end(), n) != skip.end())
            continue;
        out += ' ';
        out += n;
        out += "=\"";
        escapeAttr(out, a.value());
        out += '"';
    }
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

inline std::string serialize(const pugi::xml_document& doc)
{
    StringWriter w;
    doc.save(w, "", kSaveOptions, pugi::encoding_utf8);
    return std::move(w.out);
}

inline bool parseXml(pugi::xml_document& doc, const std::string& data)
{
    return bool(doc.load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_utf8));
}

inline int toInt(std::string_view s, int fallback = 0)
{
    int v = fallback;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() ? v : fallback;
}

inline std::string toUtf8(const QString& s) { return s.toStdString(); }
inline QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Part names: "xl/" + "worksheets/sheet1.xml", "/xl/x.xml", "../x.xml".
inline std::string resolveTarget(const std::string& baseDir, const std::string& target)
{
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : baseDir + target;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += '/';
        out += p;
    }
    return out;
}

// Order of the children of a worksheet, which readers insist on.
inline const std::vector<std::string_view>& worksheetOrder()
{
    static const std::vector<std::string_view> order = {"sheetPr",
                                                        "dimension",
                                                        "sheetViews",
                                                        "sheetFormatPr",
                                                        "cols",
                                                        "sheetData",
                                                        "sheetCalcPr",
                                                        "sheetProtection",
                                                        "protectedRanges",
                                                        "scenarios",
                                                        "autoFilter",
                                                        "sortState",
                                                        "dataConsolidate",
                                                        "customSheetViews",
                                                        "mergeCells",
                                                        "phoneticPr",
                                                        "conditionalFormatting",
                                                        "dataValidations",
                                                        "hyperlinks",
                                                        "printOptions",
                                                        "pageMargins",
                                                        "pageSetup",
                                                        "headerFooter",
                                                        "rowBreaks",
                                                        "colBreaks",
                                                        "customProperties",
                                                        "cellWatches",
                                                        "ignoredErrors",
                                                        "smartTags",
                                                        "drawing",
                                                        "legacyDrawing",
                                                        "legacyDrawingHF",
                                                        "picture",
                                                        "oleObjects",
                                                        "controls",
                                                        "webPublishItems",
                                                        "tableParts",
                                                        "extLst"};
    return order;
}

inline const std::vector<std::string_view>& workbookOrder()
{
    static const std::vector<std::string_view> order = {"fileVersion",    "fileSharing",
                                                        "workbookPr",     "workbookProtection",
                                                        "bookViews",      "sheets",
                                                        "functionGroups", "externalReferences",
                                                        "definedNames",   "calcPr",
                                                        "oleSize",        "customWorkbookViews",
                                                        "pivotCaches",    "smartTagPr",
                                                        "smartTagTypes",  "webPublishing",
                                                        "fileRecoveryPr", "webPublishObjects",
                                                        "extLst"};
    return order;
}

// The child with that local name, created at its place in `order` when missing.
inline pugi::xml_node ensureChild(pugi::xml_node parent, std::string_view local,
                                  const std::vector<std::string_view>& order, const std::string& prefix)
{
    if (pugi::xml_node existing = childNamed(parent, local))
        return existing;
    auto rank = [&](std::string_view n) {
        auto it = std::find(order.begin(), order.end(), n);
        return it == order.end() ? int(order.size()) : int(it - order.begin());
    };
    int mine = rank(local);
    std::string name = prefix + std::string(local);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && rank(localName(c.name())) > mine)
            return parent.insert_child_before(name.c_str(), c);
    }
    return parent.append_child(name.c_str());
}

enum class CellType : uint8_t { Blank, Number, Shared, Inline, Bool, Error, Str };

struct XCell {
    int col = 0;
    CellType type = CellType::Blank;
    std::string style;        // "s" attribute
    std::string value;        // number literal, shared string index, text, "0"/"1", error or formula result
    std::string formula;      // without "="; "" when none
    std::string formulaAttrs; // other attributes of <f>
    std::string arrayRef;     // range of an array formula
    std::string extraAttrs;   // other attributes of <c>
};

struct XRow {
    int r = 0;
    std::string attrs; // attributes other than r and spans
    std::vector<XCell> cells;
};

inline bool cellInRows(int row, int first, int last) { return row >= first && row <= last; }

// ---------------------------------------------------------------------------------------------------------
// Sheet internals

struct Sheet::Impl {
    Workbook::Impl* book = nullptr;
    std::string part;
    std::string name;
    pugi::xml_document doc;
    std::string prefix;
    std::vector<XRow> rows;
    std::vector<Range> merges;
    std::set<int> rowBreaks;
    std::set<int> colBreaks;
    std::map<int, std::string> cols; // column -> attributes other than min and max
    bool modified = false;

    bool load(const std::string& data, std::string* error);
    std::string save();
    void copyFrom(const Impl& other);

    std::vector<XRow>::iterator lowerRow(int r)
    {
        return std::lower_bound(rows.begin(), rows.end(), r, [](const XRow& x, int v) { return x.r < v; });
    }
    std::vector<XRow>::const_iterator lowerRow(int r) const
    {
        return std::lower_bound(rows.begin(), rows.end(), r, [](const XRow& x, int v) { return x.r < v; });
    }
    const XRow* findRow(int r) const
    {
        auto it = lowerRow(r);
        return it != rows.end() && it->r == r ? &*it : nullptr;
    }
    XRow& rowAt(int r)
    {
        auto it = lowerRow(r);
        if (it != rows.end() && it->r == r)
            return *it;
        XRow row;
        row.r = r;
        return *rows.insert(it, std::move(row));
    }
    static const XCell* findCellIn(const XRow& row, int c)
    {
        auto it =
            std::lower_bound(row.cells.begin(), row.cells.end(), c, [](const XCell& x, int v) { return x.col < v; });
        return it != row.cells.end() && it->col == c ? &*it : nullptr;
    }
    const XCell* findCell(int r, int c) const
    {
        const XRow* row = findRow(r);
        return row ? findCellIn(*row, c) : nullptr;
    }
    XCell& cellAt(int r, int c)
    {
        XRow& row = rowAt(r);
        auto it =
            std::lower_bound(row.cells.begin(), row.cells.end(), c, [](const XCell& x, int v) { return x.col < v; });
        if (it != row.cells.end() && it->col == c)
            return *it;
        XCell cell;
        cell.col = c;
        return *row.cells.insert(it, std::move(cell));
    }

    CellValue valueOf(const XCell& cell) const;
    pugi::xml_node root() { return doc.document_element(); }

    // The edit applied to what this sheet holds besides its cells' places.
    void shiftFormulas(const Edit& edit, bool onEditedSheet, const std::string& editedName, int blockFirst,
                       int blockLast);
    void shiftSheetParts(const Edit& edit);
    void shiftMerges(const Edit& edit);
    void shiftBreaks(const Edit& edit);
};

// ---------------------------------------------------------------------------------------------------------
// Workbook internals

struct Workbook::Impl {
    ZipPackage pkg;
    std::string error;
    bool open = false;
    std::string workbookPart;
    std::string workbookDir;
    std::string relsPart;
    pugi::xml_document wbDoc;
    pugi::xml_document relsDoc;
    pugi::xml_document ctDoc;
    bool relsChanged = false;
    bool ctChanged = false;
    std::vector<std::string> sst;
    std::vector<std::unique_ptr<Sheet>> sheets; // nullptr for sheets we do not edit (chart sheets)

    pugi::xml_node sheetsNode() { return childNamed(wbDoc.document_element(), "sheets"); }
    std::vector<pugi::xml_node> sheetNodes() { return childrenNamed(sheetsNode(), "sheet"); }
    int indexOf(const Sheet::Impl* s) const
    {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i] && sheets[i]->impl_.get() == s)
                return int(i);
        return -1;
    }

    // A structural edit of one sheet, carried into every formula and defined name of the workbook.
    // Rows (columns) blockFirst..blockLast of the edited sheet are the copied block, whose formulas do
    // not take in the copies.
    void propagate(Sheet::Impl& edited, const Edit& edit, int blockFirst = 0, int blockLast = 0)
    {
        for (auto& sheet : sheets) {
            if (!sheet)
                continue;
            Sheet::Impl& s = *sheet->impl_;
            s.shiftFormulas(edit, &s == &edited, edited.name, blockFirst, blockLast);
        }
        pugi::xml_node names = childNamed(wbDoc.document_element(), "definedNames");
        for (pugi::xml_node n : childrenNamed(names, "definedName")) {
            FormulaPlace place{edited.name, false, true};
            std::string text = ShiftFormula(n.text().get(), edit, place);
            n.text().set(text.c_str());
        }
        edited.shiftSheetParts(edit);
        edited.modified = true;
    }

    bool load(const QString& path);
    bool loadSharedStrings(const std::string& part);
    bool save(const QString& path);
};

} // namespace lirma::workbook
