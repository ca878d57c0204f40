// The collections window, its confirmation dialog and the line modification dialog, on a real
// data folder with the scripted interaction: what the grids show, typing and double-click, the
// date, the year lock, operating a payment down to the stored rows, abandoning it.
#include "collections/ui/tgospodarief.h"

#include "assessment/ui/tftaxe.h"

#include "collections/cancellation.h"
#include "collections/collections_texts.h"
#include "collections/counter_texts.h"
#include "collections/receipt_print.h"
#include "core/activity_log.h"
#include "core/admin_values.h"
#include "core/current_user.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/storage/storage.h"
#include "platform/base/dates.h"
#include "platform/ui/date_field.h"
#include "platform/ui/input_texts.h"
#include "platform/ui/scripted_interaction.h"

#include "../support/qt_application.h"
#include "collections_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace lirma;
using namespace lirma::collections;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets a new program folder with one cashier, ANA, whose series is AB, and one taxpayer,
// IDGOS 5. `si` records every balloon and message instead of showing it. `scope` is declared after
// `si`, so it is built after it and destroyed before it. `window` is built only when a test calls
// open().
class CounterWindowTest : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        // There is a single cashier, so the confirmation shows series AB and receipt number 7, and
        // counters->PeekId("ANA", "CHIT") moves from 7 to 8 after one stored receipt.
        OpenProgramFolder({{"ANA", "AB"}});
        // This is the taxpayer that Prepare(5) loads. OBS and OBS2 reach the remarks label joined
        // by a space ("VETERAN DIN 2019"). SCCLAD and MOST are checked on labels of the same name.
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, SCCLAD, SCAUTO, NOTAX, "
                 "NRPERS, OBS, OBS2, MOST) VALUES (5, 'SAT', '12', 'POP ION', '1800101000001', 'PRINCIPALA', 'nr.5', "
                 "'FIZICA', 50, 100, 'NU', 2, 'VETERAN', 'DIN 2019', 'POP ANA')");
        // The current user's name and legitimation are what a stored receipt carries as INCANUME
        // "ANA" and LEGITIMA "L-17".
        core::CurrentUserInfo user;
        user.name = "ANA";
        user.rank = core::Rank::Cashier;
        user.legit = "L-17";
        core::SetCurrentUser(user);
    }
    // The window goes first because it was built on db, settings, counters and log. The log goes
    // before db because it was built on *db.
    void TearDown() override
    {
        window.reset();
        core::ClearCurrentUser();
        log.reset();
        db.reset();
    }

    // Adds one yearly balance row for taxpayer 5, with SCUTIRE fixed at 0. The arguments bind in
    // the order SUMA, REST, REDUC, DATOR, DEPOZ, MAJOR, so addGroup(21, g, 100, 100, 10, 0, 30, 0)
    // is 100 assessed and unpaid, a 10 discount, no arrears, a credit of 30 and no carried
    // penalties.
    void addGroup(int64_t idres, const char* grupa, int64_t suma, int64_t rest, int64_t reduc, int64_t dator,
                  int64_t depoz, int64_t major)
    {
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, TIP) VALUES (?, 5, 'SAT', '12', ?, ?, ?, ?, 0, ?, ?, ?, 'M')",
                 {idres, grupa, suma, rest, reduc, dator, depoz, major});
    }
    // Buildings: 200 assessed and unpaid with a 20 discount, arrears 100 with 15 carried
    // penalties; a levy of 120 with 30 arrears; a debit of 1000 whose penalties run from May.
    void addScenario()
    {
        addGroup(20, "Impozit pe cladiri", 200, 200, 20, 100, 0, 15);
        // REST 30 is the levy's arrears and SUMA 120 its current part. The levy grid shows them as
        // 30 and 120, summing to 150.
        db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, TIP, "
                 "SUMA2, RESTINI) VALUES (31, 5, '2024-01-01', 'Salubritate', 'Salubritate', 'HCL 5', 17, 120, 30, 0, "
                 "'A', 120, 30)");
        // PENDATA is the day the debit's penalties start. On 15 March the debit shows 0 penalties
        // and a total of 1000.
        db->exec("INSERT INTO Debit (IDDEB, IDGOS, GRUPA, DOCJUS, NR, CATEG, DENUM, DINDATA, PENDATA, SUMAINI, SUMAC) "
                 "VALUES (41, 5, 'Impozit pe teren intravilan', 'BD', 3, 'Cumparare', 'Teren', '2024-03-15', "
                 "'2024-05-01', 1000, 1000)");
    }

    // Builds the window for fiscal year 2024. Receipt printing is replaced by recording the
    // receipt's IDCHIT in `printed` (90 in the partial-payment test). Prepare must come before
    // setCalculationDate, because the date recomputes the balance that Prepare loaded. A second
    // call replaces the previous window.
    TGospodarieF& open(const QDate& date)
    {
        window = std::make_unique<TGospodarieF>(*db, *settings, *counters, admin, folders, log.get(), nullptr, 2024);
        window->printReceipt = [this](int64_t idchit) { printed.push_back(idchit); };
        window->Prepare(5);
        window->setCalculationDate(date);
        return *window;
    }

    // Returns the display text of column c in every row. An empty model gives an empty list.
    static QStringList column(const WorkTableModel& m, int c)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, c)).toString();
        return out;
    }
    // Returns the display text of every cell in row r, in column order, so a whole grid line
    // compares against one QStringList.
    static QStringList row(const WorkTableModel& m, int r)
    {
        QStringList out;
        for (int c = 0; c < m.columnCount(); ++c)
            out << m.data(m.index(r, c)).toString();
        return out;
    }

    // Every value is turned into text, so counts and amounts compare as strings, for example
    // {{"0"}} for an empty COUNT(*).
    Rows rows(const std::string& sql)
    {
        const storage::ResultSet rs = db->query(sql);
        Rows out;
        for (const auto& r : rs.rows) {
            std::vector<std::string> line;
            for (const auto& v : r)
                line.push_back(v.toText());
            out.push_back(line);
        }
        return out;
    }

    // Maps each plain file name to its bytes. Taking a map before and after an action shows
    // whether any file was written, added or removed.
    std::map<QString, QByteArray> folderBytes(const QString& folder)
    {
        std::map<QString, QByteArray> out;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile f(folder + "/" + name);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out[name] = f.readAll();
        }
        return out;
    }

    // The confirmation runs this instead of its modal loop.
    void onConfirm(std::function<void(TChitantaF&)> act)
    {
        // The result is preset to Rejected. A callback that only reads fields, or clicks "Renunt",
        // therefore leaves the dialog cancelled, and OperButClick() returns false. The cast
        // assumes the confirmation dialog is a TChitantaF.
        window->confirmation().setDialogRunner([act](QDialog& d) {
            d.setResult(QDialog::Rejected);
            act(static_cast<TChitantaF&>(d));
            return d.result();
        });
    }

    // Records the problems (text and control name) and messages the code under test reports. Tests
    // call clearRecords() before each case so that only that case's records are counted.
    ui::ScriptedInteraction si;
    ui::ScopedInteraction scope{si};
    std::unique_ptr<TGospodarieF> window;
    std::vector<int64_t> printed;
};

} // namespace

