// The yearly assessment of a whole register: a generated commune of 20,000 taxpayers with their
// asset pages (land outside and inside the built-up area, buildings, cars, lighting, arrears),
// added to payment through the command of the register window (progress window, stop button,
// final message answered by the scripted interaction). First the run that creates every debt and
// balance row, then a second run over the unchanged register. Target: under 60 s each.
//
//   lirma-bench --benchmark_filter=assessment
#include "commune_data.h"

#include "assessment/assessment_commands.h"
#include "assessment/yearly_debts.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/ui/scripted_interaction.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace lirma;

namespace {

// Used both for the number of taxpayers fill() writes, whose IDGOS run 1..kTaxpayers, and for the
// count the run must accept before its counters are reported.
constexpr int kTaxpayers = 20000;

// One data folder per process, created and filled on the first call to world() and shared by both
// benchmarks, so the second benchmark works on the rows the first one wrote.
struct AssessmentWorld {
    fs::path folder;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Counters> counters;
    std::vector<int64_t> ids;

    AssessmentWorld()
    {
        // The process id keeps parallel bench processes apart; remove_all clears whatever an
        // earlier process with the same id left there.
        folder = fs::temp_directory_path() / ("lirma-assessment-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        db = std::make_unique<storage::Database>(folder);
        // Counters must exist before CreateMissingTables, because the id callback passed to it
        // calls counters->NextId.
        counters = std::make_unique<db::Counters>(db::settingsPathIn(QString::fromStdString(folder.string())));
        db::CreateMissingTables(*db, {}, [this] { return counters->NextId(db::keys::IDCOD).toLongLong(); });
        fill();
    }
    ~AssessmentWorld()
    {
        // The database is closed before its folder is removed; the error_code form of remove_all
        // keeps a failure from throwing out of the destructor.
        db.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void fill()
    {
        static const char* const villages[] = {"POIANA", "VALEA MARE", "SESURI", "DEALU FRUMOS",
                                               "CIRESU", "IZVORU",     "MAGURA", "PADURENI"};
        // Fixed seed: every run generates the same register, so timings stay comparable.
        bench::Rng rng(20240102);
        // All inserts share one transaction, committed after the last taxpayer.
        storage::Transaction tx(*db);
        // Counts buildings across all taxpayers, so each Pag2 row gets a distinct IDCLAD, which is
        // also written as IDMANUAL.
        int64_t idclad = 0;
        for (int i = 1; i <= kTaxpayers; ++i) {
            ids.push_back(i);
            // About 3 taxpayers in 100 are legal persons; they get TIP JURIDICA and each of their
            // buildings is made a shop below.
            const bool legal = rng.chance(3);
            // Of the exemption columns only SCCLAD (100 for about 2%) and SCTE (50 for about 5%)
            // vary; the others are 0 and NOTAX is NU for every row.
            db->exec(
                "INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, NRPERS, TIP, SCCLAD, SCCC, SCTI, SCAUTO, SCTE, "
                "NOTAX) VALUES (?, ?, ?, ?, '', ?, ?, ?, 0, 0, 0, ?, 'NU')",
                {i, villages[rng.below(8)], std::to_string(i), "CONTRIBUABIL " + std::to_string(i), rng.between(1, 6),
                 legal ? "JURIDICA" : "FIZICA", rng.chance(2) ? 100 : 0, rng.chance(5) ? 50 : 0});
            // Land outside: a few categories and columns.
            db->exec("INSERT INTO Pag1 (IDGOS, L1A, L1C, L2B, L7D) VALUES (?, ?, ?, ?, ?)",
                     {i, rng.chance(60) ? rng.between(1, 30000) / 10000.0 : 0.0,
                      rng.chance(30) ? rng.between(1, 50000) / 10000.0 : 0.0,
                      rng.chance(40) ? rng.between(1, 20000) / 10000.0 : 0.0,
                      rng.chance(10) ? rng.between(1, 90000) / 10000.0 : 0.0});
            // Areas divide an integer by 10000 and so carry four decimals, e.g. between(1, 9000)
            // gives 0.0001 to 0.9; CCA and CCB are whole numbers from 100 to 2500 and from 100 to
            // 900.
            db->exec("INSERT INTO Pag4 (IDGOS, CCA, CCB, AL1A, AL5B) VALUES (?, ?, ?, ?, ?)",
                     {i, rng.chance(80) ? double(rng.between(100, 2500)) : 0.0,
                      rng.chance(10) ? double(rng.between(100, 900)) : 0.0,
                      rng.chance(40) ? rng.between(1, 9000) / 10000.0 : 0.0,
                      rng.chance(15) ? rng.between(1, 5000) / 10000.0 : 0.0});
            // The AUTO columns are 0/1 flags; P30001 (3000..4500) and TRAC1 (1800..4000) are
            // non-zero only for about 2% and 5% of taxpayers.
            db->exec(
                "INSERT INTO Pag5 (IDGOS, AUTO2, AUTO4, AUTO13, P30001, TRAC1, TBUC1) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {i, rng.chance(40) ? 1 : 0, rng.chance(15) ? 1 : 0, rng.chance(5) ? 1 : 0,
                 rng.chance(2) ? rng.between(3000, 4500) : 0, rng.chance(5) ? rng.between(1800, 4000) : 0,
                 rng.chance(5) ? 1 : 0});
            // Pag6 gets a row holding only IDGOS, so every taxpayer has one even with nothing on
            // that page.
            db->exec("INSERT INTO Pag6 (IDGOS) VALUES (?)", {i});
            db->exec("INSERT INTO Pag7 (IDGOS, LIN2, LIN3) VALUES (?, ?, ?)",
                     {i, rng.chance(30) ? rng.between(1, 4) : 0, rng.chance(50) ? rng.between(1, 6) : 0});
            db->exec("INSERT INTO Pag8 (IDGOS, LIN1, LIN2, PEN2, LIN8) VALUES (?, ?, ?, ?, ?)",
                     {i, rng.chance(5) ? rng.between(10, 400) : 0, rng.chance(8) ? rng.between(10, 900) : 0,
                      rng.chance(4) ? rng.between(1, 90) : 0, rng.chance(5) ? rng.between(5, 60) : 0});
            // About 70% own one or two buildings and the rest none, so Pag2 ends with roughly
            // 21,000 rows.
            const int buildings = rng.chance(70) ? rng.between(1, 2) : 0;
            for (int b = 0; b < buildings; ++b) {
                ++idclad;
                // A shop gets TIPC N and a VALOAREN from 50,000 to 900,000; any other building
                // gets R and 0. ZONA is one letter A..D and DATAEVAL one of two fixed dates.
                const bool shop = legal || rng.chance(10);
                db->exec(
                    "INSERT INTO Pag2 (IDGOS, IDCLAD, IDMANUAL, MIXTA, APT8, TIPC, ACTAGR, DATAEVAL, VALOAREN, "
                    "DESTINATIE, ZONA, RANG, SUPRAFD, ANUL, CODMAT, CUUTIL, VALOAREJR, DATAIN, DATAVANZ, DATAOUT) "
                    "VALUES (?, ?, ?, '', 'NU', ?, 'NU', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '2010-05-01', '1900-01-01', "
                    "'1900-01-01')",
                    {i, idclad, idclad, shop ? "N" : "R", rng.chance(50) ? "2021-03-01" : "2000-01-01",
                     shop ? double(rng.between(50000, 900000)) : 0.0, rng.between(1, 2),
                     std::string(1, char('A' + rng.below(4))), rng.between(2, 4), double(rng.between(20, 250)),
                     rng.between(1950, 2020), rng.below(2), rng.chance(60) ? "DA" : "NU"});
            }
        }
        tx.commit();
    }

    // Sets a handful of rate cells and leaves every other cell at its AssessmentSettings default;
    // for example row 0 of outside gets 40, 37, 35, 30 and 30 in its five columns.
    assessment::AssessmentSettings settings() const
    {
        assessment::AssessmentSettings s;
        const int arable[5] = {40, 37, 35, 30, 30};
        for (int x = 0; x < 5; ++x)
            s.land.outside[0][x] = arable[x];
        s.land.outside[1][1] = 20;
        s.land.outside[6][3] = 6;
        s.land.yards[0] = base::Decimal::fromUnits(3500); // 0.35 lei / m2
        // Same unit scale as the line above: 3000 units is 0.30 lei per m2.
        s.land.yards[1] = base::Decimal::fromUnits(3000);
        s.land.inside[0][0] = 30;
        s.land.inside[4][1] = 45;
        s.vehicles.autoRate[2] = 75;
        s.vehicles.autoRate[4] = 100;
        s.vehicles.autoRate[10] = 30;
        s.vehicles.autoRate[13] = 20;
        s.otherTaxes[1] = 25;
        s.otherTaxes[2] = 12;
        return s;
    }
};

// Function-local static: built on the first call and destroyed at program exit, which removes its
// folder.
AssessmentWorld& world()
{
    static AssessmentWorld w;
    return w;
}

// One run of "Adauga toate Localitatile la plata" over the whole register.
void runWholeRegister(benchmark::State& state)
{
    // Called before the timed loop, so generating the register is never part of the measured time.
    AssessmentWorld& w = world();
    ui::ScriptedInteraction scripted;
    // Installs scripted as the interaction while this function runs; its recorded progress steps
    // are read after the run.
    ui::ScopedInteraction scope(scripted);
    assessment::YearlyDebts debts(*w.db, *w.counters, w.settings());
    std::optional<assessment::YearlyDebts::RunResult> result;
    for (auto _ : state) {
        // The answer is queued before each call, so the confirmation the command asks with this
        // text is answered yes without a user.
        scripted.answerMessage(ui::ReplyDa, QStringLiteral("Doriti sa adaugati toate pozitiile la plata?"));
        result = assessment::AddAllPlata(debts, w.ids, QString(), {});
    }
    // Counters are reported only when a result came back with no error and all 20,000 taxpayers
    // accepted.
    if (!result || !result->error.isEmpty() || result->accepted != kTaxpayers) {
        state.SkipWithError(result ? ("not every taxpayer was assessed: " + result->error.toStdString()).c_str()
                                   : "the run did not start");
        return;
    }
    state.counters["taxpayers"] = result->accepted;
    state.counters["progress_steps"] = scripted.scriptedProgress().steps();
    // With a single iteration these counts are the rows present after the timed run.
    state.counters["Datorii_rows"] = double(w.db->scalar("SELECT COUNT(*) FROM Datorii").toInt());
    state.counters["SoldCalc_rows"] = double(w.db->scalar("SELECT COUNT(*) FROM SoldCalc").toInt());
}

// One iteration only, timed in seconds by wall clock.
void BM_AssessWholeRegisterFirstRun(benchmark::State& state) { runWholeRegister(state); }
BENCHMARK(BM_AssessWholeRegisterFirstRun)
    ->Name("assessment/whole_register_first_run")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The same run again: every row is found and nothing changes.
void BM_AssessWholeRegisterAgain(benchmark::State& state) { runWholeRegister(state); }
// Registered after the first run and sharing its world, so it runs over the rows that run created.
BENCHMARK(BM_AssessWholeRegisterAgain)
    ->Name("assessment/whole_register_again")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
