// Payments without debit on a real data folder: the three kinds with their number rules, the lines
// as "&Opereaza" saw them, no taxpayer and no operation (-1, read back by an independent reader),
// the checks, the duplicate check of receipts, the printed form, the history and the cancellation.
#include "collections/cancellation.h"
#include "collections/payment_without_debit.h"
#include "collections/receipt_print.h"

#include "collections_fixture.h"
#include "support/command_output.h"
#include "support/pdf_text.h"

#include <functional>

using namespace lirma;
using namespace lirma::collections;

namespace {

// A valid personal code: 2 800101 40 001 and its check digit.
QString ValidCnp()
{
    // The check digit is a weighted sum of the twelve digits with the key below, taken modulo 11.
    // Here the sum is 96.
    const QString body = QStringLiteral("280010140001");
    static const int key[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += body[i].digitValue() * key[i];
    // A remainder of 10 gives the digit 1; any other remainder is the digit itself. With 96 % 11 =
    // 8, the code ends in 8.
    return body + QString::number(sum % 11 == 10 ? 1 : sum % 11);
}

// Every test starts from a folder whose user ANA has receipt series AB and whose SERVER/OP counter
// is 40. It also has an account group 'Taxa copii' with one account for natural persons (360250)
// and one for legal persons (360251).
class PaymentWithoutDebitTest : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder({{"ANA", "AB"}});
        ASSERT_TRUE(settings->WriteSetting("SERVER", "OP", "40"));
        db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (9, 'Taxa copii', '360250', '360251', "
                 "'T')");
    }
    void TearDown() override
    {
        log.reset();
        db.reset();
    }

    // The holder has stray spaces, which the stored name shows collapsed to "POP MARIA". The two
    // lines total 45, which the print and cancellation checks rely on.
    NoDebitRequest request(NoDebitKind kind) const
    {
        NoDebitRequest r;
        r.kind = kind;
        r.date = QDate(2024, 4, 10);
        r.holder = QStringLiteral("  POP   MARIA ");
        r.code = ValidCnp();
        r.street = QStringLiteral("LUNGA");
        r.address = QStringLiteral("nr. 3");
        r.payer = QStringLiteral("POP ION");
        r.user = QStringLiteral("ANA");
        r.badge = QStringLiteral("L-17");
        r.lines = {{QStringLiteral("Salubritate"), QStringLiteral("certificat"), 15},
                   {QStringLiteral("Taxa copii"), QString(), 30}};
        return r;
    }
    // A fresh store is built on each call and works for the year 2024, so the request date must
    // fall in that year.
    PaymentResult store(const NoDebitRequest& r)
    {
        PaymentStore s(*db, *counters, *settings, log.get());
        return s.StoreWithoutDebit(r, 2024);
    }
    int64_t receiptRows() { return db->scalar("SELECT COUNT(*) FROM Chitante").toInt(); }
    // Returns the value the counter would hand out next: after receipt 90 is stored, IDCHIT reads
    // "91".
    QString counter(const char* section, const char* key) { return counters->PeekId(section, key); }
};

} // namespace

