// The windows of the codes, levies and debits on Qt's offscreen platform: the codes window with
// its dialog, the page of the year's operations with the levy dialog TFTaxe and the debit dialog
// TAddImpozit. Modal runs are replaced by runners that fill the fields and press the buttons.
#include "assessment/ui/taddimpozit.h"
#include "assessment/ui/taxe_an_page.h"
#include "platform/ui/text_rows_model.h"
#include "assessment/ui/tfclasificare.h"
#include "assessment/ui/tftaxe.h"
#include "platform/base/dates.h"

#include "support/qt_application.h"
#include "year_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace lirma;
using namespace lirma::assessment;
using lirma::test::YearFolderTest;
using What = ui::ScriptedInteraction::What;

namespace {

// An account value the codes dialog accepts for legal persons; it is stored and read back
// unchanged.
const QString kIban = QStringLiteral("RO49AAAA1B31007593840000");

// Only a key press is sent, with no release, delivered synchronously through sendEvent. The
// dialogs act on the press, which is what the Enter-to-save checks rely on.
void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// A runner that starts from "not confirmed", as a modal run does, then does `steps`.
template <class F> std::function<int(QDialog&)> runner(F steps)
{
    // A modal run that is closed without accepting reports Rejected, so the result is reset first.
    // A button clicked inside steps can then accept and change it. The value returned is what the
    // code under test sees as the outcome of exec.
    return [steps](QDialog& d) {
        d.setResult(QDialog::Rejected);
        steps(d);
        return d.result();
    };
}

// Collects the combo box items in order, so they can be compared with a QStringList.
QStringList entries(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// --- the codes window ---

class CodesWindowTest : public YearFolderTest {
protected:
    void SetUp() override
    {
        YearFolderTest::SetUp();
        // Created after the base SetUp because use() needs the database and counters that SetUp
        // opens.
        window = std::make_unique<TFClasificare>();
        window->use(*db, *counters);
        window->Prepare();
    }
    void TearDown() override
    {
        // The window goes before the base TearDown closes the database, so it never outlives the
        // data it reads.
        window.reset();
        YearFolderTest::TearDown();
    }
    std::string code(int64_t id, const char* column) { return cell("CODCL", "IDCOD", id, column); }

    std::unique_ptr<TFClasificare> window;
};

TEST_F(CodesWindowTest, AddModifyAndDeleteThroughTheWindow)
{
    EXPECT_EQ(window->windowTitle(), "Nomenclator Coduri clasificare bugetara");
    // A fresh data folder has twelve classification codes.
    ASSERT_EQ(window->model()->rowCount(), 12);
    TFAddCODCL& dialog = window->dialog();
    dialog.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(dialog.heading()->text(), "Adaugare creanta");
        EXPECT_FALSE(dialog.CreantaL()->isReadOnly());
        // Leading, trailing and repeated inner spaces are dropped on save: "  Taxa   piata " is
        // stored as "Taxa piata".
        dialog.CreantaL()->setText("  Taxa   piata ");
        dialog.TrezFL()->setText("21.02.02");
        EXPECT_EQ(dialog.TrezJL()->text(), "21.02.02"); // copied as typed
        dialog.TrezJL()->setText(kIban);
        dialog.MemoreazaButton()->click();
    }));
    window->AdaugaClick();
    EXPECT_TRUE(window->changed());
    ASSERT_EQ(window->model()->rowCount(), 13);
    // The first code added in a fresh folder takes id 13 from the counters, and the window selects
    // the new row.
    EXPECT_EQ(window->selectedId(), 13);
    EXPECT_EQ(code(13, "GRUPA"), "Taxa piata");
    EXPECT_EQ(code(13, "CODCLJ"), kIban.toStdString());
    // Codes added through the window are stored with TIP "T".
    EXPECT_EQ(code(13, "TIP"), "T");

    // When modifying, the name is read-only. Typing in TrezFL still copies into TrezJL, so the
    // legal-person account set to the IBAN is overwritten with 21.02.03, as the checks below show.
    dialog.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(dialog.heading()->text(), "Modificare creanta");
        EXPECT_TRUE(dialog.CreantaL()->isReadOnly());
        EXPECT_EQ(dialog.CreantaL()->text(), "Taxa piata");
        EXPECT_EQ(dialog.TrezFL()->text(), "21.02.02");
        EXPECT_EQ(dialog.TrezJL()->text(), kIban);
        dialog.TrezFL()->setText("21.02.03");
        dialog.MemoreazaButton()->click();
    }));
    window->ModificaClick();
    EXPECT_EQ(code(13, "CODCLF"), "21.02.03");
    EXPECT_EQ(code(13, "CODCLJ"), "21.02.03");
    EXPECT_EQ(window->selectedId(), 13);

    // Code 5 is one of those the window refuses to delete. An error message appears and the table
    // keeps all 13 rows.
    ASSERT_TRUE(window->selectId(5));
    window->StergeClick();
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, "Stergere creanta");
    EXPECT_EQ(scripted.messages()[0].text, "Nu aveti voie sa stergeti aceasta creanta!");
    EXPECT_EQ(scripted.messages()[0].kind, ui::KindEroare);
    EXPECT_EQ(count("CODCL"), 13);

    ASSERT_TRUE(window->selectId(13));
    // The queued reply answers the question with this exact text. "Nu" leaves the code in place;
    // the same question answered "Da" deletes it.
    scripted.answerMessage(ui::ReplyNu, "Sunteti sigur ca vreti sa stergeti creanta?!");
    window->StergeClick();
    EXPECT_EQ(count("CODCL"), 13);
    scripted.answerMessage(ui::ReplyDa, "Sunteti sigur ca vreti sa stergeti creanta?!");
    window->StergeClick();
    EXPECT_EQ(count("CODCL"), 12);
    EXPECT_EQ(window->model()->rowCount(), 12);
    EXPECT_TRUE(scripted.failures().isEmpty());
}

