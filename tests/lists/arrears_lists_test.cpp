// The arrears and collection lists on a small commune whose figures are worked out by hand from the
// rules: opening balances, arrears and credits, the address groups, the detailed list with its
// arrears sheet, and the summary per group; the workbooks are read back through LibreOffice.
#include "lists/arrears_list.h"
#include "lists/collect_list.h"
#include "lists/collect_summaries.h"

#include "lists_fixture.h"
#include "support/libreoffice.h"

#include <QFile>

using namespace lirma;
using namespace lirma::lists;
using namespace lirma::test;

namespace {

const QDate kToday(2024, 3, 15); // before the first term: no penalty on the year's tax
const char* kCladiri = "Impozit pe cladiri";
const char* kIntravilan = "Impozit pe teren intravilan";

// The cells of one output row by header name.
QString cellOf(const ListOutput& out, const QStringList& row, const QString& column)
{
    const int i = out.header.indexOf(column);
    EXPECT_GE(i, 0) << column.toStdString();
    return i < 0 ? QString() : row.value(i);
}

const QStringList* rowOfRole(const std::vector<QStringList>& rows, int column, const QString& rol)
{
    for (const QStringList& r : rows)
        if (r.value(column) == rol)
            return &r;
    return nullptr;
}

class ArrearsListsTest : public ListsFixture {
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // 5 POPESCU: building tax 200 of the year and 100 arrears with 20 penalties carried, land 50, a
        // waste levy of 60 this year and 30 left from December, a debit of 40 on the building tax.
        taxpayer(1, "VALEA", "5", "POPESCU ION", "FIZICA", "Morii", "nr. 2");
        yearly(1, kCladiri, 200, 200, 100, 0, 20);
        yearly(1, kIntravilan, 50, 50, 0, 0, 0);
        levy(1, "Salubritate", QDate(2024, 1, 1), 60, 60, 0, 0);
        levy(1, "Salubritate", QDate(2023, 12, 15), 0, 0, 30, 30);
        debit(1, kCladiri, QDate(2024, 3, 1), 40, 40);
        // 3 AGRO SRL: a credit of 150 on the building tax, 1000 to pay this year.
        taxpayer(2, "VALEA", "3", "AGRO SRL", "JURIDICA", "Morii", "nr. 2");
        yearly(2, kCladiri, 1000, 1000, 0, 150, 0);
        // 12 BARBU: a balance row with nothing in it.
        taxpayer(3, "DEAL", "12", "BARBU VASILE", "FIZICA", "", "nr. 9");
        yearly(3, kCladiri, 0, 0, 0, 0, 0);
        // 7 COSTIN: no balance row at all.
        taxpayer(4, "VALEA", "7", "COSTIN ELENA", "FIZICA", "Scolii", "nr. 1");
        // 20 DUMA: a waste levy whose current year is a credit of 30 against 100 arrears.
        taxpayer(5, "DEAL", "20", "DUMA PETRE", "FIZICA", "Scolii", "nr. 1");
        levy(5, "Salubritate", QDate(2023, 12, 1), 0, 0, 100, 100);
        levy(5, "Salubritate", QDate(2024, 1, 1), 0, -30, 0, 0);
        openSession(kToday);
    }
};

TEST_F(ArrearsListsTest, OpeningBalanceTakesCarriedAmountsAndLeviesUpToTheFirstOfJanuary)
{
    struct Case {
        int64_t idgos;
        std::vector<std::pair<QString, int64_t>> amounts; // group -> amount
        int64_t penalties;
        bool arrears, credit;
    } cases[] = {
        {1, {{kCladiri, 100}, {kIntravilan, 0}, {"Salubritate", 0}, {"Salubritate", 30}}, 20, true, false},
        {2, {{kCladiri, -150}}, 0, false, true},
        {3, {{kCladiri, 0}}, 0, false, false},
        {4, {}, 0, false, false},
        // The levy dated 01.01 is in (on or before the day), with its first arrears 0.
        {5, {{"Salubritate", 100}, {"Salubritate", 0}}, 0, true, false},
    };
    CommuneRows rows(session->database());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idgos);
        const OpeningBalance b = OpeningBalanceOf(rows.of(c.idgos), 2024);
        ASSERT_EQ(b.parts.size(), c.amounts.size());
        int64_t penalties = 0;
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            EXPECT_EQ(b.parts[i].group, c.amounts[i].first);
            EXPECT_EQ(b.parts[i].amount, c.amounts[i].second);
            penalties += b.parts[i].penalties;
        }
        EXPECT_EQ(penalties, c.penalties);
        EXPECT_EQ(b.hasArrears, c.arrears);
        EXPECT_EQ(b.hasCredit, c.credit);
    }
}