TEST_F(PaymentWithoutDebitTest, EachKindStoresItsLinesWithItsNumberRule)
{
    struct Case {
        NoDebitKind kind;
        int64_t typed;
        const char* type;
        const char* series;
        int64_t number;
        const char* chitAfter; // the cashier's next receipt number afterwards
        const char* opAfter;
    };
    // Cash draws the cashier's number 7 in series AB. Transfer takes the typed number with an
    // empty series and moves no counter. Payment takes OP 40 when nothing is typed, and OP moves
    // to 41 even when 77 is typed.
    const Case cases[] = {
        {NoDebitKind::Cash, 0, "C", "AB", 7, "8", "40"},       // the cashier's next number, drawn now
        {NoDebitKind::Transfer, 555, "V", "", 555, "7", "40"}, // the number typed
        {NoDebitKind::Payment, 0, "O", "", 40, "7", "41"},     // the counter's number
        {NoDebitKind::Payment, 77, "O", "", 77, "7", "41"},    // another number typed: the counter still moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::to_string(c.typed));
        // Each case reopens a fresh folder so every kind starts from the same counters: IDCHIT 90,
        // CHIT 7, OP 40, IDANUL 50.
        OpenProgramFolder({{"ANA", "AB"}});
        ASSERT_TRUE(settings->WriteSetting("SERVER", "OP", "40"));
        db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (9, 'Taxa copii', '360250', '360251', "
                 "'T')");
        NoDebitRequest r = request(c.kind);
        r.typedNumber = c.typed;
        const PaymentResult result = store(r);
        ASSERT_EQ(result.outcome, PaymentOutcome::Stored) << result.message.toStdString();
        // Both lines of one request share a single IDCHIT.
        EXPECT_EQ(result.IDCHIT, 90);
        EXPECT_EQ(result.number, c.number);
        EXPECT_EQ(counter("ANA", "CHIT"), c.chitAfter);
        EXPECT_EQ(counter("SERVER", "OP"), c.opAfter);
        EXPECT_EQ(counter("SERVER", "IDCHIT"), "91");
        EXPECT_EQ(counter("SERVER", "IDANUL"), "50"); // no operation id is drawn

        // Read back by an independent reader: -1, never empty.
        const std::string tsv = test::SuccessfulOutput("/usr/bin/python3 '" LIRMA_TEST_TOOLS_DIR "/dbf_tsv.py' '" +
                                                       (folders.data + "/Chitante.dbf").toStdString() + "'");
        std::vector<std::string> rows;
        // Each record line of the reader's output starts with "R" and a tab after a newline. The
        // substring drops the leading newline and stops before the next one.
        for (size_t at = tsv.find("\nR\t"); at != std::string::npos; at = tsv.find("\nR\t", at + 1))
            rows.push_back(tsv.substr(at + 1, tsv.find('\n', at + 1) - at - 1));
        ASSERT_EQ(rows.size(), 2u);
        for (const std::string& row : rows)
            EXPECT_EQ(row.find("\t90\t-1\t-1\t"), row.find('\t', 2)) << row; // IDCHIT, IDGOS, IDANUL

        // Ordering by GRUPA puts Salubritate before Taxa copii, matching the order of the expected
        // rows.
        const auto stored = db->query("SELECT IDGOS, IDANUL, SERIA, NR, DATAI, SATUL, ROL, GRUPA, DENUM, CODCLAS, "
                                      "NUMEP, CNP, STRADA, ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA, RESTANTA, "
                                      "MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, TIP FROM Chitante "
                                      "ORDER BY GRUPA");
        ASSERT_EQ(stored.size(), 2u);
        // Salubritate keeps the folder's account 07024. Taxa copii gets 360250 because the person
        // is natural. Arrears, deposit, penalties and reduction are zero, so CURENT and TOTAL both
        // equal the line amount.
        const std::vector<std::vector<std::string>> expected = {
            {"-1",         "-1",    c.series,    std::to_string(c.number),
             "2024-04-10", "",      "",          "Salubritate",
             "certificat", "07024", "POP MARIA", ValidCnp().toStdString(),
             "LUNGA",      "nr. 3", "F",         "POP ION",
             "ANA",        "L-17",  "0",         "0",
             "0",          "15",    "0",         "0",
             "15",         c.type},
            {"-1",         "-1",     c.series,    std::to_string(c.number),
             "2024-04-10", "",       "",          "Taxa copii",
             "",           "360250", "POP MARIA", ValidCnp().toStdString(),
             "LUNGA",      "nr. 3",  "F",         "POP ION",
             "ANA",        "L-17",   "0",         "0",
             "0",          "30",     "0",         "0",
             "30",         c.type}};
        for (size_t i = 0; i < 2; ++i) {
            std::vector<std::string> got;
            for (const auto& v : stored.rows[i])
                got.push_back(v.toText());
            EXPECT_EQ(got, expected[i]);
        }
        // The last general log entry must name the payment as one without debit and carry its
        // number, for example 555 for the transfer.
        const auto entries = log->Read(core::LogSource::General);
        ASSERT_FALSE(entries.empty());
        EXPECT_TRUE(entries.back().action.contains("fara debit")) << entries.back().action.toStdString();
        EXPECT_TRUE(entries.back().action.contains(QString::number(c.number)));
    }
}

