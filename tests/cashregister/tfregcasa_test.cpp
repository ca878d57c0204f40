// The cash register window over a data folder: what a cashier sees and may do, the administrator's
// changes through TFAddOper, the workbooks (re-read through LibreOffice) and the screens.
#include "cash_register_support.h"

#include "cashregister/cash_register_texts.h"
#include "cashregister/ui/tfregcasa.h"
#include "core/admin_fields.h"
#include "documents/workbook_output.h"
#include "platform/base/dates.h"
#include "platform/ui/date_field.h"
#include "platform/ui/input_texts.h"
#include "platform/ui/scripted_interaction.h"
#include "support/libreoffice.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace lirma;
using namespace lirma::cashregister;
using lirma::test::CashRegisterFixture;
using Scripted = ui::ScriptedInteraction;

namespace {

// The register window is opened on kDay. Operations dated kDayBefore make up the previous balance.
const QDate kDay(2024, 3, 15);
const QDate kDayBefore(2024, 3, 14);

// Without LIRMA_SCREENS_DIR nothing is written, so the tests also run where no picture folder
// exists.
void keep(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
}

// The widget is shown and pending events are handled before grab, so the image reflects its
// laid-out state.
QImage snapshot(QWidget& w)
{
    w.show();
    QApplication::processEvents();
    return w.grab().toImage();
}

// Reads one grid row as the text of every model column, so a whole row can be compared with one
// QStringList.
QStringList gridRow(const TFRegCasa& w, int row)
{
    QStringList out;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        out << w.model()->index(row, c).data().toString();
    return out;
}

class TFRegCasaTest : public CashRegisterFixture {
protected:
    // After this runs, the data holds ANA's receipts on both days, ION's receipt and a negative
    // payment order on kDay, and two typed payments: ADMIN's 120 on kDay and ION's 15 on
    // kDayBefore.
    void SetUp() override
    {
        CashRegisterFixture::SetUp();
        // Balloons, messages and documents raised by the window go to scripted for as long as ui_
        // lives.
        ui_ = std::make_unique<ui::ScopedInteraction>(scripted);
        // These two values reappear in the register workbook header as "U.A.T. COMUNA DEALU" and
        // as the accountant's name.
        admin.setText(QString::fromLatin1(core::admin_names::PrimariaLab), "COMUNA DEALU");
        admin.setText(QString::fromLatin1(core::admin_names::ContabilLab), "POPESCU MARIA");
        addGroup(20, 5, "Impozit pe cladiri", 1000, 0);
        addGroup(21, 6, "Impozit pe cladiri", 0, 700);
        ana = pay("ANA", 5, kDay, {on(20, 150)});
        anaBefore = pay("ANA", 5, kDayBefore, {on(20, 100)});
        ion = pay("ION", 5, kDay, {on(20, 80)});
        ionOrder = pay("ION", 6, kDay, {on(21, -30)}, collections::DocumentKind::PaymentOrder);
        // The two typed operations are added through a CashRegister of its own rather than through
        // the window, so the window finds them already stored when it opens.
        CashRegister reg(*db, *counters, folders);
        OperationInput in;
        in.DATAI = kDay;
        in.NR = 4;
        in.DOCJUS = "Depunere la banca";
        in.type = OperationType::Plata;
        in.amount = 120;
        // Only the id of ADMIN's payment is kept, because that is the line the tests select to
        // modify and delete.
        typed = reg.Add(in, "ADMIN");
        // The same input is reused for the second operation. Only the date, number, explanation
        // and amount change, so it is also a Plata.
        in.DATAI = kDayBefore;
        in.NR = 2;
        in.DOCJUS = "Cheltuieli posta";
        in.amount = 15;
        reg.Add(in, "ION");
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of creation: the window goes first, then the interaction
        // scope, then the base fixture with its database.
        window.reset();
        ui_.reset();
        CashRegisterFixture::TearDown();
    }

