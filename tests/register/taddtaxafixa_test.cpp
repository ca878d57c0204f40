// The village-wide buttons of the register window on an office session: the village of the filter,
// the dialog TFAddTaxaFixa in both modes with its balloons and the state it keeps, the questions
// and messages, the year lock. Saves the dialog's pictures when LIRMA_SCREENS_DIR is set.
#include "register/ui/assessment_bar.h"
#include "register/ui/taddtaxafixa.h"
#include "register/ui/tgospodarii.h"

#include "core/activity_log.h"
#include "core/current_user.h"
#include "core/session.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/ui/scripted_interaction.h"
#include "register/taxpayer_register.h"

#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

// Builds the program folders, an office session dated 15 June 2024, two charge groups, and four
// taxpayers: three in SAT A and one in SAT B. It then builds the register window with its
// assessment bar and the village buttons that the tests drive.
class VillageButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        {
            storage::Database db(folders.data.toStdString());
            db::Counters counters(db::settingsPathIn(folders.data));
            db::CreateMissingTables(db, {}, [&] { return counters.NextId(db::keys::IDCOD).toLongLong(); });
        }
        session = std::make_unique<core::Session>(folders, true);
        // Fixes the date, so the session's year is 2024, the year the lock test writes ADMINBLOCAT
        // under.
        session->setToday(QDate(2024, 6, 15));
        storage::Database& db = session->database();
        // CODCL is emptied and given exactly two groups, which is why the levy dialog's Taxa combo
        // is expected to hold two entries.
        db.exec("DELETE FROM CODCL");
        int64_t id = 1;
        for (const char* g : {"Paza", "Salubritate"})
            db.exec("INSERT INTO CODCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, 'F', 'J', 'T')", {id++, g});
        reg::TaxpayerRegister taxpayers(db, session->counters());
        const struct {
            const char* village;
            const char* role;
            const char* persons;
        } people[] = {{"SAT A", "1", "3"}, {"SAT A", "2", "0"}, {"SAT A", "3", "2"}, {"SAT B", "4", "2"}};
        for (const auto& p : people) {
            reg::TaxpayerInput in;
            in.village = p.village;
            in.role = p.role;
            in.name = QStringLiteral("CONTRIBUABIL ") + p.role;
            in.persons = p.persons;
            in.type = "FIZICA";
            in.noPenalty = "NU";
            in.scclad = in.sccc = in.scti = in.scauto = in.scte = "0";
            ids.push_back(taxpayers.Add(in));
        }
        window = std::make_unique<reg::TGospodarii>(db, session->settings(), session->counters(), session->admin());
        bar = new reg::AssessmentBar(*window, db, session->settings(), session->counters(), session->admin(), folders,
                                     [](const QString&, const QString&) {});
        window->AddBelowPages(bar);
        // Built after the bar, because the buttons join the bar's button row; Prepare runs once
        // both exist.
        buttons = new reg::VillageTaxButtons(*window, *bar, *session);
        window->Prepare();
    }
    void TearDown() override
    {
        // The window goes before the session because it was built over the session's database,
        // settings and counters. ClearCurrentUser then resets the user shared between tests.
        window.reset();
        session.reset();
        core::ClearCurrentUser();
    }
    void chooseVillage(const QString& village)
    {
        // A text that is not in the combo gives index -1, which leaves no village selected.
        window->SatCombo()->setCurrentIndex(window->SatCombo()->findText(village));
    }
    // Does nothing unless LIRMA_SCREENS_DIR is set. Otherwise it shows the widget, lets pending
    // events paint it, saves a picture under the given name, and hides the widget again.
    void screen(QWidget& w, const char* name)
    {
        const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
        if (screens.isEmpty())
            return;
        QDir().mkpath(screens);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(screens).filePath(QString::fromLatin1(name))));
        w.hide();
    }
    int64_t levies(const char* village)
    {
        return session->database().scalar("SELECT COUNT(*) FROM Datorii WHERE SATUL = ?", {village}).toInt();
    }

    // Declared first, so they are destroyed last, after the window and the session have gone.
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
    QTemporaryDir dir;
    base::Folders folders;
    std::unique_ptr<core::Session> session;
    std::unique_ptr<reg::TGospodarii> window;
    reg::AssessmentBar* bar = nullptr;
    reg::VillageTaxButtons* buttons = nullptr;
    std::vector<int64_t> ids;
};

} // namespace

