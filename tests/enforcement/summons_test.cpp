// Summons and titles: the lines term by term (instalment split, penalties, credit, no-penalty
// mark), the worked case and its title, the rule that a confirmed summons blocks a new one, the
// register's cancel and confirm, garnishments and F.2201.
#include "enforcement_fixture.h"

#include "collections/balance.h"
#include "core/activity_log.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "enforcement/f2201.h"
#include "enforcement/garnishments.h"
#include "enforcement/notices.h"
#include "enforcement/summons.h"
#include "platform/base/dates.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::enforcement;

namespace {

// Dates in Somatii and SomDet, such as TERMEN and DATACONF, are compared as these day numbers.
int64_t Day(int y, int m, int d) { return base::DayNumber(QDate(y, m, d)); }

// A summons line cut to its term, arrears (ram), current amount (cur) and accessories (acc); the
// defaulted == lets EXPECT_EQ compare whole vectors.
struct Line {
    int64_t termen, ram, cur, acc;
    bool operator==(const Line&) const = default;
};
// Prints the term as a date, so a failing comparison is readable.
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << "{" << base::FormatDate(base::DateFromDayNumber(l.termen)).toStdString() << ", " << l.ram << ", "
              << l.cur << ", " << l.acc << "}";
}

// Keeps only the four compared columns of each row, in their stored order.
std::vector<Line> Plain(const std::vector<SomDetRow>& rows)
{
    std::vector<Line> out;
    for (const SomDetRow& r : rows)
        out.push_back({r.TERMEN, r.RAMASITA, r.CURENT, r.ACCESORII});
    return out;
}

// One yearly group at a date, worked by hand (1 % a month; deadlines 31.03 and 30.09.2024).
TEST(SummonsLinesTest, OneGroupTermByTerm)
{
    // lastYear is the term of last year's arrears; t1 and t2 are the two instalment deadlines.
    const int64_t lastYear = Day(2023, 12, 31), t1 = Day(2024, 3, 31), t2 = Day(2024, 9, 30);
    // Penalty is 1 % for each calendar month begun after a term, rounded to the leu: at 15.12 that
    // is 12 months from 31.12.2023, 9 from 31.03 and 3 from 30.09, so 25 gives 2.25 -> 2 and 0.75
    // -> 1, and 49 gives 4.41 -> 4; 30 paid of 100 leaves 20 of the first half (1.8 -> 2) and all
    // 50 of the second (1.5 -> 2).
    struct Case {
        const char* what;
        // At 15.03 the 40 of arrears has three months begun (1.2 -> 1); at 15.06 only the first
        // half is due, 50 with three months (1.5 -> 2).
        int64_t suma, rest, dator, depoz, major;
        QDate date;
        bool noPenalties;
        // With 30 of credit and 10 carried, the credit first clears the 10 and its other 20 lowers
        // the first half to 30 (2.7 -> 3); with 4 of credit, 6 of the 10 carried remain.
        std::vector<Line> lines;
    } cases[] = {
        {"49 lei is one instalment", 49, 49, 0, 0, 0, QDate(2024, 12, 15), false, {{t1, 0, 49, 4}}},
        {"50 lei: two of 25", 50, 50, 0, 0, 0, QDate(2024, 12, 15), false, {{t1, 0, 25, 2}, {t2, 0, 25, 1}}},
        {"51 lei: 25 then 26", 51, 51, 0, 0, 0, QDate(2024, 12, 15), false, {{t1, 0, 25, 2}, {t2, 0, 26, 1}}},
        {"30 paid of 100", 100, 70, 0, 0, 0, QDate(2024, 12, 15), false, {{t1, 0, 20, 2}, {t2, 0, 50, 2}}},
        {"before the first term: arrears only", 100, 100, 40, 0, 0, QDate(2024, 3, 15), false, {{lastYear, 40, 0, 1}}},
        {"between the terms", 100, 100, 0, 0, 0, QDate(2024, 6, 15), false, {{t1, 0, 50, 2}}},
        {"arrears with carried penalties", 100, 0, 100, 0, 15, QDate(2024, 12, 15), false, {{lastYear, 100, 0, 27}}},
        {"no-penalty mark", 100, 100, 100, 0, 15, QDate(2024, 12, 15), true,
         {{lastYear, 100, 0, 0}, {t1, 0, 50, 0}, {t2, 0, 50, 0}}},
        {"credit pays the first, then the second", 100, 100, 0, 60, 0, QDate(2024, 12, 15), false, {{t2, 0, 40, 1}}},
        {"credit over the carried penalties: no negative accessories", 100, 100, 0, 30, 10, QDate(2024, 12, 15),
         false, {{t1, 0, 30, 3}, {t2, 0, 50, 2}}},
        {"credit partly over the carried penalties", 100, 0, 0, 4, 10, QDate(2024, 12, 15), false,
         {{lastYear, 0, 0, 6}}},
        {"credit over everything", 100, 100, 0, 500, 0, QDate(2024, 12, 15), false, {}},
        {"exempt group", 100, 100, 0, 0, 0, QDate(2024, 12, 15), false, {}},
    };
    // Each case is a single buildings group of the 2024 year.
    for (const Case& c : cases) {
        collections::BalanceInput in;
        collections::SoldCalcRow row;
        row.GRUPA = "Impozit pe cladiri";
        row.SUMA = c.suma;
        row.REST = c.rest;
        row.DATOR = c.dator;
        row.DEPOZ = c.depoz;
        row.MAJOR = c.major;
        // The exempt case is recognised by its text, as Case has no exemption field; an exemption
        // equal to the sum leaves no lines.
        if (std::string(c.what) == "exempt group")
            row.SCUTIRE = 100;
        in.soldCalc.push_back(row);
        collections::BalanceOptions o;
        o.fiscalYear = 2024;
        o.noPenalties = c.noPenalties;
        // Lines are built from the same balance at the same date, so both count the same months.
        const collections::Balance b = collections::ComputeBalance(in, c.date, o);
        const std::vector<SomDetRow> lines = SummonsLines(b, c.date, 2024);
        EXPECT_EQ(Plain(lines), c.lines) << c.what;
        // Past the second term everything is due: the lines are the group's balance.
        if (c.date > QDate(2024, 9, 30) && b.impozite[0].DEPLATA >= 0) {
            EXPECT_EQ(LinesTotal(lines), b.impozite[0].DEPLATA) << c.what;
        }
    }
}

