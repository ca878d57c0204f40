/*
 * Exercises the administrator's village and user screens against a temporary data folder that
 * test::AdminFolderTest supplies. The village tests create the DefZone table and a counter store
 * before building Villages. Each Add then draws its id from the DEFZONE counter, and List returns
 * rows ordered by locality. The user tests start from a users file that already holds ADMIN, add
 * three operators and give ANA receipt-book settings, then build the UsersAdmin grid as ADMIN
 * would see it. Each case checks the grid, the users file and the settings, including refusals
 * shown through the scripted interaction and the 100-byte change in file size per record.
 */
#include "core/admin_texts.h"
#include "core/users_admin.h"
#include "core/villages.h"
#include "db/counters.h"

#include "core/admin_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::core;

namespace {

// Fixture that gives each village test an empty DefZone table and a counter store. Villages is
// built last because it is constructed from references to both.
class VillagesTest : public test::AdminFolderTest {
protected:
    void SetUp() override
    {
        AdminFolderTest::SetUp();
        // The table must exist before any Add or List, because Villages only reads and writes rows
        // and is never shown creating the table.
        const db::TableDef& t = db::Table("DefZone.DBF");
        db->createTable(t.fileName, t.fields);
        // The counters live at the settings path inside the data folder. The test with the
        // unreadable counter relies on this being the file that the fixture's settings object
        // writes.
        counters = std::make_unique<db::Counters>(db::settingsPathIn(data));
        villages = std::make_unique<Villages>(*db, *counters);
    }
    std::unique_ptr<db::Counters> counters;
    std::unique_ptr<Villages> villages;
};

// Fixture whose users file holds ADMIN, VASILE, ANA and MARIN in that file order, with a grid
// built for ADMIN as the logged-in user.
class UsersAdminTest : public test::AdminFolderTest {
protected:
    void SetUp() override
    {
        AdminFolderTest::SetUp();
        // createIfMissing must succeed before the appends. The file it makes already holds ADMIN,
        // as the delete test's file order shows.
        file = std::make_unique<UsersFile>(data.toStdString());
        ASSERT_TRUE(file->createIfMissing());
        // Each seeded user is an operator whose password is P followed by the name. For example,
        // ANA gets PANA, which the grid test reads back.
        for (const char* name : {"VASILE", "ANA", "MARIN"})
            ASSERT_EQ(file->append({name, std::string("P") + name, Rank::Operator, ""}), UsersChange::Done);
        // Only ANA gets a receipt book, with series AN and number 57. The others have no SERIA or
        // CHIT, which covers the grid's default number.
        ASSERT_TRUE(settings->WriteSetting("ANA", "SERIA", "AN"));
        ASSERT_TRUE(settings->WriteSetting("ANA", "CHIT", "57"));
        // Build is given ADMIN as the logged-in user, so the grid holds the three seeded users and
        // leaves ADMIN out.
        users = std::make_unique<UsersAdmin>(data.toStdString(), *settings);
        users->Build("ADMIN");
    }
    // Returns the names in file order, so the delete test can see where a record was moved.
    std::vector<std::string> namesInFile() const
    {
        std::vector<std::string> names;
        for (const UserRecord& r : file->readAll())
            names.push_back(r.name);
        return names;
    }
    std::unique_ptr<UsersFile> file;
    std::unique_ptr<UsersAdmin> users;
};

} // namespace

TEST_F(VillagesTest, NewVillageTakesItsIdFromTheDefzoneCounter)
{
    // Seeding the counter at 7 makes the two Adds return 7 and 8 and leaves 9 as the next id to
    // draw.
    ASSERT_TRUE(counters->SetCounter(db::keys::DEFZONE, "7"));
    EXPECT_EQ(villages->Add("VALEA MARE", "B", "IV"), 7);
    EXPECT_EQ(villages->Add("ALBESTI", "A", "V"), 8);
    EXPECT_EQ(counters->PeekId(db::keys::DEFZONE), "9");
    const std::vector<Village> list = villages->List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].locality, "ALBESTI"); // ordered by LOCALIT
    EXPECT_EQ(list[0].id, 8);
    EXPECT_EQ(list[1].zone, "B");
    EXPECT_EQ(list[1].rank, "IV");

    // Modify and Remove address villages by the ids that Add returned, not by their position in
    // the list.
    villages->Modify(7, "VALEA MICA", "C", "III");
    villages->Remove(8);
    const std::vector<Village> after = villages->List();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].locality, "VALEA MICA");
    EXPECT_EQ(after[0].zone, "C");
    EXPECT_EQ(after[0].rank, "III");
}

