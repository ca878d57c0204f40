// The activity log: the rows LogAction writes in both logs (read back by dbfread), a failed write
// that warns once and never throws, a log another workstation created first, reading a log back,
// and the trace file that stays off.
#include "core/activity_log.h"

#include "db/catalog.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"
#include "support/command_output.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using lirma::base::Folders;
using lirma::core::ActivityLog;
using lirma::core::LogEntry;
using lirma::core::LogSource;
using lirma::core::TraceFile;
using lirma::storage::Database;
using lirma::ui::ScriptedInteraction;

namespace {

// Goes through Qt's local file-name encoding, so folder names outside ASCII reach Database as the
// file system expects.
fs::path toPath(const QString& p) { return fs::path(QFile::encodeName(p).toStdString()); }

// getline yields no cell after a trailing tab: "a\tb\t" would give only "a" and "b", so the extra
// empty cell restores the third column. An empty line gives no cells.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    if (!line.empty() && line.back() == '\t')
        cells.emplace_back();
    return cells;
}

// A table as dbfread, an independent reader, sees it: its fields and rows.
struct Dump {
    std::vector<lirma::storage::FieldDef> fields;
    std::vector<std::vector<std::string>> rows;
};

// Runs the dbf_tsv.py helper with /usr/bin/python3 on the file and parses its tab-separated
// output. "F" lines give a field (cells 2 to 5: name, type letter, length, decimals), "R" lines
// give a row from cell 2 on, and cell 1 is skipped in both. Other lines are ignored.
Dump readWithDbfread(const QString& file)
{
    const std::string cmd =
        "/usr/bin/python3 '" LIRMA_TEST_TOOLS_DIR "/dbf_tsv.py' '" + QFile::encodeName(file).toStdString() + "'";
    int status = 0;
    const std::string output = lirma::test::CommandOutput(cmd, &status);
    // Throws, so the test fails with the command shown; a normal return means the tool exited with
    // 0.
    if (status != 0)
        throw std::runtime_error("dbfread failed on: " + cmd);
    Dump dump;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = splitTabs(line);
        // The type is the first character of cell 3; std::stoi throws on a non-numeric length or
        // decimals.
        if (cells.size() >= 6 && cells[0] == "F")
            dump.fields.push_back({cells[2], cells[3][0], std::stoi(cells[4]), std::stoi(cells[5])});
        else if (cells.size() >= 2 && cells[0] == "R")
            dump.rows.emplace_back(cells.begin() + 2, cells.end());
    }
    return dump;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate, so a longer old content cannot remain after the new bytes. ASSERT here returns only
// from this helper.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One workstation: its program folder with the data folder inside, the data folder's database,
// the name in its login field and a clock the test sets.
struct Workstation {
    // A temporary program folder, removed with the struct.
    QTemporaryDir dir;
    Folders folders;
    std::unique_ptr<Database> data;
    // user and now are read by the lambdas below at each call, so a test can change them between
    // actions.
    QString user = QStringLiteral("POPESCU");
    QDateTime now{QDate(2024, 3, 5), QTime(9, 7, 3)};

    // dataFolder empty: the local data folder of this program folder.
    explicit Workstation(const QString& dataFolder = {})
    {
        // With no folder given, data is the program folder's own data folder; a second workstation
        // can be pointed at the first one's data folder.
        folders = Folders::ForProgram(dir.path());
        if (!dataFolder.isEmpty())
            folders.data = dataFolder;
        EXPECT_TRUE(folders.createMissing());
        data = std::make_unique<Database>(toPath(folders.data));
    }

    // Captures this, so a log built with it must not outlive the Workstation.
    ActivityLog::UserName userName()
    {
        return [this] { return user; };
    }
    ActivityLog::Clock clock()
    {
        return [this] { return now; };
    }
    // The General log is Log.dbf in the data folder; ThisComputer's is Log.dbf in the program
    // folder.
    QString logFile(LogSource s) const
    {
        return (s == LogSource::General ? folders.data : folders.program) + QStringLiteral("/Log.dbf");
    }
};

