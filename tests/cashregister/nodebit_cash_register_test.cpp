// Payments without debit in the cash register: a receipt is money in, a payment ("PLATA") money
// out, a transfer is not cash; all beside the day's ordinary receipts of the cashier.
#include "collections/payment_without_debit.h"

#include "cash_register_support.h"
#include "cashregister/cash_register_texts.h"
#include "platform/ui/scripted_interaction.h"

using namespace lirma;
using namespace lirma::cashregister;

namespace {

class NoDebitCashRegisterTest : public test::CashRegisterFixture {
protected:
    void SetUp() override
    {
        CashRegisterFixture::SetUp();
        if (HasFatalFailure())
            return;
        db->exec(
            "INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (9, 'Salubritate', '3602', '3602', 'T')");
    }
    void noDebit(collections::NoDebitKind kind, int64_t amount, int64_t number = 0)
    {
        collections::NoDebitRequest r;
        r.kind = kind;
        r.date = kDay;
        r.typedNumber = number;
        r.holder = r.payer = "POP ION";
        r.user = "ANA";
        r.lines = {{"Salubritate", "taxa", amount}};
        collections::PaymentStore store(*db, *counters, *settings);
        const auto result = store.StoreWithoutDebit(r, 2024);
        ASSERT_EQ(result.outcome, collections::PaymentOutcome::Stored) << result.message.toStdString();
    }

    static inline const QDate kDay{2024, 3, 12};
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
};

} // namespace

TEST_F(NoDebitCashRegisterTest, ReceiptsInPaymentsOutTransfersNotCash)
{
    addGroup(20, 5, "Impozit pe cladiri", 100, 0);
    ASSERT_EQ(pay("ANA", 5, kDay, {on(20, 100)}), 100);
    noDebit(collections::NoDebitKind::Cash, 45);
    noDebit(collections::NoDebitKind::Transfer, 1000, 555);
    noDebit(collections::NoDebitKind::Payment, 30);

    CashRegister reg(*db, *counters, folders);
    ASSERT_TRUE(reg.Open());
    DayView day = reg.Day(kDay, "ANA");
    ASSERT_EQ(day.lines.size(), 1u);
    EXPECT_EQ(day.lines[0].INCASAT, 100 + 45 - 30);
    EXPECT_EQ(day.carryForward(), 115);

    // A day whose payments exceed its receipts paid money out.
    noDebit(collections::NoDebitKind::Payment, 500);
    ASSERT_TRUE(reg.Open());
    day = reg.Day(kDay, "ANA");
    ASSERT_EQ(day.lines.size(), 1u);
    EXPECT_EQ(day.lines[0].INCASAT, 0);
    EXPECT_EQ(day.lines[0].PLATIT, 385);
    reg.Close();
}
