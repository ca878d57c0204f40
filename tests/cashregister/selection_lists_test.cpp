// The two lists that open from the selection dialogs, "Situatia executarilor silite" and "Lista amenzi
// / taxe", reached through their menu commands and read back by LibreOffice.
#include "cashregister/enforcement_list.h"
#include "cashregister/fines_list.h"
#include "cashregister/ui/list_commands.h"
#include "cashregister/ui/tselgrupa.h"
#include "cashregister/ui/tselperpf.h"

#include "selection_fixture.h"
#include "selection_support.h"
#include "support/libreoffice.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace lirma;
using namespace lirma::cashregister;
using namespace lirma::test;
using Row = std::vector<QString>;

namespace {

// The session's day the commands are given (the machine's date lies outside the fiscal year).
const QDate kToday(2024, 11, 20);

class SelectionListsTest : public SelectionFolderTest {
protected:
    void SetUp() override
    {
        SelectionFolderTest::SetUp();
        taxpayer(1, "VALEA MARE", "12", "POPESCU ION", "FIZICA", "Principala", "nr. 5", "1700101123456");
        taxpayer(2, "DEALU MIC", "3", "ANDREI MARIA", "FIZICA", "", "nr. 17", "2800202123457");
        taxpayer(3, "VALEA MARE", "7", "BARBU VASILE", "FIZICA", "Morii", "nr. 2", "1650303123458");
        taxpayer(4, "VALEA MARE", "40", "AGROMEC SRL", "JURIDICA", "Garii", "nr. 1", "12345674");
        taxpayer(6, "VALEA MARE", "100", "COSTIN ELENA", "FIZICA", "Scolii", "nr. 9", "2900404123459");
    }

