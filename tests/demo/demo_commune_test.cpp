// The demo commune made by `lirma-cli demo` passes the system's own checks: every balance follows
// from what was assessed and what the receipts took, receipt numbers are unique per series,
// codes are valid, users log in with the documented passwords; the same seed gives the same files.
#include "demo/demo_commune.h"
#include "platform/ui/upper_case.h"

#include "cashregister/cash_register.h"
#include "collections/balance.h"
#include "collections/balance_store.h"
#include "collections/debtor_search.h"
#include "core/users_file.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/storage/storage.h"
#include "register/personal_code.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <string>

using namespace lirma;

namespace {

constexpr int kTaxpayers = 60;

struct Generated {
    QTemporaryDir dir;
    QString data;
    int exitCode = -1;
    QString out, err;
};

// Runs the command into a new folder; the program folder is the folder's own (LIRMA_HOME).
std::unique_ptr<Generated> Generate(int taxpayers, int seed)
{
    auto g = std::make_unique<Generated>();
    g->data = g->dir.filePath("Data");
    QDir().mkpath(g->data);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIRMA_HOME", g->dir.path());
    p.setProcessEnvironment(env);
    p.start(LIRMA_CLI_PATH,
            {"--data", g->data, "demo", "--taxpayers", QString::number(taxpayers), "--seed", QString::number(seed)});
    p.waitForFinished(300000);
    g->exitCode = p.exitCode();
    g->out = QString::fromUtf8(p.readAllStandardOutput());
    g->err = QString::fromUtf8(p.readAllStandardError());
    return g;
}

// Every file of the data folder with its bytes' hash.
std::map<QString, QByteArray> FolderHashes(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        if (f.open(QIODevice::ReadOnly))
            out[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return out;
}

class DemoCommuneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { commune = Generate(kTaxpayers, 7).release(); }
    static void TearDownTestSuite()
    {
        delete commune;
        commune = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(commune->exitCode, 0) << commune->err.toStdString();
        db = std::make_unique<storage::Database>(commune->data.toStdString());
    }
    int64_t scalar(const std::string& sql, const storage::Params& params = {})
    {
        return db->scalar(sql, params).toInt();
    }

    static Generated* commune;
    std::unique_ptr<storage::Database> db;
};

Generated* DemoCommuneTest::commune = nullptr;

} // namespace

TEST(DemoCodes, PersonalAndFiscalCodesPassTheSystemsChecks)
{
    struct Case {
        QDate birth;
        bool male;
        char first;
    };
    const Case cases[] = {{QDate(1956, 2, 29), true, '1'},
                          {QDate(1999, 12, 31), false, '2'},
                          {QDate(2003, 7, 1), true, '5'},
                          {QDate(2010, 1, 9), false, '6'}};
    for (const Case& c : cases) {
        for (int serial : {1, 457, 999}) {
            const QString cnp = demo::MakeCnp(c.birth, c.male, 29, serial);
            SCOPED_TRACE(cnp.toStdString());
            EXPECT_TRUE(reg::CnpCorect(cnp));
            EXPECT_EQ(cnp.at(0).toLatin1(), c.first);
            EXPECT_EQ(reg::CnpNascutLa(cnp), c.birth);
            EXPECT_EQ(reg::CnpSex(cnp), c.male ? reg::SexMale() : reg::SexFemale());
        }
    }
    for (int digits : {3, 6, 8, 10}) {
        for (int64_t n : {int64_t(0), int64_t(12345), int64_t(987654321)}) {
            const QString cui = demo::MakeFiscalCode(n, digits);
            SCOPED_TRACE(cui.toStdString());
            EXPECT_EQ(cui.size(), digits);
            EXPECT_TRUE(base::ValidFiscalCode(cui));
            EXPECT_FALSE(reg::CnpCorect(cui));
        }
    }
}