TEST_F(ArrearsListsTest, ArrearsAndCreditsListsCutTheOtherSideAndHonourTheExclusionBox)
{
    const QString sold = QStringLiteral("Impozit pe cladiri Sold");
    const QString major = QStringLiteral("Impozit pe cladiri Major.");
    const QString plus = QStringLiteral("Impozit pe cladiri Plus");
    struct Case {
        const char* name;
        ArrearsKind kind;
        bool exclude;
        std::vector<std::vector<QString>> rows; // ROL, column, value ... , TOTAL
    } cases[] = {
        // Role order; 7 has no balance row and never shows; 3's credit is cut to nothing.
        {"arrears, all", ArrearsKind::Arrears, false,
         {{"3", "0"}, {"5", "150"}, {"12", "0"}, {"20", "100"}}},
        {"arrears, only with arrears", ArrearsKind::Arrears, true, {{"5", "150"}, {"20", "100"}}},
        {"credits, only with credit", ArrearsKind::Credits, true, {{"3", "150"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrearsOptions o;
        o.kind = c.kind;
        o.excludeEmpty = c.exclude;
        o.villageText = " * indiferent *";
        const ListOutput out = ListaRamasite(*session, o);
        keep(out.path, "ram");
        ASSERT_EQ(out.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(out.rows[i].value(0), c.rows[i][0]);
            EXPECT_EQ(out.rows[i].last(), c.rows[i][1]);
        }
    }
    // The amounts of 5 and 3 in their columns; a levy gets a column of its own.
    ArrearsOptions o;
    const ListOutput arrears = ListaRamasite(*session, o);
    keep(arrears.path, "ram");
    const QStringList* five = rowOfRole(arrears.rows, 0, "5");
    ASSERT_TRUE(five);
    EXPECT_EQ(cellOf(arrears, *five, sold), "100");
    EXPECT_EQ(cellOf(arrears, *five, major), "20");
    EXPECT_EQ(cellOf(arrears, *five, "Salubritate Sold"), "30");
    EXPECT_EQ(cellOf(arrears, *five, "Impozit pe teren intravilan Sold"), "");
    o.kind = ArrearsKind::Credits;
    const ListOutput credits = ListaRamasite(*session, o);
    keep(credits.path, "plus");
    const QStringList* three = rowOfRole(credits.rows, 0, "3");
    ASSERT_TRUE(three);
    EXPECT_EQ(cellOf(credits, *three, plus), "150");
    const QStringList* fiveCredit = rowOfRole(credits.rows, 0, "5");
    ASSERT_TRUE(fiveCredit);
    EXPECT_EQ(cellOf(credits, *fiveCredit, plus), "") << "arrears are cut to nothing on the credits list";
    EXPECT_EQ(fiveCredit->last(), "0");
}

TEST_F(ArrearsListsTest, EmptySelectionTellsTheUserAndSavesNothing)
{
    ArrearsOptions o;
    o.filter.roleFrom = 1000;
    o.filter.roleTo = 2000;
    const ListOutput out = ListaRamasite(*session, o);
    EXPECT_TRUE(out.path.isEmpty());
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, "Lista cu ramasite");
    EXPECT_EQ(scripted.messages()[0].text, kArrearsNoRole);
}

TEST_F(ArrearsListsTest, AddressListTotalsEveryAddressGroupIncludingTheLast)
{
    // A second debtor at "str.Scolii nr. 1", beside 20: the group's total sits on its last row; the
    // last group of the sheet gets its total too.
    db.reset();
    db = std::make_unique<storage::Database>(folders.data.toStdString());
    taxpayer(6, "DEAL", "30", "ENE ANA", "FIZICA", "Scolii", "nr. 1");
    yearly(6, kCladiri, 0, 0, 45, 0, 5);
    openSession(kToday);
    ArrearsOptions o;
    o.addressGroups = true;
    const ListOutput out = ListaRamasite(*session, o);
    const QString kept = keep(out.path, "adresa");
    const int address = out.header.indexOf("ADRESA");
    const int group = out.header.indexOf("Total pe adresa");
    ASSERT_GE(group, 0);
    // By address: "str.Morii nr. 2" (5), then "str.Scolii nr. 1" (20 and 30 by village and role).
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(out.rows[0].value(0), "5");
    EXPECT_EQ(out.rows[0].value(address), "str.Morii nr. 2");
    EXPECT_EQ(out.rows[0].value(group), "150");
    EXPECT_EQ(out.rows[1].value(0), "20");
    EXPECT_EQ(out.rows[1].value(address), "str.Scolii nr. 1");
    EXPECT_EQ(out.rows[1].value(group), "");
    EXPECT_EQ(out.rows[2].value(0), "30");
    EXPECT_EQ(out.rows[2].value(address), "") << "a repeated address is written once";
    EXPECT_EQ(out.rows[2].value(group), "150");
}

TEST_F(ArrearsListsTest, DetailedListFollowsTheBalanceAndItsArrearsSheetNetsLevyCredits)
{
    CollectOptions o;
    o.date = kToday;
    o.includeCredits = true;
    const ListOutput out = ListaDeIncasatDetaliata(*session, o);
    keep(out.path, "detaliata");
    // By village then role: DEAL 12 (nothing: dropped), DEAL 20, VALEA 3, VALEA 5 (7 has nothing).
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(out.rows[0].value(1), "20");
    EXPECT_EQ(out.rows[1].value(1), "3");
    EXPECT_EQ(out.rows[2].value(1), "5");
    struct Cell {
        int row;
        const char* column;
        const char* value;
    } cells[] = {
        {0, "Salubritate L.R.", "100"},
        {0, "Salubritate Curent", "-30"},
        {0, "TOTAL", "70"},
        // The credit of 150 reduces the year's 1000.
        {1, "Impozit pe cladiri L.R. Debit", "-150"},
        {1, "Impozit pe cladiri Curent Debit", "1000"},
        {1, "TOTAL", "850"},
        // 100 arrears; 200 of the year and the debit of 40 of this year; penalties are off (NOTAX).
        {2, "Impozit pe cladiri L.R. Debit", "100"},
        {2, "Impozit pe cladiri Curent Debit", "240"},
        {2, "Impozit pe cladiri Total", "340"},
        {2, "Impozit pe teren intravilan Curent Debit", "50"},
        {2, "Salubritate L.R.", "30"},
        {2, "Salubritate Curent", "60"},
        {2, "TOTAL", "480"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(cellOf(out, out.rows[size_t(c.row)], c.column), c.value) << c.row << " " << c.column;

    // Arrears sheet: 20 keeps 100 - 30; 3's credit row goes; 5 keeps 100 + 30.
    ASSERT_EQ(out.otherSheets.size(), 1u);
    const ListTable& a = out.otherSheets[0];
    ASSERT_EQ(a.rows.size(), 3u) << "credits are kept on request";
    auto arrearsCell = [&](int row, const QString& column) { return a.rows[size_t(row)].value(a.header.indexOf(column)); };
    EXPECT_EQ(arrearsCell(0, "Salubritate L.R."), "70");
    EXPECT_EQ(arrearsCell(0, "TOTAL"), "70");
    EXPECT_EQ(arrearsCell(1, "TOTAL"), "-150");
    EXPECT_EQ(arrearsCell(2, "Impozit pe cladiri Total"), "100");
    EXPECT_EQ(arrearsCell(2, "TOTAL"), "130");

    // Without credits, and with a band whose lower end is exactly 70: kept.
    o.includeCredits = false;
    o.band = true;
    o.bandFrom = 70;
    o.bandTo = 400;
    const ListOutput banded = ListaDeIncasatDetaliata(*session, o);
    keep(banded.path, "banda");
    ASSERT_EQ(banded.rows.size(), 1u);
    EXPECT_EQ(banded.rows[0].value(1), "20");
    EXPECT_EQ(banded.rows[0].value(0), "1");
}

TEST_F(ArrearsListsTest, SummaryFoldsDebitsIntoTheirGroupAndSeparatesCredits)
{
    const ListOutput out = ListaDeIncasatRezumat(*session, {});
    keep(out.path, "rezumat");
    // GRUPA, TIP, RAM, CUR, MAJ, AVANS by group and type.
    const std::vector<QStringList> expected = {
        {kCladiri, "FIZICA", "100", "240", "0", "0"},
        // The credit of 150 without arrears moves to the current amount.
        {kCladiri, "JURIDICA", "0", "850", "0", "0"},
        {kIntravilan, "FIZICA", "0", "50", "0", "0"},
        // 5: 30 arrears and 60 current; 20: 100 arrears and a current credit of 30, owing 70.
        {"Salubritate", "FIZICA", "130", "30", "0", "0"},
    };
    EXPECT_EQ(out.rows, expected);
}

TEST_F(ArrearsListsTest, SummaryPartOfAGroupWhoseDebitsCreditMoreThanItsArrears)
{
    // Arrears 150, a debit credit of 200: arrears 0, and the 50 left reduces the year's 300.
    collections::Balance b;
    collections::ImpoziteRow g;
    g.GRUPA = kCladiri;
    g.RAM1 = 150;
    g.CUR1 = 300;
    g.DEPLATA = 450;
    b.impozite.push_back(g);
    collections::DebiteRow d;
    d.GRUPA = kCladiri;
    d.SUMAC = -200;
    d.DEPLATA = -200;
    b.debite.push_back(d);
    const std::vector<SummaryPart> parts = SummaryPartsOf(b);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].arrears, 0);
    EXPECT_EQ(parts[0].current, 250);
    EXPECT_EQ(parts[0].owed(), 250);
    // A group with nothing of its own but an outstanding debit is still there.
    b.impozite[0].RAM1 = 0;
    b.impozite[0].CUR1 = 0;
    b.impozite[0].DEPLATA = 0;
    b.debite[0].SUMAC = b.debite[0].DEPLATA = 75;
    const std::vector<SummaryPart> onlyDebit = SummaryPartsOf(b);
    ASSERT_EQ(onlyDebit.size(), 1u);
    EXPECT_EQ(onlyDebit[0].owed(), 75);
}

// One LibreOffice run reads every workbook: the totals the sheets compute are the rows' sums, and no
// marker is left.
TEST_F(ArrearsListsTest, WorkbooksReadBackThroughLibreOffice)
{
    ArrearsOptions ro;
    const QString ram = keep(ListaRamasite(*session, ro).path, "ram");
    ro.kind = ArrearsKind::Credits;
    const QString plus = keep(ListaRamasite(*session, ro).path, "plus");
    ArrearsOptions ao;
    ao.addressGroups = true;
    const QString adresa = keep(ListaRamasite(*session, ao).path, "adresa");
    CollectOptions co;
    co.date = kToday;
    const QString det = keep(ListaDeIncasatDetaliata(*session, co).path, "det");
    const QString rez = keep(ListaDeIncasatRezumat(*session, {}).path, "rez");
    const QString con = keep(ListaDeIncasatPeConturi(*session).path, "con");
    const QString grad = keep(GradulDeColectare(*session).path, "grad");
    const QString plc = keep(PlusuriPeConturi(*session).path, "plc");
    const auto sheets = LibreOffice::instance().toCsv({ram, plus, adresa, det, rez, con, grad, plc});
    ASSERT_EQ(sheets.size(), 8u);
    for (const auto& book : sheets) {
        ASSERT_FALSE(book.empty());
        for (const auto& [name, t] : book)
            EXPECT_TRUE(t.markers().isEmpty()) << name.toStdString() << ": " << t.markers().join(" ").toStdString();
    }
    auto first = [](const SheetTables& s) { return s.begin()->second; };
    auto lastCell = [](const CsvTable& t, int row) {
        const auto& r = t.rows[size_t(row - 1)];
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            if (!it->isEmpty())
                return *it;
        return QString();
    };
    // Arrears list: 5 owes 150, 20 owes 100: the sheet's own TOTAL row says 250.
    const CsvTable r = first(sheets[0]);
    EXPECT_EQ(r.cell(4, 1), "LISTA RAMASITE 2024");
    EXPECT_EQ(r.cell(5, 1), "la data de 31.12.2023");
    int totalRow = 0;
    for (int row = 9; row <= r.rowCount(); ++row)
        if (r.cell(row, 1) == "TOTAL")
            totalRow = row;
    ASSERT_GT(totalRow, 0);
    EXPECT_EQ(lastCell(r, totalRow), "250");
    EXPECT_EQ(r.cell(8, 6), "Sold");
    // Credits list: the sub-headers read "Plus".
    const CsvTable p = first(sheets[1]);
    EXPECT_EQ(p.cell(8, 6), "Plus");
    EXPECT_TRUE(p.contains("AGRO SRL"));
    // Address list: its last column is the address total.
    const CsvTable ad = first(sheets[2]);
    EXPECT_TRUE(ad.contains("Total pe adresa"));
    // Detailed: two sheets, the second titled for arrears.
    ASSERT_EQ(sheets[3].size(), 2u);
    bool titled = false;
    for (const auto& [name, t] : sheets[3])
        titled = titled || t.contains("Lista de incasat - Ramasite");
    EXPECT_TRUE(titled);
    // Summary: the total to collect is arrears + current + penalties of every row.
    const CsvTable z = first(sheets[4]);
    const int zt = z.findRow("TOTAL");
    ASSERT_GT(zt, 0);
    EXPECT_EQ(z.cell(zt, 8), QString::number(100 + 240 + 850 + 50 + 130 + 30));
    // Credits per account: the JURIDICA credit is not a credit once the year is counted: no row, only
    // the TOTAL line.
    const CsvTable c = first(sheets[7]);
    EXPECT_TRUE(c.contains("LISTA DE PLUSURI PE CONTURI"));
}

} // namespace
