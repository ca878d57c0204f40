/*
 * Checks the template menu: the commands that open a template's copy in the data folder, put the
 * embedded original back, and the menu built from the same table. SetUp lays out the program
 * folders in a temporary folder and writes the embedded templates there, while ScriptedInteraction
 * plays the user, recording document opens and messages and giving scripted answers to questions.
 * The tests call EditTemplate and RestoreTemplate directly, then go through TemplateMenuCommands
 * and the QMenu that AddTemplateMenu fills, comparing the exact messages shown on refusals and
 * failures.
 */
#include "documents/template_catalog.h"
#include "documents/ui/template_menu.h"
#include "documents/template_store.h"

#include "platform/base/files.h"
#include "platform/office/lock_file.h"
#include "platform/ui/scripted_interaction.h"

#include "support/qt_application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma::documents;
using lirma::base::Folders;
using lirma::ui::ScriptedInteraction;

namespace {

// Empty for a missing file as well as for an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in this void helper only leaves the helper; the test goes on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class TemplateMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        // EnsureTemplates writes the templates into the data folder, so every test starts with
        // them present.
        ASSERT_TRUE(EnsureTemplates(folders).ok());
    }
    const TemplateInfo& file(const char* name)
    {
        // Looks a template up by file name in the catalog; an unknown name fails the test here.
        const TemplateInfo* t = FindTemplateFile(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    QTemporaryDir dir;
    Folders folders;
    ScriptedInteraction scripted;
    lirma::ui::ScopedInteraction installed{scripted};
};

// Message texts are compared exactly, including the carriage returns that start their lines.
const QString kTitle = "Refacere model initial";
const QString kInUse = "\rModelul este in utilizare!\rInchideti-l si reincercati!";

} // namespace

TEST_F(TemplateMenuTest, EditOpensTheDataFolderCopy)
{
    // A template deleted since start-up is written again before it is opened.
    QFile::remove(folders.dataFile("Titlu.rtf"));
    for (const char* name : {"CFiscal4.rtf", "Titlu.rtf"}) {
        scripted.clearRecords();
        // Each edit opens exactly one document, the data folder copy, and that file exists
        // afterwards, whether it was present or had to be written again.
        EXPECT_TRUE(EditTemplate(folders, file(name)));
        const auto docs = scripted.recordsOf(ScriptedInteraction::What::Document);
        ASSERT_EQ(docs.size(), 1u) << name;
        EXPECT_EQ(docs[0].path, folders.dataFile(name));
        EXPECT_TRUE(QFileInfo::exists(folders.dataFile(name)));
    }
}

TEST_F(TemplateMenuTest, RestorePutsBackOnlyTheChosenTemplate)
{
    struct Case {
        const char* name;
        int answer;
        bool locked;
        RestoreOutcome outcome;
        QStringList messages; // after the question
    };
    // The question comes first in every case; Restored adds one confirmation, InUse adds the
    // in-use notice, and Declined adds nothing.
    const std::vector<Case> cases = {
        {"DA puts the embedded template back",
         lirma::ui::ReplyDa,
         false,
         RestoreOutcome::Restored,
         {"\rModelul a fost reinitializat!"}},
        {"NU changes nothing", lirma::ui::ReplyNu, false, RestoreOutcome::Declined, {}},
        {"a template open in the office program stays", lirma::ui::ReplyDa, true, RestoreOutcome::InUse, {kInUse}},
    };
    const TemplateInfo& pj = file("CFiscalPJ.rtf");
    const QString path = folders.dataFile("CFiscalPJ.rtf");
    const QString other = folders.dataFile("CFiscal4.rtf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, "edited PJ");
        writeFile(other, "edited PF");
        // The lock file is cleared before each case so only the locked case sees the template as
        // open.
        QFile::remove(lirma::office::LockFileOf(path));
        if (c.locked)
            writeFile(lirma::office::LockFileOf(path), "user,host");
        scripted.clearRecords();
        // The scripted answer goes to the question with this text when RestoreTemplate asks it.
        scripted.answerMessage(c.answer, "Doriti sa punem inapoi modelul initial?");
        EXPECT_EQ(RestoreTemplate(folders, pj), c.outcome);
        const auto messages = scripted.messages();
        ASSERT_EQ(messages.size(), size_t(1 + c.messages.size()));
        EXPECT_EQ(messages[0].title, kTitle);
        for (int i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(messages[size_t(i + 1)].title, kTitle);
            EXPECT_EQ(messages[size_t(i + 1)].text, c.messages[i]);
        }
        // Only a restore writes the embedded model; the declined and in-use cases keep the edited
        // text.
        EXPECT_EQ(readFile(path), c.outcome == RestoreOutcome::Restored ? EmbeddedTemplate("CFISCALPJ", "MODEL")
                                                                        : QByteArray("edited PJ"));
        // The natural-person certificate the user edited is never touched.
        EXPECT_EQ(readFile(other), "edited PF");
    }
    // Restoring a template that vanished meanwhile writes it.
    QFile::remove(lirma::office::LockFileOf(path));
    QFile::remove(path);
    scripted.answerMessage(lirma::ui::ReplyDa);
    // With the template file gone and the answer DA, the restore writes the embedded model afresh.
    EXPECT_EQ(RestoreTemplate(folders, pj), RestoreOutcome::Restored);
    EXPECT_EQ(readFile(path), EmbeddedTemplate("CFISCALPJ", "MODEL"));
}

