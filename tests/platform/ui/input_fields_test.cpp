// The program's input fields as a clerk meets them: amounts, texts the tables must hold, dates typed
// after one click, and the program's language on a workstation set to another one.
#include "platform/ui/date_field.h"
#include "platform/ui/input_texts.h"
#include "platform/ui/number_field.h"
#include "platform/interaction/program_language.h"
#include "platform/ui/scripted_interaction.h"
#include "platform/ui/text_field.h"
#include "platform/ui/upper_case.h"

#include "support/qt_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lirma::ui;

namespace {

// Declaration order matters here: service is built before scope and outlives it, so the scope
// installs a live service for the whole test and is gone before the service is destroyed.
struct Scripted {
    ScriptedInteraction service;
    ScopedInteraction scope{service};
};

// Keeps only the text of each recorded problem, in the order recorded, so a test can compare the
// whole list with one QStringList.
QStringList problemTexts(const ScriptedInteraction& s)
{
    QStringList texts;
    for (const auto& r : s.problems())
        texts << r.text;
    return texts;
}

// Types text as a keyboard does, letters outside ASCII included.
void typeText(QWidget* w, const QString& text)
{
    // Characters below 128 go through keyClick as a plain char. Any other character is sent as a
    // key event with Qt::Key_unknown that carries the character as its text, so the widget
    // receives the letter through the event's text.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A single click in the middle of the field's text, as a clerk clicks.
void clickInside(QDateEdit& field)
{
    // The click goes to the date edit's inner QLineEdit at its centre, not to the QDateEdit
    // itself.
    QLineEdit* text = field.findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(text->width() / 2, text->height() / 2));
}

} // namespace

// The three formats differ as the cases show. The amount format takes up to eight digits with no
// point and no sign. The signed amount format also takes a leading minus. The quantity format
// takes a point with at most four digits after it.
TEST(NumberValidator, AcceptsOnlyWhatAnAmountCanBe)
{
    struct Case {
        const char* text;
        NumberFormat format;
        QValidator::State state;
    };
    const NumberFormat amount{8, 0, false};
    const NumberFormat signedAmount{8, 0, true};
    const NumberFormat quantity{6, 4, false};
    // Empty text is Acceptable. A lone minus or a trailing point is Intermediate because more
    // typing could still make a value. A comma is never taken as the decimal mark, and "1O0" holds
    // the letter O.
    const Case cases[] = {
        {"", amount, QValidator::Acceptable},         {"350", amount, QValidator::Acceptable},
        {"99.7", amount, QValidator::Invalid},        {"12,5", amount, QValidator::Invalid},
        {"1O0", amount, QValidator::Invalid},         {"abc", amount, QValidator::Invalid},
        {"-5", amount, QValidator::Invalid},          {"123456789", amount, QValidator::Invalid},
        {"-5", signedAmount, QValidator::Acceptable}, {"-", signedAmount, QValidator::Intermediate},
        {"5-", signedAmount, QValidator::Invalid},    {"12.5", quantity, QValidator::Acceptable},
        {"12.", quantity, QValidator::Intermediate},  {"0.12345", quantity, QValidator::Invalid},
        {"12,5", quantity, QValidator::Invalid},
    };
    // Each case streams its text, so a failing expectation names the case.
    for (const Case& c : cases)
        EXPECT_EQ(NumberValidator::check(c.format, QString::fromLatin1(c.text)), c.state) << c.text;
    // wholeValue takes only whole numbers, with an optional sign. A decimal or empty text gives
    // nullopt rather than zero.
    EXPECT_EQ(NumberValidator::wholeValue("-120"), std::optional<int64_t>(-120));
    EXPECT_EQ(NumberValidator::wholeValue("99.7"), std::nullopt);
    EXPECT_EQ(NumberValidator::wholeValue(""), std::nullopt);
}

