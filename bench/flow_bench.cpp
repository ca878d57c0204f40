// Whole-flow benchmarks on demo communes of 2,000, 20,000 and 100,000 taxpayers, made by
// `lirma-cli demo` through the system's own operations. Each commune is made once into a cache
// folder (LIRMA_FLOW_CACHE, default <temp>/lirma-flow-cache) and copied into a work folder per run,
// since storing payments and the maintenance change it.
//
//   bench/flow-table                 every size, the table of medians
//   LIRMA_FLOW_SIZES=2000 bench/flow-table
//
// Start-up runs `lirma-cli init` (the start-up sequence without windows) as a process, so its
// figure includes starting the process; a maintenance day is made by clearing LASTPACK first.
#include "collections/balance_store.h"
#include "collections/debtor_search.h"
#include "collections/payment_store.h"
#include "collections/receipt_print.h"
#include "cashregister/cash_register.h"
#include "assessment/yearly_debts.h"
#include "core/activity_log.h"
#include "core/admin_settings.h"
#include "core/admin_values.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "maintenance/backup.h"
#include "platform/base/edition.h"
#include "platform/base/files.h"
#include "platform/storage/io_counters.h"
#include "platform/storage/storage.h"
#include "register/village_taxes.h"
#include "demo/demo_commune.h"
#include "registers/rol_register.h"

#include "gui_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace lirma;

namespace {

constexpr int kSizes[] = {2000, 20000, 100000};
constexpr int kSeed = 1;

QString cliPath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).absolutePath() + QStringLiteral("/../tools/lirma-cli");
}

bool sizeWanted(int taxpayers)
{
    const QString sizes = qEnvironmentVariable("LIRMA_FLOW_SIZES");
    if (sizes.isEmpty())
        return true;
    for (const QString& s : sizes.split(QLatin1Char(',')))
        if (s.trimmed().toInt() == taxpayers)
            return true;
    return false;
}

// What a run read from the data folder per iteration, in kB: on a network share the bytes read
// are the slow part. Counted from here to the end of the benchmark's function.
class IoMeter {
public:
    explicit IoMeter(benchmark::State& state) : state_(state) { storage::ResetIo(); }
    ~IoMeter()
    {
        const double runs = double(std::max<int64_t>(1, state_.iterations()));
        state_.counters["read_kB"] = double(storage::IoTotal().bytesRead) / 1024.0 / runs;
    }

private:
    benchmark::State& state_;
};

