// The cashier's day on a generated commune of 20,000 taxpayers (register and levies from
// commune_data, four yearly balance rows each, debits for some): building the debtor list,
// one keystroke in the name filter (the list query alone and the search window's whole
// rebuild), opening one taxpayer (CalcOm: reading his rows and ComputeBalance), and storing a
// payment (collections::Pay, durable commit included).
// Targets: list < 1 s, keystroke < 100 ms, opening < 50 ms, storing < 100 ms.
//
//   lirma-bench --benchmark_filter=Collections
#include "commune_data.h"
#include "gui_application.h"

#include "collections/balance_store.h"
#include "collections/debtor_search.h"
#include "collections/payment_store.h"
#include "collections/ui/tavansatsearch.h"
#include "core/activity_log.h"
#include "core/admin_values.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/base/edition.h"
#include "platform/ui/scripted_interaction.h"

#include <QDir>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <unistd.h>

using namespace lirma;

namespace {

// Register size; generateCommune is also asked for five times as many Datorii rows, 100,000.
constexpr int kTaxpayers = 20000;

// One data folder per process, built on the first world() call and shared by every benchmark here;
// the payment benchmark changes the balances the others read, and it is registered last.
struct CollectionsWorld {
    QString program;
    base::Folders folders;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Settings> settings;
    std::unique_ptr<db::Counters> counters;
    std::unique_ptr<core::ActivityLog> log;
    core::AdminValues admin;
    std::vector<int64_t> debtors; // taxpayers with something to pay
    // Kept in the world across repeated runs of the payment benchmark, so each run moves on to
    // further debtors instead of starting again from the first.
    size_t nextPayer = 0;

    CollectionsWorld()
    {
        // The process id keeps parallel bench processes apart; removeRecursively clears what an
        // earlier process with the same id left.
        program = QDir::tempPath() + "/lirma-collections-bench-" + QString::number(::getpid());
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        folders = base::Folders::ForProgram(program);
        folders.createMissing();
        db = std::make_unique<storage::Database>(folders.data.toStdString());
        db->registerFolder(folders.temp.toStdString(), true);
        // Counters are built before CreateMissingTables, whose id callback calls NextId on them.
        counters = std::make_unique<db::Counters>(db::settingsPathIn(folders.data));
        db::CreateMissingTables(*db, {}, [this] { return counters->NextId(db::keys::IDCOD).toLongLong(); });
        settings = std::make_unique<db::Settings>(db::Settings::inFolders(folders.data, folders.data));
        // ANA's SERIA and CHIT values are written before any payment; ANA is also the name the
        // activity log reports and the user of every PaymentRequest below.
        settings->WriteSetting("ANA", "SERIA", "AB");
        settings->WriteSetting("ANA", "CHIT", "1");
        log = std::make_unique<core::ActivityLog>(*db, folders, [] { return QStringLiteral("ANA"); });
        fill();
    }
    ~CollectionsWorld()
    {
        // The log is built on *db, so it is released before the database, and both before their
        // folder is removed.
        log.reset();
        db.reset();
        QDir(program).removeRecursively();
    }

    // Names each column so rows bind in column-list order: columns "IDGOS DECIMAL(10,0), SATUL
    // CHAR(32)" in table Gospodar give "INSERT INTO Gospodar (IDGOS, SATUL) VALUES (?, ?)".
    static std::string insertInto(const bench::TableData& t)
    {
        std::string names, marks;
        for (const auto& f : storage::parseColumnList(t.columns)) {
            names += (names.empty() ? "" : ", ") + f.name;
            marks += marks.empty() ? "?" : ", ?";
        }
        return "INSERT INTO " + t.name + " (" + names + ") VALUES (" + marks + ")";
    }