TEST_F(CodesWindowTest, ARefusedDialogStaysOpenAndStoresNothing)
{
    TFAddCODCL& dialog = window->dialog();
    // "psi" is refused as already present even though the list spells it "PSI", so the name
    // comparison ignores case. "RO00AAAA" is then refused as an account. Neither click accepts,
    // and Renunt closes the dialog, so nothing is stored.
    dialog.setDialogRunner(runner([&](QDialog& d) {
        dialog.CreantaL()->setText("psi");
        dialog.TrezFL()->setText("21.02");
        pressEnter(dialog.TrezJL()); // Enter in the last field presses "Memoreaza"
        EXPECT_EQ(d.result(), QDialog::Rejected);
        dialog.CreantaL()->setText("Taxa noua");
        dialog.TrezFL()->setText("RO00AAAA");
        dialog.MemoreazaButton()->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        dialog.RenuntButton()->click();
    }));
    window->AdaugaClick();
    const auto problems = scripted.problems();
    // Problems are recorded in the order they occur, each with the name of the field it points at.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, "Exista deja creanta in lista!!");
    EXPECT_EQ(problems[0].controlName, "CreantaL");
    EXPECT_EQ(problems[1].text, "Cont incorect!");
    EXPECT_EQ(problems[1].controlName, "TrezFL");
    EXPECT_FALSE(window->changed());
    EXPECT_EQ(count("CODCL"), 12);
}

TEST_F(CodesWindowTest, EmptyListTitleOrderAndEnterInTheGrid)
{
    ASSERT_TRUE(window->selectId(9)); // "Paza"
    // Sorting by a column heading keeps the same code selected. Sorting by the first column puts
    // "Concesionari" on top.
    window->TitleClick(0);
    EXPECT_EQ(window->model()->rows().front().cells[0], "Concesionari");
    EXPECT_EQ(window->selectedId(), 9);
    window->TitleClick(2);
    EXPECT_EQ(window->selectedId(), 9);

    int shown = 0;
    // The runner only counts runs. Enter in the grid opens the modify dialog exactly once.
    window->dialog().setDialogRunner(runner([&](QDialog&) { ++shown; }));
    pressEnter(window->grid());
    EXPECT_EQ(shown, 1);

    // With the table emptied and reloaded, modify and delete each report a problem on the grid
    // instead of opening the dialog, so the run count stays 1.
    db->exec("DELETE FROM CODCL");
    window->Prepare();
    window->ModificaClick();
    window->StergeClick();
    const auto problems = scripted.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, "Nu aveti ce modifica!");
    EXPECT_EQ(problems[0].controlName, "SMDBGrid1");
    EXPECT_EQ(problems[1].text, "Nu aveti ce sterge!");
    EXPECT_EQ(shown, 1);
}

// --- the page of the year's operations ---

