/*
 * Drives TRTFReplace, which fills an RTF template by replacing placeholder keys such as [A],
 * through whole documents and compares the written file byte for byte with the expected output.
 * Each case writes a template to Model.rtf in a temporary folder. run() then calls BeginDocument
 * and replays a list of operations (pairs, body writes, page breaks, marker replacement, end)
 * against Out0.rtf. Other tests check that unusable templates and outputs locked by the office
 * program are refused without writing, how NewDestination picks a free numbered name, when
 * OpenDocument hands a file on, and that PDF conversion replaces the RTF only when a PDF appears.
 */
#include "documents/rtf_replace.h"

#include "platform/office/lock_file.h"
#include "platform/ui/scripted_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <variant>

using namespace lirma::documents;

namespace {

// Returns an empty array both for an empty file and for one that cannot be opened, so a missing
// output compares equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on with the
// failure already recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Lines joined, each ending in CR LF (the engine's output).
QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

// Template lines joined with the given line end.
QByteArray joined(std::initializer_list<const char*> lines, const char* end = "\r\n")
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + end;
    return out;
}

// One operation per alternative; run() turns each into one TRTFReplace call in list order: Pair
// into AddPair, Body into WriteBody, Break into PageBreak, End into EndDocument and Marker into
// ReplaceFromMarker.
struct Pair {
    QString key, value;
};
struct Body {};
struct Break {};
struct End {};
struct Marker {
    QString marker;
};
using Op = std::variant<Pair, Body, Break, End, Marker>;

// A Windows-1250 header every template case starts with.
const char* kHead = R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\froman\fcharset238 Times New Roman;}})";

// One byte-for-byte case: the template written as Model.rtf, the operations replayed by run(), and
// the exact bytes expected in Out0.rtf; name labels a failure through SCOPED_TRACE.
struct Case {
    const char* name;
    QByteArray templ;
    std::vector<Op> ops;
    QByteArray expected;
};

// Builds values from UTF-8 literals, so non-ASCII letters reach AddPair as Unicode text and the
// expected bytes show how the engine writes them.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class RtfReplaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The template and output paths live in the per-test temporary folder, so every test
        // starts without files left by another.
        source = dir.filePath("Model.rtf");
        dest = dir.filePath("Out0.rtf");
    }
    // Runs the operations after BeginDocument; returns the output file.
    QByteArray run(const QByteArray& templ, const std::vector<Op>& ops, bool* begun = nullptr)
    {
        // Removing the old output first keeps a file from an earlier case from passing for this
        // one when nothing gets written.
        QFile::remove(dest);
        writeFile(source, templ);
        // A fresh engine per run, so no pair or state carries over between cases.
        TRTFReplace rtf;
        rtf.setRTFSursa(source);
        rtf.setRTFDest(dest);
        // Every later write must return the same result as BeginDocument: all true after a usable
        // template, all false after a refused one.
        const bool ok = rtf.BeginDocument();
        if (begun)
            *begun = ok;
        for (const Op& op : ops) {
            if (auto* p = std::get_if<Pair>(&op))
                rtf.AddPair(p->key, p->value);
            else if (std::holds_alternative<Body>(op))
                EXPECT_EQ(rtf.WriteBody(), ok);
            else if (std::holds_alternative<Break>(op))
                EXPECT_EQ(rtf.PageBreak(), ok);
            else if (std::holds_alternative<End>(op))
                EXPECT_EQ(rtf.EndDocument(), ok);
            else if (auto* m = std::get_if<Marker>(&op))
                EXPECT_EQ(rtf.ReplaceFromMarker(m->marker), ok);
            // Any call other than AddPair, even a page break or the end, must leave no pairs
            // behind, so pairs given before one write never leak into the next.
            EXPECT_TRUE(std::holds_alternative<Pair>(op) || rtf.keys().empty()) << "pairs must not outlive a write";
        }
        // The output is read back even when BeginDocument failed, so a refused run gives an empty
        // array.
        return readFile(dest);
    }
    QTemporaryDir dir;
    QString source;
    QString dest;
};

} // namespace