class ActivityLogTest : public testing::Test {
protected:
    ScriptedInteraction said;
    lirma::ui::ScopedInteraction scope{said};
    Workstation ws;
    // Declared after ws, so ws and its database exist before the log is built on them.
    ActivityLog log{*ws.data, ws.folders, ws.userName(), ws.clock()};
};

// The first action creates both files with the catalog's fields and one row: ISO date, time, user,
// role, action.
TEST_F(ActivityLogTest, FirstActionCreatesBothLogsWithTheCatalogLayoutAndOneRow)
{
    ASSERT_TRUE(log.LogAction(QStringLiteral("127"), QStringLiteral("Adaugat la plata")));
    // A successful write shows nothing to the user.
    EXPECT_TRUE(said.records().empty());
    for (LogSource s : {LogSource::General, LogSource::ThisComputer}) {
        SCOPED_TRACE(int(s));
        ASSERT_TRUE(QFile::exists(ws.logFile(s)));
        const Dump dump = readWithDbfread(ws.logFile(s));
        EXPECT_EQ(dump.fields, lirma::db::Table("Log.dbf").fields);
        ASSERT_EQ(dump.rows.size(), 1u);
        EXPECT_EQ(dump.rows[0],
                  (std::vector<std::string>{"2024-03-05", "09:07:03", "POPESCU", "127", "Adaugat la plata"}));
    }
}

TEST_F(ActivityLogTest, RowsTakeTheirValuesFromTheCallTheClockAndTheLoginField)
{
    struct Case {
        const char* what;
        QDateTime now;
        QString user;
        QString rol;
        QString action;
        LogEntry expected;
    };
    // Far longer than 120 characters; the stored action is its first 120.
    const QString longAction = QStringLiteral("Anulat Chitanta ABC nr.123 / 05.03.2024 - ") + QString(100, u'X');
    // The third case shows the cuts: user to 20 characters ("OPERATOR CU NUME FOA"), role to 9
    // ("SAT NOU D"), action to 120. The fourth reads back U+015E (S with cedilla) where U+0218 (S
    // with comma below) was given.
    const std::vector<Case> cases = {
        {"login, empty role",
         QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)),
         "ADMIN",
         "",
         "Pornire program.",
         {QDate(2024, 1, 2), "00:00:00", "ADMIN", "", "Pornire program."}},
        {"afternoon, a role and a receipt",
         QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
         "CASIER 1",
         "4512",
         "Operat Chitanta nr.77",
         {QDate(2024, 12, 31), "23:59:59", "CASIER 1", "4512", "Operat Chitanta nr.77"}},
        {"texts cut to their columns",
         QDateTime(QDate(2024, 6, 30), QTime(14, 5, 9)),
         "OPERATOR CU NUME FOARTE LUNG",
         "SAT NOU DE JOS",
         longAction,
         {QDate(2024, 6, 30), "14:05:09", "OPERATOR CU NUME FOA", "SAT NOU D", longAction.left(120)}},
        {"a name typed with letters of Romanian",
         QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0)),
         QStringLiteral("IONESCU \u0218TEFAN"),
         "X",
         "Preluare date din salvare RA2020.",
         {QDate(2024, 2, 29), "08:30:00", QStringLiteral("IONESCU \u015ETEFAN"), "X",
          "Preluare date din salvare RA2020."}},
    };
    // Clock and login name are set before each call, so each row takes the values of its own
    // moment.
    for (const Case& c : cases) {
        ws.now = c.now;
        ws.user = c.user;
        ASSERT_TRUE(log.LogAction(c.rol, c.action)) << c.what;
    }
    EXPECT_TRUE(said.records().empty());
    for (LogSource s : {LogSource::General, LogSource::ThisComputer}) {
        // Both logs hold the four rows in the order they were written.
        const std::vector<LogEntry> rows = log.Read(s);
        ASSERT_EQ(rows.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            const LogEntry& e = cases[i].expected;
            EXPECT_EQ(rows[i].date, e.date);
            EXPECT_EQ(rows[i].time, e.time);
            EXPECT_EQ(rows[i].user, e.user);
            EXPECT_EQ(rows[i].rol, e.rol);
            EXPECT_EQ(rows[i].action, e.action);
        }
    }
}

