// The register window on the offscreen platform: list, filter and sorting, the add/modify
// dialog with its balloons, delete, page navigation with unsaved changes, refused values and
// the year lock.
#include "register/ui/asset_page_view.h"
#include "register/ui/buildings_page.h"
#include "register/ui/taddgosf.h"
#include "register/ui/tcnpedit.h"
#include "register/ui/tgospodarii.h"

#include "register_support.h"
#include "support/qt_application.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace lirma;
using lirma::reg::AssetPage;
using lirma::reg::TGospodarii;
using lirma::test::RegisterFolderTest;
using lirma::ui::ScriptedInteraction;

namespace {

// What the user types into a page field.
void typeInto(QLineEdit* e, const QString& value)
{
    // setText does not emit textEdited; the signal is emitted by hand so the page reacts as if the
    // user had typed.
    e->setText(value);
    emit e->textEdited(value);
}

// Fixture that builds a fresh register window for each test, on the database, settings and
// counters from RegisterFolderTest.
class RegisterWindowTest : public RegisterFolderTest {
protected:
    void SetUp() override
    {
        RegisterFolderTest::SetUp();
        window = std::make_unique<TGospodarii>(*db, *settings, *counters, admin);
    }
    void TearDown() override
    {
        // The window is destroyed before the base TearDown, so it is gone before the objects it
        // was given are torn down.
        window.reset();
        RegisterFolderTest::TearDown();
    }
    QStringList comboItems(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Reads the Numep column of the grid's model in display order, so results reflect the current
    // filter and sorting.
    QStringList shownNames()
    {
        QStringList out;
        auto* m = window->SMDBGrid3()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, int(reg::GridColumn::Numep)).data().toString();
        return out;
    }
    // Returns an empty string when no taxpayer is selected, so an empty list compares as "".
    QString selectedName()
    {
        const reg::Taxpayer* t = window->selected();
        return t ? t->numep : QString();
    }
    // Maps a page to its entry in the left list and reports whether selecting it was allowed.
    bool open(AssetPage page) { return window->ListView1SelectItem(TGospodarii::EntryOfPage(page)); }
    reg::AssetPageView* view(AssetPage page) { return window->pageView(page); }