// When the template cannot be opened or written the user is told why, and "in use" only when the
// office program's lock file says so.
TEST_F(TemplateMenuTest, FailuresSayWhy)
{
    // The desktop has no program for the template.
    scripted.setOpenDocumentResult(false);
    // With opening refused, one message titled Editare model names the template by its native
    // path.
    EXPECT_FALSE(EditTemplate(folders, file("Titlu.rtf")));
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, "Editare model");
    EXPECT_TRUE(scripted.messages()[0].text.contains(QDir::toNativeSeparators(folders.dataFile("Titlu.rtf"))));
    EXPECT_TRUE(scripted.messages()[0].text.contains("nu a putut fi deschis"));
    // Opening succeeds again for the rest of the test.
    scripted.setOpenDocumentResult(true);

    // The template cannot be written where it belongs (a folder stands in its place): the real
    // reason, not "in use".
    const QString path = folders.dataFile("CFiscalPJ.rtf");
    QFile::remove(path);
    // A folder with a child stands under the template's name, so writing the template fails while
    // no lock file exists.
    ASSERT_TRUE(QDir().mkpath(path + "/x"));
    scripted.clearRecords();
    scripted.answerMessage(lirma::ui::ReplyDa);
    // Two messages: the question and the failure; the failure text names the path and the write
    // error rather than the in-use notice, since no lock file is present.
    EXPECT_EQ(RestoreTemplate(folders, file("CFiscalPJ.rtf")), RestoreOutcome::Failed);
    ASSERT_EQ(scripted.messages().size(), 2u);
    EXPECT_NE(scripted.messages()[1].text, kInUse);
    EXPECT_TRUE(scripted.messages()[1].text.contains("nu a putut fi scris"))
        << scripted.messages()[1].text.toStdString();
    EXPECT_TRUE(scripted.messages()[1].text.contains(QDir::toNativeSeparators(path)));

    // A data folder gone: editing says the template cannot be written there, and why.
    QDir(folders.data).removeRecursively();
    scripted.clearRecords();
    EXPECT_FALSE(EditTemplate(folders, file("Titlu.rtf")));
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_TRUE(scripted.messages()[0].text.contains("nu exista")) << scripted.messages()[0].text.toStdString();
    EXPECT_TRUE(scripted.recordsOf(ScriptedInteraction::What::Document).empty());
}

