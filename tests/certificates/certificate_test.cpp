// The fiscal certificate: its sentences, its debt lines, the agricultural register's parcels (only of
// the same village and role), the purposes file shared by workstations, the number drawn only when the
// certificate is recorded, and the two documents read back from their PDFs.
#include "certificates/certificate_fixture.h"

#include "assessment/building_tax.h"
#include "certificates/certificate.h"
#include "certificates/certificate_texts.h"
#include "certificates/document_output.h"
#include "collections/balance_store.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QRegularExpression>

using namespace lirma;
using certificates::CertificateRequest;

namespace {

// The PDF's text with every run of white space made one space: sentences broken over lines read whole.
QString flatPdf(const QString& rtf)
{
    // Returns an empty string when the RTF cannot be converted, which is why callers assert the
    // text is not empty before searching it. The PDF lives in a temporary directory that is
    // removed when `out` goes out of scope, so any copy must be made before returning.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("c.pdf"));
    if (!certificates::SaveDocumentAsPdf(rtf, pdf))
        return {};
    // When LIRMA_DOC_PDFS is set, each converted PDF is also copied there under the RTF's base
    // name. QFile::copy does not overwrite, so if a document with the same base name is converted
    // twice, the first copy is the one kept.
    const QString docs = qEnvironmentVariable("LIRMA_DOC_PDFS");
    if (!docs.isEmpty()) {
        QDir().mkpath(docs);
        QFile::copy(pdf, QDir(docs).filePath(QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf")));
    }
    // For example, "suprafata\n  construita" becomes "suprafata construita", so the expected
    // sentences below can be matched whole.
    return test::PdfText(pdf).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Reads the RTF bytes as Latin-1 without converting to PDF, which is enough to find a plain number
// in the document. A file that cannot be opened gives an empty string, so any contains check on it
// fails.
QString rtfText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// For a natural person the expected form follows the CNP's first digit: 1 and 5 give "domnul", 2
// and 6 give "doamna", and an empty CNP falls back to "domnul". A legal person gets "persoana
// juridica" whether or not a code is given.
TEST(CertificateSentences, Addressing)
{
    struct Case {
        const char* tip;
        const char* cnp;
        const char* expected;
    };
    const Case cases[] = {
        {"FIZICA", "1800101400017", "domnul"},  {"FIZICA", "5010101400011", "domnul"},
        {"FIZICA", "", "domnul"},               {"FIZICA", "2800101400011", "doamna"},
        {"FIZICA", "6010101400011", "doamna"},  {"JURIDICA", "14399840", "persoana juridica"},
        {"JURIDICA", "", "persoana juridica"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(certificates::Addressing(QLatin1String(c.tip), QLatin1String(c.cnp)), QLatin1String(c.expected))
            << c.tip << " " << c.cnp;
}

// ParcelCells must return exactly eight cells: index 5 is the category name, 6 the area in
// hectares and 7 intravilan or extravilan. Both areas are summed and divided by 10000, rounded to
// four decimals with trailing zeros dropped. For example, 5025.4 gives 0.50254, printed "0.5025";
// 12345.5 rounds to "1.2346"; 300 + 200 gives "0.05". Any area inside the village makes the parcel
// intravilan. Category 12 has no name, and no area at all gives "0" and extravilan.
TEST(CertificateSentences, ParcelCellsInHectares)
{
    struct Case {
        double supIn, supEx;
        int categ;
        const char* ha;
        const char* where;
        const char* category;
    };
    const Case cases[] = {
        {0, 5025.4, 1, "0.5025", "extravilan", "arabil"},  {0, 10000, 7, "1", "extravilan", "paduri"},
        {12345.5, 0, 6, "1.2346", "intravilan", "gradini"}, {300, 200, 11, "0.05", "intravilan", "ape"},
        {0, 0, 12, "0", "extravilan", ""},
    };
    for (const Case& c : cases) {
        certificates::Parcel p;
        p.supIn = *base::Decimal::fromDouble(c.supIn);
        p.supEx = *base::Decimal::fromDouble(c.supEx);
        p.categ = c.categ;
        const QStringList cells = certificates::ParcelCells(p);
        ASSERT_EQ(cells.size(), 8);
        EXPECT_EQ(cells[5], QLatin1String(c.category));
        EXPECT_EQ(cells[6], QLatin1String(c.ha)) << c.supIn << "+" << c.supEx;
        EXPECT_EQ(cells[7], QLatin1String(c.where));
    }
}

// Builds on CertificateFixture, whose session, taxpayers `person` and `company`, folders and
// scripted message box every test below uses.
class Certificate : public test::CertificateFixture {
protected:
    // The natural person's worked assets and debts.
    void workedPerson()
    {
        // Land and vehicle counts go straight into the taxpayer's pages: Pag4 holds the built-up
        // and intravilan land, Pag1 the extravilan land, and Pag6 the unregistered vehicles.
        setPage("Pag4", person, "CCA", "350");
        setPage("Pag4", person, "AL1B", "0.5");
        setPage("Pag1", person, "L1A", "1.25");
        setPage("Pag6", person, "VN1", "1400");
        setPage("Pag6", person, "VN11", "2");
        // Buildings dated 1900-01-01 are still owned. The third one, dated 2023, is the sold
        // building whose address the natural-person test requires to be absent. The SKODA, added
        // with the last flag true, is the vehicle that test requires to be absent.
        addBuilding(person, 1, "R", 1, "85.5", 1985, 0, "str. Morii 12", QDate(1900, 1, 1));
        addBuilding(person, 2, "N", 2, "20", 2001, 1, "", QDate(1900, 1, 1));
        addBuilding(person, 3, "R", 1, "60", 1970, 1, "str. Veche 1", QDate(2023, 8, 1));
        addVehicle(person, 1, "DACIA", "BENZINA", 2012, 1390, "UU1LSDAAH12345678", false);
        addVehicle(person, 12, "HONDA", "BENZINA", 2008, 600, "JH2PC35", false);
        addVehicle(person, 2, "SKODA", "DIESEL", 2010, 1896, "TMBGONE", true);
        // The yearly rows give current and arrears amounts (240 + 100 and 30 + 0). The levy and
        // the debit add 60 and 150, so the debts total 580.
        addYearly(person, "Impozit pe cladiri", 240, 100);
        addYearly(person, "Impozit pe teren intravilan", 30, 0);
        addLevy(person, "Salubritate", 60, QDate(2024, 1, 15));
        addDebit(person, "Amenzi", 150);
    }

    // Computes the taxpayer's balance for the session's date and fiscal year, which is what
    // IssueCertificate takes. A failed computation is reported as a test failure, but an empty
    // Balance is still returned so the test can continue.
    collections::Balance balanceOf(int64_t idgos)
    {
        const auto r = collections::CalcOm(session->database(), session->settings(), idgos, session->today(),
                                           session->fiscalYear());
        EXPECT_TRUE(r);
        return r ? r->balance : collections::Balance{};
    }

    // Starts from DefaultRequest, which carries what the dialog would propose (the remembered
    // purpose and the agricultural-register tick box, as the tests below rely on). It then
    // overrides every typed field with values the PDF checks look for, such as "10.06.2024" and
    // "AB 4411".
    CertificateRequest request(const QString& village = QStringLiteral("VALEA MARE"))
    {
        CertificateRequest r = certificates::DefaultRequest(*session, village);
        r.requestNumber = QStringLiteral("88");
        r.requestDate = QDate(2024, 6, 10);
        r.cardSeries = QStringLiteral("PH");
        r.cardNumber = QStringLiteral("123456");
        r.purpose = QStringLiteral("Notariat");
        r.fee = QStringLiteral("15");
        r.receiptNumber = QStringLiteral("AB 4411");
        r.receiptDate = QDate(2024, 6, 14);
        return r;
    }

    // Reads the next CFNR number. The tests call it repeatedly and expect the same value, so
    // reading it does not draw a number.
    int64_t nextNumber() { return session->counters().PeekId(db::keys::CFNR).toLongLong(); }
    // CertFisc may not exist before the first recorded certificate, so a missing table counts as
    // zero records instead of making the query fail.
    int64_t recorded() { return session->database().tableExists("CertFisc")
                                    ? session->database().scalar("SELECT COUNT(*) FROM CertFisc").toInt()
                                    : 0; }
};

TEST_F(Certificate, WorkedNaturalPersonInEveryValue)
{
    workedPerson();
    // Issuing the first certificate takes number 1 and leaves the counter at 2.
    const auto issued = certificates::IssueCertificate(*session, person, request(), balanceOf(person));
    ASSERT_TRUE(issued) << scripted.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(issued->number, 1);
    EXPECT_EQ(nextNumber(), 2);

    // Worked from the rows: no penalties (NOTAX "DA"), the first term past so no discount.
    struct Line {
        const char* name;
        int64_t current, arrears, penalties, total;
    };
    // The expected order is the yearly taxes as added, then the debit, then the levy. Each total
    // is current + arrears + penalties, for example 240 + 100 + 0 = 340, and 340 + 30 + 150 + 60 =
    // 580.
    const Line expected[] = {{"Impozit pe cladiri", 240, 100, 0, 340},
                             {"Impozit pe teren intravilan", 30, 0, 0, 30},
                             {"Amenzi", 150, 0, 0, 150},
                             {"Salubritate", 60, 0, 0, 60}};
    ASSERT_EQ(issued->lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const certificates::DebtLine& l = issued->lines[i];
        EXPECT_EQ(l.name, QLatin1String(expected[i].name));
        EXPECT_EQ(l.current, expected[i].current) << expected[i].name;
        EXPECT_EQ(l.arrears, expected[i].arrears) << expected[i].name;
        EXPECT_EQ(l.penalties, expected[i].penalties) << expected[i].name;
        EXPECT_EQ(l.total, expected[i].total) << expected[i].name;
    }
    EXPECT_EQ(issued->total, 580);

    const QString text = flatPdf(issued->document);
    ASSERT_FALSE(text.isEmpty());
    // The expected taxable values are computed with the same assessment code and settings instead
    // of being written out, so the test follows the building tax rules. houses[0] is the house and
    // houses[1] is the shed, in the order ReadTaxpayerAssets returns them.
    const assessment::BuildingTaxSettings taxSettings = assessment::BuildingTaxSettings::FromAdmin(session->admin());
    const auto houses = assessment::ReadTaxpayerAssets(session->database(), person)->buildings;
    const QString houseValue =
        assessment::ComputeBuildingTax(houses[0], assessment::PersonType::Fizica, taxSettings).taxableValue.toQString(2);
    const QString shedValue =
        assessment::ComputeBuildingTax(houses[1], assessment::PersonType::Fizica, taxSettings).taxableValue.toQString(2);
    // The taxpayer address appears as "str.Morii 12" in the header, while the building sentence
    // keeps "str. Morii 12" as it was stored with the building.
    const QString values[] = {
        QStringLiteral("PRAHOVA"), QStringLiteral("COMUNA VALEA MARE"), QStringLiteral("4512883"),
        QStringLiteral("POPESCU MARIA"), QStringLiteral("2800101400011"), QStringLiteral("str.Morii 12"),
        QStringLiteral("Nr. 1"), QStringLiteral("15.06.2024"), QStringLiteral("88"), QStringLiteral("10.06.2024"),
        QStringLiteral("C.I."), QStringLiteral("PH"), QStringLiteral("123456"), QStringLiteral("VALEA MARE"),
        QStringLiteral("Notariat"), QStringLiteral("15"), QStringLiteral("AB 4411"), QStringLiteral("14.06.2024"),
        // [SUP]: the house and the shed; the sold house is not owned any more.
        QStringLiteral("Cladire rezidentiala cu destinatia cladire de locuit, din anul 1985, ") +
            certificates::text::SolidMaterial() +
            QStringLiteral(", avand suprafata construita desfasurata de 85.50 mp si valoarea impozabila de ") + houseValue +
            QStringLiteral(" lei situata in str. Morii 12; Cladire nerezidentiala cu valoarea impozabila de ") + shedValue +
            QStringLiteral(" lei"),
        // [CAP2B]: the land, then one line per vehicle still owned.
        QStringLiteral("teren curti cu constructii zona A rang I, cu suprafata de 350.00 mp; teren arabil intravilan, "
                       "cu suprafata de 0.50 ha, incadrat in zona B rangul II; teren arabil extravilan, cu suprafata "
                       "de 1.25 ha incadrat in zona A rangul I"),
        QStringLiteral("Autoturism cu capacitate <= 1600 cmc marca DACIA combustibil BENZINA anul fab. 2012 capacitate "
                       "1390 cmc serie sasiu UU1LSDAAH12345678"),
        QStringLiteral("Motocicleta marca HONDA combustibil BENZINA anul fab. 2008 capacitate 600 cmc serie sasiu JH2PC35"),
        QStringLiteral("Impozit pe cladiri 240 100 0 340"), QStringLiteral("Impozit pe teren intravilan 30 0 0 30"),
        QStringLiteral("Amenzi 150 0 0 150"), QStringLiteral("Salubritate 60 0 0 60"), QStringLiteral("580"),
    };
    for (const QString& v : values)
        EXPECT_TRUE(text.contains(v)) << v.toStdString() << "\n---\n" << text.toStdString();
    // The sold building and the removed vehicle are both stored, so their absence shows the
    // certificate lists only what is still owned.
    EXPECT_FALSE(text.contains(QLatin1String("SKODA"))) << "a removed vehicle is not owned";
    EXPECT_FALSE(text.contains(QLatin1String("str. Veche"))) << "a sold building is not owned";
    // A leftover '[' would mean a placeholder was not replaced. The regular expression catches
    // field names such as ".Den1." or ".c12." left in the text.
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\.(Den|c|r|m|T)\\d+\\."))));

    // The recorded row keeps the certificate number, the debt total, the fee parsed from "15", the
    // purpose and the session's user.
    const auto records = certificates::ReadCertificates(session->database(), person);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nrCert, 1);
    EXPECT_EQ(records[0].total, 580);
    EXPECT_EQ(records[0].taxa, 15);
    EXPECT_EQ(records[0].serveste, QStringLiteral("Notariat"));
    EXPECT_EQ(records[0].utilizator, QStringLiteral("ANA"));
}

TEST_F(Certificate, WorkedLegalPersonInEveryValue)
{
    // The UPDATE gives the company's building a valuation report dated 2022-05-01. The expected
    // taxable value is then computed with PersonType::Juridica so that it reflects that report.
    addBuilding(company, 11, "R", 1, "120", 1995, 0, "str. Garii 3", QDate(1900, 1, 1));
    // Valued two years ago by a report.
    session->database().exec("UPDATE Pag2 SET VALOAREN = 450000, VALOAREJR = 450000, DATAEVAL = '2022-05-01' WHERE IDGOS = ?", {company});
    addYearly(company, "Impozit pe cladiri", 900, 0);
    const auto issued = certificates::IssueCertificate(*session, company, request(), balanceOf(company));
    ASSERT_TRUE(issued);
    const auto houses = assessment::ReadTaxpayerAssets(session->database(), company)->buildings;
    const QString value = assessment::ComputeBuildingTax(houses[0], assessment::PersonType::Juridica,
                                                         assessment::BuildingTaxSettings::FromAdmin(session->admin()))
                              .taxableValue.toQString(2);
    const QString text = flatPdf(issued->document);
    ASSERT_FALSE(text.isEmpty());
    // The company has no land entries, so the land section must read the NoLand sentence.
    for (const QString& v : {QStringLiteral("AGRO SERV SRL"), QStringLiteral("14399840"), QStringLiteral("str.Garii 3"),
                             QStringLiteral("240"), QStringLiteral("ANA"),
                             QStringLiteral("Cladire rezidentiala cu destinatia cladire de locuit cu valoarea impozabila de ") +
                                 value + QStringLiteral(" lei situata in str. Garii 3"),
                             certificates::text::NoLand(), QStringLiteral("Impozit pe cladiri 900 0 0 900"),
                             QStringLiteral("Notariat")})
        EXPECT_TRUE(text.contains(v)) << v.toStdString() << "\n---\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
}

TEST_F(Certificate, SentencesWhenNothingIsOwned)
{
    // With no assets, each sentence falls back to its fixed text. The unregistered-vehicle
    // sentence for an empty Pag6 is " nu detine;", with its leading space.
    const auto assets = assessment::ReadTaxpayerAssets(session->database(), company);
    ASSERT_TRUE(assets);
    EXPECT_EQ(certificates::BuildingsSentence(*assets, session->admin(), 2024), certificates::text::NoBuildings());
    EXPECT_EQ(certificates::LandSentence(
                  certificates::PropertyEntries(*assets, {}, session->admin(), 2024)),
              certificates::text::NoLand());
    EXPECT_EQ(certificates::UnregisteredSentence(assets->pag6), QStringLiteral(" nu detine;"));
    // VN2 = 1200 yields the singular sentence with its capacity. VN11 = 3 yields the plural
    // sentence counting vehicles whose capacity was not recorded.
    setPage("Pag6", company, "VN2", "1200");
    setPage("Pag6", company, "VN11", "3");
    EXPECT_EQ(certificates::UnregisteredSentence(assessment::ReadTaxpayerAssets(session->database(), company)->pag6),
              QStringLiteral("autoturism neinmatriculat cu cap.1200 cmc; autoturisme neinmatriculate cu "
                             "cap.neevidentiata:3 buc."));
}

TEST_F(Certificate, MoreThanTenLinesCountInTheTotal)
{
    // Twelve levies: the template shows ten lines, the total counts all twelve.
    for (int i = 1; i <= 12; ++i)
        addLevy(company, "Salubritate", 10 * i, QDate(2024, 1, i));
    const auto issued = certificates::IssueCertificate(*session, company, request(), balanceOf(company));
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->lines.size(), 12u);
    EXPECT_EQ(issued->total, 780);
    const QString text = flatPdf(issued->document);
    EXPECT_TRUE(text.contains(QLatin1String("780")));
    EXPECT_TRUE(text.contains(QLatin1String("Salubritate 100 0 0 100")));
    EXPECT_FALSE(text.contains(QLatin1String("Salubritate 110 0 0 110"))) << "line 11 has no place in the template";
}

// Cancelling with the tick box on draws no number but stores CFDINRA as on, so the next request
// proposes the agricultural register.
TEST_F(Certificate, NumberDrawnOnlyWhenRecorded)
{
    // Cancelled: nothing drawn, the tick box remembered.
    certificates::CertificateCancelled(*session, true);
    EXPECT_EQ(nextNumber(), 1);
    EXPECT_TRUE(session->settings().isOn(db::keys::CFDINRA));

    // The register's folder set but its tables missing: no number, no record.
    const QString empty = dir.filePath(QStringLiteral("RAgol"));
    QDir().mkpath(empty);
    ASSERT_TRUE(session->settings().write(db::keys::CALERA2020, empty));
    CertificateRequest r = request();
    r.fromAgriculturalRegister = true;
    EXPECT_FALSE(certificates::IssueCertificate(*session, person, r, balanceOf(person)));
    EXPECT_EQ(nextNumber(), 1);
    EXPECT_EQ(recorded(), 0);
    ASSERT_EQ(scripted.messageTexts().size(), 1);
    EXPECT_TRUE(scripted.messageTexts()[0].contains(empty));

    // A missing template: no number either.
    ASSERT_TRUE(QFile::rename(QDir(folders.data).filePath(QStringLiteral("CFiscal4.rtf")),
                              QDir(folders.data).filePath(QStringLiteral("CFiscal4.bak"))));
    EXPECT_FALSE(certificates::IssueCertificate(*session, person, request(), balanceOf(person)));
    EXPECT_EQ(nextNumber(), 1);
    EXPECT_TRUE(scripted.messageTexts().last().contains(QLatin1String("CFiscal4.rtf")));
    ASSERT_TRUE(QFile::rename(QDir(folders.data).filePath(QStringLiteral("CFiscal4.bak")),
                              QDir(folders.data).filePath(QStringLiteral("CFiscal4.rtf"))));

    // Issued: the stored number, recorded under it; a number typed over it is printed, the counter
    // still moves by exactly one.
    // (The tick box was remembered on: the dialog would propose it again.)
    CertificateRequest plain = request();
    // DefaultRequest proposes the remembered tick box. It is turned off here, since the register
    // folder set above is still empty and would make issuing fail.
    EXPECT_TRUE(plain.fromAgriculturalRegister);
    plain.fromAgriculturalRegister = false;
    auto first = certificates::IssueCertificate(*session, person, plain, balanceOf(person));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 1);
    CertificateRequest typed = plain;
    // A typed number is printed and recorded as 700, yet the counter moves only from 2 to 3,
    // exactly as for a drawn number.
    typed.number = QStringLiteral("700");
    auto second = certificates::IssueCertificate(*session, person, typed, balanceOf(person));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, 700);
    EXPECT_EQ(nextNumber(), 3);
    const auto records = certificates::ReadCertificates(session->database(), person);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].nrCert, 1);
    EXPECT_EQ(records[1].nrCert, 700);
    EXPECT_TRUE(rtfText(second->document).contains(QLatin1String("700")));
}

