// The workbook package: its parts read, sheets copied, defined names, and the whole written back.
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

// ---------------------------------------------------------------------------------------------------------
// Workbook

bool Workbook::Impl::loadSharedStrings(const std::string& part)
{
    // A shared-strings part named by a relationship but absent from the package leaves the table
    // empty and is not an error. Only a part that is present but fails to parse reports damage.
    const std::string* data = pkg.find(part);
    if (!data)
        return true;
    pugi::xml_document doc;
    if (!parseXml(doc, *data))
        return false;
    // Each <si> adds exactly one entry, so a cell's shared-string index is its position in sst.
    // Plain text comes from a <t> child. Rich text comes from the <t> of each <r> run, joined in
    // order with the run formatting dropped. Other children add nothing.
    for (pugi::xml_node si : childrenNamed(doc.document_element(), "si")) {
        std::string text;
        for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
            std::string_view n = localName(c.name());
            if (n == "t")
                text += c.text().get();
            else if (n == "r")
                text += childNamed(c, "t").text().get();
        }
        sst.push_back(std::move(text));
    }
    return true;
}

// Sets open only after every step succeeds. On failure, error holds the reason and this Impl may
// be partly filled; Workbook::open throws such an Impl away.
bool Workbook::Impl::load(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        error = "missing file " + toUtf8(path);
        return false;
    }
    if (!pkg.read(toUtf8(path), &error))
        return false;
    // This default stays when the root relationships are missing, do not parse, or name no office
    // document. When several relationships match, the last one wins.
    workbookPart = "xl/workbook.xml";
    if (const std::string* rootRels = pkg.find("_rels/.rels")) {
        pugi::xml_document doc;
        if (parseXml(doc, *rootRels))
            for (pugi::xml_node rel : childrenNamed(doc.document_element(), "Relationship")) {
                std::string_view type = rel.attribute("Type").value();
                // 15 is the length of "/officeDocument". Testing only the suffix accepts the
                // relationship type under any schema prefix.
                if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument")
                    workbookPart = resolveTarget("", rel.attribute("Target").value());
            }
    }
    const std::string* wb = pkg.find(workbookPart);
    if (!wb || !parseXml(wbDoc, *wb)) {
        error = toUtf8(path) + ": not a workbook";
        return false;
    }
    // Example: "xl/workbook.xml" gives workbookDir "xl/" and relsPart
    // "xl/_rels/workbook.xml.rels". A root-level "workbook.xml" gives "" and
    // "_rels/workbook.xml.rels".
    size_t slash = workbookPart.rfind('/');
    workbookDir = slash == std::string::npos ? std::string() : workbookPart.substr(0, slash + 1);
    relsPart = workbookDir + "_rels/" + workbookPart.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
    const std::string* rels = pkg.find(relsPart);
    const std::string* ct = pkg.find("[Content_Types].xml");
    if (!rels || !parseXml(relsDoc, *rels) || !ct || !parseXml(ctDoc, *ct)) {
        error = toUtf8(path) + ": damaged workbook";
        return false;
    }
    // Sheet nodes name their parts only by relationship id, so every relationship is mapped before
    // the sheets are read. A repeated id keeps the later relationship.
    std::map<std::string, std::pair<std::string, std::string>> targets; // id -> (type, part)
    for (pugi::xml_node rel : childrenNamed(relsDoc.document_element(), "Relationship")) {
        std::string type = rel.attribute("Type").value();
        std::string part = resolveTarget(workbookDir, rel.attribute("Target").value());
        targets[rel.attribute("Id").value()] = {type, part};
        // 14 is the length of "/sharedStrings". Shared strings load during this walk, so sst is
        // complete before any sheet loads.
        if (type.size() >= 14 && type.substr(type.size() - 14) == "/sharedStrings" && !loadSharedStrings(part)) {
            error = toUtf8(path) + ": damaged shared strings";
            return false;
        }
    }
    // sheets gets one slot per <sheet> node, in order, so a slot index equals the node index and a
    // localSheetId. A node whose relationship is missing or is not a worksheet gets a null slot.
    for (pugi::xml_node s : sheetNodes()) {
        std::string id = attrEndingWith(s, ":id").value();
        auto it = targets.find(id);
        if (it == targets.end() || it->second.first != kRelWorksheet) {
            sheets.push_back(nullptr);
            continue;
        }
        auto impl = std::make_unique<Sheet::Impl>();
        impl->book = this;
        impl->part = it->second.second;
        impl->name = s.attribute("name").value();
        const std::string* data = pkg.find(impl->part);
        // Sheet::Impl::load may write its own message. The generic one is used only when it did
        // not, or when the part is absent.
        if (!data || !impl->load(*data, &error)) {
            if (error.empty())
                error = toUtf8(path) + ": missing sheet " + impl->part;
            return false;
        }
        sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(impl))));
    }
    // At least one slot must hold a worksheet, so a book made only of null slots is refused.
    if (sheets.empty() || std::none_of(sheets.begin(), sheets.end(), [](const auto& s) { return bool(s); })) {
        error = toUtf8(path) + ": workbook without sheets";
        return false;
    }
    open = true;
    return true;
}