TEST_F(RtfReplaceTest, RecordModeByteForByte)
{
    // The capitals rule shows in the first case: [ROL] (five characters) turns 12a into 12A while
    // [NR] (four) keeps n5, so only placeholders of at least five characters written in capitals
    // print the value in capitals; the [D1]/[D10] case makes the same cut. A value's own text is
    // never matched again by its key, but a later key still fills a placeholder an earlier value
    // brought, as [Cell] inside the [ROW] value shows.
    const std::vector<Case> cases = {
        {"keys replaced, placeholder in capitals prints capitals",
         joined({kHead, R"(\pard\f0 Nume: [NumeP], rol [ROL], nr. [NR]\par)", "}"}),
         {Pair{"[NUMEP]", "Ion Pop"}, Pair{"[ROL]", "12a"}, Pair{"[NR]", "n5"}, Body{}, End{}},
         crlf({kHead, R"(\pard\f0 Nume: Ion Pop, rol 12A, nr. n5\par)", "}"})},
        {"the same key spelled twice: as stored and in capitals; capitals rule only for ASCII",
         joined({kHead, R"(\pard [Adresa] / [ADRESA] / [adresa]\par)", "}"}),
         {Pair{"[ADRESA]", u("Str. Morii ăla")}, Body{}, End{}},
         crlf({kHead, "\\pard Str. Morii \xe3la / STR. MORII \xe3LA / Str. Morii \xe3la\\par", "}"})},
        {"an empty value leaves ten dots",
         joined({kHead, R"(\pard CNP: [CNP]\par)", "}"}),
         {Pair{"[CNP]", ""}, Body{}, End{}},
         crlf({kHead, R"(\pard CNP: ..........\par)", "}"})},
        {"escapes: braces, backslash, capital S and T with cedilla; other letters raw",
         joined({kHead, R"(\pard [X]\par)", "}"}),
         {Pair{"[X]", u("{a}Bl.3\\A ŞŢ șț Șî")}, Body{}, End{}},
         crlf({kHead, "\\pard (a)Bl.3\\\\A \\'aa\\'de \xba\xfe \\'aa\xee\\par", "}"})},
        {"two records with a page break between them, none before the first",
         joined({kHead, R"(\pard [Nume]\par)", "}"}),
         {Pair{"[NUME]", "A"}, Body{}, Break{}, Pair{"[NUME]", "B"}, Body{}, End{}},
         crlf({kHead, R"(\pard A\par)", R"( \par \page )", R"(\pard B\par)", "}"})},
        {"a key given three times in a row writes its line three times",
         joined({kHead, R"(\pard Teren:\par)", R"({[Cap2b]\par})", R"(Total [Tot]\par)", "}"}),
         {Pair{"[CAP2B]", "t1"}, Pair{"[CAP2B]", "t2"}, Pair{"[CAP2B]", "t3"}, Pair{"[TOT]", "9"}, Body{}, End{}},
         crlf({kHead, R"(\pard Teren:\par)", R"({t1\par})", R"({t2\par})", R"({t3\par})", R"(Total 9\par)", "}"})},
        {"a value holding its own key is inserted once; a later key fills placeholders a value brought",
         joined({kHead, R"(\pard [Rol] [Row]\par)", "}"}),
         {Pair{"[ROL]", "x[ROL]y"}, Pair{"[ROW]", "<[Cell]>"}, Pair{"[CELL]", "c"}, Body{}, End{}},
         crlf({kHead, R"(\pard x[ROL]y <c>\par)", "}"})},
        {"[D1] does not match inside [D10]",
         joined({kHead, R"(\pard [D1]|[D10]|[d1]\par)", "}"}),
         {Pair{"[D1]", "a"}, Pair{"[D10]", "b"}, Body{}, End{}},
         crlf({kHead, R"(\pard a|B|a\par)", "}"})}, // "[D10]" is long enough for capitals
        {"header and body on one line: the text before \\pard stays in the header",
         QByteArray(kHead) + R"(  {\stylesheet{\f0 Normal;}} \pard [A]\par})" + "\r\n",
         {Pair{"[A]", "v"}, Body{}, End{}},
         crlf(
             {R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\froman\fcharset238 Times New Roman;}}  {\stylesheet{\f0 Normal;}})",
              R"(\pard v\par)", "}"})},
        {"groups over several lines; the closing line keeps all but the document's brace; the rest is ignored",
         joined({kHead, R"(\pard {\b [A]}\par)", "{\\trowd", "", R"(\cell [B]\row})", R"(\par [C]})", "after"}),
         {Pair{"[A]", "1"}, Pair{"[B]", "2"}, Pair{"[C]", "3"}, Body{}, End{}},
         crlf({kHead, R"(\pard {\b 1}\par)", "{\\trowd", R"(\cell 2\row})", R"(\par 3)", "}"})},
        {"two different keys repeated on one line: written at most once per pair",
         joined({kHead, R"(\pard [A][B]\par)", "}"}),
         {Pair{"[A]", "1"}, Pair{"[A]", "2"}, Pair{"[B]", "x"}, Pair{"[B]", "y"}, Body{}, End{}},
         crlf({kHead, R"(\pard 1x\par)", R"(\pard 1x\par)", R"(\pard 1x\par)", R"(\pard 1x\par)", "}"})},
        {"a page break and the end after no record",
         joined({kHead, R"(\pard x\par)", "}"}),
         {Break{}, End{}},
         crlf({kHead, R"( \par \page )", "}"})},
    };
    for (const Case& c : cases) {
        // In the one-line case the text before \pard, stylesheet included, stays on the header
        // line, and the body line starts at \pard without the document's closing brace.
        SCOPED_TRACE(c.name);
        bool begun = false;
        // In the groups case the braces balance at the line '\par [C]}': it is written without
        // that brace, the line 'after' is dropped, the empty line inside the body is dropped, and
        // EndDocument supplies the final }. Four pairs for '[A][B]' give four copies of that line,
        // each filled with the first value of both keys (1x).
        const QByteArray out = run(c.templ, c.ops, &begun);
        // BeginDocument must accept every template here; the refused ones have their own test.
        EXPECT_TRUE(begun);
        // Comparing std::string rather than QByteArray makes a failure print both outputs as text.
        EXPECT_EQ(out.toStdString(), c.expected.toStdString());
    }
}

