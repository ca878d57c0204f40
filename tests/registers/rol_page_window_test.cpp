// "Pagina de &ROL" in the collections window: the page of the window's taxpayer in the report
// preview, the button disabled while the page is built.
#include "registers/rol_register.h"

#include "rol_fixture.h"

#include "collections/ui/tgospodarief.h"
#include "core/session.h"
#include "platform/ui/scripted_interaction.h"
#include "support/pdf_text.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

class RolPageWindowTest : public test::RolFixture {
protected:
    void SetUp() override
    {
        // The worked taxpayer is added before the session opens the same folders.
        ASSERT_NO_FATAL_FAILURE(OpenProgramFolder());
        AddWorkedTaxpayer(1);
        session = std::make_unique<core::Session>(folders, true);
        // The session's date matches the window's date set in the test, so both build the page on
        // 1 June of the fixture's year.
        session->setToday(QDate(kYear, 6, 1));
    }

    std::unique_ptr<core::Session> session;
};

TEST_F(RolPageWindowTest, ButtonPreviewsTheTaxpayersPage)
{
    // While scoped, dialogs, print questions and previews go to the script, which records them
    // instead of showing them.
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scoped(script);
    script.keepPrintsIn(dir.path());
    collections::TGospodarieF window(session->database(), session->settings(), session->counters(), session->admin(),
                                     folders, &session->log(), nullptr, kYear);
    window.setToday(QDate(kYear, 6, 1));
    // showRolPage is still unset at this point, which is why the button is hidden.
    window.Prepare(1);
    // Without an action there is no button.
    EXPECT_FALSE(window.RolPageButton()->isVisibleTo(&window));
    window.Finish();

    bool enabledDuring = true;
    // The handler runs during the click, so the recorded state tells whether the button is
    // disabled while the page is built.
    window.showRolPage = [&](int64_t idgos, const QString& rol, const QString& village) {
        enabledDuring = window.RolPageButton()->isEnabled();
        registers::ShowRolPage(session->database(), idgos, rol, village, kYear, session->today(), true);
    };
    window.Prepare(1);
    ASSERT_TRUE(window.RolPageButton()->isVisibleTo(&window));
    EXPECT_EQ(window.RolPageButton()->text(), "Pagina de &ROL");
    // The answer is scripted before the click, so the print question raised during the click finds
    // it.
    script.answerPrint(false, "Pagina de ROL");
    window.RolPageButton()->click();
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(window.RolPageButton()->isEnabled());

    const auto previews = script.recordsOf(ui::ScriptedInteraction::What::Preview);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "Pagina de ROL 12");
    EXPECT_EQ(previews[0].pages, 1);
    const QString text = test::Squeezed(test::PdfText(previews[0].path));
    EXPECT_TRUE(text.contains("Localitatea : VALENI"));
    EXPECT_TRUE(text.contains("O.P.77/20.05.2024 0 100 50 0"));
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();

    window.show();
    QApplication::processEvents();
    const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    // A screenshot is saved only when LIRMA_SCREENS_DIR is set; otherwise the window is only shown
    // and closed.
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        EXPECT_TRUE(window.grab().save(QDir(screens).filePath("tgospodarief-pagina-rol.png")));
    }
    window.Finish();
}

} // namespace
