// The selection dialogs over real tables on Qt's offscreen platform: their lists, checks, remembered
// values and answers. Modal runs are replaced by runners that fill the fields and press the buttons.
#include "cashregister/selection_checks.h"
#include "cashregister/selection_lists.h"
#include "cashregister/ui/taddlistdeinc.h"
#include "cashregister/ui/talegerolf.h"
#include "cashregister/ui/tbordselect.h"
#include "cashregister/ui/tfalegerol.h"
#include "cashregister/ui/tselectper.h"
#include "cashregister/ui/tselgrupa.h"

#include "db/counters.h"

#include "selection_fixture.h"
#include "selection_support.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace lirma;
using namespace lirma::cashregister;
using namespace lirma::test;

namespace {

class SelectionDialogsTest : public SelectionFolderTest {
protected:
    // Base SetUp must run first: it makes the folder, the database and the tables that the
    // taxpayer rows below are inserted into.
    void SetUp() override
    {
        SelectionFolderTest::SetUp();
        // The five rows are picked so the expected lists can be checked. VALEA MARE has three
        // holders but appears once in village lists. Taxpayer 5 has an empty village and never
        // appears in them. Operator A1 is used twice and appears once. Taxpayers 2 and 5 have no
        // operator code.
        taxpayer(1, "VALEA MARE", "12", "POPESCU ION", "FIZICA", "Principala", "nr. 5", "1700101123456", "A1");
        taxpayer(2, "DEALU MIC", "3", "ANDREI MARIA", "FIZICA", "", "nr. 17", "2800202123457", "");
        taxpayer(3, "VALEA MARE", "7", "BARBU VASILE", "FIZICA", "Morii", "nr. 2", "1650303123458", "B2");
        taxpayer(4, "VALEA MARE", "40", "AGROMEC SRL", "JURIDICA", "Garii", "nr. 1", "12345674", "A1");
        taxpayer(5, "", "41", "FARA SAT", "FIZICA");
    }
};

// --- TFAlegeROL ---

TEST_F(SelectionDialogsTest, RolRangeDialogChecksTheRangeAndKeepsItsChoices)
{
    // One dialog object serves every Ask below, so the values it carries from one run to the next
    // are tested too.
    TFAlegeROL d;
    // The first two strings show up as the heading and as the Optiune checkbox text, as the second
    // runner checks.
    AlegeROLOptions options{"Lista cu Ramasite", "Excludem ROL-urile fara Ramasite", true, true, true, true};
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"0", "0", true}, {"5", "10", true}, {"7", "7", true}, {"10", "5", false}, {"1", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        // Records are cleared so each case sees only the balloons raised by its own Ask.
        scripted.clearRecords();
        // The runner stands in for the modal loop. It captures c by reference, which is fine
        // because Ask calls it before this iteration ends.
        d.setDialogRunner(runner([&](QDialog&) {
            d.DeLa()->setText(c.from);
            d.PanaLa()->setText(c.to);
            pressEnter(d.DataCalcul()); // the last field presses "Listeaza"
        }));
        // Ask returns true only when the typed range passes the check. A rejected range leaves
        // exactly one balloon, tagged with the field DeLa.
        EXPECT_EQ(d.Ask(*db, options), c.accepted);
        EXPECT_EQ(balloons(scripted), c.accepted ? QStringList() : QStringList{"DeLa: Interval incorect!"});
    }