// Buildings row, column by column: current 200, arrears 100, penalties 18 (3 + 15), 180 (200 less
// the 20 discount), discount 20, total 298 (100 + 18 + 180), amount to pay 0.
TEST_F(CounterWindowTest, ShowsTheTaxpayerAndTheBalanceAndRecomputesOnADateChange)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    EXPECT_EQ(w.windowTitle(), "Incasari");
    EXPECT_EQ(w.nameLabel()->text(), "POP ION");
    EXPECT_EQ(w.remarksLabel()->text(), "VETERAN DIN 2019");
    EXPECT_EQ(w.findChild<QLabel*>("SCCLAD")->text(), "50");
    EXPECT_EQ(w.findChild<QLabel*>("MOST")->text(), "POP ANA");
    EXPECT_TRUE(w.noPenaltyCaption()->isHidden()); // FARAMAJORARI is not "DA"

    // 15 March: arrears 100 with 3 months at 1% (3) and 15 carried; 200 less the 20 discount.
    // The levy 30 + 120; the debit 1000 without penalty before May.
    EXPECT_EQ(row(*w.impoziteModel(), 0),
              (QStringList{"Impozit pe cladiri", "200", "100", "18", "180", "20", "298", "0"}));
    // The levy line is arrears 30, current 120 and total 150. Its last column is the amount to
    // pay.
    EXPECT_EQ(row(*w.taxeModel(), 0),
              (QStringList{"Salubritate", "HCL 5", "17", "01.01.2024", "30", "120", "0", "150", "0"}));
    EXPECT_EQ(row(*w.debiteModel(), 0), (QStringList{"Impozit pe teren intravilan", "BD", "3", "Cumparare",
                                                     "15.03.2024", "1000", "1000", "0", "1000", "0"}));
    // 298 + 150 + 1000. In April it becomes 320 + 150 + 1000 = 1470.
    EXPECT_EQ(w.TotalDatorie()->text(), "1448");
    // Nothing has been typed or double-clicked yet, so the receipt value is 0.
    EXPECT_EQ(w.ValoareChitanta()->text(), "0");

    // A typed amount is discarded by the recomputation of 15 April: the discount is gone, the
    // first instalment (100) is late one month (1) and the arrears four months (4).
    ASSERT_TRUE(w.taxeModel()->saveAmount(0, 40));
    // A saved amount is summed into "Valoare chitanta" at once.
    EXPECT_EQ(w.ValoareChitanta()->text(), "40");
    w.setCalculationDate(QDate(2024, 4, 15));
    // 320 is 100 + 20 + 200, where 20 is 4 + 1 + 15 in penalties.
    EXPECT_EQ(row(*w.impoziteModel(), 0),
              (QStringList{"Impozit pe cladiri", "200", "100", "20", "200", "0", "320", "0"}));
    EXPECT_EQ(w.TotalDatorie()->text(), "1470");
    EXPECT_EQ(w.ValoareChitanta()->text(), "0");
    // Column 8 is the levy's amount to pay. The recomputation reset it to 0.
    EXPECT_EQ(column(*w.taxeModel(), 8), QStringList{"0"});

    // No date after the fiscal year.
    w.setCalculationDate(QDate(2025, 2, 1));
    // 1 February 2025 is past the fiscal year, so the date is set to the year's last day.
    EXPECT_EQ(w.calculationDate(), QDate(2024, 12, 31));

    // Closing: the debt of the search list is the arrears (100 + 30), the work files are gone.
    EXPECT_EQ(w.Finish(), 130);
    EXPECT_TRUE(QDir(folders.temp).entryList({"*.dbf"}, QDir::Files).isEmpty());
}

