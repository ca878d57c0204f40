// The vehicle list window and its dialog: what a cashier may do, a refused dialog that stays open
// with its balloon, adding and unticking the removal box through the dialog, and the screens.
#include "register/vehicle_fixture.h"

#include "register/ui/tdetautof.h"
#include "register/vehicle_texts.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace lirma;

namespace {

// Fixture for the vehicle window tests that adds two helpers to VehicleFixture: screen draws a
// widget to a file, and stored writes one vehicle for the fixture's owner and returns its id.
class VehicleWindows : public test::VehicleFixture {
protected:
    // Does nothing unless LIRMA_SCREENS_DIR is set, so ordinary runs never show a window;
    // otherwise the widget is shown and pending events run, so its layout is done before grab, and
    // it is hidden again afterwards.
    void screen(QWidget& w, const char* name)
    {
        const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
        if (screens.isEmpty())
            return;
        // mkpath creates the folder and any missing parents, and succeeds when the folder is
        // already there.
        QDir().mkpath(screens);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(screens).filePath(QString::fromLatin1(name))));
        w.hide();
    }
    // With removed false the vehicle keeps the dates from DefaultVehicleInput; with removed true
    // the removal flag is set and the dates are set so the removal date, 2024-02-01, comes after
    // entry on 2020-01-01.
    int64_t stored(bool removed)
    {
        reg::Vehicles v(*session);
        reg::VehicleInput in = reg::DefaultVehicleInput(session->today());
        in.nrDos = QStringLiteral("D1");
        in.capacit = QStringLiteral("1390");
        in.marca = QStringLiteral("DACIA");
        if (removed) {
            in.removed = true;
            in.dataIn = in.dataDob = QDate(2020, 1, 1);
            in.dataOut = in.dataInstr = QDate(2024, 2, 1);
        }
        // The id stays 0 when Add does not report one; EXPECT_EQ marks the test as failed but
        // still returns, so callers get 0 in that case.
        int64_t id = 0;
        EXPECT_EQ(v.Add(owner, in, nullptr, &id), reg::Vehicles::Outcome::Done);
        return id;
    }
};

// A cashier gets the read-only buttons: add, modify and delete are disabled, while entry, removal
// and the report stay usable on a removed vehicle.
TEST_F(VehicleWindows, CashierSeesAndPrintsButChangesNothing)
{
    stored(true);
    actAs(core::Rank::Cashier);
    reg::TDetAutoF window(*session);
    window.Prepare(owner, QStringLiteral("17"), true);
    ASSERT_EQ(window.DetGrid()->model()->rowCount(), 1);
    EXPECT_FALSE(window.AddButton()->isEnabled());
    EXPECT_FALSE(window.ModifyButton()->isEnabled());
    EXPECT_FALSE(window.DeleteButton()->isEnabled());
    EXPECT_TRUE(window.EntryButton()->isEnabled());
    EXPECT_TRUE(window.RemovalButton()->isEnabled());
    // DeleteClick is called directly despite the disabled button, which shows the handler itself
    // refuses for a cashier: no confirmation is queued and the list still holds the one vehicle.
    window.DeleteClick(); // nothing asked, nothing deleted
    EXPECT_EQ(window.vehicles().size(), 1u);
    // The removal report is not shown in the window; the scripted interaction records it as an
    // opened document, and the last record's path names the PVAutoOut document.
    window.ReportClick(reg::VehicleReport::Removal);
    const auto opened = scripted.records();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().what, ui::ScriptedInteraction::What::Document);
    EXPECT_TRUE(opened.back().path.contains(QLatin1String("PVAutoOut")));
    // Column 2 shows the removal date 2024-02-01 written as day.month.year with two-digit day and
    // month.
    EXPECT_EQ(window.DetGrid()->model()->index(0, 2).data().toString(), QStringLiteral("01.02.2024"));
}

// The dialog runner replaces the modal run, so the whole dialog session, including the refused
// first save, happens inside one run; runs checks that the window does not reopen the dialog after
// the refusal.
TEST_F(VehicleWindows, DialogRefusesWithABalloonThenAdds)
{
    reg::TDetAutoF window(*session);
    window.Prepare(owner, QStringLiteral("17"), true);
    EXPECT_TRUE(window.AddButton()->isEnabled());
    EXPECT_FALSE(window.ModifyButton()->isEnabled());
    // With no vehicles yet only Add is enabled; Modify and Entry need a vehicle to act on.
    EXPECT_FALSE(window.EntryButton()->isEnabled());
    int runs = 0;
    window.setDialogRunner([&](QDialog& d) {
        auto& dialog = static_cast<reg::TDetaliiAutoF&>(d);
        ++runs;
        dialog.TipAutoE()->setCurrentIndex(1); // 1601 - 2000 cmc
        dialog.CapacitE()->setText(QStringLiteral("1390"));
        dialog.MemoreazaClick();
        // A refused save leaves the dialog open: result is not Accepted, and the problem balloon
        // carries WrongVehicleType because 1390 does not fit the chosen type.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        EXPECT_EQ(scripted.problems().back().text, reg::text::WrongVehicleType());
        // The second attempt passes the check; the stored values show how the dialog normalises
        // input: 1896.5 becomes 1897 and "d 7" becomes "D 7".
        dialog.CapacitE()->setText(QStringLiteral("1896.5"));
        dialog.NrDosE()->setText(QStringLiteral("d 7"));
        screen(dialog, "tdetaliiautof.png");
        dialog.MemoreazaClick();
        return dialog.result();
    });
    window.AddClick();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(window.vehicles().size(), 1u);
    EXPECT_EQ(window.vehicles()[0].capacit, 1897);
    EXPECT_EQ(window.vehicles()[0].nrDos, QStringLiteral("D 7"));
    EXPECT_TRUE(window.ModifyButton()->isEnabled());
    // The new vehicle has no removal date, so Removal is disabled while Modify is enabled.
    EXPECT_FALSE(window.RemovalButton()->isEnabled());
    screen(window, "tdetautof.png");
}

// Starting from a removed vehicle, clearing PVOutC in the modify dialog clears the stored removal
// date; the vehicle is then deleted through a confirmed message.
TEST_F(VehicleWindows, UntickingRemovalBringsTheVehicleBack)
{
    const int64_t id = stored(true);
    reg::TDetAutoF window(*session);
    window.Prepare(owner, QStringLiteral("17"), true);
    window.setDialogRunner([&](QDialog& d) {
        auto& dialog = static_cast<reg::TDetaliiAutoF&>(d);
        EXPECT_TRUE(dialog.PVOutC()->isChecked());
        dialog.PVOutC()->setChecked(false);
        dialog.MemoreazaClick();
        return dialog.result();
    });
    window.ModifyClick();
    const auto v = reg::ReadVehicle(session->database(), id);
    ASSERT_TRUE(v);
    // An unticked removal box stores dataOut as 0 rather than keeping the old date.
    EXPECT_EQ(v->dataOut, 0);
    EXPECT_FALSE(window.RemovalButton()->isEnabled());

    // The yes answer is queued before the click and matched by the message title
    // DeleteVehicleTitle, so the confirmation that DeleteClick asks for is answered without a real
    // message box.
    scripted.answerMessage(ui::ReplyDa, reg::text::DeleteVehicleTitle());
    window.DeleteClick();
    EXPECT_TRUE(window.vehicles().empty());
    // With the list empty, Delete is disabled again.
    EXPECT_FALSE(window.DeleteButton()->isEnabled());
}

} // namespace