TEST_F(RtfReplaceTest, LineEndsOfTheTemplateDoNotMatter)
{
    const std::vector<Op> ops = {Pair{"[A]", "1"}, Body{}, End{}};
    // The template's last line '\par}}' closes one brace more than it opened; the output keeps
    // '\par}', EndDocument adds the final }, and every line ends in CR LF whatever the template
    // used.
    const QByteArray expected = crlf({kHead, R"(\pard 1\par)", R"(\par})", "}"});
    // Windows, Unix and old Mac line ends; SCOPED_TRACE shows the ending in hex since CR and LF do
    // not print.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QByteArray templ = joined({kHead, R"(\pard [A]\par)", R"(\par}})"}, end);
        EXPECT_EQ(run(templ, ops).toStdString(), expected.toStdString());
        // Without a line end after the last line.
        EXPECT_EQ(run(templ.left(templ.size() - qsizetype(strlen(end))), ops).toStdString(), expected.toStdString());
    }
}

TEST_F(RtfReplaceTest, WholeTemplateModeByteForByte)
{
    // Whole-template mode: ReplaceFromMarker copies the lines before the first line holding the
    // marker as they are and replaces placeholders from there on, matching any letter case, with
    // values as given and nothing for an empty value; EndDocument still adds a } after the
    // template's own closing line, which is why every expectation ends with two.
    const std::vector<Case> cases = {
        {"lines before the marker untouched, the rest replaced without capitals rule or dots",
         joined({kHead, "{\\info{\\title [NR]}}", R"(\pard Judetul [JUDET], nr. [Nr] / [nr])",
                 R"([Gol]|[D1]|[D10]\par)", "}"}),
         {Pair{"[NR]", "7a"}, Pair{"[JUDET]", "Alba"}, Pair{"[GOL]", ""}, Pair{"[D1]", "x"}, Pair{"[D10]", "y"},
          Marker{"JUDE"}, End{}},
         crlf({kHead, "{\\info{\\title [NR]}}", R"(\pard Judetul Alba, nr. 7a / 7a)", R"(|x|y\par)", "}", "}"})},
        {"text a value brought is never matched again, by the same or a later key",
         joined({kHead, R"(\pard [JUDET] [A] [B]\par)", "}"}),
         {Pair{"[JUDET]", "J"}, Pair{"[A]", "[a][B"}, Pair{"[B]", "b"}, Marker{"JUDE"}, End{}},
         crlf({kHead, R"(\pard J [a][B b\par)", "}", "}"})},
        {"values are escaped as in record mode; empty lines stay",
         joined({kHead, "", R"(\pard [JUDET])", "", R"([Nume]\par)", "}"}),
         {Pair{"[JUDET]", u("Bacău")}, Pair{"[NUME]", u("Ştefan {x}")}, Marker{"JUDE"}, End{}},
         crlf({kHead, "", "\\pard Bac\xe3u", "", "\\'aatefan (x)\\par", "}", "}"})},
        {"a marker that never occurs copies the template",
         joined({kHead, R"(\pard [A]\par)", "}"}),
         {Pair{"[A]", "1"}, Marker{"JUDE"}, End{}},
         crlf({kHead, R"(\pard [A]\par)", "}", "}"})},
    };
    // In the second case the text [a][B that [A] brought stays as written although keys match in
    // any case, and [B] replaces only the [B] of the template.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.templ, c.ops).toStdString(), c.expected.toStdString());
    }
}