    // admin is declared before window, so as a member it outlives the window that was constructed
    // with it.
    core::AdminValues admin;
    std::unique_ptr<TGospodarii> window;
};

TEST_F(RegisterWindowTest, OpensWithTheListVillagesAndZoneHeadings)
{
    add("SAT B", "2", "VASILE ION");
    add("SAT A", "1", "POP ION");
    add("SAT A", "3", "ALBU DAN");
    db->exec("INSERT INTO DefZone (ID, LOCALIT, ZONA, RANG) VALUES (?, ?, ?, ?)", {1, "CATUN", "A", "I"});
    db->exec("INSERT INTO DefZone (ID, LOCALIT, ZONA, RANG) VALUES (?, ?, ?, ?)", {2, "SAT A", "A", "I"});
    window->Prepare();
    // The first item means "any village"; villages with taxpayers follow in sorted order, then
    // villages found only in DefZone, such as CATUN; SAT A appears in both but is listed once.
    EXPECT_EQ(comboItems(window->SatCombo()), QStringList({" * indiferent *", "SAT A", "SAT B", "CATUN"}));
    EXPECT_EQ(window->totalLabel()->text(), "3");
    EXPECT_EQ(shownNames(), QStringList({"ALBU DAN", "POP ION", "VASILE ION"}));
    // The window opens on the identification page, with the header showing the first taxpayer of
    // the name-sorted list, ALBU DAN with role 3.
    EXPECT_EQ(window->pageControl()->currentWidget(), window->IdentificareP());
    EXPECT_EQ(window->headerVillage()->text(), "SAT A");
    EXPECT_EQ(window->headerName()->text(), "ALBU DAN");
    EXPECT_EQ(window->headerRole()->text(), "3");
    // Column headings pair each zone with its rank; Pag4 repeats the same six headings twice, 12
    // columns in all.
    EXPECT_EQ(view(AssetPage::Pag1)->columnHeadings(), QStringList({"A I", "B II", "C II", "D II", "D IV"}));
    const QStringList inside = {"A I", "B II", "C III", "D III", "D IV", "D IV"};
    EXPECT_EQ(view(AssetPage::Pag4)->columnHeadings(), inside + inside);
    // The "Scutit de majorari" line shows only when FARAMAJORARI is on.
    EXPECT_TRUE(window->noPenaltyLabel()->isHidden());
    ASSERT_TRUE(settings->write(db::keys::FARAMAJORARI, "DA"));
    // The setting is read in Prepare, so Prepare runs again after it is written.
    window->Prepare();
    EXPECT_FALSE(window->noPenaltyLabel()->isHidden());
}

// The filters apply as their text changes, with no button. The name filter keeps names that start
// with the text, so "ION" drops MARIN ION. The selection stays on ION B while it remains in view.
TEST_F(RegisterWindowTest, FilterReactsToTypingAndKeepsTheSelectedTaxpayer)
{
    add("SAT A", "12", "ION A");
    const int64_t b = add("SAT A", "12", "ION B");
    add("SAT B", "12", "MARIN ION");
    add("SAT B", "13", "ION C");
    window->Prepare();
    ASSERT_TRUE(window->selectTaxpayer(b));
    window->NumeEd()->setText("ION");
    EXPECT_EQ(shownNames(), QStringList({"ION A", "ION B", "ION C"}));
    EXPECT_EQ(selectedName(), "ION B");
    window->ROLEd()->setText("12");
    EXPECT_EQ(shownNames(), QStringList({"ION A", "ION B"}));
    EXPECT_EQ(window->totalLabel()->text(), "2");
    EXPECT_EQ(selectedName(), "ION B");
    // A filter that hides the selected taxpayer moves to the first row shown.
    window->SatCombo()->setCurrentText("SAT B");
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(window->totalLabel()->text(), "0");
    EXPECT_EQ(window->remarksLabel()->text(), "");
    window->ROLEd()->clear();
    // Clearing the role filter shows ION C, and with the old selection still hidden the first row
    // shown becomes the selection.
    EXPECT_EQ(shownNames(), QStringList({"ION C"}));
    EXPECT_EQ(selectedName(), "ION C");
}

TEST_F(RegisterWindowTest, SortingByATitleKeepsTheSelectedTaxpayer)
{
    add("SAT", "10", "ANA");
    const int64_t dan = add("SAT", "2", "DAN");
    add("SAT", "100", "BOGDAN");
    window->Prepare();
    ASSERT_TRUE(window->selectTaxpayer(dan));
    // Sorting by role compares numbers, not text: 2, 10, 100 gives DAN, ANA, BOGDAN, where text
    // order would put 10 and 100 before 2.
    emit window->SMDBGrid3()->horizontalHeader()->sectionClicked(int(reg::GridColumn::Rol));
    EXPECT_EQ(shownNames(), QStringList({"DAN", "ANA", "BOGDAN"}));
    EXPECT_EQ(selectedName(), "DAN");
    // The list is read again: a taxpayer added elsewhere shows up.
    reg::TaxpayerRegister other(*db, *counters);
    other.Add(input("SAT", "1", "ELENA"));
    // A second register writes ELENA behind the window's back; sorting by name reloads the list,
    // so she appears and the selection stays on DAN.
    emit window->SMDBGrid3()->horizontalHeader()->sectionClicked(int(reg::GridColumn::Numep));
    EXPECT_EQ(shownNames(), QStringList({"ANA", "BOGDAN", "DAN", "ELENA"}));
    EXPECT_EQ(selectedName(), "DAN");
}

TEST_F(RegisterWindowTest, AddThroughTheDialog)
{
    add("SAT A", "12", "ION");
    window->Prepare();
    window->SatCombo()->setCurrentText("SAT A");
    reg::TAddGosF& d = window->dialog();
    QString village = "SAT A", name = "POPA DAN";
    // The runner checks the add defaults: the village comes from the window's village filter, one
    // person, type FIZICA, every exemption "0", and the no-penalty box hidden because FARAMAJORARI
    // is not set.
    d.setDialogRunner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Adaugare gospodarie");
        EXPECT_EQ(d.SatCombo()->currentText(), "SAT A");
        EXPECT_EQ(d.NrPers()->text(), "1");
        EXPECT_EQ(d.TipEd()->currentText(), "FIZICA");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.exemption(i)->currentText(), "0");
        EXPECT_TRUE(d.FaraMaj()->isHidden());
        d.SatCombo()->setEditText(village);
        d.CapGosp()->setText(name);
        // A 300-character remark is shown whole in the window's remarks label after saving.
        d.Obs()->setPlainText(QString(300, u'o'));
        d.MemoreazaClick();
        return d.result();
    });
    window->AddGospodarie();
    // The dialog keeps its last contents; the role it suggested here was 13, with 12 the only
    // stored role.
    EXPECT_EQ(d.ROLEd()->text(), "13") << "the suggested role";
    EXPECT_EQ(selectedName(), "POPA DAN");
    EXPECT_EQ(window->remarksLabel()->text(), QString(300, u'o'));
    const int64_t id = db->scalar("SELECT IDGOS FROM Gospodar WHERE NUMEP = ?", {"POPA DAN"}).toInt();
    // Adding a taxpayer creates exactly one row in every page table for the new id.
    for (const QString& table : reg::PageTables())
        EXPECT_EQ(count(table.toStdString(), id), 1) << table.toStdString();

    // A new village joins the village list; the filter, which would hide the new taxpayer, goes.
    village = "SAT NOU";
    name = "DAN POPA";
    window->AddGospodarie();
    EXPECT_EQ(d.ROLEd()->text(), "14");
    EXPECT_EQ(comboItems(window->SatCombo()), QStringList({" * indiferent *", "SAT A", "SAT NOU"}));
    // The village filter was SAT A, which would hide a taxpayer in SAT NOU, so the combo goes back
    // to index 0, meaning any village.
    EXPECT_EQ(window->SatCombo()->currentIndex(), 0);
    EXPECT_EQ(selectedName(), "DAN POPA");
    window->SatCombo()->setCurrentText("SAT NOU");
    EXPECT_EQ(shownNames(), QStringList({"DAN POPA"}));
}

