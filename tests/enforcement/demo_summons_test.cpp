// Summons for every taxpayer of a demo commune at three dates (before the first term, between the
// terms, after the second): the lines of each yearly group add up to what the collections window
// shows for it for the terms already passed (arrears, penalties and the instalments due), each
// levy line to its amount, and no line is negative.
#include "collections/balance.h"
#include "collections/balance_store.h"
#include "core/session.h"
#include "demo/demo_commune.h"
#include "enforcement/summons.h"
#include "office/startup_sequence.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace lirma;

namespace {

TEST(DemoSummonsTest, LinesAddUpToTheBalanceAtThreeDates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    {
        office::StartupSequence::Options startup;
        startup.folders = folders;
        startup.workstation = false;
        startup.today = QDate(2024, 11, 20);
        office::StartupSequence sequence(startup);
        sequence.run();
        ASSERT_TRUE(sequence.report().problems().isEmpty());
    }
    demo::DemoOptions options;
    options.taxpayers = 150;
    options.seed = 3;
    options.today = QDate(2024, 11, 20);
    options.fiscalYear = 2024;
    demo::BuildDemoCommune(folders.data, options);

    core::Session session(folders);
    session.setFiscalYear(2024);
    const QDate t1 = base::FirstTermDate(2024), t2 = base::SecondTermDate(2024);
    const std::vector<int64_t> ids = [&] {
        std::vector<int64_t> out;
        for (const auto& row : session.database().query("SELECT IDGOS FROM Gospodar ORDER BY IDGOS").rows)
            out.push_back(row[0].toInt());
        return out;
    }();
    ASSERT_GE(ids.size(), 150u);

    int withLines = 0, instalmentLines = 0, levyLines = 0, penalised = 0;
    for (const QDate& date : {QDate(2024, 3, 15), QDate(2024, 6, 14), QDate(2024, 11, 20)}) {
        for (int64_t id : ids) {
            const auto t = reg::ReadTaxpayer(session.database(), id);
            ASSERT_TRUE(t);
            const collections::Balance b = enforcement::SummonsBalance(session, *t, date);
            const std::vector<enforcement::SomDetRow> lines = enforcement::SummonsLines(b, date, 2024);
            std::map<QString, int64_t> byGroup;
            for (const auto& l : lines) {
                EXPECT_GE(l.RAMASITA, 0);
                EXPECT_GE(l.CURENT, 0);
                EXPECT_GE(l.ACCESORII, 0);
                EXPECT_GT(l.total(), 0);
                byGroup[l.GRUPA] += l.total();
                if (l.CURENT > 0 && l.DOCJUS.isEmpty())
                    ++instalmentLines;
                if (l.ACCESORII > 0)
                    ++penalised;
            }
            withLines += lines.empty() ? 0 : 1;
            for (const collections::ImpoziteRow& g : b.impozite) {
                // What the window shows for the terms passed, with its own instalment split.
                const collections::Instalments split = collections::SplitInstalments(g.SUMA, g.REST);
                int64_t due = g.RAM1 + g.MAJOR1;
                if (g.SCUTIRE == 0) {
                    if (date > t1)
                        due += split.unpaid1;
                    if (date > t2)
                        due += split.unpaid2;
                }
                EXPECT_EQ(byGroup[g.GRUPA], std::max<int64_t>(due, 0))
                    << "IDGOS " << id << " " << g.GRUPA.toStdString() << " at " << date.toString().toStdString();
                EXPECT_LE(byGroup[g.GRUPA], std::max<int64_t>(g.DEPLATA, 0));
            }
            for (const collections::TaxeRow& levy : b.taxe) {
                if (levy.DEPLATA <= 0)
                    continue;
                ++levyLines;
                bool found = false;
                for (const auto& l : lines)
                    found = found || (l.GRUPA == levy.GRUPA && l.DOCJUS == levy.DOCJUS && l.total() == levy.DEPLATA);
                EXPECT_TRUE(found) << "IDGOS " << id << " levy " << levy.GRUPA.toStdString();
            }
        }
    }
    // The commune exercises what is checked.
    EXPECT_GT(withLines, 50);
    EXPECT_GT(instalmentLines, 50);
    EXPECT_GT(levyLines, 10);
    EXPECT_GT(penalised, 50);
}

} // namespace
