// The window of payments without debit on an office session: the kinds and their numbers, the
// lines and their limit, "&Opereaza" taking what the window shows at that moment, and what the
// callers do after it (print the receipt, or tell that the order was stored). Saves its picture
// when LIRMA_SCREENS_DIR is set.
#include "collections/ui/tffaradebit.h"
#include "collections/ui/tgospodarief.h"

#include "core/current_user.h"
#include "core/session.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/ui/scripted_interaction.h"

#include "collections_fixture.h"
#include "support/qt_application.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lirma;
using namespace lirma::collections;

namespace {

class FaraDebitWindowTest : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder({{"ANA", "AB"}});
        // The PLATA kind later shows "40" as its number and stores NR 40, so this setting is where
        // the payment order's number comes from in these tests.
        ASSERT_TRUE(settings->WriteSetting("SERVER", "OP", "40"));
        // Adds a second group, "Taxa copii", so a document can hold lines of two different groups
        // besides Salubritate.
        db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (9, 'Taxa copii', '360250', '360251', "
                 "'T')");
        // The yearly groups are not offered for a payment without debit.
        db->exec("UPDATE CODCL SET TIP = 'I' WHERE GRUPA LIKE 'Impozit%'");
        // The fixture's own log and database are dropped before the Session opens the same
        // folders; from here on, data is read through session->database().
        log.reset();
        db.reset();
        session = std::make_unique<core::Session>(folders, true);
        // A fixed today, so the date field starts at 2024-04-10 in every test, as the first test
        // checks.
        session->setToday(QDate(2024, 4, 10));
        core::CurrentUserInfo ana;
        ana.name = "ANA";
        ana.rank = core::Rank::Cashier;
        ana.legit = "L-17";
        session->setUser(ana);
        // Built once per test; each test calls Prepare itself to start a document.
        window = std::make_unique<TFFaraDebit>(*session);
    }
    void TearDown() override
    {
        // The window is built on *session, so it goes first; the current user is cleared last so
        // the next test starts with none.
        window.reset();
        session.reset();
        core::ClearCurrentUser();
    }

    // Picks the group by its visible text (an unknown text gives index -1, no group), sets the
    // details, clears the amount and types it key by key as a user would, then presses Add.
    // Without the clear the typed digits would join the previous amount.
    void addLine(const QString& group, const QString& details, const char* amount)
    {
        window->Contul()->setCurrentIndex(window->Contul()->findText(group));
        window->Detalii()->setText(details);
        window->Suma()->clear();
        QTest::keyClicks(window->Suma(), amount);
        window->AdaugaClick();
    }
    // Counts every row in Chitante over all documents: one row per line, so a receipt of two lines
    // counts 2.
    int64_t stored() { return session->database().scalar("SELECT COUNT(*) FROM Chitante").toInt(); }

    // scripted records each message and problem the window raises and gives the scripted answers;
    // scope installs it for the fixture's life, so it is declared after scripted.
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
    // Declared before window, so even without TearDown the window is destroyed before the session
    // it uses.
    std::unique_ptr<core::Session> session;
    std::unique_ptr<TFFaraDebit> window;
};

} // namespace

