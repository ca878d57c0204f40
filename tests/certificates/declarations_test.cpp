// Tax declarations: the lines of a statement (instalments, levy deadlines, accounts), the numbering
// that skips taxpayers owing nothing, page breaks only between statements, and both documents read
// back from their PDFs.
#include "certificates/certificate_fixture.h"

#include "certificates/declaration_texts.h"
#include "certificates/declarations.h"
#include "certificates/document_output.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QRegularExpression>

using namespace lirma;
using certificates::DeclarationSelection;

namespace {

// Helpers over the fixture's session: they build statement lines straight from the stored rows and
// render RTF documents to text.
class Declarations : public test::CertificateFixture {
protected:
    // Reads the taxpayer's SoldCalc and Datorii rows and builds the statement lines for fiscal
    // year 2024. natural chooses between a natural and a legal person, and months is the levy
    // deadline offset.
    std::vector<certificates::DeclarationLine> linesOf(int64_t idgos, bool natural, int months)
    {
        storage::Database& db = session->database();
        return certificates::DeclarationLines(db, assessment::ReadSoldCalc(db, idgos),
                                              assessment::ReadDatorii(db, idgos), natural, 2024, months);
    }
    // Returns an empty string when the PDF cannot be saved. Whitespace runs collapse to one space,
    // so an expected phrase matches even across line breaks in the PDF.
    QString pdfText(const QString& rtf, const QString& name, int* pages = nullptr)
    {
        // The PDF is deleted with this folder on return, which is why it is copied to
        // LIRMA_DOC_PDFS first when that variable is set.
        QTemporaryDir out;
        const QString pdf = out.filePath(name);
        if (!certificates::SaveDocumentAsPdf(rtf, pdf))
            return {};
        const QString docs = qEnvironmentVariable("LIRMA_DOC_PDFS");
        if (!docs.isEmpty())
            QFile::copy(pdf, QDir(docs).filePath(name));
        if (pages)
            *pages = test::PdfPages(pdf);
        return test::PdfText(pdf).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    }
};

TEST_F(Declarations, LinesOfAStatement)
{
    addYearly(person, "Impozit pe teren intravilan", 50, 0);
    addYearly(person, "Impozit pe cladiri", 51, 0);
    addYearly(person, "Impozit pe mijloace de transport", 0, 40);
    addLevy(person, "Salubritate", 72, QDate(2024, 1, 15));
    // A levy dated in 2023 yields no line in any of the checks below.
    addLevy(person, "Salubritate", 30, QDate(2023, 12, 20)); // last year's
    addLevy(person, "Amenzi circulatie", 200, QDate(2024, 2, 1));
    addLevy(person, "Impozit pe teren extravilan", 20, QDate(2024, 2, 1));
    addLevy(person, "Paza", 25, QDate(2024, 11, 30));

    struct Expected {
        const char* label;
        int64_t amount;
        const char* deadline;
        const char* account;
    };
    // Of the eight rows added, five become lines. Building tax 51 splits into 26 and 25. Levy
    // deadlines move 3 months: 15.01.2024 becomes 15.04.2024, and 30.11.2024 becomes 28.02.2025,
    // the end of February.
    const Expected three[] = {
        {"Impozit pe cladiri - rata I", 26, "31.03.2024", "07020101"},
        {"Impozit pe cladiri - rata II", 25, "30.09.2024", "07020101"},
        {"Impozit pe teren intravilan", 50, "31.03.2024", "07020201"},
        {"Salubritate", 72, "15.04.2024", "36020501"},
        {"Paza", 25, "28.02.2025", "-"},
    };
    // The ASSERT on size returns from the lambda only, so the loop never indexes past the lines
    // that were actually built.
    auto check = [&](const std::vector<certificates::DeclarationLine>& got, const Expected* expected, size_t n,
                     const char* what) {
        ASSERT_EQ(got.size(), n) << what;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(got[i].label, QLatin1String(expected[i].label)) << what;
            EXPECT_EQ(got[i].amount, expected[i].amount) << what << " " << expected[i].label;
            EXPECT_EQ(got[i].deadline, QLatin1String(expected[i].deadline)) << what << " " << expected[i].label;
            EXPECT_EQ(got[i].account, QLatin1String(expected[i].account)) << what << " " << expected[i].label;
        }
    };
    check(linesOf(person, true, 3), three, std::size(three), "three months");
    // With 0 months, the Salubritate line at index 3 has no deadline ("-").
    const auto none = linesOf(person, true, 0);
    ASSERT_EQ(none.size(), 5u);
    EXPECT_EQ(none[3].deadline, QStringLiteral("-"));
    // For a legal person the building account becomes 07020102, and with 1 month the levy deadline
    // is 15.02.2024.
    const auto legal = linesOf(person, false, 1);
    EXPECT_EQ(legal[0].account, QStringLiteral("07020102"));
    EXPECT_EQ(legal[3].deadline, QStringLiteral("15.02.2024"));
}