// Two workstations share one data folder but have their own program folders: General holds all
// three actions in order, and each computer's log holds only its own.
TEST(ActivityLogWorkstations, GeneralHoldsEveryWorkstationAndEachComputerOnlyItsOwn)
{
    ScriptedInteraction said;
    lirma::ui::ScopedInteraction scope{said};
    Workstation first;
    Workstation second(first.folders.data); // the same data folder, as on a file server
    second.user = QStringLiteral("IONESCU");
    ActivityLog firstLog(*first.data, first.folders, first.userName(), first.clock());
    ActivityLog secondLog(*second.data, second.folders, second.userName(), second.clock());

    ASSERT_TRUE(firstLog.LogAction("1", "Adaugare Poprire"));
    ASSERT_TRUE(secondLog.LogAction("2", "Stergere Poprire"));
    ASSERT_TRUE(firstLog.LogAction("3", "Adaugat la plata"));
    EXPECT_TRUE(said.records().empty());

    auto actions = [](const std::vector<LogEntry>& rows) {
        std::vector<QString> out;
        for (const LogEntry& e : rows)
            out.push_back(e.user + u' ' + e.rol + u' ' + e.action);
        return out;
    };
    const std::vector<QString> all = {"POPESCU 1 Adaugare Poprire", "IONESCU 2 Stergere Poprire",
                                      "POPESCU 3 Adaugat la plata"};
    EXPECT_EQ(actions(firstLog.Read(LogSource::General)), all);
    EXPECT_EQ(actions(secondLog.Read(LogSource::General)), all);
    EXPECT_EQ(actions(firstLog.Read(LogSource::ThisComputer)),
              (std::vector<QString>{"POPESCU 1 Adaugare Poprire", "POPESCU 3 Adaugat la plata"}));
    EXPECT_EQ(actions(secondLog.Read(LogSource::ThisComputer)), (std::vector<QString>{"IONESCU 2 Stergere Poprire"}));
}

// After its file is removed, the workstation log is made again holding only the new row, while
// General keeps both rows.
TEST_F(ActivityLogTest, ADeletedWorkstationLogIsMadeAgainAndTheGeneralOneKeepsItsRows)
{
    ASSERT_TRUE(log.LogAction("5", "Adaugare Poprire"));
    ASSERT_TRUE(QFile::remove(ws.logFile(LogSource::ThisComputer)));
    ASSERT_TRUE(log.LogAction("6", "Stergere Poprire")) << said.messageTexts().join("|").toStdString();
    EXPECT_TRUE(said.records().empty());
    EXPECT_EQ(log.Read(LogSource::General).size(), 2u);
    const std::vector<LogEntry> own = log.Read(LogSource::ThisComputer);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].rol, "6");
}

// A log that was never written reads empty; a file that is not a table throws StorageError.
TEST_F(ActivityLogTest, ALogNeverWrittenReadsEmptyAndADamagedOneCannotBeRead)
{
    EXPECT_TRUE(log.Read(LogSource::General).empty());
    EXPECT_TRUE(log.Read(LogSource::ThisComputer).empty());
    writeBytes(ws.logFile(LogSource::General), QByteArray("not a table"));
    EXPECT_THROW(log.Read(LogSource::General), lirma::storage::StorageError);
}

// Ways a log cannot be written, applied before the action.
struct Breakage {
    const char* what;
    // Which of the two logs is overwritten by breakLog before the action.
    bool general;     // the data folder's log is broken
    bool workstation; // the program folder's log is broken
};

// Creates or overwrites the file with a short fixed byte string, so the log exists but cannot be
// used before the first action.
void breakLog(const QString& path)
{
    // Half a header: the engine refuses to read or write such a file.
    writeBytes(path, QByteArray("\x03\x7C\x03\x05\x01\x00\x00\x00", 8));
}

