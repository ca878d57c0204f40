// The history window and the cancelled list on the offscreen platform: what the grids and buttons
// show, cancelling and modifying through them, the printout read back from its PDF; screenshots.
#include "cancellation_support.h"
#include "support/qt_application.h"

#include "collections/cancellation_texts.h"
#include "collections/collections_texts.h"
#include "collections/cancelled_print.h"
#include "collections/ui/tfchitanul.h"
#include "collections/ui/tfistoricchit.h"
#include "core/current_user.h"
#include "platform/ui/scripted_interaction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableView>

using namespace lirma;
using namespace lirma::collections;
using lirma::test::Rows;

namespace {

using Table = TypedAmount::Table;

// Fixture that connects one TFIstoricChit to the fixture's database, settings and log through a
// CancellationContext. Message boxes go through a ScriptedInteraction, and print requests are
// recorded instead of printed.
class CancellationWindowsTest : public lirma::test::CancellationFixture {
protected:
    void SetUp() override
    {
        CancellationFixture::SetUp();
        // The ScopedInteraction routes messages to `script` for the whole test. TearDown resets it
        // before the base fixture tears down.
        scoped = std::make_unique<ui::ScopedInteraction>(script);
        ctx.db = db.get();
        ctx.settings = settings.get();
        ctx.log = log.get();
        ctx.unitName = "VALEA MARE";
        // Stands in for printing. It records the id and whether "Listeaza" is enabled while the
        // print runs, which FiltersAndPrinting checks.
        ctx.printReceipt = [this](int64_t idchit) {
            printed.push_back(idchit);
            printButtonDuringPrint = history.ListeazaButton()->isEnabled();
        };
        history.use(ctx);
        // Every dialog the window opens is answered Rejected at once, so nothing blocks on the
        // offscreen platform.
        history.setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        // Each test starts as cashier ANA. Tests that need another rank call login again.
        login("ANA", core::Rank::Cashier);
    }
    void TearDown() override
    {
        // Clears the user so it cannot carry into the next test.
        core::ClearCurrentUser();
        scoped.reset();
        CancellationFixture::TearDown();
    }
    static void login(const QString& name, core::Rank rank)
    {
        core::CurrentUserInfo u;
        u.name = name;
        u.rank = rank;
        core::SetCurrentUser(u);
    }
    // Reads the display text of one column, top row first. It returns an empty list when the model
    // has no rows.
    static QStringList column(QTableView* grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, col).data().toString();
        return out;
    }
    // Writes into docs/screens beside the tools folder, creating it if needed. The widget is shown
    // only for the grab, because an unshown widget does not render.
    static void screenshot(QWidget& w, const char* name)
    {
        const QString dir = QStringLiteral(LIRMA_TEST_TOOLS_DIR "/../../docs/screens");
        QDir().mkpath(dir);
        w.show();
        EXPECT_TRUE(w.grab().save(dir + "/" + name));
        w.hide();
    }

    ui::ScriptedInteraction script;
    std::unique_ptr<ui::ScopedInteraction> scoped;
    CancellationContext ctx;
    TFIstoricChit history;
    std::vector<int64_t> printed;
    // Starts true, so if the print callback never runs the EXPECT_FALSE in FiltersAndPrinting
    // fails.
    bool printButtonDuringPrint = true;
};

} // namespace