// The & in each text marks the keyboard mnemonic. The levy button must sit in the bar's row after
// the add-all button.
TEST_F(VillageButtonsTest, ButtonsJoinTheAssessmentRow)
{
    EXPECT_EQ(buttons->quantityButton()->text(), "Adauga la Alte taxe o cantitate fi&xa");
    EXPECT_EQ(buttons->levyButton()->text(), "Adauga o taxa la to&ata localitatea");
    EXPECT_GE(bar->buttonRow()->indexOf(buttons->levyButton()), 0);
    EXPECT_GT(bar->buttonRow()->indexOf(buttons->levyButton()), bar->buttonRow()->indexOf(bar->addAllButton()));
}

TEST_F(VillageButtonsTest, NoVillageChosenIsABalloonOnTheFilter)
{
    // " * indiferent *" is the filter's entry for no particular village.
    chooseVillage(" * indiferent *");
    bool shown = false;
    // Replaces the modal run of the dialog: it records that the dialog ran and rejects it.
    buttons->dialog().setDialogRunner([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(buttons->AddTaxaToti());
    EXPECT_FALSE(buttons->AddAllTaxa2Click());
    EXPECT_FALSE(shown);
    // One balloon per refused call, both anchored on the village filter, SatCombo.
    ASSERT_EQ(scripted.problems().size(), 2u);
    EXPECT_EQ(scripted.problems()[0].text, "Alegeti mai intai o localitate!");
    EXPECT_EQ(scripted.problems()[0].controlName, "SatCombo");
}

TEST_F(VillageButtonsTest, LevyPerMemberForTheVillage)
{
    chooseVillage("SAT A");
    reg::TFAddTaxaFixa& d = buttons->dialog();
    int runs = 0;
    // Runs inside the dialog. PeMp is enabled only while CuCase is ticked. Ticking both member
    // boxes makes AdaugaClick refuse with a balloon on FaraMembri and leaves the dialog not
    // accepted; unticking FaraMembri then allows Return to accept it.
    d.setDialogRunner([&](QDialog&) {
        ++runs;
        EXPECT_EQ(d.windowTitle(), "Adauga taxa la toti");
        EXPECT_EQ(d.Label2()->text(), "Definire taxa");
        EXPECT_EQ(d.Localit()->text(), "SAT A");
        EXPECT_EQ(d.Label1()->text(), "Valoare");
        EXPECT_EQ(d.Taxa()->count(), 2);
        EXPECT_FALSE(d.PeMp()->isEnabled());
        d.CuCase()->setChecked(true);
        EXPECT_TRUE(d.PeMp()->isEnabled());
        d.CuCase()->setChecked(false);
        d.Taxa()->setCurrentIndex(d.Taxa()->findText("Salubritate"));
        d.Cant()->clear();
        QTest::keyClicks(d.Cant(), "12.5");
        d.CuMembri()->setChecked(true);
        d.FaraMembri()->setChecked(true);
        d.AdaugaClick();
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        d.FaraMembri()->setChecked(false);
        screen(d, "taddtaxafixa.png");
        // Enter in the value presses "Adauga".
        d.Cant()->setFocus();
        QTest::keyClick(d.Cant(), Qt::Key_Return);
        // Returning the dialog's result lets AddTaxaToti go on only when Return has accepted it.
        return d.result();
    });
    // The answer is queued before the action runs, so the confirmation it asks is answered DA.
    scripted.answerMessage(ui::ReplyDa, "Adaugam la toata localitatea SAT A taxa Salubritate");
    const auto r = buttons->AddTaxaToti();
    ASSERT_TRUE(r);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r->rows, 2); // the household without members gets nothing
    EXPECT_EQ(levies("SAT A"), 2);
    EXPECT_EQ(levies("SAT B"), 0);
    // ids[0] is role 1, with three persons: 12.5 per person.
    EXPECT_EQ(session->database().scalar("SELECT SUMA FROM Datorii WHERE IDGOS = ?", {ids[0]}).toInt(), 38);
    ASSERT_EQ(scripted.problems().size(), 1u);
    EXPECT_EQ(scripted.problems()[0].text, "Ori cu membri ori fara membri!!");
    EXPECT_EQ(scripted.problems()[0].controlName, "FaraMembri");
    // The lines of the message are separated by "\r".
    EXPECT_EQ(scripted.messageTexts().last(),
              "Taxa Salubritate, in valoare de 12.5 lei\ra fost adaugata la toata localitatea SAT A,\rrespectiv la 2 "
              "roluri.");
    const auto entries = session->log().Read(core::LogSource::General);
    ASSERT_FALSE(entries.empty());
    // A village-wide levy is logged with the village name in the rol field.
    EXPECT_EQ(entries.back().rol, "SAT A");

    // The dialog keeps what was ticked and typed; declining the question adds nothing.
    d.setDialogRunner([&](QDialog&) {
        EXPECT_TRUE(d.CuMembri()->isChecked());
        EXPECT_EQ(d.Cant()->text(), "12.5");
        d.AdaugaClick();
        return d.result();
    });
    // With NU to the question the action returns false and no rows are added, so SAT A keeps its
    // two levies.
    scripted.answerMessage(ui::ReplyNu, "Adaugam");
    EXPECT_FALSE(buttons->AddTaxaToti());
    EXPECT_EQ(levies("SAT A"), 2);
}

// Quantity mode of the same dialog: other title and labels, no CuCase, and a list starting with
// "Concesionari". The test expects the typed 2.7 to appear as 2 in the question and in Pag7's
// LIN3.
TEST_F(VillageButtonsTest, QuantityForTheVillage)
{
    chooseVillage("SAT A");
    reg::TFAddTaxaFixa& d = buttons->dialog();
    d.setDialogRunner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Alte taxe");
        EXPECT_EQ(d.Label2()->text(), "Stabilire cantitate");
        EXPECT_EQ(d.Label1()->text(), "cantitatea");
        EXPECT_FALSE(d.CuCase()->isVisibleTo(&d));
        EXPECT_EQ(d.Taxa()->itemText(0), "Concesionari");
        d.Taxa()->setCurrentIndex(2);
        d.Cant()->setText("2.7");
        screen(d, "taddtaxafixa_cantitate.png");
        d.AdaugaClick();
        return d.result();
    });
    scripted.answerMessage(ui::ReplyDa, "cantitatea 2 ?");
    EXPECT_TRUE(buttons->AddAllTaxa2Click());
    EXPECT_EQ(scripted.messageTexts().last(), "Taxa a fost stabilita la toata localitatea.");
    storage::Database& db = session->database();
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM Pag7 WHERE LIN3 = 2").toInt(), 0);
    // Joins Pag7 to Gospodar to check that every SAT A household got LIN3 = 2, not just some of
    // them.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Pag7 P JOIN Gospodar G ON G.IDGOS = P.IDGOS "
                        "WHERE G.SATUL = 'SAT A' AND P.LIN3 <> 2")
                  .toInt(),
              0);
    // ids[3] is the SAT B taxpayer; its Pag7 row must keep zero in LIN3.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Pag7 WHERE IDGOS = ? AND LIN3 <> 0", {ids[3]}).toInt(), 0);
}

TEST_F(VillageButtonsTest, LockedYearIsToldBeforeTheDialog)
{
    // Locks the session's year, 2024. Both actions must then stop with one message each before any
    // dialog runs.
    ASSERT_TRUE(session->settings().write(db::keys::ADMINBLOCAT, "DA", "2024"));
    chooseVillage("SAT A");
    bool shown = false;
    buttons->dialog().setDialogRunner([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(buttons->AddTaxaToti());
    EXPECT_FALSE(buttons->AddAllTaxa2Click());
    EXPECT_FALSE(shown);
    EXPECT_EQ(scripted.messages().size(), 2u);
    EXPECT_EQ(levies("SAT A"), 0);
}
