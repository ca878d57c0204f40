/*
 * Tests the message dialog TErori and the layout helpers behind it: planButtons turns a bit mask
 * into a left-to-right row of named, captioned buttons with return codes and x positions,
 * styleOfKind maps a message kind to caption, gradient colours and icon, and messageLines turns
 * carriage returns into line breaks. One mask table drives both the plan test and the dialog test,
 * so helpers and widgets are checked against the same numbers. Show is driven by a zero-delay
 * timer that acts once the modal loop runs, and AppInteraction must route its messages through its
 * own TErori.
 */
#include "app/app_interaction.h"
#include "app/message_layout.h"
#include "app/tcontor.h"
#include "app/terori.h"

#include "platform/ui/gradient_panel.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/wrapped_text.h"

#include "support/qt_application.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lirma::app;
using namespace lirma::ui;

namespace {

// One button as the table expects it: object name, caption, the code Show returns when it is
// pressed, and its left edge in the button row.
struct ExpectedButton {
    const char* name;
    const char* caption;
    int code;
    int x;
};

struct MaskCase {
    int mask;
    std::vector<ExpectedButton> buttons; // left to right; the first answers Enter
};

// Worked from the rule: gap = trunc((342 - 73n) / (n + 1)), k-th button at gap*k + 73*(k-1).
const std::vector<MaskCase>& maskCases()
{
    // Bits 1, 2, 8 and 4 give DA, NU, RENUNT and OK, laid out in the order BE1, BE2, BE3, BE4
    // whatever the bits. One button gets trunc(269 / 2) = 134; three get gap trunc(123 / 4) = 30,
    // so they sit at 30, 30*2+73 = 133 and 30*3+146 = 236; four get gap 50 / 5 = 10, giving 10,
    // 93, 176, 259.
    static const std::vector<MaskCase> cases = {
        {0, {}},
        {1, {{"BE1", "DA", 6, 134}}},
        {2, {{"BE2", "NU", 7, 134}}},
        {3, {{"BE1", "DA", 6, 65}, {"BE2", "NU", 7, 203}}},
        {4, {{"BE4", "OK", 1, 134}}},
        {5, {{"BE1", "DA", 6, 65}, {"BE4", "OK", 1, 203}}},
        {6, {{"BE2", "NU", 7, 65}, {"BE4", "OK", 1, 203}}},
        {7, {{"BE1", "DA", 6, 30}, {"BE2", "NU", 7, 133}, {"BE4", "OK", 1, 236}}},
        {8, {{"BE3", "RENUNT", 2, 134}}},
        {9, {{"BE1", "DA", 6, 65}, {"BE3", "RENUNT", 2, 203}}},
        {10, {{"BE2", "NU", 7, 65}, {"BE3", "RENUNT", 2, 203}}},
        {11, {{"BE1", "DA", 6, 30}, {"BE2", "NU", 7, 133}, {"BE3", "RENUNT", 2, 236}}},
        {12, {{"BE3", "RENUNT", 2, 65}, {"BE4", "OK", 1, 203}}},
        {13, {{"BE1", "DA", 6, 30}, {"BE3", "RENUNT", 2, 133}, {"BE4", "OK", 1, 236}}},
        {14, {{"BE2", "NU", 7, 30}, {"BE3", "RENUNT", 2, 133}, {"BE4", "OK", 1, 236}}},
        {15, {{"BE1", "DA", 6, 10}, {"BE2", "NU", 7, 93}, {"BE3", "RENUNT", 2, 176}, {"BE4", "OK", 1, 259}}},
        {16 | 4, {{"BE4", "OK", 1, 134}}}, // unknown bits are ignored
    };
    return cases;
}

// Buttons are found by object name, which ties each one to its mask bit whatever its position in
// the row.
QPushButton* buttonNamed(const TErori& dialog, const QString& name) { return dialog.findChild<QPushButton*>(name); }

// Sends only a key press, with no release, straight to the widget; Esc and Enter are expected to
// act on the press.
void press(QWidget& w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &down);
}

} // namespace