TEST_F(PaymentWithoutDebitTest, TheChecksStoreNothingAndDrawNothing)
{
    struct Case {
        const char* name;
        std::function<void(NoDebitRequest&)> change;
        RefusedEntry entry;
        const char* message; // part of it
    };
    // All cases share one folder, so any row written or number drawn by one case would show in the
    // checks of every later case.
    const std::vector<Case> cases = {
        {"no lines", [](auto& r) { r.lines.clear(); }, RefusedEntry::None, "Nu aveti nimic pe chitanta!"},
        {"nine lines",
         [](auto& r) {
             // Nine lines are one more than the limit of eight named in the message.
             r.lines.resize(9, {QStringLiteral("Salubritate"), {}, 1});
         },
         RefusedEntry::None, "8 linii"},
        {"blank holder", [](auto& r) { r.holder = "   "; }, RefusedEntry::Holder, "Nu ati specificat Titularul!"},
        {"wrong code",
         [](auto& r) { r.code = ValidCnp().left(12) + QString::number((ValidCnp().right(1).toInt() + 1) % 10); },
         RefusedEntry::Code, "C.N.P. incorect!"},
        {"blank payer", [](auto& r) { r.payer = " "; }, RefusedEntry::Payer, "Lipseste numele platitorului!"},
        {"line without amount", [](auto& r) { r.lines[1].amount = 0; }, RefusedEntry::Line, "Nu ati trecut suma!"},
        {"account without code", [](auto& r) { r.lines[0].GRUPA = "Paza"; }, RefusedEntry::Line, "Nu aveti Contul"},
        {"transfer without number", [](auto& r) { r.kind = NoDebitKind::Transfer; }, RefusedEntry::Number,
         "Numar incorect!"},
        {"date of another year", [](auto& r) { r.date = QDate(2025, 1, 2); }, RefusedEntry::Date, "2024"},
        {"receipt book without series", [](auto& r) { r.user = "ION"; }, RefusedEntry::None, "nu are serie"},
    };
    // Taken once before the loop, so every refusal must leave the cashier's next number where it
    // was.
    const QString chit = counter("ANA", "CHIT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoDebitRequest r = request(NoDebitKind::Cash);
        c.change(r);
        const PaymentResult result = store(r);
        EXPECT_EQ(result.outcome, PaymentOutcome::Refused);
        EXPECT_EQ(result.refusedEntry, c.entry);
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message))) << result.message.toStdString();
        EXPECT_EQ(receiptRows(), 0);
        EXPECT_EQ(counter("ANA", "CHIT"), chit);
        EXPECT_EQ(counter("SERVER", "IDCHIT"), "90");
    }
}

TEST_F(PaymentWithoutDebitTest, CodesAcceptedForEitherKindOfPerson)
{
    // A personal code, a legal person's fiscal code and no code at all are accepted.
    for (const QString& code : {ValidCnp(), QStringLiteral("18547290"), QString()}) {
        SCOPED_TRACE(code.toStdString());
        NoDebitRequest r = request(NoDebitKind::Transfer);
        // Each stored transfer adds two rows, so the typed numbers run 100, 102, 104 and never hit
        // the duplicate check.
        r.typedNumber = 100 + receiptRows();
        r.code = code;
        // Only an eight-character code is treated as a legal person; an empty code counts as a
        // natural person.
        r.naturalPerson = code.size() != 8;
        const PaymentResult result = store(r);
        ASSERT_EQ(result.outcome, PaymentOutcome::Stored) << result.message.toStdString();
        // The account of the person type shown at "&Opereaza".
        EXPECT_EQ(result.rows.back().CODCLAS, r.naturalPerson ? "360250" : "360251");
        EXPECT_EQ(result.rows.back().TIPF, r.naturalPerson ? "F" : "J");
    }
}