// Check trims and collapses spaces into the cleaned text even when it refuses. The duplicate test
// skips only the row whose id is passed as modifying.
TEST_F(VillagesTest, LocalityIsCleanedAndMustBeNewAndNotEmpty)
{
    const int64_t vale = villages->Add("VALEA MARE", "A", "IV");
    const int64_t sat = villages->Add("SATU NOU", "A", "IV");
    struct Case {
        const char* typed;
        std::optional<int64_t> modifying;
        QString balloon;
        const char* cleaned;
    };
    // The third case modifies sat while typing VALEA MARE, which collides with vale. So only the
    // row being modified is exempt, not every row being edited.
    const std::vector<Case> cases = {
        {"  VALEA   MARE ", std::nullopt, "Localitatea specificat exista deja!", "VALEA MARE"},
        {"VALEA MARE", vale, "", "VALEA MARE"}, // the row being modified does not count
        {"VALEA  MARE", sat, "Localitatea specificat exista deja!", "VALEA MARE"},
        {"VALEA MARE 2", std::nullopt, "", "VALEA MARE 2"},
        {"   ", std::nullopt, "Nu ati specificat localitatea!", ""},
        {"", sat, "Nu ati specificat localitatea!", ""},
    };
    for (const Case& c : cases) {
        QString cleaned;
        // The typed text is streamed after each expectation so that a failure names its case.
        EXPECT_EQ(villages->Check(c.typed, c.modifying, &cleaned), c.balloon) << c.typed;
        EXPECT_EQ(cleaned, c.cleaned) << c.typed;
    }
}

// A non-numeric counter value makes Add throw db::CounterError. List stays empty, so no row is
// inserted without an id.
TEST_F(VillagesTest, ACounterThatCannotBeDrawnAddsNothing)
{
    // The DEFZONE counter is spoiled through the SERVER section of the settings file that the
    // counters read.
    ASSERT_TRUE(settings->WriteSetting("SERVER", "DEFZONE", "abc"));
    EXPECT_THROW(villages->Add("X", "A", "I"), db::CounterError);
    EXPECT_TRUE(villages->List().empty());
}

// Rows are sorted by name and leave out the user passed to Build. The rank Operator is shown as
// OPERATOR DE ROL, and the password is shown as stored.
TEST_F(UsersAdminTest, GridListsEveryoneButTheLoggedInUserWithTheirReceiptBooks)
{
    const auto& rows = users->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "ANA");
    EXPECT_EQ(rows[0].series, "AN");
    EXPECT_EQ(rows[0].number, "57");
    EXPECT_EQ(rows[0].rank, "OPERATOR DE ROL");
    EXPECT_EQ(rows[0].password, "PANA");
    EXPECT_EQ(rows[1].name, "MARIN");
    EXPECT_EQ(rows[1].number, "1"); // CHIT empty
    EXPECT_EQ(rows[2].name, "VASILE");

    // Rebuilding for MARIN takes him out and puts ADMIN in, so there are still three rows, with
    // ADMIN sorted first.
    users->Build("MARIN");
    ASSERT_EQ(users->rows().size(), 3u);
    EXPECT_EQ(users->rows()[0].name, "ADMIN");
    EXPECT_EQ(users->indexOf("MARIN"), -1);
}

// CheckDialog upper-cases and space-collapses the name, legit and series in place, whatever the
// outcome. The name is then checked for emptiness, for the characters [ ] = and, when adding,
// against the users file rather than only the grid.
TEST_F(UsersAdminTest, DialogChecks)
{
    struct Case {
        const char* name;
        bool adding;
        QString balloon;
        const char* cleaned;
    };
    const std::vector<Case> cases = {
        {"   ", true, "Lipseste numele!", ""},
        {"ana", true, "Acest nume mai exista!", "ANA"},
        {"  ANA ", true, "Acest nume mai exista!", "ANA"},
        {"ADMIN", true, "Acest nume mai exista!", "ADMIN"}, // not in the grid, but in the file
        {"ION  POP", true, "", "ION POP"},
        {"ANA", false, "", "ANA"},
        {"ION[1]", true, "Numele nu poate contine caracterele [ ] = !", "ION[1]"},
        {"A]B", true, "Numele nu poate contine caracterele [ ] = !", "A]B"},
        {"X=Y", false, "Numele nu poate contine caracterele [ ] = !", "X=Y"},
    };
    for (const Case& c : cases) {
        UserInput in;
        in.name = c.name;
        // Legit and series are padded so that every case also checks their cleaning; for example,
        // "  leg   12 " becomes LEG 12.
        in.legit = "  leg   12 ";
        in.series = " ab ";
        EXPECT_EQ(users->CheckDialog(in, c.adding), c.balloon) << c.name;
        EXPECT_EQ(in.name, c.cleaned) << c.name;
        EXPECT_EQ(in.legit, "LEG 12");
        EXPECT_EQ(in.series, "AB");
    }
}