// For each breakage, LogAction returns false without throwing and shows one OK message of kind
// Atentie that names exactly the broken files. A broken file keeps its bytes, and the sound log
// gets the row.
TEST(ActivityLogFailure, AFailedWriteWarnsOnceNeverThrowsAndStillWritesTheOtherLog)
{
    const std::vector<Breakage> cases = {
        {"data folder's log damaged", true, false},
        {"workstation's log damaged", false, true},
        {"both damaged", true, true},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInteraction told;
        lirma::ui::ScopedInteraction scope{told};
        Workstation w;
        if (c.general)
            breakLog(w.logFile(LogSource::General));
        if (c.workstation)
            breakLog(w.logFile(LogSource::ThisComputer));
        // Kept for the comparison below; when both are broken they were written with the same
        // bytes, so either file serves.
        const QByteArray broken = readBytes(w.logFile(c.general ? LogSource::General : LogSource::ThisComputer));
        ActivityLog l(*w.data, w.folders, w.userName(), w.clock());

        // Starts true, so EXPECT_FALSE shows that the call itself returned false.
        bool logged = true;
        EXPECT_NO_THROW(logged = l.LogAction("2", "Operat Chitanta nr.12"));
        EXPECT_FALSE(logged);

        ASSERT_EQ(told.records().size(), 1u);
        const auto& m = told.records().front();
        EXPECT_EQ(m.what, ScriptedInteraction::What::Message);
        EXPECT_EQ(m.buttons, lirma::ui::BtnOk);
        EXPECT_EQ(m.kind, lirma::ui::KindAtentie);
        EXPECT_TRUE(m.text.startsWith(lirma::core::logtext::NotLoggedWarning())) << m.text.toStdString();
        EXPECT_EQ(m.text.contains(w.logFile(LogSource::General)), c.general);
        EXPECT_EQ(m.text.contains(w.logFile(LogSource::ThisComputer)), c.workstation);

        // A damaged log is left as it was; the sound one got the row.
        for (LogSource s : {LogSource::General, LogSource::ThisComputer}) {
            const bool isBroken = s == LogSource::General ? c.general : c.workstation;
            if (isBroken) {
                EXPECT_EQ(readBytes(w.logFile(s)), broken);
            } else {
                const std::vector<LogEntry> rows = l.Read(s);
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_EQ(rows[0].action, "Operat Chitanta nr.12");
            }
        }
    }
}

// The program folder is a file, so the workstation log cannot be made, yet General still gets the
// row. Each action tries again and warns again: two actions, two messages.
TEST(ActivityLogFailure, AnUnusableProgramFolderWarnsOnce)
{
    ScriptedInteraction said;
    lirma::ui::ScopedInteraction scope{said};
    Workstation ws;
    Folders elsewhere = ws.folders;
    // The program folder is a file: nothing can be opened or created in it.
    elsewhere.program = ws.folders.program + QStringLiteral("/Temp/notafolder");
    writeBytes(elsewhere.program, "x");
    ActivityLog log(*ws.data, elsewhere, ws.userName(), ws.clock());
    EXPECT_FALSE(log.LogAction("", "Pornire program."));
    EXPECT_EQ(said.messages().size(), 1u);
    EXPECT_EQ(log.Read(LogSource::General).size(), 1u);
    EXPECT_FALSE(log.LogAction("", "Pornire program."));
    EXPECT_EQ(said.messages().size(), 2u); // once per action, tried again each time
}

// A failed General write inside the caller's transaction leaves it usable: both inserts commit, 42
// + 43 = 85, with a single warning.
TEST_F(ActivityLogTest, AFailedLogWriteLeavesTheCallersTransactionUsable)
{
    ws.data->createTable("Poprire", {lirma::storage::FieldDef::Decimal("IDGOS", 10, 0)});
    breakLog(ws.logFile(LogSource::General));
    {
        lirma::storage::Transaction tx(*ws.data);
        ws.data->exec("INSERT INTO Poprire (IDGOS) VALUES (?)", {42});
        EXPECT_FALSE(log.LogAction("1", "Adaugare Poprire"));
        ws.data->exec("INSERT INTO Poprire (IDGOS) VALUES (?)", {43});
        tx.commit();
    }
    EXPECT_EQ(ws.data->scalar("SELECT SUM(IDGOS) FROM Poprire").toInt(), 85);
    EXPECT_EQ(said.messages().size(), 1u);
}

