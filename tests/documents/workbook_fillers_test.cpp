// The two template fillers on a small list template: markers, data rows, zero text, whole-cell versus
// inside-text replacement, blocks with page breaks, output names and the messages of a missing template
// or of no free name. Every produced workbook is re-read by LibreOffice (one call per test).
#include "documents/texportxlsmodel.h"
#include "documents/texpxlsole.h"
#include "documents/workbook_output.h"

#include "platform/base/files.h"
#include "platform/ui/scripted_interaction.h"
#include "platform/workbook/extension.h"
#include "platform/workbook/xlsx_template.h"
#include "platform/workbook/xlsx_writer.h"

#include "support/libreoffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace lirma;
using namespace lirma::documents;
using lirma::test::CsvTable;
using lirma::test::LibreOffice;
using workbook::CellStyle;
using workbook::CellValue;

namespace {

// Row 1 "[UAT]"; row 2 "Primaria [UAT] judet" (the key inside a text); row 4 headers; row 5 the data row,
// its "#DBF" written in lower case with spaces; row 6 the totals; row 8 a footer.
//   A %NRCRT  B #NUMEP  C #SUMA  D #DINDATA  E #ROL  F =C5*2  G " #dbf "
void makeTemplate(const QString& path)
{
    // Builds the list template laid out above; every expected row and column in this file counts
    // from these cell positions, so moving a cell shifts the checks.
    workbook::XlsxWriter w(path);
    // One bordered style is the base; the header, data and total cells derive theirs from it with
    // withBold or withFormat.
    CellStyle box = CellStyle().withBorders(workbook::BorderAll);
    w.writeText(1, 1, QStringLiteral("[UAT]"));
    w.writeText(2, 1, QStringLiteral("Primaria [UAT] judet"));
    // Six headers for columns A to F, indexed from c - 1.
    const char* heads[] = {"Nr.", "Nume", "Suma", "Data", "Rol", "Dublu"};
    for (int c = 1; c <= 6; ++c)
        w.writeText(4, c, QString::fromLatin1(heads[c - 1]), box.withBold());
    w.writeText(5, 1, QStringLiteral("%NRCRT"), box);
    w.writeText(5, 2, QStringLiteral("#NUMEP"), box);
    w.writeText(5, 3, QStringLiteral("#SUMA"), box.withFormat(QStringLiteral("0")));
    w.writeText(5, 4, QStringLiteral("#DINDATA"), box.withFormat(QStringLiteral("dd.mm.yyyy")));
    w.writeText(5, 5, QStringLiteral("#ROL"), box);
    // The formula points at its own row, and the checks expect each copy made for a record to
    // point at its new row: the second record's F shows 60, twice its 30.
    w.writeFormula(5, 6, QStringLiteral("C5*2"), 0, box);
    // Padding and lower case mean the fillers must trim and ignore case to find the data row; the
    // checks expect this cell empty in the output.
    w.writeText(5, 7, QStringLiteral("  #dbf "));
    w.writeText(6, 2, QStringLiteral("TOTAL"), box.withBold());
    // The range runs from the header row to the data row; the checks expect it to stretch over the
    // record rows (120 + 30 + 7 = 157 with three records) and to give 0 once the data row is gone.
    w.writeFormula(6, 3, QStringLiteral("SUM(C4:C5)"), 0, box.withBold());
    w.writeFormula(6, 6, QStringLiteral("SUM(F4:F5)"), 0, box.withBold());
    w.writeText(8, 2, QStringLiteral("Intocmit,"));
    // ASSERT_TRUE in a void helper marks the test failed but returns only from this helper, so
    // SetUp goes on.
    ASSERT_TRUE(w.close());
}

// Builds at most four records, the length of the fixed arrays. withName false drops the NUMEP
// column, so #NUMEP names no column; amountOfSecond sets the second record's SUMA so a test can
// make it zero.
XlsRows people(int count, bool withName = true, int64_t amountOfSecond = 30)
{
    std::vector<QString> cols;
    std::vector<XlsRows::Kind> kinds;
    if (withName) {
        cols.push_back(QStringLiteral("NUMEP"));
        kinds.push_back(XlsRows::Kind::Text);
    }
    // Names and kinds are two parallel vectors in the same order as the values pushed below.
    cols.insert(cols.end(), {QStringLiteral("SUMA"), QStringLiteral("DINDATA"), QStringLiteral("ROL")});
    kinds.insert(kinds.end(), {XlsRows::Kind::Number, XlsRows::Kind::Date, XlsRows::Kind::Text});
    XlsRows rows(cols, kinds);
    const char* names[] = {"POPESCU ION", "IONESCU ANA", "VASILE GHEORGHE", "MARIN ELENA"};
    // With the defaults the first three amounts add to 157, the totals the checks expect.
    const int64_t amounts[] = {120, amountOfSecond, 7, 0};
    // Dates are ISO text; with the Date kind and the template's dd.mm.yyyy format, 2024-01-05 is
    // expected to show as 05.01.2024.
    const char* dates[] = {"2024-01-05", "2024-03-31", "2024-12-01", "2024-02-29"};
    for (int i = 0; i < count; ++i) {
        std::vector<storage::Value> v;
        if (withName)
            v.emplace_back(names[i]);
        v.emplace_back(amounts[i]);
        v.emplace_back(dates[i]);
        // ROL is the text "10", "11", "12", so the third record shows 12.
        v.emplace_back(std::to_string(10 + i));
        rows.addRow(std::move(v));
    }
    return rows;
}

// One saved workbook awaiting LibreOffice: its trace label, its path and the check for its single
// sheet.
struct Produced {
    std::string what;
    QString path;
    std::function<void(const CsvTable&)> check;
};

// Gathers every path so that one LibreOffice run converts them all; the tables come back in path
// order, so index i pairs each table with its check.
void checkAll(std::vector<Produced>& produced)
{
    QStringList paths;
    for (const auto& p : produced)
        paths << p.path;
    auto tables = LibreOffice::instance().toCsv(paths);
    for (size_t i = 0; i < produced.size(); ++i) {
        SCOPED_TRACE(produced[i].what);
        // Each result maps sheets to tables: one entry means the single sheet was read, none means
        // the file could not be read.
        ASSERT_EQ(tables[i].size(), 1u) << "LibreOffice could not read " << produced[i].path.toStdString();
        produced[i].check(tables[i].begin()->second);
    }
}

// Each test gets its own temporary program folders with a fresh Lista.xlsx in the data folder.
class FillerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = base::Folders::ForProgram(dir_.path());
        // The folders must exist on disk before the template is written into data.
        ASSERT_TRUE(folders_.createMissing());
        templ_ = QDir(folders_.data).filePath(QStringLiteral("Lista.xlsx"));
        makeTemplate(templ_);
    }

    // Members are destroyed in reverse order, so the temporary directory and its files outlive
    // everything below it.
    QTemporaryDir dir_;
    base::Folders folders_;
    QString templ_;
    ui::ScriptedInteraction ui_;
    // Built after ui_ and destroyed before it; while it lives, the fillers' messages and opened
    // documents land in ui_, which the tests read.
    ui::ScopedInteraction scoped_{ui_};
};

} // namespace