class SummonsTest : public test::EnforcementFixture {
protected:
    // The same taxpayer as the notices' worked case, so totals can be checked against 461.
    void addWorkedTaxpayer()
    {
        addTaxpayer(7, "SAT", "12", "POPESCU ION");
        addGroup(7, "Impozit pe cladiri", 200, 200, 100, 0, 15);
        addGroup(7, "Impozit pe teren intravilan", 51, 51, 0, 30);
        addLevy(7, "Salubritate", 60, 40);
    }
    // Counters are kept per operator, so NRSOM is read under ANA.
    QString nrsom() { return session->counters().PeekId(db::keys::NRSOM, "ANA"); }
    // Returns empty when no Log table exists yet.
    QStringList logged()
    {
        QStringList out;
        if (data().tableExists("Log"))
            for (const auto& row : data().query("SELECT ROL, ACTIUNE FROM Log").rows)
                out << QString::fromStdString(row[0].toText() + "|" + row[1].toText());
        return out;
    }
    // A missing or unreadable file gives an empty array, which the isEmpty and contains checks
    // then fail.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The taxpayer of the worked notice (total 461) at 15.12.2024: buildings 100 + 27 (12 on the
// arrears, 15 carried), 100 + 9, 100 + 3; land: the credit of 30 pays the first instalment (25) and
// 5 of the second, leaving 21 + 1; the levy 40 + 60.
TEST_F(SummonsTest, WorkedCaseIsStoredNumberedLoggedAndPrinted)
{
    addWorkedTaxpayer();
    // Setting the counter to 15 and storing number 15 shows the counter moving to 16, one past the
    // number used.
    ASSERT_TRUE(session->settings().WriteSetting("ANA", "NRSOM", "15"));
    const SummonsPlan plan = PrepareSummons(*session, 7, QDate(2024, 12, 15));
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    // The land's first instalment is paid by the credit, so only its second appears, with 21 and
    // 1; the levy gives one line dated by its own date, with arrears and current together.
    const std::vector<Line> expected{
        {Day(2023, 12, 31), 100, 0, 27}, {Day(2024, 3, 31), 0, 100, 9}, {Day(2024, 9, 30), 0, 100, 3},
        {Day(2024, 9, 30), 0, 21, 1},    {Day(2024, 1, 15), 40, 60, 0},
    };
    EXPECT_EQ(Plain(plan.lines), expected);
    EXPECT_EQ(plan.total, 461);

    const QString rtf = QDir(folders.temp).filePath("titlu.rtf");
    // The title goes to a temp file, not over the template in the data folder.
    const auto issued = StoreSummons(*session, plan, 15, QDate(2024, 12, 15), rtf);
    ASSERT_TRUE(issued);
    const auto row = ReadSummons(data(), issued->row.IDSOM);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->NR, 15);
    EXPECT_EQ(row->SUMA, 461);
    EXPECT_EQ(row->ANULAT, "NU");
    // 0 marks a summons not yet confirmed.
    EXPECT_EQ(row->DATACONF, 0);
    EXPECT_EQ(Plain(ReadSummonsLines(data(), row->IDSOM)), expected);
    EXPECT_EQ(nrsom(), "16");
    EXPECT_TRUE(logged().contains("12|Adaugare Somatia nr.15/15.12.2024"));

