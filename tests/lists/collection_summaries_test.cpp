// The cash register's summaries over the stored documents of a period: which documents count (types,
// period, transfers, the cashier's own), the sums per account and per cashier, the receipts issued, and
// the arrears collected with the compensation notes apart.
#include "lists/collection_summaries.h"

#include "collections/receipt_rows.h"
#include "core/current_user.h"
#include "lists_fixture.h"
#include "support/libreoffice.h"

using namespace lirma;
using namespace lirma::lists;
using namespace lirma::test;

namespace {

// Fixture with eight stored receipt lines for household 1, built so each list's expected rows can
// be traced by hand. Receipt AB 1 has two lines, AB 2 carries only zeros, and the V, N and O
// documents each test how one kind is counted; the last line falls in April, after the period.
class CollectionSummariesTest : public ListsFixture {
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this check stops the
        // rows from being stored on a half-built fixture.
        ASSERT_FALSE(HasFatalFailure());
        // (type, series, number, day, cashier, group, account, person, arrears, arrears penalties, current,
        // penalties, discount, total)
        line("C", "AB", 1, {2024, 3, 4}, "ANA", "Impozit pe cladiri", "070201", "F", 100, 10, 200, 0, 10, 300);
        // Same series and number as the line above, so the receipts list shows AB 1 once, with 300
        // + 60 = 360.
        line("C", "AB", 1, {2024, 3, 4}, "ANA", "Salubritate", "360250", "F", 0, 0, 60, 0, 0, 60);
        // No list expects a row for AB 2: its lines total zero, and the receipts issued leave it
        // out.
        line("C", "AB", 2, {2024, 3, 5}, "ANA", "Impozit pe cladiri", "070201", "F", 0, 0, 0, 0, 0, 0); // cancelled
        // DAN's only receipt, and the only one on account 070202 before the transfer below.
        line("C", "CD", 7, {2024, 3, 5}, "DAN", "Impozit pe cladiri", "070202", "J", 0, 0, 500, 5, 0, 505);
        // A transfer ("V"). It reaches the account totals only when transfers are asked for: on
        // 070202, RESTANT goes from 0 to 40 and TOTAL from 505 to 545. The arrears collected list
        // it as "Virament" even with transfers off.
        line("V", "O.P.", 3, {2024, 3, 6}, "DAN", "Impozit pe cladiri", "070202", "J", 40, 0, 0, 0, 0, 40);
        // A compensation note ("N"). Account 070201 stays at 300 in the totals, so the note is not
        // counted there; the arrears collected put it on their second sheet.
        line("N", "NC", 4, {2024, 3, 6}, "DAN", "Impozit pe cladiri", "070201", "F", 25, 5, 0, 0, 0, 30);
        // A line with an empty account. The totals list it under the empty CODCLAS, sorted first,
        // and the receipts list counts it as OP 9 with 15.
        line("O", "OP", 9, {2024, 3, 6}, "ANA", "Taxa copii", "", "F", 0, 0, 15, 0, 0, 15);
        // Dated 1 April, after the period, so none of the March lists may include its 70.
        line("C", "AB", 3, {2024, 4, 1}, "ANA", "Impozit pe cladiri", "070201", "F", 70, 0, 0, 0, 0, 70); // after
        // The session's date is the end of the period the tests query.
        openSession(QDate(2024, 3, 31));
    }

    // Stores one receipt line through the same insert statement and value binding the program
    // uses. Every line shares household 1, village VALEA and role 5, so the arrears rows differ
    // only in document, group, person type and amounts.
    void line(const char* tip, const char* seria, int64_t nr, QDate day, const char* cashier, const char* group,
              const char* account, const char* tipf, int64_t restanta, int64_t majorest, int64_t curent,
              int64_t major, int64_t reducere, int64_t total)
    {
        collections::StoredReceiptRow r;
        // Each stored line gets its own IDCHIT, even when two lines share a series and number as
        // AB 1 does.
        r.IDCHIT = ++nextId;
        r.IDGOS = 1;
        r.SERIA = seria;
        r.NR = nr;
        r.DATAI = day;
        r.SATUL = "VALEA";
        r.ROL = "5";
        r.GRUPA = group;
        r.CODCLAS = account;
        r.TIPF = tipf;
        r.INCANUME = cashier;
        r.RESTANTA = restanta;
        r.MAJOREST = majorest;
        r.CURENT = curent;
        r.MAJOR = major;
        r.REDUCERE = reducere;
        r.TOTAL = total;
        r.TIP = tip;
        db->exec(collections::InsertReceiptSql(), collections::ReceiptValues(r));
    }

