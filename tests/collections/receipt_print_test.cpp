// Printing a stored receipt: the paper form read back from its PDF (values in their places, two copies,
// eight line slots, totals, person type), which documents print, the preview and printer settings, the
// PDF receipt from the RTF template and what happens when that PDF cannot be made; the command line.
#include "collections/receipt_print.h"

#include "collections/allocation.h"
#include "collections/amount_words.h"
#include "collections/payment_store.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"
#include "support/pdf_text.h"
#include "support/qt_application.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lirma;
using namespace lirma::collections;

namespace {

// One stored row of a document. Brace lists fill the fields in this order: group, denomination,
// class code, then arrears, carried penalties, credit, current part, new penalties and discount.
struct Row {
    QString grupa;
    QString denum;
    QString codclas;
    int64_t restanta = 0, majorest = 0, depozit = 0, curent = 0, major = 0, reducere = 0;
};

class ReceiptPrintTest : public ::testing::Test {
protected:
    // Each test starts from a fresh temporary program folder and database, so documents stored by
    // one test never reach another.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        db = std::make_unique<storage::Database>(folders.data.toStdString());
        int64_t next = 0;
        // The lambda returns 1, 2, 3, … on successive calls, counting up in the local next.
        db::CreateMissingTables(*db, {}, [&next] { return ++next; });
        settings = std::make_unique<db::Settings>(db::Settings::inFolders(folders.data, folders.data));
        using namespace core::admin_names;
        // These four administrator values feed the header of the paper form. The tests expect them
        // back as "Judetul Cluj", "Comuna Floresti", the C.U.I. line and the locality in capitals.
        admin.setText(QString::fromLatin1(JudetulLab), "Cluj");
        admin.setText(QString::fromLatin1(PrimariaLab), "Comuna Floresti");
        admin.setText(QString::fromLatin1(CUILab), "4305857");
        admin.setText(QString::fromLatin1(LocalitateaLab), "Floresti");
    }

    // Stores the rows of one document as the payment writes them.
    void store(int64_t idchit, const std::vector<Row>& rows, const QString& tip = "C", const QString& seria = "AB",
               const QString& tipf = "F", const QString& cnp = "1800101125791")
    {
        for (const Row& r : rows) {
            // The row total adds the five charges and takes off the discount. For example, {100,
            // 15, 0, 0, 3, 0} stores 118, and {0, 0, 40, 200, 0, 20} stores 220.
            const int64_t total = r.restanta + r.majorest + r.depozit + r.curent + r.major - r.reducere;
            // Every row gets the same taxpayer, date, number 317, payer, cashier and badge. Only
            // the group fields, amounts, series, person type, code and TIP come from the
            // arguments, and the bound values must follow the placeholders in order.
            db->exec("INSERT INTO Chitante (IDCHIT, IDGOS, IDANUL, SERIA, NR, DATAI, SATUL, ROL, GRUPA, DENUM, "
                     "CODCLAS, NUMEP, CNP, STRADA, ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA, RESTANTA, MAJOREST, "
                     "DEPOZIT, CURENT, MAJOR, REDUCERE, TOTAL, TIP) VALUES (?, 5, 40, ?, 317, '2024-03-15', "
                     "'LUNA DE SUS', '1234', ?, ?, ?, 'POPESCU ION', ?, 'Principala', 'nr. 12', ?, 'POPESCU MARIA', "
                     "'ANA CASIER', 'L-17', ?, ?, ?, ?, ?, ?, ?, ?)",
                     {idchit, seria.toStdString(), r.grupa.toStdString(), r.denum.toStdString(),
                      r.codclas.toStdString(), cnp.toStdString(), tipf.toStdString(), r.restanta, r.majorest, r.depozit,
                      r.curent, r.major, r.reducere, total, tip.toStdString()});
        }
    }

    // The user name "ANA" is the one the PDF tests write FORMATPDF under, so PrintReceipt reads
    // that user's settings.
    ReceiptPrintContext context() { return {*db, folders, *settings, admin, QStringLiteral("ANA")}; }

