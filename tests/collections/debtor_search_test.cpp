// The debtor list on a real data folder: the arrears of each taxpayer, the sorting numbers,
// the filters with typed values bound as parameters, the orders of the titles, the work file's
// life and the arrears written back after a collections window.
#include "collections/balance.h"
#include "collections/balance_store.h"
#include "collections/debtor_search.h"

#include "debtor_support.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <set>

using namespace lirma;
using namespace lirma::collections;
using lirma::test::DebtorFolderTest;

namespace {

// Builds on DebtorFolderTest. Each test adds its own taxpayers, balances and levies before
// preparing a DebtorList.
class DebtorListTest : public DebtorFolderTest {
protected:
    // Keyed by IDGOS from an unfiltered, unsorted Rows call; a repeated IDGOS would keep only its
    // last row, which the size checks would then expose.
    std::map<int64_t, DebtorRow> rowsById(DebtorList& list)
    {
        std::map<int64_t, DebtorRow> out;
        for (const DebtorRow& r : list.Rows({}))
            out[r.IDGOS] = r;
        return out;
    }
    // Keeps the order of rows, which TitleOrders relies on.
    static std::vector<int64_t> ids(const std::vector<DebtorRow>& rows)
    {
        std::vector<int64_t> out;
        for (const DebtorRow& r : rows)
            out.push_back(r.IDGOS);
        return out;
    }
};

TEST_F(DebtorListTest, ArrearsOfEachTaxpayer)
{
    // The balance's arrears: RAM1 (DATOR net of the group's credit DEPOZ) above 0 plus REST1 (REST)
    // above 0 of each levy the balance shows; the same number the window writes back on closing.
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int64_t, int64_t>> groups; // GRUPA, DATOR, DEPOZ
        std::vector<std::tuple<int64_t, int64_t, int64_t>> levies;     // REST, REDUC, SUMA
        int64_t expected;
    };
    // Worked sums: a group's credit nets only its own arrears, 100 - 30 = 70 plus 20 is 90, while
    // 100 - 130 counts as 0, leaving 20. Levy REDUC is not subtracted (40 with REDUC 10 plus 25
    // plus 5 gives 70). The million case is 900000 + 850000 + 300000 = 2050000.
    const std::vector<Case> cases = {
        {"arrears of two groups", {{"Impozit pe cladiri", 100, 0}, {"Impozit auto", 50, 0}}, {}, 150},
        {"only a credit", {{"Impozit pe cladiri", -80, 0}}, {}, 0},
        {"a credit beside arrears counts nothing", {{"Impozit pe cladiri", -80, 0}, {"Impozit auto", 30, 0}}, {}, 30},
        {"a group's credit nets its own arrears", {{"Impozit pe cladiri", 100, 30}, {"Impozit auto", 20, 0}}, {}, 90},
        {"a group's credit above its arrears", {{"Impozit pe cladiri", 100, 130}, {"Impozit auto", 20, 0}}, {}, 20},
        {"levy without arrears", {}, {{0, 0, 100}}, 0},
        {"overpaid levy row is ignored", {}, {{-20, 0, 0}, {30, 0, 0}}, 30},
        {"reductions are not arrears", {}, {{40, 50, 0}}, 40},
        {"a levy whose reduction empties it does not show", {}, {{40, 40, 0}}, 0},
        {"levy arrears plus yearly arrears", {{"Impozit auto", 5, 0}}, {{40, 10, 0}, {25, 0, 0}}, 70},
        {"over a million lei",
         {{"Impozit pe cladiri", 900000, 0}, {"Impozit auto", 850000, 0}},
         {{300000, 0, 0}},
         2050000},
        {"nothing at all", {}, {}, 0},
    };
    // Taxpayers get ids 1, 2, 3… in case order, so row id i + 1 belongs to cases[i]; the name is
    // the case text in upper case.
    int64_t id = 1;
    for (const Case& c : cases) {
        addTaxpayer(id, "SAT", QString::number(id), QString::fromLatin1(c.what).toUpper());
        for (const auto& [grupa, dator, depoz] : c.groups)
            addGroup(id, grupa, dator, depoz);
        for (const auto& [rest, reduc, suma] : c.levies)
            addLevy(id, "Salubritate", rest, reduc, suma);
        ++id;
    }
    // Balance rows of an id the register lacks name nobody: no row for them.
    addGroup(999, "Impozit auto", 70);
    // Another orphan row, in the levy table this time; neither it nor the orphan group may create
    // a row.
    addLevy(999, "Iluminat", 70, 0);