    // The scope is March 2024, with the transfers flag and the optional cashier passed into
    // PeriodScope unchanged.
    PeriodScope march(bool transfers = false, std::optional<QString> cashier = std::nullopt) const
    {
        return {QDate(2024, 3, 1), QDate(2024, 3, 31), transfers, std::move(cashier)};
    }
};

// A Cashier, or an Unknown rank, is always held to the user's own name (ANA), whatever was chosen.
// An Admin is held to the chosen name, or to none for " * indiferent *". An Operator with an empty
// choice gets no restriction.
TEST_F(CollectionSummariesTest, CashierScopeFollowsTheRank)
{
    struct Case {
        core::Rank rank;
        const char* chosen;
        std::optional<QString> scope;
    } cases[] = {
        {core::Rank::Cashier, " * indiferent *", QString("ANA")},
        {core::Rank::Cashier, "DAN", QString("ANA")},
        {core::Rank::Unknown, "", QString("ANA")},
        {core::Rank::Admin, " * indiferent *", std::nullopt},
        {core::Rank::Admin, "DAN", QString("DAN")},
        {core::Rank::Operator, "", std::nullopt},
    };
    for (const Case& c : cases) {
        core::CurrentUserInfo u;
        u.name = "ANA";
        u.rank = c.rank;
        // The rank and the chosen name are printed so a failing case can be told apart from the
        // others.
        EXPECT_EQ(CashierScope(u, c.chosen), c.scope) << int(c.rank) << " " << c.chosen;
    }
}

