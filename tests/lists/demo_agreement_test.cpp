// On a demo commune made by `lirma-cli demo`, the lists agree with each other and with the balance
// the collections window computes: the detailed list's total per taxpayer is his balance; the summary
// per group adds up to the same; the arrears and credits lists net to the opening balance per account
// and to the analytic situation; and the `list` command writes what the list function writes.
#include "lists/analytic_list.h"
#include "lists/arrears_list.h"
#include "lists/collect_list.h"
#include "lists/collect_summaries.h"

#include "collections/balance_store.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/ui/scripted_interaction.h"
#include "support/libreoffice.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace lirma;
using namespace lirma::lists;

namespace {

constexpr int kTaxpayers = 250;

struct Commune {
    QTemporaryDir dir;
    QString data;
};
Commune* commune = nullptr;

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

CliRun Cli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIRMA_HOME", commune->dir.path());
    p.setProcessEnvironment(env);
    p.start(LIRMA_CLI_PATH, QStringList{"--data", commune->data} + args);
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class DemoAgreementTest : public ::testing::Test {
protected:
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
        base::Folders folders = base::Folders::ForProgram(program.path());
        ASSERT_TRUE(folders.createMissing());
        folders.data = folders.localData = commune->data;
        session = std::make_unique<core::Session>(folders, true);
        session->setToday(QDate(2024, 12, 31));
        core::CurrentUserInfo user;
        user.name = "ADMIN";
        session->setUser(user);
    }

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
    ASSERT_EQ(int(detailed.rows.size()), kTaxpayers);

    // Each taxpayer's total is what his collections window shows as the total to pay.
    const storage::ResultSet ids = session->database().query("SELECT IDGOS, ROL FROM Gospodar");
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
    EXPECT_NE(balances, 0);

    // The summary per group and person type adds up to the same money.
    const ListOutput summary = ListaDeIncasatRezumat(*session, {});
    ASSERT_FALSE(summary.path.isEmpty());
    const int64_t summed = sumOf(summary, summary.rows, "RAM") + sumOf(summary, summary.rows, "CUR") +
                           sumOf(summary, summary.rows, "MAJ") - sumOf(summary, summary.rows, "AVANS");
    EXPECT_EQ(summed, balances);

    // The workbook's own TOTAL row (computed by LibreOffice) is the list's total.
    const auto sheets = test::LibreOffice::instance().toCsv(QStringList{detailed.path, summary.path});
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_FALSE(sheets[0].empty());
    const test::CsvTable& t = sheets[0].begin()->second;
    int totalRow = 0;
    for (int r = 10; r <= t.rowCount(); ++r)
        if (t.cell(r, 1) == "TOTAL")
            totalRow = r;
    ASSERT_GT(totalRow, 0);
    const int totalColumn = int(detailed.header.size());
    EXPECT_EQ(t.cell(totalRow, totalColumn).remove(',').toLongLong(), balances);
}

TEST_F(DemoAgreementTest, ArrearsAndCreditsNetToTheOpeningBalancePerAccountAndToTheAnalyticSituation)
{
    ArrearsOptions o;
    const ListOutput arrears = ListaRamasite(*session, o);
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
        const int64_t net = sumOf(arrears, arrears.rows, g + " Sold") - sumOf(credits, credits.rows, g + " Plus");
        EXPECT_EQ(net, opening[g]);
        EXPECT_EQ(net, situation[g]);
        checked += net != 0;
    }
    EXPECT_GT(checked, 0) << "the demo commune carries arrears into the year";
}

TEST_F(DemoAgreementTest, ListCommandWritesTheListAndPrintsItsRows)
{
    QTemporaryDir outDir;
    const QString file = outDir.filePath("ram.xlsx");
    const CliRun r = Cli({"list", "ramasite", "--exclude", "--out", file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    ArrearsOptions o;
    o.excludeEmpty = true;
    const ListOutput same = ListaRamasite(*session, o);
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), int(same.rows.size()) + 1);
    EXPECT_EQ(lines[0], same.header.join('\t'));
    EXPECT_EQ(lines[1], same.rows[0].join('\t'));
    EXPECT_FALSE(QDir(commune->dir.path()).exists("Rap0.xlsx")) << "the list goes where --out says";

    const CliRun help = Cli({"list", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* name : {"ramasite", "plusuri", "ramasite-adresa", "incasat-detaliata", "incasat-rezumat",
                             "incasat-conturi", "grad-colectare", "plusuri-conturi", "situatie-analitica"})
        EXPECT_TRUE(help.out.contains(QString(name) + "\t")) << name;
    const CliRun unknown = Cli({"list", "nimic", "--out", file});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains("nimic"));
    const CliRun noOut = Cli({"list", "ramasite"});
    EXPECT_NE(noOut.exitCode, 0);
}

} // namespace
