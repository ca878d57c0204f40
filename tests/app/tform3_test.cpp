/*
 * Tests the main window over the MainWindowTest fixture: the login panel, login outcomes and name
 * cleaning, the first start without a users file, the commands each rank is offered, the F1/F2
 * keys, logout, the close questions with and without automatic backup, its geometry, and the
 * own-account window. make() gives a window where only commands with real windows have actions,
 * while make(boundCommands()) binds every other leaf to the recorder ran. Outcomes are read from
 * the current user, the window's widgets and the messages and balloons recorded by said. Because
 * each login changes the current user, loops clear it before every case.
 */
#include "app/tform3.h"
#include "app/tform5.h"

#include "support/qt_application.h"
#include "tform3_support.h"

#include "core/current_user.h"
#include "platform/base/dates.h"
#include "platform/base/edition.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <sstream>

using namespace lirma;
using app::TForm3;
using core::Rank;
using lirma::test::MainWindowTest;

namespace {

// After a successful login the title is this caption followed by "  >> " and the cleaned name.
const QString kCaption = "Lirma 2024 ver. 1.0029";

// Reads the whole file as bytes, so it can be compared with userRecord output.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TForm3Test : public MainWindowTest {};

TEST_F(TForm3Test, BeforeLoginOnlyTheLoginPanel)
{
    // Uses the bound table, so offers() being false below comes from being logged out, not from
    // missing actions.
    auto form = make(boundCommands());
    EXPECT_EQ(form->windowTitle(), kCaption);
    EXPECT_EQ(form->UserName()->text(), "ADMIN");
    EXPECT_EQ(form->UserName()->maxLength(), 32);
    EXPECT_EQ(form->Parola()->maxLength(), 32);
    EXPECT_EQ(form->Parola()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->LogBut()->text(), "Start");
    EXPECT_TRUE(form->loginPanel()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->mainButtons()->isVisibleTo(form.get()));
    EXPECT_EQ(form->statusLine()->text(), "F1 - Incasari");
    for (const auto& c : app::MainCommands())
        EXPECT_FALSE(form->offers(c.path)) << c.path.toStdString();
}

TEST_F(TForm3Test, FieldsTurnWhatIsTypedIntoUpperCase)
{
    auto form = make();
    // The name field starts filled with ADMIN, and typing would append to it.
    form->UserName()->clear();
    // Typed as lowercase key events; the fields themselves turn the text into upper case.
    type(form->UserName(), "admin");
    type(form->Parola(), "abc");
    EXPECT_EQ(form->UserName()->text(), "ADMIN");
    EXPECT_EQ(form->Parola()->text(), "ABC");
}

TEST_F(TForm3Test, LoginSucceedsFailsAndIsCleaned)
{
    // Replaces the users file with one whose name has an inner space, to test how the field is
    // cleaned.
    writeUsers(test::userRecord("ADMIN", "123", 0, "") + test::userRecord("ION POP", "P1", 1, ""));
    struct Case {
        const char* label;
        QString name, password;
        bool loggedIn;
        QString fieldAfter;
        Rank rank;
    };
    // fieldAfter shows the field is cleaned whether the login succeeds or not: "  ION    POP  "
    // becomes "ION POP", with the ends trimmed and the inner run reduced to one space.
    const std::vector<Case> cases = {
        {"right password", "ADMIN", "123", true, "ADMIN", Rank::Admin},
        {"wrong password", "ADMIN", "124", false, "ADMIN", Rank::Unknown},
        {"unknown user", "VASILE", "123", false, "VASILE", Rank::Unknown},
        {"spaces cleaned in the field", "  ION    POP  ", "P1", true, "ION POP", Rank::Operator},
        {"spaces cleaned, wrong password", "  ION    POP  ", "P", false, "ION POP", Rank::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        core::ClearCurrentUser();
        said.clearRecords();
        // A new window per case, so no field text or title carries over from the previous case.
        auto form = make();
        logIn(*form, c.name, c.password);
        // Failed logins show no message either.
        EXPECT_TRUE(said.records().empty()) << "a login tells nothing";
        EXPECT_EQ(form->UserName()->text(), c.fieldAfter);
        EXPECT_EQ(core::CurrentUser().rank, c.rank);
        EXPECT_EQ(form->mainButtons()->isVisibleTo(form.get()), c.loggedIn);
        EXPECT_EQ(form->loginPanel()->isVisibleTo(form.get()), !c.loggedIn);
        EXPECT_EQ(form->windowTitle(), c.loggedIn ? kCaption + "  >> " + c.fieldAfter : kCaption);
    }
}

TEST_F(TForm3Test, EnterMovesToThePasswordThenStarts)
{
    auto form = make();
    form->show();
    // The window must be active for hasFocus to report the focus moving to the password.
    QApplication::setActiveWindow(form.get());
    form->UserName()->setFocus();
    // The password is filled in beforehand, so the second Enter logs in.
    form->Parola()->setText("123");
    press(form->UserName(), Qt::Key_Return);
    EXPECT_FALSE(core::CurrentUser().loggedIn()) << "Enter in the name does not press Start";
    EXPECT_TRUE(form->Parola()->hasFocus());
    press(form->Parola(), Qt::Key_Return);
    EXPECT_TRUE(core::CurrentUser().isAdmin());
    form->hide();
}

TEST_F(TForm3Test, FirstStartTellsTheDefaultPasswordAndLogsInTheAdministrator)
{
    // Without a users file the next login is treated as a first start, whatever name and password
    // are typed.
    std::remove(usersPath().c_str());
    auto form = make();
    logIn(*form, "OPER", "OP");
    ASSERT_EQ(said.messages().size(), 1u);
    EXPECT_EQ(said.messages()[0].title, "PRIMA PORNIRE");
    EXPECT_TRUE(said.messages()[0].text.contains("123"));
    EXPECT_TRUE(core::CurrentUser().isAdmin());
    EXPECT_EQ(form->UserName()->text(), "ADMIN");
    EXPECT_EQ(form->windowTitle(), kCaption + "  >> ADMIN");
    // The file is recreated with exactly one record: ADMIN, password 123, rank 0, no legitimation.
    EXPECT_EQ(readBytes(usersPath()), test::userRecord("ADMIN", "123", 0, ""));
}

TEST_F(TForm3Test, EachRankSeesItsCommands)
{
    const QString util = "Utilitare > ";
    const QString lists = "Liste si Formulare > ";
    struct Row {
        QString path;
        bool admin, oper, cashier;
    };
    // Each row says whether the administrator, the operator and the cashier are offered the path.
    const std::vector<Row> rows = {
        {"Incasari", true, true, true},
        {"Registru de Casa", true, true, true},
        {"Gospodarii -Roluri-", true, true, false},
        {"Liste si Formulare", true, true, true},
        {"Administrare", true, true, false},
        {"Utilitare", true, true, true},
        {"Iesire", true, true, true},
        {util + "Salvare - Restaurare Baza de date", true, true, false},
        {util + "Preluare date din Registru Agricol 2020-2024", true, false, false},
        {util + "Compara Terenurile cu Registrul Agricol", true, true, true},
        {util + "Contul meu", true, true, true},
        {util + "Verificare baze", true, false, false},
        {util + "Istoric modificari > General", true, true, true},
        {util + "Istoric modificari > De pe acest calculator", true, true, true},
        {lists + "Registrul Matricol > Cladiri", true, true, true},
        {lists + "Lista de incasat > Pe conturi la 01.01.2024", true, true, true},
        {lists + "Legislatie > Legea 277 / 2015", true, true, true},
    };
    struct Who {
        const char* name;
        const char* password;
        // A pointer to member picks this user's column, which r.*who.sees reads.
        bool Row::*sees;
    };
    for (const Who& who :
         {Who{"ADMIN", "123", &Row::admin}, Who{"OPER", "OP", &Row::oper}, Who{"CASIER", "CA", &Row::cashier}}) {
        SCOPED_TRACE(who.name);
        core::ClearCurrentUser();
        // Every command is bound, so what is offered depends only on the rank.
        auto form = make(boundCommands());
        logIn(*form, who.name, who.password);
        ASSERT_TRUE(core::CurrentUser().loggedIn());
        for (const Row& r : rows)
            EXPECT_EQ(form->offers(r.path), r.*who.sees) << r.path.toStdString();
        // Each time "Utilitare" opens, the import is enabled only for the administrator.
        QAction* import = form->entry(util + "Preluare date din Registru Agricol 2020-2024");
        emit form->menu("Utilitare")->aboutToShow();
        EXPECT_EQ(import->isEnabled(), QString(who.name) == "ADMIN");
        // A submenu with no entry for the rank disappears with them.
        EXPECT_EQ(form->menu(util + "Istoric modificari")->menuAction()->isVisible(), true);
    }
}

TEST_F(TForm3Test, OnlyCommandsWhoseWindowExistsAreOffered)
{
    // Unbound table: only the program's own actions exist.
    auto form = make();
    logIn(*form, "ADMIN", "123");
    std::set<QString> offered;
    for (const auto& c : app::MainCommands())
        if (form->offers(c.path))
            offered.insert(c.path);
    // Utilitare is offered only because its child "Contul meu" has an action.
    EXPECT_EQ(offered, (std::set<QString>{"Utilitare", "Utilitare > Contul meu", "Iesire"}));
    // The history submenu is hidden because none of its entries has an action.
    EXPECT_FALSE(form->menu("Utilitare > Istoric modificari")->menuAction()->isVisible());
    // Nothing answers F1 yet, so the status line does not offer it.
    EXPECT_EQ(form->statusLine()->text(), "");

    // A window that arrives is one action: its command appears for the ranks it is meant for.
    EXPECT_TRUE(form->setAction("Registru de Casa", [this](TForm3&) { ran.push_back("casa"); }));
    // The command becomes offered at once, because the administrator is already logged in.
    EXPECT_TRUE(form->offers("Registru de Casa"));
    form->button("Registru de Casa")->click();
    EXPECT_EQ(ran, std::vector<QString>{"casa"});
    EXPECT_TRUE(form->setAction("Liste si Formulare > Lista Auto", [](TForm3&) {}));
    // Binding a nested entry also makes its parent menu offered.
    EXPECT_TRUE(form->offers("Liste si Formulare"));
    EXPECT_TRUE(form->offers("Liste si Formulare > Lista Auto"));
    // A path not in the table is refused and setAction returns false.
    EXPECT_FALSE(form->setAction("Liste si Formulare > Nu exista", [](TForm3&) {}));
}

TEST_F(TForm3Test, AdministrationRefusesTheOperatorWithABalloon)
{
    struct Case {
        const char* name;
        const char* password;
        bool runs;
    };
    // The rank table offers Administrare to the operator too; the refusal only happens when the
    // button is clicked.
    for (const Case& c : {Case{"ADMIN", "123", true}, Case{"OPER", "OP", false}}) {
        SCOPED_TRACE(c.name);
        core::ClearCurrentUser();
        ran.clear();
        said.clearRecords();
        auto form = make(boundCommands());
        logIn(*form, c.name, c.password);
        form->button("Administrare")->click();
        EXPECT_EQ(ran.size(), c.runs ? 1u : 0u);
        const auto balloons = said.problems();
        // The refusal is a balloon tied to the button's control name, not a message.
        ASSERT_EQ(balloons.size(), c.runs ? 0u : 1u);
        if (!c.runs) {
            EXPECT_EQ(balloons[0].text, "Nu aveti treaba aici.");
            EXPECT_EQ(balloons[0].controlName, "MButAdm");
        }
    }
}

TEST_F(TForm3Test, F1AndF2DispatchOnlyWhileTheMainButtonsShow)
{
    auto form = make(boundCommands());
    form->show();
    press(form.get(), Qt::Key_F1);
    press(form.get(), Qt::Key_F2);
    // Before login neither key runs a command or opens the lists menu.
    EXPECT_TRUE(ran.empty()) << "no command before login";
    EXPECT_FALSE(form->menu("Liste si Formulare")->isVisible());

    logIn(*form, "CASIER", "CA");
    press(form.get(), Qt::Key_F1);
    // For the cashier, F1 runs Incasari.
    EXPECT_EQ(ran, std::vector<QString>{"Incasari"});
    // From a main button that has the focus the key reaches the window too.
    press(form->button("Registru de Casa"), Qt::Key_F1);
    // The second F1 ran Incasari again, so ran now holds two entries.
    EXPECT_EQ(ran.size(), 2u);

    QMenu* lists = form->menu("Liste si Formulare");
    // F2 pops up the "Liste si Formulare" menu.
    press(form.get(), Qt::Key_F2);
    EXPECT_TRUE(lists->isVisible());
    // Triggered directly, so the entry runs its recorder without a click in the menu.
    form->entry("Liste si Formulare > Chitante anulate")->trigger();
    EXPECT_EQ(ran.back(), "Liste si Formulare > Chitante anulate");
    lists->hide();

    // Iesire logs out and hides the main buttons, so the keys below are ignored and ran stays at
    // three.
    form->button("Iesire")->click();
    press(form.get(), Qt::Key_F1);
    press(form.get(), Qt::Key_F2);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(lists->isVisible());
    form->hide();
}

TEST_F(TForm3Test, F2WithoutListsOpensNothing)
{
    // Unbound table: "Liste si Formulare" has no action anywhere beneath it, so F2 has no menu to
    // open.
    auto form = make();
    form->show();
    logIn(*form, "ADMIN", "123");
    press(form.get(), Qt::Key_F2);
    EXPECT_FALSE(form->menu("Liste si Formulare")->isVisible());
    form->hide();
}

TEST_F(TForm3Test, LogoutKeepsTheProgramRunning)
{
    auto form = make(boundCommands());
    form->show();
    logIn(*form, "OPER", "OP");
    ASSERT_TRUE(form->offers("Gospodarii -Roluri-"));
    // Iesire logs out but keeps the window open: the password is cleared, the name is kept and no
    // message is shown.
    form->button("Iesire")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), kCaption);
    EXPECT_TRUE(form->loginPanel()->isVisible());
    EXPECT_FALSE(form->mainButtons()->isVisible());
    EXPECT_TRUE(form->Parola()->text().isEmpty());
    EXPECT_EQ(form->UserName()->text(), "OPER");
    EXPECT_EQ(core::CurrentUser().rank, Rank::Unknown);
    EXPECT_FALSE(form->offers("Gospodarii -Roluri-"));
    EXPECT_TRUE(said.records().empty());

