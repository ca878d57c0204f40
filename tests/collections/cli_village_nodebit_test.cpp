// lirma-cli village-levy, pay-nodebit and debit-details: the same logic as the windows, its output,
// and the refusals with exit code 2 and nothing written.
#include "collections_fixture.h"

#include "core/users_file.h"
#include "db/setting_keys.h"

#include <QProcess>

#include <tuple>

using namespace lirma;

namespace {

// Opens a program folder for user ANA with series AB and registers ANA as cashier. It also sets
// the IDDAT counter, marks the group's codes and adds three households.
class CliVillageNoDebitTest : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder({{"ANA", "AB"}});
        core::UsersFile users(folders.data.toStdString());
        ASSERT_TRUE(users.createIfMissing());
        ASSERT_EQ(users.append({"ANA", "1", core::Rank::Cashier, "L-17"}), core::UsersChange::Done);
        // IDDAT starts at 300, which appears as FIRST in the levy output.
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDDAT", "300"));
        db->exec("UPDATE CODCL SET TIP = 'T' WHERE GRUPA = 'Salubritate'");
        // Households 5 and 6 are in SAT with 1 and 2 members; household 7 is in ALT SAT with 3.
        // --village SAT therefore makes two rows.
        for (int64_t idgos : {5, 6, 7})
            db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, TIP, NRPERS) VALUES (?, ?, ?, 'POP', '', "
                     "'FIZICA', ?)",
                     {idgos, idgos == 7 ? "ALT SAT" : "SAT", std::to_string(idgos), idgos - 4});
    }
    // Only the log and the database are released; the base TearDown is not called.
    void TearDown() override
    {
        log.reset();
        db.reset();
    }
    std::tuple<int, QString, QString> run(QStringList args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LIRMA_HOME", dir.path());
        p.setProcessEnvironment(env);
        // Every command gets "--data <folder>" in front of its own arguments.
        args.prepend(folders.data);
        args.prepend("--data");
        p.start(QStringLiteral(LIRMA_CLI_PATH), args);
        EXPECT_TRUE(p.waitForFinished(-1));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

} // namespace

TEST_F(CliVillageNoDebitTest, VillageLevyPrintsItsRowsAndRespectsTheLock)
{
    const QStringList args = {"village-levy", "--village", "SAT", "--group",      "Salubritate", "--value",
                              "12.5",         "--user",    "ANA", "--per-member", "--date",      "02.05.2024"};
    // With ADMINBLOCAT set to "DA" for 2024, the levy is refused with exit code 2 and Datorii
    // stays empty.
    ASSERT_TRUE(settings->write(db::keys::ADMINBLOCAT, "DA", "2024"));
    auto [code, out, err] = run(args);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);

    ASSERT_TRUE(settings->write(db::keys::ADMINBLOCAT, "NU", "2024"));
    std::tie(code, out, err) = run(args);
    ASSERT_EQ(code, 0) << err.toStdString();
    // Two rows are written, with IDDAT 300 and 301.
    EXPECT_EQ(out, "ROWS\tFIRST\tLAST\n2\t300\t301\n");
    // 12.5 for 1 and for 2 members.
    const auto rs = db->query("SELECT IDDAT, IDGOS, SUMA, UM FROM Datorii ORDER BY IDDAT");
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs.rows[0][1].toInt(), 5);
    // With --per-member, 12.5 × 1 is stored as 13 and 12.5 × 2 as 25, both with UM "pers".
    EXPECT_EQ(rs.rows[0][2].toInt(), 13);
    EXPECT_EQ(rs.rows[1][2].toInt(), 25);
    EXPECT_EQ(rs.rows[1][3].toText(), "pers");

    std::tie(code, out, err) = run({"debit-details", "--idgos", "6"});
    ASSERT_EQ(code, 0) << err.toStdString();
    // Household 6's debit shows quantity 2.0000, its member count.
    EXPECT_EQ(out, "DINDATA\tGRUPA\tDENUM\tDOCJUS\tNR\tSUMA2\tRESTINI\tCANT\tUM\n"
                   "02.05.2024\tSalubritate\tSalubritate\t\t0\t25\t0\t2.0000\tpers\n");
}

TEST_F(CliVillageNoDebitTest, PayWithoutDebitPrintsItsLines)
{
    // Each --line is a group and amount. The second line adds a third field, "taxa".
    auto [code, out, err] = run({"pay-nodebit", "--user", "ANA", "--kind", "C", "--payer", "POP ION", "--code",
                                 "18547290", "--legal", "--line", "Salubritate=15", "--line", "Salubritate=5=taxa"});
    ASSERT_EQ(code, 0) << err.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("IDCHIT\tIDGOS\tIDANUL\tSERIA\tNR"));
    // The receipt gets series AB and number 7.
    EXPECT_TRUE(lines[1].startsWith("90\t-1\t-1\tAB\t7\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("\tJ\tPOP ION\tANA\tL-17\t0\t0\t0\t5\t0\t0\t5\tC")) << lines[2].toStdString();
    // Drawing number 7 leaves 8 as ANA's next CHIT number.
    EXPECT_EQ(counters->PeekId("ANA", "CHIT"), "8");

    // Refused: a wrong code; nothing stored, no number drawn.
    std::tie(code, out, err) = run({"pay-nodebit", "--user", "ANA", "--kind", "O", "--payer", "POP ION", "--code",
                                    "1234", "--line", "Salubritate=15"});
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "C.N.P. incorect!\n");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Chitante").toInt(), 2);
    EXPECT_EQ(counters->PeekId("SERVER", "OP"), "1");
}