// Prepare's fields are name, code, natural-person flag, street and address, in the order the
// collections window passes them in the last test; a natural person shows "Fizica".
TEST_F(FaraDebitWindowTest, KindsSetTheirLabelSeriesAndNumber)
{
    window->Prepare({QStringLiteral("POP ION"), QStringLiteral("1800101221144"), true, "LUNGA", "nr. 3"});
    EXPECT_EQ(window->windowTitle(), "Operatiuni fara debit");
    EXPECT_EQ(window->Titular()->text(), "POP ION");
    EXPECT_EQ(window->Platitor()->text(), "POP ION");
    EXPECT_EQ(window->Cnp()->text(), "1800101221144");
    EXPECT_EQ(window->TipPersoana()->currentText(), "Fizica");
    EXPECT_EQ(window->DinData()->date(), QDate(2024, 4, 10));
    // Every group but the yearly taxes.
    EXPECT_EQ(window->Contul()->findText("Impozit pe cladiri"), -1);
    EXPECT_GE(window->Contul()->findText("Salubritate"), 0);
    struct Case {
        const char* kind;
        const char* label;
        const char* series;
        const char* number;
        bool editable;
    };
    // Transfer: an empty number the user types. PLATA: number "40" from the OP setting, still
    // editable. Cash receipt: series AB and next number 7, read-only because it comes from the
    // counter.
    for (const Case& c :
         {Case{"INCASARE PRIN VIRAMENT", "Ordin de plata", "", "", true}, Case{"PLATA", "O.P. seria", "", "40", true},
          Case{"INCASARE NUMERAR", "Chitanta seria", "AB", "7", false}}) {
        SCOPED_TRACE(c.kind);
        window->TipOperatiune()->setCurrentIndex(window->TipOperatiune()->findText(c.kind));
        EXPECT_EQ(window->SeriaLabel()->text(), c.label);
        EXPECT_EQ(window->Seria()->text(), c.series);
        EXPECT_EQ(window->Nr()->text(), c.number);
        EXPECT_EQ(window->Nr()->isReadOnly(), !c.editable);
    }
    // Typing the holder types the payer.
    window->Titular()->clear();
    // Only typed text is checked to reach the payer; the payer follows the holder as it changes.
    QTest::keyClicks(window->Titular(), "MARIN ANA");
    EXPECT_EQ(window->Platitor()->text(), "MARIN ANA");
}

// Add refuses a missing group and a zero amount, stops at eight lines, and Delete asks before
// removing the selected line and brings Add back.
TEST_F(FaraDebitWindowTest, LinesUpToEight)
{
    window->Prepare({});
    // Index -1 clears the group, so the first refusal is the missing group, even with an amount of
    // 5.
    window->Contul()->setCurrentIndex(-1);
    window->Suma()->setText("5");
    EXPECT_FALSE(window->AdaugaClick());
    addLine("Salubritate", "x", "0");
    // Exactly two problems in order: the missing group from the call above, then the zero amount
    // from addLine.
    ASSERT_EQ(scripted.problems().size(), 2u);
    EXPECT_EQ(scripted.problems()[0].text, "Nu ati ales grupa!");
    EXPECT_EQ(scripted.problems()[1].text, "Nu ati trecut suma!");
    // No lines yet, so Delete is disabled.
    EXPECT_FALSE(window->StergeButton()->isEnabled());
    // Eight lines of 10 with details "1" to "8": the total shows 8 × 10 = 80 and Add turns off.
    for (int i = 1; i <= 8; ++i)
        addLine("Salubritate", QString::number(i), "10");
    EXPECT_EQ(window->lines().size(), 8u);
    EXPECT_EQ(window->TotalLabel()->text(), "80");
    EXPECT_FALSE(window->AdaugaButton()->isEnabled());
    // A ninth line is not added; the count stays 8.
    addLine("Salubritate", "9", "10");
    EXPECT_EQ(window->lines().size(), 8u);
    // Deleting the selected line asks first.
    window->Grid()->setCurrentIndex(window->Grid()->model()->index(2, 0));
    // The next question whose text is this one gets the answer Da.
    scripted.answerMessage(ui::ReplyDa, "Doriti sa stergeti linia selectata");
    EXPECT_TRUE(window->StergeClick());
    ASSERT_EQ(window->lines().size(), 7u);
    // After "3" is removed, index 2 holds the former "4"; the total becomes 80 − 10 = 70 and Add
    // is enabled again.
    EXPECT_EQ(window->lines()[2].DENUM, "4");
    EXPECT_TRUE(window->AdaugaButton()->isEnabled());
    EXPECT_EQ(window->TotalLabel()->text(), "70");
}