TEST_F(CounterWindowTest, TypingAndDoubleClickSaveTheAmountInTheWorkTable)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    struct Case {
        const char* what;
        WorkTableModel* model;
        QTableView* grid;
        std::optional<int64_t> typed; // nullopt: a double-click
        int64_t expected;
    };
    // All cases run in order on the same window, so each one starts from the amount the previous
    // case left. The second double-click on 298 therefore gives 0, and the last levy case replaces
    // the -500 typed before it with 150.
    const std::vector<Case> cases{
        {"double-click gives the total", w.impoziteModel(), w.impoziteGrid(), std::nullopt, 298},
        {"double-click again gives 0", w.impoziteModel(), w.impoziteGrid(), std::nullopt, 0},
        {"a part typed", w.impoziteModel(), w.impoziteGrid(), 120, 120},
        {"a negative amount on a tax becomes its total", w.impoziteModel(), w.impoziteGrid(), -500, 298},
        {"a negative amount on a levy stays", w.taxeModel(), w.taxeGrid(), -500, -500},
        {"a negative amount on a debit becomes its total", w.debiteModel(), w.debiteGrid(), -5000, 1000},
        {"a levy double-clicked", w.taxeModel(), w.taxeGrid(), std::nullopt, 150},
    };
    for (const Case& c : cases) {
        // The editable amount column differs between the three models, so each model is asked for
        // its own.
        const int col = c.model->amountColumn();
        if (c.typed)
            EXPECT_TRUE(c.model->setData(c.model->index(0, col), QString::number(*c.typed))) << c.what;
        else
            emit c.grid->doubleClicked(c.model->index(0, 1));
        EXPECT_EQ(c.model->data(c.model->index(0, col)).toString().toLongLong(), c.expected) << c.what;
        // Saved in the work table itself, and summed into "Valoare chitanta".
        EXPECT_EQ(rows("SELECT ACHITAT FROM " + c.model->table()), (Rows{{std::to_string(c.expected)}})) << c.what;
    }
    // The buildings line ends at 298 (its negative case), the levy at 150 (its last case) and the
    // debit at 1000.
    EXPECT_EQ(w.ValoareChitanta()->text(), "1448"); // 298 + 150 + 1000
    // In the taxes grid only column 7, the amount to pay, can be edited. Column 6, the total, is
    // read-only.
    EXPECT_TRUE(w.impoziteModel()->flags(w.impoziteModel()->index(0, 7)) & Qt::ItemIsEditable);
    EXPECT_FALSE(w.impoziteModel()->flags(w.impoziteModel()->index(0, 6)) & Qt::ItemIsEditable);
}

// What a cashier types in an "ACHITA" cell: the editor takes digits (and a minus) only, says so at
// once for anything else, and the cell never becomes 0 for something typed.
TEST_F(CounterWindowTest, AmountCellsTakeOnlyAmounts)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // The window is shown so that the grid can take focus and key clicks can open its editor.
    w.show();
    QTableView* grid = w.impoziteGrid();
    WorkTableModel* model = w.impoziteModel();
    const int col = model->amountColumn();
    struct Case {
        const char* typed;
        int64_t stored; // ACHITAT afterwards
        QString told;   // the balloon ("" for none)
    };
    // The cases run in order on one cell. "99.7" is stored as 997 because the '.' is refused and
    // the digits on either side are kept. "1O0" keeps "1" and "0" and gives 10. "abc" keeps
    // nothing, so the cell stays at the 10 from the case before.
    const Case cases[] = {
        {"120", 120, {}},
        {"99.7", 997, ui::inputtext::NotAnAmount("99.", true)},
        {"12,5", 125, ui::inputtext::NotAnAmount("12,", true)},
        {"1O0", 10, ui::inputtext::NotAnAmount("1O", true)},
        {"abc", 10, ui::inputtext::NotAnAmount("a", true)}, // nothing typed: the cell keeps its amount
        {"-40", 298, {}},                                   // a negative amount on a tax becomes its total
    };
    for (const Case& c : cases) {
        si.clearRecords();
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, col));
        // The first key goes to the grid so that it opens the cell's editor. The rest of the text
        // is typed into that editor.
        QTest::keyClick(grid, c.typed[0]);
        // The editor is found by its object name. A missing editor stops the test, since nothing
        // could be typed.
        auto* editor = grid->findChild<QLineEdit*>("AmountEditor");
        ASSERT_NE(editor, nullptr) << c.typed;
        QTest::keyClicks(editor, QString::fromLatin1(c.typed + 1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits and closes the editor queued
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
        EXPECT_EQ(rows("SELECT ACHITAT FROM " + model->table()), (Rows{{std::to_string(c.stored)}})) << c.typed;
        // An empty `told` means the case must raise no balloon at all.
        if (c.told.isEmpty()) {
            EXPECT_TRUE(si.problems().empty()) << c.typed;
        } else {
            ASSERT_FALSE(si.problems().empty()) << c.typed;
            EXPECT_EQ(si.problems()[0].text, c.told) << c.typed;
        }
    }
    // A pasted "99.7" is refused whole: the cell keeps what it held.
    grid->setCurrentIndex(model->index(0, col));
    grid->edit(model->index(0, col));
    auto* editor = grid->findChild<QLineEdit*>("AmountEditor");
    ASSERT_NE(editor, nullptr);
    editor->clear();
    editor->insert("99.7");
    EXPECT_EQ(editor->text(), "");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows("SELECT ACHITAT FROM " + model->table()), (Rows{{"298"}}));
}

