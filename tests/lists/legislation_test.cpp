// The "Legislatie" entries open the office's own PDF from the "Legislatie" folder of the data folder,
// found without regard to case, and otherwise say which file to put where.
#include "lists/legislation.h"

#include "platform/ui/scripted_interaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::lists;

namespace {

// OpenLegalDocument is checked in two ways: it hands the desktop a document found in the
// legislation folder under a name matched without regard to case, and otherwise it shows one
// message naming the wanted file and the folder. Each case installs a fresh ScriptedInteraction
// through ScopedInteraction, so the recorded documents and messages start empty. The folder is
// removed after each case. The second test makes the scripted desktop refuse every open request
// and expects an error message instead of success.
TEST(LegislationTest, OpensThePdfThatIsThereAndOtherwiseSaysWhereToPutIt)
{
    QTemporaryDir dir;
    const base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    // The entries are taken by index below, so their order is part of what is checked: index 0 is
    // COD2016.pdf and index 1 is ANAF.pdf.
    ASSERT_EQ(LegalDocuments().size(), 2u);
    const LegalDocument& code = LegalDocuments()[0];
    const LegalDocument& address = LegalDocuments()[1];
    EXPECT_EQ(code.fileName, "COD2016.pdf");
    EXPECT_EQ(address.fileName, "ANAF.pdf");

    struct Case {
        const char* name;
        const char* file;      // written into the folder ("" none)
        // An empty array writes a zero-byte file, which must be treated like a missing one.
        QByteArray bytes;
        bool opened;
    } cases[] = {
        {"no folder", "", {}, false},
        {"an empty file is no document", "COD2016.pdf", {}, false},
        {"the file in another case", "cod2016.PDF", "%PDF-1.4 x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedInteraction scripted;
        ui::ScopedInteraction scope(scripted);
        // Only the "no folder" case has an empty name, and for it the folder is never created.
        if (*c.file) {
            QDir().mkpath(LegislationFolder(folders));
            QFile f(QDir(LegislationFolder(folders)).filePath(c.file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        EXPECT_EQ(OpenLegalDocument(folders, code), c.opened);
        const auto documents = scripted.recordsOf(ui::ScriptedInteraction::What::Document);
        if (c.opened) {
            ASSERT_EQ(documents.size(), 1u);
            // The recorded path ends in the name as it is on disk ("cod2016.PDF"), not the
            // catalogue's "COD2016.pdf", so the lookup has to return the file it actually found.
            EXPECT_EQ(QFileInfo(documents[0].path).fileName(), c.file);
            EXPECT_TRUE(scripted.messages().empty());
        } else {
            EXPECT_TRUE(documents.empty());
            ASSERT_EQ(scripted.messages().size(), 1u);
            EXPECT_EQ(scripted.messages()[0].title, "Legislatie");
            EXPECT_TRUE(scripted.messages()[0].text.contains("COD2016.pdf"));
            // The folder must appear in native separators, so that on Windows the message shows
            // backslashes.
            EXPECT_TRUE(scripted.messages()[0].text.contains(QDir::toNativeSeparators(LegislationFolder(folders))));
        }
        // Without this, a file written by one case would still be there for the next case.
        QDir(LegislationFolder(folders)).removeRecursively();
    }
    // The other document is looked for under its own name only.
    QDir().mkpath(LegislationFolder(folders));
    // Only the code's file is present, so the address document must not fall back to any other PDF
    // in the folder.
    QFile f(QDir(LegislationFolder(folders)).filePath("COD2016.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope(scripted);
    EXPECT_FALSE(OpenLegalDocument(folders, address));
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_TRUE(scripted.messages()[0].text.contains("ANAF.pdf"));
}

// A document that cannot be opened is reported, not passed over.
TEST(LegislationTest, ADocumentTheDesktopCannotOpenIsReported)
{
    QTemporaryDir dir;
    const base::Folders folders = base::Folders::ForProgram(dir.path());
    ASSERT_TRUE(folders.createMissing());
    QDir().mkpath(LegislationFolder(folders));
    QFile f(QDir(LegislationFolder(folders)).filePath("ANAF.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    ui::ScriptedInteraction scripted;
    // The file exists, so the only reason for the call to return false is that the desktop refused
    // to open it.
    scripted.setOpenDocumentResult(false);
    ui::ScopedInteraction scope(scripted);
    EXPECT_FALSE(OpenLegalDocument(folders, LegalDocuments()[1]));
    ASSERT_EQ(scripted.messages().size(), 1u);
    // The refusal is reported with the error kind.
    EXPECT_EQ(scripted.messages()[0].kind, ui::KindEroare);
}

} // namespace
