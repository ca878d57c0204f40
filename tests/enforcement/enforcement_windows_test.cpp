// The enforcement windows driven as a clerk would: a summons through TAddInstiintari (lines shown,
// number typed), its confirmation in the register, which then blocks the next one; a garnishment
// through TPopriri; the collections window's "Executare silita" menu, disabled in a locked year.
#include "enforcement_fixture.h"

#include "collections/ui/tgospodarief.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "enforcement/ui/enforcement_commands.h"
#include "enforcement/ui/enforcement_dialogs.h"
#include "enforcement/ui/enforcement_windows.h"
#include "support/qt_application.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::enforcement;

namespace {

// Each test starts with taxpayer 7: buildings 200 unpaid with arrears 100 and carried penalties
// 15, and a levy of 60 with 40 of arrears; there is no land group, so totals are the worked 461
// less the land's 22.
class EnforcementWindowsTest : public test::EnforcementFixture {
protected:
    void SetUp() override
    {
        EnforcementFixture::SetUp();
        addTaxpayer(7, "SAT", "12", "POPESCU ION");
        addGroup(7, "Impozit pe cladiri", 200, 200, 100, 0, 15);
        addLevy(7, "Salubritate", 60, 40);
    }
    // Every dialog the windows open is answered here: the lines are accepted, the number dialog
    // takes `number`, the title dialog `title`, the confirmation the date `confirmed`.
    int answer(QDialog& d)
    {
        // Names are kept in opening order, which the summons test compares.
        dialogs << d.objectName();
        const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
        // A screenshot is saved only when LIRMA_SCREENS_DIR is set.
        if (!dir.isEmpty() && d.objectName() == "TSomConfirm")
            d.grab().save(QDir(dir).filePath("tsomconfirm.png"));
        if (auto* n = dynamic_cast<TAddInsF*>(&d)) {
            n->Numarul()->setText(QString::number(number));
            n->AcceptButton()->click();
            return n->result();
        }
        // The runs of spaces in the party's name check that the stored TERT has them run together;
        // a title of "0" leaves the dialog unaccepted.
        if (auto* t = dynamic_cast<TAddNrTitlu*>(&d)) {
            t->Numarul()->setText(title);
            t->Tert()->setText("BANCA   COMERCIALA");
            t->Catre()->setCurrentText("ANGAJATOR");
            t->AcceptButton()->click();
            return t->result();
        }
        if (auto* c = dynamic_cast<TConfirmareF*>(&d)) {
            c->DataConfirmarii()->setDate(confirmed);
            c->AcceptButton()->click();
            return c->result();
        }
        // The summons prompt has no fields and is simply accepted.
        if (d.objectName() == "TSomConfirm")
            return QDialog::Accepted;
        // Any other dialog is cancelled, so an unexpected one shows up as a missing row.
        return QDialog::Rejected;
    }
    // The lambda captures this, so the fixture must outlive every window given this runner.
    DialogRunner runner()
    {
        return [this](QDialog& d) { return answer(d); };
    }

