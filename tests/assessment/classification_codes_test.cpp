// The budget classification codes without a window: the checks of the code dialog, adding,
// modifying with the rewrite of the code on past receipt lines, deleting, BudgetCode and the
// names a levy may take.
#include "assessment/classification_codes.h"

#include "year_support.h"

using namespace lirma;
using namespace lirma::assessment;
using lirma::test::YearFolderTest;

namespace {

// A valid Romanian bank account, and the same with a wrong check.
const QString kIban = QStringLiteral("RO49AAAA1B31007593840000");
const QString kBadIban = QStringLiteral("RO49AAAA1B31007593840001");

class CodesTest : public YearFolderTest {
protected:
    // Builds a fresh ClassificationCodes over the fixture's database and counters on every call.
    // The tests rely on the twelve seeded CODCL rows, with Salubritate at identifier 5.
    ClassificationCodes codes() { return ClassificationCodes(*db, *counters); }

    // One receipt line of a group and person type.
    void putReceiptLine(int64_t idchit, const std::string& group, const std::string& tipf, const std::string& code)
    {
        // Only GRUPA, TIPF and CODCLAS vary between calls, and those are the columns Modify
        // matches and rewrites. IDGOS 17, IDANUL 3, series AB and the other columns are fixed. NR
        // repeats idchit and DENUM repeats the group.
        db->exec(
            "INSERT INTO Chitante (IDCHIT, IDGOS, IDANUL, SERIA, NR, DATAI, GRUPA, DENUM, CODCLAS, TIPF, TOTAL, TIP) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {idchit, 17, 3, "AB", idchit, "2024-03-04", group, group, code, tipf, 50, "C"});
    }
    // Reads CODCLAS of one receipt line back as text through the fixture's cell helper.
    std::string receiptCode(int64_t idchit) { return cell("Chitante", "IDCHIT", idchit, "CODCLAS"); }
};

TEST_F(CodesTest, ChecksInOrderWithTheFieldAndTheCleanedInput)
{
    // editing holds the identifier of the row being modified, or is empty for an add. message is
    // compared only when a problem is expected. cleanedName is what Check leaves in the name even
    // when it refuses the input.
    struct Case {
        CodeInput in;
        std::optional<int64_t> editing;
        std::optional<CodeField> field; // nullopt: accepted
        QString message;
        QString cleanedName;
    };
    const std::vector<Case> cases = {
        {{"", kIban, kIban}, {}, CodeField::Name, "Lipseste denumirea creantei!", ""},
        {{"   ", kIban, kIban}, {}, CodeField::Name, "Lipseste denumirea creantei!", ""},
        {{"Taxa piata", "", "X"}, {}, CodeField::NaturalAccount, "Lipseste contul!", "Taxa piata"},
        {{"Taxa piata", "21.02.02", " "}, {}, CodeField::LegalAccount, "Lipseste contul!", "Taxa piata"},
        {{"Taxa piata", kBadIban, kIban}, {}, CodeField::NaturalAccount, "Cont incorect!", "Taxa piata"},
        // The natural-person account is checked first.
        {{"Taxa piata", kBadIban, kBadIban}, {}, CodeField::NaturalAccount, "Cont incorect!", "Taxa piata"},
        {{"Taxa piata", kIban, kBadIban}, {}, CodeField::LegalAccount, "Cont incorect!", "Taxa piata"},
        // Too short to be an account at all.
        {{"Taxa piata", "RO12", kIban}, {}, CodeField::NaturalAccount, "Cont incorect!", "Taxa piata"},
        // A budget classification code is taken as typed.
        {{"Taxa piata", "21.02.02.01", "21A070200"}, {}, {}, "", "Taxa piata"},
        {{"  Taxa   piata ", kIban, kIban}, {}, {}, "", "Taxa piata"},
        // Names are unique without regard to case, also against the seeded rows.
        {{"salubritate", kIban, kIban}, {}, CodeField::Name, "Exista deja creanta in lista!!", "salubritate"},
        {{" IMPOZIT  PE CLADIRI", kIban, kIban},
         {},
         CodeField::Name,
         "Exista deja creanta in lista!!",
         "IMPOZIT PE CLADIRI"},
        // The row being modified does not count against itself.
        {{"Salubritate", kIban, kIban}, 5, {}, "", "Salubritate"},
        {{"Salubritate", kIban, kIban}, 6, CodeField::Name, "Exista deja creanta in lista!!", "Salubritate"},
    };
    // One instance serves every case.
    ClassificationCodes c = codes();
    for (const Case& k : cases) {
        // Check gets a copy because it rewrites the name in place.
        CodeInput in = k.in;
        // nullopt means accepted. "  Taxa   piata " comes back as "Taxa piata": outer blanks are
        // trimmed and inner runs of spaces collapsed to one.
        const std::optional<CodeProblem> p = c.Check(in, k.editing);
        SCOPED_TRACE(k.in.name.toStdString() + " / " + k.in.naturalAccount.toStdString());
        // ASSERT ends the test on a mismatch, so p is dereferenced below only when a problem was
        // both expected and returned.
        ASSERT_EQ(p.has_value(), k.field.has_value());
        if (p) {
            EXPECT_EQ(p->field, *k.field);
            EXPECT_EQ(p->message, k.message);
        }
        // The cleaned name is checked whether or not the input was refused. " IMPOZIT  PE CLADIRI"
        // becomes "IMPOZIT PE CLADIRI" while being refused as a duplicate of the seeded "Impozit
        // pe cladiri".
        EXPECT_EQ(in.name, k.cleanedName);
    }
}

TEST_F(CodesTest, AddStoresAFeeGroupWithTheNextIdentifier)
{
    ClassificationCodes c = codes();
    // The double and single quotes check that GRUPA is stored exactly as typed.
    CodeInput in{"Taxa \"piata\" O'Neil", "21.02.02.01", kIban};
    ASSERT_FALSE(c.Check(in).has_value());
    // Add takes the next IDCOD value: 13 after the seeded 1..12. The counter then holds 14, as the
    // check below shows.
    const int64_t id = c.Add(in);
    EXPECT_EQ(id, 13); // the twelve seeded rows took 1..12
    const std::optional<CodeRow> row = c.Find(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->grupa, "Taxa \"piata\" O'Neil");
    EXPECT_EQ(row->codclf, "21.02.02.01");
    EXPECT_EQ(row->codclj, kIban);
    EXPECT_EQ(row->tip, "T");
    // PeekId shows the next identifier as text without consuming it.
    EXPECT_EQ(counters->PeekId(db::keys::IDCOD), "14");
    // The default order is TIP, then GRUPA: the four taxes first.
    const std::vector<CodeRow> list = c.List();
    // The twelve seeded rows plus the new one make 13. Indexes 0..3 hold the four taxes and 4..12
    // the nine other groups by name, so the new "Taxa \"piata\"..." falls between "Taxa pe
    // pasune"'s neighbours and "Vehicule neinmatriculate" stays last.
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0].grupa, "Impozit pe cladiri");
    EXPECT_EQ(list[3].grupa, "Impozit pe teren intravilan");
    EXPECT_EQ(list[4].grupa, "Concesionari");
    EXPECT_EQ(list[12].grupa, "Vehicule neinmatriculate");
    // Ordered by name alone, "Concesionari" precedes every "Impozit ..." row.
    EXPECT_EQ(c.List(CodeOrder::Name).front().grupa, "Concesionari");
}

