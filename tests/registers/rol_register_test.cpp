// The ROL register: the chosen taxpayers (village, person type, range of role numbers), one page
// per taxpayer in the print job, one block per taxpayer in the workbook with two empty rows between
// blocks, and what the user is told and asked on the way.
#include "registers/rol_register.h"

#include "rol_fixture.h"

#include "core/session.h"
#include "platform/ui/scripted_interaction.h"
#include "support/libreoffice.h"
#include "support/pdf_text.h"
#include "support/qt_application.h"

#include <gtest/gtest.h>

using namespace lirma;

namespace {

class RolRegisterTest : public test::RolFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenProgramFolder());
        AddWorkedTaxpayer(1);                          // VALENI 12
        AddTaxpayer(2, "3", "VALENI");                 // no rows at all
        AddTaxpayer(3, "7", "VALENI", {}, "JURIDICA"); // a legal person
        AddTaxpayer(4, "A12", "VALENI");               // a role that is no number
        AddTaxpayer(5, "1", "BUDA");                   // another village
        AddSoldCalc(3, "Impozit pe cladiri", 500, 500, 40, 40, 0, 0, 3);
        AddDatorii(3, "Impozit pe cladiri", QDate(kYear, 1, 1), 0, "", 500, 500);
    }

    std::vector<int64_t> Chosen(const reg::TaxpayerRange& range)
    {
        std::vector<int64_t> ids;
        for (const reg::Taxpayer& t : reg::SelectTaxpayers(*db, range))
            ids.push_back(t.idgos);
        return ids;
    }
};

TEST_F(RolRegisterTest, ChoiceOfTaxpayers)
{
    struct Case {
        const char* name;
        reg::TaxpayerRange range;
        std::vector<int64_t> ids;
    };
    const std::vector<Case> cases = {
        {"every village, by village then role number; a role that is no number first", {}, {5, 4, 2, 3, 1}},
        {"one village", {"VALENI", "", 0, 0}, {4, 2, 3, 1}},
        {"legal persons", {"", "JURIDICA", 0, 0}, {3}},
        {"a range keeps the roles that are no number", {"VALENI", "", 5, 12}, {4, 3, 1}},
        {"a range of 0 to 0 is no range", {"VALENI", "", 0, 0}, {4, 2, 3, 1}},
        {"a range nobody is in", {"BUDA", "", 100, 200}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Chosen(c.range), c.ids);
    }
}

TEST_F(RolRegisterTest, PrintJobPutsEachTaxpayerOnItsOwnPage)
{
    const QString pdf = dir.filePath("register.pdf");
    int painted = 0;
    const report::Sequence job = registers::RolRegisterJob(*db, reg::SelectTaxpayers(*db, {"VALENI", "", 0, 0}), kYear,
                                                           QDate(kYear, 6, 1), [&painted](int done) {
                                                               painted = done;
                                                               return true;
                                                           });
    ASSERT_TRUE(job.writePdf(pdf));
    EXPECT_EQ(painted, 4);
    ASSERT_EQ(test::PdfPages(pdf), 4);
    const char* roles[] = {"ROL: A12", "ROL: 3", "ROL: 7", "ROL: 12"};
    for (int page = 1; page <= 4; ++page) {
        const QString text = test::Squeezed(test::PdfText(pdf, page));
        EXPECT_TRUE(text.contains(roles[page - 1])) << page;
        // Every page has its own title and column captions, and its own page numbers.
        EXPECT_TRUE(text.contains("Contribuabil :")) << page;
        EXPECT_TRUE(text.contains("Documentul pe baza caruia")) << page;
        EXPECT_TRUE(text.contains("Pagina 1 din 1")) << page;
    }
    EXPECT_TRUE(test::Squeezed(test::PdfText(pdf, 4)).contains("Chit.501/15.03.2024 -12 208 145 12"));
    EXPECT_TRUE(test::Squeezed(test::PdfText(pdf, 3)).contains("Debit 2024 500 0 540 0"));

    // A job stopped half-way fails.
    report::Sequence stopped = job;
    stopped.afterEach = [](int done) { return done < 2; };
    EXPECT_FALSE(stopped.writePdf(dir.filePath("stopped.pdf")));
}