TEST_F(Declarations, SettingOfTheLevyDeadline)
{
    struct Case {
        const char* stored;
        int months;
        const char* after;
    };
    // An empty or non-numeric stored value reads as 1 and is rewritten as "1"; numeric values, 0
    // included, are kept as they are.
    const Case cases[] = {{"", 1, "1"}, {"abc", 1, "1"}, {"3", 3, "3"}, {"0", 0, "0"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(session->settings().write(db::keys::SalubTermen, QLatin1String(c.stored)));
        EXPECT_EQ(certificates::LevyDeadlineMonths(*session), c.months) << c.stored;
        EXPECT_EQ(session->settings().read(db::keys::SalubTermen), QLatin1String(c.after)) << c.stored;
    }
}

TEST_F(Declarations, SelectionChecks)
{
    DeclarationSelection s;
    // From 20 to 10 is a reversed interval; after that, toRol 0 passes the interval check and the
    // first number 0 is refused.
    s.fromRol = 20;
    s.toRol = 10;
    EXPECT_EQ(certificates::CheckSelection(s), certificates::text::WrongInterval());
    s.toRol = 0;
    s.firstNumber = 0;
    EXPECT_EQ(certificates::CheckSelection(s), certificates::text::WrongNumber());
    s.firstNumber = 1;
    // CheckSelection returns an empty result when the selection is acceptable.
    EXPECT_FALSE(certificates::CheckSelection(s));
    // A village with no taxpayers makes MakeDeclarations return nothing and show NoRol as its last
    // message.
    s.village = QStringLiteral("NICAIERI");
    EXPECT_FALSE(certificates::MakeDeclarations(*session, s));
    EXPECT_EQ(scripted.messageTexts().last(), certificates::text::NoRol());
}

TEST_F(Declarations, NumberedStatementsWithBreaksOnlyBetweenThem)
{
    // Roles 17 (owes), 18 (nothing), 19 (owes), 20 (nothing, last).
    const int64_t idle = addTaxpayer("VALEA MARE", "18", "DINU ANA", "2900101400011", "FIZICA", "", "5");
    const int64_t third = addTaxpayer("VALEA MARE", "19", "ENE VASILE", "1700101400011", "FIZICA", "Lunga", "40");
    addTaxpayer("VALEA MARE", "20", "FLOREA ION", "1600101400011", "FIZICA", "", "8");
    // These values for the third taxpayer feed the "100" expected in the PDF text.
    session->database().exec("UPDATE Gospodar SET SCTI = 50, SCAUTO = 100 WHERE IDGOS = ?", {third});
    addYearly(person, "Impozit pe cladiri", 51, 0);
    addLevy(person, "Salubritate", 72, QDate(2024, 1, 15));
    addYearly(idle, "Impozit pe cladiri", 0, 90);
    addYearly(third, "Impozit pe teren intravilan", 44, 0);
    // A 3-month deadline turns the Salubritate date 15.01.2024 into 15.04.2024 on the statement.
    ASSERT_TRUE(session->settings().write(db::keys::SalubTermen, QStringLiteral("3")));

    DeclarationSelection s;
    s.village = QStringLiteral("VALEA MARE");
    // Numbering starts at 5; only the two owing taxpayers take numbers, so the last one is 6.
    s.firstNumber = 5;
    const auto made = certificates::MakeDeclarations(*session, s);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->statements, 2);
    EXPECT_EQ(made->lastNumber, 6);
    QFile f(made->document);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    f.close();
    // Two statements with a single \page means the break falls only between them.
    EXPECT_EQ(rtf.count("\\page"), 1);
    // chopped(1) removes the RTF's closing brace, so the check looks at what ends the last
    // statement.
    EXPECT_FALSE(rtf.trimmed().chopped(1).trimmed().endsWith("\\page")) << "no break after the last statement";

    int pages = 0;
    const QString text = pdfText(made->document, QStringLiteral("declimppf.pdf"), &pages);
    ASSERT_FALSE(text.isEmpty());
    // The page count of the third taxpayer's statement alone; the full document must have exactly
    // twice as many pages.
    const int onePage = [&] {
        DeclarationSelection one = s;
        one.idgos = third;
        int p = 0;
        pdfText(certificates::MakeDeclarations(*session, one)->document, QStringLiteral("one.pdf"), &p);
        return p;
    }();
    EXPECT_EQ(pages, 2 * onePage);
    for (const char* v : {"2024", "COMUNA VALEA MARE", "4512883", "Valea Mare", "15.06.2024", "POPESCU MARIA",
                          "2800101400011", "PRAHOVA", "VALEA MARE", "str.Morii 12", "ELENA DOBRE",
                          "Impozit pe cladiri - rata I 26 31.03.2024 07020101",
                          "Impozit pe cladiri - rata II 25 30.09.2024 07020101", "Salubritate 72 15.04.2024 36020501",
                          "100", "ENE VASILE", "1700101400011", "str.Lunga 40", "Impozit pe teren intravilan 44 31.03.2024 "
                          "07020201", "44"})
        EXPECT_TRUE(text.contains(QLatin1String(v))) << v << "\n---\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("DINU ANA")));
    EXPECT_FALSE(text.contains(QLatin1String("FLOREA ION")));
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
    // Act numbers 5 and 6: the taxpayer owing nothing took none.
    EXPECT_TRUE(text.contains(QLatin1String("Nr. 5 din 15.06.2024 DECLARA")));
    EXPECT_TRUE(text.contains(QLatin1String("Nr. 6 din 15.06.2024 DECLARA")));
    EXPECT_FALSE(text.contains(QLatin1String("Nr. 7 din")));
}

// The company's 900 splits into two instalments of 450 on account 07020102; the role range 200 to
// 300 selects it.
TEST_F(Declarations, LegalPersonStatement)
{
    addYearly(company, "Impozit pe cladiri", 900, 0);
    DeclarationSelection s;
    s.personType = QStringLiteral("JURIDICA");
    s.fromRol = 200;
    s.toRol = 300;
    const auto made = certificates::MakeDeclarations(*session, s);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->statements, 1);
    const QString text = pdfText(made->document, QStringLiteral("declimppj.pdf"));
    for (const char* v : {"AGRO SERV SRL", "14399840", "str.Garii 3", "240",
                          "Impozit pe cladiri - rata I 450 31.03.2024 07020102",
                          "Impozit pe cladiri - rata II 450 30.09.2024 07020102", "900"})
        EXPECT_TRUE(text.contains(QLatin1String(v))) << v << "\n---\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
}

} // namespace