TEST(MessageLayout, PlacesTheButtonsOfEveryMask)
{
    for (const MaskCase& c : maskCases()) {
        SCOPED_TRACE(c.mask);
        const ButtonPlan plan = planButtons(c.mask);
        ASSERT_EQ(plan.buttons.size(), c.buttons.size());
        // shown() must be false exactly when the mask yields no buttons, as for mask 0, and the
        // default code is then 0.
        EXPECT_EQ(plan.shown(), !c.buttons.empty());
        EXPECT_EQ(plan.defaultCode, c.buttons.empty() ? 0 : c.buttons.front().code);
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(plan.buttons[i].name, c.buttons[i].name);
            EXPECT_EQ(plan.buttons[i].caption, c.buttons[i].caption);
            EXPECT_EQ(plan.buttons[i].code, c.buttons[i].code);
            EXPECT_EQ(plan.buttons[i].x, c.buttons[i].x);
            EXPECT_EQ(plan.buttons[i].width, 73);
        }
    }
}

TEST(MessageLayout, KindsChooseCaptionColoursAndIcon)
{
    struct Case {
        int kind;
        const char* caption;
        QColor from, to;
        MessageIcon icon;
    };
    // Kinds 0 to 3 each have their own look; 4 and -1 fall back to the Eroare style, so kinds
    // outside that range are expected to show as errors.
    const std::vector<Case> cases = {
        {0, "Atentie !", QColor(183, 177, 138), QColor(56, 54, 35), MessageIcon::Warning},
        {1, "Eroare", QColor(255, 213, 213), QColor(255, 0, 0), MessageIcon::Critical},
        {2, "Informatie", QColor(225, 222, 250), QColor(0, 0, 187), MessageIcon::Information},
        {3, "Confirmare", QColor(129, 162, 211), QColor(54, 95, 156), MessageIcon::Question},
        {4, "Eroare", QColor(255, 213, 213), QColor(255, 0, 0), MessageIcon::Critical},
        {-1, "Eroare", QColor(255, 213, 213), QColor(255, 0, 0), MessageIcon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const MessageStyle s = styleOfKind(c.kind);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.from, c.from);
        EXPECT_EQ(s.to, c.to);
        EXPECT_EQ(s.icon, c.icon);
    }
}

TEST(MessageLayout, CarriageReturnsBreakLines)
{
    // A lone \r and a \r\n pair each become one \n, so the third case gets two breaks from the two
    // pairs and two more from \r\r.
    const std::vector<std::pair<QString, QString>> cases = {
        {"\rBaza de date X\rNU este accesibila", "\nBaza de date X\nNU este accesibila"},
        {"Linia 1\r\nLinia 2", "Linia 1\nLinia 2"},
        {"\r\n\r\nA\r\rB", "\n\nA\n\nB"},
        {"Fara rupere", "Fara rupere"},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(messageLines(text), lines) << qPrintable(text);
}

TEST(TErori, LaysOutTheButtonsOfEveryMask)
{
    // One dialog is reused for every mask, so each prepare must redo the previous layout and hide
    // buttons left from an earlier mask, which the count over all four buttons checks.
    TErori dialog;
    for (const MaskCase& c : maskCases()) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(dialog.prepare("Titlu", "Text", c.mask, KindConfirmare), !c.buttons.empty());
        int visible = 0;
        for (int i = 0; i < 4; ++i)
            visible += dialog.button(i)->isVisibleTo(&dialog);
        EXPECT_EQ(visible, int(c.buttons.size()));
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            QPushButton* b = buttonNamed(dialog, c.buttons[i].name);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisibleTo(&dialog));
            EXPECT_EQ(b->text(), c.buttons[i].caption);
            EXPECT_EQ(b->geometry().x(), c.buttons[i].x);
            EXPECT_EQ(b->width(), 73);
            EXPECT_EQ(b->isDefault(), i == 0);
        }
        // The row keeps the width 342 that the gap rule is worked from, whatever the button count,
        // and must fit inside the dialog.
        EXPECT_EQ(dialog.buttonRow()->width(), 342);
        EXPECT_LE(dialog.buttonRow()->geometry().right(), dialog.width());
    }
}

