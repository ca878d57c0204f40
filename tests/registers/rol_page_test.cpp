// The ROL page of a taxpayer, line by line: opening balances, debits of the year, exemptions,
// debits, reductions and payment documents with their running balance per group; the same lines on
// the command line and in the printed PDF.
#include "registers/rol_page.h"
#include "registers/rol_page_output.h"

#include "rol_fixture.h"

#include "support/pdf_text.h"
#include "support/qt_application.h"

#include <QDir>
#include <QProcess>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

// One non-spacer page line, in the same order as the page's fields; ExpectLines compares them one
// by one.
struct Expected {
    const char* grupa;
    int linia;
    const char* docjus;
    int64_t debit, credit, sold, major;
};

// The worked taxpayer of RolFixture::AddWorkedTaxpayer, computed by hand from the page's rules.
const std::vector<Expected> kWorked = {
    {"IMPOZIT PE CLADIRI", 1, "L.R. / L.P.", 100, 0, 100, 12},
    {"IMPOZIT PE CLADIRI", 2, "Debit 2024", 250, 0, 350, 0}, // 200 assessed + 50 exempted
    {"IMPOZIT PE CLADIRI", 3, "Decizie 5", 40, 0, 390, 0},
    {"IMPOZIT PE CLADIRI", 4, "B.S. vet.", -50, 0, 340, 0},
    {"IMPOZIT PE CLADIRI", 5, "BD 3/10.03.2024", 25, 0, 365, 0},
    {"IMPOZIT PE CLADIRI", 6, "Chit.501/15.03.2024", -12, 208, 145, 12}, // the discount as a negative debit
    {"IMPOZIT PE TEREN INTRAVILAN", 1, "L.R. / L.P.", -30, 0, -30, 0},
    {"IMPOZIT PE TEREN INTRAVILAN", 2, "Debit 2024", 60, 0, 30, 0},
    {"IMPOZIT PE MIJLOACE DE TRANSPORT", 1, "L.R. / L.P.", 0, 0, 0, 0}, // exemption without debt
    {"IMPOZIT PE MIJLOACE DE TRANSPORT", 2, "Debit 2024", 20, 0, 20, 0},
    {"IMPOZIT PE MIJLOACE DE TRANSPORT", 3, "B.S. vet.", -20, 0, 0, 0},
    {"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0}, // fines: no debit-of-the-year line
    {"AMENZI", 3, "BD 9/20.04.2024", 150, 0, 150, 0},
    {"AMENZI", 4, "O.P.77/20.05.2024", 0, 100, 50, 0},
    {"SALUBRITATE", 1, "L.R./L.P.", 35, 0, 35, 0},
    {"SALUBRITATE", 2, "BD 7/01.01.2024", 120, 0, 155, 0},
    {"SALUBRITATE", 3, "BS 7/01.01.2024", -10, 0, 145, 0},
    {"SALUBRITATE", 4, "Chit.501/15.03.2024", 0, 145, 0, 0},
};

// Spacer lines are dropped first, so expected lists name only lines that carry amounts or
// documents.
void ExpectLines(const registers::RolPage& page, const std::vector<Expected>& expected)
{
    std::vector<const registers::RolLine*> lines;
    for (const registers::RolLine& l : page.lines)
        if (!l.spacer())
            lines.push_back(&l);
    // Stopping on a count mismatch keeps lines[i] from being read past the end in the loop below.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const registers::RolLine& l = *lines[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(std::string(e.grupa) + " / " + e.docjus);
        EXPECT_EQ(l.GRUPA, QString(e.grupa));
        EXPECT_EQ(l.LINIA, e.linia);
        EXPECT_EQ(l.DOCJUS, QString(e.docjus));
        EXPECT_EQ(l.DEBIT, e.debit);
        EXPECT_EQ(l.CREDIT, e.credit);
        EXPECT_EQ(l.SOLD, e.sold);
        EXPECT_EQ(l.MAJOR, e.major);
    }
}

class RolPageTest : public test::RolFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenProgramFolder()); }

    // On an unknown taxpayer the failure is recorded and an empty page returned, so ExpectLines
    // then fails on the line count instead of crashing.
    registers::RolPage Page(int64_t idgos)
    {
        auto page = registers::ReadRolPage(*db, idgos, kYear, QDate(kYear, 6, 1));
        EXPECT_TRUE(page.has_value());
        return page.value_or(registers::RolPage{});
    }
};