    // What the dialog shows, and what it keeps from the last run.
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Listare");
        EXPECT_EQ(d.heading()->text(), "Lista cu Ramasite");
        // The village list starts with a placeholder (note its leading space), followed by each
        // non-empty village once, in sorted order.
        EXPECT_EQ(entries(d.Localitatea()), (QStringList{" * toate *", "DEALU MIC", "VALEA MARE"}));
        EXPECT_EQ(entries(d.TipPersoana()), (QStringList{"* indiferent *", "FIZICA", "JURIDICA"}));
        EXPECT_EQ(d.Optiune()->text(), "Excludem ROL-urile fara Ramasite");
        EXPECT_EQ(d.DataCalcul()->date(), QDate(2024, 12, 31));
        d.DeLa()->setText("3");
        d.PanaLa()->setText("40");
        // Index 2 is the third entry of each combo, VALEA MARE and JURIDICA, which village() and
        // personType() return after acceptance.
        d.Localitatea()->setCurrentIndex(2);
        d.TipPersoana()->setCurrentIndex(2);
        d.Optiune()->setChecked(true);
        d.OrdonareAdresa()->setChecked(true);
        d.DataCalcul()->setDate(QDate(2024, 6, 30));
        d.AcceptButton()->click();
    }));
    ASSERT_TRUE(d.Ask(*db, options));
    // After acceptance the getters give the chosen entries' text, and DataCalcul's date as edited.
    EXPECT_EQ(d.village(), "VALEA MARE");
    EXPECT_EQ(d.personType(), "JURIDICA");
    EXPECT_TRUE(d.optionChecked());
    EXPECT_TRUE(d.byAddress());
    EXPECT_EQ(d.calculationDate(), QDate(2024, 6, 30));

    // A register that shows only the person type: numbers and checkboxes kept, the rest put back.
    AlegeROLOptions registerOptions{"Registrul de ROL", "", false, true, false, false};
    d.setDialogRunner(runner([&](QDialog&) {
        // The range texts typed in the previous run are still there, but both combos are back on
        // their placeholder at index 0.
        EXPECT_EQ(d.DeLa()->text(), "3");
        EXPECT_EQ(d.PanaLa()->text(), "40");
        EXPECT_EQ(d.Localitatea()->currentIndex(), 0);
        EXPECT_EQ(d.TipPersoana()->currentIndex(), 0);
        // isVisible is asked from inside the runner, while the dialog is showing, so false means
        // the field is hidden for these options.
        EXPECT_FALSE(d.Optiune()->isVisible());
        EXPECT_FALSE(d.OrdonareAdresa()->isVisible());
        EXPECT_FALSE(d.DataCalcul()->isVisible());
        pressEnter(d.TipPersoana()); // the last shown field
    }));
    ASSERT_TRUE(d.Ask(*db, registerOptions));
    // A placeholder selection at index 0 reads back as an empty string.
    EXPECT_EQ(d.village(), "");
    EXPECT_EQ(d.personType(), "");
    // The kept texts "3" and "40" come back as the numbers 3 and 40.
    EXPECT_EQ(d.fromRol(), 3);
    EXPECT_EQ(d.toRol(), 40);
    EXPECT_FALSE(d.optionChecked()); // hidden options do not apply
    EXPECT_FALSE(d.byAddress());
}

// --- TSelectPer ---