TEST_F(PaymentWithoutDebitTest, AReceiptNumberAlreadyStoredIsRefused)
{
    // This row has series AB and number 7, the cashier's next number, so storing a cash receipt
    // collides with it. The refusal names the row's ROL 12.
    db->exec("INSERT INTO Chitante (IDCHIT, IDGOS, IDANUL, SERIA, NR, DATAI, ROL, GRUPA, TOTAL, TIP) "
             "VALUES (3, 5, 4, 'AB', 7, '2024-01-05', '12', 'Salubritate', 10, 'C')");
    const PaymentResult result = store(request(NoDebitKind::Cash));
    EXPECT_EQ(result.outcome, PaymentOutcome::Refused);
    EXPECT_TRUE(result.message.contains("ROL 12")) << result.message.toStdString();
    EXPECT_EQ(receiptRows(), 1);
    // The next try takes the next number.
    const PaymentResult again = store(request(NoDebitKind::Cash));
    ASSERT_EQ(again.outcome, PaymentOutcome::Stored) << again.message.toStdString();
    EXPECT_EQ(again.number, 8);
}

TEST_F(PaymentWithoutDebitTest, PrintedListedInTheHistoryAndCancelled)
{
    // The receipt gets IDCHIT 90 and the payment order 91, both without a taxpayer.
    const PaymentResult receipt = store(request(NoDebitKind::Cash));
    ASSERT_EQ(receipt.outcome, PaymentOutcome::Stored);
    NoDebitRequest order = request(NoDebitKind::Payment);
    const PaymentResult paymentOrder = store(order);
    ASSERT_EQ(paymentOrder.outcome, PaymentOutcome::Stored);

    // The receipt prints; a payment order is not printed.
    const QString pdf = dir.filePath("receipt.pdf");
    QString error;
    ASSERT_TRUE(WriteReceiptPdf(*db, admin, receipt.IDCHIT, pdf, &error)) << error.toStdString();
    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains("POP ION")) << text.toStdString();
    EXPECT_TRUE(text.contains("certificat"));
    // 45 is the total of the two lines, 15 and 30.
    EXPECT_TRUE(text.contains("45"));
    EXPECT_FALSE(WriteReceiptPdf(*db, admin, paymentOrder.IDCHIT, dir.filePath("order.pdf")));

    // The history of payments without debit holds both; a taxpayer's holds neither.
    const auto documents = HistoryDocuments(HistoryRows(*db, std::nullopt));
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].IDCHIT, receipt.IDCHIT);
    EXPECT_EQ(documents[1].IDCHIT, paymentOrder.IDCHIT);
    // Rows without debit carry IDGOS -1, so taxpayer 5 has no history.
    EXPECT_TRUE(HistoryRows(*db, int64_t(5)).empty());

    ReceiptCancellation cancellation(*db, *settings, log.get(), 2024);
    // The confirmation callback always agrees, so the cancellation runs without asking.
    const DocumentResult r =
        cancellation.Cancel(receipt.IDCHIT, Actor{QStringLiteral("ANA"), core::Rank::Admin}, [] { return true; });
    ASSERT_EQ(r.outcome, DocumentOutcome::Done) << r.message.toStdString();
    // One ChitAnul row is written for each of the receipt's two lines.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ChitAnul WHERE IDCHIT = ?", {receipt.IDCHIT}).toInt(), 2);
    // The cancelled lines stay in Chitante, marked ANULAT with their totals set to zero. The
    // payment order keeps its 45 untouched.
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM Chitante WHERE IDCHIT = ? AND PLATNUME = 'ANULAT'", {receipt.IDCHIT}).toInt(),
        2);
    EXPECT_EQ(db->scalar("SELECT SUM(TOTAL) FROM Chitante WHERE IDCHIT = ?", {receipt.IDCHIT}).toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT SUM(TOTAL) FROM Chitante WHERE IDCHIT = ?", {paymentOrder.IDCHIT}).toInt(), 45);
}