TEST_F(RolPageTest, WorkedTaxpayerLineByLine)
{
    AddWorkedTaxpayer(1);
    const registers::RolPage page = Page(1);
    ExpectLines(page, kWorked);

    EXPECT_EQ(page.yearText, "ANUL : 2024");
    EXPECT_EQ(page.rolText, "ROL: 12");
    EXPECT_EQ(page.localityText, "Localitatea :  VALENI");
    EXPECT_EQ(page.address, "str.Morii 12");
    EXPECT_EQ(page.cnpText, "CNP/CUI: 1800101123456");
    // Assessed quantities without a document of their own, in table order.
    EXPECT_EQ(page.assets, "Cladire locuinta = 80 mp; Teren arabil = 0.25 ha; ");

    // Each group but the last closes with a blank line; yearly groups and fines with three.
    std::map<QString, int> spacers;
    for (const registers::RolLine& l : page.lines)
        if (l.spacer())
            ++spacers[l.GRUPA];
    EXPECT_EQ(spacers, (std::map<QString, int>{{"IMPOZIT PE CLADIRI", 3},
                                               {"IMPOZIT PE TEREN INTRAVILAN", 3},
                                               {"IMPOZIT PE MIJLOACE DE TRANSPORT", 3},
                                               {"AMENZI", 3}}));
    // The page is computed in memory: no work file is left (or made) in the temporary folder.
    EXPECT_TRUE(QDir(folders.temp).entryList(QDir::Files).isEmpty());
}

// NOTAX "DA": no penalties on the opening line, penalties paid counted in the credit.
TEST_F(RolPageTest, NoPenaltyTaxpayer)
{
    AddWorkedTaxpayer(1, "DA");
    std::vector<Expected> expected = kWorked;
    // Index 0 is the building group's opening line; with NOTAX its penalties of 12 are not shown.
    expected[0].major = 0;
    // The whole total of 220, penalties included, goes to credit: 365 + 12 - 12 - 220 = 133,
    // because the -12 discount debit still applies.
    expected[5] = {"IMPOZIT PE CLADIRI", 6, "Chit.501/15.03.2024", -12, 220, 133, 0};
    ExpectLines(Page(1), expected);
}

// Pages built from rows in memory: the rules one at a time.
struct Case {
    const char* name;
    std::function<void(registers::RolPageInput&)> rows;
    std::vector<Expected> lines;
};

// Only the fields the rules read are set; SUMA and REST keep their defaults.
assessment::DatoriiRow Levy(const char* grupa, const QDate& date, int64_t nr, int64_t suma2, int64_t reduc = 0,
                            int64_t restini = 0, const char* docjus = "")
{
    assessment::DatoriiRow d;
    d.GRUPA = grupa;
    d.DINDATA = date;
    d.NR = nr;
    d.SUMA2 = suma2;
    d.REDUC = reduc;
    d.RESTINI = restini;
    d.DOCJUS = docjus;
    return d;
}

// NR equals the id, so receipt 1 prints as "Chit.1/<date>"; the total includes no discount.
collections::StoredReceiptRow Paid(int64_t id, const char* grupa, const QDate& date, int64_t curent,
                                   int64_t restanta = 0, int64_t major = 0)
{
    collections::StoredReceiptRow c;
    c.IDCHIT = id;
    c.NR = id;
    c.TIP = "C";
    c.GRUPA = grupa;
    c.DATAI = date;
    c.CURENT = curent;
    c.RESTANTA = restanta;
    c.MAJOR = major;
    c.TOTAL = curent + restanta + major;
    return c;
}

const QDate kJan1(2024, 1, 1);
const QDate kMar(2024, 3, 5);

