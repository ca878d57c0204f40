// On a demo commune made by `lirma-cli demo`, the lists agree with each other and with the balance
// the collections window computes: the detailed list's total per taxpayer is his balance; the summary
// per group adds up to the same; the arrears and credits lists net to the opening balance per account
// and to the analytic situation; and the `list` command writes what the list function writes.
#include "lists/analytic_list.h"
#include "lists/arrears_list.h"
#include "lists/collect_list.h"
#include "lists/collect_summaries.h"
#include "lists/account_register.h"
#include "lists/collection_summaries.h"
#include "lists/debit_lists.h"
#include "lists/unvalued_buildings.h"

#include "collections/balance_store.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/ui/scripted_interaction.h"
#include "support/libreoffice.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace lirma;
using namespace lirma::lists;

namespace {

// Passed to the demo command, and expected back as the detailed list's row count.
constexpr int kTaxpayers = 250;

// The demo commune's folder, and its Data folder within it; one is shared by every test of the
// suite.
struct Commune {
    QTemporaryDir dir;
    QString data;
};
// Created in SetUpTestSuite and deleted in TearDownTestSuite. Cli reads it, so Cli must only run
// between the two.
Commune* commune = nullptr;

// exitCode starts at -1, so a run that never set it does not read as success.
struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the command-line program at LIRMA_CLI_PATH on the demo commune's data. It waits up to
// 300000 ms (five minutes) and returns the exit code with stdout and stderr decoded as UTF-8.
CliRun Cli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LIRMA_HOME points into the temporary folder; the list test then checks that no Rap0.xlsx was
    // written there.
    env.insert("LIRMA_HOME", commune->dir.path());
    p.setProcessEnvironment(env);
    p.start(LIRMA_CLI_PATH, QStringList{"--data", commune->data} + args);
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class DemoAgreementTest : public ::testing::Test {
protected:
    // Builds the demo commune once for all tests, with 250 taxpayers and a fixed seed. Each test
    // opens its own session on the data.
    static void SetUpTestSuite()
    {
        commune = new Commune;
        commune->data = commune->dir.filePath("Data");
        QDir().mkpath(commune->data);
        const CliRun r = Cli({"demo", "--taxpayers", QString::number(kTaxpayers), "--seed", "3"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete commune;
        commune = nullptr;
    }
    void SetUp() override
    {
        // Each test gets its own program folder, but the data and local data folders both point at
        // the shared commune.
        base::Folders folders = base::Folders::ForProgram(program.path());
        ASSERT_TRUE(folders.createMissing());
        folders.data = folders.localData = commune->data;
        session = std::make_unique<core::Session>(folders, true);
        // 31 December 2024 is the date the balances and lists below are computed at.
        session->setToday(QDate(2024, 12, 31));
        core::CurrentUserInfo user;
        user.name = "ADMIN";
        session->setUser(user);
    }

    // Sums a named column as integers. If the column is missing, EXPECT_GE records the failure but
    // goes on: QStringList::value(-1) returns an empty string, which parses to 0, so the sum is 0.
    int64_t sumOf(const ListOutput& out, const std::vector<QStringList>& rows, const QString& column) const
    {
        const int i = out.header.indexOf(column);
        EXPECT_GE(i, 0) << column.toStdString();
        int64_t s = 0;
        for (const QStringList& r : rows)
            s += r.value(i).toLongLong();
        return s;
    }

    QTemporaryDir program;
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
    // Members are destroyed in reverse order: the session goes before the interaction scope and
    // before the program folder it was opened on.
    std::unique_ptr<core::Session> session;
};

TEST_F(DemoAgreementTest, DetailedListAndSummaryAgreeWithTheCollectionsBalance)
{
    CollectOptions o;
    o.date = QDate(2024, 12, 31);
    o.includeCredits = true;
    o.includeZero = true;
    const ListOutput detailed = ListaDeIncasatDetaliata(*session, o);
    ASSERT_FALSE(detailed.path.isEmpty());
    // With credits and zero balances included, one row per taxpayer is expected.
    ASSERT_EQ(int(detailed.rows.size()), kTaxpayers);

    // Each taxpayer's total is what his collections window shows as the total to pay.
    const storage::ResultSet ids = session->database().query("SELECT IDGOS, ROL FROM Gospodar");
    // Keyed by role, because the list's second column holds the role. Adding with += keeps the
    // comparison right if two households share a role.
    std::map<QString, int64_t> balanceByRole;
    int64_t balances = 0;
    for (const auto& row : ids.rows) {
        const auto calc = collections::CalcOm(session->database(), session->settings(), row[0].toInt(), o.date);
        ASSERT_TRUE(calc);
        balanceByRole[calc->taxpayer.rol] += calc->balance.total;
        balances += calc->balance.total;
    }
    std::map<QString, int64_t> listByRole;
    for (const QStringList& r : detailed.rows)
        listByRole[r.value(1)] += r.last().toLongLong();
    EXPECT_EQ(listByRole, balanceByRole);
    // A nonzero sum keeps the equality above from passing on an empty commune.
    EXPECT_NE(balances, 0);

    // The next list may take the same "Rap" name: the detailed one is kept aside.
    QTemporaryDir kept;
    const QString detailedFile = kept.filePath("detaliata.xlsx");
    ASSERT_TRUE(QFile::rename(detailed.path, detailedFile));

    // The summary per group and person type adds up to the same money.
    const ListOutput summary = ListaDeIncasatRezumat(*session, {});
    ASSERT_FALSE(summary.path.isEmpty());
    const int64_t summed = sumOf(summary, summary.rows, "RAM") + sumOf(summary, summary.rows, "CUR") +
                           sumOf(summary, summary.rows, "MAJ") - sumOf(summary, summary.rows, "AVANS");
    EXPECT_EQ(summed, balances);

    // The workbook's own TOTAL row (computed by LibreOffice) is the list's total.
    const auto sheets = test::LibreOffice::instance().toCsv(QStringList{detailedFile, summary.path});
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].size(), 2u);
    // The detailed workbook holds a "Ramasite" sheet besides the list itself.
    ASSERT_EQ(sheets[0].count("Ramasite"), 1u);
    // The first sheet (the other one is the arrears sheet).
    const test::CsvTable& t = std::find_if(sheets[0].begin(), sheets[0].end(), [](const auto& s) {
                                  return s.first != "Ramasite";
                              })->second;
    int totalRow = 0;
    // Searching from row 10 to the end; if more than one TOTAL row is found, the last one is kept.
    for (int r = 10; r <= t.rowCount(); ++r)
        if (t.cell(r, 1) == "TOTAL")
            totalRow = r;
    ASSERT_GT(totalRow, 0);
    // The header's size is taken as the index of the sheet's last column, where the total sits.
    const int totalColumn = int(detailed.header.size());
    // Thousands separators are stripped before the number is parsed.
    EXPECT_EQ(t.cell(totalRow, totalColumn).remove(',').toLongLong(), balances);
}

TEST_F(DemoAgreementTest, ArrearsAndCreditsNetToTheOpeningBalancePerAccountAndToTheAnalyticSituation)
{
    ArrearsOptions o;
    const ListOutput arrears = ListaRamasite(*session, o);
    // The same options are reused with only the kind changed to credits.
    o.kind = ArrearsKind::Credits;
    const ListOutput credits = ListaRamasite(*session, o);
    const ListOutput accounts = ListaDeIncasatPeConturi(*session);
    const ListOutput analytic = SituatieAnalitica(*session, AnalyticRows(session->database()), {}, {});
    ASSERT_FALSE(arrears.path.isEmpty());
    ASSERT_FALSE(accounts.path.isEmpty());

    // Opening arrears per account, summed over both person types.
    std::map<QString, int64_t> opening;
    for (const QStringList& r : accounts.rows) {
        QString group = r.value(0);
        // Accounts lists a group once per person type, as in "X PF" and "X PJ". Chopping the
        // 3-character suffix adds both into "X". Column 3 holds the opening arrears.
        if (group.endsWith(" PF") || group.endsWith(" PJ"))
            group.chop(3);
        opening[group] += r.value(3).toLongLong();
    }
    std::map<QString, int64_t> situation;
    for (const QStringList& r : analytic.rows)
        situation[r.value(7)] += r.value(8).toLongLong();
    int checked = 0;
    for (const QString& g : collections::YearlyTaxGroups()) {
        SCOPED_TRACE(g.toStdString());
        // The net is arrears minus credits: the group's " Sold" column in the arrears list less
        // its " Plus" column in the credits list.
        const int64_t net = sumOf(arrears, arrears.rows, g + " Sold") - sumOf(credits, credits.rows, g + " Plus");
        EXPECT_EQ(net, opening[g]);
        EXPECT_EQ(net, situation[g]);
        // Counts the groups with a nonzero net, so the comparisons cannot all pass on zeros.
        checked += net != 0;
    }
    EXPECT_GT(checked, 0) << "the demo commune carries arrears into the year";
}

TEST_F(DemoAgreementTest, ListCommandWritesTheListAndPrintsItsRows)
{
    QTemporaryDir outDir;
    const QString file = outDir.filePath("ram.xlsx");
    // --exclude is expected to match excludeEmpty in the direct call below.
    const CliRun r = Cli({"list", "ramasite", "--exclude", "--out", file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    ArrearsOptions o;
    o.excludeEmpty = true;
    const ListOutput same = ListaRamasite(*session, o);
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Tab-separated output: a header line, then one line per row. SkipEmptyParts drops the
    // trailing empty line.
    ASSERT_EQ(lines.size(), int(same.rows.size()) + 1);
    EXPECT_EQ(lines[0], same.header.join('\t'));
    EXPECT_EQ(lines[1], same.rows[0].join('\t'));
    EXPECT_FALSE(QDir(commune->dir.path()).exists("Rap0.xlsx")) << "the list goes where --out says";

    const CliRun help = Cli({"list", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Each name in the help output must be followed by a tab.
    for (const char* name : {"ramasite", "plusuri", "ramasite-adresa", "incasat-detaliata", "incasat-rezumat",
                             "incasat-conturi", "grad-colectare", "plusuri-conturi", "situatie-analitica"})
        EXPECT_TRUE(help.out.contains(QString(name) + "\t")) << name;
    {
        // The names are offered without a data folder too.
        QProcess bare;
        // No --data and no LIRMA_HOME override: the help must still work without the commune. The
        // wait is 60000 ms.
        bare.start(LIRMA_CLI_PATH, {"list", "--help"});
        bare.waitForFinished(60000);
        EXPECT_EQ(bare.exitCode(), 0) << bare.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromUtf8(bare.readAllStandardOutput()).contains("ramasite\t"));
    }
    // An unknown list name fails, and the error names it.
    const CliRun unknown = Cli({"list", "nimic", "--out", file});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains("nimic"));
    // Without --out, the command fails.
    const CliRun noOut = Cli({"list", "ramasite"});
    EXPECT_NE(noOut.exitCode, 0);
}

// The per-account register and annex 11 carry the same final balances as the collections window, and
// the same opening balance as the arrears lists.
TEST_F(DemoAgreementTest, RegisterAndAnnex11AgreeWithTheBalancesAndTheArrearsLists)
{
    const QDate end(2024, 12, 31);
    int64_t balances = 0;
    for (const auto& row : session->database().query("SELECT IDGOS FROM Gospodar").rows) {
        const auto calc = collections::CalcOm(session->database(), session->settings(), row[0].toInt(), end);
        ASSERT_TRUE(calc);
        balances += calc->balance.total;
    }
    const std::vector<RegisterRow> reg = BuildAccountRegister(*session, RegisterVariant::Annexes);
    int64_t finals = 0, penalties = 0;
    std::map<QString, int64_t> opening;
    for (const RegisterRow& r : reg) {
        // A register row's final balance is its four final columns added. Summed over all rows, it
        // must equal the collections window's total.
        finals += r.SOLDDEB + r.SOLDLR + r.SOLDMAJ + r.SOLDAVANS;
        penalties += r.SOLDMAJ;
        // The opening balance per group is LR plus LRAVANS, compared below with arrears minus
        // credits.
        opening[r.grupa] += r.LR + r.LRAVANS;
    }
    EXPECT_EQ(finals, balances);

    ArrearsOptions o;
    const ListOutput arrears = ListaRamasite(*session, o);
    o.kind = ArrearsKind::Credits;
    const ListOutput credits = ListaRamasite(*session, o);
    for (const QString& g : collections::YearlyTaxGroups())
        EXPECT_EQ(opening[g], sumOf(arrears, arrears.rows, g + " Sold") - sumOf(credits, credits.rows, g + " Plus"))
            << g.toStdString();

    // Annex 11 (field 28, the final penalties; field 11, the arrears at 1 January) from its file.
    QTemporaryDir chosen;
    const auto files = WriteAnnexes(*session, chosen.path());
    ASSERT_TRUE(files);
    QFile f(files->annex11);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(files->lines11, int(reg.size()));
    double annexPenalties = 0, annexArrears = 0, registerArrears = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() < 28)
            continue;
        // Fields are indexed from zero, so fields[10] is field 11 and fields[27] is field 28.
        annexArrears += fields[10].toDouble();
        annexPenalties += fields[27].toDouble();
    }
    for (const RegisterRow& r : reg)
        registerArrears += double(r.LR);
    // The sums are doubles, truncated to integers before comparing with the register.
    EXPECT_EQ(int64_t(annexPenalties), penalties);
    EXPECT_EQ(int64_t(annexArrears), int64_t(registerArrears));
}

// The picture of every list on the demo commune, for the documentation: LIRMA_SCREENS_DIR names the
// folder (one LibreOffice run renders them all).
TEST_F(DemoAgreementTest, ScreensOfEveryList)
{
    const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (screens.isEmpty())
        GTEST_SKIP() << "LIRMA_SCREENS_DIR is not set";
    const QDate end(2024, 12, 31);
    // The whole year 2024, with transfers counted and no cashier restriction.
    const PeriodScope year{QDate(2024, 1, 1), end, true, std::nullopt};
    const DocumentPeriod documents{QDate(2024, 1, 1), end};
    CollectOptions co;
    co.date = end;
    ArrearsOptions credits;
    credits.kind = ArrearsKind::Credits;
    ArrearsOptions address;
    address.addressGroups = true;
    // Each name becomes the file name of its workbook and of its picture.
    const std::vector<std::pair<QString, std::function<ListOutput()>>> lists = {
        {"lista_ramasite", [&] { return ListaRamasite(*session, {}); }},
        {"lista_plusuri", [&] { return ListaRamasite(*session, credits); }},
        {"lista_ramasite_adresa", [&] { return ListaRamasite(*session, address); }},
        {"lista_de_incasat_detaliata", [&] { return ListaDeIncasatDetaliata(*session, co); }},
        {"lista_de_incasat_rezumat", [&] { return ListaDeIncasatRezumat(*session, {}); }},
        {"lista_de_incasat_pe_conturi", [&] { return ListaDeIncasatPeConturi(*session); }},
        {"gradul_de_colectare", [&] { return GradulDeColectare(*session); }},
        {"plusuri_pe_conturi", [&] { return PlusuriPeConturi(*session); }},
        {"situatie_analitica", [&] { return SituatieAnalitica(*session, AnalyticRows(session->database()), {}, {}); }},
        {"incasari_ramasite", [&] { return IncasariRamasite(*session, year); }},
        {"chitante_incasator", [&] { return ChitanteIncasator(*session, year); }},
        {"conturi_incasatori", [&] { return ConturiIncasatori(*session, year); }},
        {"conturi_totaluri", [&] { return ConturiTotaluri(*session, year); }},
        {"borderou_centralizator", [&] { return CentralizatorBorderouri(*session, documents); }},
        {"borderouri_cumulate", [&] { return BorderouriCumulate(*session, documents); }},
        {"lista_scutiri", [&] { return ListaScutiri(*session); }},
        {"terenuri_intrari_iesiri", [&] { return TerenuriIntrariIesiri(*session, documents); }},
        {"registru_partizi", [&] { return RegistruPartizi(*session, RegisterVariant::All); }},
        {"cladiri_neevaluate", [&] { return CladiriNeevaluate(*session, true); }},
    };
    QTemporaryDir kept;
    QStringList paths, pngs;
    for (const auto& [name, produce] : lists) {
        const ListOutput out = produce();
        ASSERT_FALSE(out.path.isEmpty()) << name.toStdString();
        const QString path = kept.filePath(name + ".xlsx");
        // Moved to a name of its own, since the lists may reuse the same output name.
        ASSERT_TRUE(QFile::rename(out.path, path));
        paths << path;
        pngs << QDir(screens).filePath(name + ".png");
    }
    QDir().mkpath(screens);
    // A single call renders every workbook to its picture.
    EXPECT_TRUE(test::LibreOffice::instance().toPng(paths, pngs, 60));
}

} // namespace