// With a name filter on, the taxpayer just added is shown and selected all the same; the dialog's
// title line says what it does; the village column is as wide as its longest village.
TEST_F(RegisterWindowTest, TheTaxpayerJustAddedIsShownWhateverTheFilter)
{
    add("DEALU FRUMOS DE SUS", "12", "ION A");
    add("SAT A", "13", "IONESCU B");
    window->Prepare();
    window->NumeEd()->setText("ION ");
    // The name filter trims the text, so "ION " matches like "ION".
    EXPECT_EQ(shownNames(), QStringList({"ION A", "IONESCU B"})) << "a trailing space means nothing";
    reg::TAddGosF& d = window->dialog();
    d.setDialogRunner([&](QDialog&) {
        EXPECT_EQ(d.heading()->text(), "Adaugare gospodarie");
        d.SatCombo()->setEditText("SAT A");
        d.CapGosp()->setText("POPA DAN");
        d.MemoreazaClick();
        return d.result();
    });
    window->AddGospodarie();
    EXPECT_EQ(selectedName(), "POPA DAN");
    // The new taxpayer does not match the name filter, so the filter is cleared rather than hiding
    // the new row.
    EXPECT_EQ(window->NumeEd()->text(), "");
    EXPECT_EQ(shownNames(), QStringList({"ION A", "IONESCU B", "POPA DAN"}));

    const QFontMetrics fm = window->SMDBGrid3()->fontMetrics();
    // Column 0 is widened to at least the pixel width of the longest village, measured with the
    // grid's own font.
    EXPECT_GE(window->SMDBGrid3()->columnWidth(0), fm.horizontalAdvance("DEALU FRUMOS DE SUS"));

    const int64_t dan = db->scalar("SELECT IDGOS FROM Gospodar WHERE NUMEP = ?", {"POPA DAN"}).toInt();
    ASSERT_TRUE(window->selectTaxpayer(dan));
    d.setDialogRunner([&](QDialog&) {
        EXPECT_EQ(d.heading()->text(), "Modificare gospodarie");
        // Returning Rejected closes the modify dialog without saving; only the heading is checked.
        return int(QDialog::Rejected);
    });
    window->EditGospodarie();
}