// The calculation date is clamped to the fiscal year as before, and the cashier is told so.
TEST_F(CounterWindowTest, ACalculationDateAfterTheYearIsCorrectedAloud)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // The cast assumes the control behind DataCalcularii() is a DateField, which is where the
    // typed text is parsed and corrected.
    auto* field = static_cast<ui::DateField*>(w.DataCalcularii());
    QTest::keyClicks(field, "15.03.2025");
    EXPECT_EQ(w.calculationDate(), QDate(2024, 12, 31));
    // Exactly one problem: the clamp is reported once, on the control named DataCalcularii.
    ASSERT_EQ(si.problems().size(), 1u);
    EXPECT_EQ(si.problems()[0].text, ui::inputtext::DateAfterLatest("15.03.2025", "31.12.2024"));
    EXPECT_EQ(si.problems()[0].controlName, "DataCalcularii");
}

// A receipt dated outside the fiscal year is not stored: the cashier sees why beside "din data".
TEST_F(CounterWindowTest, AReceiptDatedOutsideTheYearIsRefused)
{
    addScenario();
    // The window opens on the last day of the year, so the only thing that can put a receipt
    // outside the year is the date typed in "din data".
    TGospodarieF& w = open(QDate(2024, 12, 31));
    // Paying the levy gives the confirmation something to store.
    emit w.taxeGrid()->doubleClicked(w.taxeModel()->index(0, 0));
    struct Case {
        const char* typed;
        bool stored;
    };
    // A date typed without separators, a date in the previous year, and one with slashes. Only the
    // last one is inside 2024.
    for (const Case c : {Case{"13122026", false}, Case{"31.12.2023", false}, Case{"31/12/2024", true}}) {
        si.clearRecords();
        // The runner is replaced on each pass. It captures `c` by reference, which holds while
        // OperButClick() runs inside the same pass.
        onConfirm([&](TChitantaF& d) {
            QTest::keyClicks(d.DinData(), c.typed);
            d.OpereazaClick();
        });
        EXPECT_EQ(w.OperButClick(), c.stored) << c.typed;
        // The same parser as the date field turns the typed text into the date that the expected
        // refusal names.
        const QDate typed = ui::DateField::parseTyped(c.typed);
        if (!c.stored) {
            ASSERT_EQ(si.problems().size(), 1u) << c.typed;
            EXPECT_EQ(si.problems()[0].text, base::OutsideFiscalYearText(typed, 2024));
            EXPECT_EQ(si.problems()[0].controlName, "DinData");
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Chitante"), (Rows{{"0"}})) << c.typed;
        } else {
            // The date is stored as ISO text, whatever separators were typed.
            EXPECT_EQ(rows("SELECT DISTINCT DATAI FROM Chitante"), (Rows{{"2024-12-31"}}));
        }
    }
}

TEST_F(CounterWindowTest, ALockedYearIsAReadOnlyView)
{
    addScenario();
    // The lock is a SERVER setting whose key ends in the fiscal year. It must be written before
    // open() so that the window reads it.
    ASSERT_TRUE(settings->WriteSetting("SERVER", "ADMINBLOCAT2024", "DA"));
    TGospodarieF& w = open(QDate(2024, 3, 15));
    EXPECT_TRUE(w.yearLocked());
    EXPECT_TRUE(w.OpereazaButton()->isHidden());
    EXPECT_TRUE(w.AdaugaTaxaButton()->isHidden());
    EXPECT_FALSE(w.impoziteModel()->flags(w.impoziteModel()->index(0, 7)) & Qt::ItemIsEditable);
    // On a locked year the double-click, the edit and the operation all do nothing, so the receipt
    // value stays 0 and no row reaches Chitante.
    emit w.impoziteGrid()->doubleClicked(w.impoziteModel()->index(0, 0));
    EXPECT_FALSE(w.taxeModel()->setData(w.taxeModel()->index(0, 8), "150"));
    EXPECT_EQ(w.ValoareChitanta()->text(), "0");
    EXPECT_FALSE(w.OperButClick());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Chitante"), (Rows{{"0"}}));
}