    TFRegCasa& open(const char* user, core::Rank rank,
                    std::map<QString, std::function<void(const QString&)>> summaries = {})
    {
        // Logs the user in with the given rank, then builds the window over the fixture's
        // database, counters, folders and admin values.
        login(user, rank);
        CashRegisterContext c;
        c.summaries = std::move(summaries);
        c.db = db.get();
        c.counters = counters.get();
        c.folders = folders;
        c.admin = &admin;
        window = std::make_unique<TFRegCasa>(c);
        // Every modal run the window starts goes through this runner. It counts the run in runs
        // and returns onDialog's result, or Rejected when no onDialog is set, so no real modal
        // loop is ever entered.
        window->setDialogRunner([this](QDialog& d) {
            ++runs;
            return onDialog ? onDialog(d) : int(QDialog::Rejected);
        });
        // The date is set only after Prepare succeeds, so the grid shows kDay whatever day Prepare
        // chose.
        EXPECT_TRUE(window->Prepare());
        window->DinData()->setDate(kDay);
        return *window;
    }

    // The dialog's fields filled, then "&Memoreaza" pressed; the dialog's result.
    std::function<int(QDialog&)> fill(const QString& nr, const QString& docjus, int type, const QString& amount)
    {
        // The fields are reached through window->dialog(), not through d. The result is d.result()
        // after MemoreazaClick, so a rejected save reaches the window as not accepted. Type index
        // 0 stores the amount as INCASAT and index 1 as PLATIT.
        return [=, this](QDialog& d) {
            TFAddOper& o = window->dialog();
            o.NumarAct()->setText(nr);
            o.DinData()->setDate(kDay);
            o.Explicatii()->setEditText(docjus);
            o.TipOperatiune()->setCurrentIndex(type);
            o.Suma()->setText(amount);
            o.MemoreazaClick();
            return d.result();
        };
    }

    // Records balloons (problems), messages and produced documents, and gives the queued answers
    // to questions.
    Scripted scripted;
    std::unique_ptr<ui::ScopedInteraction> ui_;
    std::unique_ptr<TFRegCasa> window;
    // When this is empty, every dialog run counts as Rejected.
    std::function<int(QDialog&)> onDialog;
    // The number of modal runs started so far. The tests compare it to tell whether a click opened
    // the dialog.
    int runs = 0;
    // The values returned by pay for the four receipts, plus the id of ADMIN's typed payment.
    int64_t ana = 0, anaBefore = 0, ion = 0, ionOrder = 0, typed = 0;
};

} // namespace

TEST_F(TFRegCasaTest, CashierSeesOnlyHisReceiptsAndMayOnlyAdd)
{
    TFRegCasa& w = open("ANA", core::Rank::Cashier);
    // A cashier's operator combo holds only his own name and cannot be changed.
    EXPECT_EQ(w.Operator()->count(), 1);
    EXPECT_EQ(w.Operator()->currentText(), "ANA");
    EXPECT_FALSE(w.Operator()->isEnabled());
    // ANA sees one row, her summary of kDay. ADMIN's payment and ION's lines on the same day are
    // hidden from her.
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(gridRow(w, 0), (QStringList{"", texts::DailySummary(), "0", QString::number(ana), "ANA"}));
    // ION's 15 paid on kDayBefore is absent from ANA's previous balance, unlike the
    // administrator's view in the next test.
    EXPECT_EQ(w.SoldPrecedent()->text(), texts::PreviousBalance() + QString::number(anaBefore));
    EXPECT_EQ(w.DeReportat()->text(), texts::CarryForward() + QString::number(anaBefore + ana));

    // Modify and delete are refused, whatever line is selected; nothing is asked or changed.
    const auto before = db->query("SELECT * FROM RegCasa ORDER BY IDRC").rows;
    w.ModificaClick();
    w.StergeClick();
    // Each refused click raises exactly one balloon, and runs staying 0 shows no dialog was
    // opened.
    ASSERT_EQ(scripted.problems().size(), 2u);
    for (const auto& p : scripted.problems())
        EXPECT_EQ(p.text, texts::NotForYou());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(db->query("SELECT * FROM RegCasa ORDER BY IDRC").rows, before);

    // Adding is his: the operation carries his name and shows on his day.
    onDialog = fill("9", "  Incasare   avans ", 0, "250");
    w.AdaugaClick();
    EXPECT_EQ(runs, 1);
    const auto added = db->query("SELECT DOCJUS, INCANUME, INCASAT, PLATIT, NR FROM RegCasa WHERE INCANUME = 'ANA'");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.rows[0][0].toText(), "Incasare avans");
    EXPECT_EQ(added.rows[0][2].toInt(), 250);
    EXPECT_EQ(added.rows[0][3].toInt(), 0);
    EXPECT_EQ(added.rows[0][4].toInt(), 9);
    // The grid reloads after the add, so the new operation shows next to her summary.
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(w.TotalIncasat()->text(), QString::number(ana + 250));
}