// Each press records the first balloon or an empty string. The fields are checked in order:
// village, role, code, then name. With role 7 already used, a confirmation titled "Verificare
// numar de ROL" is asked: NU keeps the dialog open and unaccepted with no balloon, and DA lets the
// Enter key save.
TEST_F(RegisterWindowTest, DialogBalloonsPointAtTheirFieldsInOrder)
{
    add("SAT", "7", "VECIN");
    window->Prepare();
    reg::TAddGosF& d = window->dialog();
    QStringList balloons;
    d.setDialogRunner([&](QDialog&) {
        auto press = [&] {
            // Records are cleared first, so problems()[0] belongs to this press only.
            scripted.clearRecords();
            d.MemoreazaClick();
            const auto p = scripted.problems();
            balloons << (p.empty() ? QString() : p[0].text + " @" + p[0].controlName);
        };
        d.SatCombo()->setEditText("");
        d.ROLEd()->clear();
        d.CNP1()->setText("123");
        press();
        d.SatCombo()->setEditText("SAT");
        press();
        d.ROLEd()->setText("7");
        press();
        d.CNP1()->setText("1800101221144");
        press();
        d.CapGosp()->setText("NOU");
        scripted.answerMessage(ui::ReplyNu, "Verificare numar de ROL");
        press();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        scripted.answerMessage(ui::ReplyDa, "Verificare numar de ROL");
        // Enter in the last exemption list presses "&Memoreaza".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d.exemption(4), &enter);
        return d.result();
    });
    window->AddGospodarie();
    EXPECT_EQ(balloons, QStringList({"Lipseste Localitatea! @SatCombo", "Numar de ROL incorect! @ROLEd",
                                     "CNP / CUI incorect! @CNP1", "Lipseste Capul de gospodarie! @CapGosp", ""}));
    // Only the save done after DA wrote a row; the refused presses and the NU answer stored
    // nothing.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gospodar WHERE NUMEP = ?", {"NOU"}).toInt(), 1);
    // No queued answer is left over, so both confirmations were actually asked.
    EXPECT_EQ(scripted.pendingAnswers(), 0);
}