TEST(TErori, ShowsTheKindAndThePlainText)
{
    TErori dialog;
    const std::vector<std::pair<int, QString>> kinds = {{KindAtentie, "Atentie !"},
                                                        {KindEroare, "Eroare"},
                                                        {KindInformatie, "Informatie"},
                                                        {KindConfirmare, "Confirmare"},
                                                        {4, "Eroare"}};
    for (const auto& [kind, caption] : kinds) {
        dialog.prepare("Stergere", "x", BtnOk, kind);
        EXPECT_EQ(dialog.windowTitle(), caption);
        const MessageStyle style = styleOfKind(kind);
        EXPECT_EQ(dialog.topBand()->fromColor(), style.from);
        EXPECT_EQ(dialog.bottomBand()->toColor(), style.to);
        EXPECT_FALSE(dialog.iconLabel()->pixmap().isNull());
    }

    // A name typed with "<" and "&" reaches the user as typed, never as markup.
    dialog.prepare("POPESCU <ION>", "\rContribuabilul <b>POPESCU</b> & fiii\r\nare datorii.", BtnOk, KindInformatie);
    // The title and message must stay plain text; the message only has its \r and \r\n turned into
    // \n.
    EXPECT_EQ(dialog.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.titleLabel()->text(), "POPESCU <ION>");
    EXPECT_EQ(dialog.EroText()->text(), "\nContribuabilul <b>POPESCU</b> & fiii\nare datorii.");
    // Four lines of text (the empty first one included) make the dialog taller than a one-line one.
    const int tall = dialog.height();
    dialog.prepare("T", "Scurt", BtnOk, KindInformatie);
    EXPECT_GT(tall, dialog.height());
}

TEST(TErori, ReturnsTheCodeOfThePressedButton)
{
    struct Case {
        const char* name;
        int mask;
        std::function<void(TErori&)> act;
        int code;
    };
    // Esc and the close box both give 2, the RENUNT code, even where no RENUNT button is shown;
    // Enter gives the first visible button's code, so mask 6, which lacks DA, yields NU (7).
    const std::vector<Case> cases = {
        {"DA", 3, [](TErori& d) { buttonNamed(d, "BE1")->click(); }, 6},
        {"NU", 3, [](TErori& d) { buttonNamed(d, "BE2")->click(); }, 7},
        {"RENUNT", 11, [](TErori& d) { buttonNamed(d, "BE3")->click(); }, 2},
        {"OK", 4, [](TErori& d) { buttonNamed(d, "BE4")->click(); }, 1},
        {"Esc", 3, [](TErori& d) { press(d, Qt::Key_Escape); }, 2},
        {"close box", 15, [](TErori& d) { d.close(); }, 2},
        {"Enter takes the first visible button", 6, [](TErori& d) { press(d, Qt::Key_Return); }, 7},
        {"Enter on DA/NU", 3, [](TErori& d) { press(d, Qt::Key_Return); }, 6},
    };
    TErori dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool acted = false;
        // Runs once the modal loop has started.
        QTimer::singleShot(0, &dialog, [&] {
            // Being visible here proves the lambda ran inside Show's modal loop and not before it.
            acted = dialog.isVisible();
            c.act(dialog);
            if (dialog.isVisible())
                dialog.done(-1); // never hang the tests
        });
        EXPECT_EQ(dialog.Show("Inchidere program", "Inchideti?", c.mask, KindConfirmare), c.code);
        EXPECT_TRUE(acted);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(TErori, MaskZeroShowsNothing)
{
    TErori dialog;
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        if (shown)
            dialog.done(-1);
    });
    // With mask 0 the dialog is expected never to open and Show still returns 2; processing events
    // afterwards lets the timer fire and confirm the dialog stayed hidden.
    EXPECT_EQ(dialog.Show("Nimic", "nimic", 0, KindEroare), 2);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST(AppInteraction, AsksThroughTErori)
{
    AppInteraction ui;
    // BE2 is NU, so the reply must be ReplyNu, and the Confirmare title shows the kind reached the
    // dialog.
    QTimer::singleShot(0, &ui.dialog(), [&] { buttonNamed(ui.dialog(), "BE2")->click(); });
    EXPECT_EQ(ui.message("Inchidere program", "Inchideti?", BtnDa | BtnNu, KindConfirmare), ReplyNu);
    EXPECT_EQ(ui.dialog().windowTitle(), "Confirmare");
    // The same object must serve both as the counter window and as the Progress interface.
    EXPECT_EQ(&ui.progress(), static_cast<Progress*>(&ui.contor()));
}