// Clears cached formula results, drops the calculation chain, re-serializes modified sheets, and
// stores the workbook part plus any changed relationships and content types into pkg before
// writing the zip.
bool Workbook::Impl::save(const QString& path)
{
    // Formulas are computed again when the file is opened.
    for (auto& sheet : sheets) {
        if (!sheet)
            continue;
        Sheet::Impl& s = *sheet->impl_;
        // A formula cell loses its cached type and value so no outdated result is written. The
        // sheet is flagged only when a cell actually changed, so untouched sheets keep their
        // stored bytes.
        for (XRow& row : s.rows)
            for (XCell& cell : row.cells)
                if (!cell.formula.empty() && (cell.type != CellType::Blank || !cell.value.empty())) {
                    cell.type = CellType::Blank;
                    cell.value.clear();
                    s.modified = true;
                }
    }
    pugi::xml_node wbRoot = wbDoc.document_element();
    std::string wbPrefix = prefixOf(wbRoot);
    // calcPr is created at its schema position with the root's prefix when missing. fullCalcOnLoad
    // is set either way, so readers recompute the formulas cleared above.
    pugi::xml_node calcPr = ensureChild(wbRoot, "calcPr", workbookOrder(), wbPrefix);
    if (calcPr.attribute("fullCalcOnLoad"))
        calcPr.attribute("fullCalcOnLoad").set_value("1");
    else
        calcPr.append_attribute("fullCalcOnLoad") = "1";
    // The calculation chain would list cells that moved: it is dropped and rebuilt by the reader.
    for (pugi::xml_node rel : childrenNamed(relsDoc.document_element(), "Relationship")) {
        std::string_view type = rel.attribute("Type").value();
        // 10 is the length of "/calcChain". The part, its relationship and its content-type
        // override are all removed, so no reference to the dropped part remains. childrenNamed
        // built its vector before the loop, so removing nodes here does not disturb the iteration.
        if (type.size() >= 10 && type.substr(type.size() - 10) == "/calcChain") {
            std::string part = resolveTarget(workbookDir, rel.attribute("Target").value());
            pkg.remove(part);
            relsDoc.document_element().remove_child(rel);
            relsChanged = true;
            for (pugi::xml_node o : childrenNamed(ctDoc.document_element(), "Override"))
                if (std::string_view(o.attribute("PartName").value()) == "/" + part) {
                    ctDoc.document_element().remove_child(o);
                    ctChanged = true;
                }
        }
    }
    // Sheets not flagged as modified are left in pkg exactly as they were read.
    for (auto& sheet : sheets) {
        if (sheet && sheet->impl_->modified) {
            pkg.put(sheet->impl_->part, sheet->impl_->save());
            sheet->impl_->modified = false;
        }
    }
    // The workbook part is always rewritten because calcPr was just set. Relationships and content
    // types are rewritten only when flagged.
    pkg.put(workbookPart, serialize(wbDoc));
    if (relsChanged)
        pkg.put(relsPart, serialize(relsDoc));
    if (ctChanged)
        pkg.put("[Content_Types].xml", serialize(ctDoc));
    // The flags are cleared once their parts are in pkg, so a later save rewrites them only after
    // new edits.
    relsChanged = ctChanged = false;
    return pkg.write(toUtf8(path), &error);
}