int runCli(const QStringList& args, const QString& home, QString* err = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LIRMA_HOME"), home);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(err ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    p.start(cliPath(), args);
    if (!p.waitForFinished(-1))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The cached commune of this size, made when missing (made beside and renamed, so a stopped run
// leaves no half commune behind).
QString cachedCommune(int taxpayers)
{
    QString cache = qEnvironmentVariable("LIRMA_FLOW_CACHE");
    if (cache.isEmpty())
        cache = QDir::tempPath() + QStringLiteral("/lirma-flow-cache");
    const QString home = cache + QStringLiteral("/demo-%1-seed%2").arg(taxpayers).arg(kSeed);
    if (QFileInfo::exists(home + QStringLiteral("/Data")))
        return home;
    const QString fresh = home + QStringLiteral(".new");
    QDir(fresh).removeRecursively();
    QDir().mkpath(fresh + QStringLiteral("/Data"));
    std::fprintf(stderr, "flow: making the demo commune of %d taxpayers in %s\n", taxpayers, qPrintable(home));
    if (runCli({"--data", fresh + "/Data", "demo", "--taxpayers", QString::number(taxpayers), "--seed",
                QString::number(kSeed)},
               fresh) != 0)
        throw std::runtime_error("flow: lirma-cli demo failed");
    if (!QDir().rename(fresh, home))
        throw std::runtime_error("flow: cannot move the commune into the cache");
    return home;
}

// A work copy of the cached commune's data folder, with the system's objects over it.
struct FlowWorld {
    int taxpayers = 0;
    QString home;
    base::Folders folders;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Settings> settings;
    std::unique_ptr<db::Counters> counters;
    std::unique_ptr<core::ActivityLog> log;
    core::AdminValues admin;
    std::vector<int64_t> ids;
    std::vector<int64_t> debtors;
    size_t nextPayer = 0;

    explicit FlowWorld(int n) : taxpayers(n)
    {
        const QString cached = cachedCommune(n);
        home = QDir::tempPath() + QStringLiteral("/lirma-flow-%1-%2").arg(::getpid()).arg(n);
        QDir(home).removeRecursively();
        fs::create_directories(home.toStdString());
        fs::copy((cached + "/Data").toStdString(), (home + "/Data").toStdString(), fs::copy_options::recursive);
        folders = base::Folders::ForProgram(home);
        folders.createMissing();
        open();
    }
    ~FlowWorld()
    {
        close();
        QDir(home).removeRecursively();
    }
    void open()
    {
        db = std::make_unique<storage::Database>(folders.data.toStdString());
        db->registerFolder(folders.temp.toStdString(), true);
        settings = std::make_unique<db::Settings>(db::Settings::inFolders(folders.data, folders.data));
        counters = std::make_unique<db::Counters>(db::settingsPathIn(folders.data));
        log = std::make_unique<core::ActivityLog>(*db, folders, [] { return QStringLiteral("MARIA"); });
        core::AdminSettings(admin, *db, *settings).Load(QStringLiteral("MARIA"));
        ids.clear();
        for (const auto& r : db->query("SELECT IDGOS FROM Gospodar ORDER BY IDGOS").rows)
            ids.push_back(r[0].toInt());
        debtors.clear();
        for (const auto& r : db->query("SELECT IDGOS FROM SoldCalc WHERE REST > 0 GROUP BY IDGOS").rows)
            debtors.push_back(r[0].toInt());
    }
    void close()
    {
        log.reset();
        db.reset();
    }
};

std::map<int, std::unique_ptr<FlowWorld>>& worlds()
{
    static std::map<int, std::unique_ptr<FlowWorld>> w;
    return w;
}

FlowWorld& world(int n)
{
    auto& w = worlds()[n];
    if (!w)
        w = std::make_unique<FlowWorld>(n);
    return *w;
}

void startup(benchmark::State& state, bool maintenance)
{
    FlowWorld& w = world(int(state.range(0)));
    w.close(); // the start-up opens the folder itself
    QString err;
    if (runCli({"--data", w.folders.data, "init"}, w.home, &err) != 0) // today's maintenance done
        state.SkipWithError(qPrintable(err));
    // The start-up runs in its own process, which reports what it read through LIRMA_IO_REPORT.
    const QString ioReport = w.home + QStringLiteral("/io-report.txt");
    qputenv("LIRMA_IO_REPORT", ioReport.toLocal8Bit());
    double readBytes = 0;
    for (auto _ : state) {
        if (maintenance) {
            state.PauseTiming();
            db::Settings(db::Settings::inFolders(w.folders.data, w.folders.data)).write(db::keys::LASTPACK, QString());
            state.ResumeTiming();
        }
        if (runCli({"--data", w.folders.data, "init"}, w.home, &err) != 0) {
            state.SkipWithError(qPrintable(err));
            break;
        }
        QFile report(ioReport);
        if (report.open(QIODevice::ReadOnly))
            readBytes += QString::fromLatin1(report.readAll()).section(QLatin1Char(' '), 1, 1).toDouble();
    }
    qunsetenv("LIRMA_IO_REPORT");
    state.counters["read_kB"] = readBytes / 1024.0 / double(std::max<int64_t>(1, state.iterations()));
    w.open();
}

void BM_StartupOrdinaryDay(benchmark::State& state) { startup(state, false); }
void BM_StartupMaintenanceDay(benchmark::State& state) { startup(state, true); }

void BM_AssessWholeRegister(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    assessment::YearlyDebts debts(*w.db, *w.counters, assessment::AssessmentSettings::Load(w.admin, *w.settings));
    const IoMeter io(state);
    for (auto _ : state) {
        const auto result = debts.AssessAll(w.ids);
        if (!result.error.isEmpty())
            state.SkipWithError(qPrintable(result.error));
    }
}

void BM_DebtorList(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    collections::DebtorList list(*w.db, w.folders);
    const IoMeter io(state);
    for (auto _ : state)
        list.PrepareDebtorList();
    state.counters["rows"] = double(list.Rows({}).size());
}

// One keystroke in the debtor search's name filter: one more letter of a name.
void BM_Keystroke(benchmark::State& state)
{
    static const QString typed[] = {"P", "PO", "POP", "POPE", "POPES", "I", "IO", "ION", "M", "MA", "MAR"};
    FlowWorld& w = world(int(state.range(0)));
    collections::DebtorList list(*w.db, w.folders);
    list.PrepareDebtorList();
    size_t i = 0, shown = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        collections::DebtorFilter f;
        f.name = typed[i++ % std::size(typed)];
        shown += list.Rows(f).size();
    }
    state.counters["rows_per_keystroke"] = double(shown) / double(std::max<int64_t>(1, state.iterations()));
}

void BM_OpenTaxpayer(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    size_t i = 0;
    int64_t total = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        const int64_t id = w.ids[(i++ * 7919) % w.ids.size()];
        const auto calc = collections::CalcOm(*w.db, *w.settings, id, QDate(2024, 12, 20));
        total += calc ? calc->balance.total : 0;
    }
    benchmark::DoNotOptimize(total);
}

