// The new fiscal year made from a demo commune of 2023: every taxpayer's balance at 31 December
// 2023, as the collections window shows it, arrives in the 2024 arrears page and debts; the register,
// the settings and the users come across; last year's purchases and sales reach the asset pages and
// nothing else; 2023 is locked. And an import that cannot complete changes nothing.
#include "archive_support.h"

#include "core/session.h"
#include "db/catalog.h"
#include "maintenance/new_year_texts.h"
#include "maintenance/ui/timport.h"
#include "platform/ui/scripted_interaction.h"
#include "support/qt_application.h"

#include "collections/balance_store.h"
#include "db/settings.h"
#include "maintenance/new_year.h"
#include "platform/base/decimal.h"
#include "platform/storage/storage.h"
#include "register/asset_pages.h"
#include "register/year_transfer.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace lirma;

namespace {

// Exit code and decoded UTF-8 output of one lirma-cli run; the code starts at -1 and stays there
// for any run that was never made.
struct CliRun {
    int code = -1;
    QString out, err;
};

// lirma-cli with the program folder `home` (LIRMA_HOME).
CliRun Cli(const QString& home, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIRMA_HOME", home);
    p.setProcessEnvironment(env);
    // The arguments go through unchanged, so each caller passes its own --data folder.
    p.start(LIRMA_CLI_PATH, args);
    // Waits up to 600000 ms (ten minutes) for the 500-taxpayer demo or the import; the code and
    // output are read afterwards whether or not the process finished.
    p.waitForFinished(600000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Size of the demo commune, also checked as the Gospodar row count in both years.
constexpr int kTaxpayers = 500;

// Last year's commune, prepared once: a demo of 2023 with a few additions the import must handle.
struct Commune {
    // Holds both program folders, 2023 and 2024, so deleting the Commune in TearDownTestSuite
    // removes both trees.
    QTemporaryDir dir;
    QString oldHome, oldData, newHome, newData;
    CliRun demo, import;
    int64_t withoutPag8 = 0; // a taxpayer with a balance whose Pag8 row was removed
    // Snapshot of the 2023 data taken after the edits below and before the import, so comparing
    // against it shows only what the import changed.
    std::map<QString, std::string> oldFilesBefore;
};

// Shared by every NewYearTest; built once in SetUpTestSuite and read by each test.
Commune* commune = nullptr;

std::string Bytes(const QString& folder, const QString& name) { return test::ReadBytes(QDir(folder).filePath(name)); }

class NewYearTest : public ::testing::Test {
protected:
    // Runs once for the suite, where ASSERT cannot stop the tests, so a failed demo returns early
    // and leaves import.code at -1 for SetUp to report.
    static void SetUpTestSuite()
    {
        commune = new Commune;
        Commune& c = *commune;
        c.oldHome = c.dir.filePath("2023");
        c.oldData = c.oldHome + "/Data";
        c.newHome = c.dir.filePath("2024");
        c.newData = c.newHome + "/Data";
        QDir().mkpath(c.oldData);
        QDir().mkpath(c.newData);
        c.demo = Cli(c.oldHome, {"--data", c.oldData, "--year", "2023", "demo", "--taxpayers",
                                 QString::number(kTaxpayers), "--seed", "23"});
        // Without a demo there is nothing to edit or import; each test's SetUp then fails on the
        // demo's exit code and error text.
        if (c.demo.code != 0)
            return;
        {
            // The database is released at the closing brace, before the snapshot is taken and the
            // import reads the folder.
            storage::Database old(c.oldData.toStdString());
            // A taxpayer who owes something but has no arrears page row.
            c.withoutPag8 = old.scalar("SELECT MIN(IDGOS) FROM SoldCalc WHERE REST > 0").toInt();
            // The import must create the missing row; the first test expects "created Pag8
            // rows\t1" and arrears for this taxpayer.
            old.exec("DELETE FROM Pag8 WHERE IDGOS = ?", {c.withoutPag8});
            // An exempted tax: the window shows nothing due on it, and nothing is carried.
            const int64_t exempt = old.scalar("SELECT MAX(IDRES) FROM SoldCalc WHERE REST > 0").toInt();
            // SCUTIRE equal to SUMA exempts the whole amount, so this tax adds nothing to what the
            // window shows as due.
            old.exec("UPDATE SoldCalc SET SCUTIRE = SUMA WHERE IDRES = ?", {exempt});
            // A credit beside penalties carried from earlier years: the credit and the penalties
            // both go across (a credit does not forgive penalties the window shows owed).
            const int64_t credit = old.scalar("SELECT MIN(IDRES) FROM SoldCalc WHERE REST = 0 AND DATOR = 0").toInt();
            // The row chosen has REST = 0 and DATOR = 0; the edit gives it a deposit of 700 beside
            // penalties of 30, so the new year must carry both a credit and the penalties.
            old.exec("UPDATE SoldCalc SET DEPOZ = 700, MAJOR = 30 WHERE IDRES = ?", {credit});
            // Purchases and sales the import must refuse, and one written with a decimal comma.
            const int64_t id = old.scalar("SELECT MAX(IDDEB) FROM Debit").toInt();
            // Each row gets IDDEB above the current maximum, belongs to taxpayer 1 and has SUMAINI
            // and SUMAC of 0, so it changes quantities but no money owed.
            auto debit = [&](int64_t n, const char* table, const char* camp, const char* val) {
                old.exec("INSERT INTO Debit (IDDEB, IDGOS, GRUPA, CATEG, FISIER, CAMP1, VAL1, SUMAINI, SUMAC) "
                         "VALUES (?, 1, 'Impozit pe mijloace de transport', 'Cumparare', ?, ?, ?, 0, 0)",
                         {id + n, table, camp, val});
            };
            // The first four rows are the refused ones that the import must count as "skipped
            // purchases/sales\t4"; only the fifth reaches a quantity.
            debit(1, "GOSPODAR", "NRPERS", "5");    // not an asset page
            debit(2, "PAG5", "NUMEP", "1");         // no such quantity
            debit(3, "PAG5", "AUTO3", "1'; DROP");  // not a number
            debit(4, "PAG5", "AUTO3", "1,5");       // 1.5 vehicles: a count has no decimals
            debit(5, "PAG1", "L1A", "1,5");         // 1.5 ha: applied as written
        }
        c.oldFilesBefore = test::FolderBytes(c.oldData);
        // The import runs with the 2024 program folder and reads 2023 only through --from.
        c.import = Cli(c.newHome, {"--data", c.newData, "newyear", "--from", c.oldData});
    }
    static void TearDownTestSuite()
    {
        delete commune;
        commune = nullptr;
    }
    // Stops each test at once when the shared demo or import failed, with the import's error and
    // output in the message.
    void SetUp() override
    {
        ASSERT_EQ(commune->demo.code, 0) << commune->demo.err.toStdString();
        ASSERT_EQ(commune->import.code, 0) << commune->import.err.toStdString() << commune->import.out.toStdString();
        oldDb = std::make_unique<storage::Database>(commune->oldData.toStdString());
        newDb = std::make_unique<storage::Database>(commune->newData.toStdString());
    }
    // Reads one Pag8 column for a taxpayer; the column name is pasted into the SQL, so only fixed
    // names from this file are passed.
    int64_t Pag8(int64_t idgos, const std::string& column)
    {
        return newDb->scalar("SELECT " + column + " FROM Pag8 WHERE IDGOS = ?", {idgos}).toInt();
    }

    std::unique_ptr<storage::Database> oldDb, newDb;
};

} // namespace

TEST_F(NewYearTest, EveryTaxpayerCarriesWhatHisBalanceShowedOn31December)
{
    db::Settings oldSettings = db::Settings::inFolders(commune->oldData, commune->oldData);
    const storage::ResultSet ids = oldDb->query("SELECT IDGOS FROM Gospodar ORDER BY IDGOS");
    ASSERT_EQ(ids.size(), size_t(kTaxpayers));
    // Columns of Pag8 by group, as the arrears page names them.
    const std::map<QString, int> groupColumn = {{"Impozit pe teren extravilan", 1},
                                                {"Impozit pe cladiri", 2},
                                                {"Impozit pe teren intravilan", 3},
                                                {"Impozit pe mijloace de transport", 4}};
    const std::map<QString, int> feeColumn = {{"Vehicule lente", 5}, {"Taxa pe pasune", 6}, {"Concesionari", 7},
                                              {"Iluminat", 8},       {"Salubritate", 9},    {"PSI", 10},
                                              {"Paza", 11}};
    int withCredit = 0, withArrears = 0, creditWithPenalties = 0, carriedDebts = 0;
    for (const auto& row : ids.rows) {
        const int64_t idgos = row[0].toInt();
        SCOPED_TRACE(idgos);
        // The balance the collections window computes for 31 December 2023, taken as the reference
        // for what must carry over.
        const auto shown = collections::CalcOm(*oldDb, oldSettings, idgos, QDate(2023, 12, 31), 2023);
        ASSERT_TRUE(shown);
        // Sized so group columns 1..4 and fee columns 5..11 index directly; slot 0 is never used.
        int64_t net[5] = {}, pen[5] = {}, fees[12] = {};
        std::vector<std::pair<QString, int64_t>> debts;
        for (const auto& r : shown->balance.impozite) {
            // What the window shows as due without penalties: arrears and the current year.
            net[groupColumn.at(r.GRUPA)] += r.RAM1 + r.CUR1 - r.RED1;
            pen[groupColumn.at(r.GRUPA)] += r.MAJOR1;
        }
        for (const auto& d : shown->balance.debite) {
            net[groupColumn.at(d.GRUPA)] += d.SUMAC;
            pen[groupColumn.at(d.GRUPA)] += d.MAJOR;
        }
        // A fee with its own Pag8 column goes to that column; any other levy still owed becomes a
        // carried debt in order. For example "Amenzi" with DEPLATA 250 expects a Datorii row with
        // REST 250, RESTINI 250, SUMA 0 and TIP "M".
        for (const auto& t : shown->balance.taxe) {
            if (feeColumn.count(t.GRUPA))
                fees[feeColumn.at(t.GRUPA)] += t.DEPLATA;
            else if (t.DEPLATA != 0)
                debts.emplace_back(t.GRUPA, t.DEPLATA);
        }
        // Exactly one Pag8 row per taxpayer, including the one whose row was deleted before the
        // import.
        ASSERT_EQ(newDb->scalar("SELECT COUNT(*) FROM Pag8 WHERE IDGOS = ?", {idgos}).toInt(), 1);
        for (int k = 1; k <= 4; ++k) {
            const std::string n = std::to_string(k);
            const int64_t lin = Pag8(idgos, "LIN" + n), sold = Pag8(idgos, "SOLD" + n);
            // A net amount is split by sign: net 120 gives LIN 120 and SOLD 0, net -700 gives LIN
            // 0 and SOLD 700, and never both at once.
            EXPECT_EQ(lin - sold, net[k]) << "group " << k;
            EXPECT_TRUE(lin == 0 || sold == 0) << "group " << k;
            // Penalties carry as shown but never below zero, even beside a credit.
            EXPECT_EQ(Pag8(idgos, "PEN" + n), std::max<int64_t>(pen[k], 0)) << "group " << k;
            withCredit += sold > 0;
            creditWithPenalties += sold > 0 && Pag8(idgos, "PEN" + n) > 0;
            withArrears += lin > 0;
        }
        // Fee columns carry only the amount due; no SOLD counterpart is checked for them.
        for (int k = 5; k <= 11; ++k)
            EXPECT_EQ(Pag8(idgos, "LIN" + std::to_string(k)), fees[k]) << "fee " << k;
        // Ordered by IDDAT so the rows line up with the order the balance listed the debts.
        const storage::ResultSet carried =
            newDb->query("SELECT GRUPA, REST, RESTINI, SUMA, TIP FROM Datorii WHERE IDGOS = ? ORDER BY IDDAT", {idgos});
        ASSERT_EQ(carried.size(), debts.size());
        for (size_t i = 0; i < debts.size(); ++i) {
            EXPECT_EQ(QString::fromStdString(carried.rows[i][0].toText()), debts[i].first);
            EXPECT_EQ(carried.rows[i][1].toInt(), debts[i].second);
            EXPECT_EQ(carried.rows[i][2].toInt(), debts[i].second);
            EXPECT_EQ(carried.rows[i][3].toInt(), 0);
            EXPECT_EQ(carried.rows[i][4].toText(), "M");
        }
        carriedDebts += int(debts.size());
    }
    // The commune has both kinds, and the output counts what was carried.
    EXPECT_GT(withCredit, 0);
    EXPECT_GT(creditWithPenalties, 0);
    // More than 100 of the 2000 group slots must hold arrears, so the checks above do not pass
    // only on zeros.
    EXPECT_GT(withArrears, 100);
    // The import prints counts as tab-separated lines; the debts counted here across every
    // taxpayer must match its figure.
    EXPECT_TRUE(commune->import.out.contains(QString("carried debts\t%1\n").arg(carriedDebts)))
        << commune->import.out.toStdString();
    EXPECT_TRUE(commune->import.out.contains("created Pag8 rows\t1\n"));
    // This taxpayer had REST > 0 in 2023, so the newly created row must hold some arrears.
    EXPECT_GT(Pag8(commune->withoutPag8, "LIN1") + Pag8(commune->withoutPag8, "LIN2") +
                  Pag8(commune->withoutPag8, "LIN3") + Pag8(commune->withoutPag8, "LIN4"),
              0);
}

TEST_F(NewYearTest, RegisterSettingsAndUsersComeAcrossAnd2023IsLocked)
{
    const QString oldData = commune->oldData, newData = commune->newData;
    // The register, settings and code files must arrive byte for byte as they were before the
    // import.
    for (const char* same : {"Gospodar.dbf", "Pag7.dbf", "s.mpg", "Ini.dbf", "CODCL.dbf", "AutoDet.dbf"})
        EXPECT_EQ(Bytes(newData, same), commune->oldFilesBefore.at(same)) << same;
    EXPECT_EQ(newDb->scalar("SELECT COUNT(*) FROM Pag2").toInt(), oldDb->scalar("SELECT COUNT(*) FROM Pag2").toInt());
    EXPECT_EQ(newDb->scalar("SELECT COUNT(*) FROM Gospodar").toInt(), kTaxpayers);
    // What the year itself produced stays behind: receipts, yearly balances, debits.
    for (const char* empty : {"Chitante", "SoldCalc", "Debit", "RegCasa"})
        EXPECT_EQ(newDb->scalar(std::string("SELECT COUNT(*) FROM ") + empty).toInt(), 0) << empty;

    db::Settings oldSettings = db::Settings::inFolders(oldData, oldData);
    db::Settings newSettings = db::Settings::inFolders(newData, newData);
    // The IDGOS and IDRES counters continue from 2023, so new ids never collide with copied ones.
    for (const char* key : {"IDGOS", "IDRES"})
        EXPECT_EQ(newSettings.ReadSetting("SERVER", key), oldSettings.ReadSetting("SERVER", key)) << key;
    EXPECT_EQ(newSettings.ReadSetting("MARIA", "SERIA"), oldSettings.ReadSetting("MARIA", "SERIA"));
    // The carried debts drew their numbers from the counter that came across.
    EXPECT_GE(newSettings.ReadSetting("SERVER", "IDDAT").toLongLong(),
              newDb->scalar("SELECT MAX(IDDAT) FROM Datorii").toInt());

    // The lock on 2023 is the setting ADMINBLOCAT2023 = "DA" in the old folder.
    EXPECT_EQ(oldSettings.ReadSetting("SERVER", "ADMINBLOCAT2023"), "DA");
    reg::AssetPages pages(*oldDb, oldSettings);
    pages.setFiscalYear(2023);
    EXPECT_TRUE(pages.YearLocked());
    // Nothing else of 2023 changed.
    for (const auto& [name, bytes] : commune->oldFilesBefore)
        if (name != "Lirma.set" && name != "lirma.lck")
            EXPECT_EQ(Bytes(oldData, name), bytes) << name.toStdString();
}

TEST_F(NewYearTest, PurchasesAndSalesReachOnlyTheAssetPagesQuantities)
{
    // Expected change of each quantity: the sum of last year's purchases less its sales.
    std::map<std::tuple<QString, int64_t, QString>, base::Decimal> expected;
    const storage::ResultSet changes = oldDb->query(
        "SELECT IDGOS, CATEG, FISIER, CAMP1, VAL1, CAMP2, VAL2, CAMP3, VAL3, CAMP4, VAL4, CAMP5, VAL5, CAMP6, VAL6 "
        "FROM Debit WHERE CATEG IN ('Cumparare', 'Vanzare')");
    // More rows than the five inserted, so the demo contributes purchases and sales of its own.
    ASSERT_GT(changes.size(), 5u);
    for (const auto& r : changes.rows) {
        const QString table = QString::fromStdString(r[2].toText()).toUpper();
        // Only asset pages count; the GOSPODAR row is dropped here as the import drops it.
        if (!QStringList{"PAG1", "PAG2", "PAG4", "PAG5", "PAG6"}.contains(table))
            continue;
        // Each Debit row carries up to six CAMP/VAL pairs, at result columns 3+2i and 4+2i.
        for (int i = 0; i < 6; ++i) {
            const QString camp = QString::fromStdString(r[size_t(3 + 2 * i)].toText()).trimmed();
            QString val = QString::fromStdString(r[size_t(4 + 2 * i)].toText()).trimmed();
            // A decimal comma is read as a point: "1,5" becomes 1.5.
            val.replace(',', '.');
            const auto v = base::Decimal::parse(QStringView(val));
            // Unparseable values such as "1'; DROP" and the name field NUMEP are skipped.
            if (camp.isEmpty() || camp == "NUMEP" || !v)
                continue;
            int decimals = -1;
            for (const auto& f : oldDb->tableInfo(table.toStdString()).fields)
                if (QString::fromStdString(f.name).compare(camp, Qt::CaseInsensitive) == 0)
                    decimals = f.decimals;
            // A field unknown to the table, or a value with more decimals than the field holds, is
            // skipped: 1.5 vehicles in AUTO3 fails roundTo when that field holds fewer decimals,
            // while 1.5 ha in L1A is kept.
            if (decimals < 0 || v->roundTo(decimals) != *v)
                continue;
            auto& e = expected[{table, r[0].toInt(), camp}];
            // Purchases add to the quantity and sales subtract from it, summed per table, taxpayer
            // and field.
            e = r[1].toText() == "Cumparare" ? e + *v : e - *v;
        }
    }
    for (const auto& [key, delta] : expected) {
        const auto& [table, idgos, column] = key;
        SCOPED_TRACE(table.toStdString() + " " + std::to_string(idgos) + " " + column.toStdString());
        const std::string sql = "SELECT SUM(" + column.toStdString() + ") FROM " + table.toStdString() + " WHERE IDGOS = ?";
        const auto before = base::Decimal::fromDouble(oldDb->scalar(sql, {idgos}).toReal());
        const auto after = base::Decimal::fromDouble(newDb->scalar(sql, {idgos}).toReal());
        ASSERT_TRUE(before && after);
        // Compared as text at four decimals, so double rounding in the stored sums does not fail
        // the check.
        EXPECT_EQ((*after - *before).toString(4), delta.toString(4));
    }
    // The four refused ones are counted and logged; the register itself is untouched.
    EXPECT_TRUE(commune->import.out.contains("skipped purchases/sales\t4\n")) << commune->import.out.toStdString();
    // The decimal-comma purchase must be among the applied changes.
    EXPECT_TRUE(expected.count({"PAG1", 1, "L1A"}));
    const std::string log = test::ReadBytes(QDir(commune->newHome).filePath("LirmaLog.txt"));
    // The refused rows are named in the log of the 2024 program folder.
    EXPECT_NE(log.find("GOSPODAR"), std::string::npos);
    EXPECT_NE(log.find("DROP"), std::string::npos);
    // Purchases change quantities only; no Pag5 row is added or removed.
    EXPECT_EQ(newDb->scalar("SELECT COUNT(*) FROM Pag5").toInt(), oldDb->scalar("SELECT COUNT(*) FROM Pag5").toInt());
}

TEST_F(NewYearTest, AnImportThatCannotCompleteChangesNothing)
{
    // Last year's folder without its arrears page: a required file.
    QTemporaryDir dir;
    const QString oldData = dir.filePath("2023/Data"), newHome = dir.filePath("2024"), newData = newHome + "/Data";
    QDir().mkpath(oldData);
    QDir().mkpath(newData);
    // Copies every 2023 file except Pag8.dbf and the engine lock, so the import lacks a required
    // file.
    for (const auto& [name, bytes] : test::FolderBytes(commune->oldData))
        if (name != "Pag8.dbf" && name != "lirma.lck")
            ASSERT_TRUE(test::WriteBytes(QDir(oldData).filePath(name), bytes));
    db::Settings oldSettings = db::Settings::inFolders(oldData, oldData);
    // Unlocks 2023 in the copy, so the check at the end can show that a failed import does not
    // lock it.
    ASSERT_TRUE(oldSettings.WriteSetting("SERVER", "ADMINBLOCAT2023", "NU"));
    ASSERT_EQ(Cli(newHome, {"--data", newData, "init"}).code, 0);
    auto before = test::FolderBytes(newData);
    before.erase("lirma.lck");

    const CliRun r = Cli(newHome, {"--data", newData, "newyear", "--from", oldData});
    // Exit code 2 for an import that stopped; the output names the file that failed to copy.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.contains("failed copy\tPag8.dbf")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Pag8.dbf")) << r.err.toStdString();
    auto after = test::FolderBytes(newData);
    // Lock files are dropped from both snapshots before comparing, since either side may hold
    // them.
    after.erase("lirma.lck");
    after.erase("Lirma.set.lock");
    before.erase("Lirma.set.lock");
    EXPECT_EQ(test::Differences(before, after), std::vector<std::string>{});
    EXPECT_EQ(oldSettings.ReadSetting("SERVER", "ADMINBLOCAT2023"), "NU");
    // The work folders are gone.
    EXPECT_TRUE(QDir(newHome + "/Temp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(NewYearTest, TheAdministratorsFirstLoginOffersAndRunsTheImport)
{
    QTemporaryDir dir;
    base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    {
        // An empty database with every table; the lambda hands out ids 1, 2, 3 and so on for
        // whatever the table creation numbers.
        storage::Database fresh(folders.data.toStdString());
        int64_t next = 0;
        db::CreateMissingTables(fresh, {}, [&next] { return ++next; });
    }
    core::Session session(folders, true);
    // Every message and dialog goes to this scripted user while it stays installed.
    ui::ScriptedInteraction said;
    ui::ScopedInteraction installed(said);

    // Not offered on a database with taxpayers, nor without last year's folder.
    EXPECT_FALSE(maintenance::ImportAtFirstLogin(session, false, commune->oldHome));
    EXPECT_FALSE(maintenance::ImportAtFirstLogin(session, true, dir.filePath("nowhere")));
    EXPECT_FALSE(maintenance::ImportAtFirstLogin(session, true, QString()));
    // None of the three refusals asked the user anything.
    EXPECT_TRUE(said.records().empty());

    // "NU": nothing more is asked.
    said.answerMessage(ui::ReplyNu, maintenance::text::ImportTitle(2023));
    // "NU" to the offer returns false, and nothing more is asked.
    EXPECT_FALSE(maintenance::ImportAtFirstLogin(session, true, commune->oldHome));

    // "DA", then the selection (levies left out), then the import in its window.
    said.clearRecords();
    said.answerMessage(ui::ReplyDa, maintenance::text::ImportQuestion(2023));
    // Runs once the selection window's own event loop has started, finds that window among the
    // visible top-level widgets, unticks the levies box and confirms; the ASSERT there only leaves
    // the lambda.
    QTimer::singleShot(0, [] {
        maintenance::TImportSelect* select = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<maintenance::TImportSelect*>(w); s && s->isVisible())
                select = s;
        ASSERT_TRUE(select);
        select->Taxe()->setChecked(false);
        select->AmAles()->click();
    });
    EXPECT_TRUE(maintenance::ImportAtFirstLogin(session, true, commune->oldHome));
    EXPECT_EQ(said.messageTexts().last(), maintenance::text::ImportDone());
    EXPECT_EQ(session.database().scalar("SELECT COUNT(*) FROM Gospodar").toInt(), kTaxpayers);
    // Without the levies box no debt was carried into Datorii.
    EXPECT_EQ(session.database().scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);
    // Balances still arrive in Pag8 with the levies left out.
    EXPECT_GT(session.database().scalar("SELECT COUNT(*) FROM Pag8 WHERE LIN2 > 0").toInt(), 0);
}

TEST(NewYearMapping, GroupsAndFeesGoToTheirPag8Columns)
{
    // A 0 means the group has no column of that kind; fines and unregistered vehicles have
    // neither.
    const std::vector<std::tuple<const char*, int, int>> cases = {
        {"Impozit pe teren extravilan", 1, 0},      {"Impozit pe cladiri", 2, 0}, {"Impozit pe teren intravilan", 3, 0},
        {"Impozit pe mijloace de transport", 4, 0}, {"Vehicule lente", 0, 5},     {"Taxa pe pasune", 0, 6},
        {"Concesionari", 0, 7},                     {"Iluminat", 0, 8},           {"Salubritate", 0, 9},
        {"PSI", 0, 10},                             {"Paza", 0, 11},              {"Vehicule neinmatriculate", 0, 0},
        {"Amenzi", 0, 0}};
    for (const auto& [group, column, fee] : cases) {
        EXPECT_EQ(reg::ArrearsGroupColumn(group), column) << group;
        EXPECT_EQ(reg::FeeColumn(group), fee) << group;
    }
    // The required-file check ignores letter case.
    EXPECT_TRUE(maintenance::NewYearFileRequired("pag8.DBF"));
    EXPECT_FALSE(maintenance::NewYearFileRequired("Somatii.dbf"));
}