Workbook::Workbook() : impl_(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;

// A fresh Impl is used for each load. On failure a second fresh Impl keeps only the message, so
// isOpen is false and nothing of the half-read file survives.
bool Workbook::open(const QString& path)
{
    impl_ = std::make_unique<Impl>();
    if (impl_->load(path))
        return true;
    std::string error = impl_->error;
    impl_ = std::make_unique<Impl>();
    impl_->error = error;
    return false;
}

bool Workbook::save(const QString& path)
{
    if (!impl_->open) {
        impl_->error = "no workbook is open";
        return false;
    }
    // Cleared so that after this call error() reports only this save's outcome.
    impl_->error.clear();
    return impl_->save(path);
}

// Discards the whole package, all edits and the last error.
void Workbook::close() { impl_ = std::make_unique<Impl>(); }
bool Workbook::isOpen() const { return impl_->open; }
QString Workbook::error() const { return fromUtf8(impl_->error); }
int Workbook::sheetCount() const { return int(impl_->sheets.size()); }

Sheet& Workbook::sheet(int index)
{
    // A null slot throws just like a bad index. sheetCount therefore counts slots that this method
    // may refuse.
    if (index < 0 || size_t(index) >= impl_->sheets.size() || !impl_->sheets[size_t(index)])
        throw std::out_of_range("no worksheet at that index");
    return *impl_->sheets[size_t(index)];
}

// The const overload reuses the non-const lookup, which only reads.
const Sheet& Workbook::sheet(int index) const { return const_cast<Workbook*>(this)->sheet(index); }

int Workbook::sheetIndex(const QString& name) const
{
    // The comparison ignores case and checks only filled slots. The first match wins, and -1 means
    // none.
    for (size_t i = 0; i < impl_->sheets.size(); ++i)
        if (impl_->sheets[i] && impl_->sheets[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Appends a copy of worksheet source named name and returns its index. Returns -1 when name is
// empty, longer than 31 characters, used by another worksheet, or contains any of [ ] : * ? / \.
// An invalid source throws from sheet().
int Workbook::copySheet(int source, const QString& name)
{
    Sheet& src = sheet(source);
    std::string newName = toUtf8(name);
    if (name.isEmpty() || name.size() > 31 || sheetIndex(name) >= 0 ||
        name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))))
        return -1;
    Impl& b = *impl_;
    // A part name and a relationship id not used yet.
    int n = 1;
    std::string part;
    // Example: with sheet1.xml and sheet2.xml taken, this settles on "xl/worksheets/sheet3.xml".
    // Copies not yet saved are checked through sheets, because their parts enter pkg only at save.
    do {
        part = b.workbookDir + "worksheets/sheet" + std::to_string(n++) + ".xml";
    } while (b.pkg.contains(part) ||
             std::any_of(b.sheets.begin(), b.sheets.end(), [&](const auto& s) { return s && s->impl_->part == part; }));
    std::set<std::string> ids;
    for (pugi::xml_node rel : childrenNamed(b.relsDoc.document_element(), "Relationship"))
        ids.insert(rel.attribute("Id").value());
    int idn = 1;
    std::string rid;
    // Example: with rId1 to rId4 in use, the new id is rId5.
    do {
        rid = "rId" + std::to_string(idn++);
    } while (ids.count(rid));
    int sheetId = 0;
    // The new sheetId is one above the largest over all sheet nodes, including those with null
    // slots. A sheetId that does not parse counts as 0.
    for (pugi::xml_node s : b.sheetNodes())
        sheetId = std::max(sheetId, toInt(s.attribute("sheetId").value()));

    auto impl = std::make_unique<Sheet::Impl>();
    impl->copyFrom(*src.impl_);
    impl->part = part;
    impl->name = newName;
    // Marked modified so save writes the new part.
    impl->modified = true;
    // Drawings, pictures and controls belong to the source's own relationships, which are not copied.
    pugi::xml_node ws = impl->root();
    // No relationships part is written for the copy, so elements that point through relationship
    // ids are removed, along with pageSetup's id attribute.
    for (auto local :
         {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls", "tableParts"})
        while (pugi::xml_node n = childNamed(ws, local))
            ws.remove_child(n);
    if (pugi::xml_node ps = childNamed(ws, "pageSetup"))
        if (pugi::xml_attribute a = attrEndingWith(ps, ":id"))
            ps.remove_attribute(a);
    // The copy starts with no selected tab, leaving the source's selection alone.
    if (pugi::xml_node views = childNamed(ws, "sheetViews"))
        for (pugi::xml_node v : childrenNamed(views, "sheetView"))
            v.remove_attribute("tabSelected");
    // RenameSheetInFormula rewrites each formula of the copy, given the source and new sheet
    // names. Cells without a formula are left as they are.
    for (XRow& row : impl->rows)
        for (XCell& cell : row.cells)
            if (!cell.formula.empty())
                cell.formula = RenameSheetInFormula(cell.formula, src.impl_->name, newName);

    pugi::xml_node rel =
        b.relsDoc.document_element().append_child((prefixOf(b.relsDoc.document_element()) + "Relationship").c_str());
    rel.append_attribute("Id") = rid.c_str();
    rel.append_attribute("Type") = kRelWorksheet;
    // The target is relative to workbookDir, e.g. "xl/worksheets/sheet3.xml" becomes
    // "worksheets/sheet3.xml". Each new node takes the prefix of its document's root.
    std::string target = part.substr(b.workbookDir.size());
    rel.append_attribute("Target") = target.c_str();
    b.relsChanged = true;
    pugi::xml_node ov =
        b.ctDoc.document_element().append_child((prefixOf(b.ctDoc.document_element()) + "Override").c_str());
    ov.append_attribute("PartName") = ("/" + part).c_str();
    ov.append_attribute("ContentType") = kContentWorksheet;
    b.ctChanged = true;

    pugi::xml_node sheetsNode = b.sheetsNode();
    // Node indexes match slot indexes, so source selects the source's node. The new node reuses
    // that node's element name and the qualified name of its id attribute.
    pugi::xml_node srcNode = b.sheetNodes()[size_t(source)];
    pugi::xml_node node = sheetsNode.append_child(srcNode.name());
    node.append_attribute("name") = newName.c_str();
    node.append_attribute("sheetId") = sheetId + 1;
    std::string idAttr = attrEndingWith(srcNode, ":id").name();
    node.append_attribute(idAttr.c_str()) = rid.c_str();

    // The copy is appended last, so its index is the current slot count. It is also the
    // localSheetId given to duplicated names.
    int newIndex = int(b.sheets.size());
    pugi::xml_node names = childNamed(b.wbDoc.document_element(), "definedNames");
    // Names scoped to source get a duplicate scoped to the copy, with formulas renamed.
    // childrenNamed listed the names before any append, so the duplicates are not visited again.
    for (pugi::xml_node dn : childrenNamed(names, "definedName")) {
        if (toInt(dn.attribute("localSheetId").value(), -1) != source)
            continue;
        pugi::xml_node copy = names.append_copy(dn);
        copy.attribute("localSheetId").set_value(newIndex);
        std::string text = RenameSheetInFormula(dn.text().get(), src.impl_->name, newName);
        copy.text().set(text.c_str());
    }
    b.sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(impl))));
    return newIndex;
}