void BM_StorePayment(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    int64_t stored = 0, other = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        if (w.debtors.empty())
            break;
        const int64_t id = w.debtors[(w.nextPayer++ * 104729) % w.debtors.size()];
        collections::PaymentRequest request;
        request.user = QStringLiteral("MARIA");
        request.badge = QStringLiteral("L-MAR");
        request.documentDate = QDate(2024, 12, 20);
        const auto r = collections::Pay(*w.db, *w.counters, *w.settings, w.admin, w.log.get(), id, QDate(2024, 12, 20),
                                        true, {}, request);
        (r && r->outcome == collections::PaymentOutcome::Stored) ? ++stored : ++other;
    }
    state.counters["stored"] = double(stored);
    state.counters["not_stored"] = double(other);
}

// The printed form of a stored receipt into a PDF file, as `lirma-cli receipt` makes it.
void BM_ReceiptPdf(benchmark::State& state)
{
    bench::EnsureGuiApplication();
    FlowWorld& w = world(int(state.range(0)));
    std::vector<int64_t> receipts;
    for (const auto& r : w.db->query("SELECT DISTINCT IDCHIT FROM Chitante WHERE TIP = 'C' ORDER BY IDCHIT").rows)
        receipts.push_back(r[0].toInt());
    if (receipts.empty()) {
        state.SkipWithError("no receipts");
        return;
    }
    const QString pdf = w.home + QStringLiteral("/receipt.pdf");
    size_t i = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        QString error;
        if (!collections::WriteReceiptPdf(*w.db, w.admin, receipts[(i++ * 7919) % receipts.size()], pdf, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}

// The cash register of the busiest day: opened (the daily summaries made afresh) and the day shown.
void BM_CashRegisterBusyDay(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const auto busiest = w.db->query("SELECT DATAI, COUNT(DISTINCT IDCHIT) FROM Chitante GROUP BY DATAI "
                                     "ORDER BY COUNT(DISTINCT IDCHIT) DESC, DATAI");
    if (busiest.empty()) {
        state.SkipWithError("no receipts");
        return;
    }
    const QDate day = QDate::fromString(QString::fromStdString(busiest.rows[0][0].toText()), Qt::ISODate);
    int64_t lines = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        cashregister::CashRegister reg(*w.db, *w.counters, w.folders);
        if (!reg.Open()) {
            state.SkipWithError("the cash register cannot be opened");
            break;
        }
        lines += int64_t(reg.Day(day, QString()).lines.size());
    }
    state.counters["receipts_that_day"] = double(busiest.rows[0][1].toInt());
}

// Packing the biggest tables, as the maintenance day does.
void BM_PackTables(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const IoMeter io(state);
    for (auto _ : state)
        for (const char* t : {"Gospodar", "Datorii", "SoldCalc", "Chitante"})
            w.db->packTable(t);
}

// "Adauga o taxa la to&ata localitatea" for every village, so every taxpayer of the commune gets the
// levy (one transaction per village). The rows are deleted between runs, outside the timing.
void BM_VillageLevyEveryVillage(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    std::vector<QString> villages;
    for (const auto& r : w.db->query("SELECT DISTINCT SATUL FROM Gospodar ORDER BY SATUL").rows)
        villages.push_back(QString::fromStdString(r[0].toText()));
    reg::VillageTaxes taxes(*w.db, *w.counters, *w.settings,
                            [&w](const QString& rol, const QString& action) { w.log->LogAction(rol, action); });
    const QString tax = taxes.LevyTaxes().value(0);
    int64_t rows = 0;
    const IoMeter io(state);
    for (auto _ : state) {
        std::vector<assessment::IdRange> added;
        for (const QString& village : villages) {
            reg::VillageLevyOptions o;
            o.village = village;
            o.tax = tax;
            o.value = base::Decimal(25);
            o.date = QDate(base::edition::FiscalYear, 6, 1);
            const auto r = taxes.AddLevy(o, QDate(base::edition::FiscalYear, 6, 15));
            rows += r.rows;
            added.push_back(r.ids);
        }
        state.PauseTiming();
        storage::Transaction tx(*w.db);
        for (const auto& ids : added)
            w.db->exec("DELETE FROM Datorii WHERE IDDAT >= ? AND IDDAT <= ?", {ids.first, ids.last});
        tx.commit();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

// The whole data folder saved into an archive, as the backup window and the closing do.
void BM_Backup(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const QString archive = w.home + QStringLiteral("/salvare.l24");
    const IoMeter io(state);
    for (auto _ : state) {
        const maintenance::BackupResult r = maintenance::CreateArchive(*w.db, w.folders, archive);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    state.counters["archive_MB"] = double(QFileInfo(archive).size()) / 1e6;
}

// The archive restored over the data folder (checked whole first, swapped in under the lock).
void BM_Restore(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const QString archive = w.home + QStringLiteral("/salvare.l24");
    if (!maintenance::CreateArchive(*w.db, w.folders, archive).ok()) {
        state.SkipWithError("no archive");
        return;
    }
    const IoMeter io(state);
    for (auto _ : state) {
        const maintenance::RestoreResult r = maintenance::RestoreArchive(*w.db, w.folders, archive);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
}

// The next year's database made from this commune (`lirma-cli newyear`, a process: its start-up
// steps on the new folder included).
void BM_NewYearImport(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const QString next = w.home + QStringLiteral("/next");
    const IoMeter io(state);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(next).removeRecursively();
        QDir().mkpath(next + QStringLiteral("/Data"));
        state.ResumeTiming();
        QString err;
        if (runCli({"--data", next + "/Data", "--year", QString::number(base::edition::FiscalYear + 1), "newyear",
                    "--from", w.folders.data},
                   next, &err) != 0) {
            state.SkipWithError(qPrintable(err));
            break;
        }
    }
    QDir(next).removeRecursively();
}

// "Registrul de ROL" of the whole commune: every taxpayer's page, as PDF (one taxpayer per page)
// and as one workbook.
void BM_RolRegisterPdf(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(*w.db, {});
    const QString pdf = w.home + QStringLiteral("/rol.pdf");
    bench::EnsureGuiApplication();
    for (auto _ : state) {
        if (!registers::RolRegisterJob(*w.db, taxpayers, base::edition::FiscalYear, QDate(2024, 12, 31))
                 .writePdf(pdf)) {
            state.SkipWithError("the register PDF was not written");
            break;
        }
    }
    state.counters["pages"] = double(taxpayers.size());
    state.counters["PDF_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

void BM_RolRegisterXlsx(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(*w.db, {});
    const QString xlsx = w.home + QStringLiteral("/rol.xlsx");
    for (auto _ : state) {
        if (!registers::WriteRolRegisterWorkbook(*w.db, taxpayers, base::edition::FiscalYear, QDate(2024, 12, 31), xlsx,
                                                 {})) {
            state.SkipWithError("the register workbook was not written");
            break;
        }
    }
    state.counters["workbook_MB"] = double(QFileInfo(xlsx).size()) / 1e6;
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes)
        if (sizeWanted(n))
            b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Slow operations run a fixed few times; the quick ones long enough for a stable median.
// Payment notices for the largest village (lirma-cli notices: a balance per taxpayer, the register
// rows and one page of the workbook per notice); the process start is included.
void BM_NoticesVillage(benchmark::State& state)
{
    FlowWorld& w = world(int(state.range(0)));
    const storage::ResultSet villages =
        w.db->query("SELECT SATUL, COUNT(*) AS N FROM Gospodar GROUP BY SATUL ORDER BY N DESC");
    const QString village = QString::fromStdString(villages.rows.at(0)[0].toText());
    state.counters["taxpayers"] = double(villages.rows.at(0)[1].toInt());
    const QString user = demo::DemoUsers()[1].name; // the operator
    w.close();
    for (auto _ : state) {
        QString err;
        if (runCli({"--data", w.folders.data, "notices", "--user", user, "--village", village, "--date", "15.12.2024",
                    "--out", w.home + "/notices.xlsx"},
                   w.home, &err) != 0) {
            state.SkipWithError(qPrintable(err));
            break;
        }
    }
    w.open();
    state.counters["notices"] = double(w.db->scalar("SELECT COUNT(*) FROM Instiintari").toInt()) / double(state.iterations());
}

BENCHMARK(BM_StartupOrdinaryDay)->Name("flow/startup_ordinary_day")->Apply(sizes)->Iterations(5);
BENCHMARK(BM_StartupMaintenanceDay)->Name("flow/startup_maintenance_day")->Apply(sizes)->Iterations(3);
BENCHMARK(BM_AssessWholeRegister)->Name("flow/assess_whole_register")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_DebtorList)->Name("flow/debtor_list")->Apply(sizes)->Iterations(5);
BENCHMARK(BM_Keystroke)->Name("flow/keystroke")->Apply(sizes)->Iterations(30);
BENCHMARK(BM_OpenTaxpayer)->Name("flow/open_taxpayer")->Apply(sizes)->Iterations(50);
BENCHMARK(BM_StorePayment)->Name("flow/store_payment")->Apply(sizes)->Iterations(30);
BENCHMARK(BM_ReceiptPdf)->Name("flow/receipt_pdf")->Apply(sizes)->Iterations(20);
BENCHMARK(BM_CashRegisterBusyDay)->Name("flow/cash_register_busy_day")->Apply(sizes)->Iterations(5);
BENCHMARK(BM_NoticesVillage)->Name("flow/notices_village")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_VillageLevyEveryVillage)->Name("flow/village_levy_every_village")->Apply(sizes)->Iterations(3);
BENCHMARK(BM_PackTables)->Name("flow/pack_tables")->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Backup)->Name("flow/backup")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_Restore)->Name("flow/restore")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_NewYearImport)->Name("flow/new_year_import")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_RolRegisterPdf)->Name("flow/rol_register_pdf")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_RolRegisterXlsx)->Name("flow/rol_register_xlsx")->Apply(sizes)->Iterations(1);

} // namespace