    // The paper form of document idchit goes to chitanta<idchit>.pdf in the temporary folder, so
    // each document gets its own file.
    QString paperPdf(int64_t idchit)
    {
        const QString path = dir.filePath(QStringLiteral("chitanta%1.pdf").arg(idchit));
        QString error;
        // The failure is recorded without stopping the test, so the path is returned anyway and
        // later reads of the PDF show the damage.
        EXPECT_TRUE(WriteReceiptPdf(*db, admin, idchit, path, &error)) << error.toStdString();
        return path;
    }

    QTemporaryDir dir;
    base::Folders folders;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Settings> settings;
    core::AdminValues admin;
};

// Builds count groups named Grupa01, Grupa02, …, each with only a current amount of 100 × i. For
// example, groups(3) gives 100, 200 and 300. The zero padding keeps a search for "Grupa01 - Taxa"
// from also matching "Grupa10 - Taxa".
std::vector<Row> groups(int count)
{
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("Grupa%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Taxa"),
                        QStringLiteral("07%1").arg(i, 2, 10, QLatin1Char('0')), 0, 0, 0, 100 * i, 0, 0});
    return rows;
}

// The line of the text that holds `needle`, blanks squeezed.
QStringList linesWith(const QString& text, const QString& needle)
{
    // Every matching line is kept rather than the first, so the size of the result counts how many
    // copies on the page hold the needle.
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString squeezed = test::Squeezed(line).trimmed();
        if (squeezed.contains(needle))
            out << squeezed;
    }
    return out;
}

// The amounts of the total rows ("T O T A L ", its letters as the PDF reader joins them).
QStringList totalRows(const QString& text)
{
    // The pattern accepts the word TOTAL with or without blanks between its letters, followed by
    // exactly five integers, any of them negative. A line "T O T A L 360 130 18 20 488" yields
    // "360 130 18 20 488".
    static const QRegularExpression row(QStringLiteral("^T ?O ?T ?A ?L ((-?\\d+ ?){5})$"));
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto m = row.match(test::Squeezed(line).trimmed());
        if (m.hasMatch())
            out << m.captured(1).trimmed();
    }
    return out;
}

} // namespace

// ReadReceipt merges the stored rows of one group into one line. For the first group: CUR1 = 200 +
// 40 = 240, RAM1 = 100, PEN1 = 15 + 3 + 2 = 20, RED1 = 20, total 240 + 100 + 20 − 20 = 340. The
// second group gives 30 + 120 = 150, and the form total is 490.
TEST_F(ReceiptPrintTest, RowsOfOneGroupMakeOneLine)
{
    // Arrears, carried and new penalties, current part, a credit and a discount of one group, on three
    // stored rows; a second group apart.
    store(90, {{"Impozit pe cladiri", "", "070201", 100, 15, 0, 0, 3, 0},
               {"Impozit pe cladiri", "", "070201", 0, 0, 40, 200, 0, 20},
               {"Impozit pe cladiri", "", "070201", 0, 0, 0, 0, 2, 0},
               {"Salubritate", "HCL 5", "360250", 30, 0, 0, 120, 0, 0}});
    // A second document in the same table checks that ReadReceipt keeps only the rows of IDCHIT
    // 90.
    store(91, groups(1)); // another document
    const auto form = ReadReceipt(*db, 90);
    ASSERT_TRUE(form.has_value());
    ASSERT_EQ(form->lines.size(), 2u);
    const ReceiptFormLine& cl = form->lines[0];
    EXPECT_EQ(cl.GRUPA, "Impozit pe cladiri");
    EXPECT_EQ(cl.CUR1, 240); // current with the credit
    EXPECT_EQ(cl.RAM1, 100);
    EXPECT_EQ(cl.PEN1, 20);
    EXPECT_EQ(cl.RED1, 20);
    EXPECT_EQ(cl.total(), 340);
    EXPECT_EQ(form->lines[1].GRUPA, "Salubritate");
    EXPECT_EQ(form->lines[1].total(), 150);
    EXPECT_EQ(form->total(), 490);
    EXPECT_EQ(form->SERIA, "AB");
    EXPECT_EQ(form->NR, 317);
    EXPECT_EQ(form->DATAI, QDate(2024, 3, 15));
    // An id with no rows gives an empty optional instead of an empty form.
    EXPECT_FALSE(ReadReceipt(*db, 92).has_value());
    // A table argument that is more than a plain table name makes ReadReceipt throw
    // std::invalid_argument.
    EXPECT_THROW(ReadReceipt(*db, 90, "Chitante; DROP TABLE Gospodar"), std::invalid_argument);
}

