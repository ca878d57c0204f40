/*
 * Runs the program's startup sequence in temporary folders and checks what it leaves behind. After
 * a first start it checks the folders, tables, settings counters and registry values. It checks
 * that packing happens only on the first start of a day, which orphan rows of Chitante, Datorii
 * and SoldCalc are removed, and which failures are skipped and which end the start. It also checks
 * the choice between the local data folder and a server folder. Starts on successive days in one
 * test share the same folders and Lirma.set, so behaviour that depends on the day can be tested.
 */
#include "startup_support.h"

#include "db/catalog.h"
#include "db/data_folder.h"
#include "platform/base/dates.h"
#include "platform/ini/ini.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

using namespace lirma;
using lirma::test::StartupTest;

namespace {

QString setting(const QString& folder, const char* section, const char* key)
{
    // The settings file is opened on every call, so the value is whatever the sequence last wrote
    // to disk.
    return ini::IniFile(folder + "/Lirma.set").value(QString::fromLatin1(section), QString::fromLatin1(key));
}

int64_t count(storage::Database& db, const std::string& table)
{
    return db.scalar("SELECT COUNT(*) FROM " + table).toInt();
}

// The ten files a server folder must hold, made by a first start elsewhere.
void makeServerFolder(const QString& folder, const QStringList& leaveOut = {})
{
    // CreateMissingTables gets a counter lambda that hands out 1, 2, 3 and so on; the database
    // closes at the end of the block, before any file is deleted.
    QDir().mkpath(folder);
    {
        storage::Database db(std::filesystem::path(folder.toStdString()));
        db::CreateMissingTables(db, {}, [n = int64_t(0)]() mutable { return ++n; });
    }
    const QStringList needed = db::ServerFolderFiles();
    // A file is removed if its name matches none of ServerFolderFiles, ignoring case, or if it is
    // named in leaveOut.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        const bool keep =
            std::any_of(needed.begin(), needed.end(),
                        [&](const QString& n) { return n.compare(f.fileName(), Qt::CaseInsensitive) == 0; }) &&
            !leaveOut.contains(f.fileName(), Qt::CaseInsensitive);
        if (!keep)
            QFile::remove(f.filePath());
    }
}

} // namespace

