// The two period dialogs TFAlegePerioada and TSelPerPF on Qt's offscreen platform: the period check,
// Enter, Esc, the optional fields and what each keeps between uses.
#include "cashregister/ui/tfalegeperioada.h"
#include "cashregister/ui/tselperpf.h"
#include "platform/base/dates.h"

#include "selection_support.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::cashregister;
using namespace lirma::test;

namespace {

// The session's day: inside the fiscal year, unlike the machine's date.
const QDate kToday(2024, 5, 17);

class PeriodDialogsTest : public ::testing::Test {
protected:
    // Balloons and messages from the dialogs are recorded here rather than shown.
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
};

// Both dialogs seen through what the period check needs.
struct PeriodDialog {
    const char* name;
    // make returns a new dialog that the caller owns; the test wraps it in a unique_ptr.
    std::function<SelectionDialog*()> make;
    std::function<bool(SelectionDialog*)> ask;
    std::function<QDateEdit*(SelectionDialog*)> from;
    std::function<QDateEdit*(SelectionDialog*)> to;
};

// Each lambda casts back to the type that its own make created.
std::vector<PeriodDialog> periodDialogs()
{
    return {
        {"TFAlegePerioada", [] { return new TFAlegePerioada(); },
         [](SelectionDialog* d) { return static_cast<TFAlegePerioada*>(d)->Ask(true); },
         [](SelectionDialog* d) { return static_cast<TFAlegePerioada*>(d)->DataInceput(); },
         [](SelectionDialog* d) { return static_cast<TFAlegePerioada*>(d)->DataSfarsit(); }},
        {"TSelPerPF", [] { return new TSelPerPF(); },
         [](SelectionDialog* d) { return static_cast<TSelPerPF*>(d)->Ask(true); },
         [](SelectionDialog* d) { return static_cast<TSelPerPF*>(d)->DataInceput(); },
         [](SelectionDialog* d) { return static_cast<TSelPerPF*>(d)->DataSfarsit(); }},
    };
}

TEST_F(PeriodDialogsTest, ThePeriodIsCheckedOnTheFirstDate)
{
    struct Case {
        QDate from, to;
        bool accepted;
    };
    // Equal dates are accepted. A start after the end is refused, including across a year
    // boundary.
    const std::vector<Case> cases = {
        {QDate(2024, 3, 5), QDate(2024, 3, 5), true}, // one day
        {QDate(2024, 1, 1), QDate(2024, 12, 31), true},
        {QDate(2024, 3, 6), QDate(2024, 3, 5), false},
        {QDate(2025, 1, 1), QDate(2024, 12, 31), false},
    };
    for (const PeriodDialog& pd : periodDialogs()) {
        // One dialog is reused for every case, so each run starts from what the last one left.
        std::unique_ptr<SelectionDialog> d(pd.make());
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 - %3")
                             .arg(pd.name, c.from.toString("dd.MM.yyyy"), c.to.toString("dd.MM.yyyy"))
                             .toStdString());
            scripted.clearRecords();
            bool stayedOpen = false;
            // The runner script runs while the dialog is shown. After the click, visibility tells
            // whether the check kept the dialog open.
            d->setDialogRunner(runner([&](QDialog& dlg) {
                pd.from(d.get())->setDate(c.from);
                pd.to(d.get())->setDate(c.to);
                d->AcceptButton()->click();
                stayedOpen = dlg.isVisible();
            }));
            EXPECT_EQ(pd.ask(d.get()), c.accepted);
            EXPECT_EQ(stayedOpen, !c.accepted);
            // A refusal shows exactly one balloon, which names the DataInceput field.
            if (c.accepted)
                EXPECT_TRUE(balloons(scripted).isEmpty());
            else
                EXPECT_EQ(balloons(scripted), QStringList{"DataInceput: Perioada incorecta!"});
        }
    }
}

