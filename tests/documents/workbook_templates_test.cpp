// Every embedded workbook template: it holds each marker its list needs (and nothing marker-like that no
// list fills), and once filled with sample values and three records per data row LibreOffice reads it
// with every value in place and no marker left. LIRMA_KEEP_DOCUMENTS names a folder that receives the
// filled workbooks and a PNG of their first page, for looking at them.
#include "documents/template_catalog.h"
#include "documents/template_store.h"
#include "documents/texportxlsmodel.h"
#include "documents/texpxlsole.h"

#include "platform/base/files.h"
#include "platform/ui/scripted_interaction.h"
#include "platform/workbook/xlsx_template.h"

#include "support/libreoffice.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::documents;

namespace {

// Only catalogue entries of the workbook kind that name an embedded resource.
std::vector<const TemplateInfo*> workbookTemplates()
{
    std::vector<const TemplateInfo*> out;
    for (const TemplateInfo& t : TemplateCatalog())
        if (t.kind == TemplateKind::Workbook && !t.resource.isEmpty())
            out.push_back(&t);
    return out;
}

// A cell that reads like a marker: "#NAME" or "%NRCRT" as the whole cell, or "[KEY]" anywhere.
QStringList markersIn(const QString& text)
{
    // A whole trimmed cell: "#", a letter, then letters, digits or underscores, or exactly %NRCRT.
    // " #dbf " counts as "#dbf"; "#REF!" does not count.
    static const QRegularExpression whole(QStringLiteral("^(#[A-Za-z][A-Za-z0-9_]*|%NRCRT)$"));
    // Anywhere in the text, letters and digits only: "[NR] si [NR]" yields "[NR]" twice.
    static const QRegularExpression bracketed(QStringLiteral("\\[[A-Za-z][A-Za-z0-9]*\\]"));
    QStringList out;
    const QString t = text.trimmed();
    if (whole.match(t).hasMatch())
        out << t;
    for (auto it = bracketed.globalMatch(t); it.hasNext();)
        out << it.next().captured();
    return out;
}

// Every text cell of every sheet; duplicates are kept.
QStringList markersOf(workbook::Workbook& wb)
{
    QStringList out;
    for (int s = 0; s < wb.sheetCount(); ++s)
        wb.sheet(s).forEachTextCell([&](int, int, const QString& text) { out << markersIn(text); });
    return out;
}

// Case is ignored, so a template's "#dbf" satisfies the key "#DBF".
bool holds(const QStringList& found, const QString& key) { return found.contains(key, Qt::CaseInsensitive); }

// The markers a list needs that the workbook lacks.
QStringList missingMarkers(workbook::Workbook& wb, const QStringList& keys)
{
    const QStringList found = markersOf(wb);
    QStringList missing;
    for (const QString& key : keys)
        if (!holds(found, key))
            missing << key;
    return missing;
}

// Templates the lists fill through TExpXLSOLE, whose keys may stand inside longer texts.
const QSet<QString>& oleTemplates()
{
    // Resource names filled by TExpXLSOLE; all others go through TExportXLSModel.
    static const QSet<QString> s = {"NOTAPLATA",    "Formular1", "NotaServ", "CalculTI", "CalculTE",
                                    "FisaCalcAuto", "Partizi",   "Grad",     "CENNC"};
    return s;
}

XlsRows::Kind kindOf(const QString& column)
{
    // Upper-cased names: the listed dates, the listed texts, and every other name is a number.
    static const QSet<QString> dates = {"DINDATA", "DATAI", "DATAS", "DATAP", "DATAIN", "DATAOUT"};
    static const QSet<QString> texts = {"NUMEP",  "ADRESA",  "GRUPA",  "DENUM",  "DOCJUS",  "ROL", "CNP",
                                        "SATUL",  "LOCALIT", "TIP",    "CODCL",  "CONT",    "UM",  "MARCA",
                                        "COMBUS", "SERIE",   "SERIEM", "NRDOS",  "TIPAUTO", "OBS", "INCANUME",
                                        "TIPF",   "SERIA",   "SAT",    "STRADA", "CATEG",   "A48", "CODCLAS"};
    const QString c = column.toUpper();
    if (dates.contains(c))
        return XlsRows::Kind::Date;
    return texts.contains(c) ? XlsRows::Kind::Text : XlsRows::Kind::Number;
}

QString sampleText(const QString& column, int record)
{
    // For example, NUMEP in record 2 gives "NUMEP 3"; the checks look for record 2's texts, the
    // last of the three.
    return column.toUpper() + QStringLiteral(" %1").arg(record + 1);
}

// Three records for the first data row of the sheet, with a column for each marker it holds.
XlsRows recordsFor(workbook::Sheet& sheet, QStringList* textColumns)
{
    int row = 0;
    // The first #DBF cell visited marks the data row; 0 means the sheet has none.
    sheet.forEachTextCell([&](int r, int, const QString& t) {
        if (!row && t.trimmed().compare("#DBF", Qt::CaseInsensitive) == 0)
            row = r;
    });
    std::vector<QString> cols;
    std::vector<XlsRows::Kind> kinds;
    // A row of 0 skips the loop, leaving an XlsRows without columns that callers treat as "no data
    // row".
    for (int c = 1; row && c <= sheet.usedColumns(); ++c) {
        const QString t = sheet.text(row, c).trimmed();
        // Every other "#" cell in that row becomes a column named without the "#"; %NRCRT is not
        // one, so the filler numbers it.
        if (t.startsWith('#') && t.compare("#DBF", Qt::CaseInsensitive) != 0) {
            cols.push_back(t.mid(1));
            kinds.push_back(kindOf(t.mid(1)));
            // textColumns must not be null; it receives only the text columns, whose values the
            // caller then looks for as written.
            if (kinds.back() == XlsRows::Kind::Text)
                *textColumns << t.mid(1);
        }
    }
    XlsRows rows(cols, kinds);
    for (int r = 0; r < 3; ++r) {
        std::vector<storage::Value> v;
        for (size_t c = 0; c < cols.size(); ++c) {
            switch (kinds[c]) {
            case XlsRows::Kind::Text:
                v.emplace_back(sampleText(cols[c], r).toStdString());
                break;
            case XlsRows::Kind::Date:
                // Dates 2024-03-11, -12 and -13 for records 0 to 2.
                v.emplace_back("2024-03-1" + std::to_string(r + 1));
                break;
            case XlsRows::Kind::Number:
                // 10 times (record + 1) plus the column index: record 2, column 3 gives 33.
                v.emplace_back(int64_t(10 * (r + 1) + int(c)));
                break;
            }
        }
        rows.addRow(std::move(v));
    }
    return rows;
}

// Keys the lists fill with numbers (amounts, day, month and year of the cash register).
bool numericKey(const QString& key)
{
    // The keys include their "#"; they are compared upper-cased.
    static const QSet<QString> keys = {"#SOLDINI", "#ZZ",       "#LL",    "#AA",    "#TOTG",
                                       "#CURENT",  "#RESTANTA", "#PENAL", "#NRCHIT"};
    return keys.contains(key.toUpper());
}

// A number from 1000 to 9999, the same for a key in either case, so the value written and the
// value searched for agree.
int64_t keyNumber(const QString& key) { return 1000 + qHash(key.toUpper()) % 9000; }

QString keyValue(const QString& key)
{
    QString bare = key;
    // Strips brackets and "#": "[UAT]" gives "Valoare UAT", so the value cannot itself read as a
    // leftover marker.
    bare.remove(QRegularExpression("[^A-Za-z0-9]"));
    return QStringLiteral("Valoare ") + bare;
}

// One filled template: its catalogue entry, where the output was moved, and the texts that must
// appear in it.
struct Filled {
    const TemplateInfo* tpl = nullptr;
    QString path;
    QStringList values; // must show up somewhere
};

} // namespace

