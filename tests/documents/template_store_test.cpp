/*
 * Checks how EnsureTemplates fills a program's data folder with the editable templates, and how
 * ExtractTemplate writes a single template to a path. Each test runs against a fresh Folders set
 * built under its own temporary directory. The expected contents come from editable(), which reads
 * the bytes embedded for every catalog row that has both a resource and a file name. The tests
 * cover a first start and a repeat start, a table of missing and older files, a data folder that
 * cannot be written, and ExtractTemplate replacing an existing file.
 */
#include "documents/template_catalog.h"
#include "documents/template_store.h"

#include "platform/base/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace lirma::documents;
using lirma::base::Folders;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never compares equal to
// non-empty template bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on, already
// marked failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The editable templates: file name -> embedded bytes.
std::map<QString, QByteArray> editable()
{
    // Keyed by file name, so iteration is sorted and a repeated file name keeps only the last
    // row's bytes.
    std::map<QString, QByteArray> files;
    for (const TemplateInfo& t : TemplateCatalog())
        if (!t.resource.isEmpty() && !t.fileName.isEmpty())
            files[t.fileName] = EmbeddedTemplate(t.resource, t.type);
    return files;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a dot-prefixed leftover would break the exact comparison
    // with the expected names.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// SetUp must succeed before any body runs: a temporary directory that is not valid, or folders
// that cannot be created, abort the test.
class TemplateStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
    }
    QString data(const QString& name) const { return folders.dataFile(name); }
    QTemporaryDir dir;
    Folders folders;
};

} // namespace

TEST_F(TemplateStoreTest, FirstStartWritesEveryEditableTemplateAndNothingElse)
{
    const auto expected = editable();
    // Guards against a shrunken catalog, which would let the checks below pass with nothing to
    // check.
    ASSERT_GE(expected.size(), 13u);
    const EnsureResult r = EnsureTemplates(folders);
    EXPECT_TRUE(r.ok()) << r.failed.join(", ").toStdString();
    EXPECT_EQ(size_t(r.written.size()), expected.size());
    QStringList names;
    for (const auto& [name, bytes] : expected) {
        names << name;
        EXPECT_EQ(readFile(data(name)), bytes) << name.toStdString();
    }
    names.sort();
    // No temporary file left behind, no template used through a work copy (Chitanta) written.
    EXPECT_EQ(filesIn(folders.data), names);
    // A second start writes nothing.
    EXPECT_TRUE(EnsureTemplates(folders).written.isEmpty());
}

TEST_F(TemplateStoreTest, OnlyMissingFilesAreWrittenWithTheirReplacementRules)
{
    // One row of the table: files set up before EnsureTemplates runs and the outcome expected from
    // it.
    struct Case {
        const char* name;
        std::vector<const char*> removed;   // templates missing at start
        std::vector<const char*> older;     // older files present at start
        std::vector<const char*> written;   // templates written
        std::vector<const char*> olderGone; // older files deleted
        std::vector<const char*> olderKept; // older files left alone
    };
    // For example, the second row removes PopAngaj2.rtf and plants PopAngaj.rtf and PopBanca.rtf;
    // only PopAngaj2.rtf is expected to be written, PopAngaj.rtf deleted and PopBanca.rtf kept.
    const std::vector<Case> cases = {
        {"an edited template stays; the missing Titlu.rtf comes back", {"Titlu.rtf"}, {}, {"Titlu.rtf"}, {}, {}},
        {"a new garnishment template replaces the old one",
         {"PopAngaj2.rtf"},
         {"PopAngaj.rtf", "PopBanca.rtf"},
         {"PopAngaj2.rtf"},
         {"PopAngaj.rtf"},
         {"PopBanca.rtf"}},
        {"old garnishment files stay while the new ones exist",
         {},
         {"PopAngaj.rtf", "PopBanca.rtf"},
         {},
         {},
         {"PopAngaj.rtf", "PopBanca.rtf"}},
        {"a missing legal-person certificate brings a fresh natural-person one",
         {"CFiscalPJ.rtf"},
         {},
         {"CFiscalPJ.rtf", "CFiscal4.rtf"},
         {},
         {}},
        {"a missing natural-person certificate leaves the legal-person one",
         {"CFiscal4.rtf"},
         {},
         {"CFiscal4.rtf"},
         {},
         {}},
    };
    const auto embedded = editable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the data folder so each case starts the same way, whatever the previous case
        // wrote or deleted.
        for (const QString& f : filesIn(folders.data))
            QFile::remove(data(f));
        // Every template present and edited by the user.
        for (const auto& [name, bytes] : embedded)
            writeFile(data(name), "edited " + name.toUtf8());
        for (const char* f : c.removed)
            QFile::remove(data(f));
        for (const char* f : c.older)
            writeFile(data(f), "older");
        const EnsureResult r = EnsureTemplates(folders);
        EXPECT_TRUE(r.ok());
        // Sets ignore the order and any repeats in r.written.
        std::set<QString> written(r.written.begin(), r.written.end());
        EXPECT_EQ(written, std::set<QString>(c.written.begin(), c.written.end()));
        for (const auto& [name, bytes] : embedded) {
            if (written.count(name))
                EXPECT_EQ(readFile(data(name)), bytes) << name.toStdString();
            else
                EXPECT_EQ(readFile(data(name)), "edited " + name.toUtf8()) << name.toStdString();
        }
        for (const char* f : c.olderGone)
            EXPECT_FALSE(QFileInfo::exists(data(f))) << f;
        for (const char* f : c.olderKept)
            EXPECT_EQ(readFile(data(f)), "older") << f;
    }
}

TEST_F(TemplateStoreTest, ATemplateThatCannotBeWrittenIsReported)
{
    // The data folder is a file: nothing can be written into it.
    Folders broken = folders;
    // A plain file takes the place of the data folder, so every write into it fails.
    broken.data = dir.filePath("not-a-folder");
    writeFile(broken.data, "x");
    const EnsureResult r = EnsureTemplates(broken);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.written.isEmpty());
    // Titlu.rtf is one of the names expected in the failed list.
    EXPECT_TRUE(r.failed.contains("Titlu.rtf"));
}

TEST_F(TemplateStoreTest, ExtractTemplateReplacesTheFileWhole)
{
    const QString path = dir.filePath("Temp/ModelChit0.rtf");
    writeFile(path, "previous template, long enough to notice a partial overwrite");
    // A reader that opened the old file keeps reading the old file: the new one took its name
    // instead of being written over it.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // Lower-case names are passed here, yet the bytes must equal those looked up as "Chitanta" and
    // "MODEL".
    ASSERT_TRUE(ExtractTemplate("chitanta", "model", path));
    EXPECT_EQ(reader.readAll(), "previous template, long enough to notice a partial overwrite");
    EXPECT_EQ(readFile(path), EmbeddedTemplate("Chitanta", "MODEL"));
    // A single file remains: no temporary file was left next to the target.
    EXPECT_EQ(filesIn(dir.filePath("Temp")), QStringList{"ModelChit0.rtf"});

    // An unknown template returns false and creates no file.
    EXPECT_FALSE(ExtractTemplate("NoSuchTemplate", "MODEL", dir.filePath("Temp/x.rtf")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Temp/x.rtf")));
    // A target whose folder does not exist makes the call fail.
    EXPECT_FALSE(ExtractTemplate("Titlu", "MODEL", dir.filePath("no-folder/Titlu.rtf")));
}