class YearPageTest : public YearFolderTest {
protected:
    void SetUp() override
    {
        YearFolderTest::SetUp();
        // The default zone "C" comes from the administrator values and becomes the starting zone
        // of the debit dialog's land panels.
        admin.setText(QString::fromLatin1(core::admin_names::ZonaImplicita), "C");
        page = std::make_unique<TaxeAnPage>(*db, *counters, admin);
        // The codes opener returns false, so the codes button never opens a window unless a test
        // replaces it.
        page->setCodesOpener([] { return false; });
        page->setTaxpayer(owner);
    }
    void TearDown() override
    {
        page.reset();
        YearFolderTest::TearDown();
    }
    // TFTaxe::Shared returns one dialog for all uses. A runner stays on it until replaced, so each
    // test sets its own before opening it.
    TFTaxe& levy() { return TFTaxe::Shared(); }
    TAddImpozit& debit() { return page->debitDialog(); }
    // at() throws on a row index past the end instead of reading out of range.
    QStringList levyCells(int row) { return page->leviesModel()->rows().at(size_t(row)).cells; }
    QStringList debitCells(int row) { return page->debitsModel()->rows().at(size_t(row)).cells; }

    core::AdminValues admin;
    std::unique_ptr<TaxeAnPage> page;
};

TEST_F(YearPageTest, LevyAddedModifiedAndDeleted)
{
    // With no levy selected, modify and delete start disabled.
    EXPECT_FALSE(page->EditTaxa()->isEnabled());
    EXPECT_FALSE(page->DelTaxa()->isEnabled());
    // The date of new levies defaults to this day, 17 May 2024 here, whatever the machine clock
    // says.
    page->setToday(QDate(2024, 5, 17)); // the session's day, not the machine's
    levy().setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(levy().windowTitle(), "Taxe / Amenzi");
        EXPECT_EQ(levy().titleLine()->text(), "Adaugare Taxa / Amenda");
        EXPECT_EQ(entries(levy().CreantaBox()), LevyNames(*db));
        EXPECT_EQ(levy().CreantaBox()->currentIndex(), 0);
        EXPECT_EQ(levy().DINDATA()->date(), QDate(2024, 5, 17));
        EXPECT_EQ(levy().Suma()->text(), "0");
        EXPECT_EQ(levy().DOCJUS()->text(), "");
        levy().CreantaBox()->setCurrentText("Iluminat");
        levy().DINDATA()->setDate(QDate(2024, 4, 2));
        levy().Nr()->setText("12");
        // Repeated spaces are collapsed on save while quotes and apostrophes are kept, as the
        // stored row below shows.
        levy().DOCJUS()->setText("Decizia \"3\"  din  'martie'");
        levy().Suma()->setText("100");
        // Enter in the reduction field saves, as a click on the save button would.
        pressEnter(levy().Reduc()); // Enter in "Reducere" presses "&Memoreaza"
    }));
    page->AddTaxaClick();
    ASSERT_EQ(page->leviesModel()->rowCount(), 1);
    EXPECT_EQ(levyCells(0),
              (QStringList{"Iluminat", "02.04.2024", "12", "Decizia \"3\" din 'martie'", "100", "0", "0"}));
    const int64_t id = page->selectedLevy();
    // The first levy takes 501, the IDDAT counter value set by the fixture.
    EXPECT_EQ(id, 501);
    EXPECT_TRUE(page->EditTaxa()->isEnabled());
    EXPECT_TRUE(page->DelTaxa()->isEnabled());

    // A second levy: the number is kept from the last one typed.
    levy().setDialogRunner(runner([&](QDialog&) {
        // The dialog keeps the last number typed but resets the amount to 0. This levy has arrears
        // of 40 only.
        EXPECT_EQ(levy().Nr()->text(), "12");
        EXPECT_EQ(levy().Suma()->text(), "0");
        levy().CreantaBox()->setCurrentText("PSI");
        levy().Rest()->setText("40");
        levy().MemoreazaButton()->click();
    }));
    page->AddTaxaClick();
    ASSERT_EQ(page->leviesModel()->rowCount(), 2);

    ASSERT_TRUE(page->selectLevy(id));
    levy().setDialogRunner(runner([&](QDialog&) {
        // The heading text is checked exactly as the dialog writes it.
        EXPECT_EQ(levy().titleLine()->text(), "Modifcare Taxa / Amenda");
        EXPECT_EQ(levy().CreantaBox()->currentText(), "Iluminat");
        EXPECT_EQ(levy().DINDATA()->date(), QDate(2024, 4, 2));
        EXPECT_EQ(levy().Suma()->text(), "100");
        levy().Suma()->setText("150");
        levy().MemoreazaButton()->click();
    }));
    page->EditTaxaClick();
    // With nothing paid, SUMA and SUMA2 both take the new amount of 150.
    EXPECT_EQ(number("Datorii", "IDDAT", id, "SUMA"), 150);
    EXPECT_EQ(number("Datorii", "IDDAT", id, "SUMA2"), 150);
    EXPECT_EQ(page->selectedLevy(), id);

    ASSERT_TRUE(page->selectLevy(id));
    scripted.answerMessage(ui::ReplyDa, "Sunteti sigur ca vreti sa stergeti taxa/amenda?");
    page->DelTaxaClick();
    EXPECT_EQ(page->leviesModel()->rowCount(), 1);
    // rowOf gives -1 once the id is no longer in the model.
    EXPECT_EQ(page->leviesModel()->rowOf(id), -1);
    EXPECT_TRUE(scripted.failures().isEmpty());
}