// Reads activeTab of the first workbookView. Returns 0 when that view or attribute is missing or
// does not parse.
int Workbook::activeSheet() const
{
    pugi::xml_node view = childNamed(childNamed(impl_->wbDoc.document_element(), "bookViews"), "workbookView");
    return toInt(view.attribute("activeTab").value(), 0);
}

void Workbook::setActiveSheet(int index)
{
    // Out-of-range indexes are ignored. A null slot is accepted, because activeTab simply names a
    // tab position.
    if (index < 0 || size_t(index) >= impl_->sheets.size())
        return;
    pugi::xml_node wbRoot = impl_->wbDoc.document_element();
    std::string p = prefixOf(wbRoot);
    pugi::xml_node views = ensureChild(wbRoot, "bookViews", workbookOrder(), p);
    pugi::xml_node view = childNamed(views, "workbookView");
    if (!view)
        view = views.append_child((p + "workbookView").c_str());
    if (!view.attribute("activeTab"))
        view.append_attribute("activeTab");
    view.attribute("activeTab").set_value(index);
    // firstSheet is lowered when it would start the tab strip after the active tab.
    if (pugi::xml_attribute first = view.attribute("firstSheet"); first && toInt(first.value()) > index)
        first.set_value(index);
    for (size_t i = 0; i < impl_->sheets.size(); ++i) {
        if (!impl_->sheets[i])
            continue;
        Sheet::Impl& s = *impl_->sheets[i]->impl_;
        pugi::xml_node sv = childNamed(childNamed(s.root(), "sheetViews"), "sheetView");
        if (!sv)
            continue;
        bool selected = int(i) == index;
        bool was = toInt(sv.attribute("tabSelected").value()) == 1;
        // Sheets already in the wanted state are skipped, so they are not flagged modified and
        // rewritten.
        if (selected == was)
            continue;
        if (selected) {
            if (!sv.attribute("tabSelected"))
                sv.append_attribute("tabSelected");
            sv.attribute("tabSelected").set_value(1);
        } else {
            sv.remove_attribute("tabSelected");
        }
        s.modified = true;
    }
}