    QStringList dialogs;
    int64_t number = 31;
    QString title = "15";
    QDate confirmed = QDate(2024, 12, 17);
};

TEST_F(EnforcementWindowsTest, SummonsIsAddedConfirmedAndThenBlocksTheNext)
{
    TAddInstiintari window(*session, TAddInstiintari::Mode::Summons);
    window.setDialogRunner(runner());
    window.titlePath = QDir(folders.temp).filePath("titlu.rtf");
    window.Load(7);
    // Before any summons exists the delete button is off.
    EXPECT_EQ(window.Adauga()->text(), "Adauga Somatia");
    EXPECT_FALSE(window.Sterge()->isEnabled());
    window.AdaugaClick();
    // The prompt comes before the number dialog, whose 31 becomes the summons number.
    EXPECT_EQ(dialogs, (QStringList{"TSomConfirm", "TAddInsF"}));
    ASSERT_EQ(window.rowCount(), 1) << scripted.messageTexts().join("|").toStdString();
    EXPECT_TRUE(window.Sterge()->isEnabled());
    const std::vector<SomatiiRow> stored = ReadTaxpayerSummons(data(), 7);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].NR, 31);
    EXPECT_TRUE(QFile::exists(window.titlePath));

    TSomTitList list(*session);
    list.setDialogRunner(runner());
    list.Load();
    ASSERT_EQ(list.rows().size(), 1u);
    // The confirmation dialog answers 17.12.2024, which is stored as a day number.
    list.ConfirmareClick();
    EXPECT_EQ(ReadSummons(data(), stored[0].IDSOM)->DATACONF, base::DayNumber(QDate(2024, 12, 17)));
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!dir.isEmpty())
        list.grab().save(QDir(dir).filePath("tsomtitlist.png"));

    dialogs.clear();
    // The confirmed, uncancelled summons now blocks: no dialog opens, no row is added, and the
    // message names summons 31 of the session's date.
    window.AdaugaClick();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(window.rowCount(), 1);
    EXPECT_EQ(scripted.messageTexts().last(), "La acest ROL mai este Somatia 31 / 15.12.2024 nesolutionata!");
}

TEST_F(EnforcementWindowsTest, GarnishmentNeedsATitleNumber)
{
    TPopriri window(*session);
    window.setDialogRunner(runner());
    window.documentPath = QDir(folders.temp).filePath("pop.rtf");
    window.Load(7);
    EXPECT_FALSE(window.Sterge()->isEnabled());
    title = "0"; // refused: the dialog stays open, the runner returns it unaccepted
    window.AdaugaClick();
    EXPECT_EQ(window.rowCount(), 0);
    ASSERT_FALSE(scripted.problems().empty());
    EXPECT_EQ(scripted.problems().back().text, "Nu ati scris Numarul titlului!");

    title = "15";
    window.AdaugaClick();
    ASSERT_EQ(window.rowCount(), 1);
    const std::vector<PopririRow> rows = ReadGarnishments(data(), 7);
    EXPECT_EQ(rows[0].TIP, "ANGAJATOR");
    EXPECT_EQ(rows[0].TERT, "BANCA COMERCIALA");
    // 100 + 27 is the arrears with 12 months of 1 % plus 15 carried; 100 + 9 and 100 + 3 are the
    // two instalments with 9 and 3 months; the last 100 is the levy's 40 + 60, together 439.
    EXPECT_EQ(rows[0].SUMA, 100 + 27 + 100 + 9 + 100 + 3 + 100);
    EXPECT_TRUE(QFile::exists(window.documentPath));
}

TEST_F(EnforcementWindowsTest, CollectionsWindowOffersTheMenuAndLocksIt)
{
    // Each pass writes ADMINBLOCAT for 2024 and builds a fresh window; only the locked pass
    // disables the menu button, while the other-forms button stays enabled in both.
    for (const bool locked : {false, true}) {
        ASSERT_TRUE(session->settings().write(db::keys::ADMINBLOCAT, locked ? "DA" : "NU", "2024"));
        collections::TGospodarieF window(data(), session->settings(), session->counters(), session->admin(), folders,
                                         &session->log(), nullptr, 2024);
        window.setToday(session->today());
        window.Prepare(7);
        EXPECT_FALSE(window.ExecutareButton()->isVisibleTo(&window)) << "no item set yet";
        InstallEnforcementMenu(window, *session);
        // Prepare runs again after the menu is installed, and only then is the button shown.
        window.Prepare(7);
        EXPECT_TRUE(window.ExecutareButton()->isVisibleTo(&window));
        EXPECT_EQ(window.ExecutareButton()->isEnabled(), !locked);
        QStringList items;
        for (QAction* a : window.ExecutareButton()->menu()->actions())
            items << a->text();
        EXPECT_EQ(items, (QStringList{"Note de plata", "Somatii / Titlu executorii", "Popriri", "Sistare urmarire"}));
        EXPECT_TRUE(window.AlteFormulareButton()->isVisibleTo(&window));
        EXPECT_TRUE(window.AlteFormulareButton()->isEnabled());
        window.Finish();
    }
}

} // namespace
