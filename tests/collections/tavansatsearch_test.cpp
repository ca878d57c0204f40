// The debtor search window on the offscreen platform: filters as typed, sorting by the titles
// keeping the selected taxpayer, the keys that choose and close, the balloon of an empty list,
// "Pastreaza ultima cautare", the re-entrance guard, and the "Incasari" loop with a stand-in
// for the collections window.
#include "collections/ui/tavansatsearch.h"

#include "db/setting_keys.h"
#include "platform/base/edition.h"
#include "debtor_support.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace lirma;
using namespace lirma::collections;
using lirma::test::DebtorFolderTest;
using lirma::ui::ScriptedInteraction;

namespace {

// QLineEdit::setText does not emit textEdited, so the signal is emitted here by hand to run the
// window's handlers as typing would.
void typeInto(QLineEdit* e, const QString& value)
{
    e->setText(value);
    emit e->textEdited(value);
}

void press(QWidget* w, int key)
{
    // Only the key press is sent, and sendEvent delivers it before returning.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

class SearchWindowTest : public DebtorFolderTest {
protected:
    void SetUp() override
    {
        DebtorFolderTest::SetUp();
        // Taxpayer 1 owes 700000 + 550000 = 1250000. Taxpayer 2 has a levy of 45 with 5 that the
        // window does not take off. Taxpayers 3 and 4 owe nothing, and only taxpayer 4 is
        // JURIDICA.
        addTaxpayer(1, "VALEA MARE", "101", "POPESCU ION", "1800101123456", "PRINCIPALA", "20");
        addTaxpayer(2, "POIANA", "12", "ION VASILE", "2800101123456", "SCOLII", "3");
        addTaxpayer(3, "POIANA", "7", "O'BRIEN ANA", "1810202000000", "PRINCIPALA", "5A");
        addTaxpayer(4, "POIANA", "8", "100% SRL", "RO123", "SCOLII", "BLOC 1", "JURIDICA");
        addGroup(1, "Impozit pe cladiri", 700000);
        addGroup(1, "Impozit auto", 550000);
        addLevy(2, "Salubritate", 45, 5);
        list = std::make_unique<DebtorList>(*db, folders);
        list->PrepareDebtorList();
        window = std::make_unique<TAvansatSearch>(*list, *settings);
        window->Prepare();
    }
    void TearDown() override
    {
        // The window is destroyed before the list it was built on.
        window.reset();
        list.reset();
        DebtorFolderTest::TearDown();
    }
    std::vector<int64_t> shown() const
    {
        std::vector<int64_t> out;
        for (const DebtorRow& r : window->rows())
            out.push_back(r.IDGOS);
        return out;
    }
    // −1 stands for no selected row.
    int64_t selectedId() const { return window->selected() ? window->selected()->IDGOS : -1; }
    void select(int64_t idgos)
    {
        for (size_t i = 0; i < window->rows().size(); ++i)
            if (window->rows()[i].IDGOS == idgos)
                window->Grid()->selectRow(int(i));
        // The assertion fails when idgos is not among the shown rows, because nothing gets
        // selected.
        ASSERT_EQ(selectedId(), idgos);
    }

    std::unique_ptr<DebtorList> list;
    std::unique_ptr<TAvansatSearch> window;
};

TEST_F(SearchWindowTest, OpensOrderedByNameWithDebts)
{
    EXPECT_EQ(window->windowTitle(), "Incasari");
    // Rows are ordered by name: "100% SRL", "ION VASILE", "O'BRIEN ANA", "POPESCU ION". The first
    // row is selected.
    EXPECT_EQ(shown(), (std::vector<int64_t>{4, 2, 3, 1}));
    EXPECT_EQ(selectedId(), 4);
    const auto* model = window->Grid()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Localitatea", "ROL", "Numele si prenumele", "CNP", "Strada", "Adresa",
                                   "Forma juridica", "Restanta"}));
    // The debt over a million is shown whole in a column wide enough for it.
    const int debtColumn = int(DebtorColumn::Tdator);
    // Row 3 is taxpayer 1, whose two groups add up to 1250000.
    EXPECT_EQ(model->index(3, debtColumn).data().toString(), "1250000");
    // A levy's arrears as the balance shows them (REST), its reduction not taken off.
    EXPECT_EQ(model->index(1, debtColumn).data().toString(), "45");
    const QFontMetrics fm = window->Grid()->fontMetrics();
    EXPECT_GE(window->Grid()->columnWidth(debtColumn), fm.horizontalAdvance(QStringLiteral("999999999999")));
    EXPECT_EQ(window->SatCombo()->itemText(0), db::AnyVillage());
    // Each combo holds three items: its first item plus the two distinct values. For the village
    // combo the first item is the any-village entry.
    EXPECT_EQ(window->SatCombo()->count(), 3);
    EXPECT_EQ(window->StradaCombo()->count(), 3);
}

