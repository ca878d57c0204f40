// Cancelling, modifying and deleting stored documents on a real data folder: the checks with their
// texts, the rows brought back, changes made after a payment kept, one transaction, the history rows
// and the cancelled list.
#include "cancellation_support.h"

#include "collections/cancellation_texts.h"
#include "collections/collections_texts.h"
#include "db/setting_keys.h"
#include "platform/interaction/interaction.h"

#include <functional>

using namespace lirma;
using namespace lirma::collections;
using lirma::test::Rows;

namespace {

using Table = TypedAmount::Table;

// Adds helpers over the shared fixture that read back what a cancellation should or should not
// touch: a document's unchanged columns, its mark, and the number of rows left in the undo tables.
class CancellationTest : public lirma::test::CancellationFixture {
protected:
    // The Chitante rows of a document, without the columns a cancellation changes.
    Rows identity(int64_t idchit)
    {
        // Only the columns a cancellation must leave alone are selected, so comparing this before
        // and after shows that it changed just amounts and PLATNUME. ORDER BY GRUPA keeps a
        // document with several lines in a fixed order.
        return rows("SELECT IDCHIT, IDGOS, IDANUL, SERIA, NR, DATAI, SATUL, ROL, GRUPA, DENUM, CODCLAS, NUMEP, CNP, "
                    "STRADA, ADRESA, TIPF, INCANUME, LEGITIMA, TIP FROM Chitante WHERE IDCHIT = " +
                    std::to_string(idchit) + " ORDER BY GRUPA");
    }
    // The confirmation callback returns the fixed answer without recording that it was called.
    // Cases that must know whether the question was asked call Cancel directly instead.
    DocumentResult cancel(int64_t idchit, const Actor& who, bool answer = true, ui::Progress* progress = nullptr)
    {
        return cancellation().Cancel(
            idchit, who, [answer] { return answer; }, progress);
    }
    bool marked(int64_t idchit)
    {
        // True when at least one line of the document carries the ANULAT mark in PLATNUME.
        return db->scalar("SELECT COUNT(*) FROM Chitante WHERE IDCHIT = ? AND PLATNUME = 'ANULAT'", {idchit}).toInt() >
               0;
    }
    // Zero means no undo state is left for any document, across the three snapshot tables and
    // UndelDupa.
    int64_t snapshotRows() { return count("UndelSold") + count("UndelDat") + count("UndelDebit") + count("UndelDupa"); }
};

} // namespace