// Adds a cashier and checks the file record, the settings and the grid, then checks that an empty
// number defaults to 0.
TEST_F(UsersAdminTest, AddedCashierHasHisReceiptBookAndLogsInWithAnEmptyPassword)
{
    // Each user is one 100-byte record, so one Add should grow the file by exactly 100 bytes.
    const auto sizeBefore = QFileInfo(QString::fromStdString(file->path().string())).size();
    UserInput in;
    in.name = "IONESCU";
    in.rank = "CASIER";
    in.legit = "L7";
    in.series = "AB";
    in.number = "100";
    // Add returns empty text on success and stores the series and number as the user's SERIA and
    // CHIT settings.
    ASSERT_EQ(users->Add(in), "");
    EXPECT_EQ(setting("IONESCU", "SERIA"), "AB");
    EXPECT_EQ(setting("IONESCU", "CHIT"), "100");
    // A new user is given no password, so a lookup with an empty one succeeds, and the rank CASIER
    // comes back as Rank::Cashier.
    const UsersFile::LoginResult login = file->lookup("IONESCU", "");
    EXPECT_TRUE(login.ok());
    EXPECT_EQ(login.rank, Rank::Cashier);
    EXPECT_EQ(login.legit, "L7");
    EXPECT_EQ(QFileInfo(QString::fromStdString(file->path().string())).size(), sizeBefore + 100);
    const int row = users->indexOf("IONESCU");
    ASSERT_EQ(row, 1); // sorted: ANA, IONESCU, MARIN, VASILE
    EXPECT_EQ(users->rows()[size_t(row)].number, "100");

    // "De la nr." left empty starts at 0, as the dialog's default.
    in.name = "POPA";
    in.number = "";
    ASSERT_EQ(users->Add(in), "");
    // An empty number is stored as 0, while a user with no CHIT setting at all is shown as 1 in
    // the grid.
    EXPECT_EQ(setting("POPA", "CHIT"), "0");
}

TEST_F(UsersAdminTest, AddingANameTheFileAlreadyHoldsIsRefusedWithoutWriting)
{
    // Another workstation added him after the grid was built.
    ASSERT_EQ(file->append({"GEO", "X", Rank::Operator, ""}), UsersChange::Done);
    UserInput in;
    in.name = "GEO";
    in.rank = "CASIER";
    in.series = "ZZ";
    // Add checks the file again rather than the stale grid, so GEO is refused with a single
    // message that starts with a carriage return.
    EXPECT_FALSE(users->Add(in).isEmpty());
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].text, "\rAcest nume mai exista!");
    EXPECT_EQ(setting("GEO", "SERIA"), "");
    // Nothing was written: GEO has no settings, and his record still has password X.
    EXPECT_EQ(file->find("GEO")->password, "X");
}

// Runs twice on MARIN, first keeping his password and then clearing it. The rank, legit and
// receipt book are rewritten each time, and the grid row follows.
TEST_F(UsersAdminTest, ModifyKeepsOrClearsThePassword)
{
    struct Case {
        bool clear;
        const char* password;
    };
    for (const Case& c : std::vector<Case>{{false, "PMARIN"}, {true, ""}}) {
        // CheckModify is called first, as the dialog would do, with MARIN's current grid index.
        ASSERT_EQ(users->CheckModify(users->indexOf("MARIN")), "");
        UserInput in;
        in.name = "MARIN";
        in.rank = "CASIER";
        in.legit = "LEG";
        in.series = "MR";
        in.number = "250";
        in.clearPassword = c.clear;
        ASSERT_EQ(users->Modify(in), "");
        const auto record = file->find("MARIN");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->password, c.password);
        EXPECT_EQ(record->rank, Rank::Cashier);
        EXPECT_EQ(record->legit, "LEG");
        EXPECT_EQ(setting("MARIN", "SERIA"), "MR");
        EXPECT_EQ(setting("MARIN", "CHIT"), "250");
        const UserRow& row = users->rows()[size_t(users->indexOf("MARIN"))];
        EXPECT_EQ(row.rank, "CASIER");
        EXPECT_EQ(row.number, "250");
    }
    // Nobody else changed.
    EXPECT_EQ(file->find("ANA")->password, "PANA");
    // ADMIN keeps his rank, so the two Modify calls rewrote only MARIN's record.
    EXPECT_EQ(file->find("ADMIN")->rank, Rank::Admin);
}