TEST_F(RtfReplaceTest, TemplatesItCannotFillAreRefusedAndNothingIsWritten)
{
    struct Refused {
        const char* name;
        std::optional<QByteArray> templ; // none: the file is missing
    };
    // A template is refused when it is missing, empty or has no \pard; the match is
    // case-sensitive, so \PARD alone is refused too.
    const std::vector<Refused> cases = {
        {"missing template", std::nullopt},
        {"empty template", QByteArray()},
        {"no \\pard", joined({kHead, R"(\plain [A]\par)", "}"})},
        {"\\pard only in another case", joined({kHead, R"(\PARD [A]\par)", "}"})},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // The template is removed first so the missing case really has none, and the output gets
        // old bytes to show whether a refused run touches it.
        QFile::remove(source);
        if (c.templ)
            writeFile(source, *c.templ);
        writeFile(dest, "old output");
        TRTFReplace rtf;
        rtf.setRTFSursa(source);
        rtf.setRTFDest(dest);
        EXPECT_FALSE(rtf.BeginDocument());
        EXPECT_FALSE(rtf.ready());
        // Pairs added after the refusal are still dropped by the failing WriteBody, as run()
        // checks for the usable cases.
        rtf.AddPair("[A]", "1");
        EXPECT_FALSE(rtf.WriteBody());
        EXPECT_TRUE(rtf.keys().empty());
        EXPECT_FALSE(rtf.PageBreak());
        rtf.AddPair("[A]", "1");
        EXPECT_FALSE(rtf.ReplaceFromMarker("JUDE"));
        EXPECT_FALSE(rtf.EndDocument());
        // A template that exists but cannot be filled leaves no output file at all, while a
        // missing template leaves the old output as it was.
        if (c.templ) {
            EXPECT_FALSE(QFileInfo::exists(dest)) << "no half-made document";
        } else {
            EXPECT_EQ(readFile(dest), "old output") << "a missing template leaves the output alone";
        }
    }
    // No template path at all.
    TRTFReplace rtf;
    // Without setRTFSursa there is no template path, and BeginDocument refuses.
    rtf.setRTFDest(dest);
    EXPECT_FALSE(rtf.BeginDocument());
}