TEST_F(ReceiptPrintTest, PaperFormHoldsTwoCopiesWithValuesInPlace)
{
    store(90, {{"Impozit pe cladiri", "", "070201", 100, 15, 40, 200, 3, 20},
               {"Salubritate", "HCL 5", "360250", 30, 0, 0, 120, 0, 0}});
    const QString pdf = paperPdf(90);
    // Both copies share a single page.
    ASSERT_EQ(test::PdfPages(pdf), 1);
    const QString text = test::PdfText(pdf);
    const QString flat = test::Squeezed(text);

    EXPECT_EQ(text.count("PENTRU CREANTE ALE BUGETELOR LOCALE"), 2) << text.toStdString();
    EXPECT_EQ(linesWith(text, "CHITANTA").size(), 2);
    for (const QString& expected :
         {QStringLiteral("Judetul Cluj"), QStringLiteral("Comuna Floresti"),
          QStringLiteral("Cod inregistrare fiscala (C.U.I.):4305857"), QStringLiteral("FLORESTI"),
          QStringLiteral("Seria AB nr. 317"), QStringLiteral("CONTRIBUABIL: POPESCU ION"),
          QStringLiteral("str.Principala nr. 12"), QStringLiteral("PLATITOR: POPESCU MARIA"),
          QStringLiteral("NR.DE ROL NOMINAL UNIC 1234"), QStringLiteral("DATA INCASARII : 15.03.2024"),
          QStringLiteral("NR.: L-17"), QStringLiteral("ANA CASIER"),
          QStringLiteral("Datele dvs. personale sunt prelucrate conform Regulamentului European UE 679/2016.")}) {
        // Each header and footer text must appear exactly twice, once in each copy, in the
        // blank-squeezed text.
        EXPECT_EQ(flat.count(expected), 2) << expected.toStdString();
    }
    // Line 1: current 200 + credit 40, arrears 100, penalties 15 + 3, discount 20, total 338.
    EXPECT_EQ(linesWith(text, "Impozit pe cladiri -"),
              QStringList(2, QStringLiteral("Impozit pe cladiri - 070201 240 100 18 20 338")));
    // The columns run current, arrears, penalties, discount, total. Here that is 120, 30, 0, 0 and
    // 30 + 120 = 150.
    EXPECT_EQ(linesWith(text, "Salubritate - HCL 5"),
              QStringList(2, QStringLiteral("Salubritate - HCL 5 360250 120 30 0 0 150")));
    // Six empty slots per copy, " - " in each of their seven fields.
    EXPECT_EQ(linesWith(text, "- - - - - - -").size(), 12);
    // The totals add the lines column by column: current 240 + 120 = 360, arrears 100 + 30 = 130,
    // penalties 18, discount 20, total 338 + 150 = 488.
    EXPECT_EQ(totalRows(text), QStringList(2, QStringLiteral("360 130 18 20 488")));
    // The amount in words is built from the same total, 488, that ends the TOTAL row.
    EXPECT_EQ(flat.count("Suma in litere: " + AmountInWords(488) + " lei"), 2);
}