// Kind, number, payer and date are read when "&Opereaza" is pressed, not when the lines were
// added.
TEST_F(FaraDebitWindowTest, OperateTakesWhatTheWindowShowsThen)
{
    window->Prepare({QStringLiteral("POP ION"), {}, true, {}, {}});
    // Prepare starts as a cash receipt, showing ANA's next number, 7.
    EXPECT_EQ(window->Nr()->text(), "7");
    addLine("Salubritate", "certificat", "15");
    addLine("Taxa copii", "", "30");
    // Meanwhile the same cashier took a receipt at another window: number 7 is gone.
    session->counters().NextId("ANA", "CHIT");
    // The payer, date and then the kind change after the lines were added.
    window->Platitor()->setText("POP VASILE");
    window->DinData()->setDate(QDate(2024, 4, 12));
    // On failure the assertion prints the messages the window showed.
    ASSERT_TRUE(window->OpereazaClick()) << scripted.messageTexts().join("|").toStdString();
    ASSERT_TRUE(window->stored());
    // Each line of the document carries the same header: TIP "C" for a receipt, the edited payer
    // and date, and IDGOS and IDANUL of -1 since no household or year debit is involved.
    for (const StoredReceiptRow& r : window->stored()->rows) {
        EXPECT_EQ(r.TIP, "C");
        EXPECT_EQ(r.SERIA, "AB");
        EXPECT_EQ(r.NR, 8); // drawn at "&Opereaza"
        EXPECT_EQ(r.DATAI, QDate(2024, 4, 12));
        EXPECT_EQ(r.PLATNUME, "POP VASILE");
        EXPECT_EQ(r.IDGOS, -1);
        EXPECT_EQ(r.IDANUL, -1);
    }
    // Two lines gave two rows.
    EXPECT_EQ(stored(), 2);

    // Another document: lines added as a receipt, operated as a payment order.
    window->Prepare({QStringLiteral("POP ION"), {}, true, {}, {}});
    addLine("Salubritate", "", "20");
    // The kind changes after the line is added; the stored row takes TIP "O", number 40 from the
    // OP setting and an empty series.
    window->TipOperatiune()->setCurrentIndex(window->TipOperatiune()->findText("PLATA"));
    ASSERT_TRUE(window->OpereazaClick());
    EXPECT_EQ(window->stored()->rows.front().TIP, "O");
    EXPECT_EQ(window->stored()->rows.front().NR, 40);
    EXPECT_EQ(window->stored()->rows.front().SERIA, "");
}

// Operate checks one thing per press, in this order: lines, holder, CNP, payer. Each problem names
// the control it points at, and nothing is stored.
TEST_F(FaraDebitWindowTest, RefusalsPointAtTheirField)
{
    window->Prepare({});
    // Prepare({}) leaves no lines, so the first refusal is the empty grid.
    EXPECT_FALSE(window->OpereazaClick());
    addLine("Salubritate", "", "20");
    EXPECT_FALSE(window->OpereazaClick());
    window->Titular()->setText("POP ION");
    // With lines and a holder, "1234" is the next refusal.
    window->Cnp()->setText("1234");
    EXPECT_FALSE(window->OpereazaClick());
    // An eight-digit fiscal code passes where "1234" did not.
    window->Cnp()->setText("18547290"); // a fiscal code
    // Only spaces count as a missing payer name.
    window->Platitor()->setText("  ");
    EXPECT_FALSE(window->OpereazaClick());
    const auto problems = scripted.problems();
    ASSERT_EQ(problems.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"Nu aveti nimic pe chitanta!", "Grid"},
                                                            {"Nu ati specificat Titularul!", "Titular"},
                                                            {"C.N.P. incorect!", "Cnp"},
                                                            {"Lipseste numele platitorului!", "Platitor"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(problems[i].text, expected[i].first);
        EXPECT_EQ(problems[i].controlName, expected[i].second);
    }
    EXPECT_EQ(stored(), 0);
}

