// Every list of `lirma-cli list` on the demo commune of 20,000 taxpayers (LIRMA_LIST_SIZES to change
// it), each a whole run of the command as an administrator or a script would start it: the session
// opened, the list computed and its workbook written. The commune is the one the flow benchmarks cache
// (LIRMA_FLOW_CACHE, default <temp>/lirma-flow-cache), made by `lirma-cli demo` when missing.
//
//   build/bench/lirma-bench --benchmark_filter=BM_List
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kSeed = 1;

// The names of `lirma-cli list --help`, each with the arguments it needs.
const std::vector<std::pair<const char*, QStringList>>& listNames()
{
    static const std::vector<std::pair<const char*, QStringList>> names = {
        {"ramasite", {}},
        {"plusuri", {}},
        {"ramasite-adresa", {}},
        {"incasat-detaliata", {"--credits", "--zero"}},
        {"incasat-rezumat", {}},
        {"incasat-conturi", {}},
        {"grad-colectare", {}},
        {"plusuri-conturi", {}},
        {"situatie-analitica", {}},
        {"incasari-ramasite", {}},
        {"chitante-incasator", {}},
        {"conturi-incasatori", {}},
        {"conturi-totaluri", {"--transfers"}},
        {"borderou", {"--doc", "BD", "0"}},
        {"borderou-centralizator", {}},
        {"borderouri-cumulate", {}},
        {"scutiri", {}},
        {"terenuri", {}},
        {"partizi-cumulat", {}},
        {"neevaluate-fizice", {}},
        {"neevaluate-juridice", {}},
    };
    return names;
}

QString cliPath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).absolutePath() + QStringLiteral("/../tools/lirma-cli");
}

int runCli(const QStringList& args, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LIRMA_HOME"), home);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(cliPath(), args);
    if (!p.waitForFinished(-1))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString communeOf(int taxpayers)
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
    std::fprintf(stderr, "lists: making the demo commune of %d taxpayers in %s\n", taxpayers, qPrintable(home));
    if (runCli({"--data", fresh + "/Data", "demo", "--taxpayers", QString::number(taxpayers), "--seed",
                QString::number(kSeed)},
               fresh) != 0)
        throw std::runtime_error("lists: lirma-cli demo failed");
    if (!QDir().rename(fresh, home))
        throw std::runtime_error("lists: cannot move the commune into the cache");
    return home;
}

void BM_List(benchmark::State& state)
{
    const auto& [name, extra] = listNames()[size_t(state.range(0))];
    state.SetLabel(name);
    const QString home = communeOf(int(state.range(1)));
    QTemporaryDir out;
    // The lists only read the data folder: they run on the cached commune itself.
    const QStringList args = QStringList{"--data", home + "/Data", "list", name} + extra +
                             QStringList{"--out", out.filePath(QStringLiteral("list.xlsx"))};
    for (auto _ : state)
        if (runCli(args, out.path()) != 0) {
            state.SkipWithError(name);
            break;
        }
}

void listArguments(benchmark::internal::Benchmark* b)
{
    QStringList sizes = qEnvironmentVariable("LIRMA_LIST_SIZES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (sizes.isEmpty())
        sizes << QStringLiteral("20000");
    for (const QString& size : sizes)
        for (int i = 0; i < int(listNames().size()); ++i)
            b->Args({i, size.trimmed().toInt()});
}

BENCHMARK(BM_List)->Apply(listArguments)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
