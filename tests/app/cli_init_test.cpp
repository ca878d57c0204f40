// `lirma-cli --data DIR init`, run as the administrator runs it.
#include "db/catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one CLI run: the exit code (-1 when the process did not exit normally), standard
// output split into non-empty lines, and standard error as one string.
struct CliRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

CliRun init(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral(LIRMA_CLI_PATH), {"--data", folder, "init"});
    // Waits up to 60 seconds; a timeout fails the test, but the output read so far is still
    // returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList linesStarting(const QStringList& lines, const QString& prefix)
{
    // The lines keep their order, so comparing with CreationOrder also checks the order of
    // creation.
    QStringList found;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            found.push_back(l);
    return found;
}

} // namespace

TEST(CliInit, PreparesAnEmptyFolderThenFindsNothingToDo)
{
    QTemporaryDir root;
    const QString folder = root.filePath("Data");

    const CliRun first = init(folder);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.isEmpty());
    QStringList expected;
    for (const std::string& file : lirma::db::CreationOrder())
        expected.push_back("created " + QString::fromStdString(file));
    EXPECT_EQ(linesStarting(first.out, "created "), expected);
    // IDCOD at 13 follows the 12 seeded CODCL rows, and the other nine counters start at 1, which
    // makes ten counter lines.
    EXPECT_TRUE(first.out.contains("seeded CODCL.dbf with 12 rows"));
    EXPECT_TRUE(first.out.front().startsWith("maintenance day "));
    EXPECT_TRUE(first.out.contains("packed Datorii.dbf"));
    EXPECT_TRUE(first.out.contains("stamped VER23 1.0029"));
    EXPECT_TRUE(first.out.contains("counter IDCOD 13"));
    EXPECT_TRUE(first.out.contains("counter IDGOS 1"));
    EXPECT_EQ(linesStarting(first.out, "counter ").size(), 10);

    // A second run on the same day finds no maintenance to do and creates or packs nothing, yet it
    // still reports all ten counters.
    const CliRun second = init(folder);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.front().startsWith("not a maintenance day"));
    EXPECT_TRUE(linesStarting(second.out, "created ").isEmpty());
    EXPECT_TRUE(linesStarting(second.out, "packed ").isEmpty());
    EXPECT_EQ(linesStarting(second.out, "counter ").size(), 10);
}

TEST(CliInit, FailuresExitWithOneLine)
{
    QTemporaryDir root;
    // A data folder under a plain file cannot be made.
    QFile plain(root.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The folder would have to be made under a plain file, so the run must fail with exit code 1.
    const CliRun impossible = init(root.filePath("plain/Data"));
    EXPECT_EQ(impossible.exitCode, 1);
    EXPECT_TRUE(impossible.err.startsWith("lirma-cli: "));
    // Exactly one newline: the failure is reported as a single line on standard error.
    EXPECT_EQ(impossible.err.count('\n'), 1);

    // A damaged Datorii.dbf: the rest is done and reported, and the run fails.
    const QString folder = root.filePath("Data");
    ASSERT_EQ(init(folder).exitCode, 0);
    QFile datorii(folder + "/Datorii.dbf");
    ASSERT_TRUE(datorii.open(QIODevice::ReadWrite));
    // Cutting Datorii.dbf down to 10 bytes leaves a file that the pack cannot read.
    ASSERT_TRUE(datorii.resize(10));
    datorii.close();
    ASSERT_TRUE(QFile::remove(folder + "/Lirma.set")); // a maintenance day again
    const CliRun damaged = init(folder);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith("lirma-cli: init: packing Datorii.dbf failed")) << damaged.err.toStdString();
    EXPECT_EQ(damaged.err.count('\n'), 1);
    // The maintenance after it still ran.
    EXPECT_TRUE(damaged.out.contains("packed Pag8.dbf"));
    EXPECT_TRUE(damaged.out.contains("packed CONFIRM.dbf"));
}

// A settings file that lost its content is damage, not a first start: init stops naming the file
// and leaves it as it is, instead of starting every counter and receipt book again from 1.
TEST(CliInit, DamagedSettingsFileStopsIt)
{
    // A linear congruential sequence seeded with 7 gives the same 3072 bytes on every run; each
    // byte is the top byte of the state.
    QByteArray random(3072, Qt::Uninitialized);
    quint32 x = 7;
    for (char& c : random) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    // Both arbitrary content and an empty file must be treated as damage.
    for (const QByteArray& damaged : {random, QByteArray()}) {
        SCOPED_TRACE(damaged.size());
        QTemporaryDir root;
        const QString folder = root.filePath("Data");
        ASSERT_EQ(init(folder).exitCode, 0);
        const QString settings = folder + "/Lirma.set";
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(damaged), damaged.size());
        file.close();

        const CliRun run = init(folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith("lirma-cli: Fisierul de setari " + settings + " este deteriorat"))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
        // No counter lines: init stops before it reports any counters.
        EXPECT_TRUE(linesStarting(run.out, "counter ").isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The damaged file is left exactly as it was, byte for byte.
        EXPECT_EQ(file.readAll(), damaged);
    }
}
