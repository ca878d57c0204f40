// The per-account register and the court-of-accounts annexes on a commune with known documents: a
// receipt that paid arrears, penalties and part of the year, a payment without debit, a cancelled
// receipt, an account code ending in "XXX".
#include "lists/account_register.h"

#include "collections/receipt_rows.h"
#include "lists_fixture.h"
#include "support/libreoffice.h"

#include <QFile>

using namespace lirma;
using namespace lirma::lists;
using namespace lirma::test;

namespace {

const char* kCladiri = "Impozit pe cladiri";

class AccountRegisterTest : public ListsFixture {
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Gives the group a natural-person account ending in "XXX" and a legal-person account. The
        // annexes are expected to show only "12345678", while the Natural register keeps the full
        // "12345678XXX".
        db->exec("UPDATE CODCL SET CODCLF = ?, CODCLJ = ? WHERE GRUPA = ?", {"12345678XXX", "87654321", kCladiri});
        taxpayer(1, "VALEA", "5", "POPEŞCU ION", "FIZICA", "Morii", "nr. 2");
        // Carried 100 arrears and 20 penalties, both paid; 200 assessed, 50 of it paid.
        assessment::SoldCalcRow s;
        // Balance rows and receipts share the fixture's nextId counter, so their ids never
        // collide.
        s.IDRES = ++nextId;
        s.IDGOS = 1;
        s.GRUPA = kCladiri;
        s.SUMA = 200;
        // REST is SUMA minus the 50 paid (200 - 50 = 150), which the register reports as SOLDDEB.
        s.REST = 150;
        s.DATORI = 100;
        s.MAJORI = 20;
        db->exec(assessment::InsertSoldCalcSql(), assessment::SoldCalcValues(s));
        // Arrears 100, penalties 20 and current 50 add up to the total of 170. They become INCLR,
        // INCMAJLR, INCDEB and INCNUM on the taxpayer's register row.
        receipt("C", "AB", 1, {2024, 2, 1}, 1, "5", "POPEŞCU ION", kCladiri, "12345678XXX", 100, 20, 50, 170);
        // A cancelled receipt: zeroed in Chitante, its copy in ChitAnul.
        receipt("C", "AB", 2, {2024, 2, 2}, 1, "5", "POPEŞCU ION", kCladiri, "12345678XXX", 0, 0, 0, 0);
        // receipt() increments nextId before using it, so nextId here is the IDCHIT of receipt
        // AB2. The copy's 40 is the amount annex 8 shows for the cancelled receipt, while the
        // zeroed Chitante row adds nothing to the register.
        cancelledCopy(nextId, "AB", 2, {2024, 2, 2}, kCladiri, 40);
        // A payment without debit.
        receipt("C", "AB", 3, {2024, 2, 3}, -1, "99", "ION\tX\nY", "Taxa copii", "360250", 0, 0, 30, 30);
        // The session date 15.03.2024 is what names the report folder RaportCC_2024_15.03.2024.
        openSession(QDate(2024, 3, 15));
        session->loadAdministratorValues(QString());
    }

    // Writes one Chitante row with a fresh IDCHIT. Village VALEA, taxpayer type F and collector
    // ANA are fixed. An idgos of -1 marks a payment without debit.
    void receipt(const char* tip, const char* seria, int64_t nr, QDate day, int64_t idgos, const char* rol,
                 const char* name, const char* group, const char* account, int64_t restanta, int64_t majorest,
                 int64_t curent, int64_t total)
    {
        collections::StoredReceiptRow r;
        r.IDCHIT = ++nextId;
        r.IDGOS = idgos;
        r.SERIA = seria;
        r.NR = nr;
        r.DATAI = day;
        r.SATUL = "VALEA";
        r.ROL = rol;
        r.NUMEP = name;
        r.GRUPA = group;
        r.CODCLAS = account;
        r.TIPF = "F";
        r.INCANUME = "ANA";
        r.RESTANTA = restanta;
        r.MAJOREST = majorest;
        r.CURENT = curent;
        r.TOTAL = total;
        r.TIP = tip;
        db->exec(collections::InsertReceiptSql(), collections::ReceiptValues(r));
    }