    DebtorList list(*db, folders);
    // A progress object must report one 'Preparing' text, exactly 4 steps and a single end, even
    // with thirteen taxpayers.
    list.PrepareDebtorList(&ui.progress());
    EXPECT_EQ(ui.scriptedProgress().texts(), QStringList{search_texts::Preparing()});
    EXPECT_EQ(ui.scriptedProgress().steps(), 4);
    EXPECT_EQ(ui.scriptedProgress().ends(), 1);

    const auto rows = rowsById(list);
    // There is one row per registered taxpayer, including those owing nothing.
    EXPECT_EQ(rows.size(), cases.size());
    EXPECT_EQ(rows.count(999), 0u);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_EQ(rows.count(int64_t(i + 1)), 1u);
        EXPECT_EQ(rows.at(int64_t(i + 1)).TDATOR, cases[i].expected);
        // The collections window's balance agrees, whatever the date.
        for (const QDate& date : {QDate(2024, 1, 10), QDate(2024, 12, 31)}) {
            const auto calc = CalcOm(*db, *settings, int64_t(i + 1), date);
            ASSERT_TRUE(calc.has_value());
            EXPECT_EQ(SearchListDebt(calc->balance), cases[i].expected);
        }
    }
}

// Register columns are copied as text. ROLN and ADRESAN hold SortNumber of ROL and ADRESA.
TEST_F(DebtorListTest, RegisterColumnsAndSortNumbersAreStored)
{
    addTaxpayer(7, "VALEA MARE", "12", "POP ANA", "2800101123456", "PRINCIPALA", "5", "JURIDICA");
    // Role 12A and address nr.5 are not whole numbers, so both sort numbers are 0.
    addTaxpayer(8, "POIANA", "12A", "ION", "", "", "nr.5");
    DebtorList list(*db, folders);
    list.PrepareDebtorList();
    const auto rows = rowsById(list);
    const DebtorRow& a = rows.at(7);
    EXPECT_EQ(a.SATUL, "VALEA MARE");
    EXPECT_EQ(a.ROL, "12");
    EXPECT_EQ(a.ROLN, 12);
    EXPECT_EQ(a.NUMEP, "POP ANA");
    EXPECT_EQ(a.CNP, "2800101123456");
    EXPECT_EQ(a.STRADA, "PRINCIPALA");
    EXPECT_EQ(a.ADRESA, "5");
    EXPECT_EQ(a.ADRESAN, 5);
    EXPECT_EQ(a.TIP, "JURIDICA");
    EXPECT_EQ(rows.at(8).ROLN, 0);
    EXPECT_EQ(rows.at(8).ADRESAN, 0);
    // The lists start with the AnyVillage entry, then distinct sorted values. Taxpayer 8's empty
    // street adds nothing to Streets.
    EXPECT_EQ(list.Villages(), (QStringList{db::AnyVillage(), "POIANA", "VALEA MARE"}));
    EXPECT_EQ(list.Streets(), (QStringList{db::AnyVillage(), "PRINCIPALA"}));
}