TEST_F(YearPageTest, RefusalsOfTheLevyDialog)
{
    // Removing every TIP "T" code leaves the levy name list empty. Saving is then refused with a
    // problem on the name box.
    db->exec("DELETE FROM CODCL WHERE TIP = ?", {"T"});
    levy().setDialogRunner(runner([&](QDialog& d) {
        EXPECT_EQ(levy().CreantaBox()->count(), 0);
        levy().Suma()->setText("10");
        levy().MemoreazaButton()->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        levy().RenuntButton()->click();
    }));
    page->AddTaxaClick();
    // One code is inserted so the list is no longer empty for the next refusals.
    db->exec("INSERT INTO CODCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, ?, ?)",
             {40, "Amenzi", "21.01", "21.01", "T"});
    levy().setDialogRunner(runner([&](QDialog& d) {
        // A current amount of 10 with arrears of 5 is refused on the reduction field. Both amounts
        // 0 and a current amount of -10 each give the message "Nu ati trecut nici o suma!", hence
        // two such messages.
        levy().Suma()->setText("10");
        levy().Rest()->setText("5");
        levy().MemoreazaButton()->click();
        levy().Suma()->setText("0");
        levy().Rest()->setText("0");
        levy().MemoreazaButton()->click();
        levy().Suma()->setText("-10");
        levy().MemoreazaButton()->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        levy().RenuntButton()->click();
    }));
    page->AddTaxaClick();
    const auto problems = scripted.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, "Lipseste denumirea creantei!");
    EXPECT_EQ(problems[0].controlName, "CreantaBox");
    EXPECT_EQ(problems[1].text, "Nu puteti adauga si Curent si Restanta simultan!");
    EXPECT_EQ(problems[1].controlName, "Reduc");
    EXPECT_EQ(scripted.messageTexts(), (QStringList{"Nu ati trecut nici o suma!", "Nu ati trecut nici o suma!"}));
    EXPECT_EQ(scripted.messages()[0].title, "Adaugare creanta");
    // None of the refused saves stored a levy.
    EXPECT_EQ(count("Datorii"), 0);
}