TEST(DemoDates, PaymentsEndTheDayBeforeTodayInTheFiscalYear)
{
    struct Case {
        QDate today;
        QDate last;
    };
    const Case cases[] = {{QDate(2024, 6, 15), QDate(2024, 6, 14)},
                          {QDate(2024, 1, 1), QDate(2024, 1, 1)},
                          {QDate(2026, 3, 2), QDate(2024, 12, 31)},
                          {QDate(2023, 11, 5), QDate(2024, 1, 1)}};
    for (const Case& c : cases)
        EXPECT_EQ(demo::LastPaymentDay(c.today, 2024), c.last) << c.today.toString("dd.MM.yyyy").toStdString();
}

TEST_F(DemoCommuneTest, RegisterHasValidCodesAndEveryTaxFamily)
{
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Gospodar"), kTaxpayers);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ROL) FROM Gospodar"), kTaxpayers);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Gospodar WHERE TIP = 'JURIDICA'"), 0);
    for (const auto& row : db->query("SELECT CNP, TIP FROM Gospodar WHERE CNP <> ''").rows) {
        const QString code = QString::fromStdString(row[0].toText());
        const bool natural = row[1].toText() == "FIZICA";
        EXPECT_TRUE(natural ? reg::CnpCorect(code) : base::ValidFiscalCode(code)) << code.toStdString();
    }
    // Each yearly group has assessed rows with an amount, and a village per taxpayer exists.
    for (const char* group : {"Impozit pe cladiri", "Impozit pe teren intravilan", "Impozit pe teren extravilan",
                              "Impozit pe mijloace de transport"})
        EXPECT_GT(scalar("SELECT COUNT(*) FROM SoldCalc WHERE GRUPA = ? AND SUMA > 0", {group}), 0) << group;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Gospodar g WHERE NOT EXISTS "
                     "(SELECT 1 FROM DefZone z WHERE z.LOCALIT = g.SATUL)"),
              0);
}

TEST_F(DemoCommuneTest, DocumentedUsersLogInWithTheirRanks)
{
    core::UsersFile file(commune->data.toStdString());
    for (const demo::DemoUser& u : demo::DemoUsers()) {
        // Typed in small letters into the login window's password field, as a newcomer would.
        QString typed = u.password.toLower();
        int cursor = 0;
        ui::UpperCaseValidator(nullptr).validate(typed, cursor);
        const auto login = file.lookup(u.name.toStdString(), typed.toStdString());
        EXPECT_TRUE(login.ok()) << u.name.toStdString();
        EXPECT_EQ(core::RankName(login.rank), u.rank.toStdString());
        EXPECT_FALSE(file.lookup(u.name.toStdString(), "wrong").ok());
    }
}

TEST_F(DemoCommuneTest, ReceiptNumbersAreUniquePerSeriesAndDatedInTheYear)
{
    EXPECT_GT(scalar("SELECT COUNT(DISTINCT IDCHIT) FROM Chitante"), kTaxpayers / 4);
    // A document is one IDCHIT; its lines share series and number, and no other document has them.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT SERIA, NR FROM Chitante GROUP BY SERIA, NR "
                     "HAVING COUNT(DISTINCT IDCHIT) > 1)"),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Chitante WHERE DATAI < '2024-01-01' OR DATAI > '2024-12-31'"), 0);
    // Receipts of each series are numbered from the book's first number without gaps.
    for (const auto& row : db->query("SELECT SERIA, MIN(NR), MAX(NR), COUNT(DISTINCT NR) FROM Chitante "
                                     "WHERE TIP = 'C' GROUP BY SERIA")
                               .rows) {
        EXPECT_EQ(row[1].toInt(), 1) << row[0].toText();
        EXPECT_EQ(row[2].toInt(), row[3].toInt()) << row[0].toText();
    }
}