    void fill()
    {
        // Fixed seed, so every run measures the same 20,000 taxpayers and 100,000 Datorii rows.
        const bench::Commune commune = bench::generateCommune(20241211, kTaxpayers, kTaxpayers * 5);
        bench::Rng rng(77);
        // Starts from the commune's group names; the yearly groups are added in the loop, so CodCL
        // below gets a row for each GRUPA that the generated Datorii and SoldCalc rows use.
        std::set<std::string> groups(commune.groups.begin(), commune.groups.end());
        // One transaction for every insert; the debtor query below runs only after its commit.
        storage::Transaction tx(*db);
        const std::string gospodar = insertInto(commune.gospodar);
        for (const auto& row : commune.gospodar.rows)
            db->exec(gospodar, row);
        const std::string datorii = insertInto(commune.datorii);
        for (const auto& row : commune.datorii.rows)
            db->exec(datorii, row);
        int64_t idres = 0, iddeb = 0;
        // Only the first four names are used, so this list must hold at least four.
        const QStringList& yearly = base::ImpozitGroups();
        for (int id = 1; id <= kTaxpayers; ++id) {
            for (int g = 0; g < 4; ++g) {
                const std::string grupa = yearly[g].toStdString();
                groups.insert(grupa);
                const int suma = rng.between(0, 800);
                // REST equals SUMA for 60% of rows and otherwise lies between 0 and SUMA, so it
                // never exceeds it; REDUC is a tenth, e.g. SUMA 537 gives 53.
                const int rest = rng.chance(60) ? suma : rng.between(0, suma);
                // About 25% owe 1..2000, written to DATOR; of the rest about 5% get -1..-100,
                // written as a positive DEPOZ; all others 0. A dator of 40 gives DATOR 40, DEPOZ 0
                // and MAJOR 0..8.
                const int dator = rng.chance(25) ? rng.between(1, 2000) : (rng.chance(5) ? -rng.between(1, 100) : 0);
                db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, "
                         "DEPOZ, MAJOR, TIP) VALUES (?, ?, '', '', ?, ?, ?, ?, 0, ?, ?, ?, 'M')",
                         {++idres, id, grupa, suma, rest, suma / 10, dator > 0 ? dator : 0, dator < 0 ? -dator : 0,
                          dator > 0 ? rng.between(0, dator / 5) : 0});
            }
            // About one taxpayer in ten also gets a Debit row whose SUMAINI and SUMAC are the same
            // amount, 10..900.
            if (rng.chance(10)) {
                const int sumac = rng.between(10, 900);
                db->exec("INSERT INTO Debit (IDDEB, IDGOS, GRUPA, DOCJUS, NR, CATEG, DENUM, DINDATA, PENDATA, SUMAINI, "
                         "SUMAC) VALUES (?, ?, 'Impozit pe cladiri', 'BD', 3, 'Cumparare', 'Casa', '2024-03-15', "
                         "'2024-05-01', ?, ?)",
                         {++iddeb, id, sumac, sumac});
            }
        }
        // Every group has its budget classification code, as in a commune that works.
        db->exec("DELETE FROM CODCL");
        // CodCL ids come from this fixed base, not from counters->NextId(IDCOD).
        int64_t idcod = 100000;
        for (const std::string& g : groups)
            db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, '07020101', '07020102', 'A')",
                     {++idcod, g});
        tx.commit();
        // Taken from SoldCalc only: a taxpayer is listed when his REST sum is positive and none of
        // his rows has a DEPOZ.
        for (const auto& r :
             db->query("SELECT IDGOS FROM SoldCalc GROUP BY IDGOS HAVING SUM(REST) > 0 AND SUM(DEPOZ) = 0").rows)
            debtors.push_back(r[0].toInt());
    }
};

CollectionsWorld& world()
{
    static CollectionsWorld w;
    return w;
}