// A receipt over a tax group, a levy and a debit, then its cancellation: every balance row as it was
// before the payment, the lines kept with the mark and zero amounts, their copy in ChitAnul, no
// snapshot left, the log entry.
TEST_F(CancellationTest, CancellingAPaymentLeavesEveryTableAsBeforeIt)
{
    // Taken before paying, so the final comparison covers every column of SoldCalc, Datorii and
    // Debit.
    const Rows before = balances();
    const PaymentResult paid = pay({{Table::Impozite, 20, 300}, {Table::Taxe, 31, 150}, {Table::Debite, 41, 400}});
    // Without this check, the equality after the cancellation could pass even if the payment had
    // changed nothing.
    ASSERT_NE(balances(), before);
    // UndelDupa holds one after-payment row for each snapshot row the payment wrote in the other
    // three tables.
    EXPECT_EQ(count("UndelDupa"), count("UndelSold") + count("UndelDat") + count("UndelDebit"));
    // Identity and stored lines are captured now, while the receipt still holds its amounts, to
    // compare with the lines after the cancellation and with the copy in ChitAnul.
    const Rows stored = identity(paid.IDCHIT);
    const Rows storedLines =
        rows("SELECT IDCHIT, GRUPA, RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, PLATNUME FROM "
             "Chitante ORDER BY GRUPA");

    // HeadlessProgress records its text and whether it is shown, so the test can check that the
    // restore reported progress and then closed it.
    ui::HeadlessProgress progress;
    const DocumentResult r = cancel(paid.IDCHIT, actor("ANA", core::Rank::Cashier), true, &progress);
    ASSERT_TRUE(r.done()) << r.message.toStdString();
    EXPECT_EQ(r.title, canceltext::DoneTitle());
    EXPECT_EQ(r.message, canceltext::Done());

    EXPECT_EQ(balances(), before);
    EXPECT_EQ(snapshotRows(), 0);
    EXPECT_EQ(identity(paid.IDCHIT), stored);
    // DISTINCT over all Chitante rows gives a single row only if every line has the mark and zero
    // amounts. Here this document is the only one in the table.
    EXPECT_EQ(
        rows("SELECT DISTINCT PLATNUME, RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL FROM Chitante"),
        (Rows{{"ANULAT", "0", "0", "0", "0", "0", "0", "0"}}));
    // The copy in ChitAnul keeps the amounts as they were paid, so the cancelled list can still
    // show what the receipt took.
    EXPECT_EQ(rows("SELECT IDCHIT, GRUPA, RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, PLATNUME FROM "
                   "ChitAnul ORDER BY GRUPA"),
              storedLines);
    const auto entries = log->Read(core::LogSource::General);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().rol, "12");
    // Number 7 is the one Pay gave this first receipt in series AB. The text joins the document
    // word, series, number, date and the taxpayer's name.
    EXPECT_EQ(entries.back().action, "Anulat Chitanta AB nr.7 / 15.03.2024 - POP ION");
    EXPECT_EQ(progress.text(), canceltext::RestoreProgress());
    EXPECT_FALSE(progress.isShown());
}

// Receipts A then B: A is refused while B stands, even after B's date is moved before A's; B's
// cancellation gives the state after A, A's the state before both.
TEST_F(CancellationTest, OnlyTheLastOperationCanBeCancelled)
{
    const Rows initial = balances();
    // Receipt B is paid after A and stacks its own snapshot on top of A's changes.
    const PaymentResult a = pay({{Table::Taxe, 31, 50}, {Table::Impozite, 20, 120}});
    const Rows afterA = balances();
    const PaymentResult b = pay({{Table::Taxe, 31, 60}, {Table::Debite, 41, 400}});
    // B's date is moved before A's 15.03, so the refusal below holds even when B is no longer the
    // later one by date.
    ASSERT_TRUE(
        cancellation().Modify(b.IDCHIT, actor("ION", core::Rank::Operator), {QDate(2024, 3, 1), "AB", 8}).done());

    const DocumentResult refused = cancel(a.IDCHIT, actor("ANA", core::Rank::Cashier));
    EXPECT_EQ(refused.outcome, DocumentOutcome::Refused);
    EXPECT_EQ(refused.title, canceltext::LastOnlyTitle());
    EXPECT_EQ(refused.message, canceltext::LastOnly());
    EXPECT_FALSE(marked(a.IDCHIT));
    // A refused cancellation copies nothing into ChitAnul.
    EXPECT_EQ(count("ChitAnul"), 0);

    // Cancelling B then A, in that order, steps the balances back one payment at a time: first to
    // the state after A, then to the start.
    ASSERT_TRUE(cancel(b.IDCHIT, actor("ANA", core::Rank::Cashier)).done());
    EXPECT_EQ(balances(), afterA);
    ASSERT_TRUE(cancel(a.IDCHIT, actor("ANA", core::Rank::Cashier)).done());
    EXPECT_EQ(balances(), initial);
    EXPECT_EQ(snapshotRows(), 0);
}

