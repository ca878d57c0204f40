// Login lookup, the first start, rank gates, the close questions and "Contul meu", without windows.
#include "core/closing.h"
#include "core/current_user.h"
#include "core/login.h"
#include "core/own_account.h"
#include "core/ranks.h"
#include "platform/base/files.h"
#include "platform/ui/scripted_interaction.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lirma;
using core::Rank;
using ui::ScriptedInteraction;

namespace {

// One 100-byte record laid out by hand: length byte + text at 0, 33 and 67, rank at 66.
std::string rec(const std::string& name, const std::string& password, int rank, const std::string& legit,
                char fill = '#')
{
    // Unused bytes keep the fill character. A zero-byte fill matches the record that the first
    // start writes, and '#' keeps the padding visible elsewhere.
    std::string r(100, fill);
    // put writes a length byte and then the text. For example, put(33, "P1") sets byte 33 to 2 and
    // bytes 34 and 35 to P1.
    auto put = [&](size_t offset, const std::string& text) {
        r[offset] = static_cast<char>(text.size());
        r.replace(offset + 1, text.size(), text);
    };
    put(0, name);
    put(33, password);
    // The rank is one raw byte. The lookup cases pair 0 with Rank::Admin, 1 with Operator and 2
    // with Cashier.
    r[66] = static_cast<char>(rank);
    put(67, legit);
    return r;
}

// Reads the whole file so that a test can compare it byte for byte with what it wrote.
std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates first, so each case starts from exactly the given bytes.
void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Five records, 500 bytes: ADMIN with rank 0, an operator, a cashier with an empty password, and
// DUBLU twice with different ranks and legits, so the lookup shows which match wins.
const std::string kUsers = rec("ADMIN", "123", 0, "") + rec("ION POP", "P1", 1, "L1") + rec("ANA", "", 2, "CAS") +
                           rec("DUBLU", "D", 1, "PRIMUL") + rec("DUBLU", "D", 2, "AL DOILEA");

// Each test gets a fresh temporary data folder and a scripted interaction installed for its
// lifetime. The current user is shared state that outlives any Login, so it is cleared both before
// and after.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        core::ClearCurrentUser();
    }
    void TearDown() override { core::ClearCurrentUser(); }

    fs::path data() const { return fs::path(tmp_.path().toStdString()); }
    // The users file that a Login built on data() reads, and creates on a first start.
    fs::path usersFile() const { return data() / "s.mpg"; }

    QTemporaryDir tmp_;
    ScriptedInteraction said_;
    // Declared after said_, so the scripted interaction exists when it is installed and is
    // uninstalled before it is destroyed.
    ui::ScopedInteraction installed_{said_};
};