// Every yearly balance follows from what was assessed (Datorii, TIP A), the arrears, penalties and
// credits brought from earlier years (Pag8) and the receipt lines of the group.
TEST_F(DemoCommuneTest, YearlyBalancesFollowFromAssessmentAndReceipts)
{
    // Lines of a yearly group name no levy or debit document.
    auto paid = [](const char* column) {
        return std::string("COALESCE((SELECT SUM(c.") + column +
               ") FROM Chitante c WHERE c.IDGOS = s.IDGOS "
               "AND c.GRUPA = s.GRUPA AND COALESCE(c.DENUM, '') = ''), 0), ";
    };
    const auto rows =
        db->query("SELECT s.IDGOS, s.GRUPA, s.SUMA, s.REST, s.DATOR, s.DEPOZ, s.MAJOR, " + paid("CURENT") +
                  paid("RESTANTA") + paid("DEPOZIT") + paid("MAJOREST") +
                  "COALESCE((SELECT SUM(d.SUMA2) FROM Datorii d WHERE d.IDGOS = s.IDGOS AND d.GRUPA = s.GRUPA "
                  "AND d.TIP = 'A'), 0) "
                  "FROM SoldCalc s ORDER BY s.IDGOS, s.GRUPA");
    ASSERT_FALSE(rows.empty());
    static const std::map<std::string, int> groupIndex = {{"Impozit pe teren extravilan", 1},
                                                          {"Impozit pe cladiri", 2},
                                                          {"Impozit pe teren intravilan", 3},
                                                          {"Impozit pe mijloace de transport", 4}};
    int paidGroups = 0;
    for (const auto& r : rows.rows) {
        const int64_t idgos = r[0].toInt();
        const std::string group = r[1].toText();
        SCOPED_TRACE(std::to_string(idgos) + " " + group);
        const int64_t suma = r[2].toInt(), rest = r[3].toInt(), dator = r[4].toInt(), depoz = r[5].toInt(),
                      major = r[6].toInt();
        const int64_t curent = r[7].toInt(), restanta = r[8].toInt(), depozit = r[9].toInt(), majorest = r[10].toInt(),
                      assessed = r[11].toInt();
        const int k = groupIndex.at(group);
        const auto brought = db->query("SELECT LIN" + std::to_string(k) + ", PEN" + std::to_string(k) + ", SOLD" +
                                           std::to_string(k) + " FROM Pag8 WHERE IDGOS = ?",
                                       {idgos});
        const int64_t arrears0 = brought.empty() ? 0 : brought.rows[0][0].toInt();
        const int64_t penalties0 = brought.empty() ? 0 : brought.rows[0][1].toInt();
        const int64_t credit0 = brought.empty() ? 0 : brought.rows[0][2].toInt();
        EXPECT_EQ(suma, assessed);
        // What the documents brought paid the year, the arrears or went to the credit; a credit
        // set off against what is due moves between them without a document.
        EXPECT_EQ((suma - rest) + (arrears0 - dator) + (depoz - credit0), curent + restanta + depozit);
        EXPECT_EQ(penalties0 - major, majorest);
        EXPECT_GE(suma - rest, 0);
        EXPECT_GE(arrears0 - dator, 0);
        if (curent != 0)
            ++paidGroups;
    }
    EXPECT_GT(paidGroups, 0);
}

// Levies and debits: what is still due is what was set less what the receipt lines naming a
// levy or debit document of that group took.
TEST_F(DemoCommuneTest, LevyAndDebitBalancesFollowFromReceipts)
{
    const std::string paid = "COALESCE((SELECT SUM(c.CURENT + c.RESTANTA + c.DEPOZIT) FROM Chitante c "
                             "WHERE c.IDGOS = x.IDGOS AND c.GRUPA = x.GRUPA AND COALESCE(c.DENUM, '') <> ''), 0)";
    const auto levies = db->query("SELECT x.IDGOS, x.GRUPA, SUM(x.SUMA2 - x.SUMA + x.RESTINI - x.REST), " + paid +
                                  " FROM Datorii x WHERE x.TIP = 'M' GROUP BY x.IDGOS, x.GRUPA");
    const auto debits = db->query("SELECT x.IDGOS, x.GRUPA, SUM(x.SUMAINI - x.SUMAC), " + paid +
                                  " FROM Debit x GROUP BY x.IDGOS, x.GRUPA");
    EXPECT_FALSE(levies.empty());
    EXPECT_FALSE(debits.empty());
    int collected = 0;
    for (const auto* rows : {&levies, &debits})
        for (const auto& r : rows->rows) {
            EXPECT_EQ(r[2].toInt(), r[3].toInt()) << r[0].toText() << " " << r[1].toText();
            collected += r[3].toInt() != 0;
        }
    EXPECT_GT(collected, 0);
}