TEST_F(RegisterWindowTest, ModifyKeepsStoredValuesThatAreNotAmongTheEntries)
{
    const int64_t id = add("SAT", "5", "VECHI");
    // SCCLAD 25 and TIP ALTUL are not among the dialog's entries, and the remark is split over OBS
    // and OBS2, with a trailing space ending OBS.
    db->exec("UPDATE Gospodar SET SCCLAD = 25, TIP = 'ALTUL', OBS = ?, OBS2 = ? WHERE IDGOS = ?",
             {std::string(239, 'a') + " ", "b", id});
    window->Prepare();
    reg::TAddGosF& d = window->dialog();
    d.setDialogRunner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Modificare gospodarie");
        EXPECT_EQ(d.exemption(0)->currentText(), "25");
        EXPECT_EQ(d.TipEd()->currentText(), "ALTUL");
        // The dialog shows the two remark columns joined into one text with a single space between
        // them.
        EXPECT_EQ(d.Obs()->toPlainText(), QString(239, u'a') + " b");
        d.CapGosp()->setText("NOU");
        d.MemoreazaClick();
        return d.result();
    });
    window->EditGospodarie();
    const auto row = db->query("SELECT NUMEP, SCCLAD, TIP, OBS, OBS2 FROM Gospodar WHERE IDGOS = ?", {id});
    EXPECT_EQ(row.rows[0][0].toText(), "NOU");
    EXPECT_EQ(row.rows[0][1].toInt(), 25);
    EXPECT_EQ(row.rows[0][2].toText(), "ALTUL");
    // After saving, OBS holds the 239 letters without the trailing space and OBS2 holds "b";
    // SCCLAD and TIP keep their stored values.
    EXPECT_EQ(QString::fromStdString(row.rows[0][3].toText() + "|" + row.rows[0][4].toText()),
              QString(239, u'a') + "|b");
    EXPECT_EQ(selectedName(), "NOU");
    // The next add starts from the entries again.
    d.setDialogRunner([&](QDialog&) {
        // Values added to the combos for the modify session are dropped on the next add: four
        // exemption entries and two types.
        EXPECT_EQ(d.exemption(0)->count(), 4);
        EXPECT_EQ(d.TipEd()->count(), 2);
        return int(QDialog::Rejected);
    });
    window->AddGospodarie();
}

// With an empty list, modify and delete each show a balloon on the grid, SMDBGrid3, instead of
// opening anything, and no page can be opened.
TEST_F(RegisterWindowTest, ModifyAndDeleteNeedASelectedTaxpayer)
{
    window->Prepare();
    window->EditGospodarie();
    window->DelGospodarie();
    const auto p = scripted.problems();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "Nu aveti ce modifica!");
    EXPECT_EQ(p[0].controlName, "SMDBGrid3");
    EXPECT_EQ(p[1].text, "Nu aveti ce sterge!");
    EXPECT_EQ(p[1].controlName, "SMDBGrid3");
    // Pages are not reached through an empty list.
    EXPECT_FALSE(open(AssetPage::Pag1));
}

TEST_F(RegisterWindowTest, DeleteMovesToThePreviousRow)
{
    add("SAT", "1", "A");
    const int64_t b = add("SAT", "2", "B");
    const int64_t c = add("SAT", "3", "C");
    window->Prepare();
    ASSERT_TRUE(window->selectTaxpayer(c));
    // Four yes answers are queued under the delete title before the click, so every confirmation
    // the delete asks for is answered.
    for (int i = 0; i < 4; ++i)
        scripted.answerMessage(ui::ReplyDa, "Stergere gospodarie");
    window->DelGospodarie();
    EXPECT_EQ(shownNames(), QStringList({"A", "B"}));
    // Deleting the last row selects the row before it, and the taxpayer's Pag1 row is removed with
    // it.
    EXPECT_EQ(selectedName(), "B");
    EXPECT_EQ(count("Pag1", c), 0);
    ASSERT_TRUE(window->selectTaxpayer(db->scalar("SELECT IDGOS FROM Gospodar WHERE NUMEP = 'A'").toInt()));
    for (int i = 0; i < 4; ++i)
        scripted.answerMessage(ui::ReplyDa, "Stergere gospodarie");
    window->DelGospodarie();
    EXPECT_EQ(shownNames(), QStringList({"B"}));
    // Deleting the first row has no row before it, so the row after it is selected.
    EXPECT_EQ(selectedName(), "B") << "the first row deleted: the one after it";
    EXPECT_EQ(count("Gospodar", b), 1);
}