TEST_F(RtfReplaceTest, ADocumentOpenInTheOfficeProgramIsNeverOverwritten)
{
    writeFile(source, joined({kHead, R"(\pard x\par)", "}"}));
    writeFile(dest, "open document");
    // A lock file beside the output marks it as open in the office program; BeginDocument then
    // refuses, WriteBody returns false, and the document keeps its bytes.
    writeFile(lirma::office::LockFileOf(dest), "user");
    TRTFReplace rtf;
    rtf.setRTFSursa(source);
    rtf.setRTFDest(dest);
    EXPECT_FALSE(rtf.BeginDocument());
    EXPECT_FALSE(rtf.WriteBody());
    EXPECT_EQ(readFile(dest), "open document");
}

TEST_F(RtfReplaceTest, NewDestinationTakesTheFirstNameNotInUse)
{
    // Candidate names are prefix, number and .rtf, tried from 0 upward; the last case locks 0 to
    // 99 and expects no free name, so no number above 99 is tried.
    const QString prefix = dir.filePath("SomTit");
    auto name = [&](int n) { return prefix + QString::number(n) + ".rtf"; };
    struct Setup {
        const char* name;
        std::vector<int> existing; // files present
        std::vector<int> locked;   // of those, open in the office program
        int expected;              // -1: none free
    };
    // For existing {0, 2} with 0 open, 0 is skipped and 1, which does not exist, is taken; for
    // existing {0, 1} with none open, 0 is deleted and taken.
    const std::vector<Setup> cases = {
        {"nothing there", {}, {}, 0},
        {"an old file is deleted and reused", {0, 1}, {}, 0},
        {"open files are skipped", {0, 1, 2}, {0, 1}, 2},
        {"a gap after an open file", {0, 2}, {0}, 1},
        {"all hundred open",
         [] {
             std::vector<int> v;
             for (int i = 0; i < 100; ++i)
                 v.push_back(i);
             return v;
         }(),
         [] {
             std::vector<int> v;
             for (int i = 0; i < 100; ++i)
                 v.push_back(i);
             return v;
         }(),
         -1},
    };
    for (const Setup& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file, hidden ones included, is removed so no name or lock file from the previous
        // case is left.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(f));
        for (int n : c.existing)
            writeFile(name(n), "old");
        for (int n : c.locked)
            writeFile(lirma::office::LockFileOf(name(n)), "user");
        TRTFReplace rtf;
        // A previous destination shows whether a failed search leaves RTFDest alone.
        rtf.setRTFDest("previous.rtf");
        EXPECT_EQ(rtf.NewDestination(prefix), c.expected >= 0);
        if (c.expected >= 0) {
            EXPECT_EQ(rtf.RTFDest(), name(c.expected));
            // The chosen name must not exist afterwards: an old unlocked file under it is deleted.
            EXPECT_FALSE(QFileInfo::exists(name(c.expected)));
        } else {
            EXPECT_EQ(rtf.RTFDest(), "previous.rtf");
        }
        // Files open in the office program keep their content.
        for (int n : c.locked)
            EXPECT_EQ(readFile(name(n)), "old") << n;
    }
}