// The checks of "Anuleaza chitanta" with their texts; a refusal changes nothing and a refusal that
// needs no question comes before it.
TEST_F(CancellationTest, ChecksOfCancellation)
{
    // prepare runs after the payment and before the cancellation. asked records whether the
    // confirmation callback was reached. This shows which refusals come before the question and
    // which come after it.
    struct Case {
        const char* name;
        std::function<void(int64_t idchit)> prepare;
        Actor who;
        bool answer;
        DocumentOutcome outcome;
        QString title, message;
        bool asked;
    };
    const auto nothing = [](int64_t) {};
    const std::vector<Case> cases = {
        {"own receipt",
         nothing,
         {"ANA", core::Rank::Cashier},
         true,
         DocumentOutcome::Done,
         canceltext::DoneTitle(),
         canceltext::Done(),
         true},
        {"another cashier's",
         nothing,
         {"DAN", core::Rank::Cashier},
         true,
         DocumentOutcome::Refused,
         canceltext::OtherCashierTitle(),
         canceltext::OtherCashier(),
         false},
        {"operator of role on another's",
         nothing,
         {"ION", core::Rank::Operator},
         true,
         DocumentOutcome::Done,
         canceltext::DoneTitle(),
         canceltext::Done(),
         true},
        {"answered no", nothing, {"ADMIN", core::Rank::Admin}, false, DocumentOutcome::NotConfirmed, {}, {}, true},
        {"year locked",
         [this](int64_t) { ASSERT_TRUE(settings->write(db::keys::ADMINBLOCAT, "DA", "2024")); },
         {"ADMIN", core::Rank::Admin},
         true,
         DocumentOutcome::Refused,
         canceltext::ConfirmTitle(),
         canceltext::YearLocked(2024),
         false},
        {"already cancelled",
         [this](int64_t id) {
             // Cancels once as administrator, so the case under test meets a document that is
             // already marked.
             ASSERT_TRUE(cancel(id, {"ADMIN", core::Rank::Admin}).done());
         },
         {"ADMIN", core::Rank::Admin},
         true,
         DocumentOutcome::Refused,
         canceltext::ConfirmTitle(),
         canceltext::AlreadyCancelled(),
         false},
        {"snapshots missing",
         [this](int64_t) {
             // Only the three snapshot tables are emptied, so this check comes after the question
             // (asked is true).
             for (const char* table : {"UndelSold", "UndelDat", "UndelDebit"})
                 db->exec(std::string("DELETE FROM ") + table);
         },
         {"ADMIN", core::Rank::Admin},
         true,
         DocumentOutcome::Refused,
         canceltext::ConfirmTitle(),
         canceltext::SnapshotsMissing(),
         true},
    };
    // Each case starts from a fresh folder. TearDown releases the log and the database, and SetUp
    // opens a new folder with the same taxpayer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Two lines, a levy and a debit, so each case has a snapshot in UndelDat and UndelDebit.
        const PaymentResult paid = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
        c.prepare(paid.IDCHIT);
        const Rows balancesBefore = balances();
        const int64_t copiesBefore = count("ChitAnul");
        bool asked = false;
        const DocumentResult r = cancellation().Cancel(paid.IDCHIT, c.who, [&] {
            asked = true;
            return c.answer;
        });
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(asked, c.asked);
        // A refusal or a "no" answer must leave the balances and ChitAnul as they were.
        if (r.outcome != DocumentOutcome::Done) {
            EXPECT_EQ(balances(), balancesBefore);
            EXPECT_EQ(count("ChitAnul"), copiesBefore);
            // The "already cancelled" case is skipped here because prepare marked the document.
            if (std::string(c.name) != "already cancelled") {
                EXPECT_FALSE(marked(paid.IDCHIT));
            }
        } else {
            EXPECT_TRUE(marked(paid.IDCHIT));
        }
    }
}

