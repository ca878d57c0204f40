// The register of a day from receipts stored through the payment logic and from hand-typed operations:
// summaries per cashier, balances, totals, the checks and the rows written to RegCasa.dbf.
#include "cash_register_support.h"

#include "platform/base/dates.h"

#include "cashregister/cash_register_texts.h"
#include "platform/ui/scripted_interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace lirma;
using namespace lirma::cashregister;
using lirma::test::CashRegisterFixture;

namespace {

// Dates inside the fiscal year 2024 that the tests pass to the payment logic.
const QDate kDay(2024, 3, 15);
const QDate kDayBefore(2024, 3, 14);

struct Expected {
    int64_t IDRC; // -1: a summary; 0: a typed operation (any id)
    QString DOCJUS;
    int64_t PLATIT;
    int64_t INCASAT;
    QString INCANUME;
};

// Lines are compared in order, so the register's sort order is part of what is checked. Every line
// must carry the view's day, and a summary must have NR 0.
void expectLines(const DayView& view, const std::vector<Expected>& expected)
{
    ASSERT_EQ(view.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const RegisterLine& l = view.lines[i];
        // An expected IDRC below zero means the line must be a summary. Zero accepts a typed
        // operation with any id.
        EXPECT_EQ(l.isSummary(), expected[i].IDRC < 0);
        EXPECT_EQ(l.DOCJUS, expected[i].DOCJUS);
        EXPECT_EQ(l.PLATIT, expected[i].PLATIT);
        EXPECT_EQ(l.INCASAT, expected[i].INCASAT);
        EXPECT_EQ(l.INCANUME, expected[i].INCANUME);
        EXPECT_EQ(l.DATAI, view.day);
        if (l.isSummary())
            EXPECT_EQ(l.NR, 0);
    }
}

OperationInput operation(const QDate& day, int64_t nr, const QString& docjus, OperationType type, int64_t amount)
{
    OperationInput in;
    in.DATAI = day;
    in.NR = nr;
    in.DOCJUS = docjus;
    in.type = type;
    in.amount = amount;
    return in;
}

class CashRegisterTest : public CashRegisterFixture {
protected:
    void SetUp() override
    {
        CashRegisterFixture::SetUp();
        // While this scope lives, messages and progress go to the scripted recorder. It is
        // released before the base TearDown.
        ui_ = std::make_unique<ui::ScopedInteraction>(scripted);
    }
    void TearDown() override
    {
        ui_.reset();
        CashRegisterFixture::TearDown();
    }

    // Two cashiers: ANA takes money the day before and on the day (and a bank transfer that stays out
    // of the register); ION takes 500 and pays back a 700 credit by payment order on the day, and moves a
    // credit by a compensation note. The administrator types a receipt and a payment on the day and a
    // payment the day before.
    struct Amounts {
        int64_t anaBefore, anaDay, ionReceipt, ionOrder;
    };
    // The groups must exist before pay() can store documents against them.
    Amounts scenario(CashRegister& reg)
    {
        addGroup(20, 5, "Impozit pe cladiri", 1000, 0);
        // Taxpayer 6 holds a 750 credit on group 21. The payment order below pays 700 of it back.
        addGroup(21, 6, "Impozit pe cladiri", 0, 750);
        addGroup(22, 6, "Impozit pe teren intravilan", 300, 0);
        addGroup(23, 7, "Impozit pe cladiri", 900, 0);
        Amounts a{};
        a.anaBefore = pay("ANA", 5, kDayBefore, {on(20, 100)});
        a.anaDay = pay("ANA", 5, kDay, {on(20, 150)});
        // A transfer is stored but must not appear among the register's cash.
        pay("ANA", 5, kDay, {on(20, 30)}, collections::DocumentKind::Transfer);
        a.ionReceipt = pay("ION", 7, kDay, {on(23, 500)});
        a.ionOrder = pay("ION", 6, kDay, {on(21, -700)}, collections::DocumentKind::PaymentOrder);
        // The note moves 50 from the credit on group 21 to the debt on group 22. No cash changes
        // hands.
        pay("ION", 6, kDay, {on(21, -50), on(22, 50)}, collections::DocumentKind::Note);
        reg.Add(operation(kDay, 3, "Incasare avans", OperationType::Incasare, 1000), "ADMIN");
        reg.Add(operation(kDay, 4, "Depunere la banca", OperationType::Plata, 300), "ADMIN");
        // This operation falls the day before, so it only counts in the previous balance.
        reg.Add(operation(kDayBefore, 2, "Cheltuieli posta", OperationType::Plata, 40), "ADMIN");
        return a;
    }