// Two receipts of a cashier: the list by date, the last selected with its lines, the buttons of a
// cashier; cancelling the first is refused, the last goes through after "DA" and the window answers true.
TEST_F(CancellationWindowsTest, HistoryListsAndCancelsTheLastReceipt)
{
    // Receipt a totals 150 + 100 = 250 and b totals 50, which are the two values expected in
    // column 4.
    const PaymentResult a = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
    const PaymentResult b = pay({{Table::Impozite, 20, 50}});
    history.Prepare(ReceiptHistoryTitle(*db, HistoryScope(5)), HistoryScope(5), false);

    EXPECT_EQ(history.titleLine()->text(), "POP ION - Istoric chitante.");
    EXPECT_EQ(column(history.Documents(), 0), (QStringList{"Chitanta", "Chitanta"}));
    // The receipts carry consecutive numbers in payment order.
    EXPECT_EQ(column(history.Documents(), 2), (QStringList{"7", "8"}));
    EXPECT_EQ(column(history.Documents(), 4), (QStringList{"250", "50"}));
    ASSERT_NE(history.selected(), nullptr);
    // After Prepare, the last receipt is the one selected.
    EXPECT_EQ(history.selected()->IDCHIT, b.IDCHIT);
    EXPECT_EQ(column(history.Content(), 0), (QStringList{"Impozit pe cladiri"}));
    EXPECT_FALSE(history.ModificaButton()->isEnabled()); // a cashier may not modify
    EXPECT_TRUE(history.AnuleazaButton()->isEnabled());
    EXPECT_TRUE(history.ListeazaButton()->isEnabled());
    EXPECT_TRUE(history.StergeButton()->isHidden());
    screenshot(history, "tfistoricchit.png");

    // Receipt a has two lines, so Content shows two rows.
    history.SelectDocument(a.IDCHIT);
    EXPECT_EQ(column(history.Content(), 7).size(), 2);
    script.answerMessage(ui::ReplyDa, canceltext::Confirm());
    // Receipt a is not the last receipt, so cancelling it ends with the LastOnly message and
    // nothing is cancelled.
    history.AnuleazaClick();
    EXPECT_EQ(script.messages().back().text, canceltext::LastOnly());
    EXPECT_FALSE(history.cancelledSomething());

    history.SelectDocument(b.IDCHIT);
    // Clears earlier records so messageTexts holds only this attempt's messages.
    script.clearRecords();
    script.answerMessage(ui::ReplyDa, canceltext::Confirm());
    history.AnuleazaClick();
    EXPECT_EQ(script.messageTexts(), (QStringList{canceltext::Confirm(), canceltext::Done()}));
    EXPECT_TRUE(history.cancelledSomething());
    ASSERT_EQ(history.selected()->IDCHIT, b.IDCHIT);
    EXPECT_TRUE(history.selected()->cancelled());
    // The cancelled receipt stays in the list, with its amount shown as 0.
    EXPECT_EQ(column(history.Documents(), 4), (QStringList{"250", "0"}));
    EXPECT_FALSE(history.AnuleazaButton()->isEnabled());
    EXPECT_TRUE(history.StergeButton()->isHidden());
    EXPECT_EQ(script.pendingAnswers(), 0);

    // The administrator sees "Sterge chitanta" on the cancelled one and deletes it.
    login("ADMIN", core::Rank::Admin);
    // For the admin, Sterge shows on the cancelled receipt. After deletion only number 7 remains
    // and the selection moves to a.
    history.SelectDocument(b.IDCHIT);
    EXPECT_FALSE(history.StergeButton()->isHidden());
    script.answerMessage(ui::ReplyDa, canceltext::DeleteQuestion());
    history.StergeClick();
    EXPECT_EQ(column(history.Documents(), 2), (QStringList{"7"}));
    EXPECT_EQ(history.selected()->IDCHIT, a.IDCHIT);
}

// A cashier's attempt on another cashier's receipt is refused before any question.
TEST_F(CancellationWindowsTest, AnotherCashiersReceiptIsRefused)
{
    // The receipt is paid by DAN while ANA is logged in. Exactly one message is expected, so no
    // confirmation is asked.
    const PaymentResult a = pay({{Table::Taxe, 31, 150}}, "DAN");
    history.Prepare("x", HistoryScope(5), false);
    history.SelectDocument(a.IDCHIT);
    history.AnuleazaClick();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].title, canceltext::OtherCashierTitle());
    EXPECT_EQ(script.messages()[0].text, canceltext::OtherCashier());
    EXPECT_FALSE(history.selected()->cancelled());
}