TEST_F(ReceiptPrintTest, EightLinesPrintedAndEveryLineInTheTotal)
{
    struct Case {
        int lines;
        int printed;
        int empty;
    };
    // Each case gives {stored groups, lines printed, empty slots}. With 8 groups the form is full,
    // with 10 only the first 8 print, and with 1 there are 7 blank slots.
    for (const Case& c : std::vector<Case>{{8, 8, 0}, {10, 8, 0}, {1, 1, 7}}) {
        SCOPED_TRACE(c.lines);
        // Distinct ids keep the documents of the three cases apart in the one database.
        const int64_t id = 100 + c.lines;
        store(id, groups(c.lines));
        const QString text = test::PdfText(paperPdf(id));
        for (int i = 1; i <= c.lines; ++i) {
            const QString name = QStringLiteral("Grupa%1 - Taxa").arg(i, 2, 10, QLatin1Char('0'));
            // Groups past the eighth must appear in neither copy.
            EXPECT_EQ(linesWith(text, name).size(), i <= c.printed ? 2 : 0) << name.toStdString();
        }
        EXPECT_EQ(linesWith(text, "- - - - - - -").size(), 2 * c.empty) << text.toStdString();
        // The total counts every stored group, printed or not. For 10 groups it is 100 × 10 × 11 /
        // 2 = 5500, while the eight printed lines alone add up to only 3600.
        const int64_t total = 100 * c.lines * (c.lines + 1) / 2;
        // Only the current column carries money, so the row reads as the total, three zeros, then
        // the total again. For 10 groups that is "5500 0 0 0 5500".
        EXPECT_EQ(totalRows(text), QStringList(2, QStringLiteral("%1 0 0 0 %1").arg(total)));
    }
}

TEST_F(ReceiptPrintTest, PersonTypeDecidesWhereTheCodeGoes)
{
    struct Case {
        QString tipf;
        QString code;
        QString type;
        QString personal;
        QString fiscal;
    };
    // A person type of "F" puts the code in the personal-code field, leaves " - " in the
    // fiscal-code field and marks the payer PF. A type of "J" does the reverse and marks PJ.
    const std::vector<Case> cases{
        {"F", "1800101125791", "PF", "Cod numeric personal 1800101125791", "Cod unic de inregistrare -"},
        {"J", "RO4305857", "PJ", "Cod numeric personal - Cod unic", "Cod unic de inregistrare RO4305857"},
    };
    int64_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipf.toStdString());
        store(++id, groups(1), "C", "AB", c.tipf, c.code);
        const QString text = test::PdfText(paperPdf(id));
        const QStringList codes = linesWith(text, "Cod numeric personal");
        ASSERT_EQ(codes.size(), 2);
        for (const QString& line : codes) {
            EXPECT_TRUE(line.startsWith(c.personal)) << line.toStdString();
            EXPECT_TRUE(line.endsWith(c.fiscal)) << line.toStdString();
        }
        const QStringList type = linesWith(text, "PLATITOR:");
        ASSERT_EQ(type.size(), 2);
        for (const QString& line : type)
            EXPECT_TRUE(line.endsWith(" " + c.type)) << line.toStdString();
        // ReceiptPairs yields the placeholder/value pairs used to fill the template. A key that is
        // not found comes back as "?" so the comparison fails instead of reading past the list.
        const auto pairs = ReceiptPairs(*ReadReceipt(*db, id), ReceiptIssuer::From(admin));
        const auto value = [&pairs](const QString& key) {
            for (const auto& [k, v] : pairs)
                if (k == key)
                    return v;
            return QStringLiteral("?");
        };
        EXPECT_EQ(value("[TipF1]"), c.type);
        EXPECT_EQ(value("[CNPC1]"), c.tipf == "F" ? c.code : " - ");
        EXPECT_EQ(value("[CUI1]"), c.tipf == "F" ? " - " : c.code);
    }
}

TEST_F(ReceiptPrintTest, OnlyReceiptsAndCardPaymentsArePrinted)
{
    struct Case {
        QString tip;
        QString seria;
        bool printed;
    };
    // Only a TIP of "C", and a TIP of "V" with the series "CARD BANCA", lead to a print.
    // Transfers, online payments and the other types give NotPrinted.
    const std::vector<Case> cases{
        {"C", "AB", true},      {"V", "CARD BANCA", true}, {"V", "O.P.", false},
        {"V", "ONLINE", false}, {"N", "N.C.", false},      {"O", "O.P.", false},
    };
    int64_t id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tip + " " + c.seria).toStdString());
        store(++id, groups(2), c.tip, c.seria);
        EXPECT_EQ(IsPrintedDocument(c.tip, c.seria), c.printed);
        // Each case installs its own recorder, so the count of print records belongs to that case
        // alone.
        ui::ScriptedInteraction scripted;
        ui::ScopedInteraction installed(scripted);
        const ReceiptPrintOutcome outcome = PrintReceipt(context(), id);
        EXPECT_EQ(outcome, c.printed ? ReceiptPrintOutcome::Printed : ReceiptPrintOutcome::NotPrinted);
        const auto prints = scripted.recordsOf(ui::ScriptedInteraction::What::Print);
        ASSERT_EQ(prints.size(), c.printed ? 1u : 0u);
        if (c.printed)
            EXPECT_EQ(prints[0].pages, 1);
        // Neither a print nor a skipped document shows a message.
        EXPECT_TRUE(scripted.messages().empty());
    }
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction installed(scripted);
    // An id with no stored rows gives NotPrinted and leaves no record of any kind.
    EXPECT_EQ(PrintReceipt(context(), 999), ReceiptPrintOutcome::NotPrinted);
    EXPECT_TRUE(scripted.records().empty());
}