TEST(RolPageRules, Cases)
{
    const std::vector<Case> cases = {
        {"a levy group whose first line is a payment gets a zero opening and debit line",
         [](registers::RolPageInput& in) { in.receipts.push_back(Paid(1, "Iluminat", kMar, 40)); },
         {{"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0},
          {"ILUMINAT", 1, "L.R. / L.P.", 0, 0, 0, 0},
          {"ILUMINAT", 2, "Debit 2024", 0, 0, 0, 0},
          {"ILUMINAT", 3, "Chit.1/05.03.2024", 0, 40, -40, 0}}},
        {"fines whose first line is a payment get only the zero opening line",
         [](registers::RolPageInput& in) {
             // A fines levy of zero adds no line: the expected page goes from LINIA 1 straight to
             // the payment on LINIA 3.
             in.datorii.push_back(Levy("Amenzi", kJan1, 4, 0, 0, 0));
             in.receipts.push_back(Paid(1, "Amenzi", kMar, 40));
         },
         {{"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0}, {"AMENZI", 3, "Chit.1/05.03.2024", 0, 40, -40, 0}}},
        {"two debts of a yearly group: the exemption follows only the first",
         [](registers::RolPageInput& in) {
             // SCCC 4 and SCTI 6 make an exemption of 10 on land, which raises only the first debt
             // from 30 to 40 and is taken back by one -10 line after both debts.
             in.exemptions = assessment::ScVeteraniRow{};
             in.exemptions->SCCC = 4;
             in.exemptions->SCTI = 6;
             in.datorii.push_back(Levy("Impozit pe teren intravilan", kJan1, 0, 30));
             in.datorii.push_back(Levy("Impozit pe teren intravilan", kMar, 0, 5));
         },
         {{"IMPOZIT PE TEREN INTRAVILAN", 1, "L.R. / L.P.", 0, 0, 0, 0},
          {"IMPOZIT PE TEREN INTRAVILAN", 2, "Debit 2024", 40, 0, 40, 0},
          {"IMPOZIT PE TEREN INTRAVILAN", 3, "Debit 2024", 5, 0, 45, 0},
          {"IMPOZIT PE TEREN INTRAVILAN", 4, "B.S. vet.", -10, 0, 35, 0},
          {"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0}}},
        {"a levy assessed below zero is a reduction written as a credit, and stays in the balance",
         [](registers::RolPageInput& in) {
             // RESTINI 25 is the opening; the -15 levy is shown as a credit of 15, leaving 25 - 15
             // = 10.
             in.datorii.push_back(Levy("Paza", kJan1, 2, 0, 0, 25));
             in.datorii.push_back(Levy("Paza", kMar, 3, -15));
         },
         {{"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0},
          {"PAZA", 1, "L.R./L.P.", 25, 0, 25, 0},
          {"PAZA", 2, "BS 3/05.03.2024", 0, 15, 10, 0}}},
        {"large balances are not cut and long document texts are cut to their column",
         [](registers::RolPageInput& in) {
             // The opening of 12345678 plus the 3000000 debit makes 15345678; paying 13345678 as
             // arrears leaves 2000000.
             assessment::SoldCalcRow s;
             s.GRUPA = "Impozit pe cladiri";
             s.DATORI = 12345678;
             s.MAJORI = 2000000;
             in.soldCalc.push_back(s);
             // The expected text keeps only the first 40 characters of this document text.
             in.datorii.push_back(Levy("Impozit pe cladiri", kJan1, 0, 3000000, 0, 0,
                                       "Decizia consiliului local nr. 123 din 15.01.2024 privind impozitul"));
             in.receipts.push_back(Paid(1, "Impozit pe cladiri", kMar, 0, 13345678));
         },
         {{"IMPOZIT PE CLADIRI", 1, "L.R. / L.P.", 12345678, 0, 12345678, 2000000},
          {"IMPOZIT PE CLADIRI", 2, "Decizia consiliului local nr. 123 din 15", 3000000, 0, 15345678, 0},
          {"IMPOZIT PE CLADIRI", 3, "Chit.1/05.03.2024", 0, 13345678, 2000000, 0},
          {"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0}}},
        {"receipts of every kind; a cancelled one is left out",
         [](registers::RolPageInput& in) {
             // Each type maps to its own prefix: N to "N.C.", O to "O.P.", V to "Viram.", and an
             // empty type to "Chit."; ids 1 to 4 come from the growing receipt count.
             for (const char* tip : {"N", "O", "V", ""}) {
                 collections::StoredReceiptRow c = Paid(int64_t(in.receipts.size()) + 1, "Amenzi", kMar, 10);
                 c.TIP = tip;
                 in.receipts.push_back(c);
             }
             // Receipt 9 has every amount zero, so it produces no line.
             in.receipts.push_back(Paid(9, "Amenzi", kMar, 0)); // cancelled: every amount 0
         },
         {{"AMENZI", 1, "L.R. / L.P.", 0, 0, 0, 0},
          {"AMENZI", 3, "N.C.1/05.03.2024", 0, 10, -10, 0},
          {"AMENZI", 4, "O.P.2/05.03.2024", 0, 10, -20, 0},
          {"AMENZI", 5, "Viram.3/05.03.2024", 0, 10, -30, 0},
          {"AMENZI", 6, "Chit.4/05.03.2024", 0, 10, -40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registers::RolPageInput in;
        in.taxpayer.idgos = 1;
        c.rows(in);
        // Every expected list includes the AMENZI opening, since the page writes it even when the
        // input has no fines rows.
        ExpectLines(registers::BuildRolPage(in, "1", "SAT", 2024, QDate(2024, 6, 1)), c.lines);
    }
}

TEST(RolPageRules, WrapWordsKeepsWordsWhole)
{
    // At width 14, "Teren = 1 ha;" (13 characters) fits, but adding " Cladire" would not; the
    // trailing space leaves no empty last piece.
    EXPECT_EQ(registers::WrapWords("Teren = 1 ha; Cladire = 80 mp; ", 14),
              (QStringList{"Teren = 1 ha;", "Cladire = 80", "mp;"}));
    // A word longer than the width is cut into pieces of the width.
    EXPECT_EQ(registers::WrapWords("abcdefghij", 4), (QStringList{"abcd", "efgh", "ij"}));
    EXPECT_TRUE(registers::WrapWords("", 10).isEmpty());
}

// The command line prints the lines and writes the page; the PDF shows every line with its amounts.
TEST_F(RolPageTest, CommandLineAndPdf)
{
    AddWorkedTaxpayer(7);
    // Releases the fixture's database handle before a separate process opens the same data folder.
    db.reset();
    const QString pdf = dir.filePath("rol.pdf");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LIRMA_HOME", dir.path());
    p.setProcessEnvironment(env);
    p.start(LIRMA_CLI_PATH, {"--data", folders.data, "rolpage", "--idgos", "7", "--pdf", pdf});
    // The process gets two minutes (120000 ms); on timeout the test stops here.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One header row plus one row per expected line means spacer lines are not printed.
    ASSERT_EQ(out.size(), int(kWorked.size()) + 1);
    EXPECT_EQ(out[0], "GRUPA\tLINIA\tDINDATA\tDOCJUS\tDEBIT\tCREDIT\tSOLD\tMAJOR");
    const QString text = test::Squeezed(test::PdfText(pdf));
    ASSERT_FALSE(text.isEmpty());
    for (size_t i = 0; i < kWorked.size(); ++i) {
        const Expected& e = kWorked[i];
        // Cells 1 and 2 (LINIA and DINDATA) are not compared here.
        const QStringList cells = out[int(i) + 1].split('\t');
        ASSERT_EQ(cells.size(), 8);
        EXPECT_EQ(cells[0], e.grupa);
        EXPECT_EQ(cells[3], e.docjus);
        EXPECT_EQ(cells.mid(4), (QStringList{QString::number(e.debit), QString::number(e.credit),
                                             QString::number(e.sold), QString::number(e.major)}));
        const QString printed =
            QStringLiteral("%1 %2 %3 %4 %5").arg(e.docjus).arg(e.debit).arg(e.credit).arg(e.sold).arg(e.major);
        EXPECT_TRUE(text.contains(printed)) << printed.toStdString();
    }
    for (const char* heading :
         {"ANUL : 2024", "ROL: 12", "Contribuabil :", "POPESCU ION", "CNP/CUI: 1800101123456",
          "Cladire locuinta = 80 mp;", "IMPOZIT PE TEREN INTRAVILAN", "Documentul pe baza caruia", "MAJORARI"})
        EXPECT_TRUE(text.contains(heading)) << heading;
    // 502/16.03.2024 is the all-zero receipt of the worked taxpayer.
    EXPECT_FALSE(text.contains("502/16.03.2024")) << "the cancelled receipt is not printed";
}

// No taxpayer has IDGOS 99, so no page is returned.
TEST_F(RolPageTest, UnknownTaxpayer) { EXPECT_FALSE(registers::ReadRolPage(*db, 99, kYear, QDate(kYear, 6, 1))); }

} // namespace
