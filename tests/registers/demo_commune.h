// A demo commune made by `lirma-cli demo` in a folder of its own, shared by the tests of a suite.
#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace lirma::test {

struct DemoCommune {
    QTemporaryDir dir;
    QString data;
    int exitCode = -1;
    QString err;
};

inline std::unique_ptr<DemoCommune> MakeDemoCommune(int taxpayers, int seed)
{
    auto c = std::make_unique<DemoCommune>();
    c->data = c->dir.filePath("Data");
    QDir().mkpath(c->data);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIRMA_HOME", c->dir.path());
    p.setProcessEnvironment(env);
    p.start(LIRMA_CLI_PATH,
            {"--data", c->data, "demo", "--taxpayers", QString::number(taxpayers), "--seed", QString::number(seed)});
    p.waitForFinished(600000);
    c->exitCode = p.exitCode();
    c->err = QString::fromUtf8(p.readAllStandardError());
    return c;
}

} // namespace lirma::test