TEST_F(ReceiptPrintTest, PreviewWhenTheAdministratorWantsOne)
{
    store(90, groups(3));
    // With PREVIEWL set to "DA", PrintReceipt shows a preview instead of sending the job straight
    // to the printer.
    ASSERT_TRUE(settings->write(db::keys::PREVIEWL, "DA"));
    for (bool printed : {true, false}) {
        ui::ScriptedInteraction scripted;
        ui::ScopedInteraction installed(scripted);
        // The preview PDF is kept in the temporary folder so its text can be read afterwards.
        scripted.keepPrintsIn(dir.path());
        // The scripted answer to the preview decides the outcome: printing from it gives Printed,
        // closing it gives PreviewClosed.
        scripted.answerPrint(printed);
        EXPECT_EQ(PrintReceipt(context(), 90),
                  printed ? ReceiptPrintOutcome::Printed : ReceiptPrintOutcome::PreviewClosed);
        const auto previews = scripted.recordsOf(ui::ScriptedInteraction::What::Preview);
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0].pages, 1);
        EXPECT_EQ(linesWith(test::PdfText(previews[0].path), "Grupa03 - Taxa").size(), 2);
        // Even when the user prints from the preview, no separate Print record appears.
        EXPECT_TRUE(scripted.recordsOf(ui::ScriptedInteraction::What::Print).empty());
        EXPECT_TRUE(scripted.messages().empty());
    }
}

TEST_F(ReceiptPrintTest, PrinterFailureIsTold)
{
    store(90, groups(1));
    // A printer that refuses the job.
    struct NoPrinter : ui::ScriptedInteraction {
        // This printer refuses every job it is given.
        bool print(const ui::PrintJob&, bool) override { return false; }
    } scripted;
    ui::ScopedInteraction installed(scripted);
    EXPECT_EQ(PrintReceipt(context(), 90), ReceiptPrintOutcome::Failed);
    EXPECT_EQ(scripted.messageTexts(),
              QStringList("Imprimanta nu este pregatita sau nu este instalata!\rIntrati la istoric chitante si "
                          "listati din nou!"));
    // A failed print leaves the stored document in place, so it can be printed again from the
    // history.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Chitante WHERE IDCHIT = 90").toInt(), 1);
}