    const QByteArray doc = Read(issued->document);
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc.contains("POPESCU ION"));
    EXPECT_TRUE(doc.contains("461"));
    EXPECT_TRUE(doc.contains("070201"));
    // No template placeholder may be left, in either spelling of the first.
    EXPECT_FALSE(doc.contains("[NA1]") || doc.contains("[Na1]") || doc.contains("[TT]"));
}

// A confirmed summons not cancelled blocks a new one; a cancelled or unconfirmed one does not.
TEST_F(SummonsTest, ConfirmedSummonsBlocksANewOne)
{
    // Only a summons with ANULAT "NU" and a non-zero DATACONF should block.
    struct Case {
        const char* anulat;
        int64_t dataconf;
        bool blocks;
    } cases[] = {{"NU", 0, false}, {"NU", Day(2024, 11, 2), true}, {"DA", Day(2024, 11, 2), false}, {"DA", 0, false}};
    for (const Case& c : cases) {
        OpenSession(QDate(2024, 12, 15));
        addWorkedTaxpayer();
        data().exec("INSERT INTO Somatii (IDSOM, IDGOS, NR, DINDATA, DATACONF, ANULAT) VALUES (1, 7, 4, ?, ?, ?)",
                    {"2024-10-30", c.dataconf, c.anulat});
        const SummonsPlan plan = PrepareSummons(*session, 7, QDate(2024, 12, 15));
        EXPECT_EQ(!plan.refusal.isEmpty(), c.blocks) << c.anulat << " " << c.dataconf;
        if (c.blocks) {
            EXPECT_EQ(plan.refusal, "La acest ROL mai este Somatia 4 / 30.10.2024 nesolutionata!");
        }
    }
}

TEST_F(SummonsTest, NothingOverdueIsRefused)
{
    addTaxpayer(7, "SAT", "12", "LA ZI");
    addGroup(7, "Impozit pe cladiri", 100, 100);
    // At 1.3 the first term has not passed and there are no arrears, so nothing is overdue.
    EXPECT_EQ(PrepareSummons(*session, 7, QDate(2024, 3, 1)).refusal, "Nu exista restante la acest ROL!");
    const SummonsPlan due = PrepareSummons(*session, 7, QDate(2024, 4, 1));
    EXPECT_TRUE(due.refusal.isEmpty());
    EXPECT_EQ(due.total, 51); // the first instalment and one calendar month of penalty: 0.5 -> 1
}

// A title template that cannot be read stops before anything is stored or numbered.
TEST_F(SummonsTest, UnreadableTitleTemplateStopsBeforeStoring)
{
    addWorkedTaxpayer();
    const QString path = QDir(folders.data).filePath("Titlu.rtf");
    QFile::remove(path);
    // A folder where Titlu.rtf should be makes the template unreadable.
    ASSERT_TRUE(QDir().mkpath(path));
    const SummonsPlan plan = PrepareSummons(*session, 7, QDate(2024, 12, 15));
    // The id counter is peeked after PrepareSummons, so any change could only come from
    // StoreSummons.
    const QString idsom = session->counters().PeekId(db::keys::IDSOM);
    EXPECT_FALSE(StoreSummons(*session, plan, 3, QDate(2024, 12, 15)));
    EXPECT_EQ(count("Somatii"), 0);
    EXPECT_EQ(count("SomDet"), 0);
    EXPECT_EQ(nrsom(), "1");
    EXPECT_EQ(session->counters().PeekId(db::keys::IDSOM), idsom);
    EXPECT_TRUE(scripted.messageTexts().join("|").contains("Titlu.rtf"));
}

