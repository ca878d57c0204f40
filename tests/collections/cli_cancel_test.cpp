// lirma-cli cancel: the history window's checks, refusals on the standard error with exit code 2.
#include "cancellation_support.h"

#include "collections/cancellation_texts.h"
#include "core/users_file.h"

#include <QProcess>

using namespace lirma;
using namespace lirma::collections;

namespace {

// Adds cashiers ANA and DAN to the users file in the data folder, so the command line can resolve
// --user.
class CliCancelTest : public lirma::test::CancellationFixture {
protected:
    void SetUp() override
    {
        CancellationFixture::SetUp();
        core::UsersFile users(folders.data.toStdString());
        ASSERT_TRUE(users.createIfMissing());
        ASSERT_EQ(users.append({"ANA", "1", core::Rank::Cashier, "L-17"}), core::UsersChange::Done);
        ASSERT_EQ(users.append({"DAN", "2", core::Rank::Cashier, "L-18"}), core::UsersChange::Done);
    }
    // Runs the CLI with LIRMA_HOME set to the test folder and waits without a timeout. It returns
    // the exit code, standard output and standard error.
    std::tuple<int, QString, QString> run(int64_t idchit, const QString& user)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LIRMA_HOME", dir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LIRMA_CLI_PATH),
                {"--data", folders.data, "cancel", "--idchit", QString::number(idchit), "--user", user});
        EXPECT_TRUE(p.waitForFinished(-1));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

} // namespace

TEST_F(CliCancelTest, CancelsWithTheWindowsChecks)
{
    const PaymentResult a = pay({{TypedAmount::Table::Taxe, 31, 150}});
    // The balances after a alone. Cancelling b must bring them back to exactly these values.
    const auto afterA = balances();
    const PaymentResult b = pay({{TypedAmount::Table::Debite, 41, 100}});

    struct Case {
        int64_t idchit;
        QString user;
        int code;
        QString err;
    };
    // a is not the last receipt, and b is ANA's receipt, so DAN is refused. Each refusal exits
    // with 2, writes one line to standard error and writes nothing to standard output.
    const std::vector<Case> refusals = {
        {a.IDCHIT, "ANA", 2, canceltext::LastOnly() + "\n"},
        {b.IDCHIT, "DAN", 2, canceltext::OtherCashier() + "\n"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.user.toStdString());
        const auto [code, out, err] = run(c.idchit, c.user);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(err, c.err);
        EXPECT_TRUE(out.isEmpty());
    }
    // No refusal leaves a row in ChitAnul.
    EXPECT_EQ(count("ChitAnul"), 0);

    // The lowercase "ana" is accepted, and the log records the name as "ANA".
    const auto [code, out, err] = run(b.IDCHIT, "ana");
    ASSERT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(out, canceltext::Done() + "\n");
    EXPECT_EQ(balances(), afterA);
    EXPECT_EQ(log->Read(core::LogSource::General).back().user, "ANA");

    // An unknown user exits with 1, not 2, and the error names that user.
    const auto [code2, out2, err2] = run(a.IDCHIT, "NIMENI");
    EXPECT_EQ(code2, 1);
    EXPECT_TRUE(err2.contains("NIMENI")) << err2.toStdString();
}