TEST_F(FillerTest, ExportModelFillsMarkersAndRows)
{
    struct Case {
        std::string what;
        std::function<void(TExportXLSModel&)> fill;
        std::function<void(const CsvTable&)> check;
    };
    // Each case opens the template afresh and fills it; all outputs are checked after the loop by
    // one LibreOffice run.
    const std::vector<Case> cases = {
        {"three records: three rows, no marker row, totals over them",
         [](TExportXLSModel& x) { x.WriteRows(people(3)); },
         [](const CsvTable& t) {
             // %NRCRT numbers the records from 1.
             EXPECT_EQ(t.cell(5, 1), "1");
             EXPECT_EQ(t.cell(5, 2), "POPESCU ION");
             EXPECT_EQ(t.cell(5, 4), "05.01.2024");
             EXPECT_EQ(t.cell(6, 2), "IONESCU ANA");
             EXPECT_EQ(t.cell(6, 6), "60");
             // Three records take rows 5 to 7, so the totals move to row 8 and the footer to row
             // 10.
             EXPECT_EQ(t.cell(7, 1), "3");
             EXPECT_EQ(t.cell(7, 4), "01.12.2024");
             EXPECT_EQ(t.cell(8, 2), "TOTAL");
             EXPECT_EQ(t.cell(8, 3), "157");
             EXPECT_EQ(t.cell(8, 6), "314");
             EXPECT_EQ(t.cell(10, 2), "Intocmit,");
             // The padded " #dbf " cell is emptied in every record row.
             EXPECT_EQ(t.cell(5, 7), "");
             // Only the two [UAT] cells stay marker-like, since no case here replaces them.
             EXPECT_EQ(t.markers(), QStringList({"[UAT]", "Primaria [UAT] judet"}));
         }},
        {"a marker naming no column stays in every row", [](TExportXLSModel& x) { x.WriteRows(people(3, false)); },
         [](const CsvTable& t) {
             // With no NUMEP column the marker text is copied into each record row unchanged.
             for (int r = 5; r <= 7; ++r)
                 EXPECT_EQ(t.cell(r, 2), "#NUMEP") << r;
             EXPECT_EQ(t.cell(7, 5), "12");
             EXPECT_EQ(t.cell(8, 3), "157");
         }},
        {"a zero shows the zero text, blank by default", [](TExportXLSModel& x) { x.WriteRows(people(2, true, 0)); },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(6, 2), "IONESCU ANA");
             // The second record's 0 shows as the zero text, empty unless set.
             EXPECT_EQ(t.cell(6, 3), "");
             // With two records the totals sit at row 7: 120 + 0.
             EXPECT_EQ(t.cell(7, 3), "120");
         }},
        {"the zero text a caller sets",
         [](TExportXLSModel& x) {
             x.setZeroText("-");
             x.WriteRows(people(2, true, 0));
         },
         [](const CsvTable& t) { EXPECT_EQ(t.cell(6, 3), "-"); }},
        {"no record: the marker row goes, the total stays", [](TExportXLSModel& x) { x.WriteRows(people(0)); },
         [](const CsvTable& t) {
             // With no record the data row is removed: the totals move from row 6 to row 5 and sum
             // to 0, and the footer moves from 8 to 7.
             EXPECT_EQ(t.cell(5, 2), "TOTAL");
             EXPECT_EQ(t.cell(5, 3), "0");
             EXPECT_EQ(t.cell(7, 2), "Intocmit,");
         }},
        {"SetText replaces whole cells only",
         [](TExportXLSModel& x) {
             // The lower-case key still matches the cell "[UAT]" because case is ignored, but only
             // a whole-cell match counts, so row 2 keeps its text.
             x.SetText("[uat]", "U.A.T. COMUNA TESTENI");
             x.WriteRows(people(1));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(1, 1), "U.A.T. COMUNA TESTENI");
             EXPECT_EQ(t.cell(2, 1), "Primaria [UAT] judet");
         }},
        {"SetNumber writes a number",
         [](TExportXLSModel& x) {
             // The cell receives the number 2024, not text.
             x.SetNumber("[UAT]", int64_t(2024));
             x.WriteRows(people(1));
         },
         [](const CsvTable& t) { EXPECT_EQ(t.cell(1, 1), "2024"); }},
        {"a second WriteRows finds no marker row and does nothing",
         [](TExportXLSModel& x) {
             x.WriteRows(people(1));
             // The first call used up the marker row, so this one changes nothing and the totals
             // stay at row 6.
             x.WriteRows(people(3));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(5, 2), "POPESCU ION");
             EXPECT_EQ(t.cell(6, 2), "TOTAL");
         }},
    };
    std::vector<Produced> produced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model per case, so no state passes from one case to the next.
        TExportXLSModel x(folders_);
        ASSERT_TRUE(x.Open(templ_));
        c.fill(x);
        // Finish saves the filled workbook and returns its path; an empty path means nothing was
        // saved.
        QString path = x.Finish();
        ASSERT_FALSE(path.isEmpty());
        // Move it aside so that every case gets Rap0 and the outputs stay apart.
        QString kept = dir_.filePath(QString::fromStdString("case" + std::to_string(produced.size()) + ".xlsx"));
        ASSERT_TRUE(QFile::rename(path, kept));
        produced.push_back({c.what, kept, c.check});
    }
    // No case should raise a message.
    EXPECT_TRUE(ui_.messages().empty()) << ui_.messageTexts().join("|").toStdString();
    // Each Finish records one Document; only the first is checked by name, since later cases also
    // get Rap0 once the earlier file is moved away.
    auto documents = ui_.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(documents.size(), cases.size());
    EXPECT_EQ(documents[0].path, QDir(folders_.program).filePath("Rap0.xlsx"));
    checkAll(produced);
    // The template itself never changes.
    workbook::Workbook again;
    ASSERT_TRUE(again.open(templ_));
    // Finish wrote a new file, so the template's data row still holds its marker.
    EXPECT_EQ(again.sheet(0).text(5, 2), "#NUMEP");
}