// Typed texts are bound (quotes stay text), trimmed, spaces run together and cut to the column.
TEST_F(SummonsTest, CancelAndConfirm)
{
    addWorkedTaxpayer();
    const auto issued = StoreSummons(*session, PrepareSummons(*session, 7, QDate(2024, 12, 15)), 1,
                                     QDate(2024, 12, 15), QDir(folders.temp).filePath("t.rtf"));
    ASSERT_TRUE(issued);
    const int64_t id = issued->row.IDSOM;
    // "  x " trims to a single character and is refused.
    EXPECT_EQ(CancelSummons(*session, id, "  x "), "Lipseste motivul!");
    // The quote, semicolon and comment marks stay text; the reason is trimmed, its spaces run
    // together and it is cut to 32 characters.
    EXPECT_EQ(CancelSummons(*session, id, "  plata   O'Neil\"; DROP   TABLE Somatii --  si inca ceva mult"), "");
    auto row = ReadSummons(data(), id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ANULAT, "DA");
    EXPECT_EQ(row->OBS, QString("plata O'Neil\"; DROP TABLE Somatii -- si inca ceva mult").left(32));
    // The stored reason is offered back as the only used one.
    EXPECT_EQ(UsedReasons(data()), QStringList{row->OBS});

    // For a summons of 15.12, a confirmation dated 16.12 is refused and one dated 17.12 is
    // accepted and stored with its way, INTERNET.
    EXPECT_EQ(ConfirmSummons(*session, id, QDate(2024, 12, 16), "POSTA"), "Data Confirmarii este incorecta!");
    EXPECT_EQ(ConfirmSummons(*session, id, QDate(2024, 12, 17), "INTERNET"), "");
    row = ReadSummons(data(), id);
    EXPECT_EQ(row->DATACONF, Day(2024, 12, 17));
    EXPECT_EQ(row->TIPCONF, "INTERNET");
}

// The garnishment of the worked taxpayer: the summons lines at the day, total 461; the row is
// stored, then logged; the document carries the party and the accounts.
TEST_F(SummonsTest, GarnishmentOfTheWorkedCase)
{
    addWorkedTaxpayer();
    GarnishmentInput in;
    // A zero title number is refused before anything is stored.
    in.titleNumber = 0;
    in.titleDate = QDate(2024, 11, 20);
    EXPECT_EQ(AddGarnishment(*session, 7, in).refusal, "Nu ati scris Numarul titlului!");
    EXPECT_EQ(count("Popriri"), 0);

    in.titleNumber = 15;
    // The name is trimmed and its spaces run together, but quotes and the ampersand are kept; the
    // newline in the office becomes a single space.
    in.name = "  BANCA   'X' & Co  ";
    in.office = "Str. Mare\n nr. 1";
    const QString path = QDir(folders.temp).filePath("pop.rtf");
    const GarnishmentResult r = AddGarnishment(*session, 7, in, path);
    ASSERT_TRUE(r.stored) << r.refusal.toStdString();
    const std::vector<PopririRow> rows = ReadGarnishments(data(), 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SUMA, 461);
    EXPECT_EQ(rows[0].TERT, "BANCA 'X' & Co");
    EXPECT_EQ(rows[0].SEDIU, "Str. Mare nr. 1");
    // No type is set in the input, and BANCA is what gets stored.
    EXPECT_EQ(rows[0].TIP, "BANCA");
    EXPECT_EQ(rows[0].NRTITLU, 15);
    EXPECT_TRUE(logged().contains("12|Adaugare Poprire"));
    // The 461 splits into 421 of debit and 40 of accessories: 27 + 9 + 3 + 1 + 0.
    int64_t debit = 0, acc = 0;
    for (const GarnishmentLine& l : r.stored->lines) {
        debit += l.DEBIT;
        acc += l.line.ACCESORII;
        // A natural person, so each line takes its group's account for natural persons.
        EXPECT_EQ(l.CONTT, l.line.GRUPA == "Impozit pe cladiri" ? "070201"
                           : l.line.GRUPA == "Salubritate"      ? "360250"
                                                                : "070203");
    }
    EXPECT_EQ(debit, 421);
    EXPECT_EQ(acc, 40);
    const QByteArray doc = Read(r.stored->document);
    EXPECT_TRUE(doc.contains("Str. Mare nr. 1"));
    EXPECT_TRUE(doc.contains("421"));

    // Deleting is logged as well.
    EXPECT_TRUE(RemoveGarnishment(*session, rows[0]));
    EXPECT_EQ(count("Popriri"), 0);
    EXPECT_TRUE(logged().contains("12|Stergere Poprire"));
}