void BM_CollectionsDebtorList(benchmark::State& state)
{
    CollectionsWorld& w = world();
    // The list is rebuilt in full each iteration; Rows({}) afterwards counts what an empty filter
    // shows.
    collections::DebtorList list(*w.db, w.folders);
    for (auto _ : state)
        list.PrepareDebtorList();
    state.counters["rows"] = double(list.Rows({}).size());
}
BENCHMARK(BM_CollectionsDebtorList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The names a cashier types, one letter more at each keystroke.
const std::vector<QString> kTyped = {"P", "PO", "POP", "POPE", "POPES", "ION", "IONE", "IONES", "MARIA", "SC "};

void BM_CollectionsNameKeystrokeQuery(benchmark::State& state)
{
    CollectionsWorld& w = world();
    collections::DebtorList list(*w.db, w.folders);
    // Prepared once outside the timed loop, so only the filtered query is timed; the names cycle
    // through kTyped.
    list.PrepareDebtorList();
    size_t i = 0, shown = 0;
    for (auto _ : state) {
        collections::DebtorFilter f;
        f.name = kTyped[i++ % kTyped.size()];
        shown += list.Rows(f).size();
    }
    // Average number of rows each keystroke returned.
    state.counters["rows_per_keystroke"] = double(shown) / double(state.iterations());
}
BENCHMARK(BM_CollectionsNameKeystrokeQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same keystroke in the search window: condition, query and the grid's rows replaced.
void BM_CollectionsNameKeystrokeWindow(benchmark::State& state)
{
    // A GUI application must exist before the search window's widgets are built.
    bench::EnsureGuiApplication();
    CollectionsWorld& w = world();
    ui::ScriptedInteraction scripted;
    // Any message the window raises goes to scripted while scope lives.
    ui::ScopedInteraction scope(scripted);
    collections::DebtorList list(*w.db, w.folders);
    list.PrepareDebtorList();
    collections::TAvansatSearch search(list, *w.settings);
    // Prepare runs before the line edit is used; setText then emits textChanged, which drives the
    // window's rebuild that each iteration times.
    search.Prepare();
    size_t i = 0;
    for (auto _ : state)
        search.NumeEd()->setText(kTyped[i++ % kTyped.size()]);
}
BENCHMARK(BM_CollectionsNameKeystrokeWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CollectionsOpenTaxpayer(benchmark::State& state)
{
    CollectionsWorld& w = world();
    size_t i = 0;
    int64_t total = 0;
    for (auto _ : state) {
        // Multiplying by 7919 scatters consecutive iterations over the list: with 5,000 debtors,
        // iterations 0, 1 and 2 open indices 0, 2919 and 838.
        const int64_t id = w.debtors[(i++ * 7919) % w.debtors.size()];
        const auto calc = collections::CalcOm(*w.db, *w.settings, id, QDate(2024, 6, 20));
        // A missing result adds 0; DoNotOptimize keeps the sum, and with it the calls, from being
        // dropped.
        total += calc ? calc->balance.total : 0;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_CollectionsOpenTaxpayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CollectionsStorePayment(benchmark::State& state)
{
    CollectionsWorld& w = world();
    int64_t stored = 0, other = 0;
    for (auto _ : state) {
        // Every payment is a new taxpayer's whole debt.
        const int64_t id = w.debtors[(w.nextPayer++ * 104729) % w.debtors.size()];
        collections::PaymentRequest request;
        request.user = "ANA";
        request.badge = "L-1";
        const auto result = collections::Pay(*w.db, *w.counters, *w.settings, w.admin, w.log.get(), id,
                                             QDate(2024, 6, 20), true, {}, request);
        // Any outcome other than Stored, or no result at all, counts as not stored; the first such
        // result's message becomes the label.
        if (result && result->outcome == collections::PaymentOutcome::Stored)
            ++stored;
        else {
            if (other == 0 && result)
                state.SetLabel(result->message.toStdString());
            ++other;
        }
    }
    state.counters["stored"] = double(stored);
    state.counters["not_stored"] = double(other);
}
BENCHMARK(BM_CollectionsStorePayment)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
