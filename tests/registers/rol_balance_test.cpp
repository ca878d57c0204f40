// For every taxpayer of a demo commune, the balance each group of his ROL page ends on is what the
// balance tables still hold owed on that group without penalties: the arrears less the credit and
// the year's remainder (before any discount) of a yearly group, what is left of a levy after its
// reduction, and the group's debits still due.
//
// Where they differ by a rule: the page shows documents only. When a payment takes a yearly group's
// credit to pay its year (with the discount) and writes no receipt line for that group, SoldCalc moves
// while no document says so; the page then ends on the year's debit less the credit carried. Such
// groups are found (their credit no longer follows from the receipt lines) and counted apart.
#include "registers/rol_page.h"

#include "demo_commune.h"

#include "collections/balance.h"
#include "collections/balance_store.h"
#include "platform/base/edition.h"
#include "platform/storage/storage.h"
#include "register/taxpayer_selection.h"

#include <gtest/gtest.h>

#include <map>

using namespace lirma;

namespace {

// What the balance owes per group, upper-cased as the page names groups.
std::map<QString, int64_t> OwedByGroup(const collections::Balance& b)
{
    std::map<QString, int64_t> owed;
    for (const collections::ImpoziteRow& r : b.impozite)
        owed[r.GRUPA.toUpper()] += r.RAM1 + r.REST;
    for (const collections::TaxeRow& r : b.taxe)
        owed[r.GRUPA.toUpper()] += r.DEPLATA; // levies carry no penalties: REST + SUMA - REDUC
    for (const collections::DebiteRow& r : b.debite)
        owed[r.GRUPA.toUpper()] += r.SUMAC;
    return owed;
}

// The balance of each group's last line.
std::map<QString, int64_t> PageBalances(const registers::RolPage& page)
{
    std::map<QString, int64_t> last;
    for (const registers::RolLine& l : page.lines)
        if (!l.spacer())
            last[l.GRUPA] = l.SOLD;
    return last;
}

TEST(RolPageDemoCommune, EachGroupEndsOnWhatTheBalanceOwes)
{
    const auto commune = test::MakeDemoCommune(300, 11);
    ASSERT_EQ(commune->exitCode, 0) << commune->err.toStdString();
    storage::Database db(commune->data.toStdString());
    const int year = base::edition::FiscalYear;
    const QDate date = collections::LatestCalculationDate(year);

    const std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(db, {});
    ASSERT_EQ(taxpayers.size(), 300u);
    int groupsChecked = 0, groupsUndocumented = 0, paymentLines = 0;
    for (const reg::Taxpayer& t : taxpayers) {
        const auto page = registers::ReadRolPage(db, t.idgos, year, date);
        ASSERT_TRUE(page);
        collections::BalanceOptions options;
        options.fiscalYear = year;
        options.noPenalties = t.noPenalties();
        const collections::Balance balance =
            collections::ComputeBalance(collections::ReadBalanceInput(db, t.idgos, year), date, options);
        std::map<QString, int64_t> owed = OwedByGroup(balance);
        const std::map<QString, int64_t> shown = PageBalances(*page);
        // The credit each yearly group should hold after its documents.
        std::map<QString, int64_t> creditMoved;
        for (const collections::StoredReceiptRow& r : collections::ReadReceipts(db, t.idgos))
            creditMoved[r.GRUPA.toUpper()] += r.DEPOZIT;
        std::map<QString, bool> undocumented;
        for (const collections::ImpoziteRow& r : balance.impozite)
            undocumented[r.GRUPA.toUpper()] = r.DEPOZ != r.DEPOZI + creditMoved[r.GRUPA.toUpper()];
        for (const auto& [group, sold] : shown) {
            SCOPED_TRACE("IDGOS " + std::to_string(t.idgos) + " " + group.toStdString());
            if (undocumented[group]) {
                ++groupsUndocumented;
                continue;
            }
            EXPECT_EQ(sold, owed[group]);
            ++groupsChecked;
        }
        // A group the balance still owes on has its block on the page.
        for (const auto& [group, amount] : owed) {
            if (amount != 0)
                EXPECT_TRUE(shown.count(group)) << t.idgos << " " << group.toStdString();
        }
        for (const registers::RolLine& l : page->lines)
            paymentLines += l.CREDIT != 0;
    }
    // The commune is a living one: the comparison ran over many groups and payments.
    EXPECT_GT(groupsChecked, 600);
    EXPECT_GT(paymentLines, 100);
    RecordProperty("groups_checked", groupsChecked);
    RecordProperty("groups_credit_without_document", groupsUndocumented);
    EXPECT_LE(groupsUndocumented * 100, groupsChecked)
        << "credit moved without a document in " << groupsUndocumented << " groups";
}

} // namespace