// The General row is written through the caller's database, so the rollback takes it away (one row
// left). The workstation log is outside that transaction and keeps both rows.
TEST_F(ActivityLogTest, TheGeneralRowBelongsToTheCallersTransaction)
{
    ASSERT_TRUE(log.LogAction("1", "Pornire program."));
    {
        lirma::storage::Transaction tx(*ws.data);
        ASSERT_TRUE(log.LogAction("2", "Operat Chitanta nr.1"));
        tx.rollback(); // the operation was undone: its row goes with it
    }
    EXPECT_EQ(log.Read(LogSource::General).size(), 1u);
    EXPECT_EQ(log.Read(LogSource::ThisComputer).size(), 2u);
}

// A workstation whose log is created by another one in the moment between "missing" and "create".
class RacedLog : public ActivityLog {
public:
    RacedLog(Workstation& ws, Database& other, Database& otherOwn)
        : ActivityLog(*ws.data, ws.folders, ws.userName(), ws.clock()), other_(other), otherOwn_(otherOwn)
    {}
    std::vector<LogSource> raced;

protected:
    void beforeCreate(LogSource source) override
    {
        // Records which logs were found missing, in the order ActivityLog creates them.
        raced.push_back(source);
        const auto& table = lirma::db::Table("Log.dbf");
        (source == LogSource::General ? other_ : otherOwn_).createTable(table.fileName, table.fields);
    }

private:
    Database& other_;
    Database& otherOwn_;
};

// Both logs are taken by another connection just before creation, General first. Each still ends
// with exactly one row and no message, and a second action does not reach the hook.
TEST(ActivityLogRace, ALogAnotherWorkstationCreatedFirstCountsAsCreated)
{
    ScriptedInteraction said;
    lirma::ui::ScopedInteraction scope{said};
    Workstation ws;
    // Other processes on the same folders, as another workstation (and a second copy on this one).
    Database other(toPath(ws.folders.data));
    Database otherOwn(toPath(ws.folders.program));
    RacedLog log(ws, other, otherOwn);

    EXPECT_TRUE(log.LogAction("9", "Adaugare Somatia nr.4/05.03.2024"));
    EXPECT_EQ(log.raced, (std::vector<LogSource>{LogSource::General, LogSource::ThisComputer}));
    EXPECT_TRUE(said.records().empty());
    for (LogSource s : {LogSource::General, LogSource::ThisComputer}) {
        const Dump dump = readWithDbfread(ws.logFile(s));
        ASSERT_EQ(dump.rows.size(), 1u);
        // Cell 4 is the action, the fifth column of the layout.
        EXPECT_EQ(dump.rows[0][4], "Adaugare Somatia nr.4/05.03.2024");
    }
    // Created once, it is not created again.
    EXPECT_TRUE(log.LogAction("9", "Stergere Somatia nr.4/05.03.2024"));
    EXPECT_EQ(log.raced.size(), 2u);
}

// Off, TraceLine and Reset do nothing: no file is made and an existing one is kept. On, Reset
// empties the file and each line is written as "hh:mm:ss : text".
TEST(TraceFile, StaysOffInThisEditionAndWritesTimedLinesWhenOn)
{
    QTemporaryDir dir;
    const Folders folders = Folders::ForProgram(dir.path());
    const QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 9));
    EXPECT_FALSE(TraceFile::kOnInThisEdition);
    EXPECT_EQ(TraceFile::FileName(), "Lirma2024Log.txt");

    TraceFile off(folders, TraceFile::kOnInThisEdition, [&] { return at; });
    off.TraceLine("Am operat tot.");
    off.Reset();
    EXPECT_FALSE(QFile::exists(off.path()));
    // A file put there by hand survives Reset and TraceLine while tracing is off.
    writeBytes(off.path(), "kept\n");
    off.Reset();
    off.TraceLine("Am operat tot.");
    EXPECT_EQ(readBytes(off.path()), QByteArray("kept\n"));

    TraceFile on(folders, true, [&] { return at; });
    on.Reset();
    // When on, Reset leaves an empty file.
    EXPECT_EQ(readBytes(on.path()), QByteArray());
    on.TraceLine("Start");
    on.TraceLine("Am operat tot.");
    EXPECT_EQ(readBytes(on.path()), QByteArray("07:08:09 : Start\n07:08:09 : Am operat tot.\n"));
}

} // namespace