TEST_F(SearchWindowTest, FiltersNarrowAsTypedAndKeepTheSelection)
{
    select(2);
    // Typed text is turned to capitals. "ION" matches two names, shown in name order, and the
    // selected taxpayer 2 stays selected.
    typeInto(window->NumeEd(), "ion");
    EXPECT_EQ(window->NumeEd()->text(), "ION");
    EXPECT_EQ(shown(), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(selectedId(), 2);
    typeInto(window->NumeEd(), "O'B");
    EXPECT_EQ(shown(), (std::vector<int64_t>{3}));
    EXPECT_EQ(selectedId(), 3);
    typeInto(window->NumeEd(), "");
    window->SatCombo()->setCurrentIndex(window->SatCombo()->findText("POIANA"));
    // Filters combine: the village POIANA together with JURIDICA leaves only taxpayer 4.
    window->TipCombo()->setCurrentIndex(window->TipCombo()->findText("JURIDICA"));
    EXPECT_EQ(shown(), (std::vector<int64_t>{4}));
    window->TipCombo()->setCurrentIndex(0);
    // The POIANA filter is still on, so the CNP "18" leaves taxpayer 3 even though taxpayer 1's
    // CNP also starts with 18.
    typeInto(window->CNPEd(), "18");
    EXPECT_EQ(shown(), (std::vector<int64_t>{3}));
    typeInto(window->CNPEd(), "");
    // Within POIANA, the address "3" matches only taxpayer 2's "3".
    typeInto(window->AdresaEd(), "3");
    EXPECT_EQ(shown(), (std::vector<int64_t>{2}));
    window->SatCombo()->setCurrentIndex(0);
    // Once every village is allowed again, "5" still matches the "5A" of taxpayer 3.
    typeInto(window->AdresaEd(), "5");
    EXPECT_EQ(shown(), (std::vector<int64_t>{3}));
    // An exact address match rejects "5A" for "5", so nothing is left.
    window->AdresaExacta()->setChecked(true);
    EXPECT_TRUE(shown().empty());
    window->AdresaExacta()->setChecked(false);
    typeInto(window->AdresaEd(), "");
    // The role field takes digits only and finds the role as typed.
    typeInto(window->ROLEd(), "12");
    // "12" does not match taxpayer 1's role "101".
    EXPECT_EQ(shown(), (std::vector<int64_t>{2}));
}

TEST_F(SearchWindowTest, TitlesSortKeepingTheSelectedTaxpayer)
{
    select(3);
    const auto click = [&](DebtorColumn c) { emit window->Grid()->horizontalHeader()->sectionClicked(int(c)); };
    // Roles sort as numbers: 7, 8, 12, 101. Taxpayer 3 stays selected after the reorder.
    click(DebtorColumn::Rol);
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 4, 2, 1})); // 7, 8, 12, 101
    EXPECT_EQ(selectedId(), 3);
    click(DebtorColumn::Adresa);
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 4, 2, 1})); // 5A and BLOC 1 as 0, then 3, 20
    EXPECT_EQ(selectedId(), 3);
    click(DebtorColumn::Tdator);
    // The debts 0, 0, 45 and 1250000 keep the earlier order for the two taxpayers tied at zero.
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 4, 2, 1}));
    click(DebtorColumn::Satul);
    // POIANA sorts before VALEA MARE, so taxpayer 1 comes last.
    EXPECT_EQ(shown().back(), 1);
    EXPECT_EQ(selectedId(), 3);
    // The order stays while filtering.
    typeInto(window->NumeEd(), "I");
    EXPECT_EQ(window->sortColumn(), std::optional<DebtorColumn>(DebtorColumn::Satul));
    EXPECT_EQ(shown().back(), 1);
}

