// The certificate's debt lines are the collections window's: for every taxpayer of a demo commune the
// lines a certificate gets are the rows the window's three grids show at its date, and the command
// line prints the same lines.
#include "certificates/certificate.h"
#include "collections/balance_store.h"
#include "collections/ui/tgospodarief.h"
#include "collections/work_table_model.h"
#include "core/session.h"
#include "platform/ui/scripted_interaction.h"
#include "support/qt_application.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

// Passed to the demo generator as the taxpayer count, then checked against the number of Gospodar
// rows; kTaxpayers / 4 = 10 is the floor for taxpayers with debts.
constexpr int kTaxpayers = 40;

TEST(CertificateDebtLines, AreTheCollectionsWindowsRowsForEveryDemoTaxpayer)
{
    // The temporary folder holds the Data folder, serves as LIRMA_HOME for both command-line runs
    // and receives cert.pdf; all of it is removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LIRMA_HOME"), dir.path());
    {
        QProcess demo;
        demo.setProcessEnvironment(env);
        // Builds the demo commune in the Data folder with kTaxpayers taxpayers and a fixed seed
        // before any session opens it; a non-zero exit fails the test and prints stderr.
        demo.start(LIRMA_CLI_PATH, {"--data", data, "demo", "--taxpayers", QString::number(kTaxpayers), "--seed", "7"});
        // Waits up to 600000 ms; if the process has not finished by then, the test stops here.
        ASSERT_TRUE(demo.waitForFinished(600000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }

    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
    std::vector<int64_t> ids;
    std::map<int64_t, std::vector<certificates::DebtLine>> windowLines;
    {
        // The session lives only in this block, so it is destroyed before the command line is
        // started on the same data.
        core::Session session(base::Folders::ForProgram(dir.path()), true);
        storage::Database& db = session.database();
        for (const auto& row : db.query("SELECT IDGOS FROM Gospodar ORDER BY IDGOS").rows)
            ids.push_back(row[0].toInt());
        // Every generated taxpayer must appear once, or the per-taxpayer comparison would miss
        // some.
        ASSERT_EQ(ids.size(), size_t(kTaxpayers));

        // One window serves every taxpayer: each pass calls Prepare, reads the grids, then calls
        // Finish before the next IDGOS.
        collections::TGospodarieF window(db, session.settings(), session.counters(), session.admin(), session.folders(),
                                         nullptr, nullptr, session.fiscalYear());
        window.setToday(session.today());
        int withDebts = 0;
        for (const int64_t idgos : ids) {
            window.Prepare(idgos);
            // What the grids show, row by row, in the certificate's order.
            std::vector<certificates::DebtLine> shown;
            // Tax rows: current CUR1, arrears RAM1, penalties MAJOR1, and their sum as total; CUR1
            // 100, RAM1 50 and MAJOR1 3 give a total of 153.
            const collections::WorkTableModel& imp = *window.impoziteModel();
            for (int r = 0; r < imp.rowCount(); ++r)
                shown.push_back({imp.text(r, "GRUPA"), imp.number(r, "CUR1"), imp.number(r, "RAM1"),
                                 imp.number(r, "MAJOR1"),
                                 imp.number(r, "RAM1") + imp.number(r, "CUR1") + imp.number(r, "MAJOR1")});
            // Debit rows have no arrears column, so arrears is 0 and the total is SUMAC + MAJOR.
            const collections::WorkTableModel& deb = *window.debiteModel();
            for (int r = 0; r < deb.rowCount(); ++r)
                shown.push_back({deb.text(r, "GRUPA"), deb.number(r, "SUMAC"), 0, deb.number(r, "MAJOR"),
                                 deb.number(r, "SUMAC") + deb.number(r, "MAJOR")});
            // Levy rows have no penalties column, so penalties is 0 and the total is REST1 + CUR1.
            const collections::WorkTableModel& tax = *window.taxeModel();
            for (int r = 0; r < tax.rowCount(); ++r)
                shown.push_back({tax.text(r, "GRUPA"), tax.number(r, "CUR1"), tax.number(r, "REST1"), 0,
                                 tax.number(r, "REST1") + tax.number(r, "CUR1")});

            // The balance is computed at the window's calculation date, so both sides of the
            // comparison use the same date.
            const auto computed = collections::CalcOm(db, session.settings(), idgos, window.calculationDate(),
                                                      session.fiscalYear());
            ASSERT_TRUE(computed);
            const std::vector<certificates::DebtLine> lines = certificates::CertificateDebtLines(computed->balance);
            // Sizes are checked first so that the indexed comparisons below stay in range.
            ASSERT_EQ(lines.size(), shown.size()) << "IDGOS " << idgos;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i].name, shown[i].name) << idgos;
                EXPECT_EQ(lines[i].current, shown[i].current) << idgos << " " << lines[i].name.toStdString();
                EXPECT_EQ(lines[i].arrears, shown[i].arrears) << idgos << " " << lines[i].name.toStdString();
                EXPECT_EQ(lines[i].penalties, shown[i].penalties) << idgos << " " << lines[i].name.toStdString();
                EXPECT_EQ(lines[i].total, shown[i].total) << idgos << " " << lines[i].name.toStdString();
            }
            // The certificate's DebtTotal must equal the sum of the totals the grids showed.
            EXPECT_EQ(certificates::DebtTotal(lines), [&] {
                int64_t t = 0;
                for (const auto& l : shown)
                    t += l.total;
                return t;
            }());
            if (certificates::DebtTotal(lines) != 0)
                ++withDebts;
            windowLines[idgos] = shown;
            window.Finish();
        }
        // More than 10 of the 40 taxpayers must owe something, or the comparisons above would
        // prove little.
        EXPECT_GT(withDebts, kTaxpayers / 4) << "the demo commune owes something";
    }

    // The command line issues the certificate of a taxpayer with debts and prints the same lines.
    int64_t chosen = 0;
    // std::map iterates in ascending IDGOS, so the lowest IDGOS with at least three shown lines is
    // chosen.
    for (const auto& [idgos, lines] : windowLines)
        if (lines.size() >= 3) {
            chosen = idgos;
            break;
        }
    // 0 means no taxpayer had three lines.
    ASSERT_NE(chosen, 0);
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(LIRMA_CLI_PATH, {"--data", data, "certificate", "--idgos", QString::number(chosen), "--user", "ADMIN",
                               "--purpose", "Banca", "--pdf", dir.filePath(QStringLiteral("cert.pdf"))});
    ASSERT_TRUE(cli.waitForFinished(300000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // SkipEmptyParts drops blank lines, including the one left by a trailing newline.
    const QStringList out = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::vector<certificates::DebtLine>& shown = windowLines[chosen];
    // Expected layout: a header at index 0, a line at index 1 that is not checked, one line per
    // debt line from index 2, and TOTAL last, which makes shown.size() + 3 lines.
    ASSERT_EQ(out.size(), int(shown.size()) + 3) << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out[0].startsWith(QLatin1String("NUMAR\t")));
    int64_t total = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const certificates::DebtLine& l = shown[i];
        // Each printed line is tab-separated name, current, arrears, penalties and total, and it
        // is compared with the window's row, not with the certificate's.
        EXPECT_EQ(out[int(i) + 2], QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                       .arg(l.name)
                                       .arg(l.current)
                                       .arg(l.arrears)
                                       .arg(l.penalties)
                                       .arg(l.total));
        total += l.total;
    }
    EXPECT_EQ(out.last(), QStringLiteral("TOTAL\t%1").arg(total));
    // The same command must also have written a non-empty PDF.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("cert.pdf"))).size() > 0);
}

} // namespace