    // Another user logs in on the same window and gets his own rank.
    logIn(*form, "CASIER", "CA");
    EXPECT_TRUE(core::CurrentUser().isCashier());
    // The cashier's rank hides the command the operator saw before.
    EXPECT_FALSE(form->offers("Gospodarii -Roluri-"));
    EXPECT_EQ(form->windowTitle(), kCaption + "  >> CASIER");
    form->hide();
}

TEST_F(TForm3Test, LoginLogsTheStartAndTheImportCanEndTheProgram)
{
    struct Case {
        const char* name;
        const char* password;
        bool importEnds;
        int asked;
        bool ended;
    };
    // The cases cover an administrator whose import ends the program, an administrator whose
    // import does not, and an operator, who is never asked about the import.
    for (const Case& c : {Case{"ADMIN", "123", true, 1, true}, Case{"ADMIN", "123", false, 1, false},
                          Case{"OPER", "OP", true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.importEnds);
        core::ClearCurrentUser();
        said.clearRecords();
        int asked = 0;
        QStringList logged;
        bool backedUp = false;
        auto form = make();
        core::LoginHooks hooks;
        hooks.logAction = [&](const QString& rol, const QString& action) {
            // Records role, action and the name field at the moment of the call. The expected
            // "|Pornire program.|ADMIN" shows the role is empty.
            logged << rol + "|" + action + "|" + form->UserName()->text();
        };
        hooks.importAtFirstLogin = [&] {
            ++asked;
            return c.importEnds;
        };
        form->setLoginHooks(hooks);
        QTemporaryDir backups;
        // Backup hooks are given so the test can check that the backup never runs here.
        form->setAutoBackup({[&] { return backups.path(); }, [&] { backedUp = true; }});
        bool visibleAfterLogin = true;
        // Show does not return until the window closes, so the login and the close are queued to
        // run inside it.
        QTimer::singleShot(0, form.get(), [&] {
            logIn(*form, c.name, c.password);
            visibleAfterLogin = form->isVisible();
            if (visibleAfterLogin) {
                // NU to the backup question lets the close go ahead without a backup.
                said.answerMessage(ui::ReplyNu, "Salvare Automata");
                form->close();
            }
        });
        form->Show(QDate(2024, 5, 17));
        // The label shows the date passed to Show.
        EXPECT_EQ(form->dateLabel()->text(), "17.05.2024"); // the session's day, not the machine's
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(form->programEnded(), c.ended);
        EXPECT_EQ(visibleAfterLogin, !c.ended);
        // The import that ran ends the program without any question and without backup.
        EXPECT_EQ(said.messages().size(), c.ended ? 0u : 1u);
        EXPECT_FALSE(backedUp);
        // The start is logged only when the program keeps running.
        EXPECT_EQ(logged, c.ended ? QStringList() : QStringList{QString("|Pornire program.|") + c.name});
    }
}

// The close questions are the same whoever is logged in, and nobody logged in.
TEST_F(TForm3Test, CloseQuestionsForEachRank)
{
    struct Who {
        const char* name;
        const char* password;
    };
    struct Case {
        const char* label;
        bool backupHook;
        bool serverData;
        int reply;
        QString title;
        bool closes;
        bool backup;
    };
    const QString save = "Salvare Automata";
    const QString close = "Inchidere program";
    const std::vector<Case> cases = {
        {"no backup: DA closes", false, false, ui::ReplyDa, close, true, false},
        {"no backup: NU stays", false, false, ui::ReplyNu, close, false, false},
        {"no backup: Esc stays", false, false, ui::ReplyRenunt, close, false, false},
        {"backup: DA closes and saves", true, false, ui::ReplyDa, save, true, true},
        {"backup: NU closes without saving", true, false, ui::ReplyNu, save, true, false},
        {"backup: Esc stays", true, false, ui::ReplyRenunt, save, false, false},
        {"server data: never offers the backup", true, true, ui::ReplyDa, close, true, false},
    };
    // The null entry is the run with nobody logged in.
    const std::vector<Who> people = {{nullptr, nullptr}, {"ADMIN", "123"}, {"OPER", "OP"}, {"CASIER", "CA"}};
    for (const Who& who : people) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (who.name ? who.name : "(nobody)") << ": " << c.label);
            core::ClearCurrentUser();
            said.clearRecords();
            QTemporaryDir backups, server;
            base::Folders f = folders;
            // Points the data folder at an empty temporary folder, and no login is attempted in
            // that case.
            if (c.serverData)
                f.data = server.path();
            TForm3 form(f, app::MainCommands());
            bool backedUp = false;
            bool closedYet = false;
            if (c.backupHook)
                form.setAutoBackup({[&] { return backups.path(); },
                                    [&] {
                                        backedUp = true;
                                        // Records whether the window was already hidden when the
                                        // backup ran.
                                        closedYet = !form.isVisible();
                                    }});
            if (who.name && !c.serverData)
                logIn(form, who.name, who.password);
            bool stayed = false;
            // Queues the answer, then closes. If the window stays, EndProgram makes Show return.
            QTimer::singleShot(0, &form, [&] {
                said.answerMessage(c.reply, c.title);
                form.close();
                stayed = form.isVisible();
                if (stayed)
                    form.EndProgram(); // ends the test's run
            });
            form.Show(QDate(2024, 5, 17));
            // Exactly one question per run: either the backup question or the plain close
            // question.
            ASSERT_EQ(said.messages().size(), 1u);
            EXPECT_EQ(said.messages()[0].title, c.title);
            EXPECT_EQ(stayed, !c.closes);
            EXPECT_EQ(backedUp, c.backup);
            if (c.backup) {
                EXPECT_TRUE(closedYet) << "the backup runs after the window has closed";
            }
        }
    }
}