// A levy raised by 50 and a tax re-assessed by 40 after the payment: the cancellation gives back
// what the payment took and keeps both changes. Without the after-payment state (a payment stored
// before it was kept) the rows go back to the snapshot as they always did.
TEST_F(CancellationTest, ChangesMadeAfterThePaymentSurviveItsCancellation)
{
    // Runs once with the after-payment state in UndelDupa and once without it. SetUp and TearDown
    // start each pass from a fresh folder.
    for (const bool afterStateKept : {true, false}) {
        SCOPED_TRACE(afterStateKept ? "after-state kept" : "no after-state");
        TearDown();
        SetUp();
        const Rows levyBefore = rows("SELECT SUMA, REST, REDUC, SUMA2, RESTINI FROM Datorii WHERE IDDAT = 31");
        const Rows taxBefore = rows("SELECT SUMA, REST, DATOR, MAJOR FROM SoldCalc WHERE IDRES = 20");
        const Rows debitBefore = rows("SELECT SUMAINI, SUMAC FROM Debit");
        const PaymentResult paid = pay({{Table::Taxe, 31, 150}, {Table::Impozite, 20, 100}, {Table::Debite, 41, 300}});
        // The levy and the tax change after the payment. These changes are meant to survive the
        // cancellation.
        db->exec("UPDATE Datorii SET SUMA = SUMA + 50, SUMA2 = SUMA2 + 50 WHERE IDDAT = 31");
        db->exec("UPDATE SoldCalc SET SUMA = SUMA + 40, REST = REST + 40 WHERE IDRES = 20");
        // Emptying UndelDupa reproduces a payment stored before the after-payment state was kept.
        if (!afterStateKept)
            db->exec("DELETE FROM UndelDupa");

        ASSERT_TRUE(cancel(paid.IDCHIT, actor("ANA", core::Rank::Cashier)).done());
        // Adds per-column deltas to the single row, by position. Cells are text, so they go
        // through stoll and back.
        auto plus = [](Rows r, std::vector<int> add) {
            for (size_t i = 0; i < add.size(); ++i)
                r[0][i] = std::to_string(std::stoll(r[0][i]) + add[i]);
            return r;
        };
        // With the after-state, the restore gives back only what the payment moved, so SUMA and
        // SUMA2 keep their +50 and SUMA and REST keep their +40. REST, REDUC and RESTINI of the
        // levy come back as before the payment.
        if (afterStateKept) {
            EXPECT_EQ(rows("SELECT SUMA, REST, REDUC, SUMA2, RESTINI FROM Datorii WHERE IDDAT = 31"),
                      plus(levyBefore, {50, 0, 0, 50, 0}));
            EXPECT_EQ(rows("SELECT SUMA, REST, DATOR, MAJOR FROM SoldCalc WHERE IDRES = 20"),
                      plus(taxBefore, {40, 40, 0, 0}));
        } else {
            // Without it, the rows are overwritten with the snapshot and the later changes are
            // lost.
            EXPECT_EQ(rows("SELECT SUMA, REST, REDUC, SUMA2, RESTINI FROM Datorii WHERE IDDAT = 31"), levyBefore);
            EXPECT_EQ(rows("SELECT SUMA, REST, DATOR, MAJOR FROM SoldCalc WHERE IDRES = 20"), taxBefore);
        }
        // The debit was not changed after the payment, so both passes give it back unchanged.
        EXPECT_EQ(rows("SELECT SUMAINI, SUMAC FROM Debit"), debitBefore);
        EXPECT_EQ(snapshotRows(), 0);
    }
}

// A row that cannot take its restored value fails the cancellation half-way: the rows already
// restored, the mark, the copy and the snapshots are all undone.
TEST_F(CancellationTest, AFailureHalfWayChangesNothing)
{
    const PaymentResult paid = pay({{Table::Impozite, 20, 100}, {Table::Taxe, 31, 150}});
    // The levy row is given a value its restore cannot be written over, so the failure happens
    // after other rows are already restored.
    db->exec("UPDATE Datorii SET SUMA = 999990 WHERE IDDAT = 31");
    const Rows before = balances();
    const Rows lines = rows("SELECT * FROM Chitante ORDER BY GRUPA");
    const int64_t snapshots = snapshotRows();
    const size_t logged = log->Read(core::LogSource::General).size();

    // The storage error reaches the caller instead of becoming a DocumentResult. The checks that
    // follow show the whole transaction was rolled back.
    EXPECT_THROW(cancel(paid.IDCHIT, actor("ANA", core::Rank::Cashier)), storage::StorageError);
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(rows("SELECT * FROM Chitante ORDER BY GRUPA"), lines);
    EXPECT_EQ(count("ChitAnul"), 0);
    EXPECT_EQ(snapshotRows(), snapshots);
    // The log entry is not written when the cancellation fails.
    EXPECT_EQ(log->Read(core::LogSource::General).size(), logged);
}

