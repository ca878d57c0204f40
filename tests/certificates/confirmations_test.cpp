// Debit receipt confirmations: the account lines, the dialog's checks, the two counters, the search
// with typed texts bound, deleting only the last row, and the printed confirmation.
#include "certificates/certificate_fixture.h"

#include "certificates/confirmation_texts.h"
#include "certificates/confirmations.h"
#include "certificates/document_output.h"
#include "collections/amount_words.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QRegularExpression>

using namespace lirma;
using certificates::ConfirmationInput;
using certificates::Confirmations;

namespace {

class ConfirmationsTest : public test::CertificateFixture {
protected:
    // Builds input that passes every check: the account line has the form nature, ">> PF >>",
    // code, and the extra spaces in the sender's name and address must be collapsed when stored.
    ConfirmationInput input(int64_t idgos = 0)
    {
        ConfirmationInput in;
        in.village = QStringLiteral("VALEA MARE");
        in.idgos = idgos ? idgos : person;
        in.amount = QStringLiteral("1250");
        in.dispatchNumber = QStringLiteral("31");
        in.letterNumber = QStringLiteral("4410");
        in.date = QDate(2024, 6, 12);
        in.dispatchDate = QDate(2024, 6, 3);
        in.letterDate = QDate(2024, 6, 5);
        in.accountLine = QStringLiteral("Salubritate  >> PF >>  36020501");
        in.senderName = QStringLiteral("  Politia   Municipiului Ploiesti ");
        in.senderPlace = QStringLiteral("Ploiesti");
        in.senderAddress = QStringLiteral("str. Independentei  2");
        return in;
    }
    // An empty filter returns every confirmation.
    std::vector<certificates::ConfirmRow> rows(const certificates::ConfirmFilter& f = {})
    {
        return certificates::ReadConfirmations(session->database(), f);
    }
};

// A PJ line is listed only when the legal account code differs from the natural one. Impozit pe
// cladiri has 07020101 and 07020102, so it gets both lines; teren intravilan shares 07020201, so
// it gets only the PF line. SplitAccountLine recovers the nature and code from either form.
TEST_F(ConfirmationsTest, AccountLinesMarkLegalAccountsOnlyWhenTheyDiffer)
{
    const QStringList lines = certificates::AccountLines(session->database());
    EXPECT_TRUE(lines.contains(QStringLiteral("Impozit pe cladiri  >> PF >>  07020101")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Impozit pe cladiri  >> PJ >>  07020102")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Impozit pe teren intravilan  >> PF >>  07020201")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Impozit pe teren intravilan  >> PJ >>  07020201")));
    const certificates::Account a = certificates::SplitAccountLine(QStringLiteral("Impozit pe cladiri  >> PJ >>  07020102"));
    EXPECT_EQ(a.nature, QStringLiteral("Impozit pe cladiri"));
    EXPECT_EQ(a.code, QStringLiteral("07020102"));
}

// Each case breaks one field and also the field checked after it, so the expected message proves
// the earlier check is reported first. For example, with no village and no holder, NoVillage is
// reported, not NoHolder. The last case is a holder registered in DEALU MIC while the village is
// VALEA MARE.
TEST_F(ConfirmationsTest, ChecksInOrder)
{
    const int64_t elsewhere = addTaxpayer("DEALU MIC", "5", "VLAD ION", "1700101400011", "FIZICA", "", "1");
    struct Case {
        std::function<void(ConfirmationInput&)> change;
        QString message;
    };
    const Case cases[] = {
        {[](ConfirmationInput& in) { in.village.clear(); in.idgos = 0; }, certificates::text::NoVillage()},
        {[](ConfirmationInput& in) { in.idgos = 0; in.amount = "0"; }, certificates::text::NoHolder()},
        {[](ConfirmationInput& in) { in.amount = "0"; in.dispatchNumber = "0"; }, certificates::text::NoAmount()},
        {[](ConfirmationInput& in) { in.dispatchNumber = ""; in.letterNumber = ""; }, certificates::text::WrongDispatchList()},
        {[](ConfirmationInput& in) { in.letterNumber = "0"; in.senderName = " "; }, certificates::text::WrongLetter()},
        {[](ConfirmationInput& in) { in.senderName = "   "; }, certificates::text::NoSender()},
        {[&](ConfirmationInput& in) { in.idgos = elsewhere; }, certificates::text::HolderNotInVillage()},
    };
    Confirmations confirmations(*session);
    for (const Case& c : cases) {
        ConfirmationInput in = input();
        c.change(in);
        QString problem;
        EXPECT_FALSE(confirmations.Add(in, &problem));
        EXPECT_EQ(problem, c.message);
    }
    // Failed additions write nothing and draw no confirmation number.
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(confirmations.NextNumber(), QStringLiteral("1"));
}

TEST_F(ConfirmationsTest, AddDrawsBothCountersAndStoresTheDebtor)
{
    Confirmations confirmations(*session);
    // SetNextNumber returns an error text for zero or non-numeric input, and nothing when the
    // number is accepted.
    ASSERT_EQ(confirmations.SetNextNumber(QStringLiteral("0")), certificates::text::WrongConfirmationNumber());
    ASSERT_EQ(confirmations.SetNextNumber(QStringLiteral("x")), certificates::text::WrongConfirmationNumber());
    ASSERT_FALSE(confirmations.SetNextNumber(QStringLiteral("25")));
    // Add takes the set number 25 and moves the counter to 26. The returned id is the row's
    // idconf, which is separate from the confirmation number.
    const auto id = confirmations.Add(input());
    ASSERT_TRUE(id);
    EXPECT_EQ(confirmations.NextNumber(), QStringLiteral("26"));
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    const certificates::ConfirmRow& r = all[0];
    EXPECT_EQ(r.idconf, *id);
    EXPECT_EQ(r.nrconf, 25);
    EXPECT_EQ(r.idgos, person);
    // Role, name and address are copied from the taxpayer's record, and the account line is split
    // into natcl and codcl. The sender's name and address are stored with their runs of spaces
    // collapsed.
    EXPECT_EQ(r.rol, QStringLiteral("17"));
    EXPECT_EQ(r.numep, QStringLiteral("POPESCU MARIA"));
    EXPECT_EQ(r.adresa, QStringLiteral("str.Morii 12"));
    EXPECT_EQ(r.satul, QStringLiteral("VALEA MARE"));
    EXPECT_EQ(r.suma, 1250);
    EXPECT_EQ(r.natcl, QStringLiteral("Salubritate"));
    EXPECT_EQ(r.codcl, QStringLiteral("36020501"));
    EXPECT_EQ(r.numedest, QStringLiteral("Politia Municipiului Ploiesti"));
    EXPECT_EQ(r.adrdest, QStringLiteral("str. Independentei 2"));
    EXPECT_EQ(r.bordnr, 31);
    EXPECT_EQ(r.adrnr, 4410);
    EXPECT_EQ(r.dataconf, QDate(2024, 6, 12));
    EXPECT_EQ(r.bordata, QDate(2024, 6, 3));
    EXPECT_EQ(r.adrdata, QDate(2024, 6, 5));
}

TEST_F(ConfirmationsTest, TypedTextsAreBoundNotPasted)
{
    // The apostrophe in the name and the quotes in the sender text must survive both storing and
    // searching.
    const int64_t obrien = addTaxpayer("VALEA MARE", "31", "O'BRIEN ANA", "2700101400011", "FIZICA", "", "2");
    const int64_t apop = addTaxpayer("VALEA MARE", "32", "APOPEI DAN", "1700101400011", "FIZICA", "", "4");
    Confirmations confirmations(*session);
    ConfirmationInput quoted = input(obrien);
    quoted.senderName = QStringLiteral("Scoala \"Sf. Ion\" d'Arc");
    ASSERT_TRUE(confirmations.Add(quoted));
    ASSERT_TRUE(confirmations.Add(input(person)));
    ASSERT_TRUE(confirmations.Add(input(apop)));
    EXPECT_EQ(rows()[0].numedest, QStringLiteral("Scoala \"Sf. Ion\" d'Arc"));

    struct Case {
        const char* rol;
        const char* name;
        std::vector<int64_t> expected;
    };
    // The name matches from the start: "POP" finds POPESCU but not APOPEI. Role and name must both
    // match, so role 17 with "O'B" finds nothing. A quoted condition typed as the role, and "%"
    // typed as the name, are taken literally and find nothing. With no filter, all three are
    // returned in the order they were added, since they share a date.
    const Case cases[] = {
        {"", "POP", {person}},
        {"", "O'B", {obrien}},
        {"31", "", {obrien}},
        {"31", "O'BRIEN", {obrien}},
        {"17", "O'B", {}},
        {"17' OR '1'='1", "", {}},
        {"", "%", {}},
        {"", "", {obrien, person, apop}},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> got;
        for (const auto& r : rows({QLatin1String(c.rol), QLatin1String(c.name)}))
            got.push_back(r.idgos);
        EXPECT_EQ(got, c.expected) << "rol '" << c.rol << "' name '" << c.name << "'";
    }
}

// Rows are shown in date order, so the confirmation added first but dated 20.06.2024 is shown
// last. It holds number 1, which is why the question names "nr.1 / 20.06.2024".
TEST_F(ConfirmationsTest, OnlyTheLastRowShownIsDeleted)
{
    Confirmations confirmations(*session);
    ConfirmationInput later = input();
    later.date = QDate(2024, 6, 20);
    const auto second = confirmations.Add(later);
    const auto first = confirmations.Add(input()); // an earlier date: shown first
    ASSERT_TRUE(first && second);
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().idconf, *second);

    // Deleting a row that is not the last one shown is refused with a message, before any question
    // is asked.
    EXPECT_EQ(confirmations.Delete(*first, shown), Confirmations::DeleteOutcome::NotLast);
    EXPECT_EQ(scripted.messageTexts().last(), certificates::text::OnlyLastConfirmation());
    scripted.answerMessage(ui::ReplyNu, QStringLiteral("Doriti sa stergeti Confirmarea nr.1 / 20.06.2024 ?"));
    // Answering Nu leaves the row in place; only Da deletes it.
    EXPECT_EQ(confirmations.Delete(*second, shown), Confirmations::DeleteOutcome::Declined);
    scripted.answerMessage(ui::ReplyDa);
    EXPECT_EQ(confirmations.Delete(*second, shown), Confirmations::DeleteOutcome::Deleted);
    shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    // With a filter the last row of the filtered view is the one that may go.
    scripted.answerMessage(ui::ReplyDa);
    // With the role filter, the remaining confirmation is the last row of the filtered list, so it
    // may be deleted.
    EXPECT_EQ(confirmations.Delete(*first, rows({QStringLiteral("17"), {}})), Confirmations::DeleteOutcome::Deleted);
    EXPECT_TRUE(rows().empty());
    // Two numbers were drawn and both rows are gone, yet the next number stays 3.
    EXPECT_EQ(confirmations.NextNumber(), QStringLiteral("3")) << "numbers are not given back";
}

TEST_F(ConfirmationsTest, PrintedConfirmationCarriesEveryValue)
{
    Confirmations confirmations(*session);
    ASSERT_TRUE(confirmations.Add(input()));
    const certificates::ConfirmRow row = rows()[0];
    // Print writes an RTF whose path starts with "Confirm" in the program folder, filled from the
    // ConfirmareD.rtf template in the data folder.
    const QString rtf = confirmations.Print(row);
    ASSERT_FALSE(rtf.isEmpty());
    EXPECT_TRUE(rtf.startsWith(QDir(folders.program).filePath(QStringLiteral("Confirm"))));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("conf.pdf"));
    ASSERT_TRUE(certificates::SaveDocumentAsPdf(rtf, pdf));
    const QString docs = qEnvironmentVariable("LIRMA_DOC_PDFS");
    if (!docs.isEmpty())
        QFile::copy(pdf, QDir(docs).filePath(QStringLiteral("confirmare.pdf")));
    // Runs of white space are collapsed, as in the certificate tests, so multi-word values match
    // across line breaks.
    const QString text = test::PdfText(pdf).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // The amount must appear both as digits and in words, as AmountInWords(1250) spells it.
    for (const QString& v :
         {QStringLiteral("PRAHOVA"), QStringLiteral("PRIMĂRIA VALEA MARE"), QStringLiteral("4512883"), QStringLiteral("12.06.2024"),
          QStringLiteral("31"), QStringLiteral("03.06.2024"), QStringLiteral("36020501"),
          QStringLiteral("Politia Municipiului Ploiesti"), QStringLiteral("str. Independentei 2"), QStringLiteral("17"),
          QStringLiteral("POPESCU MARIA"), QStringLiteral("str.Morii 12"), QStringLiteral("Ploiesti"),
          QStringLiteral("1250"), collections::AmountInWords(1250), QStringLiteral("4410"), QStringLiteral("05.06.2024"),
          QStringLiteral("Salubritate"), QStringLiteral("VALEA MARE")})
        EXPECT_TRUE(text.contains(v)) << v.toStdString() << "\n---\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();

    // Without the template, Print returns an empty path and its message names the missing file.
    ASSERT_TRUE(QFile::remove(QDir(folders.data).filePath(QStringLiteral("ConfirmareD.rtf"))));
    EXPECT_TRUE(confirmations.Print(row).isEmpty());
    EXPECT_TRUE(scripted.messageTexts().last().contains(QLatin1String("ConfirmareD.rtf")));
}

} // namespace