TEST_F(SelectionDialogsTest, NoticeSelectionChecksInOrderAndAnnouncesLongRuns)
{
    // VALEA MARE is inserted twice, yet at the end the dialog's village list holds it once and has
    // no placeholder entry.
    db->exec("INSERT INTO SoldCalc (SATUL) VALUES (?), (?), (?)", {"VALEA MARE", "DEALU MIC", "VALEA MARE"});
    db::Counters counters(folders.dataFile("Lirma.set"));
    // Counter ION/NRINS is set to 57. The dialog shows it in NrInceput, and the last check
    // confirms Ask leaves it at 57.
    ASSERT_TRUE(counters.SetCounter("ION", "NRINS", "57"));

    struct Case {
        const char* name;
        bool noVillage;
        const char* from;
        const char* to;
        bool band;
        const char* amountFrom;
        const char* amountTo;
        bool inExcel;
        int reply; // 0: no question expected
        bool accepted;
        QString balloon;
        QString question;
    };
    // The 2 in this question matches LongRunMinutes(1, 26), checked in the next test.
    const QString twoMinutes = "Aceasta operatie poate dura cam 2 minute.\rContinuati ?";
    // Traced cases: "fractions" 8.9..8.2 passes because both bounds become 8. A reversed amount
    // band fails only while DoarDatorii is checked. The question is asked for 1..26 but not for
    // 1..25, and never when the output is not a spreadsheet. Replying NU to the question makes Ask
    // fail.
    const std::vector<Case> cases = {
        {"plain", false, "1", "100", false, "0", "0", false, 0, true, "", ""},
        {"no village", true, "1", "2", false, "0", "0", false, 0, false,
         "Localitatea: Nu aveti nici o localitate selectata!", ""},
        {"range", false, "9", "8", false, "0", "0", false, 0, false, "DeLa: Interval incorect!", ""},
        {"fractions", false, "8.9", "8.2", false, "0", "0", false, 0, true, "", ""},
        {"band", false, "1", "2", true, "500", "100", false, 0, false, "SumaPana: Sume incorecte!", ""},
        {"band off", false, "1", "2", false, "500", "100", false, 0, true, "", ""},
        {"26 numbers, DA", false, "1", "26", false, "0", "0", true, ui::ReplyDa, true, "", twoMinutes},
        {"26 numbers, NU", false, "1", "26", false, "0", "0", true, ui::ReplyNu, false, "", twoMinutes},
        {"25 numbers", false, "1", "25", false, "0", "0", true, 0, true, "", ""},
        {"26 numbers, no spreadsheet", false, "1", "26", false, "0", "0", false, 0, true, "", ""},
    };
    TSelectPer d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.clearRecords();
        d.setInExcel(c.inExcel);
        // A reply is queued only when a question is expected. The pendingAnswers check below then
        // proves the queued reply was used, and that the question came exactly once.
        if (c.reply)
            scripted.answerMessage(c.reply, "Continuati ?");
        d.setDialogRunner(runner([&](QDialog&) {
            // An emptied village combo leaves nothing selected, which gives the Localitatea
            // balloon.
            if (c.noVillage)
                d.Localitatea()->clear();
            d.DeLa()->setText(c.from);
            d.PanaLa()->setText(c.to);
            // Checking DoarDatorii is what enables both amount fields. With it unchecked, the
            // typed amounts are not checked.
            d.DoarDatorii()->setChecked(c.band);
            EXPECT_EQ(d.SumaDe()->isEnabled(), c.band);
            EXPECT_EQ(d.SumaPana()->isEnabled(), c.band);
            d.SumaDe()->setText(c.amountFrom);
            d.SumaPana()->setText(c.amountTo);
            d.AcceptButton()->click();
        }));
        // The last argument becomes the heading text, as checked after the loop.
        EXPECT_EQ(d.Ask(*db, counters, "ION", "Note de plata"), c.accepted);
        EXPECT_EQ(balloons(scripted), c.balloon.isEmpty() ? QStringList() : QStringList{c.balloon});
        const auto messages = scripted.messages();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, "Generare formulare");
            EXPECT_EQ(messages[0].text, c.question);
            // The question has the title "Generare formulare" and the KindAtentie kind, and its
            // reply decides whether Ask succeeds.
            EXPECT_EQ(messages[0].kind, ui::KindAtentie);
        }
        EXPECT_EQ(scripted.pendingAnswers(), 0);
    }
    // The role numbers were truncated and written back.
    EXPECT_EQ(d.DeLa()->text(), "1");
    // The checks run inside the runner, right after the click. 8.9 turning into 8 shows the bounds
    // are truncated, not rounded.
    d.setDialogRunner(runner([&](QDialog&) {
        d.DeLa()->setText("8.9");
        d.PanaLa()->setText("12.5");
        d.AcceptButton()->click();
        EXPECT_EQ(d.DeLa()->text(), "8");
        EXPECT_EQ(d.PanaLa()->text(), "12");
    }));
    // The spreadsheet flag is turned off so this run cannot raise the long-run question.
    d.setInExcel(false);
    ASSERT_TRUE(d.Ask(*db, counters, "ION", "Note de plata"));
    EXPECT_EQ(d.heading()->text(), "Note de plata");
    EXPECT_EQ(d.windowTitle(), "Rapoarte");
    EXPECT_EQ(d.NrInceput()->text(), "57");
    EXPECT_EQ(entries(d.Localitatea()), (QStringList{"DEALU MIC", "VALEA MARE"}));
    // Operators: a placeholder, then each non-empty INDOP code once, sorted. With the placeholder
    // kept, operatorCode() is empty.
    EXPECT_EQ(entries(d.Operator()), (QStringList{"* indiferent *", "A1", "B2"}));
    EXPECT_EQ(d.operatorCode(), "");
    EXPECT_EQ(counters.PeekId("ION", "NRINS"), "57"); // only looked at
}