TEST_F(SearchWindowTest, KeysChooseAndClose)
{
    struct Case {
        const char* what;
        std::function<void(TAvansatSearch&)> act;
    };
    const std::vector<Case> cases = {
        {"Enter in the grid", [](TAvansatSearch& w) { press(w.Grid(), Qt::Key_Return); }},
        {"keypad Enter in the name field", [](TAvansatSearch& w) { press(w.NumeEd(), Qt::Key_Enter); }},
        {"Enter in the role field", [](TAvansatSearch& w) { press(w.ROLEd(), Qt::Key_Return); }},
        {"the button", [](TAvansatSearch& w) { w.AlesBut()->click(); }},
        {"a double-click", [](TAvansatSearch& w) { emit w.Grid()->doubleClicked(w.Grid()->currentIndex()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prepare and a zeroed result bring the window back to the same starting state for each of
        // the five ways of choosing.
        window->Prepare();
        window->setResult(0);
        select(2);
        c.act(*window);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        ASSERT_TRUE(window->chosen());
        // The chosen taxpayer carries its id, village and role.
        EXPECT_EQ(window->chosen()->IDGOS, 2);
        EXPECT_EQ(window->chosen()->SATUL, "POIANA");
        EXPECT_EQ(window->chosen()->ROL, "12");
    }
    window->Prepare();
    window->setResult(-1);
    // Escape rejects the window and leaves no chosen taxpayer.
    press(window->NumeEd(), Qt::Key_Escape);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->chosen());
}

TEST_F(SearchWindowTest, EmptyListGivesTheBalloon)
{
    typeInto(window->NumeEd(), "NIMENI");
    ASSERT_TRUE(shown().empty());
    window->setResult(-1);
    press(window->NumeEd(), Qt::Key_Return);
    window->AlesBut()->click();
    // With nothing to choose, neither Return nor the button closes the window, so the result stays
    // at −1. Each attempt reports a problem attached to the grid, two in all.
    EXPECT_EQ(window->result(), -1);
    EXPECT_FALSE(window->chosen());
    const auto problems = ui.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, "Nu ati ales nimic!");
    EXPECT_EQ(problems[0].control, window->Grid());
}

TEST_F(SearchWindowTest, LastSearchKeptOnlyWhenAsked)
{
    typeInto(window->NumeEd(), "ION");
    window->TitleClick(int(DebtorColumn::Rol));
    select(1);
    window->Choose();
    // Not kept: every filter cleared, the order by name again, the last choice selected.
    window->Prepare();
    EXPECT_TRUE(window->NumeEd()->text().isEmpty());
    EXPECT_EQ(shown(), (std::vector<int64_t>{4, 2, 3, 1}));
    EXPECT_EQ(selectedId(), 1);

    window->PastreazaCheck()->setChecked(true);
    typeInto(window->NumeEd(), "ION");
    window->SatCombo()->setCurrentIndex(window->SatCombo()->findText("POIANA"));
    select(2);
    window->Choose();
    // With the box checked, the name filter, the village and the selection come back, so only
    // taxpayer 2 is shown.
    window->Prepare();
    EXPECT_EQ(window->NumeEd()->text(), "ION");
    EXPECT_EQ(window->SatCombo()->currentText(), "POIANA");
    EXPECT_EQ(shown(), (std::vector<int64_t>{2}));
    EXPECT_EQ(selectedId(), 2);
}

TEST_F(SearchWindowTest, ChangesDuringARebuildGiveOneMoreRebuild)
{
    const int before = window->rebuilds();
    bool changed = false;
    // The hook runs inside a rebuild. Only the first call types, so the rebuilds it causes do not
    // type again.
    window->setRebuildHook([&] {
        if (!changed) {
            changed = true;
            // Two changes arrive while the list is being read.
            typeInto(window->NumeEd(), "IO");
            typeInto(window->NumeEd(), "ION");
        }
    });
    typeInto(window->CNPEd(), "2");
    // The two edits typed during the rebuild lead to one more rebuild, not two.
    EXPECT_EQ(window->rebuilds() - before, 2);
    // The list follows the last state of every field.
    EXPECT_EQ(shown(), (std::vector<int64_t>{2}));
}

TEST_F(SearchWindowTest, ButtonsOfPaymentsWithoutDebit)
{
    // A window built without actions has both buttons disabled.
    EXPECT_FALSE(window->FaraDebitBut()->isEnabled());
    EXPECT_FALSE(window->IstoricBut()->isEnabled());

    int payments = 0, histories = 0;
    TAvansatSearch::Actions actions{[&] { ++payments; }, [&] { ++histories; }};
    TAvansatSearch withActions(*list, *settings, actions);
    withActions.Prepare();
    ASSERT_TRUE(withActions.FaraDebitBut()->isEnabled());
    withActions.FaraDebitBut()->click();
    withActions.IstoricBut()->click();
    // Each click calls its own action exactly once.
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(histories, 1);
    EXPECT_FALSE(withActions.FaraDebitBut()->isHidden());

    // A locked year takes no payment without debit.
    settings->write(db::keys::ADMINBLOCAT, "DA", QString::number(base::edition::FiscalYear));
    withActions.Prepare();
    EXPECT_TRUE(withActions.FaraDebitBut()->isHidden());
    EXPECT_FALSE(withActions.IstoricBut()->isHidden());
}

// The whole "Incasari" command: the search is answered from inside its own modal run.
TEST_F(SearchWindowTest, CollectionsLoop)
{
    // The fixture's window and list are dropped, so RunCollections works with ones of its own.
    window.reset();
    list.reset();
    std::vector<int64_t> opened;
    std::vector<int64_t> debtShownAgain;
    const auto inSearch = [](std::function<void(TAvansatSearch&)> act) {
        // The action runs on the next turn of the event loop, which happens inside the modal run
        // of the search, where the search is the active modal widget. A failed ASSERT here leaves
        // only the lambda.
        QTimer::singleShot(0, [act] {
            auto* w = qobject_cast<TAvansatSearch*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(*w);
        });
    };
    const auto chooseRole = [](TAvansatSearch& w, const QString& rol) {
        // Typing the role narrows the list to that taxpayer, and Return chooses it.
        typeInto(w.ROLEd(), rol);
        press(w.ROLEd(), Qt::Key_Return);
    };
    inSearch([&](TAvansatSearch& w) { chooseRole(w, "101"); });
    CollectionsContext context{*db, *settings, folders, nullptr, {}, QDate(2024, 12, 31)};
    RunCollections(context, [&](const ChosenDebtor& chosen) {
        opened.push_back(chosen.IDGOS);
        // While a taxpayer is open, exactly one debtor list file exists.
        EXPECT_EQ(listFiles().size(), 1);
        if (opened.size() == 1) {
            EXPECT_EQ(chosen.SATUL, "VALEA MARE");
            // The cashier collected the vehicle arrears.
            db->exec("UPDATE SoldCalc SET DATOR = 0 WHERE IDGOS = 1 AND GRUPA = 'Impozit auto'");
            inSearch([&](TAvansatSearch& w) {
                for (const DebtorRow& r : w.rows())
                    if (r.IDGOS == 1)
                        debtShownAgain.push_back(r.TDATOR);
                EXPECT_EQ(w.selected()->IDGOS, 1);
                chooseRole(w, "12");
            });
        } else {
            // Escape in the third search ends the loop, so taxpayers 1 and 2 are the only ones
            // opened.
            inSearch([](TAvansatSearch& w) { press(w.Grid(), Qt::Key_Escape); });
        }
    });
    EXPECT_EQ(opened, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(debtShownAgain, (std::vector<int64_t>{700000}));
    EXPECT_TRUE(ui.scriptedProgress().texts().contains(search_texts::Preparing()));
    // When the loop ends, no debtor list file is left.
    EXPECT_TRUE(listFiles().isEmpty());
}

} // namespace