TEST(DebtorSortNumber, WholeNumbersOnly)
{
    // Surrounding blanks and leading zeros are accepted, and ten digits (9999999999) still
    // convert. Eleven digits, a sign, a decimal point, an inner blank or any letter give 0.
    const std::vector<std::pair<QString, int64_t>> cases = {
        {"12", 12},         {" 101 ", 101}, {"0007", 7}, {"9999999999", 9999999999LL},
        {"12345678901", 0}, {"5A", 0},      {"nr.5", 0}, {"", 0},
        {"   ", 0},         {"-3", 0},      {"1.5", 0},  {"1 2", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SortNumber(text), expected) << text.toStdString();
}

TEST_F(DebtorListTest, TitleOrders)
{
    // Roles and addresses that are no numbers sort as 0, then by their text.
    addTaxpayer(1, "SAT", "101", "A", {}, {}, "20");
    addTaxpayer(2, "SAT", "12", "B", {}, {}, "3");
    addTaxpayer(3, "SAT", "9", "C", {}, {}, "BLOC 4");
    addTaxpayer(4, "SAT", "X7", "D", {}, {}, "100");
    addTaxpayer(5, "SAT", "", "E", {}, {}, "");
    addGroup(1, "Impozit auto", 999999);
    addGroup(3, "Impozit auto", 7);
    DebtorList list(*db, folders);
    list.PrepareDebtorList();

    // With no column, rows come back as 1 to 5. By TDATOR the three zero debtors come first as 2,
    // 4, 5, then 7 (id 3) and 999999 (id 1).
    const std::vector<std::pair<std::optional<DebtorColumn>, std::vector<int64_t>>> cases = {
        {std::nullopt, {1, 2, 3, 4, 5}},
        {DebtorColumn::Rol, {5, 4, 3, 2, 1}},
        {DebtorColumn::Adresa, {5, 3, 2, 1, 4}},
        {DebtorColumn::Tdator, {2, 4, 5, 3, 1}},
    };
    for (const auto& [column, expected] : cases) {
        SCOPED_TRACE(column ? int(*column) : -1);
        EXPECT_EQ(ids(list.Rows({}, column)), expected);
    }
}

TEST_F(DebtorListTest, FiltersSearchTypedTextLiterally)
{
    addTaxpayer(1, "VALEA MARE", "12", "POPESCU ION", "1800101123456", "PRINCIPALA", "5");
    addTaxpayer(2, "POIANA", "120", "ION VASILE", "2180101123456", "SCOLII", "15");
    addTaxpayer(3, "POIANA", "7", "O'BRIEN ANA", "1810202000000", "PRINCIPALA", "5A");
    addTaxpayer(4, "POIANA", "8", "100% SRL", "RO123", "SCOLII", "BLOC 1_2", "JURIDICA");
    addTaxpayer(5, "POIANA", "9", "A_B SRL", "RO124", "SCOLII", "BLOC 102", "JURIDICA");
    addTaxpayer(6, "POIANA", "10", "AXB SRL", "R%125", "SCOLII", "", "JURIDICA");
    addTaxpayer(7, "Valea Mare", "11", "STANCU \\ MIHAI", "", "", "");
    DebtorList list(*db, folders);
    list.PrepareDebtorList();

    struct Case {
        const char* what;
        DebtorFilter filter;
        std::set<int64_t> expected;
    };
    // Returns a default DebtorFilter after the given lambda has set some of its fields, so each
    // case states only what it changes.
    const auto F = [](auto set) {
        DebtorFilter f;
        set(f);
        return f;
    };
    // Typed text is matched literally, so % and _ are no wildcards: 0% matches only 100% SRL, A_B
    // not AXB, and 1_ only BLOC 1_2, not BLOC 102. Name and address match anywhere and
    // case-insensitively; code matches as a prefix (180 hits 1800… but not 2180…); role matches
    // whole (12, not 120).
    const std::vector<Case> cases = {
        {"nothing", {}, {1, 2, 3, 4, 5, 6, 7}},
        {"any entries",
         F([](DebtorFilter& f) {
             f.village = db::AnyVillage();
             f.street = db::AnyVillage();
             f.type = search_texts::AnyType();
         }),
         {1, 2, 3, 4, 5, 6, 7}},
        {"name anywhere", F([](DebtorFilter& f) { f.name = "ION"; }), {1, 2}},
        {"name typed lower case", F([](DebtorFilter& f) { f.name = "vasile"; }), {2}},
        {"quote", F([](DebtorFilter& f) { f.name = "O'BRIEN"; }), {3}},
        {"percent", F([](DebtorFilter& f) { f.name = "0%"; }), {4}},
        {"underscore", F([](DebtorFilter& f) { f.name = "A_B"; }), {5}},
        {"backslash", F([](DebtorFilter& f) { f.name = "\\"; }), {7}},
        {"spaces only", F([](DebtorFilter& f) { f.name = "   "; }), {1, 2, 3, 4, 5, 6, 7}},
        {"code as prefix", F([](DebtorFilter& f) { f.code = "180"; }), {1}},
        {"code percent", F([](DebtorFilter& f) { f.code = "R%"; }), {6}},
        {"role equal", F([](DebtorFilter& f) { f.role = "12"; }), {1}},
        {"village whatever its case", F([](DebtorFilter& f) { f.village = "VALEA MARE"; }), {1, 7}},
        {"street", F([](DebtorFilter& f) { f.street = "SCOLII"; }), {2, 4, 5, 6}},
        {"address anywhere", F([](DebtorFilter& f) { f.address = "5"; }), {1, 2, 3}},
        {"address exact",
         F([](DebtorFilter& f) {
             f.address = "5";
             f.exactAddress = true;
         }),
         {1}},
        {"address underscore", F([](DebtorFilter& f) { f.address = "1_"; }), {4}},
        {"type", F([](DebtorFilter& f) { f.type = "JURIDICA"; }), {4, 5, 6}},
        {"all together",
         F([](DebtorFilter& f) {
             f.street = "SCOLII";
             f.type = "JURIDICA";
             f.name = "SRL";
             f.address = "BLOC";
         }),
         {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = list.Rows(c.filter);
        const std::vector<int64_t> got = ids(rows);
        EXPECT_EQ(std::set<int64_t>(got.begin(), got.end()), c.expected);
    }
}

// Seven fields set means seven '?' markers and seven bound values, whether the address is exact or
// not. A 'Z' or DELETE in the text would mean typed input reached the SQL.
TEST(DebtorJoinFilters, TypedValuesNeverEnterTheStatement)
{
    const QString typed = QStringLiteral("Z'); DELETE FROM Gospodar; --");
    DebtorFilter f;
    f.village = f.street = f.name = f.code = f.role = f.address = f.type = typed;
    for (bool exact : {false, true}) {
        f.exactAddress = exact;
        const Condition c = JoinFilters(f);
        EXPECT_EQ(c.sql.find("DELETE"), std::string::npos) << c.sql;
        EXPECT_EQ(c.sql.find('Z'), std::string::npos) << c.sql;
        EXPECT_EQ(c.params.size(), 7u);
        EXPECT_EQ(std::count(c.sql.begin(), c.sql.end(), '?'), 7);
    }
    // An empty filter yields no condition at all, not an always-true one.
    EXPECT_TRUE(JoinFilters({}).sql.empty());
    EXPECT_TRUE(JoinFilters({}).params.empty());
}

// The work file matches Gospo* in the temporary folder. Preparing again replaces it rather than
// adding a second, and dropping clears the table name and makes Rows empty.
TEST_F(DebtorListTest, WorkFileLivesUntilDropped)
{
    addTaxpayer(1, "SAT", "1", "A");
    {
        DebtorList list(*db, folders);
        list.PrepareDebtorList();
        EXPECT_EQ(listFiles().size(), 1);
        EXPECT_TRUE(db->tableExists(list.table()));
        // Prepared again: the previous table goes first.
        list.PrepareDebtorList();
        EXPECT_EQ(listFiles().size(), 1);
        list.DropDebtorList();
        EXPECT_TRUE(listFiles().isEmpty());
        EXPECT_TRUE(list.table().empty());
        EXPECT_TRUE(list.Rows({}).empty());
        // Prepared once more and left for the destructor to drop.
        list.PrepareDebtorList();
    }
    // The destructor drops what is left.
    EXPECT_TRUE(listFiles().isEmpty());
}

TEST_F(DebtorListTest, ArrearsWrittenBackAfterTheWindow)
{
    addTaxpayer(1, "SAT", "1", "A");
    addTaxpayer(2, "SAT", "2", "B");
    addGroup(1, "Impozit pe cladiri", 300);
    addGroup(2, "Impozit auto", 90);
    addLevy(1, "Salubritate", 40, 0);
    DebtorList list(*db, folders);
    list.PrepareDebtorList();
    // Arrears are 300 on the group plus 40 on the levy, giving 340.
    ASSERT_EQ(rowsById(list).at(1).TDATOR, 340);

    // A payment took 180 of the building arrears and the whole levy.
    db->exec("UPDATE SoldCalc SET DATOR = 120 WHERE IDGOS = 1");
    db->exec("UPDATE Datorii SET REST = 0 WHERE IDGOS = 1");
    // RefreshDebt recomputes from the tables and returns the new figure: 120 + 0 = 120. Taxpayer
    // 2's row is untouched.
    EXPECT_EQ(list.RefreshDebt(*settings, 1, QDate(2024, 5, 10)), std::optional<int64_t>(120));
    auto rows = rowsById(list);
    EXPECT_EQ(rows.at(1).TDATOR, 120);
    EXPECT_EQ(rows.at(2).TDATOR, 90);

    // A credit larger than the arrears shows nothing owed.
    db->exec("UPDATE SoldCalc SET DATOR = 50, DEPOZ = 80 WHERE IDGOS = 1");
    // A credit above the arrears gives 50 - 80 below 0, which counts as 0.
    EXPECT_EQ(list.RefreshDebt(*settings, 1, QDate(2024, 5, 10)), std::optional<int64_t>(0));
    EXPECT_EQ(rowsById(list).at(1).TDATOR, 0);

    // A taxpayer deleted meanwhile keeps his row as it was.
    EXPECT_EQ(list.RefreshDebt(*settings, 77, QDate(2024, 5, 10)), std::nullopt);
    EXPECT_EQ(rowsById(list).size(), 2u);
}

} // namespace