TEST(NumberField, RefusesWhatIsTypedOrPastedWithABalloon)
{
    Scripted s;
    QLineEdit field;
    field.setObjectName("Suma");
    // The object name "Suma" is what the problem record carries as controlName.
    MakeAmountField(&field, 8);

    // "1" is accepted. "O" is refused because "1O" is no amount, and the balloon quotes "1O". Then
    // "0" is accepted, which leaves "10" and exactly one problem.
    QTest::keyClicks(&field, "1O0");
    EXPECT_EQ(field.text(), "10");
    ASSERT_EQ(s.service.problems().size(), 1u);
    EXPECT_EQ(s.service.problems()[0].controlName, "Suma");
    EXPECT_EQ(s.service.problems()[0].text, inputtext::NotAnAmount("1O", false));

    field.clear();
    s.service.clearRecords();
    // Pasting is all or nothing: "99.7" leaves the field empty, and the problem quotes the whole
    // pasted text.
    QApplication::clipboard()->setText("99.7");
    field.paste();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(problemTexts(s.service), QStringList{inputtext::NotAnAmount("99.7", false)});

    s.service.clearRecords();
    // The ninth digit is refused. Either no problem or a last problem of TooManyDigits(8) passes.
    QTest::keyClicks(&field, "123456789");
    EXPECT_EQ(field.text(), "12345678");
    EXPECT_TRUE(s.service.problems().empty() || s.service.problems().back().text == inputtext::TooManyDigits(8));
}

TEST(TextField, KeepsOnlyWhatTheTablesHoldAndSaysSoAtOnce)
{
    Scripted s;
    QLineEdit name;
    name.setObjectName("CapGosp");
    MakeUpperCaseField(&name, 40);

    // Typed: the letter the code page lacks does not get in, and the clerk is told which one.
    typeText(&name, QString::fromUtf8("Nuñez"));
    // ñ is refused and the rest is upper-cased, giving "NUEZ". The one refusal names the
    // upper-case Ñ and also contains the plain letter N in quotes.
    EXPECT_EQ(name.text(), "NUEZ");
    ASSERT_EQ(s.service.problems().size(), 1u);
    EXPECT_EQ(s.service.problems()[0].text, TextValidator::refusal(QString::fromUtf8("Ñ")));
    EXPECT_TRUE(s.service.problems()[0].text.contains(QStringLiteral("\"N\"")));

    // Pasted: refused whole.
    name.clear();
    s.service.clearRecords();
    QApplication::clipboard()->setText(QString::fromUtf8("Nuñez"));
    name.paste();
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(s.service.problems().size(), 1u);

    // Romanian letters, the comma-below ones included, are held.
    s.service.clearRecords();
    // The comma-below letters Ș and Ț and the cedilla Ş are all kept and upper-cased, and no
    // problem is recorded.
    QApplication::clipboard()->setText(QString::fromUtf8("Ștefan Țăran Şerban"));
    name.paste();
    EXPECT_EQ(name.text(), QString::fromUtf8("ȘTEFAN ȚĂRAN ŞERBAN"));
    EXPECT_TRUE(s.service.problems().empty());

    // A multi-line field takes the letter out again.
    QPlainTextEdit memo;
    // The memo has focus, so the typed events reach it. The count stays at one because the records
    // were last cleared before the Romanian paste, which added nothing.
    GuardTextEdit(&memo);
    memo.setFocus();
    typeText(&memo, QString::fromUtf8("Ana ñ"));
    EXPECT_EQ(memo.toPlainText(), "Ana ");
    EXPECT_EQ(s.service.problems().size(), 1u);
}

TEST(DateField, TakesTheThreeSpellingsTypedAfterOneClick)
{
    Scripted s;
    // Each spelling gets a fresh field holding 13.12.2026. After one click in the middle, the
    // typing replaces the whole date rather than one section. The field is expected to commit on
    // its own, with isTyping false, and to show the date as dd.MM.yyyy.
    for (const char* typed : {"31122024", "31.12.2024", "31/12/2024"}) {
        DateField field;
        field.setObjectName("DinData");
        field.setDate(QDate(2026, 12, 13));
        field.show();
        // Making the field the active window lets the click and the keys reach it.
        QApplication::setActiveWindow(&field);
        clickInside(field);
        QTest::keyClicks(&field, typed);
        EXPECT_EQ(field.date(), QDate(2024, 12, 31)) << typed;
        EXPECT_FALSE(field.isTyping()) << typed;
        EXPECT_EQ(field.text(), "31.12.2024") << typed;
    }
    EXPECT_TRUE(s.service.problems().empty());
}