// The expected columns map the stored fields as follows: BONIF is the discount, RESTANT the
// arrears, MAJORC the current penalties and MAJORR the arrears penalties. For 070201 this gives
// 200 current, 10 discount, 100 arrears, 0, 10 and 300.
TEST_F(CollectionSummariesTest, AccountTotalsCountReceiptsAndOrdersAndTransfersOnRequest)
{
    struct Case {
        bool transfers;
        std::vector<QStringList> rows; // CODCLAS, CURENT, BONIF, RESTANT, MAJORC, MAJORR, TOTAL
    } cases[] = {
        {false,
         {{"", "15", "0", "0", "0", "0", "15"},
          {"070201", "200", "10", "100", "0", "10", "300"},
          {"070202", "500", "0", "0", "5", "0", "505"},
          {"360250", "60", "0", "0", "0", "0", "60"}}},
        {true,
         {{"", "15", "0", "0", "0", "0", "15"},
          {"070201", "200", "10", "100", "0", "10", "300"},
          {"070202", "500", "0", "40", "5", "0", "545"},
          {"360250", "60", "0", "0", "0", "0", "60"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transfers);
        // Every cashier counts, whatever was chosen.
        const ListOutput out = ConturiTotaluri(*session, march(c.transfers, QString("ANA")));
        keep(out.path, "totaluri");
        EXPECT_EQ(out.rows, c.rows);
    }
}

// Transfers are on, yet DAN's row on 070202 stays at 505, so neither the V transfer nor the N note
// reaches this list. The line without an account appears once, with 15.
TEST_F(CollectionSummariesTest, AccountsPerCashierListALineWithoutAccountOnce)
{
    const ListOutput out = ConturiIncasatori(*session, march(true));
    keep(out.path, "cci");
    const std::vector<QStringList> expected = {
        {"Impozit pe cladiri", "070201", "F", "ANA", "300"},
        {"Impozit pe cladiri", "070202", "J", "DAN", "505"},
        {"Salubritate", "360250", "F", "ANA", "60"},
        {"Taxa copii", "", "F", "ANA", "15"},
    };
    EXPECT_EQ(out.rows, expected);
}

// Rows are numbered from 1. Each carries the series, the number, the day as dd.MM.yyyy, the
// cashier and the sum of the receipt's lines. The V and N documents do not appear here.
TEST_F(CollectionSummariesTest, ReceiptsIssuedLeaveOutCancelledOnesAndOtherCashiers)
{
    const ListOutput all = ChitanteIncasator(*session, march());
    keep(all.path, "chit");
    const std::vector<QStringList> expected = {
        {"1", "AB", "1", "04.03.2024", "ANA", "360"},
        {"2", "CD", "7", "05.03.2024", "DAN", "505"},
        {"3", "OP", "9", "06.03.2024", "ANA", "15"},
    };
    EXPECT_EQ(all.rows, expected);
    // Restricted to DAN, only CD 7 remains.
    const ListOutput own = ChitanteIncasator(*session, march(false, QString("DAN")));
    keep(own.path, "chitdan");
    ASSERT_EQ(own.rows.size(), 1u);
    EXPECT_EQ(own.rows[0].value(1), "CD");
}

// Only lines with arrears or arrears penalties appear, each named by its document kind. The V
// transfer is here although march() leaves transfers off.
TEST_F(CollectionSummariesTest, ArrearsCollectedPutCompensationNotesOnTheSecondSheet)
{
    const ListOutput out = IncasariRamasite(*session, march());
    // The path keep returns is what LibreOffice reads back below.
    const QString kept = keep(out.path, "ram");
    // DOCJUS, NR, DATAI, SATUL, ROL, GRUPA, TIPF, RESTANTA, MAJOREST
    const std::vector<QStringList> expected = {
        {"Chitanta", "1", "04.03.2024", "VALEA", "5", "Impozit pe cladiri", "F", "100", "10"},
        {"Virament", "3", "06.03.2024", "VALEA", "5", "Impozit pe cladiri", "J", "40", "0"},
    };
    EXPECT_EQ(out.rows, expected);
    ASSERT_EQ(out.otherSheets.size(), 1u);
    const std::vector<QStringList> notes = {
        {"Nota contab.", "4", "06.03.2024", "VALEA", "5", "Impozit pe cladiri", "F", "25", "5"}};
    EXPECT_EQ(out.otherSheets[0].rows, notes);

    // Read back: both sheets filled, their totals computed by the sheet.
    const ListOutput chit = ChitanteIncasator(*session, march());
    const QString chitKept = keep(chit.path, "chit");
    // One entry per workbook, in the order given; each entry maps sheet names to their tables.
    const auto books = LibreOffice::instance().toCsv({kept, chitKept});
    ASSERT_EQ(books.size(), 2u);
    // The arrears workbook has its main sheet and the notes sheet.
    ASSERT_EQ(books[0].size(), 2u);
    std::vector<CsvTable> sheets;
    for (const auto& [name, t] : books[0])
        sheets.push_back(t);
    for (const CsvTable& t : sheets)
        EXPECT_TRUE(t.markers().isEmpty()) << t.markers().join(" ").toStdString();
    bool sawBoth = false;
    for (const CsvTable& t : sheets)
        if (t.contains("INCASARI DIN RAMASITE")) {
            const int total = t.findRow("TOTAL");
            ASSERT_GT(total, 0);
            EXPECT_EQ(t.cell(total, 9), "140");
            EXPECT_EQ(t.cell(total, 10), "10");
            sawBoth = true;
        }
    EXPECT_TRUE(sawBoth);
    ASSERT_FALSE(books[1].empty());
    const CsvTable& c = books[1].begin()->second;
    EXPECT_TRUE(c.contains("LISTA CHITANTELOR ELIBERATE"));
    const int total = c.findRow("TOTAL");
    ASSERT_GT(total, 0);
    // 360 + 505 + 15 = 880: the receipts listed above, summed by the sheet.
    EXPECT_EQ(c.cell(total, 6), "880");
}

} // namespace