// A localSheet of -1 finds a workbook-wide name, because a missing localSheetId reads as -1. An
// empty result means the name was not found.
QString Workbook::definedName(const QString& name, int localSheet) const
{
    pugi::xml_node names = childNamed(impl_->wbDoc.document_element(), "definedNames");
    for (pugi::xml_node dn : childrenNamed(names, "definedName")) {
        if (toInt(dn.attribute("localSheetId").value(), -1) != localSheet)
            continue;
        if (QString::fromUtf8(dn.attribute("name").value()).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(dn.text().get());
    }
    return {};
}

void Workbook::setDefinedName(const QString& name, int localSheet, const QString& formula)
{
    pugi::xml_node wbRoot = impl_->wbDoc.document_element();
    std::string p = prefixOf(wbRoot);
    pugi::xml_node names = ensureChild(wbRoot, "definedNames", workbookOrder(), p);
    std::string text = toUtf8(formula);
    // An existing name with the same scope, compared case-insensitively, only gets its formula
    // replaced.
    for (pugi::xml_node dn : childrenNamed(names, "definedName")) {
        if (toInt(dn.attribute("localSheetId").value(), -1) == localSheet &&
            QString::fromUtf8(dn.attribute("name").value()).compare(name, Qt::CaseInsensitive) == 0) {
            dn.text().set(text.c_str());
            return;
        }
    }
    pugi::xml_node dn = names.append_child((p + "definedName").c_str());
    dn.append_attribute("name") = toUtf8(name).c_str();
    // A negative localSheet writes no localSheetId. Only -1 then matches that name on later
    // lookups.
    if (localSheet >= 0)
        dn.append_attribute("localSheetId") = localSheet;
    dn.text().set(text.c_str());
}

} // namespace lirma::workbook