// Filters on payer and cashier; printing only receipts, the button disabled while printing.
TEST_F(CancellationWindowsTest, FiltersAndPrinting)
{
    PaymentRequest other;
    other.payer = "VECIN";
    const PaymentResult a = pay({{Table::Taxe, 31, 150}});
    const PaymentResult b = pay({{Table::Debite, 41, 100}}, "DAN", other);
    PaymentRequest order;
    order.document = DocumentKind::Note;
    order.typedNumber = 12;
    // Sets DEPOZ to 40 for IDRES 21, the amount the note's -40 line takes from 21.
    db->exec("UPDATE SoldCalc SET DEPOZ = 40 WHERE IDRES = 21");
    const PaymentResult note = pay({{Table::Impozite, 21, -40}, {Table::Impozite, 20, 40}}, "ANA", order);
    history.Prepare("x", HistoryScope(5), true);

    QStringList payers;
    for (int i = 0; i < history.Platitor()->count(); ++i)
        payers << history.Platitor()->itemText(i);
    // The payer combo starts with the Any entry, followed by each payer once.
    EXPECT_EQ(payers, (QStringList{canceltext::Any(), "POP ION", "VECIN"}));
    history.Platitor()->setCurrentIndex(history.Platitor()->findText("VECIN"));
    EXPECT_EQ(history.shownDocuments().size(), 1u);
    EXPECT_EQ(history.shownDocuments()[0].IDCHIT, b.IDCHIT);
    // Index 0 is the Any entry, so the payer filter is cleared before filtering by cashier. That
    // leaves ANA's receipt a and the note.
    history.Platitor()->setCurrentIndex(0);
    history.Casier()->setCurrentIndex(history.Casier()->findText("ANA"));
    ASSERT_EQ(history.shownDocuments().size(), 2u);
    EXPECT_EQ(history.shownDocuments()[0].IDCHIT, a.IDCHIT);
    EXPECT_EQ(history.shownDocuments()[1].IDCHIT, note.IDCHIT);

    history.SelectDocument(note.IDCHIT);
    EXPECT_EQ(history.Documents()->model()->index(1, 0).data().toString(), "Nota contabila");
    EXPECT_EQ(column(history.Content(), 7), (QStringList{"40", "-40"}));
    // With the note selected, Listeaza is disabled, so only receipts can be printed.
    EXPECT_FALSE(history.ListeazaButton()->isEnabled());
    history.SelectDocument(a.IDCHIT);
    ASSERT_TRUE(history.ListeazaButton()->isEnabled());
    // The click runs the print callback once. The button is disabled during the callback and
    // enabled again afterwards.
    history.ListeazaButton()->click();
    EXPECT_EQ(printed, (std::vector<int64_t>{a.IDCHIT}));
    EXPECT_FALSE(printButtonDuringPrint);
    EXPECT_TRUE(history.ListeazaButton()->isEnabled());
}

// "Modifica chitanta" through TFModiChit: number 0 keeps the dialog open with its balloon; a good
// change reaches every line and the document stays selected.
TEST_F(CancellationWindowsTest, ModifyingThroughTheDialog)
{
    // An Operator may use Modifica, which stays disabled for a cashier.
    login("ION", core::Rank::Operator);
    const PaymentResult a = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
    pay({{Table::Impozite, 20, 50}});
    history.Prepare("x", HistoryScope(5), true);
    history.SelectDocument(a.IDCHIT);
    ASSERT_TRUE(history.ModificaButton()->isEnabled());

    int shown = 0;
    // Drives the dialog in place of exec. Number 0 first raises WrongNumber on "Numarul" and
    // leaves the dialog open. A valid date, series and number then complete the change, and the
    // runner returns the result.
    history.modiChit().setDialogRunner([&](QDialog& d) {
        auto& m = static_cast<TFModiChit&>(d);
        ++shown;
        EXPECT_EQ(m.Numarul()->text(), "7");
        EXPECT_EQ(m.Seria()->text(), "AB");
        m.Numarul()->setText("0");
        m.ModificaClick();
        EXPECT_EQ(script.problems().back().text, texts::WrongNumber());
        EXPECT_EQ(script.problems().back().controlName, "Numarul");
        m.DinData()->setDate(QDate(2024, 3, 20));
        // The series is given in lowercase and is expected back as "ZZ".
        m.Seria()->setText("zz");
        m.Numarul()->setText("91");
        m.ModificaClick();
        return m.result();
    });
    history.ModificaClick();
    EXPECT_EQ(shown, 1);
    // DISTINCT gives a single row only if every line of the receipt carries the new date, series
    // and number.
    EXPECT_EQ(rows("SELECT DISTINCT DATAI, SERIA, NR FROM Chitante WHERE IDCHIT = " + std::to_string(a.IDCHIT)),
              (Rows{{"2024-03-20", "ZZ", "91"}}));
    ASSERT_NE(history.selected(), nullptr);
    EXPECT_EQ(history.selected()->IDCHIT, a.IDCHIT);
    EXPECT_EQ(history.selected()->NR, 91);
}