// Each case writes a users file, or none, logs in once, and checks the outcome, the name looked
// up, the current user and the messages shown. It also checks that the file changed only on a
// first start.
TEST_F(LoginTest, LookupCases)
{
    struct Case {
        const char* label;
        std::optional<std::string> file; // nullopt: no users file
        QString name, password;
        core::LoginOutcome outcome;
        Rank rank;
        QString legit;
        QString lookedUp;
        QStringList titles; // messages shown
    };
    using O = core::LoginOutcome;
    // The torn cases append the first 60 bytes of a TORN record, making the file 560 bytes with an
    // incomplete last record.
    const QString torn = QString::fromLatin1("TORN");
    const std::string damaged = [] {
        std::string r = rec("BOB", "B", 1, "");
        // The password field runs from byte 34 to byte 65, so it holds at most 32 characters, and
        // 40 overruns it.
        r[33] = char(40); // a password length the record cannot hold
        return r;
    }();
    // Names are upper-cased and their spaces collapsed before the lookup, as the "ion pop" case
    // shows. lookedUp holds that cleaned name even when the login is refused.
    const std::vector<Case> cases = {
        {"right password", kUsers, "ION POP", "P1", O::LoggedIn, Rank::Operator, "L1", "ION POP", {}},
        {"wrong password", kUsers, "ION POP", "P2", O::Refused, Rank::Unknown, "", "ION POP", {}},
        {"password of another user", kUsers, "ION POP", "123", O::Refused, Rank::Unknown, "", "ION POP", {}},
        {"unknown user", kUsers, "VASILE", "P1", O::Refused, Rank::Unknown, "", "VASILE", {}},
        {"prefix of a name", kUsers, "ION", "P1", O::Refused, Rank::Unknown, "", "ION", {}},
        {"name typed in lower case with spaces",
         kUsers,
         "  ion   pop ",
         "P1",
         O::LoggedIn,
         Rank::Operator,
         "L1",
         "ION POP",
         {}},
        {"empty password", kUsers, "ANA", "", O::LoggedIn, Rank::Cashier, "CAS", "ANA", {}},
        {"administrator", kUsers, "ADMIN", "123", O::LoggedIn, Rank::Admin, "", "ADMIN", {}},
        {"empty name never matches", rec("", "", 0, "") + kUsers, "", "", O::Refused, Rank::Unknown, "", "", {}},
        {"the last match wins", kUsers, "DUBLU", "D", O::LoggedIn, Rank::Cashier, "AL DOILEA", "DUBLU", {}},
        {"torn last record never matches",
         kUsers + rec("TORN", "T", 0, "").substr(0, 60),
         torn,
         "T",
         O::Refused,
         Rank::Unknown,
         "",
         torn,
         {}},
        {"users before a torn record still log in",
         kUsers + rec("TORN", "T", 0, "").substr(0, 60),
         "ANA",
         "",
         O::LoggedIn,
         Rank::Cashier,
         "CAS",
         "ANA",
         {}},
        {"a damaged record never matches", kUsers + damaged, "BOB", "B", O::Refused, Rank::Unknown, "", "BOB", {}},
        {"first start logs in the administrator whatever was typed",
         std::nullopt,
         "ION POP",
         "X",
         O::LoggedIn,
         Rank::Admin,
         "",
         "ADMIN",
         {"PRIMA PORNIRE"}},
        {"an empty file is a first start",
         std::string(),
         "ADMIN",
         "",
         O::LoggedIn,
         Rank::Admin,
         "",
         "ADMIN",
         {"PRIMA PORNIRE"}},
    };
    // Each case resets the file, the recorded messages and the current user, so no state carries
    // over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(usersFile());
        if (c.file)
            writeBytes(usersFile(), *c.file);
        said_.clearRecords();
        core::ClearCurrentUser();

        core::Login login(data());
        EXPECT_EQ(login.logIn(c.name, c.password), c.outcome);
        EXPECT_EQ(login.lookedUpName(), c.lookedUp);
        const core::CurrentUserInfo& user = core::CurrentUser();
        EXPECT_EQ(user.rank, c.rank);
        EXPECT_EQ(user.legit, c.legit);
        // Even on a refusal, the current user carries the looked-up name, with rank Unknown and an
        // empty legit.
        EXPECT_EQ(user.name, c.lookedUp);
        EXPECT_EQ(user.loggedIn(), c.outcome == O::LoggedIn);
        QStringList titles;
        for (const auto& m : said_.messages())
            titles << m.title;
        EXPECT_EQ(titles, c.titles);
        // firstStart is true exactly when the PRIMA PORNIRE message was shown.
        EXPECT_EQ(login.firstStart(), !c.titles.isEmpty());
        // A missing or empty file ends up holding one 100-byte record. Any other file must come
        // back byte-identical.
        if (!c.file || c.file->empty()) // the first start leaves the administrator's record alone
            EXPECT_EQ(readBytes(usersFile()).size(), 100u);
        else
            EXPECT_EQ(readBytes(usersFile()), *c.file) << "a login never writes";
    }
}