    void cancelledCopy(int64_t idchit, const char* seria, int64_t nr, QDate day, const char* group, int64_t total)
    {
        // IDGOS, role and account are fixed to taxpayer 1's. The same total fills CURENT and
        // TOTAL, and the date is bound as a yyyy-MM-dd string.
        db->exec("INSERT INTO ChitAnul (IDCHIT, IDGOS, SERIA, NR, DATAI, SATUL, ROL, GRUPA, CODCLAS, NUMEP, TIPF, "
                 "INCANUME, CURENT, TOTAL, TIP) VALUES (?, 1, ?, ?, ?, 'VALEA', '5', ?, '12345678XXX', ?, 'F', 'ANA', ?, "
                 "?, 'C')",
                 {idchit, seria, nr, day.toString("yyyy-MM-dd").toStdString(), group, "POPEŞCU ION", total, total});
    }

    // Uses EXPECT rather than ASSERT so a missing file is reported with its path. The test then
    // goes on with an empty array instead of stopping.
    QByteArray read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

TEST_F(AccountRegisterTest, RegisterCountsCollectionsAndTheFinalBalancePerTaxpayerAndGroup)
{
    const std::vector<RegisterRow> rows = BuildAccountRegister(*session, RegisterVariant::All);
    // There is one row for the role without debit and one for taxpayer 5 in the building group.
    // The cancelled receipt, being all zeros, does not add a row of its own.
    ASSERT_EQ(rows.size(), 2u);
    // The payment without debit first (IDGOS -1), counted apart.
    EXPECT_EQ(rows[0].idgos, -1);
    EXPECT_EQ(rows[0].rol, "99");
    EXPECT_EQ(rows[0].INCFD, 30);
    EXPECT_EQ(rows[0].INCDEB, 0);
    EXPECT_EQ(rows[0].INCNUM, 30);
    const RegisterRow& r = rows[1];
    EXPECT_EQ(r.rol, "5");
    EXPECT_EQ(r.grupa, kCladiri);
    // The All variant shows "-" in place of an account, which is why the Natural variant is
    // checked for the group's account below.
    EXPECT_EQ(r.codcl, "-");
    const std::vector<std::pair<const char*, std::pair<int64_t, int64_t>>> amounts = {
        {"LR", {r.LR, 100}},         {"LRMAJ", {r.LRMAJ, 20}},     {"LRAVANS", {r.LRAVANS, 0}},
        {"INCDEB", {r.INCDEB, 50}},  {"INCLR", {r.INCLR, 100}},    {"INCMAJLR", {r.INCMAJLR, 20}},
        {"INCNUM", {r.INCNUM, 170}}, {"INCFD", {r.INCFD, 0}},      {"SOLDDEB", {r.SOLDDEB, 150}},
        {"SOLDLR", {r.SOLDLR, 0}},   {"SOLDAVANS", {r.SOLDAVANS, 0}}, {"SOLDMAJ", {r.SOLDMAJ, 0}},
    };
    // Streams each field's name so a failing amount says which one it is.
    for (const auto& [name, v] : amounts)
        EXPECT_EQ(v.first, v.second) << name;
    // Natural persons: the group's own account.
    const std::vector<RegisterRow> natural = BuildAccountRegister(*session, RegisterVariant::Natural);
    ASSERT_FALSE(natural.empty());
    EXPECT_EQ(natural.back().codcl, "12345678XXX");
}

TEST_F(AccountRegisterTest, AnnexesAreTabSeparatedWindows1250WithCrLfAndTheirFieldsCleaned)
{
    QTemporaryDir chosen;
    const auto files = WriteAnnexes(*session, chosen.path());
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->folder.endsWith("RaportCC_2024_15.03.2024"));
    const QByteArray a8 = read(files->annex8);
    const QByteArray a11 = read(files->annex11);
    for (const QByteArray& bytes : {a8, a11}) {
        EXPECT_FALSE(bytes.isEmpty());
        // If every "\n" count equals the "\r\n" count, no line ends with a bare LF.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends with CRLF";
        // The literal is split after the escape because C++ hex escapes swallow every following
        // hex digit. Without the split, the "C" of "CU" would be read as part of the escape.
        EXPECT_TRUE(bytes.contains("PO" "PE\xAA" "CU ION")) << "the name in Windows-1250";
    }
    // Annex 8: the active receipt, the cancelled one from its copy (once), the payment without debit.
    const QList<QByteArray> lines8 = a8.split('\n');
    ASSERT_EQ(files->lines8, 3);
    // Splitting on '\n' leaves an empty element after the final CRLF, so 3 data lines plus the
    // header give 5 pieces.
    ASSERT_EQ(lines8.size(), 5); // header, 3 lines, the empty rest after the last CRLF
    // The line without its CR (the C.U.I., empty here, leaves a leading tab).
    auto fields = [](const QByteArray& line) { return QString::fromLatin1(line).chopped(1).split('\t'); };
    const QStringList first = fields(lines8[1]);
    ASSERT_EQ(first.size(), 17);
    EXPECT_EQ(first[6], "12345678");
    EXPECT_EQ(first[9], "AB1");
    EXPECT_EQ(first[11], "170.00");
    EXPECT_EQ(first[16], "Activa");
    const QStringList cancelled = fields(lines8[2]);
    EXPECT_EQ(cancelled[9], "AB2");
    EXPECT_EQ(cancelled[11], "40.00");
    EXPECT_EQ(cancelled[16], "Anulata");
    const QStringList nodebit = fields(lines8[3]);
    EXPECT_EQ(nodebit[2], "ION X Y") << "tab and line breaks inside a field become spaces";
    // Annex 11: one row per taxpayer and account; a role without taxpayer is "FARA DEBIT".
    ASSERT_EQ(files->lines11, 2);
    const QList<QByteArray> lines11 = a11.split('\n');
    const QStringList nd = fields(lines11[1]);
    EXPECT_EQ(nd[1], "99");
    EXPECT_EQ(nd[2], "FARA DEBIT");
    // The line ends in a blank field followed by a tab. Splitting after removing the CR therefore
    // gives 28 fields, then " ", then an empty string.
    const QStringList t = QString::fromLatin1(lines11[2]).chopped(1).split('\t'); // the CR off, the blank kept
    ASSERT_EQ(t.size(), 30) << "28 fields, the blank and the tab after it";
    EXPECT_EQ(t[7], "12345678");
    EXPECT_EQ(t[8], "100.00");  // LR + DEBIT + DIF - S
    EXPECT_EQ(t[13], "20.00");  // LRMAJ + INCMAJC + MC
    EXPECT_EQ(t[18], "50.00");  // INCDEB
    EXPECT_EQ(t[26], "150.00"); // final debit
    EXPECT_EQ(t[28], " ");
    EXPECT_EQ(t[29], "");
}