    ui::ScriptedInteraction scripted;
    std::unique_ptr<ui::ScopedInteraction> ui_;
};

} // namespace

TEST_F(CashRegisterTest, DayOfTwoCashiersPaymentOrderAndTypedOperations)
{
    CashRegister reg(*db, *counters, folders);
    // Opening first creates the work table that Add writes to.
    ASSERT_TRUE(reg.Open());
    const Amounts a = scenario(reg);
    // The stored documents are what was typed.
    ASSERT_EQ(a.anaBefore, 100);
    ASSERT_EQ(a.anaDay, 150);
    ASSERT_EQ(a.ionReceipt, 500);
    ASSERT_EQ(a.ionOrder, -700);
    // The summaries are made at opening: open again to see the documents.
    ASSERT_TRUE(reg.Open());

    const QString summary = texts::DailySummary();
    struct Case {
        QString op;
        int64_t previous;
        std::vector<Expected> lines;
    };
    // "" means every operator. The previous balance is ANA's 100 from the day before minus the
    // admin's 40 payment, which is 60. ION's summary pays out -(500 + -700) = 200.
    const std::vector<Case> cases = {
        {"",
         a.anaBefore - 40,
         {{0, "Incasare avans", 0, 1000, "ADMIN"},
          {0, "Depunere la banca", 300, 0, "ADMIN"},
          {-1, summary, 0, a.anaDay, "ANA"},
          // 500 in, 700 out: the day paid 200 out.
          {-1, summary, -(a.ionReceipt + a.ionOrder), 0, "ION"}}},
        {"ANA", a.anaBefore, {{-1, summary, 0, a.anaDay, "ANA"}}},
        // Nothing before the day: 0, not blank.
        {"ION", 0, {{-1, summary, 200, 0, "ION"}}},
        {"ADMIN", -40, {{0, "Incasare avans", 0, 1000, "ADMIN"}, {0, "Depunere la banca", 300, 0, "ADMIN"}}},
    };
    // For each operator the totals must be the sums of the expected columns. The carry forward
    // must be previous + in - out: for ANA, 100 + 150 - 0 = 250.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.toStdString());
        const DayView v = reg.Day(kDay, c.op);
        EXPECT_EQ(v.previousBalance, c.previous);
        expectLines(v, c.lines);
        int64_t in = 0, out = 0;
        for (const Expected& e : c.lines) {
            in += e.INCASAT;
            out += e.PLATIT;
        }
        EXPECT_EQ(v.totalReceived, in);
        EXPECT_EQ(v.totalPaid, out);
        EXPECT_EQ(v.carryForward(), c.previous + in - out);
    }
    // The worked figures of the whole day: 100 - 40 before; 1000 + 150 in; 300 + 200 out.
    const DayView all = reg.Day(kDay, {});
    EXPECT_EQ(all.previousBalance, 60);
    EXPECT_EQ(all.totalReceived, 1150);
    EXPECT_EQ(all.totalPaid, 500);
    // 60 + 1150 - 500 = 710.
    EXPECT_EQ(all.carryForward(), 710);
    // The next day starts from what the day carried.
    const DayView next = reg.Day(kDay.addDays(1), {});
    EXPECT_EQ(next.previousBalance, 710);
    EXPECT_TRUE(next.lines.empty());
    EXPECT_EQ(next.carryForward(), 710);
    // The first day of all: nothing before.
    EXPECT_EQ(reg.Day(kDayBefore.addDays(-1), {}).previousBalance, 0);

    // The "any operator" entry comes first, then the cashiers who have summaries. ADMIN, which
    // only typed operations, is not listed.
    EXPECT_EQ(reg.Operators(), (QStringList{texts::AnyOperator(), "ANA", "ION"}));
    // Each explanation appears once, in alphabetical order.
    EXPECT_EQ(reg.Explanations(), (QStringList{"Cheltuieli posta", "Depunere la banca", "Incasare avans"}));
    // The summaries made at opening show Summarizing as the first progress text.
    EXPECT_EQ(scripted.scriptedProgress().texts().value(0), texts::Summarizing());
}