    // The saved list moved aside under `name`, so that the next one is "Rap0" again.
    QString keep(const QString& saved, const QString& name)
    {
        // Moving the file out of the program folder lets the next command save under "Rap0.xlsx"
        // again.
        EXPECT_EQ(saved, QDir(folders.program).filePath("Rap0.xlsx"));
        const QString kept = dir.filePath(name + ".xlsx");
        EXPECT_TRUE(QFile::rename(saved, kept));
        return kept;
    }
};

// The rows between the two header lines and the row starting with `end`.
std::vector<Row> dataRows(const CsvTable& t, const QString& end)
{
    // findRow returns 1-based rows, with 0 meaning not found. That is why rows[r - 1] is used and
    // why a zero head yields no rows.
    const int head = t.findRow("Nr. crt.");
    const int last = t.findRow(end);
    std::vector<Row> out;
    // The first data row is two after "Nr. crt.". For example, a header on row 5 gives data from
    // row 7, which is rows[6], up to the row before end.
    for (int r = head + 2; head && r < last; ++r)
        out.push_back(t.rows[size_t(r - 1)]);
    return out;
}

// The first `n` cells of each row.
std::vector<Row> cut(std::vector<Row> rows, size_t n)
{
    // resize cuts longer rows and pads shorter ones with empty cells, so rows compare cell for
    // cell.
    for (Row& r : rows)
        r.resize(n);
    return rows;
}

TEST_F(SelectionListsTest, EnforcementAndFinesListsThroughTheirCommands)
{
    // Summons: (taxpayer, number, day, cancelled, remark); notices and garnishments: (taxpayer, number, day).
    struct Som {
        int64_t id, nr;
        const char* day;
        const char* anulat;
        const char* obs;
    };
    // Summons 12 is cancelled and 13 falls after March, so neither is listed. Summons 15 has a
    // NULL ANULAT and is kept.
    for (const Som& s : std::vector<Som>{{1, 11, "2024-03-05", "NU", "predata"},
                                         {1, 12, "2024-03-06", "DA", "anulata"},
                                         {2, 13, "2024-04-01", "NU", ""},
                                         {4, 14, "2024-03-10", "NU", "firma"},
                                         {3, 15, "2024-03-31", nullptr, ""}}) {
        // NUMEP and ROL are copied from the taxpayer's Gospodar row.
        db->exec("INSERT INTO Somatii (IDGOS, NR, DINDATA, ANULAT, OBS, NUMEP, ROL) "
                 "SELECT IDGOS, ?, ?, ?, ?, NUMEP, ROL FROM Gospodar WHERE IDGOS = ?",
                 {s.nr, s.day, s.anulat ? storage::Value(s.anulat) : storage::Value(), s.obs, s.id});
    }
    // Notice 22 is dated 2024-02-29, before the chosen period, so ANDREI MARIA has no row in the
    // enforcement list.
    for (auto [id, nr, day] :
         std::vector<std::tuple<int64_t, int64_t, const char*>>{{1, 21, "2024-03-01"}, {2, 22, "2024-02-29"}})
        db->exec("INSERT INTO Instiintari (IDGOS, NR, DINDATA, NUMEP, ROL) "
                 "SELECT IDGOS, ?, ?, NUMEP, ROL FROM Gospodar WHERE IDGOS = ?",
                 {nr, day, id});
    for (auto [id, nr, day] :
         std::vector<std::tuple<int64_t, int64_t, const char*>>{{1, 31, "2024-03-20"}, {4, 32, "2024-03-20"}})
        db->exec("INSERT INTO Popriri (IDGOS, NRTITLU, DINDATA) VALUES (?, ?, ?)", {id, nr, day});

    // Debts: taxpayer, group, role, day, document, number, value of the year, arrears, still to pay.
    struct Debt {
        int64_t id;
        const char* group;
        const char* rol;
        const char* day;
        const char* docjus;
        int64_t nr, suma2, restini, suma, rest;
    };
    // Value is SUMA2 + RESTINI and balance is SUMA + REST. For example, ANDREI gets 500 + 100 =
    // 600 and 300 + 100 = 400. A zero balance prints as an empty cell. The all-zero debt and the
    // other group are not listed.
    for (const Debt& d : std::vector<Debt>{
             {1, "Amenzi", "12", "2024-02-10", "PV 123 achitat in 48 h", 55, 200, 0, 0, 0},
             {2, "Amenzi", "3", "2024-03-01", "PV 7", 56, 500, 100, 300, 100},
             {3, "Amenzi", "7", "2024-01-15", "Dec. 48H", 57, 0, 150, 0, 150},
             {4, "Amenzi", "40", "2024-04-04", "PV 9/48", 58, 1000, 0, 1000, 0},
             {6, "Amenzi", "100", "2024-05-05", "PV 11", 59, 80, 0, 80, 0},
             {1, "Amenzi", "12", "2024-02-11", "PV 124", 60, 0, 0, 0, 0},       // no value
             {3, "Taxa pe pasune", "7", "2024-02-11", "48h", 61, 90, 0, 90, 0}, // another group
         })
        db->exec("INSERT INTO Datorii (IDGOS, GRUPA, ROL, DINDATA, DOCJUS, NR, SUMA2, RESTINI, SUMA, REST) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {d.id, d.group, d.rol, d.day, d.docjus, d.nr, d.suma2, d.restini, d.suma, d.rest});
    // Sorted, Amenzi is index 0 in the group combo.
    db->exec("INSERT INTO CODCL (GRUPA, TIP) VALUES (?, ?), (?, ?)", {"Amenzi", "T", "Taxa pe pasune", "T"});

    // The commands run these same dialog objects, so the runners installed on them drive the
    // commands' choices.
    TSelPerPF& period = SelPerPFDialog();
    const auto choosePeriod = [&](int type) {
        // type is copied into the runner because the runner is called after choosePeriod has
        // returned.
        period.setDialogRunner(runner([&, type](QDialog&) {
            EXPECT_TRUE(period.TipPersoana()->isVisible());
            period.DataInceput()->setDate(QDate(2024, 3, 1));
            period.DataSfarsit()->setDate(QDate(2024, 3, 31));
            // In this dialog, index 0 gives the physical persons' list and index 1 the juridical
            // one, as the two files show.
            period.TipPersoana()->setCurrentIndex(type);
            period.AcceptButton()->click();
        }));
    };
    TSelGrupa& groups = SelGrupaDialog();
    const auto chooseGroup = [&](bool onlyBalance, int type) {
        // onlyBalance and type are copied into the runner for the same reason.
        groups.setDialogRunner(runner([&, onlyBalance, type](QDialog&) {
            EXPECT_EQ(groups.windowTitle(), "Lista Amenzi / Taxe");
            groups.Grupa()->setCurrentIndex(0); // "Amenzi"
            groups.DoarSold()->setChecked(onlyBalance);
            // Here index 0 means all types and index 1 FIZICA.
            groups.TipPersoana()->setCurrentIndex(type);
            groups.AcceptButton()->click();
        }));
    };

    QStringList paths;
    choosePeriod(0);
    // The unit name feeds the "U.A.T." heading row checked below.
    SituatiaExecutarilorSiliteCommand(*db, folders, "Comuna Valea Mare", kToday, 2024);
    paths << keep(QDir(folders.program).filePath("Rap0.xlsx"), "sitexec_fizice");
    choosePeriod(1);
    SituatiaExecutarilorSiliteCommand(*db, folders, "Comuna Valea Mare", kToday, 2024);
    paths << keep(QDir(folders.program).filePath("Rap0.xlsx"), "sitexec_juridice");
    chooseGroup(false, 0);
    ListaAmenziTaxeCommand(*db, folders, kToday);
    paths << keep(QDir(folders.program).filePath("Rap0.xlsx"), "amenzi_toate");
    chooseGroup(true, 1);
    ListaAmenziTaxeCommand(*db, folders, kToday);
    paths << keep(QDir(folders.program).filePath("Rap0.xlsx"), "amenzi_fizice_cu_sold");
    // Cancelled dialogs make no list.
    period.setDialogRunner(runner([&](QDialog&) { period.Renunt()->click(); }));
    SituatiaExecutarilorSiliteCommand(*db, folders, "Comuna Valea Mare", kToday, 2024);
    groups.setDialogRunner(runner([&](QDialog&) { groups.Renunt()->click(); }));
    ListaAmenziTaxeCommand(*db, folders, kToday);
    // Every earlier list was moved away, so a Rap0.xlsx here would mean a cancelled dialog still
    // produced a list.
    EXPECT_FALSE(QFile::exists(QDir(folders.program).filePath("Rap0.xlsx")));

    EXPECT_TRUE(scripted.messages().empty()) << scripted.messageTexts().join("|").toStdString();
    // One Document record is made for each of the four lists.
    EXPECT_EQ(scripted.recordsOf(ui::ScriptedInteraction::What::Document).size(), 4u);
    // Work tables and template copies are gone.
    EXPECT_TRUE(QDir(folders.temp).entryList(QDir::Files).isEmpty())
        << QDir(folders.temp).entryList(QDir::Files).join(",").toStdString();

    // Each result maps sheet names to tables, and each list must have exactly one sheet.
    const auto tables = LibreOffice::instance().toCsv(paths);
    ASSERT_EQ(tables.size(), 4u);
    for (const auto& t : tables)
        ASSERT_EQ(t.size(), 1u) << "LibreOffice could not read a list";
    const CsvTable& fizice = tables[0].begin()->second;
    const CsvTable& juridice = tables[1].begin()->second;
    const CsvTable& toate = tables[2].begin()->second;
    const CsvTable& cuSold = tables[3].begin()->second;
    for (const auto& t : tables)
        EXPECT_EQ(t.begin()->second.markers(), QStringList());

    // Nr., taxpayer, role, notice (nr, date), summons (nr, date), garnishment (nr, date), remark; by name,
    // then garnishment, summons and notice dates.
    EXPECT_TRUE(fizice.findRow("U.A.T. Comuna Valea Mare"));
    EXPECT_TRUE(fizice.findRow("in perioada 01.03.2024 - 31.03.2024"));
    // BARBU VASILE comes before POPESCU ION by name. ANDREI MARIA is absent because her notice and
    // summons fall outside March.
    EXPECT_EQ(cut(dataRows(fizice, "Numar documente"), 10),
              (std::vector<Row>{{"1", "BARBU VASILE", "7", "", "", "15", "31.03.2024", "", "", ""},
                                {"2", "POPESCU ION", "12", "21", "01.03.2024", "", "", "", "", ""},
                                {"3", "POPESCU ION", "12", "", "", "11", "05.03.2024", "", "", "predata"},
                                {"4", "POPESCU ION", "12", "", "", "", "", "31", "20.03.2024", ""}}));
    EXPECT_EQ(cut(dataRows(juridice, "Numar documente"), 10),
              (std::vector<Row>{{"1", "AGROMEC SRL", "40", "", "", "14", "10.03.2024", "", "", "firma"},
                                {"2", "AGROMEC SRL", "40", "", "", "", "", "32", "20.03.2024", ""}}));

    // Nr., holder, code, village, address, role, document (text, number, date), value, balance, 48 h;
    // by village, then by the role number as a number.
    EXPECT_TRUE(toate.findRow("Lista Amenzi"));
    EXPECT_TRUE(toate.findRow("la data de " + kToday.toString("dd.MM.yyyy")));
    // Roles 3, 7, 12, 40, 100 sort numerically within VALEA MARE, since text order would put 100
    // before 12. The X marks "Dec. 48H" and "...in 48 h", but not "PV 9/48".
    EXPECT_EQ(cut(dataRows(toate, "TOTAL"), 12),
              (std::vector<Row>{{"1", "ANDREI MARIA", "2800202123457", "DEALU MIC", "str. nr. 17", "3", "PV 7", "56",
                                 "01.03.2024", "600", "400", ""},
                                {"2", "BARBU VASILE", "1650303123458", "VALEA MARE", "str.Morii nr. 2", "7", "Dec. 48H",
                                 "57", "15.01.2024", "150", "150", "X"},
                                {"3", "POPESCU ION", "1700101123456", "VALEA MARE", "str.Principala nr. 5", "12",
                                 "PV 123 achitat in 48 h", "55", "10.02.2024", "200", "", "X"},
                                {"4", "AGROMEC SRL", "12345674", "VALEA MARE", "str.Garii nr. 1", "40", "PV 9/48", "58",
                                 "04.04.2024", "1000", "1000", ""},
                                {"5", "COSTIN ELENA", "2900404123459", "VALEA MARE", "str.Scolii nr. 9", "100", "PV 11",
                                 "59", "05.05.2024", "80", "80", ""}}));
    const int total = toate.findRow("TOTAL");
    // Column 10 is the value column and column 11 the balance column. 600 + 150 + 200 + 1000 + 80
    // = 2030, and 400 + 150 + 0 + 1000 + 80 = 1630.
    EXPECT_EQ(toate.cell(total, 10), "2030");
    EXPECT_EQ(toate.cell(total, 11), "1630");

    EXPECT_TRUE(cuSold.findRow("Lista Amenzi, persoana fizica"));
    const auto withBalance = dataRows(cuSold, "TOTAL");
    // Only FIZICA debts with a balance remain. POPESCU, whose balance is 0, and AGROMEC are
    // dropped.
    ASSERT_EQ(withBalance.size(), 3u);
    EXPECT_EQ(withBalance[0][1], "ANDREI MARIA");
    EXPECT_EQ(withBalance[1][1], "BARBU VASILE");
    EXPECT_EQ(withBalance[2][1], "COSTIN ELENA");
    // The totals are 600 + 150 + 80 = 830 and 400 + 150 + 80 = 630.
    EXPECT_EQ(cuSold.cell(cuSold.findRow("TOTAL"), 10), "830");
    EXPECT_EQ(cuSold.cell(cuSold.findRow("TOTAL"), 11), "630");
}

TEST(FinesListTexts, TitleAndTheFortyEightHourMark)
{
    // An empty type gives the plain title. JURIDICA adds ", persoana juridica".
    EXPECT_EQ(FinesListTitle("Amenzi", ""), "Lista Amenzi");
    EXPECT_EQ(FinesListTitle("Amenzi", "JURIDICA"), "Lista Amenzi, persoana juridica");
    struct Case {
        const char* docjus;
        bool marked;
    };
    // The mark needs "48", then at most one space, then h in either case. "PV 48", "4 8h" and "48
    // h" with two spaces are not marked.
    for (const Case& c : std::vector<Case>{{"PV achitat in 48h", true},
                                           {"pv 48 H", true},
                                           {"48 h", true},
                                           {"PV 48", false},
                                           {"PV 4 8h", false},
                                           {"", false},
                                           {"48  h", false}})
        EXPECT_EQ(PaidWithin48Hours(c.docjus), c.marked) << c.docjus;
}

} // namespace