TEST(WorkbookTemplates, HoldEveryMarkerTheirListNeedsAndNoOther)
{
    QTemporaryDir dir;
    const auto templates = workbookTemplates();
    // NotaPlata, Formular1, the two dispatch lists, the two cash register workbooks and every list
    // template of the lists, calculation sheets and the land comparison.
    EXPECT_EQ(templates.size(), 38u);
    for (const TemplateInfo* t : templates) {
        SCOPED_TRACE(t->resource.toStdString());
        const QString path = dir.filePath(t->resource + ".xlsx");
        // Extracts the embedded template to a temporary file for reading.
        ASSERT_TRUE(ExtractTemplate(t->resource, t->type, path));
        workbook::Workbook wb;
        ASSERT_TRUE(wb.open(path)) << wb.error().toStdString();
        // Every key the list needs appears somewhere in the workbook.
        EXPECT_EQ(missingMarkers(wb, t->keys), QStringList());
        // And every marker-like text found is one the list fills.
        for (const QString& found : markersOf(wb))
            EXPECT_TRUE(holds(t->keys, found)) << found.toStdString() << " is not filled by its list";
    }
}

TEST(WorkbookTemplates, AMarkerMissingFromATemplateIsFound)
{
    QTemporaryDir dir;
    // Looks up the template registered under these two names.
    const TemplateInfo* t = FindTemplate("BordIns", "MODEL");
    ASSERT_NE(t, nullptr);
    const QString path = dir.filePath("BordIns.xlsx");
    ASSERT_TRUE(ExtractTemplate(t->resource, t->type, path));
    workbook::Workbook wb;
    ASSERT_TRUE(wb.open(path));
    // An administrator who overwrote the "#DINDATA" cell.
    workbook::Sheet& s = wb.sheet(0);
    // Exact text match, so only the plain "#DINDATA" cell is overwritten.
    s.forEachTextCell([&](int r, int c, const QString& text) {
        if (text == "#DINDATA")
            s.setText(r, c, "Data");
    });
    // The one overwritten key is reported, and nothing else.
    EXPECT_EQ(missingMarkers(wb, t->keys), QStringList{"#DINDATA"});
}