TEST(SelectionChecks, LongRunMinutesAreTruncated)
{
    struct Case {
        long long lower, upper, minutes;
    };
    // The pairs agree with (upper - lower) * 5 / 60 truncated. For example 1..26 gives 125 / 60 =
    // 2, and 1..12 gives 55 / 60 = 0.
    for (const Case& c : std::vector<Case>{{1, 26, 2}, {1, 12, 0}, {1, 13, 1}, {100, 460, 30}})
        EXPECT_EQ(LongRunMinutes(c.lower, c.upper), c.minutes) << c.lower << ".." << c.upper;
}

// --- TAddListDeInc ---

TEST_F(SelectionDialogsTest, CollectionListDialogChecksTheVillageAndTheBand)
{
    TAddListDeInc d;
    // The fixed day makes calculationDate() predictable: it comes back as 2024-05-17.
    d.setToday(QDate(2024, 5, 17), 2024);
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Lista de incasat");
        EXPECT_EQ(d.heading()->text(), "Alegeti ce includem in lista");
        EXPECT_EQ(entries(d.Localitatea()), (QStringList{" * indiferent *", "DEALU MIC", "VALEA MARE"}));
        // Person types are listed as "Fizica" and "Juridica", but personType() returns the
        // upper-case FIZICA.
        EXPECT_EQ(entries(d.TipPersoana()), (QStringList{"* indiferent *", "Fizica", "Juridica"}));
        // Two placeholders come before the codes: index 0 means all operators, and index 1 gives
        // OperatorChoice::Missing.
        EXPECT_EQ(entries(d.Operator()), (QStringList{"* TOATE *", "* LIPSA *", "A1", "B2"}));
        EXPECT_FALSE(d.SumaDe()->isEnabled());
        // With no village selected, Accept is refused with a balloon and the dialog stays open, so
        // the runner keeps going.
        d.Localitatea()->setCurrentIndex(-1);
        d.AcceptButton()->click();
        d.Localitatea()->setCurrentIndex(1);
        d.DoarDatorii()->setChecked(true);
        EXPECT_TRUE(d.SumaDe()->isEnabled());
        // 300..299 is refused at Enter. 300..300 is then accepted, so equal amounts pass.
        d.SumaDe()->setText("300");
        d.SumaPana()->setText("299");
        pressEnter(d.SumaPana()); // the last field presses "Arata Lista"
        d.SumaPana()->setText("300");
        d.TipPersoana()->setCurrentIndex(1);
        d.Operator()->setCurrentIndex(1);
        d.AcceptButton()->click();
    }));
    // The third argument controls the amount band: with false, the next run finds SumaDe hidden.
    ASSERT_TRUE(d.Ask(*db, true, true));
    // Both refused attempts left their balloon, in the order they happened.
    EXPECT_EQ(balloons(scripted), (QStringList{"Localitatea: Nu ati ales satul!", "SumaPana: Sume incorecte!"}));
    EXPECT_EQ(d.village(), "DEALU MIC");
    EXPECT_EQ(d.personType(), "FIZICA");
    EXPECT_EQ(d.operatorChoice(), TAddListDeInc::OperatorChoice::Missing);
    EXPECT_TRUE(d.amountBand());
    EXPECT_EQ(d.fromAmount(), 300);
    EXPECT_EQ(d.calculationDate(), QDate(2024, 5, 17));

    // "Rezumat": no band; a band left checked does not apply.
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_FALSE(d.SumaDe()->isVisible());
        // Index 3 is the second code, B2, which gives OperatorChoice::One.
        d.Operator()->setCurrentIndex(3);
        d.AcceptButton()->click();
    }));
    ASSERT_TRUE(d.Ask(*db, true, false));
    EXPECT_FALSE(d.amountBand());
    // The village chosen in the previous run is not kept: this run reads back the placeholder as
    // "".
    EXPECT_EQ(d.village(), "");
    EXPECT_EQ(d.operatorChoice(), TAddListDeInc::OperatorChoice::One);
    EXPECT_EQ(d.operatorCode(), "B2");
}