// The no-debit history: its title, only the documents without a taxpayer.
TEST_F(CancellationWindowsTest, HistoryWithoutDebit)
{
    pay({{Table::Taxe, 31, 150}});
    // Adds document 70, numbered 3, for 80. The later list shows it as "nr.3" with 80.
    addNoDebitDocument(70, 3, 80);
    // With no scope, the no-debit history is shown. It lists only VASILE and not POP ION's
    // receipt.
    history.Prepare(ReceiptHistoryTitle(*db, std::nullopt), std::nullopt, true);
    EXPECT_EQ(history.titleLine()->text(), canceltext::NoDebitHistoryTitle());
    EXPECT_EQ(column(history.Documents(), 5), (QStringList{"VASILE"}));
}

// The cancelled list: none at first; then its rows, re-sorting keeping the selection, the lines of
// the selected document and the printout read back from its PDF.
TEST_F(CancellationWindowsTest, CancelledListAndItsPrintout)
{
    TFChitAnul list;
    list.use(ctx);
    list.setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    // With nothing cancelled, Open returns false after showing the NoneCancelled message.
    EXPECT_FALSE(list.Open());
    EXPECT_EQ(script.messageTexts(), (QStringList{canceltext::NoneCancelled()}));

    const PaymentResult a = pay({{Table::Taxe, 31, 150}, {Table::Debite, 41, 100}});
    addNoDebitDocument(70, 3, 80);
    ReceiptCancellation c = cancellation();
    ASSERT_TRUE(c.Cancel(a.IDCHIT, {"ANA", core::Rank::Cashier}, {}).done());
    ASSERT_TRUE(c.Cancel(70, {"ANA", core::Rank::Cashier}, {}).done());

    ASSERT_TRUE(list.Prepare());
    // Rows come ordered by date: 15.03 first, then 16.03.
    EXPECT_EQ(column(list.Documents(), 0), (QStringList{"Chit.AB nr.7 / 15.03.2024", "Chit.AB nr.3 / 16.03.2024"}));
    EXPECT_EQ(column(list.Documents(), 3), (QStringList{"250", "80"}));
    EXPECT_TRUE(list.ListeazaButton()->isEnabled());
    list.SelectDocument(a.IDCHIT);
    EXPECT_EQ(column(list.Lines(), 0).size(), 2);
    // Clicking the title of column 3 sorts by amount, giving 80 then 250. The selected document
    // stays a.
    list.TitleClick(3);
    EXPECT_EQ(column(list.Documents(), 3), (QStringList{"80", "250"}));
    EXPECT_EQ(list.selectedId(), a.IDCHIT);
    screenshot(list, "tfchitanul.png");

    // Printouts are kept in the test folder and recorded as previews. The preview is expected to
    // have a single page.
    script.keepPrintsIn(dir.path());
    script.answerPrint(false);
    list.ListeazaClick();
    const auto previews = script.recordsOf(ui::ScriptedInteraction::What::Preview);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].pages, 1);
    QProcess p;
    // pdftotext writes the PDF's text, with its layout kept, to standard output ("-"). It must be
    // on PATH.
    p.start("pdftotext", {"-layout", previews[0].path, "-"});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 330 is the total 250 + 80.
    for (const QString& s :
         {QString("Primaria VALEA MARE"), QString("Chitante anulate"), QString("Document justificativ"),
          QString("Chit.AB nr.7 / 15.03.2024"), QString("Chit.AB nr.3 / 16.03.2024"), QString("POP ION"),
          QString("Total"), QString("330"), QString("Pagina 1 din 1")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // One row per document, in the order the window shows them.
    EXPECT_LT(text.indexOf("nr.3 / 16.03.2024"), text.indexOf("nr.7 / 15.03.2024"));
    const QString pdf = dir.path() + "/cancelled.pdf";
    const QString png = QStringLiteral(LIRMA_TEST_TOOLS_DIR "/../../docs/screens/chitante_anulate_lista");
    // Copies the preview to a fixed name. pdftoppm then writes one PNG named after `png`, at 60
    // dpi. Its exit code is not checked.
    ASSERT_TRUE(QFile::copy(previews[0].path, pdf));
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, png});
}