TEST_F(YearPageTest, PaidLeviesAndANameNoLongerAmongTheCodes)
{
    // SUMA 80 against SUMA2 100 means 20 already paid; the dialog shows the 80 still due.
    putLevy(901, owner.idgos, "Iluminat", 80, 100, 0, 0); // 20 paid
    putLevy(902, owner.idgos, "Taxa veche", 30, 30, 0, 0);
    page->setTaxpayer(owner);

    ASSERT_TRUE(page->selectLevy(901));
    levy().setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(levy().Suma()->text(), "80"); // what is still due
        levy().CreantaBox()->setCurrentText("PSI");
        levy().MemoreazaButton()->click();
    }));
    // A change of group on a levy with a receipt is refused with a message, and GRUPA stays
    // "Iluminat".
    page->EditTaxaClick();
    EXPECT_EQ(scripted.messageTexts(),
              QStringList{"Aveti taiata chitanta pe aceasta taxa/amenda!\rNu puteti sa-i modificati Grupa!"});
    EXPECT_EQ(cell("Datorii", "IDDAT", 901, "GRUPA"), "Iluminat");

    scripted.clearRecords();
    // Deleting the same partly paid levy is refused too, so both rows remain.
    page->DelTaxaClick();
    EXPECT_EQ(scripted.messageTexts(),
              QStringList{"Aveti taiata chitanta pe aceasta taxa/amenda!\rNu puteti s-o stergeti!"});
    EXPECT_EQ(count("Datorii"), 2);

    // The stored name stays an entry of its own and is kept when saved again.
    ASSERT_TRUE(page->selectLevy(902));
    levy().setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(levy().CreantaBox()->currentText(), "Taxa veche");
        // A stored name that is not among the codes is added as an extra entry after the code
        // names and stays selected. Saving keeps it as GRUPA.
        EXPECT_EQ(entries(levy().CreantaBox()), LevyNames(*db) << "Taxa veche");
        levy().Suma()->setText("35");
        levy().MemoreazaButton()->click();
    }));
    page->EditTaxaClick();
    EXPECT_EQ(cell("Datorii", "IDDAT", 902, "GRUPA"), "Taxa veche");
    EXPECT_EQ(number("Datorii", "IDDAT", 902, "SUMA"), 35);

    // "Coduri clasificare" fills the list again and keeps the chosen name.
    page->setCodesOpener([this] {
        db->exec("INSERT INTO CODCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, ?, ?)",
                 {41, "Amenzi", "21.01", "21.01", "T"});
        return true;
    });
    levy().setDialogRunner(runner([&](QDialog&) {
        levy().CreantaBox()->setCurrentText("Paza");
        levy().CoduriButton()->click();
        EXPECT_TRUE(entries(levy().CreantaBox()).contains("Amenzi"));
        EXPECT_EQ(levy().CreantaBox()->currentText(), "Paza");
        levy().RenuntButton()->click();
    }));
    // The run ends with Renunt, so the count of levies stays 2.
    page->AddTaxaClick();
    EXPECT_EQ(count("Datorii"), 2);
}