TEST_F(AccountRegisterTest, AnExistingReportFolderKeepsItsOtherFilesAndGetsNewAnnexes)
{
    QTemporaryDir chosen;
    const QString folder = QDir(chosen.path()).filePath("RaportCC_2024_15.03.2024");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile other(QDir(folder).filePath("nota.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("a clerk's note");
    other.close();
    QFile old(QDir(folder).filePath("A8_2024_.tsv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // The scripted "Nu" answers the overwrite question. WriteAnnexes then returns nothing and the
    // existing A8 file keeps its contents.
    scripted.answerMessage(ui::ReplyNu, "exista");
    EXPECT_FALSE(WriteAnnexes(*session, chosen.path()));
    EXPECT_EQ(read(old.fileName()), "old");

    // After "Da", annex 8 is written under the same A8_2024_.tsv name, replacing "old". Unrelated
    // files in the folder stay as they were.
    scripted.answerMessage(ui::ReplyDa, "exista");
    const auto files = WriteAnnexes(*session, chosen.path());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->annex8, old.fileName());
    EXPECT_NE(read(old.fileName()), "old");
    EXPECT_EQ(read(other.fileName()), "a clerk's note");
}

TEST_F(AccountRegisterTest, RegisterWorkbookReadBackThroughLibreOffice)
{
    const ListOutput out = RegistruPartizi(*session, RegisterVariant::All);
    const QString kept = keep(out.path, "partizi");
    const auto books = LibreOffice::instance().toCsv(QStringList{kept});
    // books[0] maps sheet names to tables; begin() takes the first sheet.
    ASSERT_FALSE(books[0].empty());
    const CsvTable& t = books[0].begin()->second;
    EXPECT_TRUE(t.markers().isEmpty()) << t.markers().join(" ").toStdString();
    const int row = t.findRow(kCladiri);
    // The group name must be found below the first row, since the header rows occupy the top of
    // the sheet.
    ASSERT_GT(row, 0);
    // Column 5 holds arrears on 1 January (100) and column 19 the final debit (150), matching LR
    // and SOLDDEB from the register test.
    EXPECT_EQ(t.cell(row, 5), "100");  // arrears at 1 January
    EXPECT_EQ(t.cell(row, 19), "150"); // final debit
}

} // namespace