TEST_F(FillerTest, ExportModelOutputNamesAndWhatTheUserIsTold)
{
    const QString program = folders_.program;
    // rap(n) is program/RapN.xlsx, one of the names Finish chooses from.
    auto rap = [&](int n) { return QDir(program).filePath(QStringLiteral("Rap%1.xlsx").arg(n)); };
    // The content is irrelevant; only the existence of the file and of its lock file matters.
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Rap0 open in the office program (its lock file beside it), Rap1 an old list that can go.
    touch(rap(0));
    // A lock file named ".~lock.<name>#" makes Finish pass Rap0 over; Rap1 exists but has no lock,
    // so it may be overwritten.
    touch(QDir(program).filePath(".~lock.Rap0.xlsx#"));
    touch(rap(1));
    {
        TExportXLSModel x(folders_);
        ASSERT_TRUE(x.Open(templ_));
        x.WriteRows(people(1));
        // Rap1 is the first name without a lock file.
        EXPECT_EQ(x.Finish(), rap(1));
        // Finish closes the workbook whether or not it saved.
        EXPECT_FALSE(x.IsOpen());
    }
    // Every one of the 101 names open elsewhere: the user is told, naming the folder.
    for (int n = 0; n <= 100; ++n) {
        // Each name gets both the file and its lock file.
        touch(rap(n));
        touch(QDir(program).filePath(QStringLiteral(".~lock.Rap%1.xlsx#").arg(n)));
    }
    // Clears the records so that only what the next Finish reports is counted.
    ui_.clearRecords();
    {
        TExportXLSModel x(folders_);
        ASSERT_TRUE(x.Open(templ_));
        // With no free name, Finish returns an empty path.
        EXPECT_EQ(x.Finish(), QString());
        EXPECT_FALSE(x.IsOpen());
    }
    // Exactly one message, titled kListNotSavedTitle, naming the program folder with native
    // separators.
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].title, kListNotSavedTitle);
    EXPECT_TRUE(ui_.messages()[0].text.contains(QDir::toNativeSeparators(program)));
    // Finish without a workbook does nothing.
    ui_.clearRecords();
    // Finish with no workbook open returns empty and records nothing.
    TExportXLSModel idle(folders_);
    EXPECT_EQ(idle.Finish(), QString());
    EXPECT_TRUE(ui_.records().empty());
}