TEST_F(YearPageTest, DebitAddedShownModifiedAndDeleted)
{
    EXPECT_FALSE(page->EditDeb()->isEnabled());
    debit().setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(debit().windowTitle(), "Impozite");
        EXPECT_EQ(debit().titleLine()->text(), "Adaugare Debit");
        // Both land zone boxes start at the administrator's default zone "C".
        EXPECT_EQ(debit().Zona3()->currentText(), "C"); // the default zone
        EXPECT_EQ(debit().Zona4()->currentText(), "C");
        debit().ImpozitBox()->setCurrentText("Impozit pe mijloace de transport");
        // Panel 3 is the vehicle panel.
        EXPECT_EQ(debit().panels()->currentIndex(), 3);
        debit().CategBox()->setCurrentText("Vanzare");
        // For a sale the number is marked "BS"; a building purchase, checked later, shows "BD".
        EXPECT_EQ(debit().NrKind()->text(), "BS");
        // Vehicle item 44 shows both the capacity and the count fields.
        debit().ITMCategBox()->setCurrentIndex(44);
        EXPECT_FALSE(debit().Capac()->isHidden());
        EXPECT_FALSE(debit().BucE()->isHidden());
        debit().Capac()->setText("5000");
        debit().BucE()->setText("2");
        debit().Nr()->setText("8");
        debit().DINDATA()->setDate(QDate(2024, 3, 15));
        debit().DOCJUS()->setText("Contract 'vanzare'");
        debit().SUMA()->setText("150");
        // Enter in the amount field saves.
        pressEnter(debit().SUMA()); // Enter in "Valoare debit" presses "&Memoreaza"
    }));
    page->AddDebClick();
    ASSERT_EQ(page->debitsModel()->rowCount(), 1);
    // A sale is listed and stored with a negative amount: 150 typed becomes -150.
    EXPECT_EQ(debitCells(0), (QStringList{"8", "15.03.2024", "Impozit pe mijloace de transport", "Vanzare", "-150",
                                          "Contract 'vanzare'"}));
    const int64_t id = page->selectedDebit();
    // The first debit takes 71, the IDDEB counter value set by the fixture.
    EXPECT_EQ(id, 71);
    EXPECT_EQ(cell("Debit", "IDDEB", id, "PENDATA"), "2024-05-01");
    // Item 44 is stored as the vehicle page column TRAC2, with its count of 2 in VAL2.
    EXPECT_EQ(cell("Debit", "IDDEB", id, "CAMP1"), "TRAC2");
    EXPECT_EQ(cell("Debit", "IDDEB", id, "VAL2"), "2");
    EXPECT_TRUE(page->EditDeb()->isEnabled());

    debit().setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(debit().titleLine()->text(), "Modifica debit");
        EXPECT_EQ(debit().SUMA()->text(), "150");
        EXPECT_EQ(debit().ITMCategBox()->currentIndex(), 44);
        EXPECT_EQ(debit().Capac()->text(), "5000");
        EXPECT_EQ(debit().BucE()->text(), "2");
        EXPECT_EQ(debit().CategBox()->currentText(), "Vanzare");
        debit().SUMA()->setText("170");
        debit().MemoreazaButton()->click();
    }));
    page->EditDebClick();
    // A modification with nothing collected sets both the initial amount and the remainder, to
    // -170 for this sale.
    EXPECT_EQ(number("Debit", "IDDEB", id, "SUMAINI"), -170);
    EXPECT_EQ(number("Debit", "IDDEB", id, "SUMAC"), -170);

    // A collected debit is modified only after the question.
    db->exec("UPDATE Debit SET SUMAINI = 200, SUMAC = 150, CATEG = ? WHERE IDDEB = ?", {"Majorare", id});
    debit().setDialogRunner(runner([&](QDialog&) {
        debit().SUMA()->setText("300");
        debit().MemoreazaButton()->click();
    }));
    // Answered "Nu", the question leaves the amount at 200. Answered "Da", 300 is stored and the
    // remainder moves by the same 100: 150 + 100 = 250, so the 50 collected is kept.
    scripted.answerMessage(ui::ReplyNu, "La acest debit s-a taiat chitanta/OP/N.C.!");
    page->EditDebClick();
    EXPECT_EQ(number("Debit", "IDDEB", id, "SUMAINI"), 200);
    scripted.answerMessage(ui::ReplyDa, "La acest debit s-a taiat chitanta/OP/N.C.!");
    page->EditDebClick();
    EXPECT_EQ(number("Debit", "IDDEB", id, "SUMAINI"), 300);
    EXPECT_EQ(number("Debit", "IDDEB", id, "SUMAC"), 250);

    scripted.clearRecords();
    // Deletion is refused while the remainder differs from the initial amount.
    page->DelDebClick();
    EXPECT_EQ(scripted.messageTexts(),
              QStringList{"La debitul selectat s-a operat o incasare!\rAnulati mai intai chitanta sau N.C.!"});
    // Making the remainder equal to the initial amount removes the collection, so deletion goes
    // ahead once confirmed.
    db->exec("UPDATE Debit SET SUMAC = SUMAINI WHERE IDDEB = ?", {id});
    scripted.answerMessage(ui::ReplyDa, "Doriti sa stergem debitul selectat?");
    page->DelDebClick();
    EXPECT_EQ(count("Debit"), 0);
    // With no debit left, modify is disabled again.
    EXPECT_FALSE(page->EditDeb()->isEnabled());
    EXPECT_TRUE(scripted.failures().isEmpty());
}