TEST_F(Certificate, RegisterLandOnlyOfTheSameVillageAndRole)
{
    workedPerson();
    const int64_t other = addTaxpayer("VALEA MARE", "18", "DINU ANA", "2900101400011", "FIZICA", "", "5");
    const int64_t stranger = addTaxpayer("PADURENI", "17", "ENE GHEORGHE", "1700101400011", "FIZICA", "", "9");
    // Role 17 in two villages; role 18 only in another village.
    const QString folder = makeAgriculturalRegister(
        {{1, "DEALU MIC", "17"}, {2, "Valea Mare", "17"}, {3, "DEALU MIC", "18"}},
        {{2, "La Moara", "12", "345", "50123", "B4", 1, 0, 5025.4},
         {2, "Vatra", "3", "7", "50999", "A1", 9, 812, 0},
         {1, "Sub Deal", "44", "9", "61000", "C2", 2, 0, 20000},
         {3, "Coasta", "5", "2", "62000", "C3", 1, 0, 3000}});
    ASSERT_TRUE(session->settings().write(db::keys::CALERA2020, folder));

    CertificateRequest r = request();
    r.fromAgriculturalRegister = true;
    const auto mine = certificates::IssueCertificate(*session, person, r, balanceOf(person));
    ASSERT_TRUE(mine) << scripted.messageTexts().join(QLatin1Char('|')).toStdString();
    const QString text = flatPdf(mine->document);
    // The cell placeholders are in capitals, so the checks ignore case; the separate check for "LA
    // MOARA" confirms the capitals.
    for (const char* v : {"Terenuri in proprietate", "Denumire tarla", "Suprafata (ha)", "La Moara 12 345 50123 B4 arabil "
                          "0.5025 extravilan", "Vatra 3 7 50999 A1 constructii 0.0812 intravilan"})
        // The cells' placeholders are in capitals: so are their values.
        EXPECT_TRUE(text.contains(QLatin1String(v), Qt::CaseInsensitive)) << v << "\n---\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("LA MOARA")));
    // Household 1 has the same role in another village, so its "Sub Deal" parcel must not be
    // included.
    EXPECT_FALSE(text.contains(QLatin1String("Sub Deal"), Qt::CaseInsensitive)) << "another village's household";
    EXPECT_TRUE(text.contains(QLatin1String("marca DACIA"))) << "vehicles still listed";
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();

    // Taxpayers matching no household get the NoLand sentence and no parcel table at all, not even
    // its heading.
    for (const int64_t idgos : {other, stranger}) {
        const auto none = certificates::IssueCertificate(*session, idgos, r, balanceOf(idgos));
        ASSERT_TRUE(none);
        const QString t = flatPdf(none->document);
        EXPECT_TRUE(t.contains(certificates::text::NoLand())) << idgos;
        for (const char* v : {"La Moara", "Sub Deal", "Coasta", "Denumire tarla"})
            EXPECT_FALSE(t.contains(QLatin1String(v), Qt::CaseInsensitive)) << idgos << " " << v;
    }
}

