// The banded report: page breaks, page numbers, sums in group footers and the summary, text cut to its
// box; checked on the PDF the same painting code writes for the printer.
#include "platform/report/report.h"

#include "support/pdf_text.h"
#include "support/qt_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::report;

namespace {

// A4 portrait with 10 mm margins: 277 mm of printable height. Page header 17 mm and page footer 10 mm
// leave 250 mm: exactly 25 detail bands of 10 mm.
Report listReport(int rowCount, double summaryHeight)
{
    // The report's paper size and margins are not set here; the 25-row arithmetic above rests on
    // the report's defaults.
    Report r;
    r.title = QStringLiteral("Lista de proba");
    r.pageHeader.height = 17;
    r.pageHeader.add(Text({0, 0, 190, 8}, QStringLiteral("LISTA DE PROBA"), Font{.bold = true}));
    r.pageFooter.height = 10;
    r.pageFooter.add(PageNumber({100, 0, 90, 10}));
    r.detail.height = 10;
    r.detail.add(Field({0, 0, 40, 10}, QStringLiteral("NUME"))).add(Number({50, 0, 30, 10}, QStringLiteral("SUMA")));
    // A summary height of 0 leaves the summary band empty, so "TOTAL GENERAL" must then appear on
    // no page.
    r.summary.height = summaryHeight;
    if (summaryHeight > 0)
        r.summary.add(Text({0, 0, 40, 8}, QStringLiteral("TOTAL GENERAL"))).add(Sum({50, 0, 30, 8}, "SUMA"));
    r.rows = Rows({QStringLiteral("NUME"), QStringLiteral("SUMA")});
    // Row numbers are padded to three digits (7 becomes "RAND007"), so no row name is a substring
    // of another: "RAND001" cannot match inside "RAND010".
    for (int i = 1; i <= rowCount; ++i)
        r.rows.add({QStringLiteral("RAND%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i)});
    return r;
}

class ReportTest : public ::testing::Test {
protected:
    // Writes the report through Document::writePdf into the fixture's folder and returns the path.
    // Calls with the same name overwrite the previous file.
    QString pdf(const Report& r, const QString& name = QStringLiteral("r.pdf"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(Document(r).writePdf(path));
        return path;
    }
    // QTemporaryDir removes itself when the fixture is destroyed, so every PDF a test writes goes
    // with it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportTest, PageBreaksAndPageNumbers)
{
    // One layout scenario: row count, summary height in mm, expected page count and the last
    // detail row expected on page 1.
    struct Case {
        int rows;
        double summary;
        int pages;
        int lastRowOnFirstPage;
    };
    // Traced for {60, 5}: pages one and two hold 25 rows each, the third holds 10 rows (100 mm)
    // and the 5 mm summary, which fits in the remaining 250 mm: 3 pages.
    const std::vector<Case> cases{
        {25, 0, 1, 25},  // exactly one page
        {26, 0, 2, 25},  // one row more
        {24, 10, 1, 24}, // the summary fills the last 10 mm
        {25, 10, 2, 25}, // the summary alone on the next page
        {0, 10, 1, 0},   // no rows: headers and the summary
        {60, 5, 3, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, summary " << c.summary);
        const Report r = listReport(c.rows, c.summary);
        // The page count worked out without painting must match the page count of the PDF actually
        // written.
        EXPECT_EQ(Document(r).pageCount(), c.pages);
        const QString path = pdf(r);
        // ASSERT, not EXPECT, because the loop below reads every page up to c.pages and would read
        // past the end of a shorter file.
        ASSERT_EQ(test::PdfPages(path), c.pages);
        for (int page = 1; page <= c.pages; ++page) {
            const QString text = test::PdfText(path, page);
            EXPECT_TRUE(text.contains(PageOfPages(page, c.pages))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("LISTA DE PROBA")));
        }
        const QString first = test::PdfText(path, 1);
        // With no rows only the negative check below runs, and it looks for "RAND001", which must
        // then be absent.
        if (c.lastRowOnFirstPage > 0)
            EXPECT_TRUE(first.contains(QStringLiteral("RAND%1").arg(c.lastRowOnFirstPage, 3, 10, QLatin1Char('0'))));
        EXPECT_FALSE(first.contains(QStringLiteral("RAND%1").arg(c.lastRowOnFirstPage + 1, 3, 10, QLatin1Char('0'))));
        const QString last = test::PdfText(path, c.pages);
        EXPECT_EQ(last.contains(QStringLiteral("TOTAL GENERAL")), c.summary > 0);
        // The last row sits on the last page, or on the page before it when the summary was pushed
        // alone onto a new page, as in the {25, 10} case.
        if (c.rows > 0)
            EXPECT_TRUE(last.contains(QStringLiteral("RAND%1").arg(c.rows, 3, 10, QLatin1Char('0'))) ||
                        c.pages > 1 && test::PdfText(path, c.pages - 1)
                                           .contains(QStringLiteral("RAND%1").arg(c.rows, 3, 10, QLatin1Char('0'))));
    }
}

TEST_F(ReportTest, SummaryAndGroupFootersAddTheirRows)
{
    Report r;
    r.detail.height = 6;
    r.detail.add(Field({0, 0, 40, 6}, "GRUPA"))
        .add(Field({45, 0, 40, 6}, "NUME"))
        .add(Number({90, 0, 30, 6}, "SUMA", 2));
    r.groupField = QStringLiteral("GRUPA");
    r.groupHeader.height = 6;
    // The lambda reads the group field through the Context. Printed in the group header, it names
    // the group whose rows follow.
    r.groupHeader.add(Computed({0, 0, 100, 6}, [](const Context& c) { return "Grupa " + c.value("GRUPA"); }));
    r.groupFooter.height = 6;
    r.groupFooter.add(Computed({0, 0, 80, 6}, [](const Context& c) { return "Total " + c.value("GRUPA"); }))
        .add(Sum({90, 0, 30, 6}, "SUMA", 2));
    r.summary.height = 8;
    r.summary.add(Text({0, 0, 80, 8}, "TOTAL GENERAL")).add(Sum({90, 0, 30, 8}, "SUMA", 2));
    r.rows = Rows({"GRUPA", "NUME", "SUMA"});
    // Rows are added already in group order, each group's rows next to one another.
    const std::vector<QStringList> data{{"Iluminat", "A", "12.5"},
                                        {"Iluminat", "B", "7.25"},
                                        {"Paza", "C", "100"},
                                        {"Salubritate", "D", "0.125"},
                                        {"Salubritate", "E", "-3"}};
    for (const QStringList& row : data)
        r.rows.add(row);

    const QString text = test::Squeezed(test::PdfText(pdf(r)));
    // 12.5 + 7.25 = 19.75, printed with the two decimals given to the Sum.
    EXPECT_TRUE(text.contains("Total Iluminat 19.75")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total Paza 100.00"));
    EXPECT_TRUE(text.contains("Total Salubritate -2.88")); // 0.125 - 3 = -2.875, half away from zero
    // 19.75 + 100 - 2.875 = 116.875, rounded to 116.88.
    EXPECT_TRUE(text.contains("TOTAL GENERAL 116.88"));
    // One group header for each of the three distinct GRUPA values.
    EXPECT_EQ(text.count("Grupa "), 3);
    // Each footer follows its group's last row.
    EXPECT_LT(text.indexOf("B 7.25"), text.indexOf("Total Iluminat"));
    EXPECT_LT(text.indexOf("Total Iluminat"), text.indexOf("Grupa Paza"));
}

TEST_F(ReportTest, TextIsCutToItsBox)
{
    Report r;
    r.pageHeader.height = 60;
    // 10 pt capitals are about 2.4 mm wide: 25 mm holds some 10 of the 26 letters.
    r.pageHeader.add(Text({0, 0, 25, 6}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", Font{.points = 10}));
    // Three words, each on its own line in a box two lines high: the third is left out.
    r.pageHeader.add(Wrapped(Text({0, 20, 25, 9}, "PRIMUL DOILEA ALTREILEA", Font{.points = 10})));
    // The same text in a box with room enough is written whole.
    r.pageHeader.add(Text({0, 40, 150, 6}, "abcdefghijklmnopqrstuvwxyz", Font{.points = 10}));

    const QString text = test::PdfText(pdf(r));
    // Only a prefix is required, since the exact cut point depends on font metrics.
    EXPECT_TRUE(text.contains("ABCDEFGH")) << text.toStdString();
    EXPECT_FALSE(text.contains("XYZ"));
    EXPECT_TRUE(text.contains("PRIMUL"));
    EXPECT_TRUE(text.contains("DOILEA"));
    EXPECT_FALSE(text.contains("ALTREILEA"));
    EXPECT_TRUE(text.contains("abcdefghijklmnopqrstuvwxyz"));
}

TEST(FormatNumberTest, DecimalsRoundingAndThousands)
{
    struct Case {
        const char* value;
        int decimals;
        bool group;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"0", 0, false, "0"},        {"122.5", 0, false, "123"},   {"-122.5", 0, false, "-123"},
        {"1.005", 2, false, "1.01"}, {"-0.004", 2, false, "0.00"}, {"1234567.5", 2, true, "1 234 567.50"},
        {"999", 0, true, "999"},     {"1000", 0, true, "1 000"},   {"12.3456", 4, false, "12.3456"},
    };
    for (const Case& c : cases) {
        // Values are parsed from text, so "1.005" is exact and rounds up to 1.01. A binary double
        // would hold slightly less and round down.
        const auto value = base::Decimal::parse(std::string_view(c.value));
        ASSERT_TRUE(value.has_value()) << c.value;
        // Cases: halves round away from zero (122.5 to 123, -122.5 to -123), a negative rounding
        // to zero prints without a sign, and groups of thousands use a space and start only from
        // 1000.
        EXPECT_EQ(FormatNumber(*value, c.decimals, c.group).toStdString(), c.expected) << c.value;
    }
}

TEST(RowsTest, FieldsByNameWithoutRegardToCase)
{
    Rows rows({"NUME", "SUMA"});
    // A row shorter than the field list: the missing SUMA reads as an empty string.
    rows.add({"ION"});
    rows.add({"ANA", " 12.5 "});
    // Field names match regardless of case: "nume" finds NUME.
    EXPECT_EQ(rows.value(0, "nume"), "ION");
    EXPECT_EQ(rows.value(0, "SUMA"), "");
    // value() returns the text as stored, spaces included, while number() below parses it as 12.5.
    EXPECT_EQ(rows.value(1, "Suma"), " 12.5 ");
    // A row index past the end and an unknown field name both give an empty string, not an error.
    EXPECT_EQ(rows.value(2, "NUME"), "");
    EXPECT_EQ(rows.value(1, "ALTUL"), "");
    EXPECT_EQ(FormatNumber(rows.number(1, "SUMA"), 1), "12.5");
    // An empty field reads as the number zero.
    EXPECT_EQ(rows.number(0, "SUMA").units(), 0);
}