TEST_F(RegisterWindowTest, LeavingAPageWithUnsavedChangesAsks)
{
    const int64_t id = add("SAT", "1", "ION");
    window->Prepare();
    // List entry 1 is a heading and refuses selection; entry 0 is identification, and Pag1 sits at
    // row 2.
    EXPECT_FALSE(window->ListView1SelectItem(1)) << "the heading selects nothing";
    EXPECT_TRUE(window->ListView1SelectItem(TGospodarii::EntryOfBuildings()));
    EXPECT_EQ(window->pageControl()->currentWidget(), window->buildingsPage());
    ASSERT_TRUE(window->ListView1SelectItem(0));
    EXPECT_EQ(window->pageControl()->currentWidget(), window->IdentificareP());

    ASSERT_TRUE(open(AssetPage::Pag1));
    reg::AssetPageView* page = view(AssetPage::Pag1);
    EXPECT_EQ(window->pageControl()->currentWidget(), page);
    EXPECT_EQ(window->ListView1()->currentRow(), 2);
    EXPECT_TRUE(page->panel()->isHidden());
    // Typing marks the page as changed and shows its panel, named Modi1.
    typeInto(page->field("EC1ZA"), "1.5");
    EXPECT_FALSE(page->panel()->isHidden());
    EXPECT_EQ(page->panel()->objectName(), "Modi1");

    // NU: the value is dropped; coming back shows the stored one.
    scripted.answerMessage(ui::ReplyNu, "Date nememorate");
    // The NU answer is queued before the navigation and matched by title; the page is left, the
    // typed value is dropped, and reopening reloads the stored 0.
    ASSERT_TRUE(window->ListView1SelectItem(0));
    const auto asked = scripted.messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Ati facut modificari in pagina si nu le-ati memorat!\rDoriti sa le memorati?");
    EXPECT_EQ(asked[0].kind, ui::KindConfirmare);
    EXPECT_EQ(window->pageControl()->currentWidget(), window->IdentificareP());
    ASSERT_TRUE(open(AssetPage::Pag1));
    EXPECT_EQ(page->field("EC1ZA")->text(), "0");
    // Field EC1ZA is stored in column L1A of Pag1.
    EXPECT_EQ(db->scalar("SELECT L1A FROM Pag1 WHERE IDGOS = ?", {id}).toReal(), 0.0);

    // DA: saved before the next page shows.
    typeInto(page->field("EC1ZA"), "1.5");
    scripted.answerMessage(ui::ReplyDa, "Date nememorate");
    // With DA the page is saved before Pag7 shows, and the panel is hidden once nothing is
    // pending.
    ASSERT_TRUE(open(AssetPage::Pag7));
    EXPECT_EQ(db->scalar("SELECT L1A FROM Pag1 WHERE IDGOS = ?", {id}).toReal(), 1.5);
    EXPECT_TRUE(page->panel()->isHidden());

    // "Anuleaza modificarile" reloads the page.
    reg::AssetPageView* other = view(AssetPage::Pag7);
    typeInto(other->field("Alte3"), "4");
    other->cancelButton()->click();
    EXPECT_EQ(other->field("Alte3")->text(), "0");
    EXPECT_TRUE(other->panel()->isHidden());
    // "Memoreaza modificarile" saves it.
    typeInto(other->field("Alte3"), "4");
    other->saveButton()->click();
    EXPECT_EQ(db->scalar("SELECT LIN3 FROM Pag7 WHERE IDGOS = ?", {id}).toInt(), 4);
    EXPECT_TRUE(other->panel()->isHidden());
    EXPECT_EQ(scripted.pendingAnswers(), 0);
}

// A value refused on save gets a balloon on its field and keeps the panel open; leaving with DA
// tries the same save, is refused again, and the window stays on Pag5 with its list row, storing
// nothing.
TEST_F(RegisterWindowTest, RefusedValueKeepsTheUserOnThePage)
{
    const int64_t id = add("SAT", "1", "ION");
    window->Prepare();
    ASSERT_TRUE(open(AssetPage::Pag5));
    reg::AssetPageView* page = view(AssetPage::Pag5);
    typeInto(page->field("P30002"), "2500");
    page->saveButton()->click();
    auto p = scripted.problems();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "Capacitatea trebuie sa fie peste 3000 cmc!");
    EXPECT_EQ(p[0].controlName, "P30002");
    EXPECT_FALSE(page->panel()->isHidden());
    // Leaving with DA tries to save, is refused, and stays.
    scripted.clearRecords();
    scripted.answerMessage(ui::ReplyDa, "Date nememorate");
    EXPECT_FALSE(open(AssetPage::Pag6));
    EXPECT_EQ(window->currentPage(), AssetPage::Pag5);
    EXPECT_EQ(window->pageControl()->currentWidget(), page);
    EXPECT_EQ(window->ListView1()->currentRow(), TGospodarii::EntryOfPage(AssetPage::Pag5));
    // After clearRecords exactly one balloon is recorded, from the save tried during navigation.
    ASSERT_EQ(scripted.problems().size(), 1u);
    EXPECT_EQ(db->scalar("SELECT P30002 FROM Pag5 WHERE IDGOS = ?", {id}).toInt(), 0);
}