// --- TBordSelect ---

TEST_F(SelectionDialogsTest, DebitDocumentsAreSummedByKindAndNumber)
{
    // Adds one Datorii row of the given kind and document number, holding initial remainder,
    // yearly sum and reduction.
    const auto levy = [&](const char* tip, int64_t nr, int64_t restini, int64_t suma2, int64_t reduc) {
        db->exec("INSERT INTO Datorii (TIP, NR, RESTINI, SUMA2, REDUC) VALUES (?, ?, ?, ?, ?)",
                 {tip, nr, restini, suma2, reduc});
    };
    // Traced totals: M 5 is 100 + 50 + 30 = 180 (BD). M 7 is 10 plus Debit 7's 200 = 210 (BD). M 6
    // has only a reduction of 20 (BS 6). Debit 8's -40 and -5 make BS 8 with 45. Debit 9's zero
    // and kind A give no entry.
    levy("M", 5, 100, 50, 0);
    levy("M", 5, 0, 30, 0);
    levy("M", 6, 0, 0, 20);
    levy("M", 7, 0, 10, 0);
    levy("A", 9, 400, 400, 400); // a yearly debt: no document
    for (auto [nr, sum] : std::vector<std::pair<int64_t, int64_t>>{{7, 200}, {8, -40}, {8, -5}, {9, 0}})
        db->exec("INSERT INTO Debit (NR, SUMAINI) VALUES (?, ?)", {nr, sum});

    const std::vector<BordEntry> got = BordEntries(*db, folders);
    std::vector<std::tuple<QString, int64_t, int64_t>> rows;
    for (const BordEntry& e : got)
        rows.emplace_back(e.kind, e.number, e.total);
    const std::vector<std::tuple<QString, int64_t, int64_t>> expected = {
        {"BD", 5, 180}, {"BD", 7, 210}, {"BS", 6, 20}, {"BS", 8, 45}};
    EXPECT_EQ(rows, expected);
    // BordEntries leaves no BordSel work files in the temporary folder.
    EXPECT_TRUE(QDir(folders.temp).entryList({"BordSel*"}, QDir::Files).isEmpty());

    TBordSelect d;
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Borderouri");
        EXPECT_EQ(d.model()->rowCount(), 4);
        // The cursor starts on the last row, BS 8, so Enter alone picks it.
        EXPECT_EQ(d.grid()->currentIndex().row(), 3);          // on the last row
        EXPECT_EQ(d.DataInceput()->date(), QDate(2024, 1, 1)); // the fiscal year's first day
        pressEnter(d.grid());
    }));
    ASSERT_TRUE(d.Ask(*db, folders));
    EXPECT_EQ(d.kind(), "BS");
    EXPECT_EQ(d.number(), 8);

    // A click on "Valoare totala" orders by value; a second click reverses.
    const auto column = [&](int c) {
        QStringList l;
        for (int r = 0; r < d.model()->rowCount(); ++r)
            l << d.model()->index(r, c).data().toString();
        return l;
    };
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.grid()->model()->headerData(1, Qt::Horizontal).toString(), "Numar borderou");
        EXPECT_EQ(d.grid()->model()->headerData(2, Qt::Horizontal).toString(), "Valoare totala");
        // Emitting the header's signal stands in for a click on column 2. The first click sorts
        // ascending, the second descending.
        emit d.grid()->horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(column(2), (QStringList{"20", "45", "180", "210"}));
        emit d.grid()->horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(column(2), (QStringList{"210", "180", "45", "20"}));
        // After the descending sort, row 1 holds 180, so the double click picks BD 5.
        d.grid()->setCurrentIndex(d.model()->index(1, 1));
        emit d.grid()->doubleClicked(d.model()->index(1, 1));
    }));
    ASSERT_TRUE(d.Ask(*db, folders));
    EXPECT_EQ(d.kind(), "BD");
    EXPECT_EQ(d.number(), 5);
    // The whole run, sorting included, raised no balloon and no message.
    EXPECT_TRUE(scripted.records().empty());
}

