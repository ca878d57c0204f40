/*
 * Checks the progress counter window TContor against a plain window that is shown and active: its
 * fixed look, how Begin and BeginStoppable take over whichever window was active and End hands it
 * back, how Step and setPosition stay within the maximum, and how the Opreste stop request lasts
 * until the next Begin. SetUp makes the fixture window active, so every test starts with a known
 * window for Begin to remember.
 */
#include "app/tcontor.h"

#include "support/qt_application.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using lirma::app::TContor;

namespace {

// A window the user was working in when a long operation started.
class TContorTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowTitle("Gospodarii");
        window.resize(300, 200);
        activate(window);
    }
    // Shows the widget, makes it the application's active window and processes events so the
    // switch is in effect before the caller goes on; the assertion stops the test if another
    // window stayed active.
    static void activate(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &w);
    }
    QWidget window;
    // Declared after window, so it is destroyed first and never outlives the window it may have
    // remembered.
    TContor contor;
};

} // namespace

TEST_F(TContorTest, LooksAsDesigned)
{
    EXPECT_EQ(contor.size(), QSize(331, 80));
    EXPECT_TRUE(contor.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(contor.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(contor.windowTitle(), "Contor");
    EXPECT_TRUE(contor.Descr()->font().bold());
    EXPECT_EQ(contor.Bar()->maximum(), 100);
    EXPECT_EQ(contor.stopButton()->text(), "Opreste");
    EXPECT_FALSE(contor.stopButton()->isVisibleTo(&contor));
}

TEST_F(TContorTest, BeginDisablesTheActiveWindowAndEndGivesItBack)
{
    contor.setPosition(40);
    contor.Begin();
    EXPECT_TRUE(contor.isVisible());
    // Begin must reset the position set to 40 above back to 0.
    EXPECT_EQ(contor.position(), 0);
    EXPECT_EQ(contor.rememberedWindow(), &window);
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(contor.stopButton()->isVisible());

    contor.End();
    EXPECT_FALSE(contor.isVisible());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(contor.rememberedWindow(), nullptr);

    // End without Begin touches nothing.
    window.setEnabled(false);
    contor.End();
    EXPECT_FALSE(window.isEnabled());
}

TEST_F(TContorTest, StepStopsAtTheMaximum)
{
    contor.Begin();
    contor.setMaximum(3);
    // With maximum 3 the fourth and fifth steps leave the position at 3 instead of going past it.
    const std::vector<int> expected = {1, 2, 3, 3, 3};
    for (int want : expected) {
        contor.Step();
        EXPECT_EQ(contor.position(), want);
    }
    // setPosition clamps as well, so 7 becomes 3; lowering the maximum to 2 then pulls the bar's
    // value down to 2.
    contor.setPosition(7);
    EXPECT_EQ(contor.position(), 3);
    contor.setMaximum(2);
    EXPECT_EQ(contor.Bar()->value(), 2);
    contor.End();
}

TEST_F(TContorTest, ASecondBeginOnlyResets)
{
    contor.Begin();
    for (int i = 0; i < 5; ++i)
        contor.Step();
    // Meanwhile another window became the active one.
    QWidget other;
    activate(other);
    // The second begin comes while other is active, yet the counter keeps remembering window and
    // leaves other enabled, so End later re-enables the window disabled by the first Begin.
    contor.BeginStoppable();
    EXPECT_EQ(contor.position(), 0);
    EXPECT_TRUE(contor.stopButton()->isVisible());
    EXPECT_EQ(contor.rememberedWindow(), &window);
    EXPECT_TRUE(other.isEnabled());

    contor.End();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(contor.isVisible());
}

TEST_F(TContorTest, OpresteRequestsAStopUntilTheNextBegin)
{
    contor.BeginStoppable();
    EXPECT_TRUE(contor.stopButton()->isVisible());
    EXPECT_FALSE(contor.StopRequested());
    contor.stopButton()->click();
    EXPECT_TRUE(contor.StopRequested());
    contor.Begin();
    EXPECT_FALSE(contor.StopRequested());
    EXPECT_FALSE(contor.stopButton()->isVisible());
    contor.End();
}

TEST_F(TContorTest, AWindowClosedMeanwhileIsForgotten)
{
    // Created on the heap so it can be deleted while the counter still remembers it.
    auto* doomed = new QWidget;
    activate(*doomed);
    contor.Begin();
    EXPECT_EQ(contor.rememberedWindow(), doomed);
    delete doomed;
    contor.End(); // must not touch the deleted window
    EXPECT_FALSE(contor.isVisible());
}