// With the year locked, every field on an opened page is read-only, so a typed key changes nothing
// and no panel appears.
TEST_F(RegisterWindowTest, LockedYearMakesPagesReadOnlyAndRefusesSaving)
{
    const int64_t id = add("SAT", "1", "ION");
    window->Prepare();
    lockYear(true);
    ASSERT_TRUE(open(AssetPage::Pag7));
    reg::AssetPageView* page = view(AssetPage::Pag7);
    for (int i = 0; i < page->fieldCount(); ++i)
        EXPECT_TRUE(page->field(i)->isReadOnly()) << i;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(page->field(0), &key);
    EXPECT_EQ(page->field(0)->text(), "0");
    EXPECT_TRUE(page->panel()->isHidden());

    // Locked by another workstation while the page was being edited.
    lockYear(false);
    // Reopening the page after unlocking makes the fields editable again.
    ASSERT_TRUE(open(AssetPage::Pag7));
    EXPECT_FALSE(page->field(0)->isReadOnly());
    typeInto(page->field("Alte1"), "9");
    // The lock is taken after typing, so the check happens at save time: an error message is
    // shown, the page is reloaded from the database, and the stored value stays 0.
    lockYear(true);
    page->saveButton()->click();
    const auto m = scripted.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "Modificare matricola");
    EXPECT_EQ(m[0].text, "Nu puteti modifica !\rAnuntati seful de retea sau lucrati la altceva!");
    EXPECT_EQ(m[0].kind, ui::KindEroare);
    EXPECT_EQ(page->field("Alte1")->text(), "0") << "the page is loaded again";
    EXPECT_TRUE(page->panel()->isHidden());
    EXPECT_EQ(db->scalar("SELECT LIN1 FROM Pag7 WHERE IDGOS = ?", {id}).toInt(), 0);
}

TEST_F(RegisterWindowTest, ClosingWithUnsavedChangesAsksUnlessTheYearIsLocked)
{
    const int64_t id = add("SAT", "1", "ION");
    window->Prepare();
    window->show();
    ASSERT_TRUE(open(AssetPage::Pag6));
    typeInto(view(AssetPage::Pag6)->field("VN11"), "2");
    scripted.answerMessage(ui::ReplyDa, "Date nememorate");
    // reject on a page with changes asks first; DA saves the value before the window closes.
    window->reject();
    EXPECT_EQ(db->scalar("SELECT VN11 FROM Pag6 WHERE IDGOS = ?", {id}).toInt(), 2);
    EXPECT_FALSE(window->isVisible());

    // Prepare runs again before the closed window is reused.
    window->Prepare();
    window->show();
    ASSERT_TRUE(open(AssetPage::Pag6));
    typeInto(view(AssetPage::Pag6)->field("VN11"), "3");
    lockYear(true);
    scripted.clearRecords();
    // With the year locked, closing asks nothing and drops the typed 3, so the stored value stays
    // 2.
    window->reject();
    EXPECT_TRUE(scripted.messages().empty());
    EXPECT_EQ(db->scalar("SELECT VN11 FROM Pag6 WHERE IDGOS = ?", {id}).toInt(), 2);
}

} // namespace