TEST_F(TFRegCasaTest, AdministratorModifiesAndDeletesTypedOperationsOnly)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    EXPECT_TRUE(w.Operator()->isEnabled());
    // With AnyOperator shown, the grid holds every operator's lines of the day.
    EXPECT_EQ(w.Operator()->currentText(), texts::AnyOperator());
    // ADMIN's payment, ANA's summary, ION's summary (80 in, 30 out).
    ASSERT_EQ(w.model()->rowCount(), 3);
    EXPECT_EQ(gridRow(w, 0), (QStringList{"4", "Depunere la banca", "120", "0", "ADMIN"}));
    EXPECT_EQ(gridRow(w, 2), (QStringList{"", texts::DailySummary(), "0", QString::number(ion + ionOrder), "ION"}));
    // The previous balance covers all operators: ANA's receipts of kDayBefore minus ION's 15 paid
    // that day.
    EXPECT_EQ(w.SoldPrecedent()->text(), texts::PreviousBalance() + QString::number(anaBefore - 15));
    // Only ADMIN's typed payment of 120 counts as paid on kDay.
    EXPECT_EQ(w.TotalPlatit()->text(), "120");

    // A summary line can be neither modified nor deleted.
    ASSERT_TRUE(w.selectId(-1));
    w.ModificaClick();
    w.StergeClick();
    EXPECT_EQ(scripted.problems().size(), 2u);
    // Each refusal has its own text: modify says only typed operations can change, delete says the
    // line cannot be deleted.
    EXPECT_EQ(scripted.problems()[0].text, texts::OnlyTypedOperations());
    EXPECT_EQ(scripted.problems()[1].text, texts::CannotDeleteLine());
    EXPECT_EQ(runs, 0);

    // Modify: the dialog opens with the operation, then the amount and kind change.
    ASSERT_TRUE(w.selectId(typed));
    // The dialog must open filled with the selected operation. Saving it with type 1 and 135 then
    // turns the payment's PLATIT into 135, and the paid total follows.
    onDialog = [&](QDialog& d) {
        TFAddOper& o = w.dialog();
        EXPECT_EQ(o.heading()->text(), texts::ModifyOperHeading());
        EXPECT_EQ(o.NumarAct()->text(), "4");
        EXPECT_EQ(o.Explicatii()->currentText(), "Depunere la banca");
        EXPECT_EQ(o.TipOperatiune()->currentText(), texts::Plata());
        EXPECT_EQ(o.Suma()->text(), "120");
        EXPECT_EQ(o.DinData()->date(), kDay);
        return fill("4", "Depunere la banca", 1, "135")(d);
    };
    w.ModificaClick();
    EXPECT_EQ(db->scalar("SELECT PLATIT FROM RegCasa WHERE IDRC = ?", {typed}).toInt(), 135);
    EXPECT_EQ(w.TotalPlatit()->text(), "135");

    // Delete asks first; "NU" keeps it, "DA" removes it.
    scripted.answerMessage(ui::ReplyNu, texts::DeleteQuestion("Depunere la banca"));
    w.StergeClick();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RegCasa WHERE IDRC = ?", {typed}).toInt(), 1);
    // The line is selected again before the second delete, so the DA answer applies to the same
    // operation.
    ASSERT_TRUE(w.selectId(typed));
    scripted.answerMessage(ui::ReplyDa, texts::DeleteQuestion("Depunere la banca"));
    w.StergeClick();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RegCasa WHERE IDRC = ?", {typed}).toInt(), 0);
    // Only the two operators' summaries remain on kDay.
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(scripted.messages().back().title, texts::DeleteTitle());
    EXPECT_TRUE(scripted.failures().isEmpty());

    // An operator of role may change entries too; with no line on the day there is nothing to change.
    w.DinData()->setDate(kDay.addDays(10));
    // Old records are cleared, so only the two balloons from the empty day are counted.
    scripted.clearRecords();
    w.ModificaClick();
    w.StergeClick();
    ASSERT_EQ(scripted.problems().size(), 2u);
    EXPECT_EQ(scripted.problems()[0].text, texts::NothingToModify());
    EXPECT_EQ(scripted.problems()[1].text, texts::NothingToDelete());
}

