// The automatic backup at closing, as the program wires it: the question only when the
// administrator's backup folder exists and the data folder is the local one, then archives named
// ddMMyyyy_n.l24 that never replace an earlier one. The question is drawn into docs/screens when
// LIRMA_SCREENS_DIR names a folder.
#include "tform3_support.h"

#include "app/terori.h"
#include "maintenance/archive.h"
#include "maintenance/backup.h"
#include "platform/storage/storage.h"

#include "support/qt_application.h"

#include <QDate>
#include <QDir>
#include <QTimer>

using namespace lirma;

namespace {

class BackupClosingTest : public lirma::test::MainWindowTest {
protected:
    // Closes the main window once, answering the question with `reply`; true when it closed.
    bool closeWith(app::TForm3& form, int reply, const QString& title)
    {
        bool stayed = false;
        QTimer::singleShot(0, &form, [&] {
            said.answerMessage(reply, title);
            form.close();
            stayed = form.isVisible();
            if (stayed)
                form.EndProgram();
        });
        form.Show(QDate(2024, 5, 17));
        return !stayed;
    }
};

} // namespace

TEST_F(BackupClosingTest, EachClosingOfTheDayAddsANumberedArchive)
{
    storage::Database db(folders.data.toStdString());
    db.createTable("Gospodar", {storage::FieldDef::Decimal("IDGOS", 10, 0)});
    db.exec("INSERT INTO Gospodar (IDGOS) VALUES (7)");
    const QDate today = QDate::currentDate();
    QTemporaryDir place;
    QString backupFolder = place.filePath("salvari");
    app::TForm3 form(folders, app::MainCommands());
    form.setAutoBackup({[&] { return backupFolder; },
                        [&] { maintenance::RunAutoBackup(db, folders, backupFolder, today); }});

    // No such folder yet: the plain question, no backup.
    EXPECT_TRUE(closeWith(form, ui::ReplyDa, "Inchidere program"));
    EXPECT_FALSE(QFileInfo::exists(backupFolder));

    ASSERT_TRUE(QDir().mkpath(backupFolder));
    const QString stem = today.toString("ddMMyyyy");
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(closeWith(form, ui::ReplyDa, "Salvare Automata"));
    // "NU" closes without a backup.
    EXPECT_TRUE(closeWith(form, ui::ReplyNu, "Salvare Automata"));
    EXPECT_EQ(QDir(backupFolder).entryList(QDir::Files), (QStringList{stem + "_0.l24", stem + "_1.l24"}));
    for (const QString& name : QDir(backupFolder).entryList(QDir::Files)) {
        const maintenance::ArchiveResult listed = maintenance::ListArchive(QDir(backupFolder).filePath(name));
        ASSERT_TRUE(listed.ok) << name.toStdString();
        bool hasTable = false;
        for (const auto& m : listed.members)
            hasTable = hasTable || m.name == "Gospodar.dbf";
        EXPECT_TRUE(hasTable);
    }
    EXPECT_TRUE(said.messages().size() == 4u);
}

TEST(BackupClosingScreens, TheClosingQuestion)
{
    app::TErori dialog;
    ASSERT_TRUE(dialog.prepare("Salvare Automata", "\rDoriti sa facem o copie la datele de azi?",
                               ui::BtnDa | ui::BtnNu, ui::KindConfirmare));
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    dialog.hide();
    EXPECT_TRUE(dialog.button(0)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.button(1)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.button(2)->isVisibleTo(&dialog));
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(QDir(dir).filePath("inchidere_salvare_automata.png")));
    }
}