TEST(DateField, ShortDayAndMonthAreTakenWhenTheFieldIsLeft)
{
    Scripted s;
    DateField field;
    field.setDate(QDate(2024, 6, 1));
    // "1.2.2024" is taken straight away as 1 February. "3.4.20" stays in typing state and leaves
    // the date alone. commitTyped, as on leaving the field, then returns false, keeps 1 February
    // and records NoSuchDate with the raw typed text.
    QTest::keyClicks(&field, "1.2.2024");
    EXPECT_EQ(field.date(), QDate(2024, 2, 1));
    QTest::keyClicks(&field, "3.4.20");
    EXPECT_TRUE(field.isTyping());
    EXPECT_EQ(field.date(), QDate(2024, 2, 1));
    EXPECT_TRUE(field.commitTyped() == false); // "3.4.20" is no date: the field keeps its date and says so
    EXPECT_EQ(field.date(), QDate(2024, 2, 1));
    EXPECT_EQ(problemTexts(s.service), QStringList{inputtext::NoSuchDate("3.4.20")});
}

TEST(DateField, CorrectsADateOutsideItsRangeAndSaysSo)
{
    Scripted s;
    struct Case {
        const char* typed;
        QDate stored;
        QString told;
    };
    // With the 2024 range, "15032025" is moved back to 31.12.2024 and "31/12/2023" forward to
    // 01.01.2024. Both messages show the typed date as dd.MM.yyyy and the bound it hit. "31022024"
    // is no real date, so the field keeps 01.06.2024 and quotes the raw digits.
    const Case cases[] = {
        {"15032024", QDate(2024, 3, 15), {}},
        {"15032025", QDate(2024, 12, 31), inputtext::DateAfterLatest("15.03.2025", "31.12.2024")},
        {"13.12.2026", QDate(2024, 12, 31), inputtext::DateAfterLatest("13.12.2026", "31.12.2024")},
        {"31/12/2023", QDate(2024, 1, 1), inputtext::DateBeforeEarliest("31.12.2023", "01.01.2024")},
        {"31022024", QDate(2024, 6, 1), inputtext::NoSuchDate("31022024")},
    };
    for (const Case& c : cases) {
        // The records are cleared for each case, so problems()[0] belongs to this case.
        s.service.clearRecords();
        DateField field;
        field.setObjectName("DataCalcularii");
        field.setDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
        field.setDate(QDate(2024, 6, 1));
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.date(), c.stored) << c.typed;
        if (c.told.isEmpty()) {
            EXPECT_TRUE(s.service.problems().empty()) << c.typed;
        } else {
            ASSERT_EQ(s.service.problems().size(), 1u) << c.typed;
            EXPECT_EQ(s.service.problems()[0].text, c.told);
            EXPECT_EQ(s.service.problems()[0].controlName, "DataCalcularii");
        }
    }
}

TEST(DateField, RetypesTheSelectedYearAlone)
{
    Scripted s;
    DateField field;
    field.setDate(QDate(2026, 12, 13));
    // In "13.12.2026" the selection from 6 with length 4 covers "2026", so typing replaces the
    // year alone.
    field.findChild<QLineEdit*>()->setSelection(6, 4);
    QTest::keyClicks(&field, "2024");
    EXPECT_EQ(field.date(), QDate(2024, 12, 13));
    EXPECT_TRUE(s.service.problems().empty());
}

TEST(ProgramLanguage, RomanianWhateverTheWorkstationSays)
{
    // The default locale is process-wide, so it is restored at the end to keep it from reaching
    // later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale is set to en_US first, so the Romanian names that follow must come from
    // UseProgramLanguage and not from the workstation.
    UseProgramLanguage();

    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2024, 12, 31));
    calendar.show();
    EXPECT_EQ(calendar.locale().monthName(12), "decembrie");
    auto* month = calendar.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "decembrie");
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).left(2), "lu");

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Anulare");
    EXPECT_EQ(ProgramTranslation("QPrintPreviewDialog", "Next page"), "Pagina urmatoare");

    // Numbers are still the program's: no group separators for whole numbers shown by a view, and
    // the program's own formatting is untouched by the locale.
    EXPECT_EQ(QLocale().toString(1234567), "1234567");
    EXPECT_EQ(QString::number(122.5), "122.5");
    EXPECT_EQ(QString("%1").arg(0.35), "0.35");
    QLocale::setDefault(saved);
}