TEST_F(Certificate, PurposesOfTwoWorkstationsAreKept)
{
    // Saving "Notariat" makes it the purpose DefaultRequest proposes, as checked next.
    ASSERT_TRUE(certificates::SavePurpose(folders.data, QStringLiteral("Notariat")));
    // This workstation's dialog opened with the list as it was; another one adds a purpose meanwhile.
    CertificateRequest r = request();
    EXPECT_EQ(r.purpose, QStringLiteral("Notariat"));
    // A second workstation saves "Banca" after this request was built. Issuing must add to the
    // file as it is now rather than rewrite it from the older list. The typed purpose is stored
    // with its spaces collapsed, as "Succesiune dezbatere".
    ASSERT_TRUE(certificates::SavePurpose(folders.data, QStringLiteral("Banca")));
    r.purpose = QStringLiteral("  Succesiune   dezbatere ");
    ASSERT_TRUE(certificates::IssueCertificate(*session, person, r, balanceOf(person)));
    EXPECT_EQ(certificates::ReadPurposes(folders.data),
              (QStringList{QStringLiteral("Notariat"), QStringLiteral("Banca"), QStringLiteral("Succesiune dezbatere")}));
    // A known purpose is not added twice; the file is replaced whole, no work file is left.
    ASSERT_TRUE(certificates::SavePurpose(folders.data, QStringLiteral("Banca")));
    EXPECT_EQ(certificates::ReadPurposes(folders.data).size(), 3);
    // The purposes file is replaced whole, so apart from the file itself, only its lock file may
    // remain.
    const QStringList left = QDir(folders.data).entryList({QStringLiteral("CFServeste*")}, QDir::Files);
    for (const QString& f : left)
        EXPECT_TRUE(f == QLatin1String("CFServeste.txt") || f == QLatin1String("CFServeste.txt.lock")) << f.toStdString();
    // Issuing also stores the fee in CFTAXAT.
    EXPECT_EQ(session->settings().read(db::keys::CFTAXAT), QStringLiteral("15"));
}

} // namespace