// A document without debit: logged under "FARA", copied and marked, no balance touched.
TEST_F(CancellationTest, DocumentWithoutDebitIsMarkedAndCopiedOnly)
{
    // Document 70 has no IDGOS and IDANUL -1, like a payment without a taxpayer.
    addNoDebitDocument(70, 3, 80);
    const Rows before = balances();
    ASSERT_TRUE(cancel(70, actor("ANA", core::Rank::Cashier)).done());
    EXPECT_TRUE(marked(70));
    EXPECT_EQ(balances(), before);
    // The copy keeps the null IDGOS and the payer's name, which the cancellation does not
    // overwrite with ANULAT in ChitAnul.
    EXPECT_EQ(rows("SELECT IDCHIT, IDGOS, GRUPA, PLATNUME, CURENT, TOTAL FROM ChitAnul"),
              (Rows{{"70", "<null>", "Taxa pe pasune", "VASILE", "80", "80"}}));
    // The log uses FARA as rol because the document has no taxpayer.
    EXPECT_EQ(log->Read(core::LogSource::General).back().rol, "FARA");
    EXPECT_EQ(log->Read(core::LogSource::General).back().action, "Anulat Chitanta AB nr.3 / 16.03.2024 - VASILE");
}

// "Modifica chitanta": every line of the document gets the date, series and number; the refusals.
TEST_F(CancellationTest, ModifyingAReceipt)
{
    // paid has two lines, a levy and a debit. other is the second receipt and gets number 8.
    const PaymentResult paid = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
    const PaymentResult other = pay({{Table::Impozite, 20, 50}});
    const Actor op{"ION", core::Rank::Operator};
    struct Case {
        const char* name;
        Actor who;
        ReceiptChange change;
        // The case is expected to succeed when message is empty.
        QString message; // empty: done
    };
    // The cases run in order on the same document. The two refusals leave its number unchanged,
    // and the operator's series " XY " is stored trimmed.
    const std::vector<Case> cases = {
        {"number 0", op, {QDate(2024, 4, 2), "XY", 0}, texts::WrongNumber()},
        {"cashier", {"ANA", core::Rank::Cashier}, {QDate(2024, 4, 2), "XY", 44}, canceltext::ModifyNotAllowed()},
        {"operator", op, {QDate(2024, 4, 2), " XY ", 44}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentResult r = cancellation().Modify(paid.IDCHIT, c.who, c.change);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.done(), c.message.isEmpty());
    }
    // DISTINCT gives one row only if every line of the document got the same date, series and
    // number.
    EXPECT_EQ(rows("SELECT DISTINCT DATAI, SERIA, NR FROM Chitante WHERE IDCHIT = " + std::to_string(paid.IDCHIT)),
              (Rows{{"2024-04-02", "XY", "44"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Chitante WHERE IDCHIT = " + std::to_string(paid.IDCHIT)), (Rows{{"2"}}));
    // The other document keeps its own series and number.
    EXPECT_EQ(rows("SELECT DISTINCT SERIA, NR FROM Chitante WHERE IDCHIT = " + std::to_string(other.IDCHIT)),
              (Rows{{"AB", "8"}}));

    // Once other is cancelled, it can no longer be modified.
    ASSERT_TRUE(cancel(other.IDCHIT, op).done());
    EXPECT_EQ(cancellation().Modify(other.IDCHIT, op, {QDate(2024, 4, 2), "XY", 45}).message,
              canceltext::ModifyCancelled());
    // Locking the year refuses the change, and NR stays at the 44 set by the operator.
    ASSERT_TRUE(settings->write(db::keys::ADMINBLOCAT, "DA", "2024"));
    EXPECT_EQ(cancellation().Modify(paid.IDCHIT, op, {QDate(2024, 4, 3), "XY", 46}).message,
              canceltext::YearLocked(2024));
    EXPECT_EQ(rows("SELECT DISTINCT NR FROM Chitante WHERE IDCHIT = " + std::to_string(paid.IDCHIT)), (Rows{{"44"}}));
}

// "Sterge chitanta": the administrator only, a cancelled document only, after the question.
TEST_F(CancellationTest, DeletingACancelledDocument)
{
    const PaymentResult paid = pay({{Table::Taxe, 31, 150}});
    const Actor admin{"ADMIN", core::Rank::Admin};
    auto yes = [] { return true; };
    // A document that is not cancelled cannot be deleted, even by the administrator.
    EXPECT_EQ(cancellation().DeleteCancelled(paid.IDCHIT, admin, yes).message, canceltext::DeleteNotCancelled());
    ASSERT_TRUE(cancel(paid.IDCHIT, admin).done());
    EXPECT_EQ(cancellation().DeleteCancelled(paid.IDCHIT, {"ION", core::Rank::Operator}, yes).message,
              canceltext::DeleteAdminOnly());
    EXPECT_EQ(cancellation().DeleteCancelled(paid.IDCHIT, admin, [] { return false; }).outcome,
              DocumentOutcome::NotConfirmed);
    // Neither the operator nor a "no" answer removed the single line of this one-levy receipt.
    EXPECT_EQ(count("Chitante"), 1);
    EXPECT_TRUE(cancellation().DeleteCancelled(paid.IDCHIT, admin, yes).done());
    EXPECT_EQ(count("Chitante"), 0);
    // Deleting removes only the Chitante lines. The copy in ChitAnul stays.
    EXPECT_EQ(count("ChitAnul"), 1); // the cancelled list keeps it
}

// History rows: receipt lines summed per group, compensation-note lines one by one; documents by
// date then IDCHIT; the scope without debit.
TEST_F(CancellationTest, HistoryRowsAndDocuments)
{
    // Inserts one Chitante line with series AB number 4 and IDANUL 1, with the given type and
    // taxpayer.
    auto line = [&](int64_t idchit, const char* date, const char* grupa, int64_t total, const char* tip,
                    int64_t idgos) {
        db->exec("INSERT INTO Chitante (IDCHIT, IDGOS, IDANUL, SERIA, NR, DATAI, ROL, GRUPA, DENUM, PLATNUME, "
                 "INCANUME, CURENT, TOTAL, TIP) VALUES (?, ?, 1, 'AB', 4, ?, '12', ?, 'D', 'POP', 'ANA', ?, ?, ?)",
                 {idchit, idgos, date, grupa, total, total, tip});
    };
    // Document 60 has two receipt lines in the same group (10 + 15). Document 61 is a compensation
    // note with two lines. Document 63 belongs to taxpayer 6 and must not appear. Document 70 has
    // no taxpayer.
    line(60, "2024-02-01", "Salubritate", 10, "C", 5);
    line(60, "2024-02-01", "Salubritate", 15, "C", 5);
    line(61, "2024-01-10", "Salubritate", -20, "N", 5);
    line(61, "2024-01-10", "Salubritate", 20, "N", 5);
    line(62, "2024-01-10", "Iluminat", 7, "O", 5);
    line(63, "2024-01-05", "Iluminat", 9, "C", 6);
    addNoDebitDocument(70, 3, 80);

    const auto hist = HistoryRows(*db, HistoryScope(5));
    std::vector<std::pair<int64_t, int64_t>> seen;
    for (const StoredReceiptRow& r : hist)
        seen.emplace_back(r.IDCHIT, r.TOTAL);
    // The two receipt lines of 60 are summed into 25. The note lines of 61 stay separate.
    EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int64_t>>{{60, 25}, {61, -20}, {61, 20}, {62, 7}}));

    std::vector<std::tuple<int64_t, QString, int64_t>> docs;
    for (const HistoryDocument& d : HistoryDocuments(hist))
        docs.emplace_back(d.IDCHIT, DocumentTypeName(d.TIP), d.SUMA);
    // 61 and 62 share a date and are ordered by IDCHIT, and 60, dated later, comes last. 61's sum
    // is -20 + 20 = 0.
    EXPECT_EQ(docs, (std::vector<std::tuple<int64_t, QString, int64_t>>{
                        {61, "Nota contabila", 0}, {62, "Ordin de plata", 7}, {60, "Chitanta", 25}}));

    // With no scope, only the documents without debit are returned; here that is document 70.
    const auto none = HistoryDocuments(HistoryRows(*db, std::nullopt));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].IDCHIT, 70);
    EXPECT_FALSE(none[0].withDebit());
}

