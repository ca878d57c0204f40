// An installed copy keeps its program folder in the user's data directory; a copy that is not
// installed keeps it beside the executable. The desktop entry passes desktop-file-validate, and
// the demo's users are documented in the README with the passwords the demo sets.
#include "demo/demo_commune.h"
#include "platform/base/installed_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

const QString kSourceDir = QStringLiteral(LIRMA_TEST_TOOLS_DIR "/../..");

class ScopedXdgDataHome {
public:
    explicit ScopedXdgDataHome(const QString& path)
        : had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), saved_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", path.toUtf8());
    }
    ~ScopedXdgDataHome()
    {
        if (had_)
            qputenv("XDG_DATA_HOME", saved_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    bool had_;
    QByteArray saved_;
};

} // namespace

TEST(InstalledCopy, ProgramFolderInTheUsersDataDirectoryOnlyWhenInstalled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScopedXdgDataHome xdg(dir.filePath("home/.local/share"));
    const QString prefix = dir.filePath("usr");
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    // Not installed: nothing beside the executable says so.
    EXPECT_EQ(base::InstalledProgramFolder(prefix + "/bin"), QString());
    ASSERT_TRUE(QDir().mkpath(prefix + "/share/lirma"));
    QFile marker(prefix + "/share/lirma/installed");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(base::InstalledProgramFolder(prefix + "/bin"), QDir::cleanPath(dir.filePath("home/.local/share/lirma")));
    // Another folder of the same prefix is no installed executable's folder.
    EXPECT_EQ(base::InstalledProgramFolder(prefix), QString());
}

TEST(InstalledCopy, DesktopEntryIsValid)
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup installs it)";
    QProcess p;
    p.start(validator, {kSourceDir + "/packaging/lirma.desktop"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().trimmed().isEmpty());
}

TEST(InstalledCopy, DemoUsersAreDocumentedWithTheirPasswords)
{
    QFile doc(kSourceDir + "/README.md");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(doc.readAll()).split('\n');
    for (const demo::DemoUser& u : demo::DemoUsers()) {
        bool found = false;
        for (const QString& line : lines) {
            const QStringList cells = line.split('|');
            if (cells.size() >= 4 && cells[1].trimmed() == u.name && cells[2].trimmed() == u.password &&
                cells[3].trimmed() == u.rank)
                found = true;
        }
        EXPECT_TRUE(found) << u.name.toStdString();
    }
}