TEST_F(CodesTest, ModifyRewritesTheReceiptLinesOfThatGroupAndPersonTypeOnly)
{
    // naturalLines and legalLines are the counts of receipt lines Modify reports as rewritten for
    // TIPF "F" and "J".
    struct Case {
        QString natural;
        QString legal;
        // Expected codes of the lines: Salubritate F, Salubritate J, Iluminat F, Iluminat J.
        std::array<std::string, 4> lines;
        int64_t naturalLines;
        int64_t legalLines;
    };
    // Only an account that changes rewrites lines. A new natural code rewrites the two Salubritate
    // F lines (1 and 5), and a new legal code rewrites the one J line (2). The Iluminat lines keep
    // ILF and ILJ in every case, and an unchanged pair reports 0 and 0.
    const std::vector<Case> cases = {
        {"OLDF", "NEWJ", {"OLDF", "NEWJ", "ILF", "ILJ"}, 0, 1},
        {"NEWF", "OLDJ", {"NEWF", "OLDJ", "ILF", "ILJ"}, 2, 0},
        {"NEWF", "NEWJ", {"NEWF", "NEWJ", "ILF", "ILJ"}, 2, 1},
        {"OLDF", "OLDJ", {"OLDF", "OLDJ", "ILF", "ILJ"}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.natural.toStdString() + " " + k.legal.toStdString());
        // Each case starts from the same state. The receipts are emptied and Salubritate is reset
        // to OLDF/OLDJ, because the previous case changed them.
        db->exec("DELETE FROM Chitante");
        db->exec("UPDATE CODCL SET CODCLF = ?, CODCLJ = ? WHERE GRUPA = ?", {"OLDF", "OLDJ", "Salubritate"});
        putReceiptLine(1, "Salubritate", "F", "OLDF");
        putReceiptLine(2, "Salubritate", "J", "OLDJ");
        putReceiptLine(3, "Iluminat", "F", "ILF");
        putReceiptLine(4, "Iluminat", "J", "ILJ");
        // A second Salubritate F line makes the natural count 2, showing that every matching line
        // is rewritten.
        putReceiptLine(5, "Salubritate", "F", "OLDF");
        ClassificationCodes c = codes();
        const std::optional<CodeRow> before = c.Find(5);
        ASSERT_TRUE(before);
        ASSERT_EQ(before->grupa, "Salubritate");
        // Modify gets the row as read before the change together with the new input. found reports
        // that the row was there.
        const ClassificationCodes::Modified m = c.Modify(*before, CodeInput{"Salubritate", k.natural, k.legal});
        EXPECT_TRUE(m.found);
        EXPECT_EQ(m.naturalLines, k.naturalLines);
        EXPECT_EQ(m.legalLines, k.legalLines);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(receiptCode(i + 1), k.lines[size_t(i)]) << "line " << i + 1;
        EXPECT_EQ(receiptCode(5), k.lines[0]);
        EXPECT_EQ(c.Find(5)->codclf, k.natural);
        EXPECT_EQ(c.Find(5)->codclj, k.legal);
    }
}