TEST_F(TForm3Test, DateClosesTheWindowEscDoesNot)
{
    auto form = make();
    form->show();
    // Esc neither closes the window nor asks anything.
    press(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(said.records().empty());

    said.answerMessage(ui::ReplyNu, "Inchidere program");
    // A left-button release at (2, 2), inside the date label.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form->dateLabel(), &click);
    EXPECT_EQ(said.messages().size(), 1u);
    EXPECT_TRUE(form->isVisible());

    said.answerMessage(ui::ReplyDa, "Inchidere program");
    QApplication::sendEvent(form->dateLabel(), &click);
    EXPECT_FALSE(form->isVisible());
    // closeChoice records that the window closed through the Close answer.
    EXPECT_EQ(form->closeChoice(), core::CloseChoice::Close);
}

TEST_F(TForm3Test, TakesTheFullWidthOfTheScreen)
{
    auto form = make();
    form->show();
    QApplication::processEvents();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_EQ(form->frameGeometry().width(), area.width());
    EXPECT_EQ(form->frameGeometry().top(), area.top());
    // Only the width is full; the height stays under half of the available area.
    EXPECT_LT(form->geometry().height(), area.height() / 2);
    // Maximizing is undone: the state stays normal and the width stays the screen's.
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(form->frameGeometry().width(), area.width());
    form->hide();
}

// "Contul meu": the window, its checks and the change it stores.
TEST_F(TForm3Test, OwnAccountWindow)
{
    auto form = make();
    logIn(*form, "OPER", "OP");
    app::TForm5& account = form->ownAccountWindow();
    // The same object is returned each time.
    EXPECT_EQ(&account, &form->ownAccountWindow()) << "created once and reused";
    EXPECT_EQ(account.windowTitle(), "Utilizator");
    // prepare fills both password fields with the current password and fills in the current
    // legitimation.
    account.prepare();
    EXPECT_EQ(account.ParolaNoua()->text(), "OP");
    EXPECT_EQ(account.VerificaParola()->text(), "OP");
    EXPECT_EQ(account.Legitimatia()->text(), "L-OP");
    EXPECT_EQ(account.ParolaNoua()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(account.VerificaParola()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(account.Legitimatia()->echoMode(), QLineEdit::Normal);

    struct Case {
        QString password, verify;
        bool accepted;
    };
    // The cases are an empty password, a mismatch and a matching pair; only the last is accepted.
    for (const Case& c : std::vector<Case>{{"", "", false}, {"NOUA", "NOU", false}, {"NOUA", "NOUA", true}}) {
        SCOPED_TRACE((c.password + "/" + c.verify).toStdString());
        said.clearRecords();
        account.prepare();
        account.ParolaNoua()->setText(c.password);
        account.VerificaParola()->setText(c.verify);
        press(account.Legitimatia(), Qt::Key_Return); // Enter in the last field confirms
        EXPECT_EQ(account.result() == QDialog::Accepted, c.accepted);
        // A refusal is one balloon beside ParolaNoua.
        ASSERT_EQ(said.problems().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(said.problems()[0].text, "Parola nesetata sau nu este identica in cele doua casute!");
            EXPECT_EQ(said.problems()[0].controlName, "ParolaNoua");
        }
    }
}

TEST_F(TForm3Test, OwnAccountFromTheMenuChangesThePassword)
{
    auto form = make();
    logIn(*form, "CASIER", "CA");
    app::TForm5& account = form->ownAccountWindow();
    // The menu entry runs the dialog modally, so the queued lambda fills it in and saves from
    // inside that run.
    QTimer::singleShot(0, &account, [&] {
        account.ParolaNoua()->setText("SECRET");
        account.VerificaParola()->setText("SECRET");
        account.Legitimatia()->setText("L 7");
        account.Memoreaza()->click();
    });
    form->entry("Utilitare > Contul meu")->trigger();
    ASSERT_EQ(said.messages().size(), 1u);
    EXPECT_EQ(said.messages()[0].title, "Schimbare cont");
    EXPECT_EQ(said.messages()[0].text, "Modificarile au fost memorate cu succes!");
    // CASIER is the third record, so its bytes are 200 to 299. The new password and legitimation
    // are stored and rank 2 is kept.
    EXPECT_EQ(readBytes(usersPath()).substr(200, 100), test::userRecord("CASIER", "SECRET", 2, "L 7"));

    // Cancelling stores nothing.
    said.clearRecords();
    const std::string before = readBytes(usersPath());
    QTimer::singleShot(0, &account, [&] {
        account.ParolaNoua()->setText("ALTA");
        account.VerificaParola()->setText("ALTA");
        account.Renunt()->click();
    });
    form->entry("Utilitare > Contul meu")->trigger();
    EXPECT_TRUE(said.messages().empty());
    // The file is byte for byte the same as before the cancelled dialog.
    EXPECT_EQ(readBytes(usersPath()), before);

    form->button("Iesire")->click();
    // The new password works after logging out, and the new legitimation is loaded with it.
    logIn(*form, "CASIER", "SECRET");
    EXPECT_TRUE(core::CurrentUser().isCashier());
    EXPECT_EQ(core::CurrentUser().legit, "L 7");
}

} // namespace