// The type name, the word used in the cancelled list, and whether a document can be printed,
// decided from TIP and SERIA only.
TEST_F(CancellationTest, DocumentTypesAndPrinting)
{
    struct Case {
        QString tip, series, name, word;
        bool prints;
    };
    const std::vector<Case> cases = {
        {"C", "AB", "Chitanta", "Chit.", true},
        {"N", " -", "Nota contabila", "N.C.", false},
        {"O", " -", "Ordin de plata", "O.P.", false},
        {"V", texts::CardSeries(), "Virament", "V", true},
        {"V", texts::TransferSeries(), "Virament", "V", false},
        {"", "", "???", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.toStdString() + "/" + c.series.toStdString());
        HistoryDocument d;
        d.TIP = c.tip;
        d.SERIA = c.series;
        EXPECT_EQ(DocumentTypeName(c.tip), c.name);
        EXPECT_EQ(CancelledTypeWord(c.tip), c.word);
        EXPECT_EQ(CanPrint(d), c.prints);
    }
}

// The cancelled list: one row per document with its justification text and sum, by date; its lines.
TEST_F(CancellationTest, CancelledList)
{
    // Receipt a totals 150 + 100 = 250 on two lines. Document 70, dated 16.03, comes after it in
    // the list.
    const PaymentResult a = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
    addNoDebitDocument(70, 3, 80);
    ASSERT_TRUE(cancel(a.IDCHIT, actor("ANA", core::Rank::Cashier)).done());
    ASSERT_TRUE(cancel(70, actor("ANA", core::Rank::Cashier)).done());

    const auto list = CancelledDocuments(*db);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].IDCHIT, a.IDCHIT);
    // DOCJUS joins the type word, the series, the number and the date of the document.
    EXPECT_EQ(list[0].DOCJUS, "Chit.AB nr.7 / 15.03.2024");
    EXPECT_EQ(list[0].SUMA, 250);
    EXPECT_EQ(list[0].SATUL, "SAT");
    EXPECT_EQ(list[0].ROL, "12");
    EXPECT_EQ(list[0].NUMEP, "POP ION");
    EXPECT_EQ(list[0].INCANUME, "ANA");
    EXPECT_EQ(list[1].DOCJUS, "Chit.AB nr.3 / 16.03.2024");
    EXPECT_EQ(list[1].SUMA, 80);

    const auto lines = CancelledLines(*db, a.IDCHIT);
    ASSERT_EQ(lines.size(), 2u);
    int64_t total = 0;
    for (const CancelledLine& l : lines) {
        // Each copied line must add up: arrears, their penalties, credit, current and penalties,
        // less the discount.
        EXPECT_EQ(l.RESTANTA + l.PENR + l.DEPOZIT + l.CURENT + l.PENA - l.REDUCERE, l.TOTAL) << l.GRUPA.toStdString();
        total += l.TOTAL;
    }
    EXPECT_EQ(total, 250);
}