// A long list runs over several pages, each with its column titles and page number, the total once
// at the end.
TEST(CancelledPrintTest, LongListRunsOverPages)
{
    std::vector<CancelledDocument> docs;
    int64_t total = 0;
    // 120 documents with amounts 3, 6, …, 360, so the total is 3 × 7260 = 21780.
    for (int i = 1; i <= 120; ++i) {
        CancelledDocument d;
        d.IDCHIT = i;
        d.DOCJUS = QStringLiteral("Chit.AB nr.%1 / 15.03.2024").arg(i);
        d.SUMA = i * 3;
        d.NUMEP = "POP";
        total += d.SUMA;
        docs.push_back(d);
    }
    QTemporaryDir tmp;
    const report::Document doc(CancelledListReport(docs, "VALEA MARE"));
    ASSERT_GT(doc.pageCount(), 1);
    const QString pdf = tmp.path() + "/list.pdf";
    ASSERT_TRUE(doc.writePdf(pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The last page's footer reads "Pagina N din N", where N is the page count.
    const QString last = QStringLiteral("Pagina %1 din %1").arg(doc.pageCount());
    EXPECT_TRUE(text.contains(last)) << text.toStdString();
    // Column titles repeat on every page, while the town header appears once.
    EXPECT_EQ(text.count("Document justificativ"), doc.pageCount());
    EXPECT_EQ(text.count("Primaria VALEA MARE"), 1);
    // "Total", whitespace and then 21780 as a whole number appear exactly once.
    EXPECT_EQ(text.count(QRegularExpression("Total\\s+" + QString::number(total) + "\\b")), 1);
    for (int i : {1, 60, 120})
        EXPECT_TRUE(text.contains(QStringLiteral("Chit.AB nr.%1 /").arg(i))) << i;
}

// TFModiChit: Enter on "Numarul" presses "Modifica", which refuses a number that is not above 0.
TEST(TFModiChitTest, EnterOnTheNumberConfirms)
{
    // Sends the Return key straight to the widget, as typing Enter would.
    auto enter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scoped(script);
    TFModiChit m;
    // Loads number 0, so the first Enter raises WrongNumber and the result stays Rejected.
    m.Load(QDate(2024, 3, 15), "AB", 0, QDate(2024, 6, 14));
    m.show();
    m.Numarul()->setFocus();
    enter(m.Numarul());
    ASSERT_EQ(script.problems().size(), 1u);
    EXPECT_EQ(script.problems()[0].text, texts::WrongNumber());
    EXPECT_EQ(m.result(), int(QDialog::Rejected));
    m.Numarul()->setText("12");
    enter(m.Numarul());
    EXPECT_EQ(m.result(), int(QDialog::Accepted));
    // The change carries the new number, with the loaded series and date unchanged.
    EXPECT_EQ(m.change().number, 12);
    EXPECT_EQ(m.change().series, "AB");
    EXPECT_EQ(m.change().date, QDate(2024, 3, 15));
}