TEST_F(CounterWindowTest, PartialPaymentAfterTheSecondTermIsStoredRowByRow)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 10, 15));
    // 150 on the buildings line, less than its total on 15 October.
    ASSERT_TRUE(w.impoziteModel()->saveAmount(0, 150));
    QString shownNumber, shownSeries;
    // For a CHITANTA the number shown is the cashier's next one (7, series AB) and cannot be
    // edited.
    onConfirm([&](TChitantaF& d) {
        shownNumber = d.NrEdit()->text();
        shownSeries = d.SeriaLabel()->text();
        EXPECT_TRUE(d.NrEdit()->isReadOnly());
        EXPECT_EQ(d.TotalLabel()->text(), "150");
        EXPECT_EQ(d.KindBox()->currentText(), "CHITANTA");
        // The extra spaces are collapsed and trimmed: the payer is stored as "POP MARIA".
        d.PayerEdit()->setText("  POP   MARIA ");
        d.OpereazaClick();
    });
    // On failure the recorded messages are printed, to show why the operation was refused.
    ASSERT_TRUE(w.OperButClick()) << si.messageTexts().join("|").toStdString();
    EXPECT_EQ(shownNumber, "7");
    EXPECT_EQ(shownSeries, "AB");

    // Arrears: 100 + 15 carried + 10 (ten months at 1%) = 125, paid whole; 25 left for the year.
    // First instalment 100 late seven months: 7; q = 25 / 107 = 0.2336, penalty round(1.6352) = 2,
    // current 23. Both lines of the group merge into one.
    EXPECT_EQ(rows("SELECT IDCHIT, IDANUL, SERIA, NR, DATAI, GRUPA, DENUM, CODCLAS, PLATNUME, INCANUME, LEGITIMA, "
                   "RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, TIP FROM Chitante"),
              (Rows{{"90", "50", "AB", "7", "2024-10-15", "Impozit pe cladiri", "", "07022", "POP MARIA", "ANA", "L-17",
                     "100", "15", "0", "23", "12", "0", "150", "C"}}));
    // The line adds up as 100 + 15 + 23 + 12 = 150, where 12 is the 10 and 2 of new penalties.
    // REST drops from 200 to 177 by the 23 current. DATOR and MAJOR are cleared because the
    // arrears and carried penalties were paid. REDUC keeps 20.
    EXPECT_EQ(rows("SELECT SUMA, REST, REDUC, DATOR, DEPOZ, MAJOR FROM SoldCalc WHERE IDRES = 20"),
              (Rows{{"200", "177", "20", "0", "0", "0"}}));
    // UndelSold holds the group's row as it was before payment, tagged with the receipt's IDANUL
    // 50. Only groups that were paid get such a copy.
    EXPECT_EQ(rows("SELECT IDANUL, IDRES, SUMA, REST, REDUC, DATOR, DEPOZ, MAJOR FROM UndelSold"),
              (Rows{{"50", "20", "200", "200", "20", "100", "0", "15"}}));
    // The levy and the debit were not paid: untouched, no snapshot.
    EXPECT_EQ(rows("SELECT SUMA, REST FROM Datorii WHERE IDDAT = 31"), (Rows{{"120", "30"}}));
    EXPECT_EQ(rows("SELECT SUMAC FROM Debit WHERE IDDEB = 41"), (Rows{{"1000"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM UndelDat"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM UndelDebit"), (Rows{{"0"}}));
    // The receipt book moved on by one.
    EXPECT_EQ(counters->PeekId("ANA", "CHIT"), "8");
    EXPECT_EQ(printed, std::vector<int64_t>{90});
    // The operation writes exactly one general log entry, naming the receipt number.
    const auto entries = log->Read(core::LogSource::General);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].action, "Operat Chitanta nr.7");

    // Recomputed: 177 unpaid is 77 of the first instalment (7% of 77 = 5.39) and 100 of the
    // second, late one month (1): penalties 6, total 183 for the group.
    EXPECT_EQ(row(*w.impoziteModel(), 0), (QStringList{"Impozit pe cladiri", "200", "0", "6", "177", "0", "183", "0"}));
    EXPECT_EQ(w.ValoareChitanta()->text(), "0");
}

TEST_F(CounterWindowTest, PaymentWithACreditAndAModifiedLine)
{
    // Land 100 with a 10 discount and a credit of 30: 60 to pay before the first term.
    addGroup(21, "Impozit pe teren intravilan", 100, 100, 10, 0, 30, 0);
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // The credit shows as -30 arrears, and 90 is the 100 less the 10 discount. The total is -30 +
    // 90 = 60.
    EXPECT_EQ(row(*w.impoziteModel(), 0),
              (QStringList{"Impozit pe teren intravilan", "100", "-30", "0", "90", "10", "60", "0"}));
    emit w.impoziteGrid()->doubleClicked(w.impoziteModel()->index(0, 0));
    ASSERT_EQ(w.ValoareChitanta()->text(), "60");

    // The credit pays 30 of the 100 (no line); 60 pays the 70 left less the 10 discount.
    std::vector<ReceiptLine> shown;
    GroupUpdate shownGroup;
    onConfirm([&](TChitantaF& d) {
        // Taken inside the dialog, before OpereazaClick, so the test sees what the cashier was
        // shown.
        shown = d.lines();
        shownGroup = d.allocation().groups.at(0);
        d.OpereazaClick();
    });
    ASSERT_TRUE(w.OperButClick()) << si.messageTexts().join("|").toStdString();
    ASSERT_EQ(shown.size(), 1u);
    // The current part is 70 (100 less the 30 the credit pays), with a 10 discount. The credit
    // takes no line, hence DEPOZIT 0 and TOTAL 70 - 10 = 60.
    EXPECT_EQ(std::tie(shown[0].CURENT, shown[0].REDUCERE, shown[0].DEPOZIT, shown[0].TOTAL),
              std::make_tuple(int64_t(70), int64_t(10), int64_t(0), int64_t(60)));
    EXPECT_EQ(rows("SELECT RESTANTA, MAJOREST, DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, TIP FROM Chitante"),
              (Rows{{"0", "0", "0", "70", "0", "10", "60", "C"}}));
    // REST 0 and DEPOZ 0: the credit was used up, and the rest was paid.
    EXPECT_EQ(rows("SELECT SUMA, REST, REDUC, DATOR, DEPOZ, MAJOR FROM SoldCalc WHERE IDRES = 21"),
              (Rows{{"100", "0", "10", "0", "0", "0"}}));
    // Paid: nothing left, and the discount is on a receipt now.
    EXPECT_EQ(w.TotalDatorie()->text(), "0");
}