// A first start shows one information message with an OK button that names ADMIN, the default
// password and where to change it. It then logs in with that password and writes a single ADMIN
// record.
TEST_F(LoginTest, FirstStartTellsTheDefaultPasswordOnceAndStoresOneRecord)
{
    core::Login login(data());
    ASSERT_EQ(login.logIn("ADMIN", ""), core::LoginOutcome::LoggedIn);
    ASSERT_EQ(said_.messages().size(), 1u);
    const auto m = said_.messages()[0];
    EXPECT_EQ(m.title, "PRIMA PORNIRE");
    EXPECT_EQ(m.kind, ui::KindInformatie);
    EXPECT_EQ(m.buttons, ui::BtnOk);
    EXPECT_TRUE(m.text.contains("ADMIN"));
    EXPECT_TRUE(m.text.contains(
        QString::fromLatin1(core::kDefaultAdminPassword.data(), qsizetype(core::kDefaultAdminPassword.size()))));
    EXPECT_TRUE(m.text.contains("Utilitare > Contul meu"));
    // The default password is three digits, as the administrator is told.
    EXPECT_EQ(core::kDefaultAdminPassword.size(), 3u);
    EXPECT_TRUE(std::all_of(core::kDefaultAdminPassword.begin(), core::kDefaultAdminPassword.end(),
                            [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_EQ(core::CurrentUser().password.toStdString(), core::kDefaultAdminPassword);
    // The stored record is zero-filled, which is why a zero fill is passed to rec.
    EXPECT_EQ(readBytes(usersFile()), rec("ADMIN", std::string(core::kDefaultAdminPassword), 0, "", '\0'));

    // The next login finds the file: no second message, the typed credentials count.
    said_.clearRecords();
    core::Login again(data());
    // Now that the file exists, 999 is checked against the stored default password and refused,
    // with no message shown.
    EXPECT_EQ(again.logIn("ADMIN", "999"), core::LoginOutcome::Refused);
    EXPECT_TRUE(said_.messages().empty());
    EXPECT_EQ(readBytes(usersFile()).size(), 100u);
}

TEST_F(LoginTest, UsersFileThatCannotBeMadeIsReportedAndRefusesTheLogin)
{
    // The data folder does not exist, so the users file cannot be created. The login is refused
    // with one error message and nobody is logged in.
    core::Login login(data() / "missing" / "folder");
    EXPECT_EQ(login.logIn("ADMIN", "123"), core::LoginOutcome::Refused);
    ASSERT_EQ(said_.messages().size(), 1u);
    EXPECT_EQ(said_.messages()[0].kind, ui::KindEroare);
    EXPECT_FALSE(core::CurrentUser().loggedIn());
}

// logAction runs only after a successful login, and importAtFirstLogin runs only for the
// administrator. An import returning true turns the outcome into EndProgram, and no start row is
// logged.
TEST_F(LoginTest, HooksRunOnlyForASuccessfulLogin)
{
    writeBytes(usersFile(), kUsers);
    struct Case {
        const char* label;
        QString name, password;
        bool importEnds;
        core::LoginOutcome outcome;
        int importAsked;
        QStringList logged;
    };
    using O = core::LoginOutcome;
    const std::vector<Case> cases = {
        {"administrator, import declined", "ADMIN", "123", false, O::LoggedIn, 1, {"|Pornire program."}},
        {"administrator, import done", "ADMIN", "123", true, O::EndProgram, 1, {}},
        {"operator is never asked", "ION POP", "P1", true, O::LoggedIn, 0, {"|Pornire program."}},
        {"cashier is never asked", "ANA", "", true, O::LoggedIn, 0, {"|Pornire program."}},
        {"refused login", "ADMIN", "12", true, O::Refused, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int asked = 0;
        QStringList logged;
        core::LoginHooks hooks;
        hooks.logAction = [&](const QString& rol, const QString& action) {
            // The log reads the current user: he is set before the row is written.
            EXPECT_TRUE(core::CurrentUser().loggedIn());
            // The expected rows show that the start row is logged with an empty first argument.
            logged << rol + "|" + action;
        };
        hooks.importAtFirstLogin = [&] {
            ++asked;
            return c.importEnds;
        };
        // The hooks are passed at construction, so each case builds its own Login.
        core::Login login(data(), hooks);
        EXPECT_EQ(login.logIn(c.name, c.password), c.outcome);
        EXPECT_EQ(asked, c.importAsked);
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(LoginTest, LogOutLeavesNobodyLoggedIn)
{
    writeBytes(usersFile(), kUsers);
    core::Login login(data());
    ASSERT_EQ(login.logIn("ADMIN", "123"), core::LoginOutcome::LoggedIn);
    ASSERT_TRUE(core::CurrentUser().isAdmin());
    // logOut is static and resets the shared current user: rank Unknown, not logged in and an
    // empty password.
    core::Login::logOut();
    EXPECT_EQ(core::CurrentUser().rank, Rank::Unknown);
    EXPECT_FALSE(core::CurrentUser().loggedIn());
    EXPECT_TRUE(core::CurrentUser().password.isEmpty());
}

// GateShows and GateRuns agree for every gate except AdminAction, which an operator sees but
// cannot run. Rank::Unknown neither sees nor runs any gate.
TEST(Ranks, WhoSeesAndRunsEachGate)
{
    using core::Gate;
    struct Case {
        Gate gate;
        Rank rank;
        bool shows, runs;
    };
    const std::vector<Case> cases = {
        {Gate::Everyone, Rank::Admin, true, true},        {Gate::Everyone, Rank::Operator, true, true},
        {Gate::Everyone, Rank::Cashier, true, true},      {Gate::Everyone, Rank::Unknown, false, false},
        {Gate::NotCashier, Rank::Admin, true, true},      {Gate::NotCashier, Rank::Operator, true, true},
        {Gate::NotCashier, Rank::Cashier, false, false},  {Gate::NotCashier, Rank::Unknown, false, false},
        {Gate::AdminOnly, Rank::Admin, true, true},       {Gate::AdminOnly, Rank::Operator, false, false},
        {Gate::AdminOnly, Rank::Cashier, false, false},   {Gate::AdminOnly, Rank::Unknown, false, false},
        {Gate::AdminAction, Rank::Admin, true, true},     {Gate::AdminAction, Rank::Operator, true, false},
        {Gate::AdminAction, Rank::Cashier, false, false}, {Gate::AdminAction, Rank::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gate " << int(c.gate) << " rank " << int(c.rank));
        EXPECT_EQ(core::GateShows(c.gate, c.rank), c.shows);
        EXPECT_EQ(core::GateRuns(c.gate, c.rank), c.runs);
    }
}

// AskClose asks one Da/Nu confirmation whose wording depends on offerBackup. With the backup
// offer, Da means close and back up, Nu means close and Renunt means stay. The plain question
// closes only on Da.
TEST(Closing, QuestionsAndAnswers)
{
    struct Case {
        bool offerBackup;
        int reply;
        QString title, text;
        core::CloseChoice choice;
    };
    using C = core::CloseChoice;
    const QString backupTitle = "Salvare Automata";
    const QString backupText = "\rDoriti sa facem o copie la datele de azi?";
    const QString closeTitle = "Inchidere program";
    const QString closeText = "\rDoriti sa inchideti programul?";
    const std::vector<Case> cases = {
        {true, ui::ReplyDa, backupTitle, backupText, C::CloseAndBackup},
        {true, ui::ReplyNu, backupTitle, backupText, C::Close},
        {true, ui::ReplyRenunt, backupTitle, backupText, C::Stay},
        {false, ui::ReplyDa, closeTitle, closeText, C::Close},
        {false, ui::ReplyNu, closeTitle, closeText, C::Stay},
        {false, ui::ReplyRenunt, closeTitle, closeText, C::Stay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offerBackup << " " << c.reply);
        // A fresh scripted interaction for each case, so messages()[0] is the only question asked.
        ScriptedInteraction said;
        ui::ScopedInteraction installed(said);
        said.answerMessage(c.reply);
        EXPECT_EQ(core::AskClose(c.offerBackup), c.choice);
        ASSERT_EQ(said.messages().size(), 1u);
        const auto m = said.messages()[0];
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.buttons, ui::BtnDa | ui::BtnNu);
        EXPECT_EQ(m.kind, ui::KindConfirmare);
    }
}

// Backup is offered only when the data folder is the program's own and the backup folder exists as
// a directory. An empty path, a missing path or a file all prevent it.
TEST(Closing, BackupOfferedOnlyOnLocalDataWithAnExistingFolder)
{
    QTemporaryDir program, backups, server;
    const base::Folders local = base::Folders::ForProgram(program.path());
    // remote differs from local only in its data folder, which isolates the local-versus-server
    // condition.
    base::Folders remote = local;
    remote.data = server.path();
    struct Case {
        const char* label;
        const base::Folders& folders;
        QString backupFolder;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"local data, existing folder", local, backups.path(), true},
        {"local data, folder gone", local, backups.path() + "/gone", false},
        {"local data, no folder set", local, "", false},
        {"local data, folder is a file", local, QDir(program.path()).filePath("file.txt"), false},
        {"server data", remote, backups.path(), false},
    };
    // The file is created after the case table but before AutoBackupOffered runs, so the
    // folder-is-a-file case really finds a file.
    QFile file(QDir(program.path()).filePath("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(core::AutoBackupOffered(c.folders, c.backupFolder), c.offered);
    }
}

// CheckNewPassword returns empty text only for a non-empty password typed the same way twice.
// Every other pair gets the same message.
TEST(OwnAccount, PasswordCheck)
{
    const QString problem = "Parola nesetata sau nu este identica in cele doua casute!";
    struct Case {
        QString password, verify;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{
             {"ABC", "ABC", true}, {"", "", false}, {"ABC", "ABD", false}, {"ABC", "", false}, {"", "ABC", false}}) {
        SCOPED_TRACE((c.password + "/" + c.verify).toStdString());
        EXPECT_EQ(core::CheckNewPassword(c.password, c.verify), c.ok ? QString() : problem);
    }
}

// SaveOwnAccount rewrites only the logged-in user's record, in place, with the new password, the
// cleaned legit and the rank kept. It then updates the current user.
TEST_F(LoginTest, OwnAccountChangeStoresPasswordAndIdentification)
{
    writeBytes(usersFile(), kUsers);
    core::Login login(data());
    ASSERT_EQ(login.logIn("ION POP", "P1"), core::LoginOutcome::LoggedIn);

    EXPECT_TRUE(core::SaveOwnAccount(data(), "NOUA", "  LEG   99 "));
    EXPECT_EQ(said_.messages().back().title, "Schimbare cont");
    EXPECT_EQ(said_.messages().back().text, "Modificarile au fost memorate cu succes!");
    EXPECT_EQ(said_.messages().back().kind, ui::KindInformatie);
    const std::string bytes = readBytes(usersFile());
    ASSERT_EQ(bytes.size(), kUsers.size());
    // ION POP is the second record, at byte offsets 100 to 199.
    const std::string ion = bytes.substr(100, 100);
    // Each field starts with its length byte: 7 for ION POP, 4 for NOUA and 6 for the cleaned LEG
    // 99.
    EXPECT_EQ(ion.substr(0, 8), std::string("\x07ION POP"));
    EXPECT_EQ(ion.substr(33, 5), std::string("\x04NOUA"));
    EXPECT_EQ(int(ion[66]), 1) << "the rank is kept";
    EXPECT_EQ(ion.substr(67, 7), std::string("\x06LEG 99"));
    // Every other record is untouched.
    EXPECT_EQ(bytes.substr(0, 100), kUsers.substr(0, 100));
    EXPECT_EQ(bytes.substr(200), kUsers.substr(200));
    // The run now holds the new password: a second change in the same run finds the record.
    EXPECT_EQ(core::CurrentUser().password, "NOUA");
    EXPECT_EQ(core::CurrentUser().legit, "LEG 99");
    // The second save finds the record by the new password the current user now holds, and a fresh
    // login afterwards accepts it.
    EXPECT_TRUE(core::SaveOwnAccount(data(), "A DOUA", "LEG 99"));
    core::Login::logOut();
    EXPECT_EQ(core::Login(data()).logIn("ION POP", "A DOUA"), core::LoginOutcome::LoggedIn);
}

// Checks that a save whose record no longer matches shows an error and leaves both the file and
// the current user unchanged.
TEST_F(LoginTest, OwnAccountWithoutItsRecordWritesNothing)
{
    writeBytes(usersFile(), kUsers);
    core::Login login(data());
    ASSERT_EQ(login.logIn("ANA", ""), core::LoginOutcome::LoggedIn);
    // Meanwhile the administrator changed her password on another workstation.
    std::string changed = kUsers;
    // ANA's record is the third, at offset 200, and it is given a different password while she
    // stays logged in with the empty one.
    changed.replace(200, 100, rec("ANA", "ALTA", 2, "CAS"));
    writeBytes(usersFile(), changed);

    // The record is no longer found with the password the current user holds, so the save fails,
    // shows an error and leaves the file byte-identical.
    EXPECT_FALSE(core::SaveOwnAccount(data(), "NOUA", "CAS"));
    ASSERT_FALSE(said_.messages().empty());
    EXPECT_EQ(said_.messages().back().title, "Schimbare cont");
    EXPECT_EQ(said_.messages().back().text, "Modificarile nu pot fi memorate!");
    EXPECT_EQ(said_.messages().back().kind, ui::KindEroare);
    EXPECT_EQ(readBytes(usersFile()), changed);
    // The failed save also leaves the current user's password as it was at login.
    EXPECT_EQ(core::CurrentUser().password, "");
}

} // namespace