TEST_F(TFRegCasaTest, OperationDialogChecksAndEnterInTheGridAdds)
{
    TFRegCasa& w = open("OP", core::Rank::Operator);
    // The row count taken here lets each rejected case prove it wrote nothing.
    const int64_t rows = db->scalar("SELECT COUNT(*) FROM RegCasa").toInt();
    struct Case {
        QString docjus, amount, message, field;
    };
    // A blank explanation is refused on Explicatii. An empty or zero amount is refused on Suma.
    // Each balloon names the field it belongs to.
    const std::vector<Case> cases = {
        {"   ", "10", texts::NoExplanation(), "Explicatii"},
        {"Posta", "", texts::NoAmount(), "Suma"},
        {"Posta", "0", texts::NoAmount(), "Suma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        scripted.clearRecords();
        onDialog = fill("1", c.docjus, 1, c.amount);
        w.AdaugaClick();
        // Each case has exactly one bad field, so exactly one balloon is expected.
        ASSERT_EQ(scripted.problems().size(), 1u);
        EXPECT_EQ(scripted.problems()[0].text, c.message);
        EXPECT_EQ(scripted.problems()[0].controlName, c.field);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RegCasa").toInt(), rows);
    }
    // The amount field takes no more than the 8 digits the table holds.
    w.dialog().Suma()->clear();
    for (int i = 0; i < 10; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9");
        QApplication::sendEvent(w.dialog().Suma(), &key);
    }
    EXPECT_EQ(w.dialog().Suma()->text(), "99999999");

    // Enter in the grid opens the dialog to add.
    const int before = runs;
    onDialog = fill("5", "Ridicare numerar", 0, "400");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.grid(), &enter);
    EXPECT_EQ(runs, before + 1);
    EXPECT_EQ(db->scalar("SELECT INCASAT FROM RegCasa WHERE DOCJUS = 'Ridicare numerar'").toInt(), 400);
    // The new operation carries the logged-in user's name, OP.
    EXPECT_EQ(db->scalar("SELECT INCANUME FROM RegCasa WHERE DOCJUS = 'Ridicare numerar'").toText(), "OP");
    // Enter on the amount stores, as "&Memoreaza" does.
    onDialog = [&](QDialog& d) {
        TFAddOper& o = w.dialog();
        o.DinData()->setDate(kDay);
        o.Explicatii()->setEditText("Comision banca");
        o.TipOperatiune()->setCurrentIndex(1);
        o.Suma()->setText("12");
        QKeyEvent enterOnAmount(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(o.Suma(), &enterOnAmount);
        return d.result();
    };
    w.AdaugaClick();
    EXPECT_EQ(db->scalar("SELECT PLATIT FROM RegCasa WHERE DOCJUS = 'Comision banca'").toInt(), 12);
    // Explanations already used are offered next time.
    w.dialog().ResetForAdd(w.cashRegister().Explanations());
    EXPECT_GE(w.dialog().Explicatii()->findText("Ridicare numerar"), 0);
}

TEST_F(TFRegCasaTest, ServiceNoteNeedsAnOperator)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    int asked = 0;
    // The chooser counts its calls and returns no period, as if the choice were cancelled.
    w.setNotePeriodChooser([&]() -> std::optional<Period> {
        ++asked;
        return std::nullopt;
    });
    // With AnyOperator shown, the note is refused with ChooseOperator before any period is asked
    // for, so asked stays 0.
    w.NotaServiciuClick();
    ASSERT_EQ(scripted.problems().size(), 1u);
    EXPECT_EQ(scripted.problems()[0].text, texts::ChooseOperator());
    EXPECT_EQ(asked, 0);
    w.Operator()->setCurrentText("ION");
    // Once an operator is chosen, the period is asked for once. With no period, no document is
    // produced.
    w.NotaServiciuClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(scripted.recordsOf(Scripted::What::Document).empty());
}