TEST_F(CounterWindowTest, ModificationMovesTheGroupByTheChangeOfItsLine)
{
    addGroup(21, "Impozit pe teren intravilan", 100, 100, 10, 0, 30, 0);
    TGospodarieF& w = open(QDate(2024, 3, 15));
    emit w.impoziteGrid()->doubleClicked(w.impoziteModel()->index(0, 0));
    QStringList dialogMessages;
    onConfirm([&](TChitantaF& d) {
        // Parts that do not add up to 60 are refused; then 60 current and 10 to the credit.
        int attempt = 0;
        // The confirmation's own modification dialog gets a runner too, so ModificariClick runs
        // without a modal loop.
        d.modificare().setDialogRunner([&](QDialog& m) {
            auto& f = static_cast<TFModificare&>(m);
            m.setResult(QDialog::Rejected);
            // The parts offered are the line's parts as computed: 70 and 10, the CURENT and
            // REDUCERE of the previous test.
            EXPECT_EQ(f.parts(), (LineParts{0, 0, 0, 70, 10, 0}));
            // 50 does not add up to the line's 60, so this save is refused with the message
            // checked below.
            f.Curente()->setText("50");
            f.MemoreazaClick();
            // Counted once per run of the runner. The check after ModificariClick shows the dialog
            // was run exactly once.
            ++attempt;
            // 60 current plus 10 to the credit is accepted.
            f.Curente()->setText("60");
            f.Plusuri()->setText("10");
            f.MemoreazaClick();
            return m.result();
        });
        d.ModificariClick(0);
        EXPECT_EQ(attempt, 1);
        dialogMessages = si.messageTexts();
        d.OpereazaClick();
    });
    ASSERT_TRUE(w.OperButClick()) << si.messageTexts().join("|").toStdString();
    ASSERT_FALSE(dialogMessages.isEmpty());
    // The first message is the refusal of the 50.
    EXPECT_EQ(dialogMessages.front(), countertext::PartsDoNotAddUp(60, 40));
    // With DEPOZIT 10 the line moves 10 to the credit. TOTAL stays 60.
    EXPECT_EQ(rows("SELECT DEPOZIT, CURENT, REDUCERE, TOTAL FROM Chitante"), (Rows{{"10", "60", "10", "60"}}));
    // The credit's 30 stays set off: 10 of the year is left unpaid and 10 goes to the credit.
    EXPECT_EQ(rows("SELECT REST, DEPOZ FROM SoldCalc WHERE IDRES = 21"), (Rows{{"10", "10"}}));
}

TEST_F(CounterWindowTest, ModificationIsRefusedOutsideTheYearlyGroupsAndForPaymentOrders)
{
    // ModificationRefusal is called directly with hand-built lines and allocations. No window is
    // opened.
    Allocation receipt;
    receipt.kind = OperationKind::Receipt;
    receipt.groups.push_back(GroupUpdate{"Impozit pe cladiri", 20});
    // A copy of the receipt allocation that differs only in its kind.
    Allocation order = receipt;
    order.kind = OperationKind::PaymentOrder;
    ReceiptLine group;
    group.GRUPA = "Impozit pe cladiri";
    group.CURENT = group.TOTAL = 50;
    ReceiptLine levy;
    levy.GRUPA = "Salubritate";
    levy.DENUM = "HCL 5";
    // Same group name as `group`, but with a DENUM. The case below shows such a line is refused as
    // a debit.
    ReceiptLine debitOfAGroup = group;
    debitOfAGroup.DENUM = "BD";
    struct Case {
        const char* what;
        std::vector<ReceiptLine> lines;
        int index;
        const Allocation* allocation;
        std::optional<QString> refusal;
    };
    // Index picks the line to modify: 0 on {levy, group} is the levy, and 1 is the yearly group,
    // which is the only case with no refusal.
    const std::vector<Case> cases{
        {"no lines", {}, 0, &receipt, countertext::NothingToModify()},
        {"a levy", {levy, group}, 0, &receipt, countertext::ModifyTaxesOnly()},
        {"a debit bearing a group's name", {debitOfAGroup}, 0, &receipt, countertext::ModifyTaxesOnly()},
        {"a payment order", {group}, 0, &order, countertext::OrderNotModified()},
        {"a yearly group", {levy, group}, 1, &receipt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModificationRefusal(c.lines, c.index, *c.allocation), c.refusal) << c.what;
}

TEST_F(CounterWindowTest, RenuntLeavesEveryTableAsItWasAndNoWorkFile)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // Puts amounts on the buildings line (298) and the debit (1000), so abandoning has something
    // to discard.
    emit w.impoziteGrid()->doubleClicked(w.impoziteModel()->index(0, 0));
    emit w.debiteGrid()->doubleClicked(w.debiteModel()->index(0, 0));
    const auto data = folderBytes(folders.data);
    const auto temp = folderBytes(folders.temp);
    // The work tables already exist before the confirmation, so abandoning must leave them, not
    // remove them.
    ASSERT_EQ(temp.size(), 3u); // the three work tables
    // Clicking "Renunt" closes the dialog without operating.
    onConfirm([](TChitantaF& d) { d.RenuntButton()->click(); });
    EXPECT_FALSE(w.OperButClick());
    // Byte-for-byte equality of both folders shows that no table or work file was written.
    EXPECT_EQ(folderBytes(folders.data), data);
    EXPECT_EQ(folderBytes(folders.temp), temp);
    // The typed amounts, 298 + 1000 = 1298, survive the abandon.
    EXPECT_TRUE(printed.empty());
    // The amounts typed are still there to operate.
    EXPECT_EQ(w.ValoareChitanta()->text(), "1298");
}