// F.2201: one element per taxpayer code with the highest number and latest date, cancelled ones
// left out, real UTF-8 and every special character escaped; the file parses.
TEST_F(SummonsTest, F2201ParsesAndHoldsTheSummons)
{
    // A taxpayer code with a non-ASCII letter and every XML special character, to check escaping
    // and UTF-8.
    const char* odd = "Ş<&>\"'1";
    struct S {
        int64_t id, nr;
        const char *date, *cnp, *tip, *anulat;
    } rows[] = {
        {1, 10, "2024-05-02", "1800101123456", "FIZICA", "NU"},
        {2, 14, "2024-06-20", "1800101123456", "FIZICA", "NU"},
        {3, 12, "2024-05-10", "18547290", "JURIDICA", "NU"},
        {4, 20, "2024-05-11", "2900101123456", "FIZICA", "DA"},
        {5, 21, "2024-09-01", "2900101123456", "FIZICA", "NU"},
        {6, 11, "2024-05-03", odd, "FIZICA", "NU"},
    };
    // Row 2 has the higher number and later date for the same code as row 1; row 4 is cancelled
    // and row 5 falls after the period's end, so 2900101123456 is absent.
    for (const S& s : rows)
        data().exec("INSERT INTO Somatii (IDSOM, IDGOS, NR, DINDATA, CNP, TIP, ANULAT) VALUES (?, 1, ?, ?, ?, ?, ?)",
                    {s.id, s.nr, s.date, s.cnp, s.tip, s.anulat});
    const QString out = QDir(folders.temp).filePath("F2201.xml");
    QString refusal;
    // On success the returned path is the one requested.
    ASSERT_EQ(WriteF2201(*session, QDate(2024, 5, 1), QDate(2024, 8, 31), folders.temp, &refusal, out), out);
    const QByteArray bytes = Read(out);
    EXPECT_TRUE(bytes.contains(QString("Ş").toUtf8()));

    QXmlStreamReader xml(bytes);
    QStringList seen;
    QString root;
    // Only start elements are read: the root carries the administration's code, and every other
    // element must be persoane.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("F2201")) {
            root = a.value("Cui_primarie").toString();
            EXPECT_EQ(xml.namespaceUri().toString(), "mfp:anaf:dgti:primarii:formulare:v1");
        } else {
            EXPECT_EQ(xml.name().toString(), "persoane");
            seen << QStringList{a.value("cif").toString(), a.value("nr_dosar").toString(),
                                a.value("data_dosar").toString(), a.value("venituri_fara_sume").toString()}
                        .join(",");
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, "4512883");
    // The fourth field is 1 only for the JURIDICA row.
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8(odd) + ",11,03.05.2024,0", "18547290,12,10.05.2024,1",
                                 "1800101123456,14,20.06.2024,0"}));

    // October holds no summons, so the call returns an empty path and sets the refusal.
    EXPECT_TRUE(WriteF2201(*session, QDate(2024, 10, 1), QDate(2024, 10, 31), folders.temp, &refusal).isEmpty());
    EXPECT_EQ(refusal, "Nu aveti nicio somatie in perioada aleasa!");
}

TEST(F2201Test, RequestIdFollowsTheDayNumber)
{
    // 15.12.2024 is day 45641; at noon the day number is 45641.5; minus 2024 gives 43617.5.
    EXPECT_EQ(F2201RequestId(QDateTime(QDate(2024, 12, 15), QTime(12, 0))), int64_t(436175000000));
    // The id is that number times 10,000,000: 43617.5 gives 436175000000, and at midnight 43617
    // gives 436170000000.
    EXPECT_EQ(F2201RequestId(QDateTime(QDate(2024, 12, 15), QTime(0, 0))), int64_t(436170000000));
}

} // namespace