TEST_F(FillerTest, MissingTemplateIsPutBackOrNamed)
{
    // A name in the data folder that has no embedded copy to restore.
    const QString missing = QDir(folders_.data).filePath("Absent.xlsx");
    // No copy to put back: the user is told which file is missing.
    {
        TExportXLSModel x(folders_);
        // Each filler fails and reports once, which makes the two messages counted below.
        EXPECT_FALSE(x.Open(missing));
        TExpXLSOLE o(folders_);
        EXPECT_FALSE(o.Open(missing));
        // Finish after a failed Open returns empty and adds no message; the count stays at two.
        EXPECT_EQ(o.Finish(true), QString());
    }
    ASSERT_EQ(ui_.messages().size(), 2u);
    for (const auto& m : ui_.messages()) {
        EXPECT_EQ(m.title, kTemplateMissingTitle);
        EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(missing))) << m.text.toStdString();
    }
    // A file that is not a workbook is named too.
    QFile bad(QDir(folders_.data).filePath("Stricat.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Bytes that are not a workbook: Open fails and its message names the file.
    bad.write("not a workbook");
    bad.close();
    ui_.clearRecords();
    TExportXLSModel y(folders_);
    EXPECT_FALSE(y.Open(bad.fileName()));
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_TRUE(ui_.messages()[0].text.contains("Stricat.xlsx"));
    // A template of the catalogue missing from the data folder comes back from the embedded copy.
    ui_.clearRecords();
    // Absent from the fresh data folder, yet Open succeeds: the file is written back from the
    // embedded copy without a message.
    const QString bord = QDir(folders_.data).filePath("BordInstiintari.xlsx");
    TExportXLSModel z(folders_);
    EXPECT_TRUE(z.Open(bord));
    EXPECT_TRUE(QFileInfo::exists(bord));
    EXPECT_TRUE(ui_.messages().empty());
    TExpXLSOLE w(folders_);
    // The OLE filler restores an embedded template the same way.
    EXPECT_TRUE(w.Open(QDir(folders_.data).filePath("Formular1.xlsx")));
    // Outside the data folder nothing is put back.
    EXPECT_FALSE(z.Open(QDir(folders_.temp).filePath("BordInstiintari.xlsx")));
}

TEST_F(FillerTest, OleFillerBlocksReplacementsAndRows)
{
    struct Case {
        std::string what;
        std::function<void(TExpXLSOLE&)> fill;
        std::function<void(const CsvTable&)> check;
        // An optional check on the reopened workbook for what the CSV cannot show (number type,
        // page breaks, used rows); nullptr skips it.
        std::function<void(workbook::Sheet&)> structure;
    };
    const std::vector<Case> cases = {
        {"rows: copies under the data row, zero as an empty cell whatever the zero text",
         [](TExpXLSOLE& x) {
             // The zero text is set, but this filler still writes a zero amount as an empty cell.
             x.setZeroText("-");
             x.WriteRows(people(3, true, 0));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(5, 2), "POPESCU ION");
             EXPECT_EQ(t.cell(6, 3), "");
             EXPECT_EQ(t.cell(7, 1), "3");
             // The totals at row 8 are 120 + 0 + 7 = 127.
             EXPECT_EQ(t.cell(8, 3), "127");
         },
         nullptr},
        {"no record: the row stays without its markers", [](TExpXLSOLE& x) { x.WriteRows(people(0)); },
         [](const CsvTable& t) {
             // Unlike the model, the data row stays with its marker cells emptied, so TOTAL
             // remains at row 6.
             EXPECT_EQ(t.cell(5, 2), "");
             EXPECT_EQ(t.cell(6, 2), "TOTAL");
             EXPECT_EQ(t.markers(), QStringList({"[UAT]", "Primaria [UAT] judet"}));
         },
         nullptr},
        {"ReplaceAll: whole cells typed, longer texts replaced inside",
         [](TExpXLSOLE& x) {
             // The whole cell "[UAT]" becomes the number 7, as the structure check confirms;
             // inside row 2's text the key becomes "7".
             x.ReplaceAll("[uat]", CellValue::Integer(7));
             x.WriteRows(people(1));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(1, 1), "7");
             EXPECT_EQ(t.cell(2, 1), "Primaria 7 judet");
         },
         [](workbook::Sheet& s) { EXPECT_TRUE(s.value(1, 1).isNumber()); }},
        {"ReplaceFirstFrom: the first cell from the row on, one occurrence",
         [](TExpXLSOLE& x) {
             // Rows 9 and 10 lie past the template's eight used rows.
             x.SetCell(9, 1, "[NR] si [NR]");
             x.SetCell(10, 2, "[NR]");
             // The search starts at row 2, so row 1 keeps "[UAT]" and the key inside row 2 is
             // replaced.
             x.ReplaceFirstFrom("[UAT]", "A", 2);
             // From row 1 the first cell holding "[nr]", case ignored, is row 9; only its first
             // occurrence is replaced.
             x.ReplaceFirstFrom("[nr]", "Nr.1 / 05.01.2024", 1);
             // Starting at row 10 passes over the "[NR]" left in row 9.
             x.ReplaceFirstFrom("[NR]", "Nr.2", 10);
             x.WriteRows(people(1));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(1, 1), "[UAT]");
             EXPECT_EQ(t.cell(2, 1), "Primaria A judet");
             EXPECT_EQ(t.cell(9, 1), "Nr.1 / 05.01.2024 si [NR]");
             EXPECT_EQ(t.cell(10, 2), "Nr.2");
         },
         nullptr},
        {"one page per record: blocks copied with page breaks, the unused one deleted",
         [](TExpXLSOLE& x) {
             // h is 8, the footer being the template's last used row.
             const int h = x.UsedRows();
             // By the checks this leaves three blocks of 8 rows (1-8, 9-16, 17-24), each with its
             // own data row.
             x.CopyBlock(1, h, 7, 2, h + 1);
             // Breaks before the second and third blocks, at rows 9 and 17.
             x.PageBreakBefore(h + 1);
             x.PageBreakBefore(2 * h + 1);
             // Each pass labels its block, then WriteRows fills the first data row still holding
             // markers: block 1 gets one record, block 2 two, which adds a row, so block 2 ends at
             // 17 and block 3 spans 18-25.
             for (int b = 0; b < 2; ++b) {
                 x.ReplaceFirstFrom("[UAT]", QStringLiteral("Nota %1").arg(b + 1), b * h + 1);
                 x.WriteRows(people(b + 1));
             }
             // With 25 used rows this deletes 18-25, the unused third block.
             x.DeleteRows(x.UsedRows() - h + 1, x.UsedRows());
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(1, 1), "Nota 1");
             EXPECT_EQ(t.cell(5, 2), "POPESCU ION");
             EXPECT_EQ(t.cell(6, 3), "120");
             EXPECT_EQ(t.cell(9, 1), "Nota 2");
             EXPECT_EQ(t.cell(14, 2), "IONESCU ANA");
             EXPECT_EQ(t.cell(15, 3), "150");
             EXPECT_LE(t.rowCount(), 17);
         },
         [](workbook::Sheet& s) {
             EXPECT_EQ(s.pageBreaks(), std::vector<int>({9})); // the break before the deleted block goes with it
             EXPECT_EQ(s.usedRows(), 17);
         }},
        {"row copies and single cells",
         [](TExpXLSOLE& x) {
             // Two copies of row 5 go below it, so rows 5-7 are marker rows and the totals move to
             // 8. SUM gives 5 + 6 = 11 because C5 still holds text, and F7 = C7*2 = 12.
             x.InsertRowCopies(5, 2);
             x.SetCell(6, 3, CellValue::Integer(5));
             x.SetCell(7, 3, CellValue::Integer(6));
         },
         [](const CsvTable& t) {
             EXPECT_EQ(t.cell(7, 2), "#NUMEP");
             EXPECT_EQ(t.cell(8, 3), "11");
             EXPECT_EQ(t.cell(7, 6), "12");
         },
         nullptr},
    };
    std::vector<Produced> produced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExpXLSOLE x(folders_);
        // false keeps the workbook out of the office program, as InExcel confirms.
        ASSERT_TRUE(x.Open(templ_, false));
        EXPECT_FALSE(x.InExcel());
        c.fill(x);
        // Finish(false) saves to temp/XLSTmp0.xlsx; the rename below frees that name for the next
        // case.
        QString path = x.Finish(false);
        ASSERT_EQ(path, QDir(folders_.temp).filePath("XLSTmp0.xlsx"));
        QString kept = dir_.filePath(QString::fromStdString("ole" + std::to_string(produced.size()) + ".xlsx"));
        ASSERT_TRUE(QFile::rename(path, kept));
        if (c.structure) {
            workbook::Workbook wb;
            ASSERT_TRUE(wb.open(kept));
            c.structure(wb.sheet(0));
        }
        produced.push_back({c.what, kept, c.check});
    }
    // Saving with Finish(false) records no Document.
    EXPECT_TRUE(ui_.recordsOf(ui::ScriptedInteraction::What::Document).empty());
    TExpXLSOLE shown(folders_);
    ASSERT_TRUE(shown.Open(templ_));
    // Finish(true) records one Document whose path is the one returned.
    QString path = shown.Finish(true);
    auto documents = ui_.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].path, path);
    checkAll(produced);
}