TEST_F(CounterWindowTest, RefusalsKeepTheDialogOpenAndAChangedBalanceIsRecomputed)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // Pays the whole levy, 150.
    emit w.taxeGrid()->doubleClicked(w.taxeModel()->index(0, 0));
    // A transfer without its number, then without a payer: balloons on the fields.
    onConfirm([&](TChitantaF& d) {
        QStringList kinds;
        for (int i = 0; i < d.KindBox()->count(); ++i)
            kinds << d.KindBox()->itemText(i);
        EXPECT_EQ(kinds, (QStringList{"CHITANTA", "VIRAMENT", "CARD BANCAR", "PLATA ONLINE"}));
        // A transfer takes its number from the cashier, so the number field becomes editable.
        d.KindBox()->setCurrentIndex(d.KindBox()->findText("VIRAMENT"));
        EXPECT_FALSE(d.NrEdit()->isReadOnly());
        // "0" is refused as a number. It gives the first problem, on control "Nr".
        d.NrEdit()->setText("0");
        d.OpereazaClick();
        d.NrEdit()->setText("4411");
        // A payer made only of spaces counts as none. It gives the second problem, on "Platitor".
        d.PayerEdit()->setText("   ");
        d.OpereazaClick();
        // Back to the receipt: its number again, not editable.
        d.KindBox()->setCurrentIndex(0);
        EXPECT_EQ(d.NrEdit()->text(), "7");
        EXPECT_TRUE(d.NrEdit()->isReadOnly());
    });
    // Both clicks were refused and the runner leaves the result Rejected, so nothing is stored.
    EXPECT_FALSE(w.OperButClick());
    const auto problems = si.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, texts::WrongNumber());
    EXPECT_EQ(problems[0].controlName, "Nr");
    EXPECT_EQ(problems[1].text, texts::NoPayer());
    EXPECT_EQ(problems[1].controlName, "Platitor");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Chitante"), (Rows{{"0"}}));

    // Another workstation pays 50 of the levy meanwhile: nothing stored, the cashier is told,
    // the window shows the new balance.
    db->exec("UPDATE Datorii SET SUMA = 70 WHERE IDDAT = 31");
    // Only the records of the second attempt are counted.
    si.clearRecords();
    onConfirm([](TChitantaF& d) { d.OpereazaClick(); });
    EXPECT_FALSE(w.OperButClick());
    // The stored balance no longer matches the one the window computed, so the operation stops
    // with this single message.
    EXPECT_EQ(si.messageTexts(), QStringList{texts::BalanceChanged()});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Chitante"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT SUMA FROM Datorii WHERE IDDAT = 31"), (Rows{{"70"}}));
    // The levy is shown again with 30 arrears and 70 current, giving a total of 100. The typed 150
    // is cleared.
    EXPECT_EQ(column(*w.taxeModel(), 7), QStringList{"100"});
    EXPECT_EQ(w.ValoareChitanta()->text(), "0");
}

// Column titles may be drawn bold.
static QFontMetrics titles(QTableView* grid)
{
    // Widths are checked against the bold header font, the wider of the two fonts a title may be
    // drawn in.
    QFont f = grid->horizontalHeader()->font();
    f.setBold(true);
    return QFontMetrics(f);
}

// Draws the window with its three grids filled and the confirmation dialog, saved as PNG files
// when LIRMA_SCREENS_DIR names a folder. Every amount and name must show whole in its column.
TEST_F(CounterWindowTest, Screens)
{
    addScenario();
    // Large amounts and long names are added so that the widest texts test the column widths.
    addGroup(21, "Impozit pe teren intravilan", 1250, 1250, 125, 0, 30, 0);
    addGroup(22, "Impozit pe mijloace de transport", 145678, 145678, 0, 250000, 0, 12500);
    db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, TIP, SUMA2, "
             "RESTINI) VALUES (32, 5, '2024-02-10', 'Amenzi circulatie', 'Amenzi circulatie', 'PV 1234567', 88, 500, "
             "0, 0, 'M', 500, 0)");
    TGospodarieF& w = open(QDate(2024, 3, 15));
    emit w.impoziteGrid()->doubleClicked(w.impoziteModel()->index(0, 0));
    emit w.taxeGrid()->doubleClicked(w.taxeModel()->index(0, 0));
    // The window is given at least 1100 × 700 so that the widths reflect a normal screen.
    w.resize(w.sizeHint().expandedTo(QSize(1100, 700)));
    for (QTableView* grid : {w.impoziteGrid(), w.taxeGrid(), w.debiteGrid()}) {
        const QFontMetrics fm = grid->fontMetrics();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString text = grid->model()->index(r, c).data().toString();
                // 10 pixels are left for the cell margins.
                EXPECT_LE(fm.horizontalAdvance(text) + 10, grid->columnWidth(c)) << text.toStdString();
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_LE(titles(grid).horizontalAdvance(title) + 10, grid->columnWidth(c)) << title.toStdString();
            }
    }
    // Images are saved only when the variable is set. The width checks run either way.
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath("tgospodarief.png")));
    }
    bool shown = false;
    onConfirm([&](TChitantaF& d) {
        shown = true;
        d.resize(d.sizeHint());
        QTableView* grid = d.grid();
        const QFontMetrics fm = grid->fontMetrics();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString text = grid->model()->index(r, c).data().toString();
                EXPECT_LE(fm.horizontalAdvance(text) + 10, grid->columnWidth(c)) << text.toStdString();
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_LE(titles(grid).horizontalAdvance(title) + 10, grid->columnWidth(c)) << title.toStdString();
            }
        if (!dir.isEmpty())
            EXPECT_TRUE(d.grab().save(QDir(dir).filePath("tchitantaf.png")));
    });
    // The runner never clicks operate, so OperButClick() returns false. `shown` proves the dialog
    // was reached.
    EXPECT_FALSE(w.OperButClick());
    EXPECT_TRUE(shown);
}

