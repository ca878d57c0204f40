// TForm21 "Salvare - Restaurare" and TImportSelect, driven with a scripted user: the save's checks
// and questions, the restore's question and its outcome as the user is told it. Both windows are
// drawn into docs/screens when LIRMA_SCREENS_DIR names a folder.
#include "archive_support.h"

#include "core/session.h"
#include "db/catalog.h"
#include "maintenance/backup.h"
#include "maintenance/backup_texts.h"
#include "maintenance/new_year_texts.h"
#include "maintenance/ui/tform21.h"
#include "maintenance/ui/timport.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"

#include "support/qt_application.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::maintenance;

namespace {

// `hide` false: the window is inside its own exec(), which hiding would end.
void keep(QWidget& w, const QString& name, bool hide = true)
{
    w.show();
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    if (hide)
        w.hide();
    // Every visible field lies inside the window at the size it opens with.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&w) || child->isWindow())
            continue;
        EXPECT_TRUE(w.rect().contains(QRect(child->mapTo(&w, QPoint(0, 0)), child->size())))
            << child->objectName().toStdString();
    }
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
}

class TForm21Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base::Folders folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        {
            storage::Database db(folders.data.toStdString());
            int64_t next = 0;
            db::CreateMissingTables(db, {}, [&next] { return ++next; });
            db.exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP) VALUES (1, 'VALEA', '1', 'POPESCU', 'FIZICA')");
        }
        session = std::make_unique<core::Session>(folders, true);
        form = std::make_unique<TForm21>(TForm21::Context{*session});
    }
    void TearDown() override { EXPECT_TRUE(said.failures().isEmpty()) << said.failures().join("\n").toStdString(); }
    int64_t taxpayers() { return session->database().scalar("SELECT COUNT(*) FROM Gospodar").toInt(); }

    // Runs a click while the window is open, as the user would.
    bool click(void (TForm21::*handler)())
    {
        QTimer::singleShot(0, form.get(), [&] {
            (form.get()->*handler)();
            if (form->isVisible())
                form->reject();
        });
        return form->Open();
    }

    QTemporaryDir dir;
    ui::ScriptedInteraction said;
    ui::ScopedInteraction installed{said};
    std::unique_ptr<core::Session> session;
    std::unique_ptr<TForm21> form;
};

} // namespace

TEST_F(TForm21Test, SaveRefusesTheDataFolderAsksBeforeReplacingAndSaves)
{
    EXPECT_EQ(form->windowTitle(), "Salvare - Restaurare");
    keep(*form, "tform21.png");

    // Into the data folder itself: refused.
    said.answerSaveFile(QDir(session->folders().data).filePath("copie.l24"), text::SaveDialogTitle());
    EXPECT_FALSE(click(&TForm21::SalveazaClick));
    EXPECT_EQ(said.messageTexts(), QStringList{text::CannotSaveHere()});

    // A name without extension gets ".l24"; an existing archive is replaced only after "DA".
    const QString target = dir.filePath("salvare.l24");
    ASSERT_TRUE(test::WriteBytes(target, "earlier"));
    said.clearRecords();
    said.answerSaveFile(dir.filePath("salvare")).answerMessage(ui::ReplyNu, "Atentionare");
    click(&TForm21::SalveazaClick);
    EXPECT_EQ(test::ReadBytes(target), "earlier");

    said.clearRecords();
    said.answerSaveFile(target).answerMessage(ui::ReplyDa, "Atentionare");
    click(&TForm21::SalveazaClick);
    EXPECT_EQ(said.messageTexts().last(), text::SaveDone());
    EXPECT_TRUE(ListArchive(target).ok);
    EXPECT_TRUE(said.scriptedProgress().texts().contains(text::PreparingData()));
    EXPECT_TRUE(said.scriptedProgress().texts().contains(text::SavingData()));
    // Without the remote copy there is nothing to send it to and nothing asked.
    EXPECT_FALSE(form->Distanta()->isEnabled());
}

TEST_F(TForm21Test, RestoreAsksFirstAndTellsTheOutcome)
{
    const QString archive = dir.filePath("salvare.l24");
    ASSERT_TRUE(CreateArchive(session->database(), session->folders(), archive).ok());
    session->database().exec("DELETE FROM Gospodar");

    // "NU" to the question: nothing is chosen, nothing restored.
    said.answerMessage(ui::ReplyNu, text::LoadTitle());
    EXPECT_FALSE(click(&TForm21::RestaureazaClick));
    EXPECT_EQ(taxpayers(), 0);

    // A damaged archive: "Restaurare esuata!", nothing changed, the window stays.
    const QString damaged = dir.filePath("stricata.l24");
    std::string bytes = test::ReadBytes(archive);
    ASSERT_TRUE(test::WriteBytes(damaged, bytes.substr(0, bytes.size() / 2)));
    said.clearRecords();
    said.answerMessage(ui::ReplyDa, text::LoadTitle()).answerOpenFile(damaged, "Indicati salvarea precedenta");
    EXPECT_FALSE(click(&TForm21::RestaureazaClick));
    EXPECT_EQ(said.messages().back().title, text::RestoreTitle());
    EXPECT_EQ(said.messages().back().text, text::RestoreFailed());
    EXPECT_EQ(taxpayers(), 0);

    said.clearRecords();
    said.answerMessage(ui::ReplyDa, text::LoadTitle()).answerOpenFile(archive);
    EXPECT_TRUE(click(&TForm21::RestaureazaClick));
    EXPECT_EQ(said.messages().back().text, text::RestoreDone());
    EXPECT_EQ(taxpayers(), 1);
}

TEST(TImportSelectTest, OffersTheThreeChoicesTheRegisterAlwaysTaken)
{
    TImportSelect select;
    EXPECT_EQ(select.windowTitle(), text::ImportSelectCaption());
    NewYearOptions options;
    QTimer::singleShot(0, &select, [&] {
        keep(select, "timportselect.png", false);
        EXPECT_TRUE(select.Matricola()->isChecked());
        EXPECT_FALSE(select.Matricola()->isEnabled());
        select.Taxe()->setChecked(false);
        select.AmAles()->click();
    });
    ASSERT_TRUE(select.Choose(2023, options));
    EXPECT_TRUE(options.balances);
    EXPECT_FALSE(options.levies);

    QTimer::singleShot(0, &select, [&] { select.Renunt()->click(); });
    EXPECT_FALSE(select.Choose(2023, options));
}