TEST_F(ReceiptPrintTest, PdfReceiptFromTheTemplate)
{
    store(90,
          {{"Impozit pe cladiri", "", "070201", 100, 15, 40, 200, 3, 20},
           {"Salubritate", "HCL 5", "360250", 30, 0, 0, 120, 0, 0}},
          "C", "AB", "J", "RO4305857");
    // FORMATPDF set to "DA" for the user makes PrintReceipt fill the RTF template and open the PDF
    // made from it.
    ASSERT_TRUE(settings->write(db::keys::FORMATPDF, "DA", "ANA"));
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction installed(scripted);
    ASSERT_EQ(PrintReceipt(context(), 90), ReceiptPrintOutcome::PdfOpened)
        << scripted.messageTexts().join("|").toStdString();
    const auto opened = scripted.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].path.endsWith(".pdf"));
    EXPECT_TRUE(scripted.messages().empty());
    const QString flat = test::Squeezed(test::PdfText(opened[0].path));
    for (const QString& expected :
         {QStringLiteral("Judetul Cluj"), QStringLiteral("POPESCU ION"), QStringLiteral("POPESCU MARIA"),
          QStringLiteral("RO4305857"), QStringLiteral("Impozit pe cladiri -"), QStringLiteral("Salubritate - HCL 5"),
          QStringLiteral("360250"), QStringLiteral("488"), QStringLiteral("15.03.2024"), QStringLiteral("L-17"),
          QStringLiteral("ANA CASIER"), QStringLiteral("PJ")})
        // The template spells the line placeholders in capitals, which the engine fills in capitals.
        EXPECT_TRUE(flat.toUpper().contains(expected.toUpper())) << expected.toStdString() << "\n"
                                                                 << flat.toStdString();
    // Every placeholder key must be gone from the PDF text, which shows each one was replaced.
    for (const auto& [key, value] : ReceiptPairs(*ReadReceipt(*db, 90), ReceiptIssuer::From(admin)))
        EXPECT_FALSE(flat.contains(key)) << key.toStdString() << " left unfilled";
    // The documentation's picture of the PDF receipt, when asked for.
    if (qEnvironmentVariableIsSet("LIRMA_SCREENS_PDF"))
        QFile::copy(opened[0].path, qEnvironmentVariable("LIRMA_SCREENS_PDF"));
}

TEST_F(ReceiptPrintTest, PdfThatCannotBeMadeOpensTheRtf)
{
    store(90, groups(2));
    ASSERT_TRUE(settings->write(db::keys::FORMATPDF, "DA", "ANA"));
    const QByteArray previous = qgetenv("LIRMA_SOFFICE");
    // "/bin/false" exits with failure, so making the PDF from the RTF fails.
    qputenv("LIRMA_SOFFICE", "/bin/false");
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction installed(scripted);
    const ReceiptPrintOutcome outcome = PrintReceipt(context(), 90);
    // The earlier value is restored right after the call and before any ASSERT can end the test
    // early, so later tests see the variable unchanged.
    if (previous.isNull())
        qunsetenv("LIRMA_SOFFICE");
    else
        qputenv("LIRMA_SOFFICE", previous);
    // When the PDF cannot be made, the filled RTF itself is opened and the printer message is
    // shown once under the title "Listare chitanta".
    EXPECT_EQ(outcome, ReceiptPrintOutcome::RtfOpened);
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].title, "Listare chitanta");
    EXPECT_EQ(scripted.messages()[0].text,
              "Imprimanta nu este pregatita sau nu este instalata!\rIntrati la istoric chitante si listati din nou!");
    const auto opened = scripted.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].path.endsWith(".rtf"));
    QFile rtf(opened[0].path);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    // The RTF is compared in capitals because the template fills the line placeholders in
    // capitals. The absence of "[I11]" shows the line placeholders were replaced.
    EXPECT_TRUE(bytes.toUpper().contains("GRUPA02 - TAXA"));
    EXPECT_FALSE(bytes.contains("[I11]"));
}