TEST_F(CodesTest, DeleteKeepsTheTwelveInitialRowsAndLeavesDebtsAlone)
{
    ClassificationCodes c = codes();
    CodeInput in{"Taxa piata", "21.02.02", "21.02.02"};
    const int64_t id = c.Add(in);
    // A debt of IDGOS 17 in the new group, identifier 900, shows that deleting the code leaves
    // Datorii untouched.
    putLevy(900, 17, "Taxa piata", 40, 40, 0, 0);
    // CanDelete is static and depends only on the identifier. Every seeded identifier 1..12 is
    // refused, both by it and by Delete.
    for (int64_t fixed = 1; fixed <= 12; ++fixed) {
        EXPECT_FALSE(ClassificationCodes::CanDelete(fixed));
        EXPECT_FALSE(c.Delete(fixed));
    }
    // 12 seeded rows plus the one added, after every refused delete.
    EXPECT_EQ(count("CODCL"), 13);
    EXPECT_TRUE(ClassificationCodes::CanDelete(id));
    EXPECT_TRUE(c.Delete(id));
    EXPECT_FALSE(c.Find(id).has_value());
    EXPECT_EQ(count("CODCL"), 12);
    // The debt still names the group whose code is gone.
    EXPECT_EQ(cell("Datorii", "IDDAT", 900, "GRUPA"), "Taxa piata");
}

TEST_F(CodesTest, BudgetCodeByPersonTypeAndTheLevyNames)
{
    // Iluminat gets a classification code on the natural side and an account on the legal side.
    // The bool picks the natural one when true.
    db->exec("UPDATE CODCL SET CODCLF = ?, CODCLJ = ? WHERE GRUPA = ?", {"21.02.01", kIban.toStdString(), "Iluminat"});
    EXPECT_EQ(BudgetCode(*db, "Iluminat", true), "21.02.01");
    EXPECT_EQ(BudgetCode(*db, "Iluminat", false), kIban);
    // A seeded group with no code and a group that does not exist both yield an empty string.
    EXPECT_EQ(BudgetCode(*db, "Salubritate", true), "");
    EXPECT_EQ(BudgetCode(*db, "Nu exista", true), "");

    // Adding "Amenzi" shows that LevyNames reads the table as it is now. "PSI" before "Paza" in
    // the expected list matches a case-sensitive comparison, where 'S' precedes 'a'.
    CodeInput in{"Amenzi", "21.02", "21.02"};
    codes().Add(in);
    // Every group but the four yearly taxes, sorted, each once.
    EXPECT_EQ(LevyNames(*db), (QStringList{"Amenzi", "Concesionari", "Iluminat", "PSI", "Paza", "Salubritate",
                                           "Taxa pe pasune", "Vehicule lente", "Vehicule neinmatriculate"}));
}

} // namespace