// TakePaymentWithoutDebit fills the window, runs it through the dialog runner, then prints a cash
// receipt through the callback or shows that a transfer order was stored. It returns a value when
// a document was stored.
TEST_F(FaraDebitWindowTest, CallersPrintTheReceiptOrTellTheOrderWasStored)
{
    std::vector<int64_t> printed;
    const auto print = [&](int64_t idchit) { printed.push_back(idchit); };
    // Opened from the collections window: the taxpayer's fields are filled, and the runner operates.
    window->setDialogRunner([&](QDialog&) {
        EXPECT_EQ(window->Titular()->text(), "POP ION");
        addLine("Salubritate", "", "15");
        window->OpereazaClick();
        return window->result();
    });
    const auto receipt = TakePaymentWithoutDebit(*window, {"POP ION", {}, true, {}, {}}, print);
    ASSERT_TRUE(receipt);
    // The callback is called once, with the same id the call returned, and no message is shown.
    EXPECT_EQ(printed, std::vector<int64_t>{*receipt});
    EXPECT_TRUE(scripted.messages().empty());

    window->setDialogRunner([&](QDialog&) {
        // A transfer with number 555: no print, only the "stored" message.
        window->TipOperatiune()->setCurrentIndex(window->TipOperatiune()->findText("INCASARE PRIN VIRAMENT"));
        window->Nr()->setText("555");
        addLine("Salubritate", "", "15");
        window->OpereazaClick();
        return window->result();
    });
    ASSERT_TRUE(TakePaymentWithoutDebit(*window, {"POP ION", {}, true, {}, {}}, print));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(scripted.messageTexts(), QStringList{"Ordinul de plata a fost memorat!"});

    // Given up: nothing.
    window->setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(TakePaymentWithoutDebit(*window, {}, print));
    EXPECT_EQ(stored(), 2);
}

// Two lines on a shown window. The picture is saved only when LIRMA_SCREENS_DIR is set; otherwise
// only the row count is checked.
TEST_F(FaraDebitWindowTest, Screen)
{
    window->Prepare({QStringLiteral("POPESCU ION"), QStringLiteral("1800101221144"), true, "PRINCIPALA", "nr. 5"});
    addLine("Salubritate", "certificat de atestare fiscala", "15");
    addLine("Taxa copii", "", "30");
    window->show();
    // Lets the shown window lay itself out and paint before grab().
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath("tffaradebit.png")));
    }
    EXPECT_EQ(window->Grid()->model()->rowCount(), 2);
}

// Household 5 is a legal person. Details and payment without debit go out through callbacks, and a
// locked year turns the without-debit button off.
TEST_F(FaraDebitWindowTest, CollectionsWindowOffersDetailsAndPaymentWithoutDebit)
{
    session->database().exec(
        "INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, SCCLAD, NOTAX, NRPERS) "
        "VALUES (5, 'SAT', '12', 'AGROMEC SRL', '18547290', 'GARII', 'nr. 1', 'JURIDICA', 0, 'NU', 0)");
    // The year 2024 given here matches the year under which the lock is written below.
    TGospodarieF collections(session->database(), session->settings(), session->counters(), session->admin(), folders,
                             &session->log(), nullptr, 2024);
    QStringList details;
    QStringList holder;
    collections.showDebitDetails = [&](const QString& name, int64_t idgos) {
        details << name << QString::number(idgos);
        // While the details callback runs, its button is disabled; it is enabled again after the
        // callback returns.
        EXPECT_FALSE(collections.DetaliiButton()->isEnabled()); // one details window at a time
    };
    collections.payWithoutDebit = [&](const QString& name, const QString& code, bool natural, const QString& street,
                                      const QString& address) {
        // The natural flag is recorded as F or J; this household's TIP 'JURIDICA' gives J.
        holder << name << code << (natural ? "F" : "J") << street << address;
    };
    collections.Prepare(5);
    EXPECT_TRUE(collections.DetaliiButton()->isVisibleTo(&collections));
    EXPECT_EQ(collections.DetaliiButton()->text(), "&Detalii debite");
    ASSERT_TRUE(collections.FaraDebitButton()->isEnabled());
    collections.DetaliiButton()->click();
    collections.FaraDebitButton()->click();
    EXPECT_EQ(details, (QStringList{"AGROMEC SRL", "5"}));
    EXPECT_TRUE(collections.DetaliiButton()->isEnabled());
    EXPECT_EQ(holder, (QStringList{"AGROMEC SRL", "18547290", "J", "GARII", "nr. 1"}));
    // Finish closes the household before it is prepared again under the lock.
    collections.Finish();

    // A locked year: no payment without debit.
    ASSERT_TRUE(session->settings().write(db::keys::ADMINBLOCAT, "DA", "2024"));
    collections.Prepare(5);
    EXPECT_FALSE(collections.FaraDebitButton()->isEnabled());
    collections.Finish();
}