TEST_F(YearPageTest, DebitDialogPanelsAndRefusals)
{
    TAddImpozit& d = debit();
    d.Reset("C");
    d.ImpozitBox()->setCurrentText("Impozit pe cladiri");
    d.CategBox()->setCurrentText("Cumparare");
    // Panel 0 is buildings. The explanation field is shown for a purchase and hidden for
    // "Majorare".
    EXPECT_EQ(d.panels()->currentIndex(), 0);
    EXPECT_FALSE(d.CladExplic()->isHidden());
    EXPECT_EQ(d.NrKind()->text(), "BD");
    d.CategBox()->setCurrentText("Majorare");
    EXPECT_TRUE(d.CladExplic()->isHidden());
    d.CategBox()->setCurrentText("Vanzare");

    d.ImpozitBox()->setCurrentText("Impozit pe teren intravilan");
    EXPECT_EQ(d.panels()->currentIndex(), 1);
    // Land category 0 is measured in square metres and category 2 in hectares.
    d.TICategBox()->setCurrentIndex(0);
    EXPECT_EQ(d.Supraf3Unit()->text(), "mp");
    d.TICategBox()->setCurrentIndex(2);
    EXPECT_EQ(d.Supraf3Unit()->text(), "ha");
    d.ImpozitBox()->setCurrentText("Impozit pe teren extravilan");
    EXPECT_EQ(d.panels()->currentIndex(), 2);
    d.ImpozitBox()->setCurrentText("Impozit pe mijloace de transport");
    // Item 47 takes total tdw and no count, while item 13 takes only a count, with no capacity.
    d.ITMCategBox()->setCurrentIndex(47); // Vapoare
    EXPECT_EQ(d.CapacUnit()->text(), "total tdw");
    EXPECT_TRUE(d.BucE()->isHidden());
    d.ITMCategBox()->setCurrentIndex(13); // a car band: a count only
    EXPECT_TRUE(d.Capac()->isHidden());
    EXPECT_FALSE(d.BucE()->isHidden());

    // The zone of the administrator window; extra-muros land has no zone E.
    d.Reset("E");
    EXPECT_EQ(d.Zona3()->currentText(), "E");
    EXPECT_EQ(d.Zona4()->currentText(), "A");

    struct Case {
        const char* group;
        const char* category;
        int item;
        const char* quantity;
        const char* amount;
        const char* balloon; // "" for the message of buildings
        const char* field;
    };
    // Each case must be refused. An empty balloon means the refusal comes as an error message
    // titled for building purchases and sales rather than as a problem on a field.
    const std::vector<Case> cases = {
        {"Impozit pe cladiri", "Vanzare", 0, "0", "10", "", ""},
        {"Impozit pe teren intravilan", "Cumparare", 1, "0", "10", "Lipseste Suprafata!", "Supraf3"},
        {"Impozit pe mijloace de transport", "Cumparare", 0, "0", "10", "Lipseste Capacitatea!", "Capac"},
        {"Impozit pe mijloace de transport", "Cumparare", 13, "0", "10", "Lipseste Cantitatea (buc.)!", "BucE"},
        {"Impozit pe teren extravilan", "Taxa", 1, "0", "-3", "Valoarea Impozitului (Debitului) nu poate fi negativa!",
         "SUMA"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.group);
        // Records are cleared and the dialog reset for each case, so only this case's refusal is
        // counted.
        scripted.clearRecords();
        d.Reset("A");
        d.ImpozitBox()->setCurrentText(k.group);
        d.CategBox()->setCurrentText(k.category);
        // Both item boxes are set, but only the one on the panel of the chosen group is read when
        // saving.
        d.TICategBox()->setCurrentIndex(k.item);
        d.ITMCategBox()->setCurrentIndex(k.item);
        // Only the land area is typed. Capacity and count stay as Reset left them, which gives the
        // missing-capacity and missing-count refusals of the vehicle cases.
        d.Supraf3()->setText(k.quantity);
        d.SUMA()->setText(k.amount);
        // MemoreazaClick is called without a modal run, so the result is reset by hand to see
        // whether it accepts.
        d.setResult(QDialog::Rejected);
        d.MemoreazaClick();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        if (*k.balloon) {
            ASSERT_EQ(scripted.problems().size(), 1u);
            EXPECT_EQ(scripted.problems()[0].text, k.balloon);
            EXPECT_EQ(scripted.problems()[0].controlName, k.field);
        } else {
            ASSERT_EQ(scripted.messages().size(), 1u);
            EXPECT_EQ(scripted.messages()[0].title, "Cumparari/Vanzari Cladiri");
            EXPECT_EQ(scripted.messages()[0].kind, ui::KindEroare);
        }
    }
    // The tax, the category and the number stay for the next debit; the amounts do not.
    d.Nr()->setText("31");
    d.ImpozitBox()->setCurrentText("Impozit pe teren extravilan");
    d.CategBox()->setCurrentText("Reducere");
    d.SUMA()->setText("44");
    d.DOCJUS()->setText("x");
    // The 4 March 2025 date falls after the assessed year, so Reset defaults the date to that
    // year's last day, 31 December 2024.
    d.setToday(QDate(2025, 3, 4)); // after the year: its last day
    d.Reset("A");
    EXPECT_EQ(d.Nr()->text(), "31");
    EXPECT_EQ(d.ImpozitBox()->currentText(), "Impozit pe teren extravilan");
    EXPECT_EQ(d.CategBox()->currentText(), "Reducere");
    EXPECT_EQ(d.SUMA()->text(), "0");
    EXPECT_EQ(d.DOCJUS()->text(), "");
    EXPECT_EQ(d.DINDATA()->date(), QDate(2024, 12, 31));
}

} // namespace