TEST_F(SelectionDialogsTest, DebitDocumentDialogWithoutDocuments)
{
    TBordSelect d;
    // None at all: the dialog opens empty and has nothing to choose.
    d.setDialogRunner(runner([&](QDialog&) {
        // With no rows, Accept is refused with a Grid balloon and Ask returns false.
        EXPECT_EQ(d.model()->rowCount(), 0);
        d.AcceptButton()->click();
    }));
    EXPECT_FALSE(d.Ask(*db, folders));
    EXPECT_EQ(balloons(scripted), QStringList{"Grid: Nu aveti ce alege!"});

    // Only rows without a number: told so, and the dialog is not shown.
    scripted.clearRecords();
    // A Debit row numbered 0 is treated as having no document. Ask then shows a message instead of
    // the dialog, as shown stays 0.
    db->exec("INSERT INTO Debit (NR, SUMAINI) VALUES (?, ?)", {0, 70});
    int shown = 0;
    d.setDialogRunner(runner([&](QDialog&) { ++shown; }));
    EXPECT_FALSE(d.Ask(*db, folders));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, "Alegere Borderou");
    EXPECT_EQ(scripted.messages()[0].text, "Nu aveti nici un Borderou introdus!");
}

// --- TSelGrupa ---

TEST_F(SelectionDialogsTest, GroupDialogOffersFeesOrAnyGroupOfATable)
{
    // The fee list takes CODCL groups of kind T: the duplicate Amenzi appears once and Iluminat
    // (kind I) is left out, with no placeholder.
    for (auto [grupa, tip] : std::vector<std::pair<const char*, const char*>>{
             {"Taxa pe pasune", "T"}, {"Amenzi", "T"}, {"Iluminat", "I"}, {"Amenzi", "T"}})
        db->exec("INSERT INTO CODCL (GRUPA, TIP) VALUES (?, ?)", {grupa, tip});
    // AskAnyGroup reads the named table's groups instead. Here it lists each Datorii group once
    // after a placeholder, and CODCL's entries do not appear.
    for (const char* g : {"Salubritate", "Iluminat", "Salubritate"})
        db->exec("INSERT INTO Datorii (GRUPA) VALUES (?)", {g});

    TSelGrupa d;
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Lista Amenzi / Taxe");
        EXPECT_EQ(entries(d.Grupa()), (QStringList{"Amenzi", "Taxa pe pasune"}));
        EXPECT_TRUE(d.DoarSold()->isVisible());
        d.DoarSold()->setChecked(true);
        // Index 1 gives FIZICA. Grupa is left on its first entry, so group() is Amenzi.
        d.TipPersoana()->setCurrentIndex(1);
        pressEnter(d.TipPersoana());
    }));
    ASSERT_TRUE(d.AskFeeGroup(*db, "Lista Amenzi / Taxe"));
    EXPECT_EQ(d.group(), "Amenzi");
    EXPECT_TRUE(d.onlyWithBalance());
    EXPECT_EQ(d.personType(), "FIZICA");

    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Situatia analitica");
        EXPECT_EQ(entries(d.Grupa()), (QStringList{" * indiferent *", "Iluminat", "Salubritate"}));
        EXPECT_FALSE(d.DoarSold()->isVisible());
        d.TipPersoana()->setCurrentIndex(0);
        d.AcceptButton()->click();
    }));
    ASSERT_TRUE(d.AskAnyGroup(*db, "Datorii"));
    EXPECT_EQ(d.group(), "");
    // onlyWithBalance() is false here even though DoarSold was checked in the previous run.
    EXPECT_FALSE(d.onlyWithBalance()); // hidden: does not apply
    EXPECT_EQ(d.personType(), "");
    // A table argument that is not a bare name is refused with std::invalid_argument.
    EXPECT_THROW(d.AskAnyGroup(*db, "Datorii; DROP TABLE Gospodar"), std::invalid_argument);
}