TEST_F(StartupTest, FirstStartOnAnEmptyProgramFolderMakesEverything)
{
    const QDate day(2024, 3, 1);
    auto sequence = start(day);

    for (const char* folder : {"Data", "Temp", "TmpSQL"})
        EXPECT_TRUE(QFileInfo(program + "/" + folder).isDir()) << folder;
    // A first start on an empty program folder is a maintenance day with an empty Gospodar.
    EXPECT_TRUE(sequence->maintenanceDay());
    EXPECT_TRUE(sequence->gospodarEmpty());
    EXPECT_EQ(sequence->folders().data, data());

    for (const std::string& file : db::CreationOrder())
        EXPECT_TRUE(QFileInfo::exists(data(QString::fromStdString(file)))) << file;
    // The report lists one creation per table in CreationOrder.
    EXPECT_EQ(sequence->report().created.size(), qsizetype(db::CreationOrder().size()));
    EXPECT_EQ(count(sequence->database(), "CODCL"), int64_t(db::CodclSeedRows().size()));

    // LASTPACK holds the day number of the start's date; later starts compare their own day with
    // it.
    EXPECT_EQ(setting(data(), "SERVER", "LASTPACK"), QString::number(base::DayNumber(day)));
    EXPECT_EQ(setting(data(), "CONST", "VER23"), "1.0029");
    // IDCOD starts at 13 after the seeded CODCL rows; every other counter starts at 1.
    const std::map<const char*, const char*> counters = {
        {"IDGOS", "1"}, {"IDDAT", "1"},  {"IDRES", "1"},  {"IDDEB", "1"},  {"IDCHIT", "1"},
        {"IDRC", "1"},  {"IDANUL", "1"}, {"IDCOD", "13"}, {"IDCONF", "1"}, {"IDDETA", "1"}};
    for (const auto& [key, value] : counters)
        EXPECT_EQ(setting(data(), "SERVER", key), value) << key;

    EXPECT_EQ(registry::ReadRegistry("VER"), "1.0029");
    EXPECT_EQ(registry::ReadRegistry("CALE"), QFileInfo(program).absoluteFilePath());
    // With no taxpayers and no zones, the village list holds only AnyVillage.
    EXPECT_EQ(sequence->villages(), QStringList{db::AnyVillage()});
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(StartupTest, OnlyTheFirstStartOfADayPacks)
{
    const QDate day(2024, 3, 1);
    {
        auto first = start(day);
        storage::Database& db = first->database();
        // Three debt rows are written and one is deleted; the file still counts three records
        // until it is packed.
        for (int id = 1; id <= 3; ++id)
            db.exec("INSERT INTO Datorii (IDDAT, IDGOS) VALUES (?, ?)", {id, 1});
        db.exec("DELETE FROM Datorii WHERE IDDAT = ?", {2});
    }
    auto recordsOnDisk = [&](office::StartupSequence& s) { return s.database().tableInfo("Datorii").recordCount; };

    auto second = start(day);
    // A start on the same date again does no maintenance and no pack.
    EXPECT_FALSE(second->maintenanceDay());
    EXPECT_FALSE(second->report().datoriiPacked);
    EXPECT_TRUE(second->report().packed.isEmpty());
    EXPECT_EQ(recordsOnDisk(*second), 3u); // the deleted row is still in the file
    second.reset();

    // The next day's start packs Datorii down to 2 records, moves LASTPACK to that day and packs
    // 16 tables.
    auto nextDay = start(day.addDays(1));
    EXPECT_TRUE(nextDay->maintenanceDay());
    EXPECT_TRUE(nextDay->report().datoriiPacked);
    EXPECT_EQ(recordsOnDisk(*nextDay), 2u);
    EXPECT_EQ(setting(data(), "SERVER", "LASTPACK"), QString::number(base::DayNumber(day.addDays(1))));
    EXPECT_EQ(nextDay->report().packed.size(), 16);
}

// Rows of Chitante, Datorii and SoldCalc against the villages DEALU (a taxpayer's) and
// VALEA (of DefZone) and the taxpayers 1 and 2.
TEST_F(StartupTest, OrphanRemovalKeepsEveryRowOfAKnownTaxpayer)
{
    struct Row {
        const char* what;
        int64_t idgos;
        const char* satul;
        const char* rol;
        bool stays;
    };
    // A row goes only when both its village and its taxpayer are unknown. An empty village or an
    // empty role keeps the row. The quoted village and the text shaped like SQL are compared as
    // plain values, so the latter goes like any unknown village.
    const std::vector<Row> rows = {
        {"village of a taxpayer", 99, "DEALU", "5", true},
        {"village of DefZone only", 99, "VALEA", "5", true},
        {"village with a quote", 99, "SAT'NOU", "5", true},
        {"renamed village, known taxpayer", 1, "DEALUL VECHI", "5", true},
        {"unknown village, unknown taxpayer", 77, "DISPARUT", "5", false},
        {"text that looks like SQL", 78, "X') OR ('1'='1", "6", false},
        {"empty village", 77, "", "5", true},
        {"empty role", 77, "DISPARUT", "", true},
    };
    const QDate day(2024, 3, 1);
    {
        auto first = start(day);
        storage::Database& db = first->database();
        db.exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL) VALUES (?, ?, ?)", {1, "DEALU", "1"});
        db.exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL) VALUES (?, ?, ?)", {2, "SAT'NOU", "2"});
        db.exec("INSERT INTO DefZone (ID, LOCALIT) VALUES (?, ?)", {1, "VALEA"});
        // One shared id, so the row at index i has id i + 1 in all three tables.
        int64_t id = 0;
        for (const Row& r : rows) {
            ++id;
            db.exec("INSERT INTO Chitante (IDCHIT, IDGOS, SATUL, ROL) VALUES (?, ?, ?, ?)",
                    {id, r.idgos, r.satul, r.rol});
            db.exec("INSERT INTO Datorii (IDDAT, IDGOS, SATUL, ROL) VALUES (?, ?, ?, ?)",
                    {id, r.idgos, r.satul, r.rol});
            db.exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL) VALUES (?, ?, ?, ?)",
                    {id, r.idgos, r.satul, r.rol});
        }
    }
    std::vector<std::pair<QString, QString>> logged;
    // The sequence is built directly, not through start, so that the log action is set before run.
    auto next = std::make_unique<office::StartupSequence>(options(day.addDays(1)));
    next->setLogAction([&](const QString& rol, const QString& action) { logged.emplace_back(rol, action); });
    next->run();

    // AnyVillage comes first, then the villages of Gospodar and DefZone; the renamed village and
    // the unknown ones are not listed.
    EXPECT_EQ(next->villages(), (QStringList{db::AnyVillage(), "DEALU", "SAT'NOU", "VALEA"}));
    // Two rows have stays false, so orphans is 2.
    const int64_t orphans = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return !r.stays; });
    storage::Database& db = next->database();
    for (const char* table : {"Chitante", "Datorii", "SoldCalc"}) {
        const std::string id = table == std::string("Chitante")  ? "IDCHIT"
                               : table == std::string("Datorii") ? "IDDAT"
                                                                 : "IDRES";
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool present =
                db.scalar("SELECT COUNT(*) FROM " + std::string(table) + " WHERE " + id + " = ?", {int64_t(i + 1)})
                    .toInt() == 1;
            EXPECT_EQ(present, rows[i].stays) << table << ": " << rows[i].what;
        }
    }
    const auto& deleted = next->report().orphans.deleted;
    // Three tables report deleted rows, each with the orphan count; the first logged line names
    // Chitante.dbf and that count.
    ASSERT_EQ(deleted.size(), 3u);
    for (const auto& [table, n] : deleted)
        EXPECT_EQ(n, orphans) << table;
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_TRUE(logged[0].second.contains(QString::number(orphans)) && logged[0].second.contains("Chitante.dbf"));
}