TEST_F(CashRegisterTest, WorkTableLivesInTheTemporaryFolderWhileOpen)
{
    CashRegister reg(*db, *counters, folders);
    ASSERT_TRUE(reg.Open());
    const QString file = reg.workFile();
    // The work table's file is created in the temporary folder, not in the program folder.
    EXPECT_EQ(QFileInfo(file).absolutePath(), folders.temp);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(db->tableExists(reg.workTable()));
    EXPECT_FALSE(QFileInfo::exists(folders.program + "/RegCasa.dbf"));
    reg.Close();
    // Closing deletes the work file.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(reg.isOpen());
    // RegCasa.dbf of the data folder is the hand-typed table, untouched by the work table.
    EXPECT_TRUE(db->tableExists("RegCasa"));
    EXPECT_TRUE(QFileInfo::exists(folders.data + "/RegCasa.dbf"));
}

TEST_F(CashRegisterTest, TypedOperationsAreStoredModifiedAndDeletedInBothTables)
{
    CashRegister reg(*db, *counters, folders);
    ASSERT_TRUE(reg.Open());
    // An explanation with quotes and SQL in it is stored as typed.
    const QString odd = "Plata 'avans'; DELETE FROM RegCasa --";
    // The amount 99999999 is the value that CheckOperation tests as kMaxAmount's edge case.
    const int64_t first = reg.Add(operation(kDay, 12, odd, OperationType::Plata, 99999999), "ANA");
    const int64_t second = reg.Add(operation(kDay, 13, "Incasare diverse", OperationType::Incasare, 25), "ION");
    EXPECT_EQ(first, 70); // drawn from SERVER IDRC
    EXPECT_EQ(second, 71);
    // After two ids are drawn, the counter shows 72 as the next one.
    EXPECT_EQ(counters->PeekId("SERVER", "IDRC"), "72");

    // Read back by an independent reader.
    QProcess p;
    // An outside script reads the dBase file, so the check does not go through this program's own
    // reader. It waits at most 60 seconds.
    p.start("/usr/bin/python3", {QStringLiteral(LIRMA_TEST_TOOLS_DIR "/dbf_tsv.py"), folders.data + "/RegCasa.dbf"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString tsv = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(tsv.contains(odd)) << tsv.toStdString();
    const auto stored =
        db->query("SELECT IDRC, DATAI, NR, DOCJUS, INCANUME, PLATIT, INCASAT FROM RegCasa ORDER BY IDRC");
    ASSERT_EQ(stored.size(), 2u);
    // DATAI is stored as an ISO date.
    EXPECT_EQ(stored.rows[0][1].toText(), "2024-03-15");
    EXPECT_EQ(stored.rows[0][2].toInt(), 12);
    EXPECT_EQ(QString::fromStdString(stored.rows[0][3].toText()), odd);
    EXPECT_EQ(stored.rows[0][4].toText(), "ANA");
    // A Plata fills PLATIT and leaves INCASAT at 0. An Incasare does the reverse, as the second
    // row shows.
    EXPECT_EQ(stored.rows[0][5].toInt(), 99999999);
    EXPECT_EQ(stored.rows[0][6].toInt(), 0);
    EXPECT_EQ(stored.rows[1][5].toInt(), 0);
    EXPECT_EQ(stored.rows[1][6].toInt(), 25);
    EXPECT_EQ(reg.Day(kDay, {}).lines.size(), 2u);

    // Modify: another day, number, text and kind; the user who typed it stays.
    reg.Modify(first, operation(kDayBefore, 14, "Plata corectata", OperationType::Incasare, 60));
    const auto changed = db->query("SELECT DATAI, NR, DOCJUS, INCANUME, PLATIT, INCASAT FROM RegCasa WHERE IDRC = 70");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.rows[0][0].toText(), "2024-03-14");
    EXPECT_EQ(changed.rows[0][1].toInt(), 14);
    EXPECT_EQ(changed.rows[0][2].toText(), "Plata corectata");
    // INCANUME stays ANA even though Modify is not given a user.
    EXPECT_EQ(changed.rows[0][3].toText(), "ANA");
    EXPECT_EQ(changed.rows[0][4].toInt(), 0);
    EXPECT_EQ(changed.rows[0][5].toInt(), 60);
    const DayView day = reg.Day(kDay, {});
    ASSERT_EQ(day.lines.size(), 1u);
    EXPECT_EQ(day.lines[0].IDRC, second);
    // The modified operation now lies the day before as income of 60. Only the second operation
    // remains on the day, and the previous balance becomes 60.
    EXPECT_EQ(day.previousBalance, 60);

    reg.Remove(second);
    EXPECT_TRUE(reg.Day(kDay, {}).lines.empty());
    // Remove deletes from RegCasa as well as from the work table, so one row is left.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RegCasa").toInt(), 1);
    // A new opening rebuilds the same lines from the tables.
    ASSERT_TRUE(reg.Open());
    const DayView before = reg.Day(kDayBefore, {});
    ASSERT_EQ(before.lines.size(), 1u);
    EXPECT_EQ(before.lines[0].IDRC, first);
    EXPECT_EQ(before.lines[0].INCASAT, 60);
}

// CheckOperation trims the explanation and collapses runs of spaces in place, even when it
// refuses. The explanation is checked before the amount: an empty text with amount 0 reports the
// explanation. Zero and negative amounts are refused. kMaxAmount is accepted, and one more is
// refused.
TEST(CashRegisterChecks, OperationInput)
{
    using F = OperationProblem::Field;
    struct Case {
        QString docjus;
        int64_t amount;
        std::optional<F> field;
        QString message;
        QString cleaned;
    };
    const std::vector<Case> cases = {
        {"  Depunere   la  banca ", 10, std::nullopt, "", "Depunere la banca"},
        {"   ", 10, F::Explanation, texts::NoExplanation(), ""},
        {"", 0, F::Explanation, texts::NoExplanation(), ""},
        {"Posta", 0, F::Amount, texts::NoAmount(), "Posta"},
        {"Posta", -5, F::Amount, texts::NoAmount(), "Posta"},
        {"Posta", kMaxAmount, std::nullopt, "", "Posta"},
        {"Posta", kMaxAmount + 1, F::Amount, texts::AmountTooLarge(), "Posta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docjus.toStdString() + " " + std::to_string(c.amount));
        OperationInput in = operation(kDay, 1, c.docjus, OperationType::Plata, c.amount);
        const auto problem = CheckOperation(in);
        EXPECT_EQ(in.DOCJUS, c.cleaned);
        ASSERT_EQ(problem.has_value(), c.field.has_value());
        if (problem) {
            EXPECT_EQ(problem->field, *c.field);
            EXPECT_EQ(problem->message, c.message);
        }
    }
}

// Operations of this database are dated in its fiscal year: the dialog's check says so on the date,
// and the register refuses to store one anyway.
TEST(CashRegisterChecks, TheDateLiesInTheFiscalYear)
{
    struct Case {
        QDate day;
        bool accepted;
    };
    // Both ends of 2024 are accepted. The day before the year, a later year and a null date are
    // refused.
    for (const Case& c : {Case{QDate(2024, 1, 1), true}, Case{QDate(2024, 12, 31), true},
                          Case{QDate(2023, 12, 31), false}, Case{QDate(2026, 12, 13), false}, Case{QDate(), false}}) {
        OperationInput in = operation(c.day, 1, "Posta", OperationType::Plata, 10);
        const auto problem = CheckOperation(in, 2024);
        EXPECT_EQ(!problem, c.accepted) << c.day.toString().toStdString();
        if (problem) {
            EXPECT_EQ(problem->field, OperationProblem::Field::Date);
            // The message is the shared fiscal-year text for that date and year.
            EXPECT_EQ(problem->message, base::OutsideFiscalYearText(c.day, 2024));
        }
    }
}

TEST_F(CashRegisterTest, AnOperationOutsideTheFiscalYearIsNotStored)
{
    // Given a fiscal year, the register refuses out-of-year dates by throwing OperationRefused,
    // both on Add and on Modify.
    CashRegister reg(*db, *counters, folders, 2024);
    ASSERT_TRUE(reg.Open());
    const int64_t id = reg.Add(operation(kDay, 3, "Posta", OperationType::Plata, 40), "ADMIN");
    EXPECT_THROW(reg.Add(operation(QDate(2026, 12, 13), 4, "Posta", OperationType::Plata, 50), "ADMIN"),
                 OperationRefused);
    EXPECT_THROW(reg.Modify(id, operation(QDate(2025, 1, 2), 3, "Posta", OperationType::Plata, 40)), OperationRefused);
    // The refused Modify left the stored row and its date as they were.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RegCasa").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT DATAI FROM RegCasa").toText(), base::FormatIsoDate(kDay).toStdString());
    reg.Close();
}

TEST(CashRegisterChecks, WhoMayModifyOrDelete)
{
    RegisterLine summary;
    summary.IDRC = -1;
    RegisterLine typed;
    typed.IDRC = 70;
    struct Case {
        core::Rank rank;
        const RegisterLine* line;
        std::optional<QString> modify;
        std::optional<QString> remove;
    };
    using core::Rank;
    // Cashier and Unknown ranks are refused even when no line is selected. An admin with no line
    // gets NothingToModify or NothingToDelete. Summary lines are refused to every rank. Only typed
    // lines can be modified or deleted, by Admin or Operator.
    const std::vector<Case> cases = {
        {Rank::Cashier, &typed, texts::NotForYou(), texts::NotForYou()},
        {Rank::Cashier, nullptr, texts::NotForYou(), texts::NotForYou()},
        {Rank::Unknown, &typed, texts::NotForYou(), texts::NotForYou()},
        {Rank::Admin, nullptr, texts::NothingToModify(), texts::NothingToDelete()},
        {Rank::Operator, &summary, texts::OnlyTypedOperations(), texts::CannotDeleteLine()},
        {Rank::Admin, &summary, texts::OnlyTypedOperations(), texts::CannotDeleteLine()},
        {Rank::Admin, &typed, std::nullopt, std::nullopt},
        {Rank::Operator, &typed, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rank));
        EXPECT_EQ(ModifyRefusal(c.rank, c.line), c.modify);
        EXPECT_EQ(DeleteRefusal(c.rank, c.line), c.remove);
    }
    // A cashier always works as itself, whatever operator is chosen. An admin gets the chosen
    // operator. An operator with nothing chosen gets "".
    EXPECT_EQ(EffectiveOperator(Rank::Cashier, "ANA", ""), "ANA");
    EXPECT_EQ(EffectiveOperator(Rank::Cashier, "ANA", "ION"), "ANA");
    EXPECT_EQ(EffectiveOperator(Rank::Admin, "ADMIN", "ION"), "ION");
    EXPECT_EQ(EffectiveOperator(Rank::Operator, "OP", ""), "");
}

TEST_F(CashRegisterTest, PaymentsListAndServiceNoteTotals)
{
    CashRegister reg(*db, *counters, folders);
    ASSERT_TRUE(reg.Open());
    addGroup(20, 5, "Impozit pe cladiri", 1000, 0);
    addGroup(21, 6, "Impozit pe cladiri", 0, 700);
    const int64_t r1 = pay("ANA", 5, kDayBefore, {on(20, 100)});
    const int64_t r2 = pay("ANA", 5, kDay, {on(20, 150)});
    pay("ANA", 6, kDay, {on(21, -60)}, collections::DocumentKind::PaymentOrder);
    pay("ION", 5, kDay, {on(20, 40)});
    reg.Add(operation(kDay, 4, "Depunere la banca", OperationType::Plata, 300), "ANA");
    reg.Add(operation(kDayBefore, 2, "Posta", OperationType::Plata, 40), "ION");
    reg.Add(operation(kDay, 3, "Avans", OperationType::Incasare, 1000), "ANA");
    // This operation falls the day after the period, so it must not be listed.
    reg.Add(operation(kDay.addDays(1), 5, "Dupa perioada", OperationType::Plata, 7), "ANA");

    const Period period{kDayBefore, kDay};
    struct Case {
        QString op;
        std::vector<std::pair<std::string, int64_t>> rows; // DATAI, PLATIT in date order
    };
    // Payments lists only typed Plata operations inside the period, in date order. Receipts, the
    // payment order and the Incasare do not appear.
    const std::vector<Case> cases = {
        {"", {{"2024-03-14", 40}, {"2024-03-15", 300}}},
        {"ANA", {{"2024-03-15", 300}}},
        {"ION", {{"2024-03-14", 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.toStdString());
        const storage::ResultSet rs = reg.Payments(period, c.op);
        ASSERT_EQ(rs.size(), c.rows.size());
        for (size_t i = 0; i < rs.size(); ++i) {
            EXPECT_EQ(rs.at(i, "DATAI").toText(), c.rows[i].first);
            EXPECT_EQ(rs.at(i, "PLATIT").toInt(), c.rows[i].second);
        }
    }

    // ANA's receipts only (not the payment order): their lines' columns summed, two receipts.
    const auto expected = db->query(
        "SELECT SUM(DEPOZIT + CURENT - REDUCERE), SUM(RESTANTA), SUM(MAJOREST + MAJOR), SUM(TOTAL) FROM Chitante "
        "WHERE INCANUME = 'ANA' AND TIP = 'C'");
    const ServiceNoteTotals t = reg.ServiceNote(period, "ANA");
    EXPECT_EQ(t.current, expected.rows[0][0].toInt());
    EXPECT_EQ(t.arrears, expected.rows[0][1].toInt());
    EXPECT_EQ(t.penalties, expected.rows[0][2].toInt());
    // The three parts together give the receipts' total: 100 + 150 = 250.
    EXPECT_EQ(t.current + t.arrears + t.penalties, r1 + r2);
    EXPECT_EQ(t.receipts, 2);
    const ServiceNoteTotals oneDay = reg.ServiceNote({kDay, kDay}, "ANA");
    EXPECT_EQ(oneDay.receipts, 1);
    EXPECT_EQ(oneDay.current + oneDay.arrears + oneDay.penalties, r2);
    // An operator with no receipts gets zero totals rather than a failure.
    const ServiceNoteTotals nobody = reg.ServiceNote(period, "NIMENI");
    EXPECT_EQ(nobody.receipts, 0);
    EXPECT_EQ(nobody.current, 0);
}

TEST_F(CashRegisterTest, NoUsableWorkFileStopsTheOpening)
{
    // Every work file name taken by something that cannot be deleted.
    for (int n = 0; n <= 100; ++n) {
        // Names RegCasa0.dbf through RegCasa100.dbf, 101 candidates. Each is made a directory that
        // holds a subdirectory, so it cannot be removed as a file.
        const QString path = folders.temp + QStringLiteral("/RegCasa%1.dbf").arg(n);
        ASSERT_TRUE(QDir().mkpath(path + "/x"));
    }
    CashRegister reg(*db, *counters, folders);
    // When no name can be used, Open fails. It shows one message, which names the first candidate.
    EXPECT_FALSE(reg.Open());
    EXPECT_FALSE(reg.isOpen());
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, texts::RegisterTitle());
    EXPECT_EQ(scripted.messages()[0].text, texts::WorkFileLocked(folders.temp + "/RegCasa0.dbf"));
    // Day on a register that never opened returns no lines.
    EXPECT_TRUE(reg.Day(kDay, {}).lines.empty());
}