TEST_F(ReceiptPrintTest, StoredPaymentPrintsItsLines)
{
    // A payment stored the way the counter stores it prints what it stored.
    db->exec("DELETE FROM CODCL");
    // With a single class, the group has a code for physical persons (070201) and one for legal
    // persons (070202). The taxpayer is 'FIZICA', so the form must show 070201.
    db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (1, 'Impozit pe cladiri', '070201', "
             "'070202', 'A')");
    db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, SCCLAD, NOTAX, NRPERS) "
             "VALUES (5, 'SAT', '12', 'POP ION', '1800101000001', 'PRINCIPALA', 'nr.5', 'FIZICA', 0, 'NU', 2)");
    db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
             "MAJOR, TIP) VALUES (20, 5, 'SAT', '12', 'Impozit pe cladiri', 200, 200, 20, 0, 100, 0, 15, 'M')");
    // The series AB and the number 7 stored for the user give the form the heading "Seria AB nr.
    // 7".
    ASSERT_TRUE(settings->WriteSetting("ANA", "SERIA", "AB"));
    ASSERT_TRUE(settings->WriteSetting("ANA", "CHIT", "7"));
    db::Counters counters(db::settingsPathIn(folders.data));
    PaymentRequest request;
    request.user = "ANA";
    request.badge = "L-17";
    request.payer = "POP MARIA";
    const auto paid = Pay(*db, counters, *settings, admin, nullptr, 5, QDate(2024, 3, 15), true, {}, request, 2024);
    ASSERT_TRUE(paid.has_value());
    ASSERT_EQ(paid->outcome, PaymentOutcome::Stored) << paid->message.toStdString();
    // The stored TOTALs are added up so that the form read back and the TOTAL row of the PDF can
    // each be checked against what the payment wrote.
    int64_t stored = 0;
    for (const StoredReceiptRow& r : paid->rows)
        stored += r.TOTAL;

    const auto form = ReadReceipt(*db, paid->IDCHIT);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->total(), stored);
    // Every stored row of the payment belongs to one group, so they merge into one line.
    EXPECT_EQ(form->lines.size(), 1u);
    const QString text = test::PdfText(paperPdf(paid->IDCHIT));
    EXPECT_EQ(totalRows(text).size(), 2);
    for (const QString& row : totalRows(text))
        EXPECT_TRUE(row.endsWith(" " + QString::number(stored))) << row.toStdString();
    EXPECT_EQ(linesWith(text, "Seria AB nr. 7").size(), 2);
    EXPECT_EQ(linesWith(text, "PLATITOR: POP MARIA").size(), 2);
    EXPECT_EQ(linesWith(text, "Impozit pe cladiri - 070201").size(), 2);
}

TEST(ReceiptLinesTest, WarningWhenTheLinesExceedTheForm)
{
    std::vector<ReceiptLine> lines;
    // Nine distinct groups, G0 to G8, share one class code.
    for (int i = 0; i < 9; ++i) {
        ReceiptLine l;
        l.GRUPA = QStringLiteral("G%1").arg(i);
        l.CODCLAS = "07";
        lines.push_back(l);
    }
    // Two stored rows of one group print as one line.
    lines.push_back(lines.front());
    // The tenth entry repeats G0, so ten entries print as nine lines.
    EXPECT_EQ(PrintedLineCount(lines), 9);
    // The warning appears only above eight lines and names the count.
    EXPECT_FALSE(TooManyLinesWarning(9).isEmpty());
    EXPECT_TRUE(TooManyLinesWarning(9).contains("9"));
    EXPECT_TRUE(TooManyLinesWarning(8).isEmpty());
    // Cutting to eight entries drops G8 and the copy of G0, leaving eight distinct groups.
    lines.resize(8);
    EXPECT_EQ(PrintedLineCount(lines), 8);
}

TEST_F(ReceiptPrintTest, CommandLineWritesTheForm)
{
    store(90, groups(2));
    // Document 91 is a transfer ("V", "O.P."), which the command line must refuse as a document
    // that is not printed.
    store(91, groups(1), "V", "O.P.");
    // The database is closed before the separate process opens the same data folder.
    db.reset();
    const QString pdf = dir.filePath("cli.pdf");
    QProcess p;
    // LIRMA_CLI_PATH is the path of the command-line program, given when the test is built.
    p.start(QStringLiteral(LIRMA_CLI_PATH), {"--data", folders.data, "receipt", "--idchit", "90", "--pdf", pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(linesWith(test::PdfText(pdf), "Grupa02 - Taxa").size(), 2);

    // Both a document that is not printed and an id with no rows must end with a non-zero exit
    // code, exactly one error line and no PDF written.
    for (const char* id : {"91", "999"}) {
        QProcess bad;
        bad.start(QStringLiteral(LIRMA_CLI_PATH),
                  {"--data", folders.data, "receipt", "--idchit", id, "--pdf", dir.filePath("bad.pdf")});
        ASSERT_TRUE(bad.waitForFinished(60000));
        EXPECT_NE(bad.exitCode(), 0) << id;
        QStringList err = QString::fromUtf8(bad.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // Lines starting with "QStandardPaths:" come from Qt itself, not from the program, so they
        // are left out of the count.
        err.removeIf([](const QString& line) { return line.startsWith("QStandardPaths:"); }); // Qt's own notice
        EXPECT_EQ(err.size(), 1) << err.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("bad.pdf")));
    }
}