TEST_F(TFRegCasaTest, WorkbooksHoldTheRegisterPaymentsAndServiceNote)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    // The period covers both fixture days, so both typed payments fall inside it.
    const Period period{kDayBefore, kDay};
    w.setPaymentsPeriodChooser([&] { return std::optional<Period>(period); });
    w.setNotePeriodChooser([&] { return std::optional<Period>(period); });

    // Each list is kept aside at once: the next one may take its file name.
    QStringList made;
    // Expects one more document than copies made so far, then copies the newest one to made0.xlsx,
    // made1.xlsx, and so on. An ASSERT inside the lambda returns only from the lambda, which is
    // why made.size() is checked again afterwards.
    const auto keepLast = [&] {
        const auto docs = scripted.recordsOf(Scripted::What::Document);
        ASSERT_EQ(docs.size(), size_t(made.size() + 1)) << scripted.messageTexts().join(" | ").toStdString();
        const QString copy = dir.filePath(QStringLiteral("made%1.xlsx").arg(made.size()));
        ASSERT_TRUE(QFile::copy(docs.back().path, copy));
        made << copy;
    };
    // The carry-forward is read before any listing, so it can be compared with the last running
    // balance in the register workbook.
    const int64_t carried = w.view().carryForward();
    w.ListeazaRegistruClick();
    keepLast();
    w.ListaPlatiClick();
    keepLast();
    // The service note needs a single operator, here ANA.
    w.Operator()->setCurrentText("ANA");
    w.NotaServiciuClick();
    keepLast();
    ASSERT_EQ(made.size(), 3);
    const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        EXPECT_TRUE(test::LibreOffice::instance().toPng(made, {QDir(screens).filePath("regcasa_list.png"),
                                                               QDir(screens).filePath("listplat_list.png"),
                                                               QDir(screens).filePath("notaserv_list.png")}));
    }
    // Each workbook converts to sheets, and every check below reads the first sheet of a book.
    const auto sheets = test::LibreOffice::instance().toCsv(made);
    ASSERT_EQ(sheets.size(), 3u);
    for (const auto& book : sheets) {
        ASSERT_FALSE(book.empty());
        EXPECT_TRUE(book.begin()->second.markers().isEmpty()) << book.begin()->second.markers().join(",").toStdString();
    }

    // The register: header, one row per line from row 6 with the running balance.
    const test::CsvTable& reg = sheets[0].begin()->second;
    // Row 3 holds the day as day 15, month 3, year 2024 in separate cells. Row 4 column 8 holds
    // the previous balance.
    EXPECT_EQ(reg.cell(1, 1), "U.A.T. COMUNA DEALU");
    EXPECT_EQ(reg.cell(1, 7).trimmed(), "");
    EXPECT_EQ(reg.cell(3, 3), "15");
    EXPECT_EQ(reg.cell(3, 5), "3");
    EXPECT_EQ(reg.cell(3, 7), "2024");
    const int64_t previous = anaBefore - 15;
    EXPECT_EQ(reg.cell(4, 8), QString::number(previous));
    EXPECT_TRUE(reg.contains("POPESCU MARIA"));
    struct Line {
        QString nr, docjus;
        int64_t in, out;
    };
    // The lines are listed in grid order. Summary lines have "-" as their number.
    const std::vector<Line> lines = {
        {"4", "Depunere la banca", 0, 120},
        {"-", texts::DailySummary(), ana, 0},
        {"-", texts::DailySummary(), ion + ionOrder, 0},
    };
    // The balance is worked line by line. The first line gives previous − 120, and each summary
    // then adds its receipts.
    int64_t balance = previous, in = 0, out = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The lines start at row 6, so three lines fill rows 6 to 8. TOTAL is therefore on row 9
        // and the carried balance on row 10.
        const int row = int(i) + 6;
        balance += lines[i].in - lines[i].out;
        in += lines[i].in;
        out += lines[i].out;
        EXPECT_EQ(reg.cell(row, 1), QString::number(i + 1));
        EXPECT_EQ(reg.cell(row, 2), lines[i].nr);
        EXPECT_EQ(reg.cell(row, 4), lines[i].docjus);
        EXPECT_EQ(reg.cell(row, 5), QString::number(lines[i].in));
        EXPECT_EQ(reg.cell(row, 6), QString::number(lines[i].out));
        EXPECT_EQ(reg.cell(row, 8), QString::number(balance));
    }
    // The totals below the lines cover every line, the final balance is what is carried forward.
    EXPECT_EQ(reg.cell(9, 1), "TOTAL");
    EXPECT_EQ(reg.cell(9, 5), QString::number(in));
    EXPECT_EQ(reg.cell(9, 6), QString::number(out));
    EXPECT_EQ(reg.cell(10, 8), QString::number(carried));
    // The carried amount the window reported must equal the final running balance.
    EXPECT_EQ(carried, balance);

    // The payments typed by hand in the period, by date.
    const test::CsvTable& pay = sheets[1].begin()->second;
    EXPECT_EQ(pay.cell(2, 1), "14.03.2024 - 15.03.2024");
    EXPECT_EQ(pay.cell(5, 1), "1");
    EXPECT_EQ(pay.cell(5, 3), "Cheltuieli posta");
    EXPECT_EQ(pay.cell(5, 4), "15");
    EXPECT_EQ(pay.cell(6, 3), "Depunere la banca");
    EXPECT_EQ(pay.cell(6, 4), "120");
    EXPECT_EQ(pay.cell(7, 4), "135");

    // ANA's note: her two receipts.
    const test::CsvTable& note = sheets[2].begin()->second;
    EXPECT_EQ(note.cell(1, 1), "COMUNA DEALU");
    EXPECT_TRUE(note.contains("Subsemnatul(a) ANA,"));
    EXPECT_TRUE(note.contains("14.03.2024 - 15.03.2024"));
    // Rows 8 to 10 of the note are compared with sums computed straight from ANA's receipts of
    // type C, so the note must match the stored data.
    const auto sums = db->query("SELECT SUM(DEPOZIT + CURENT - REDUCERE), SUM(RESTANTA), SUM(MAJOREST + MAJOR) "
                                "FROM Chitante WHERE INCANUME = 'ANA' AND TIP = 'C'");
    EXPECT_EQ(note.cell(8, 3), QString::number(sums.rows[0][0].toInt()));
    EXPECT_EQ(note.cell(9, 3), QString::number(sums.rows[0][1].toInt()));
    EXPECT_EQ(note.cell(10, 3), QString::number(sums.rows[0][2].toInt()));
    // Row 11 is the total of ANA's two receipts, and row 12 is their count.
    EXPECT_EQ(note.cell(11, 3), QString::number(ana + anaBefore));
    EXPECT_EQ(note.cell(12, 3), "2");
}

