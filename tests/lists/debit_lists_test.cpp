// The debit and reduction documents and the land movements, on documents whose figures are known: signs,
// the document a Debit.dbf row belongs to, the split of the cumulated list, the land classes.
#include "lists/debit_lists.h"

#include "lists_fixture.h"
#include "support/libreoffice.h"

using namespace lirma;
using namespace lirma::lists;
using namespace lirma::test;

namespace {

const char* kCladiri = "Impozit pe cladiri";
const char* kExtravilan = "Impozit pe teren extravilan";
const char* kIntravilan = "Impozit pe teren intravilan";

class DebitListsTest : public ListsFixture {
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        taxpayer(1, "VALEA", "5", "POPESCU ION", "FIZICA", "Morii", "nr. 2");
        taxpayer(2, "DEAL", "8", "ANDREI MARIA", "FIZICA", "", "nr. 4");
        // Document 10 (1 March): a building debit of 300 for 5, a sale reducing 5's building tax by 120.
        doc(1, kCladiri, 10, {2024, 3, 1}, 300, "Cumparare");
        doc(1, kCladiri, 10, {2024, 3, 1}, -120, "Vanzare");
        // Document 11 (2 March): 8 buys and sells land in the same document: net 0.
        doc(2, kExtravilan, 11, {2024, 3, 2}, 50, "Cumparare", "Teren arabil", "1.25");
        doc(2, kExtravilan, 11, {2024, 3, 2}, -50, "Vanzare", "Vie pe rod", "0.5");
        // Document 12 (3 March): a reduction of 8's land tax, and intra-muros pasture bought.
        doc(2, kIntravilan, 12, {2024, 3, 3}, -40, "Reducere", "Curti-constructii", "0.1");
        doc(2, kIntravilan, 12, {2024, 3, 3}, 25, "Cumparare", "Faneata", "0.3");
        // Outside the period.
        doc(1, kCladiri, 13, {2024, 5, 1}, 999, "Cumparare");
        openSession(QDate(2024, 3, 31));
    }

    void doc(int64_t idgos, const char* group, int64_t nr, QDate day, int64_t sumaini, const char* categ,
             const char* denum = "", const char* val1 = "")
    {
        assessment::DebitRow r;
        r.IDDEB = ++nextId;
        r.IDGOS = idgos;
        r.GRUPA = group;
        r.NR = nr;
        r.CATEG = categ;
        r.DENUM = denum;
        r.DINDATA = day;
        r.pairs[0] = {"SUPRAFATA", val1};
        r.SUMAINI = sumaini;
        r.SUMAC = sumaini;
        db->exec(assessment::InsertDebitSql(), assessment::DebitValues(r));
    }

    const DocumentPeriod march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

TEST_F(DebitListsTest, OneDocumentShowsItsAmountsWithoutSign)
{
    struct Case {
        const char* kind;
        int64_t nr;
        std::vector<QStringList> rows; // ROL, name, day, groups ..., TOTAL
    } cases[] = {
        {"BD", 10, {{"5", "POPESCU ION", "01.03.2024", "300", "300"}}},
        {"BS", 10, {{"5", "POPESCU ION", "01.03.2024", "120", "120"}}},
        {"BS", 12, {{"8", "ANDREI MARIA", "03.03.2024", "40", "40"}}},
        {"BD", 14, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + std::to_string(c.nr));
        const ListOutput out = ListaBorderouri(*session, c.kind, c.nr, march);
        keep(out.path, "bord");
        EXPECT_EQ(out.rows, c.rows);
    }
}

TEST_F(DebitListsTest, PeriodSummaryKeepsTheSignedSumOfEachGroup)
{
    const ListOutput out = CentralizatorBorderouri(*session, march);
    keep(out.path, "centr");
    // Groups in alphabetical order: cladiri, extravilan, intravilan.
    const std::vector<QStringList> expected = {
        {"1", "10 / 01.03.2024", "180", "", "", "180"},
        {"2", "11 / 02.03.2024", "", "", "", "0"},
        {"3", "12 / 03.03.2024", "", "", "-15", "-15"},
    };
    EXPECT_EQ(out.rows, expected);
}

TEST_F(DebitListsTest, CumulatedListPutsANetZeroDocumentAmongTheReductions)
{
    const ListOutput out = BorderouriCumulate(*session, march);
    const QString kept = keep(out.path, "bdbs");
    ASSERT_EQ(out.rows.size(), 3u);
    ASSERT_EQ(out.otherSheets.size(), 2u);
    auto numbers = [](const std::vector<QStringList>& rows) {
        QStringList n;
        for (const QStringList& r : rows)
            n << r[0] + ":" + r.last();
        return n;
    };
    EXPECT_EQ(numbers(out.rows), QStringList({"10:180", "11:0", "12:-15"}));
    EXPECT_EQ(numbers(out.otherSheets[0].rows), QStringList({"10:180"}));
    EXPECT_EQ(numbers(out.otherSheets[1].rows), QStringList({"11:0", "12:-15"}));
    // Each group has its pair of columns on every sheet, named in row 6.
    const auto books = LibreOffice::instance().toCsv(QStringList{kept});
    ASSERT_EQ(books[0].size(), 3u);
    for (const auto& [name, t] : books[0]) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(t.markers().isEmpty()) << t.markers().join(" ").toStdString();
        EXPECT_EQ(t.cell(6, 7), kCladiri);
        EXPECT_EQ(t.cell(6, 9), kExtravilan);
        EXPECT_EQ(t.cell(6, 11), kIntravilan);
    }
}

TEST_F(DebitListsTest, LandMovementsGoToTheirClassWithSalesNegative)
{
    struct Case {
        const char* denum;
        int cls;
    } classes[] = {{"Teren arabil", 1}, {"Vie pe rod", 2},   {"Pasuni - fanete", 3}, {"Padure", 4},
                   {"Livada", 5},       {"Curti-constructii", 0}, {"Neproductiv", 0}};
    for (const Case& c : classes)
        EXPECT_EQ(LandClass(c.denum), c.cls) << c.denum;

    const ListOutput out = TerenuriIntrariIesiri(*session, march);
    keep(out.path, "te");
    // By category name, then kind: Faneata (pasture, intra), Teren arabil (extra), Vie pe rod (extra, sold).
    ASSERT_EQ(out.rows.size(), 3u);
    auto cell = [&](int row, const char* column) { return out.rows[size_t(row)].value(out.header.indexOf(column)); };
    EXPECT_EQ(cell(0, "I3"), "0.3");
    EXPECT_EQ(cell(1, "E1"), "1.25");
    EXPECT_EQ(cell(2, "E2"), "-0.5");
    EXPECT_EQ(cell(2, "I2"), "0");
}

} // namespace