TEST_F(StartupTest, OrphanRemovalIsSkippedWithoutAnyVillage)
{
    const QDate day(2024, 3, 1);
    {
        auto first = start(day);
        first->database().exec("INSERT INTO Chitante (IDCHIT, IDGOS, SATUL, ROL) VALUES (?, ?, ?, ?)",
                               {1, 77, "DISPARUT", "5"});
    }
    auto next = start(day.addDays(1));
    EXPECT_TRUE(next->maintenanceDay());
    // With no taxpayers and no zones there is no village to check against, so the step is skipped
    // and the unknown row stays.
    EXPECT_TRUE(next->report().orphans.skipped);
    EXPECT_EQ(count(next->database(), "Chitante"), 1);
}

// A table file that can be read but not replaced: the pack of it fails. Needs a file
// system with the immutable attribute and the right to set it; false when unavailable.
class Immutable {
public:
    // on_ records whether chattr succeeded, and only then does the destructor clear the attribute.
    explicit Immutable(const QString& path) : path_(path) { on_ = QProcess::execute("chattr", {"+i", path_}) == 0; }
    ~Immutable()
    {
        if (on_)
            QProcess::execute("chattr", {"-i", path_});
    }
    bool on() const { return on_; }

private:
    QString path_;
    bool on_ = false;
};