TEST_F(TFRegCasaTest, UnreadableTemplateIsReportedByName)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    // A file of plain text is written under the name RegCasa.xlsx in the data folder.
    const QString path = folders.data + "/RegCasa.xlsx";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    w.ListeazaRegistruClick();
    // Listing fails: no document is produced, and the single message names the unreadable file.
    EXPECT_TRUE(scripted.recordsOf(Scripted::What::Document).empty());
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_TRUE(scripted.messages()[0].text.contains("RegCasa.xlsx")) << scripted.messages()[0].text.toStdString();
}

TEST_F(TFRegCasaTest, Screens)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    const QImage main = snapshot(w);
    EXPECT_FALSE(main.isNull());
    keep(main, "tfregcasa.png");
    ASSERT_TRUE(w.selectId(typed));
    // The dialog is pictured while it runs, then rejected, so nothing is stored. runs equal to 1
    // confirms that Modify opened it.
    onDialog = [&](QDialog& d) {
        keep(snapshot(d), "tfaddoper.png");
        d.hide();
        return int(QDialog::Rejected);
    };
    w.ModificaClick();
    EXPECT_EQ(runs, 1);
    w.hide();
}

// "Adauga" proposes the day the register shows, never a day outside the fiscal year; a date typed
// after the year is brought back to its last day, and the clerk is told.
TEST_F(TFRegCasaTest, AnOperationIsProposedOnTheDayShownAndKeptInTheYear)
{
    TFRegCasa& w = open("ADMIN", core::Rank::Admin);
    // The date field is limited to the session's year, from 1 January to 31 December 2024.
    EXPECT_EQ(w.DinData()->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(w.DinData()->maximumDate(), QDate(2024, 12, 31));
    {
        // A register window shows the session's day, or the year's last day once the year is over,
        // whatever the machine's date.
        const std::pair<QDate, QDate> days[] = {{QDate(2024, 6, 14), QDate(2024, 6, 14)},
                                                {QDate(2025, 2, 3), QDate(2024, 12, 31)}};
        // In each pair, the first date is the session's today and the second is the day the window
        // must show. A day within the year shows as is, while 3 Feb 2025 shows as 31 Dec 2024,
        // both before and after Prepare.
        for (const auto& [today, shown] : days) {
            CashRegisterContext c;
            c.db = db.get();
            c.counters = counters.get();
            c.folders = folders;
            c.admin = &admin;
            c.today = today;
            TFRegCasa fresh(c);
            EXPECT_EQ(fresh.DinData()->date(), shown) << today.toString().toStdString();
            ASSERT_TRUE(fresh.Prepare());
            EXPECT_EQ(fresh.DinData()->date(), shown) << today.toString().toStdString();
            fresh.Finish();
        }
    }

    // With the register on 31 December, the dialog proposes that same day.
    w.DinData()->setDate(QDate(2024, 12, 31));
    onDialog = [&](QDialog& d) {
        TFAddOper& o = w.dialog();
        EXPECT_EQ(o.DinData()->date(), QDate(2024, 12, 31));
        o.NumarAct()->setText("9");
        // Typing 13.12.2026 goes past the year's end. The field raises DateAfterLatest and the
        // operation is stored on 31.12.2024.
        QTest::keyClicks(o.DinData(), "13122026");
        o.Explicatii()->setEditText("Posta");
        // The letter O in "4O5" draws a NotAnAmount balloon quoting "4O". The amount stored is 45,
        // so the O is dropped while the 4 and 5 are kept.
        QTest::keyClicks(o.Suma(), "4O5");
        o.MemoreazaClick();
        return d.result();
    };
    w.AdaugaClick();
    const auto problems = scripted.problems();
    // Both balloons are raised, yet the save still goes through with the corrected values.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].text, ui::inputtext::DateAfterLatest("13.12.2026", "31.12.2024"));
    EXPECT_EQ(problems[0].controlName, "DinData");
    EXPECT_EQ(problems[1].text, ui::inputtext::NotAnAmount("4O", false));
    EXPECT_EQ(problems[1].controlName, "Suma");
    EXPECT_EQ(db->scalar("SELECT DATAI FROM RegCasa WHERE NR = 9").toText(), "2024-12-31");
    EXPECT_EQ(db->scalar("SELECT INCASAT FROM RegCasa WHERE NR = 9").toInt(), 45);
}

// A summary button is live only when the program gives it an action; it runs with the operator the
// register shows (a cashier: himself).
TEST_F(TFRegCasaTest, SummaryButtonsRunTheirActionWithTheOperatorShown)
{
    // Only the two summaries given actions are enabled. Each action receives the register's
    // operator, and for a cashier that is his own name.
    QStringList ran;
    TFRegCasa& w = open("ANA", core::Rank::Cashier,
                        {{texts::SummaryAccountsTotals(), [&](const QString& op) { ran << "totals:" + op; }},
                         {texts::ArrearsButton(), [&](const QString& op) { ran << "arrears:" + op; }}});
    EXPECT_TRUE(w.button(texts::SummaryAccountsTotals())->isEnabled());
    EXPECT_TRUE(w.button(texts::ArrearsButton())->isEnabled());
    EXPECT_FALSE(w.button(texts::SummaryAccountNames())->isEnabled());
    EXPECT_FALSE(w.button(texts::SummaryAccountNumbers())->isEnabled());
    w.button(texts::SummaryAccountsTotals())->click();
    w.button(texts::ArrearsButton())->click();
    EXPECT_EQ(ran, QStringList({"totals:ANA", "arrears:ANA"}));
}