TEST_F(UsersAdminTest, ModifyingAUserNoLongerInTheFileTouchesNoOtherRecord)
{
    // Removing VASILE behind the grid's back leaves him listed in a grid that is now stale.
    ASSERT_EQ(file->remove("VASILE"), UsersChange::Done);
    const std::vector<UserRecord> before = file->readAll();
    UserInput in;
    in.name = "VASILE";
    in.rank = "CASIER";
    // Modify refuses with a message naming the missing user, and the grid is rebuilt from the
    // file.
    EXPECT_FALSE(users->Modify(in).isEmpty());
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].text, "\rUtilizatorul VASILE nu mai exista in lista utilizatorilor!");
    const std::vector<UserRecord> after = file->readAll();
    // Comparing record by record shows that no other record was overwritten in VASILE's place.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].password, before[i].password);
        EXPECT_EQ(after[i].rank, before[i].rank);
    }
    EXPECT_EQ(users->indexOf("VASILE"), -1); // the grid shows the file as it is
    // No receipt-book settings were written for the missing user.
    EXPECT_EQ(setting("VASILE", "SERIA"), "");
}

// Delete asks first, then fills the deleted slot with the last record and shrinks the file by 100
// bytes.
TEST_F(UsersAdminTest, DeleteMovesTheLastRecordIntoThePlaceAndAsksFirst)
{
    // File order: ADMIN, VASILE, ANA, MARIN.
    const qint64 size = QFileInfo(QString::fromStdString(file->path().string())).size();
    // A Nu reply still returns no error text but reports deleted as false, and the file keeps its
    // order.
    scripted.answerMessage(ui::ReplyNu, "Chiar il stergem pe VASILE?");
    bool deleted = true;
    EXPECT_EQ(users->Delete(users->indexOf("VASILE"), &deleted), "");
    EXPECT_FALSE(deleted);
    EXPECT_EQ(namesInFile(), (std::vector<std::string>{"ADMIN", "VASILE", "ANA", "MARIN"}));

    // With Da, VASILE's slot, the second record, takes MARIN, the last record, so ANA does not
    // move.
    scripted.answerMessage(ui::ReplyDa, "Stergere utilizator");
    EXPECT_EQ(users->Delete(users->indexOf("VASILE"), &deleted), "");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(namesInFile(), (std::vector<std::string>{"ADMIN", "MARIN", "ANA"}));
    // Exactly one record's worth of bytes is cut from the end.
    EXPECT_EQ(QFileInfo(QString::fromStdString(file->path().string())).size(), size - 100);
    EXPECT_EQ(users->indexOf("VASILE"), -1);
    EXPECT_EQ(scripted.messages()[1].kind, ui::KindAtentie);

    scripted.answerMessage(ui::ReplyDa);
    ASSERT_EQ(users->Delete(users->indexOf("ANA")), ""); // the last record: the file just shrinks
    EXPECT_EQ(namesInFile(), (std::vector<std::string>{"ADMIN", "MARIN"}));
    EXPECT_EQ(setting("ANA", "SERIA"), "AN"); // his settings section stays
}

// Checks that ADMIN can be neither modified nor deleted from the grid, and that an empty grid
// rejects both actions.
TEST_F(UsersAdminTest, EmptyGridAndTheAdministratorAreProtected)
{
    users->Build("MARIN"); // ADMIN is listed now
    const int admin = users->indexOf("ADMIN");
    ASSERT_GE(admin, 0);
    // ADMIN is refused by both checks, while an ordinary user passes both.
    EXPECT_EQ(users->CheckModify(admin), "Acest utilizator nu poate fi modificat!");
    EXPECT_EQ(users->CheckDelete(admin), "Acest utilizator nu poate fi sters!");
    EXPECT_EQ(users->CheckModify(users->indexOf("ANA")), "");
    EXPECT_EQ(users->CheckDelete(users->indexOf("ANA")), "");

    // Removing ADMIN is expected to report NotFound, and the later builds still list him.
    for (const char* name : {"ANA", "VASILE", "ADMIN"})
        ASSERT_EQ(file->remove(name), name == std::string("ADMIN") ? UsersChange::NotFound : UsersChange::Done);
    users->Build("ADMIN");
    users->Build("MARIN");
    // For MARIN, the only other record left is ADMIN.
    ASSERT_EQ(users->rows().size(), 1u); // only ADMIN
    users->Build("ADMIN");
    EXPECT_TRUE(users->rows().size() == 1u && users->rows()[0].name == "MARIN");
    ASSERT_EQ(file->remove("MARIN"), UsersChange::Done);
    users->Build("ADMIN");
    // With the grid empty, both -1 and 0 are rejected with the "nothing to modify" or "nothing to
    // delete" texts.
    EXPECT_EQ(users->CheckModify(-1), "Nu aveti ce modifica!");
    EXPECT_EQ(users->CheckDelete(-1), "Nu prea mai aveti ce sterge...");
    EXPECT_EQ(users->CheckModify(0), "Nu aveti ce modifica!");
}