TEST_F(DemoCommuneTest, SameSeedGivesTheSameFiles)
{
    const auto again = Generate(kTaxpayers, 7);
    ASSERT_EQ(again->exitCode, 0) << again->err.toStdString();
    const auto a = FolderHashes(commune->data);
    const auto b = FolderHashes(again->data);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    const auto other = Generate(kTaxpayers, 8);
    ASSERT_EQ(other->exitCode, 0) << other->err.toStdString();
    EXPECT_NE(FolderHashes(other->data).at(QDir(other->data).entryList({"Gospodar.dbf", "GOSPODAR.DBF"}).value(0)),
              a.at(QDir(commune->data).entryList({"Gospodar.dbf", "GOSPODAR.DBF"}).value(0)));
}

// The register of every day starts from the balance the day before ended with, each day's totals
// are its lines, and over the year the money in and out is the receipts and payment orders plus
// what was typed into the register.
TEST_F(DemoCommuneTest, EachCashRegisterDayFollowsFromTheDayBefore)
{
    base::Folders folders = base::Folders::ForProgram(commune->dir.path());
    ASSERT_EQ(folders.data, commune->data);
    ASSERT_TRUE(folders.createMissing());
    db->registerFolder(folders.temp.toStdString(), true);
    db::Counters counters(db::settingsPathIn(commune->data));
    cashregister::CashRegister reg(*db, counters, folders);
    ASSERT_TRUE(reg.Open());
    std::optional<cashregister::DayView> before;
    int days = 0;
    int64_t net = 0;
    for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) {
        const cashregister::DayView view = reg.Day(d, QString());
        SCOPED_TRACE(d.toString("dd.MM.yyyy").toStdString());
        EXPECT_EQ(view.previousBalance, before ? before->carryForward() : 0);
        int64_t in = 0, out = 0;
        for (const auto& line : view.lines) {
            in += line.INCASAT;
            out += line.PLATIT;
        }
        EXPECT_EQ(view.totalReceived, in);
        EXPECT_EQ(view.totalPaid, out);
        net += in - out;
        if (!view.lines.empty())
            ++days;
        before = view;
    }
    EXPECT_GT(days, 20);
    const int64_t documents = scalar("SELECT COALESCE(SUM(TOTAL), 0) FROM Chitante WHERE TIP IN ('C', 'O')");
    const int64_t typed = scalar("SELECT COALESCE(SUM(INCASAT - PLATIT), 0) FROM RegCasa");
    EXPECT_GT(scalar("SELECT COUNT(*) FROM RegCasa"), 0);
    EXPECT_EQ(net, documents + typed);
    EXPECT_EQ(before->carryForward(), net);
}

// The debtor list as prepared shows, for every taxpayer, the arrears his collections window writes
// back on closing.
TEST_F(DemoCommuneTest, DebtorListAgreesWithEveryBalance)
{
    base::Folders folders = base::Folders::ForProgram(commune->dir.path());
    folders.data = folders.localData = commune->data;
    ASSERT_TRUE(QDir().mkpath(folders.temp));
    db->registerFolder(folders.temp.toStdString(), true);
    const db::Settings settings = db::Settings::inFolders(commune->data, commune->data);
    collections::DebtorList list(*db, folders);
    list.PrepareDebtorList();
    const auto rows = db->query("SELECT IDGOS, TDATOR FROM " + list.table() + " ORDER BY IDGOS");
    ASSERT_EQ(rows.rows.size(), size_t(kTaxpayers));
    int owing = 0;
    for (const auto& r : rows.rows) {
        const int64_t idgos = r[0].toInt();
        SCOPED_TRACE(idgos);
        const auto calc = collections::CalcOm(*db, settings, idgos, QDate(2024, 12, 31));
        ASSERT_TRUE(calc.has_value());
        EXPECT_EQ(collections::SearchListDebt(calc->balance), r[1].toInt());
        owing += r[1].toInt() > 0;
    }
    EXPECT_GT(owing, 0);
}