TEST(WorkbookTemplates, FilledWithSampleRowsShowEveryValueAndNoMarker)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    ui::ScriptedInteraction ui;
    // Messages raised while filling are recorded here; the test expects none.
    ui::ScopedInteraction scoped(ui);
    std::vector<Filled> filled;
    for (const TemplateInfo* t : workbookTemplates()) {
        SCOPED_TRACE(t->resource.toStdString());
        // Works on a temporary copy, so the embedded original is never filled.
        const QString copy = base::NextTempFile(folders, t->resource, ".xlsx");
        ASSERT_TRUE(ExtractTemplate(t->resource, t->type, copy));
        Filled f{t, dir.filePath("filled_" + t->resource + ".xlsx"), {}};
        // Keys are the markers outside the data rows.
        QStringList keys;
        {
            workbook::Workbook wb;
            ASSERT_TRUE(wb.open(copy));
            // Collects texts across all sheets, so a key used in any data row is left to
            // WriteRows.
            QStringList inDataRows;
            for (int s = 0; s < wb.sheetCount(); ++s) {
                workbook::Sheet& sheet = wb.sheet(s);
                QList<int> dataRows;
                // The first pass finds the data rows; the second gathers every text in them.
                sheet.forEachTextCell([&](int r, int, const QString& text) {
                    if (text.trimmed().compare("#DBF", Qt::CaseInsensitive) == 0)
                        dataRows << r;
                });
                sheet.forEachTextCell([&](int r, int, const QString& text) {
                    if (dataRows.contains(r))
                        inDataRows << text.trimmed();
                });
            }
            // Keys found in data rows are filled by WriteRows and %NRCRT by numbering; every other
            // key is replaced below.
            for (const QString& k : t->keys)
                if (!holds(inDataRows, k) && k != "%NRCRT")
                    keys << k;
        }
        QString saved;
        if (oleTemplates().contains(t->resource)) {
            TExpXLSOLE x(folders);
            ASSERT_TRUE(x.Open(copy));
            // Numeric keys get their number and the rest a text; each is recorded as a value to
            // look for.
            for (const QString& k : keys) {
                if (numericKey(k)) {
                    x.ReplaceAll(k, workbook::CellValue::Integer(keyNumber(k)));
                    f.values << QString::number(keyNumber(k));
                } else {
                    x.ReplaceAll(k, keyValue(k));
                    f.values << keyValue(k);
                }
            }
            // Every data row of the sheet, in order (the calculation sheets have two).
            for (int block = 0; block < 3; ++block) {
                QStringList texts;
                XlsRows rows = recordsFor(x.sheet(), &texts);
                if (rows.columnCount() == 0)
                    break;
                x.WriteRows(rows);
                for (const QString& c : texts)
                    f.values << sampleText(c, 2);
            }
            saved = x.Finish(false);
        } else {
            TExportXLSModel x(folders);
            ASSERT_TRUE(x.Open(copy));
            // The model fills only the selected sheet, so keys and rows are applied to each sheet
            // in turn.
            for (int s = 0; s < x.book().sheetCount(); ++s) {
                x.SelectSheet(s);
                for (const QString& k : keys) {
                    if (numericKey(k)) {
                        x.SetNumber(k, keyNumber(k));
                        f.values << QString::number(keyNumber(k));
                    } else {
                        x.SetText(k, keyValue(k));
                        f.values << keyValue(k);
                    }
                }
                QStringList texts;
                XlsRows rows = recordsFor(x.sheet(), &texts);
                // A sheet without a data row skips WriteRows.
                if (rows.columnCount() > 0)
                    x.WriteRows(rows);
                for (const QString& c : texts)
                    f.values << sampleText(c, 2);
                // Lists that number their rows themselves.
                x.sheet().forEachTextCell([&](int r, int c, const QString& text) {
                    // Any %NRCRT left outside a data row gets 1, so no marker remains.
                    if (text == "%NRCRT")
                        x.sheet().setInteger(r, c, 1);
                });
            }
            saved = x.Finish();
        }
        ASSERT_FALSE(saved.isEmpty());
        // QFile::rename does not overwrite, so an earlier output of the same name is removed
        // first.
        QFile::remove(f.path);
        ASSERT_TRUE(QFile::rename(saved, f.path));
        // The temporary copy is no longer needed.
        QFile::remove(copy);
        filled.push_back(f);
    }
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(" | ").toStdString();

    QStringList paths;
    for (const Filled& f : filled)
        paths << f.path;
    // One LibreOffice run for all outputs; the results come back in path order.
    auto tables = test::LibreOffice::instance().toCsv(paths);
    for (size_t i = 0; i < filled.size(); ++i) {
        SCOPED_TRACE(filled[i].tpl->resource.toStdString());
        // An empty map means the file could not be read.
        ASSERT_FALSE(tables[i].empty()) << "LibreOffice could not read it";
        QString all;
        // Joins the cells of all sheets with tabs and newlines into one text to search.
        for (const auto& [sheet, table] : tables[i]) {
            EXPECT_EQ(table.markers(), QStringList()) << "sheet " << sheet.toStdString();
            for (const auto& row : table.rows) {
                for (const QString& c : row)
                    all += c + '\t';
                all += '\n';
            }
        }
        for (const QString& v : filled[i].values)
            EXPECT_TRUE(all.contains(v, Qt::CaseInsensitive)) << v.toStdString();
        EXPECT_FALSE(all.contains("#REF!")) << "a formula lost its cells";
        EXPECT_FALSE(all.contains("Err:")) << "a formula LibreOffice cannot compute";
        EXPECT_FALSE(all.contains("#VALUE!")) << "a formula over a text";
    }

    // Only when the variable is set are the outputs kept for viewing.
    const QString keep = qEnvironmentVariable("LIRMA_KEEP_DOCUMENTS");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QStringList pngs;
        for (const Filled& f : filled) {
            // QFile::copy does not overwrite, so a copy left from an earlier run is removed first.
            QFile::remove(QDir(keep).filePath(QFileInfo(f.path).fileName()));
            QFile::copy(f.path, QDir(keep).filePath(QFileInfo(f.path).fileName()));
            // Each PNG is named after its template's resource.
            pngs << QDir(keep).filePath(f.tpl->resource + ".png");
        }
        EXPECT_TRUE(test::LibreOffice::instance().toPng(paths, pngs, 50));
    }
}