TEST_F(PeriodDialogsTest, EnterWalksTheFieldsAndTheLastOnePressesTheButtonEscAnswersFalse)
{
    for (const PeriodDialog& pd : periodDialogs()) {
        SCOPED_TRACE(pd.name);
        scripted.clearRecords();
        std::unique_ptr<SelectionDialog> d(pd.make());
        QWidget* afterFrom = nullptr;
        d->setDialogRunner(runner([&](QDialog& dlg) {
            // Enter on the first date moves focus to the end date, or to a child widget inside it.
            pressEnter(pd.from(d.get()));
            afterFrom = dlg.focusWidget();
            pd.from(d.get())->setDate(QDate(2024, 5, 2));
            pd.to(d.get())->setDate(QDate(2024, 5, 1));
            pressEnter(pd.to(d.get())); // not yet the last field: only moves
            QWidget* last = dlg.focusWidget();
            // Enter on the last field presses the accept button. The period is reversed, so the
            // dialog stays open.
            pressEnter(last); // the last field presses the button: refused
            EXPECT_TRUE(dlg.isVisible());
            pd.to(d.get())->setDate(QDate(2024, 5, 2));
            pressEnter(last);
        }));
        EXPECT_TRUE(pd.ask(d.get()));
        ASSERT_NE(afterFrom, nullptr);
        EXPECT_TRUE(afterFrom == pd.to(d.get()) || afterFrom->parentWidget() == pd.to(d.get()));
        // Only the first, refused press produced a balloon.
        EXPECT_EQ(balloons(scripted), QStringList{"DataInceput: Perioada incorecta!"});

        // Esc and Renunt both close the dialog with Ask returning false.
        d->setDialogRunner(runner([&](QDialog&) { pressKey(d.get(), Qt::Key_Escape); }));
        EXPECT_FALSE(pd.ask(d.get()));
        d->setDialogRunner(runner([&](QDialog&) { d->Renunt()->click(); }));
        EXPECT_FALSE(pd.ask(d.get()));
    }
}

TEST_F(PeriodDialogsTest, APeriodDialogStartsFromTodayEachTimeAndKeepsTheTransferOption)
{
    TFAlegePerioada d;
    // setToday sets both dates to the session's day. Each Ask starts from it again.
    d.setToday(kToday, 2024);
    EXPECT_EQ(d.AcceptButton()->text(), "Listeaza");
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.DataInceput()->date(), kToday);
        EXPECT_EQ(d.DataSfarsit()->date(), kToday);
        EXPECT_TRUE(d.Virament()->isVisible());
        EXPECT_FALSE(d.Virament()->isChecked());
        EXPECT_EQ(d.Virament()->text(), "Inclusiv platile prin virament");
        d.DataInceput()->setDate(QDate(2024, 2, 1));
        d.DataSfarsit()->setDate(QDate(2024, 2, 29));
        d.Virament()->setChecked(true);
        d.AcceptButton()->click();
    }));
    ASSERT_TRUE(d.Ask(true));
    EXPECT_EQ(d.fromDate(), QDate(2024, 2, 1));
    EXPECT_EQ(d.toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(d.includeTransfers());

    // Next time: the session's day again (the fiscal year's last day once the year is over), the
    // option kept, but hidden means not included.
    d.setToday(QDate(2025, 1, 9), 2024);
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.DataInceput()->date(), QDate(2024, 12, 31));
        EXPECT_EQ(d.DataSfarsit()->date(), QDate(2024, 12, 31));
        EXPECT_FALSE(d.Virament()->isVisible());
        EXPECT_TRUE(d.Virament()->isChecked());
        pressEnter(d.DataSfarsit()); // the last shown field
    }));
    ASSERT_TRUE(d.Ask(false));
    EXPECT_FALSE(d.includeTransfers());
}

TEST_F(PeriodDialogsTest, SelPerPFKeepsItsDatesAndAsksThePersonTypeOnlyWhenTold)
{
    TSelPerPF d;
    EXPECT_EQ(d.windowTitle(), "Situatie");
    EXPECT_EQ(d.heading()->text(), "Alegeti perioada");
    EXPECT_EQ(d.AcceptButton()->text(), "Arata");
    // The person type is offered as FIZICA or JURIDICA.
    EXPECT_EQ(entries(d.TipPersoana()), (QStringList{"FIZICA", "JURIDICA"}));
    d.setToday(kToday, 2024);
    EXPECT_EQ(d.DataInceput()->date(), kToday);
    EXPECT_EQ(d.DataSfarsit()->date(), kToday);
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_TRUE(d.TipPersoana()->isVisible());
        d.DataInceput()->setDate(QDate(2024, 1, 1));
        d.DataSfarsit()->setDate(QDate(2024, 6, 30));
        d.TipPersoana()->setCurrentIndex(1);
        d.AcceptButton()->click();
    }));
    ASSERT_TRUE(d.Ask(true));
    EXPECT_EQ(d.personType(), "JURIDICA");

    // A later day given keeps what the user chose.
    d.setToday(kToday.addDays(1), 2024);
    d.setDialogRunner(runner([&](QDialog&) {
        EXPECT_EQ(d.DataInceput()->date(), QDate(2024, 1, 1));
        EXPECT_EQ(d.DataSfarsit()->date(), QDate(2024, 6, 30));
        EXPECT_FALSE(d.TipPersoana()->isVisible());
        pressEnter(d.DataSfarsit());
    }));
    // With the person type hidden, personType returns "".
    ASSERT_TRUE(d.Ask(false));
    EXPECT_EQ(d.fromDate(), QDate(2024, 1, 1));
    EXPECT_EQ(d.toDate(), QDate(2024, 6, 30));
    EXPECT_EQ(d.personType(), "");
}

} // namespace