TEST_F(RtfReplaceTest, OpenDocumentOnlyForAnExistingFullPath)
{
    lirma::ui::ScriptedInteraction scripted;
    // ScopedInteraction installs the scripted interaction for this scope, so an OpenDocument
    // request shows up among its Document records.
    lirma::ui::ScopedInteraction installed(scripted);
    writeFile(dest, "x");
    struct Try {
        QString dest;
        bool opened;
    };
    // Only the existing absolute path opens: an empty name, the bare name Out0.rtf (present in the
    // folder but not a full path) and a missing file all return false and record nothing.
    for (const Try& t :
         {Try{dest, true}, Try{"", false}, Try{"Out0.rtf", false}, Try{dir.filePath("none.rtf"), false}}) {
        // Records are cleared per try so each count covers only that one OpenDocument call.
        scripted.clearRecords();
        TRTFReplace rtf;
        rtf.setRTFDest(t.dest);
        EXPECT_EQ(rtf.OpenDocument(), t.opened) << t.dest.toStdString();
        const auto docs = scripted.recordsOf(lirma::ui::ScriptedInteraction::What::Document);
        ASSERT_EQ(docs.size(), t.opened ? 1u : 0u);
        if (t.opened)
            EXPECT_EQ(docs[0].path, dest);
    }
}

namespace {
// Stand-in office program: makes a PDF of every input in --outdir, or nothing when `works` is false.
QString fakeOffice(const QString& folder, bool works)
{
    // The working script takes the folder after --outdir, skips --convert-to with its value and
    // any other option, and for each remaining argument writes a file of the same base name with
    // .pdf into that folder; the other script exits with success and writes nothing.
    const QString path = QDir(folder).filePath(works ? "office-ok" : "office-silent");
    writeFile(
        path,
        works
            ? "#!/bin/sh\nOUT=''\nwhile [ $# -gt 0 ]; do case \"$1\" in --outdir) OUT=\"$2\"; shift 2;;"
              " --convert-to) shift 2;; -*) shift;; *) b=$(basename \"$1\"); printf '%%PDF-1.4\\n' > \"$OUT/${b%.*}.pdf\";"
              " shift;; esac; done\n"
            : "#!/bin/sh\nexit 0\n");
    // Owner read, write and execute, so the script can be run as the conversion program.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace

TEST_F(RtfReplaceTest, SaveAsPdfReplacesTheRtfOnlyWhenAPdfCameOut)
{
    // QCoreApplication keeps a reference to argc and the argv pointer, so both are static to
    // outlive the test; the application is made only when none exists and is never deleted.
    static int argc = 1;
    static char name[] = "documents-tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    // Four runs: the working and the silent program, each through the blocking and the callback
    // interface.
    for (const bool works : {true, false}) {
        for (const bool async : {false, true}) {
            SCOPED_TRACE(std::string(works ? "office works" : "office makes nothing") + (async ? ", async" : ""));
            // Each run rewrites the RTF, since a successful conversion deletes it.
            writeFile(dest, "{\\rtf1 x}");
            lirma::office::ConversionOptions options;
            options.program = fakeOffice(dir.path(), works);
            TRTFReplace rtf;
            rtf.setRTFDest(dest);
            bool converted = false;
            if (async) {
                QObject context;
                QEventLoop loop;
                bool reported = false;
                rtf.SaveAsPdfAsync(
                    &context,
                    [&](bool ok) {
                        converted = ok;
                        reported = true;
                        loop.quit();
                    },
                    options);
                // The callback must not have run yet: the result arrives only once the event loop
                // turns, and the lambda quits that loop.
                EXPECT_FALSE(reported);
                loop.exec();
            } else {
                converted = rtf.SaveAsPdf(options);
            }
            // The PDF is expected beside the RTF with the same base name.
            const QString pdf = dir.filePath("Out0.pdf");
            EXPECT_EQ(converted, works);
            // On success RTFDest moves to the PDF and the RTF is gone; on failure both stay as
            // they were.
            EXPECT_EQ(rtf.RTFDest(), works ? pdf : dest);
            EXPECT_EQ(QFileInfo::exists(dest), !works);
            // Removing the PDF keeps a working run's file from counting for the next run.
            QFile::remove(pdf);
        }
    }
}