// A table that cannot be packed never stops the start nor keeps the counters stale.
TEST_F(StartupTest, FailingPacksAreSkippedAndTheCountersStillReseeded)
{
    struct Case {
        const char* table;
        bool datoriiPackFails; // the daily pack of step 7: the table is held
        bool maintenanceFails; // the guarded packing of step 14: the table is damaged
    };
    const std::vector<Case> cases = {
        {"Datorii.dbf", true, false},
        {"Pag1.dbf", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QDate day(2024, 3, 1);
        {
            auto first = start(day);
            first->database().exec("INSERT INTO Gospodar (IDGOS, ROL) VALUES (?, ?)", {41, "1"});
            if (c.datoriiPackFails) {
                // A deleted record, so that the pack has to rewrite the table (a packed one is left alone).
                first->database().exec("INSERT INTO Datorii (IDDAT, IDGOS) VALUES (?, ?)", {1, 41});
                first->database().exec("DELETE FROM Datorii WHERE IDDAT = ?", {1});
            }
        }
        // IDGOS is set too high on purpose: reseeding must bring it to 42, one past the only
        // taxpayer, 41.
        ASSERT_TRUE(ini::IniFile(data("Lirma.set")).setValue("SERVER", "IDGOS", "100"));
        std::unique_ptr<Immutable> held;
        if (c.datoriiPackFails) {
            held = std::make_unique<Immutable>(data(c.table));
            if (!held->on()) {
                std::cout << "no immutable files here: the held Datorii.dbf is not tried\n";
                continue;
            }
        } else {
            // Pag1.dbf is damaged, so the packing of step 14 fails on it while the daily Datorii
            // pack still succeeds.
            damage(data(c.table));
        }

        auto next = std::make_unique<office::StartupSequence>(options(day.addDays(1)));
        ASSERT_NO_THROW(next->run());
        const office::StartupReport& report = next->report();
        EXPECT_TRUE(report.maintenanceDay);
        EXPECT_EQ(!report.datoriiPackError.isEmpty(), c.datoriiPackFails);
        EXPECT_EQ(report.datoriiPacked, !c.datoriiPackFails);
        // LASTPACK stays on the earlier day when the Datorii pack fails, and moves to the new day
        // otherwise.
        EXPECT_EQ(setting(data(), "SERVER", "LASTPACK"),
                  QString::number(base::DayNumber(c.datoriiPackFails ? day : day.addDays(1))));
        EXPECT_EQ(!report.maintenanceError.isEmpty(), c.maintenanceFails);
        if (c.maintenanceFails) {
            EXPECT_TRUE(report.maintenanceError.contains(c.table));
            EXPECT_FALSE(report.packed.contains("SoldCalc.dbf")); // the packing stopped there
        } else {
            EXPECT_EQ(report.packed.size(), 16);
        }
        // The counters are reseeded whether or not a pack failed.
        EXPECT_TRUE(report.reseeded);
        EXPECT_EQ(setting(data(), "SERVER", "IDGOS"), "42");
        EXPECT_EQ(report.guardedErrors().isEmpty(), !c.maintenanceFails);

        // The sequence is released before the attribute is cleared, and the program folder is
        // emptied so the next case starts from nothing.
        next.reset();
        held.reset();
        QDir(program).removeRecursively();
        QDir().mkpath(program);
    }
}

TEST(ServerFolder, CheckNamesTheMissingTables)
{
    QTemporaryDir root;
    const QString complete = root.filePath("complete");
    const QString lacking = root.filePath("lacking");
    makeServerFolder(complete);
    makeServerFolder(lacking, {"Pag7.dbf"});
    // Another case on disk still counts.
    ASSERT_TRUE(QFile::rename(complete + "/Gospodar.dbf", complete + "/GOSPODAR.DBF"));

    struct Case {
        QString folder;
        QStringList missing;
    };
    // A folder that does not exist and an empty path both report every server file as missing.
    const std::vector<Case> cases = {
        {complete, {}},
        {lacking, {"Pag7.dbf"}},
        {root.filePath("absent"), db::ServerFolderFiles()},
        {"", db::ServerFolderFiles()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::CheckServerFolder(c.folder), c.missing) << c.folder.toStdString();
    EXPECT_EQ(db::ServerFolderFiles().size(), 10);
}

TEST_F(StartupTest, AnIncompleteServerFolderIsRefusedWithAMessage)
{
    const QString server = root.filePath("server");
    makeServerFolder(server, {"Pag7.dbf"});
    // The registry's SERVER value points the start at the incomplete folder.
    ASSERT_TRUE(registry::WriteRegistry("SERVER", server));

    auto sequence = start();
    // The refused server leaves the data in the local folder, where the tables are made; Lirma.set
    // is not written into the server folder.
    EXPECT_EQ(sequence->folders().data, data());
    EXPECT_EQ(sequence->report().serverMissing, QStringList{"Pag7.dbf"});
    ASSERT_EQ(user.messages().size(), 1u);
    const auto& shown = user.messages().front();
    EXPECT_EQ(shown.title, "Conectare server");
    EXPECT_EQ(shown.text,
              "Baza de date " + server +
                  "\rNU este accesibila sau este incompleta!\rVerificati conexiunea si baza si reporniti programul!");
    EXPECT_EQ(shown.kind, ui::KindEroare);
    EXPECT_EQ(shown.buttons, ui::BtnOk);
    EXPECT_TRUE(QFileInfo::exists(data("Gospodar.dbf")));
    EXPECT_FALSE(QFileInfo::exists(server + "/Lirma.set"));
}

TEST_F(StartupTest, ACompleteServerFolderIsUsedAndNeverLosesOrphans)
{
    const QString server = root.filePath("server");
    makeServerFolder(server);
    {
        storage::Database db(std::filesystem::path(server.toStdString()));
        db.exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL) VALUES (?, ?, ?)", {1, "DEALU", "1"});
        db.exec("INSERT INTO Datorii (IDDAT, IDGOS, SATUL, ROL) VALUES (?, ?, ?, ?)", {1, 77, "DISPARUT", "5"});
    }
    ASSERT_TRUE(registry::WriteRegistry("SERVER", server));

    auto sequence = start();
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(sequence->folders().data, QFileInfo(server).absoluteFilePath());
    EXPECT_FALSE(sequence->folders().isLocal());
    EXPECT_TRUE(sequence->maintenanceDay());
    // No orphan check runs on the server folder, so the debt row of the unknown taxpayer 77
    // survives.
    EXPECT_FALSE(sequence->report().orphansChecked);
    EXPECT_EQ(count(sequence->database(), "Datorii"), 1);
    // Every table and the settings live in the server folder; the local one stays empty.
    for (const std::string& file : db::CreationOrder())
        EXPECT_TRUE(db::FindTable(file) && QFileInfo::exists(server + "/" + QString::fromStdString(file))) << file;
    EXPECT_FALSE(setting(server, "SERVER", "LASTPACK").isEmpty());
    // IDGOS is 2, one past taxpayer 1, and it is written into the server's Lirma.set.
    EXPECT_EQ(setting(server, "SERVER", "IDGOS"), "2");
    EXPECT_TRUE(QDir(data()).entryList(QDir::Files).isEmpty());
}

TEST_F(StartupTest, AFailureBeforeTheMaintenanceEndsTheStart)
{
    // Lirma.set that cannot be written: CODCL.dbf cannot draw its identifiers.
    ASSERT_TRUE(QDir().mkpath(data("Lirma.set")));
    // A directory named Lirma.set means the settings file cannot be written, so runSteps throws
    // StartupError and does not continue.
    office::StartupSequence sequence(options());
    EXPECT_THROW(sequence.runSteps(), office::StartupError);
    // CODCL.dbf is not left half seeded: the next start makes it again.
    EXPECT_FALSE(QFileInfo::exists(data("CODCL.dbf")));
}