TEST_F(TemplateMenuTest, CommandsFollowTheMenuTable)
{
    // Commands come as a flat list whose paths join menu captions with ' > '; find returns the
    // first command with exactly that path.
    const auto commands = TemplateMenuCommands(folders);
    auto find = [&](const QString& path) -> const TemplateCommand* {
        for (const auto& c : commands)
            if (c.path == path)
                return &c;
        return nullptr;
    };
    struct Entry {
        const char* path;
        bool restorable;
        bool enabled;
    };
    // Every entry has an Editare model command; the two poprire address entries are present but
    // disabled, and only restorable entries get Refa modelul initial.
    const std::vector<Entry> entries = {
        {"Model Declaratie de impunere > Persoane fizice", true, true},
        {"Model Declaratie de impunere > Persoane juridice", true, true},
        {"Modele Executare silita > Somatie - Titlu executoriu", false, true},
        {"Modele Executare silita > Poprire Angajator", false, true},
        {"Modele Executare silita > Poprire Banca", false, true},
        {"Modele Executare silita > Sistare urmarire", true, true},
        {"Model Certificat Fiscal > Persoane fizice", true, true},
        {"Model Certificat Fiscal > Persoane juridice", true, true},
        {"Model Adresa de infiintare poprire", false, false},
        {"Model Aferent Adresa de infiintare poprire", false, false},
        {"Model Confirmarea de primire a debitelor", false, true},
        {"Modele alte formulare > Aviz Control fiscal", true, true},
        {"Modele alte formulare > Angajament de plata", true, true},
        {"Detalii Auto > Declaratie/PV luare in evidenta Auto", true, true},
        {"Detalii Auto > Declaratie/PV scoatere din evidenta Auto", true, true},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.path);
        const TemplateCommand* edit = find(QString(e.path) + " > Editare model");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->enabled, e.enabled);
        // A command is enabled exactly when it carries a run function.
        EXPECT_EQ(bool(edit->run), e.enabled);
        const TemplateCommand* restore = find(QString(e.path) + " > Refa modelul initial");
        EXPECT_EQ(restore != nullptr, e.restorable);
    }
    // The menu order: declarations first, vehicles last.
    EXPECT_TRUE(commands.front().path.startsWith("Model Declaratie de impunere > Persoane fizice"));
    EXPECT_TRUE(commands.back().path.startsWith("Detalii Auto > Declaratie/PV scoatere din evidenta Auto"));
}

TEST_F(TemplateMenuTest, MenuEntriesRunTheirCommands)
{
    // AddTemplateMenu builds nested submenus from the same paths, one level per ' > ' part, ending
    // in the command actions.
    QMenu menu(kTemplateMenuCaption);
    AddTemplateMenu(&menu, folders);
    // Matches the exact action text, so captions are compared as stored, mnemonic marks and all.
    auto child = [](QMenu* parent, const QString& caption) -> QAction* {
        for (QAction* a : parent->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    };
    QAction* certificates = child(&menu, "Model Certificat Fiscal");
    ASSERT_NE(certificates, nullptr);
    ASSERT_NE(certificates->menu(), nullptr);
    QAction* pf = child(certificates->menu(), "Persoane fizice");
    ASSERT_NE(pf, nullptr);
    ASSERT_NE(pf->menu(), nullptr);
    QAction* edit = child(pf->menu(), "Editare model");
    QAction* restore = child(pf->menu(), "Refa modelul initial");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(restore, nullptr);

    // Triggering the action runs the edit command and opens the natural-person certificate,
    // CFiscal4.rtf.
    edit->trigger();
    const auto docs = scripted.recordsOf(ScriptedInteraction::What::Document);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].path, folders.dataFile("CFiscal4.rtf"));

    writeFile(folders.dataFile("CFiscal4.rtf"), "edited");
    // The DA answer lets the restore write the embedded CFISCAL model back over the edited file.
    scripted.answerMessage(lirma::ui::ReplyDa);
    restore->trigger();
    EXPECT_EQ(readFile(folders.dataFile("CFiscal4.rtf")), EmbeddedTemplate("CFISCAL", "MODEL"));

    // The two entries without a template are there, disabled, and do nothing.
    for (const char* caption : {"Model Adresa de infiintare poprire", "Model Aferent Adresa de infiintare poprire"}) {
        QAction* entry = child(&menu, caption);
        ASSERT_NE(entry, nullptr) << caption;
        EXPECT_FALSE(entry->isEnabled()) << caption;
        ASSERT_NE(entry->menu(), nullptr);
        QAction* inner = child(entry->menu(), "Editare model");
        ASSERT_NE(inner, nullptr);
        EXPECT_FALSE(inner->isEnabled());
        scripted.clearRecords();
        // A disabled QAction ignores trigger(), so nothing may be recorded.
        inner->trigger();
        EXPECT_TRUE(scripted.records().empty());
    }
    // Templates without "Refa modelul initial".
    QAction* enforcement = child(&menu, "Modele Executare silita");
    ASSERT_NE(enforcement, nullptr);
    // The Somatie template is enabled but offers no restore entry.
    QAction* titlu = child(enforcement->menu(), "Somatie - Titlu executoriu");
    ASSERT_NE(titlu, nullptr);
    EXPECT_TRUE(titlu->isEnabled());
    EXPECT_EQ(child(titlu->menu(), "Refa modelul initial"), nullptr);
}