TEST_F(RolRegisterTest, WorkbookHasOneBlockPerTaxpayerWithTwoEmptyRowsBetween)
{
    const QString path = dir.filePath("register.xlsx");
    QString error;
    ASSERT_TRUE(registers::WriteRolRegisterWorkbook(*db, reg::SelectTaxpayers(*db, {"VALENI", "", 0, 0}), kYear,
                                                    QDate(kYear, 6, 1), path, {}, &error))
        << error.toStdString();
    const auto sheets = test::LibreOffice::instance().toCsv(path);
    ASSERT_EQ(sheets.size(), 1u);
    const test::CsvTable& t = sheets.begin()->second;

    // Each block starts with the locality and "Nr.ROL", and the role number under it.
    std::vector<int> starts;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (t.cell(r, 10) == "Nr.ROL")
            starts.push_back(r);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0], 1) << "the first page starts on row 1";
    const char* roles[] = {"A12", "3", "7", "12"};
    for (size_t i = 0; i < starts.size(); ++i) {
        const int r = starts[i];
        EXPECT_EQ(t.cell(r, 1), "Localitatea :  VALENI");
        EXPECT_EQ(t.cell(r + 1, 10), roles[i]);
        EXPECT_EQ(t.cell(r + 2, 2), "Contribuabil:");
        EXPECT_EQ(t.cell(r + 3, 2), "Adresa:");
        if (i > 0) {
            // The two rows before a block are empty, the one before them is the previous block's last line.
            for (int e : {r - 1, r - 2})
                for (int c = 1; c <= 10; ++c)
                    EXPECT_TRUE(t.cell(e, c).isEmpty()) << "row " << e << " col " << c;
            EXPECT_FALSE(t.cell(r - 3, 4).isEmpty()) << "row " << r - 3;
        }
    }

    // The first row at or after `from` holding a cell equal to `text`; 0 when none.
    auto findFrom = [&t](int from, const QString& text) {
        for (int r = from; r <= t.rowCount(); ++r)
            for (int c = 1; c <= 10; ++c)
                if (t.cell(r, c) == text)
                    return r;
        return 0;
    };
    // The worked taxpayer's block (the last): the group name on its first line only, amounts when not 0.
    const int first = findFrom(starts[3], "IMPOZIT PE CLADIRI");
    ASSERT_GT(first, starts[3]);
    EXPECT_EQ(t.cell(first, 4), "L.R. / L.P.");
    EXPECT_EQ(t.cell(first, 7), "100");
    EXPECT_EQ(t.cell(first, 8), "");
    EXPECT_EQ(t.cell(first, 9), "100");
    EXPECT_EQ(t.cell(first, 10), "12");
    EXPECT_EQ(t.cell(first + 1, 1), "");
    EXPECT_EQ(t.cell(first + 1, 4), "Debit 2024");
    EXPECT_EQ(t.cell(first + 5, 4), "Chit.501/15.03.2024");
    EXPECT_EQ(t.cell(first + 5, 7), "-12");
    EXPECT_EQ(t.cell(first + 5, 8), "208");
    EXPECT_EQ(t.cell(first + 5, 9), "145");
    // Rows of the page's spacer lines are not written: the next group follows at once.
    const int land = findFrom(starts[3], "IMPOZIT PE TEREN INTRAVILAN");
    EXPECT_EQ(land, first + 6);
    EXPECT_EQ(t.cell(land, 7), "-30");
    // A taxpayer without any rows still has his fines block, and nothing else.
    const int fines = findFrom(starts[1], "AMENZI");
    EXPECT_EQ(fines, starts[1] + 7); // after the heading rows, the empty row and the two caption rows
    EXPECT_EQ(t.cell(fines, 4), "L.R. / L.P.");
    EXPECT_EQ(starts[2], fines + 3);
}

TEST_F(RolRegisterTest, RunTellsAsksAndPrints)
{
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scoped(script);
    core::Session session(folders, true);
    session.setToday(QDate(kYear, 6, 1));
    session.setFiscalYear(kYear);

    // Nothing chosen: told, nothing printed.
    auto result = registers::RunRolRegister(session, {"BUDA", "", 100, 200}, registers::RolRegisterOutput::DirectPrint);
    EXPECT_EQ(result.count, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].title, "Selectare ROL-uri");
    EXPECT_EQ(script.messages()[0].text, "Nu exista nici un ROL in intervalul specificat!");
    EXPECT_EQ(script.messages()[0].kind, ui::KindEroare);

    // Direct printing asks first; NU stops.
    script.clearRecords();
    script.answerMessage(ui::ReplyNu, "Am pregatit pentru listare 4 ROL-uri.\rDoriti sa le trimit la imprimanta ?");
    result = registers::RunRolRegister(session, {"VALENI", "", 0, 0}, registers::RolRegisterOutput::DirectPrint);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(script.recordsOf(ui::ScriptedInteraction::What::Print).empty());
    EXPECT_EQ(script.messages()[0].title, "Listare ROL-uri");

    // DA prints the four pages, with the progress window.
    script.clearRecords();
    script.answerMessage(ui::ReplyDa, "Listare ROL-uri");
    result = registers::RunRolRegister(session, {"VALENI", "", 0, 0}, registers::RolRegisterOutput::DirectPrint);
    EXPECT_TRUE(result.done);
    const auto prints = script.recordsOf(ui::ScriptedInteraction::What::Print);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].pages, 4);
    EXPECT_TRUE(script.scriptedProgress().texts().contains("Listare ROL-uri..."));

    // The workbook goes to the temporary folder and is opened.
    script.clearRecords();
    result = registers::RunRolRegister(session, {"VALENI", "", 0, 0}, registers::RolRegisterOutput::Workbook);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.workbook.startsWith(folders.temp));
    const auto opened = script.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, result.workbook);
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}

} // namespace