TEST_F(CounterWindowTest, NoPenaltyMarkAndAddingALevy)
{
    addScenario();
    // Written before open() so that the window shows the caption. Its value is shown as "NU".
    ASSERT_TRUE(settings->WriteSetting("SERVER", "FARAMAJORARI", "DA"));
    TGospodarieF& w = open(QDate(2024, 3, 15));
    EXPECT_FALSE(w.noPenaltyCaption()->isHidden());
    EXPECT_EQ(w.noPenaltyValue()->text(), "NU");

    // "Adauga o taxa/amenda": one Datorii row for the taxpayer, shown at once.
    assessment::TFTaxe& dialog = assessment::TFTaxe::Shared();
    dialog.setDialogRunner([](QDialog& d) {
        auto& f = static_cast<assessment::TFTaxe&>(d);
        d.setResult(QDialog::Rejected);
        f.CreantaBox()->setCurrentIndex(f.CreantaBox()->findText("Salubritate"));
        f.DOCJUS()->setText("HCL 9");
        f.Suma()->setText("80");
        f.MemoreazaClick();
        return d.result();
    });
    w.AdaugaTaxaButton()->click();
    // Puts back the modal run, so that later uses of the shared dialog are not scripted by this
    // test.
    dialog.setDialogRunner([](QDialog& d) { return d.exec(); });
    // The new levy belongs to taxpayer 5, with SUMA and SUMA2 of 80, REST 0 and TIP 'M'.
    EXPECT_EQ(rows("SELECT IDGOS, ROL, GRUPA, DENUM, DOCJUS, SUMA, REST, TIP, SUMA2 FROM Datorii WHERE IDDAT <> 31"),
              (Rows{{"5", "12", "Salubritate", "Salubritate", "HCL 9", "80", "0", "M", "80"}}));
    QStringList due = column(*w.taxeModel(), 7);
    due.sort();
    EXPECT_EQ(due, (QStringList{"150", "80"}));
    // 1448 + 80.
    EXPECT_EQ(w.TotalDatorie()->text(), "1528");
}

TEST_F(CounterWindowTest, AReceiptCancelledFromTheHistoryGivesTheBalanceBack)
{
    addScenario();
    TGospodarieF& w = open(QDate(2024, 3, 15));
    const QString before = w.TotalDatorie()->text();
    // Pays the whole buildings line, so the total debt changes after the operation.
    ASSERT_TRUE(w.impoziteModel()->saveAmount(0, 298));
    onConfirm([](TChitantaF& d) { d.OpereazaClick(); });
    ASSERT_TRUE(w.OperButClick()) << si.messageTexts().join("|").toStdString();
    ASSERT_NE(w.TotalDatorie()->text(), before);

    // Without a history the button is not offered.
    EXPECT_FALSE(w.IstoricButton()->isVisibleTo(&w));
    int64_t asked = 0;
    // Stands in for the history window. It cancels the first printed receipt and reports whether
    // the cancellation was done.
    w.showReceiptHistory = [&](int64_t idgos) {
        asked = idgos;
        ReceiptCancellation cancellation(*db, *settings, log.get(), 2024);
        const DocumentResult r =
            cancellation.Cancel(printed.at(0), Actor{"ANA", core::Rank::Cashier}, [] { return true; });
        return r.outcome == DocumentOutcome::Done;
    };
    // Prepare and the date are run again so that the window sees the stored receipt and offers the
    // history button.
    w.Prepare(5);
    w.setCalculationDate(QDate(2024, 3, 15));
    EXPECT_TRUE(w.IstoricButton()->isVisibleTo(&w));
    // The hook returned true, so the window recomputes and the debt is back to its value before
    // payment.
    w.IstoricClick();
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(w.TotalDatorie()->text(), before);
}

TEST_F(CounterWindowTest, TheConfirmationWarnsWhenTheLinesOverflowThePrintedForm)
{
    addScenario();
    // Ten levies paid at once print ten lines; the form has eight.
    for (int i = 0; i < 10; ++i) {
        const std::string group = "Taxa " + std::to_string(i);
        db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, 'J1', 'A')",
                 {int64_t(200 + i), group, "3602" + std::to_string(i)});
        db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, TIP, SUMA2, "
                 "RESTINI) VALUES (?, 5, '2024-01-01', ?, ?, 'HCL', 1, 10, 0, 0, 'A', 10, 0)",
                 {int64_t(100 + i), group, group});
    }
    // With the scenario's own levy there are eleven levy lines.
    TGospodarieF& w = open(QDate(2024, 3, 15));
    // Double-clicks every levy row, so that each one is paid whole.
    for (int r = 0; r < w.taxeModel()->rowCount(); ++r)
        emit w.taxeGrid()->doubleClicked(w.taxeModel()->index(r, 0));
    QString warning;
    size_t shown = 0;
    // The runner only reads. The result stays Rejected and nothing is stored.
    onConfirm([&](TChitantaF& d) {
        shown = d.lines().size();
        warning = d.findChild<QLabel*>("LinesWarning")->text();
    });
    EXPECT_FALSE(w.OperButClick()) << si.messageTexts().join("|").toStdString();
    // Eleven lines: ten new levies plus the scenario's levy.
    EXPECT_EQ(shown, 11u) << w.ValoareChitanta()->text().toStdString() << " "
                          << si.messageTexts().join("|").toStdString();
    EXPECT_EQ(warning, TooManyLinesWarning(11));
    EXPECT_FALSE(warning.isEmpty());
}