// --- TAlegeROLF ---

TEST_F(SelectionDialogsTest, TaxpayerDialogListsTheVillageByNameAndFindsThePair)
{
    TAlegeROLF d;
    struct Case {
        int village;
        QString holder;
        QString balloon;
    };
    // Traced cases: an empty holder; "rol.13", which exists nowhere; rol.12 while DEALU MIC (index
    // 0) is selected; and BARBU VASILE rol.7 in VALEA MARE, the only pair that matches.
    const std::vector<Case> cases = {
        {1, "", "Titular: Nu ati ales Titularul!"},
        {1, "POPESCU ION rol.13", "Titular: Nu exista Titularul in satul ales!"},
        {0, "POPESCU ION rol.12", "Titular: Nu exista Titularul in satul ales!"}, // another village's holder
        {1, "BARBU VASILE rol.7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder.toStdString());
        scripted.clearRecords();
        d.setDialogRunner(runner([&](QDialog&) {
            d.Localitatea()->setCurrentIndex(c.village);
            // The holder is typed into the editable combo, and Enter on it accepts.
            d.Titular()->setEditText(c.holder);
            pressEnter(d.Titular());
        }));
        // Ask succeeds exactly when no balloon is expected.
        EXPECT_EQ(d.Ask(*db, "Confirmare de primire"), c.balloon.isEmpty());
        EXPECT_EQ(balloons(scripted), c.balloon.isEmpty() ? QStringList() : QStringList{c.balloon});
    }
    // chosen() holds taxpayer 3 from the last, successful case.
    ASSERT_TRUE(d.chosen().has_value());
    EXPECT_EQ(d.chosen()->idgos, 3);
    EXPECT_EQ(d.chosen()->cnp, "1650303123458");
    // The address is "str." followed by the street, a space and ADRESA.
    EXPECT_EQ(d.chosen()->address, "str.Morii nr. 2");
    EXPECT_EQ(d.chosen()->satul, "VALEA MARE");
    EXPECT_EQ(d.chosen()->numep, "BARBU VASILE");
    EXPECT_EQ(d.chosen()->rol, "7");

    // The holders follow the village, by name.
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.windowTitle(), "Fisa");
        EXPECT_EQ(d.heading()->text(), "Alegeti un ROL");
        EXPECT_EQ(entries(d.Localitatea()), (QStringList{"DEALU MIC", "VALEA MARE"}));
        // The first village is selected at start, so only DEALU MIC's holder is listed, written as
        // "NAME rol.ROL".
        EXPECT_EQ(entries(d.Titular()), QStringList{"ANDREI MARIA rol.3"});
        d.Localitatea()->setCurrentIndex(1);
        // Holders are sorted by name, not by role (40, 7, 12). Changing the village clears the
        // typed text.
        EXPECT_EQ(entries(d.Titular()),
                  (QStringList{"AGROMEC SRL rol.40", "BARBU VASILE rol.7", "POPESCU ION rol.12"}));
        EXPECT_EQ(d.Titular()->currentText(), "");
        // Renunt makes Ask fail and clears the taxpayer kept from the earlier run.
        d.Renunt()->click();
    }));
    EXPECT_FALSE(d.Ask(*db, "Fisa"));
    EXPECT_FALSE(d.chosen().has_value());

    // No taxpayer with a village at all.
    db->exec("DELETE FROM Gospodar WHERE SATUL <> ?", {""});
    scripted.clearRecords();
    d.setDialogRunner(runner([&](QDialog&) { d.AcceptButton()->click(); }));
    EXPECT_FALSE(d.Ask(*db, "Fisa"));
    EXPECT_EQ(balloons(scripted), QStringList{"Localitatea: Nu ati ales Localitatea!"});
}

} // namespace
