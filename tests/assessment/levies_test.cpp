// Levies and fines entered by hand, without a window: the row written on adding, the checks of
// the dialog, the reduction percentage of the collections window, modifying by the difference
// typed (the paid part kept, also what was paid meanwhile elsewhere), the name of a paid levy,
// and deleting.
#include "assessment/levies.h"

#include "year_support.h"

using namespace lirma;
using namespace lirma::assessment;
using lirma::test::YearFolderTest;

namespace {

// Fixture on a year folder that supplies db, counters, owner, number and putLevy; levies() builds
// a new Levies over them on each call.
class LeviesTest : public YearFolderTest {
protected:
    Levies levies() { return Levies(*db, *counters); }

    // Only the name and the three amounts vary; the date, explanation and number are fixed.
    static LevyInput input(const QString& name, int64_t current, int64_t arrears, int64_t reduction)
    {
        LevyInput in;
        // 14 May 2024 lies inside the fiscal year 2024 that the date checks use.
        in.date = QDate(2024, 5, 14);
        in.name = name;
        in.explanation = QStringLiteral("Decizia 14");
        in.number = 33;
        in.current = current;
        in.arrears = arrears;
        in.reduction = reduction;
        return in;
    }
};

TEST_F(LeviesTest, AddWritesTheManualRow)
{
    LevyInput in = input("Salubritate", 120, 0, 0);
    // Quotes and SQL words in the explanation must come back verbatim in DOCJUS, as the expected
    // row shows.
    in.explanation = QStringLiteral("HCL \"nr. 5\" din 'ianuarie'; DROP TABLE Datorii");
    ASSERT_EQ(CheckLevy(in), LevyProblem::None);
    // Add takes the next IDDAT value, 501 here, and advances the counter by one.
    const int64_t id = levies().Add(owner, in);
    EXPECT_EQ(id, 501);
    EXPECT_EQ(counters->PeekId(db::keys::IDDAT), "502");
    // Columns are listed in the same order as expected, so index i pairs each column with its
    // value.
    const storage::ResultSet rs = db->query(
        "SELECT IDDAT, DINDATA, SATUL, ROL, IDGOS, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, UM, CANT, REDUCP, "
        "SCUTIT, TIP, SUMA2, RESTINI FROM Datorii");
    ASSERT_EQ(rs.size(), 1u);
    // SATUL, ROL and IDGOS come from the owner; GRUPA and DENUM both hold the name; SUMA and SUMA2
    // both hold the current amount; REST and RESTINI the arrears; TIP is "M" for a manual row.
    const std::vector<std::string> expected = {"501",
                                               "2024-05-14",
                                               "DEALU MARE",
                                               "101",
                                               "17",
                                               "Salubritate",
                                               "Salubritate",
                                               "HCL \"nr. 5\" din 'ianuarie'; DROP TABLE Datorii",
                                               "33",
                                               "120",
                                               "0",
                                               "0",
                                               "buc",
                                               "",
                                               "0",
                                               "0",
                                               "M",
                                               "120",
                                               "0"};
    // CANT is skipped in the text comparison because it is stored with decimals; it is checked as
    // a real number below.
    for (size_t i = 0; i < expected.size(); ++i)
        if (rs.columns[i] != "CANT")
            EXPECT_EQ(rs.rows[0][i].toText(), expected[i]) << rs.columns[i];
    EXPECT_EQ(rs.at(0, "CANT").toReal(), 1.0); // a column with decimals
}

TEST_F(LeviesTest, ChecksOfTheDialog)
{
    struct Case {
        const char* name;
        int64_t current, arrears, reduction;
        LevyProblem expected;
    };
    // Read together, the cases treat a negative current amount as absent (alone it gives NoAmount,
    // beside 50 arrears it gives no BothAmounts), while nonzero arrears or a nonzero reduction
    // alone are enough; a blank name is reported before two amounts.
    const std::vector<Case> cases = {
        {"Iluminat", 100, 0, 0, LevyProblem::None},
        {"Iluminat", 0, 50, 0, LevyProblem::None},
        {"Iluminat", 0, 0, 10, LevyProblem::None},  // a reduction only
        {"Iluminat", 0, -20, 0, LevyProblem::None}, // negative arrears are a correction
        {"Iluminat", 0, 0, -5, LevyProblem::None},
        {"Iluminat", -20, 0, 0, LevyProblem::NoAmount}, // a negative current amount alone is not
        {"Iluminat", 0, 0, 0, LevyProblem::NoAmount},
        {"Iluminat", 100, 50, 0, LevyProblem::BothAmounts},
        {"Iluminat", 1, 1, 9, LevyProblem::BothAmounts},
        {"Iluminat", -10, 50, 0, LevyProblem::None},
        {"", 100, 0, 0, LevyProblem::NoName},
        {"  ", 100, 50, 0, LevyProblem::NoName},
    };
    for (const Case& k : cases) {
        LevyInput in = input(k.name, k.current, k.arrears, k.reduction);
        EXPECT_EQ(CheckLevy(in), k.expected) << k.name << " " << k.current << " " << k.arrears << " " << k.reduction;
    }
    // CheckLevy also rewrites the explanation it is given: it trims it, collapses runs of spaces
    // and cuts it to 50 characters, so "Proces verbal " (14 characters) keeps 36 of the x's.
    LevyInput spaced = input("PSI", 10, 0, 0);
    spaced.explanation = "  Proces   verbal  " + QString(60, 'x');
    ASSERT_EQ(CheckLevy(spaced), LevyProblem::None);
    EXPECT_EQ(spaced.explanation, ("Proces verbal " + QString(60, 'x')).left(50));
}

TEST_F(LeviesTest, ReductionPercentOfTheCollectionsWindow)
{
    struct Case {
        int64_t current, arrears, reduction, percent;
    };
    // The percentage is reduction x 100 over the current amount or the arrears, truncated: 50 x
    // 100 / 300 = 16.67 -> 16, 30 x 100 / -200 = -15; with both amounts 0 it is 0.
    const std::vector<Case> cases = {
        {100, 0, 10, 10}, {300, 0, 50, 16},                                 // 16.67 truncated
        {0, 80, 20, 25},  {0, -200, 30, -15}, {80, 0, 0, 0}, {0, 0, 25, 0}, // a reduction only: no division by zero
        {0, 0, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ReductionPercent(k.current, k.arrears, k.reduction), k.percent)
            << k.current << " " << k.arrears << " " << k.reduction;

    Levies l = levies();
    // FromAmounts stores the computed percentage in REDUCP; Zero stores 0 for the same amounts, as
    // c shows.
    const int64_t a = l.Add(owner, input("Paza", 300, 0, 50), Levies::Percent::FromAmounts);
    const int64_t b = l.Add(owner, input("Paza", 0, 0, 25), Levies::Percent::FromAmounts);
    const int64_t c = l.Add(owner, input("Paza", 300, 0, 50), Levies::Percent::Zero);
    EXPECT_EQ(number("Datorii", "IDDAT", a, "REDUCP"), 16);
    EXPECT_EQ(number("Datorii", "IDDAT", b, "REDUCP"), 0);
    EXPECT_EQ(number("Datorii", "IDDAT", c, "REDUCP"), 0);
}

TEST_F(LeviesTest, ModifyMovesTheAmountsByWhatWasTyped)
{
    // SUMA, SUMA2, REST, RESTINI stored; SUMA and REST shown; a payment taken meanwhile elsewhere
    // (the stored SUMA/REST lower than shown); typed SUMA and REST; expected SUMA, SUMA2, REST, RESTINI.
    struct Case {
        const char* what;
        int64_t suma, suma2, rest, restini;
        int64_t paidMeanwhileCurrent, paidMeanwhileArrears;
        int64_t typedCurrent, typedArrears;
        int64_t suma_, suma2_, rest_, restini_;
    };
    const std::vector<Case> cases = {
        {"100 of which 20 paid, typed 100", 80, 100, 0, 0, 0, 0, 100, 0, 100, 120, 0, 0},
        {"100 of which 20 paid, left 80", 80, 100, 0, 0, 0, 0, 80, 0, 80, 100, 0, 0},
        {"unpaid, lowered", 100, 100, 0, 0, 0, 0, 60, 0, 60, 60, 0, 0},
        {"30 paid elsewhere while open, typed 100", 80, 100, 0, 0, 30, 0, 100, 0, 70, 120, 0, 0},
        {"arrears 60, 20 paid elsewhere, typed 90", 0, 0, 60, 60, 0, 20, 0, 90, 0, 0, 70, 90},
        {"arrears cleared", 0, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Each case writes its own row, from 701 upward, so the cases do not share state.
    int64_t id = 700;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        putLevy(++id, 17, "Iluminat", k.suma, k.suma2, k.rest, k.restini);
        Levies l = levies();
        // The shown row is taken before the payment made elsewhere, as a window would have it.
        const LevyRow shown = *l.Find(id);
        // Simulates a payment taken elsewhere by lowering the stored SUMA and REST directly.
        if (k.paidMeanwhileCurrent || k.paidMeanwhileArrears)
            db->exec("UPDATE Datorii SET SUMA = SUMA - ?, REST = REST - ? WHERE IDDAT = ?",
                     {k.paidMeanwhileCurrent, k.paidMeanwhileArrears, id});
        // Starts from the shown row turned back into dialog input; only the amounts, explanation
        // and date are then typed over.
        LevyInput typed = LevyInputOf(shown);
        typed.current = k.typedCurrent;
        typed.arrears = k.typedArrears;
        typed.explanation = "Rectificare";
        typed.date = QDate(2024, 6, 1);
        // Modify adds the difference between typed and shown to the stored values: in "30 paid
        // elsewhere" the typed 100 against the shown 80 is +20, so the stored 50 becomes 70 and
        // SUMA2 goes from 100 to 120. For arrears, the typed 90 against the shown 60 is +30, so
        // REST goes from 40 to 70 and RESTINI from 60 to 90.
        ASSERT_EQ(l.Modify(shown, typed), Levies::Outcome::Done);
        const LevyRow now = *l.Find(id);
        EXPECT_EQ(now.SUMA, k.suma_);
        EXPECT_EQ(now.SUMA2, k.suma2_);
        EXPECT_EQ(now.REST, k.rest_);
        EXPECT_EQ(now.RESTINI, k.restini_);
        EXPECT_EQ(now.DOCJUS, "Rectificare");
        EXPECT_EQ(now.DINDATA, QDate(2024, 6, 1));
    }
}

TEST_F(LeviesTest, TheNameOfAPaidLevyStays)
{
    // The cases count a row as paid when SUMA is below SUMA2 (80 against 100), or, as in the
    // deletion test, when REST is below RESTINI.
    putLevy(801, 17, "Iluminat", 80, 100, 0, 0);  // paid
    putLevy(802, 17, "Iluminat", 100, 100, 0, 0); // not paid
    Levies l = levies();
    const LevyRow paid = *l.Find(801);
    ASSERT_TRUE(paid.paid());
    LevyInput renamed = LevyInputOf(paid);
    renamed.name = "Salubritate";
    renamed.current = 90;
    // Renaming a paid row is refused as a whole: the amount typed with the new name is not stored
    // either, so SUMA stays 80.
    EXPECT_EQ(l.Modify(paid, renamed), Levies::Outcome::Paid);
    EXPECT_EQ(l.Find(801)->GRUPA, "Iluminat");
    EXPECT_EQ(l.Find(801)->SUMA, 80);
    // The same name with a new amount is allowed.
    LevyInput amount = LevyInputOf(paid);
    amount.current = 90;
    // With the name unchanged, the +10 typed over the shown 80 moves SUMA to 90 and SUMA2 to 110.
    EXPECT_EQ(l.Modify(paid, amount), Levies::Outcome::Done);
    EXPECT_EQ(l.Find(801)->SUMA, 90);
    EXPECT_EQ(l.Find(801)->SUMA2, 110);

    const LevyRow open = *l.Find(802);
    ASSERT_FALSE(open.paid());
    LevyInput moved = LevyInputOf(open);
    moved.name = "Salubritate";
    // An unpaid row may be renamed, and the new name goes into both GRUPA and DENUM.
    EXPECT_EQ(l.Modify(open, moved), Levies::Outcome::Done);
    EXPECT_EQ(l.Find(802)->GRUPA, "Salubritate");
    EXPECT_EQ(l.Find(802)->DENUM, "Salubritate");

    // Paid between showing and storing: the name is refused all the same.
    const LevyRow shown = *l.Find(802);
    // After this write SUMA 40 is below SUMA2, so the stored row is paid although the shown row
    // was not; Modify refuses on the stored state.
    db->exec("UPDATE Datorii SET SUMA = 40 WHERE IDDAT = 802");
    LevyInput late = LevyInputOf(shown);
    late.name = "PSI";
    EXPECT_EQ(l.Modify(shown, late), Levies::Outcome::Paid);
    EXPECT_EQ(l.Find(802)->GRUPA, "Salubritate");
}

TEST_F(LeviesTest, DeleteOnlyAnUnpaidLevyOfTheTaxpayer)
{
    putLevy(811, 17, "Paza", 50, 50, 0, 0);
    putLevy(812, 17, "Paza", 0, 0, 30, 45); // arrears partly paid
    putLevy(813, 18, "Paza", 50, 50, 0, 0); // another taxpayer
    Levies l = levies();
    // 812 has partly paid arrears and is refused as Paid; 813 belongs to taxpayer 18, so for
    // taxpayer 17 it reads as Missing; only 811 is removed.
    EXPECT_EQ(l.Delete(17, 812), Levies::Outcome::Paid);
    EXPECT_EQ(l.Delete(17, 813), Levies::Outcome::Missing);
    EXPECT_EQ(l.Delete(17, 811), Levies::Outcome::Done);
    EXPECT_FALSE(l.Find(811).has_value());
    EXPECT_TRUE(l.Find(812).has_value());
    EXPECT_TRUE(l.Find(813).has_value());
}

TEST_F(LeviesTest, ListShowsTheTaxpayersManualRowsByGroupAndDate)
{
    putLevy(821, 17, "Salubritate", 50, 50, 0, 0);
    putLevy(822, 17, "Iluminat", 50, 50, 0, 0);
    // The extra "A" argument makes this a row of the yearly assessment, which neither List nor
    // Find returns.
    putLevy(823, 17, "Impozit pe cladiri", 50, 50, 0, 0, "A"); // the yearly assessment's
    putLevy(824, 18, "Iluminat", 50, 50, 0, 0);
    // Dates 822 before the row added below, so the order within Iluminat shows the date ordering.
    db->exec("UPDATE Datorii SET DINDATA = ? WHERE IDDAT = 822", {"2024-01-05"});
    Levies l = levies();
    const int64_t later = l.Add(owner, input("Iluminat", 10, 0, 0)); // 14.05.2024
    std::vector<int64_t> ids;
    for (const LevyRow& r : l.List(17))
        ids.push_back(r.IDDAT);
    // Rows are grouped by name and then by date: the two Iluminat rows (5 January, then 14 May)
    // come before Salubritate, and 824 of taxpayer 18 is left out.
    EXPECT_EQ(ids, (std::vector<int64_t>{822, later, 821}));
    EXPECT_FALSE(l.Find(823).has_value());
}

} // namespace

// A levy is dated in the fiscal year; a debt brought from earlier years (arrears only) keeps the
// earlier date of its debt, and a row being modified keeps the date it had.
TEST_F(LeviesTest, TheDateLiesInTheFiscalYear)
{
    struct Case {
        const char* what;
        QDate date;
        int64_t current, arrears;
        QDate kept;
        LevyProblem expected;
    };
    // With fiscal year 2024, a date inside the year always passes, and a later one never does. An
    // earlier date passes only for arrears alone, or when it equals the date the row already had.
    const Case cases[] = {
        {"in the year", QDate(2024, 1, 1), 100, 0, {}, LevyProblem::None},
        {"last day", QDate(2024, 12, 31), 100, 0, {}, LevyProblem::None},
        {"after the year", QDate(2026, 12, 13), 100, 0, {}, LevyProblem::DateOutsideYear},
        {"arrears after the year", QDate(2025, 1, 2), 0, 50, {}, LevyProblem::DateOutsideYear},
        {"current amount of last year", QDate(2023, 11, 2), 100, 0, {}, LevyProblem::DateOutsideYear},
        {"arrears of last year", QDate(2023, 11, 2), 0, 50, {}, LevyProblem::None},
        {"a carried row keeps its date", QDate(2022, 5, 2), 100, 0, QDate(2022, 5, 2), LevyProblem::None},
        {"but may not move elsewhere", QDate(2025, 5, 2), 100, 0, QDate(2022, 5, 2), LevyProblem::DateOutsideYear},
    };
    for (const Case& k : cases) {
        LevyInput in = input("Iluminat", k.current, k.arrears, 0);
        in.date = k.date;
        EXPECT_EQ(CheckLevy(in, 2024, k.kept), k.expected) << k.what;
    }
    // Add applies the same date check itself: it throws and writes no row.
    LevyInput late = input("Iluminat", 100, 0, 0);
    late.date = QDate(2026, 12, 13);
    EXPECT_THROW(levies().Add(owner, late), std::invalid_argument);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);
}
