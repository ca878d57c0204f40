// Payment notices: the worked case, the selection of taxpayers, the registration and numbering,
// the workbook's pages, and the failures that must leave nothing behind.
#include "enforcement_fixture.h"

#include "core/activity_log.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "documents/texpxlsole.h"
#include "enforcement/dispatch_lists.h"
#include "enforcement/notices.h"
#include "platform/base/dates.h"
#include "platform/workbook/extension.h"
#include "platform/workbook/xlsx_template.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::enforcement;

namespace {

class NoticesTest : public test::EnforcementFixture {
protected:
    // The worked taxpayer: buildings with arrears, carried penalties and the whole year unpaid;
    // land with a credit of 30 and a year of 51; a levy of 60 with 40 of arrears.
    void addWorkedTaxpayer(int64_t idgos = 7, const char* rol = "12")
    {
        addTaxpayer(idgos, "SAT", rol, "POPESCU ION");
        addGroup(idgos, "Impozit pe cladiri", 200, 200, 100, 0, 15);
        addGroup(idgos, "Impozit pe teren intravilan", 51, 51, 0, 30);
        addLevy(idgos, "Salubritate", 60, 40);
    }
    QString nrins() { return session->counters().PeekId(db::keys::NRINS, "ANA"); }
    QStringList logged()
    {
        QStringList out;
        if (!data().tableExists("Log"))
            return out;
        for (const auto& row : data().query("SELECT ROL, ACTIUNE FROM Log").rows)
            out << QString::fromStdString(row[0].toText() + "|" + row[1].toText());
        return out;
    }
    static QStringList sheetTexts(const QString& path)
    {
        workbook::Workbook book;
        EXPECT_TRUE(book.open(path));
        QStringList texts;
        book.sheet(0).forEachTextCell([&](int, int, const QString& t) { texts << t; });
        return texts;
    }
};

// Worked by hand at 15.12.2024 (1 % a month of penalty):
//  buildings: arrears 100, penalty on them 12 months = 12, carried 15; the year 200 in two
//  instalments of 100: 9 months from 31.03 = 9, 3 months from 30.09 = 3 -> penalties 39, total 339;
//  land: credit 30, year 51 (25 + 26): the credit pays the first and 5 of the second, leaving 21
//  with 3 months = 0.63 -> 1; shown as current 51 - 30 = 21 and penalty 1, total 22;
//  levy: 40 arrears + 60 current = 100. Notice total 461.
TEST_F(NoticesTest, WorkedCaseLinesAddUpToTheTotal)
{
    addWorkedTaxpayer();
    const reg::Taxpayer t = *reg::ReadTaxpayer(data(), 7);
    const collections::Balance b = NoticeBalance(*session, t, QDate(2024, 12, 15));
    EXPECT_EQ(b.total, 461);
    const std::vector<NoticeLine> lines = NoticeLines(b, true, BudgetAccounts::Read(data()), 2024);
    const std::vector<NoticeLine> expected{
        {"Impozit pe cladiri", "070201", 100, 200, 39},
        {"Impozit pe teren intravilan", "070203", 0, 21, 1},
        {"Salubritate", "360250", 40, 60, 0},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(NoticesTest, AddOneNoticeRegistersNumbersLogsAndFillsThePage)
{
    addWorkedTaxpayer();
    ASSERT_TRUE(session->settings().WriteSetting("ANA", "NRINS", "41"));
    const NoticeRunResult r = AddOneNotice(*session, 7, 41, QDate(2024, 12, 15));
    ASSERT_EQ(r.issued.size(), 1u) << scripted.messageTexts().join("|").toStdString();
    const std::vector<InstiintariRow> rows = ReadNotices(data(), 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].NR, 41);
    EXPECT_EQ(rows[0].SUMA, 461);
    EXPECT_EQ(rows[0].DINDATA, QDate(2024, 12, 15));
    EXPECT_EQ(rows[0].OPERAT, "ANA");
    EXPECT_EQ(nrins(), "42");
    EXPECT_TRUE(logged().contains("12|Adaugare Nota de plata nr.41/15.12.2024")) << logged().join(";").toStdString();

    const QStringList texts = sheetTexts(r.workbook);
    EXPECT_TRUE(texts.contains("Nr.41 / 15.12.2024"));
    EXPECT_TRUE(texts.contains("Contribuabil: POPESCU ION - C.N.P.1800101123456"));
    EXPECT_TRUE(texts.contains("Adresa: SAT, str.Morii nr. 3"));
    EXPECT_TRUE(texts.contains("Impozit pe teren intravilan"));
    for (const QString& t : texts)
        EXPECT_FALSE(t.startsWith('#') || t.contains("[NRDATA]", Qt::CaseInsensitive)) << t.toStdString();
}

// The taxpayer is found by IDGOS: a role that is "0", empty or not a number never widens the run
// to the whole village.
TEST_F(NoticesTest, OneNoticeGoesToTheTaxpayerWhateverHisRole)
{
    for (const char* rol : {"0", "", "ABC", "1"}) {
        OpenSession(QDate(2024, 12, 15));
        addWorkedTaxpayer(7, rol);
        for (int64_t other = 20; other < 24; ++other) {
            addTaxpayer(other, "SAT", std::to_string(other).c_str(), "ALTUL");
            addGroup(other, "Impozit pe cladiri", 80, 80, 10);
        }
        const NoticeRunResult r = AddOneNotice(*session, 7, 1, QDate(2024, 12, 15));
        ASSERT_EQ(r.issued.size(), 1u) << rol;
        EXPECT_EQ(r.issued[0].row.IDGOS, 7) << rol;
        EXPECT_EQ(count("Instiintari"), 1) << rol;
    }
}

// A template that cannot be read stops the run before anything is registered or numbered.
TEST_F(NoticesTest, UnreadableTemplateStopsBeforeRegistering)
{
    addWorkedTaxpayer();
    const QString path =
        QDir(folders.data).filePath(QString("NotaPlata") + QLatin1String(workbook::WorkbookExtension));
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the workbook should be
    const QString idins = session->counters().PeekId(db::keys::IDINS);
    const NoticeRunResult r = AddOneNotice(*session, 7, 5, QDate(2024, 12, 15));
    EXPECT_TRUE(r.issued.empty());
    EXPECT_EQ(count("Instiintari"), 0);
    EXPECT_EQ(nrins(), "1");
    EXPECT_EQ(session->counters().PeekId(db::keys::IDINS), idins);
    EXPECT_TRUE(logged().isEmpty());
    ASSERT_FALSE(scripted.messages().empty());
    EXPECT_TRUE(scripted.messageTexts().join("|").contains("NotaPlata")) << scripted.messageTexts().join("|").toStdString();
}

// Nobody owes anything: nothing registered or logged, the counter unchanged, and the user is told.
TEST_F(NoticesTest, NoNoticeIssuedIsToldAndLeavesNoTrace)
{
    addTaxpayer(7, "SAT", "12", "CU CREDIT");
    addGroup(7, "Impozit pe cladiri", 100, 0, 0, 40);
    const NoticeRunResult r = AddOneNotice(*session, 7, 9, QDate(2024, 12, 15));
    EXPECT_TRUE(r.issued.empty());
    EXPECT_TRUE(r.workbook.isEmpty());
    EXPECT_FALSE(r.refusal.isEmpty());
    EXPECT_EQ(count("Instiintari"), 0);
    EXPECT_EQ(nrins(), "1");
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_EQ(scripted.messageTexts(), QStringList{QString::fromUtf8("\rNu a fost emisa nici o Nota de plata:\rniciun "
                                                                     "contribuabil ales nu are de plata!")});
}

// A credit larger than a group's year shows as a negative current amount; the lines still add up.
TEST_F(NoticesTest, CreditIsANegativeCurrentAmount)
{
    addTaxpayer(7, "SAT", "12", "POPESCU ION");
    addGroup(7, "Impozit pe cladiri", 300, 300, 0, 0, 0);
    addGroup(7, "Impozit pe teren intravilan", 51, 51, 0, 80);
    const reg::Taxpayer t = *reg::ReadTaxpayer(data(), 7);
    const collections::Balance b = NoticeBalance(*session, t, QDate(2024, 3, 1));
    const std::vector<NoticeLine> lines = NoticeLines(b, true, BudgetAccounts::Read(data()), 2024);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].REST, 0);
    EXPECT_EQ(lines[1].CURENT, 51 - 80);
    int64_t sum = 0;
    for (const NoticeLine& l : lines) {
        EXPECT_GE(l.REST, 0);
        sum += l.total();
    }
    EXPECT_EQ(sum, b.total);
    EXPECT_EQ(b.total, 300 - 29);
}

TEST_F(NoticesTest, NoPenaltyMarkAndLegalPersonAccounts)
{
    addTaxpayer(7, "SAT", "12", "AGRO SRL", false, "DA", "18547290");
    addGroup(7, "Impozit pe cladiri", 200, 200, 100, 0, 15);
    addGroup(7, "Impozit pe teren extravilan", 10, 10);
    const reg::Taxpayer t = *reg::ReadTaxpayer(data(), 7);
    const std::vector<NoticeLine> lines =
        NoticeLines(NoticeBalance(*session, t, QDate(2024, 12, 15)), false, BudgetAccounts::Read(data()), 2024);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].CONT, "070202");
    EXPECT_EQ(lines[1].CONT, "-"); // no row in CODCL
    for (const NoticeLine& l : lines)
        EXPECT_EQ(l.PENAL, 0);
    EXPECT_EQ(NameLine(t.numep, t.cnp, t.naturalPerson()), "AGRO SRL - C.F.18547290");
}

// Numeric roles compare as numbers; others by text from the lower bound; equal bounds as text;
// bounds adding up to at most 1 take everybody.
TEST(RoleRangeTest, Cases)
{
    struct Case {
        const char *rol, *from, *to;
        bool selected;
    } cases[] = {
        {"12", "5", "12", true},  {"10", "5", "12", true}, {"9", "5", "12", true},  {"4", "5", "12", false},
        {"13", "5", "12", false}, {"5A", "5", "12", true}, {"10A", "5", "12", false}, {"1", "1", "1", true},
        {"01", "1", "1", false},  {"2", "1", "1", false},  {"7", "0", "0", true},   {"X", "0", "1", true},
        {"100", "99", "100", true}, {"", "5", "12", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoleSelected(c.rol, c.from, c.to), c.selected) << c.rol << " in " << c.from << ".." << c.to;
}

TEST_F(NoticesTest, NumberDialogChecks)
{
    const QDate today(2024, 6, 10);
    struct Case {
        int64_t number;
        QDate date;
        const char* problem;
    } cases[] = {
        {0, today, "Introduceti numarul!"},
        {5, today.addDays(4), "Ups! Data din viitor?!"},
        {5, today.addDays(3), ""},
        {5, QDate(2023, 12, 31), "Data este de anul trecut!"},
        {1, today, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberDialogProblem(c.number, c.date, today), QString(c.problem)) << c.number;
}

// A village of 200: one page per taxpayer who owes something, in role order, numbered from the
// start number, a page break before each page but the first, one register row each, the counter
// after the last; the template's own rows are gone.
TEST_F(NoticesTest, VillageRunGivesOnePagePerTaxpayer)
{
    for (int i = 1; i <= 200; ++i) {
        const std::string rol = std::to_string(i);
        addTaxpayer(1000 + i, "DEAL", rol.c_str(), ("CONTRIBUABIL " + rol).c_str());
        // Every seventh owes nothing.
        const bool owes = i % 7 != 0;
        addGroup(1000 + i, "Impozit pe cladiri", 100, owes ? 100 : 0, owes ? i % 3 : 0);
        if (i % 5 == 0 && owes)
            addLevy(1000 + i, "Salubritate", 30, 0);
    }
    addTaxpayer(5000, "ALT SAT", "3", "DIN ALT SAT");
    addGroup(5000, "Impozit pe cladiri", 100, 100);

    NoticeRun run;
    run.selection.village = "DEAL";
    run.balanceDate = run.date = QDate(2024, 12, 15);
    run.startNumber = 300;
    const NoticeRunResult r = RunNotices(*session, run);
    const int owing = 200 - 200 / 7;
    ASSERT_EQ(int(r.issued.size()), owing) << r.error.toStdString();
    EXPECT_EQ(r.selected, 200);
    EXPECT_EQ(count("Instiintari"), owing);
    EXPECT_EQ(nrins(), QString::number(300 + owing));
    int64_t expectedRole = 0;
    for (size_t k = 0; k < r.issued.size(); ++k) {
        EXPECT_EQ(r.issued[k].row.NR, 300 + int64_t(k));
        const int64_t role = r.issued[k].row.ROL.toLongLong();
        EXPECT_GT(role, expectedRole);
        EXPECT_NE(role % 7, 0);
        expectedRole = role;
    }

    workbook::Workbook book;
    ASSERT_TRUE(book.open(r.workbook));
    workbook::Sheet& s = book.sheet(0);
    QStringList numbers, names;
    std::vector<int> titleRows;
    s.forEachTextCell([&](int row, int, const QString& t) {
        if (t.startsWith("Nr.") && !t.contains("Nota"))
            numbers << t;
        if (t.startsWith("Contribuabil: "))
            names << t;
        if (t == "NOTA DE PLATA")
            titleRows.push_back(row);
    });
    ASSERT_EQ(int(titleRows.size()), owing);
    EXPECT_EQ(titleRows.front(), 5); // the first page starts at the top: the template's rows are gone
    // Every page prints: the print area reaches the last row.
    EXPECT_TRUE(book.definedName("_xlnm.Print_Area", 0).endsWith("$" + QString::number(s.usedRows())))
        << book.definedName("_xlnm.Print_Area", 0).toStdString() << " " << s.usedRows();
    std::vector<int> breaks = s.pageBreaks();
    ASSERT_EQ(int(breaks.size()), owing - 1);
    for (size_t k = 1; k < titleRows.size(); ++k)
        EXPECT_EQ(breaks[k - 1], titleRows[k] - 4) << k; // the break is at the block's first row
    ASSERT_EQ(numbers.size(), owing);
    ASSERT_EQ(names.size(), owing);
    for (int k = 0; k < owing; ++k) {
        EXPECT_EQ(numbers[k], QString("Nr.%1 / 15.12.2024").arg(300 + k));
        EXPECT_EQ(names[k], QString("Contribuabil: CONTRIBUABIL %1 - C.N.P.1800101123456").arg(r.issued[k].row.ROL));
    }
}

// The stop button ends the run between taxpayers; what was issued stays registered and numbered,
// and the next run goes on from the stored counter without using a number twice.
TEST_F(NoticesTest, StoppedRunKeepsItsNumbersAndTheNextOneGoesOn)
{
    for (int i = 1; i <= 40; ++i) {
        addTaxpayer(100 + i, "DEAL", std::to_string(i).c_str(), "X");
        addGroup(100 + i, "Impozit pe cladiri", 100, 100);
    }
    scripted.scriptedProgress().stopAfterSteps(2); // after the twentieth taxpayer
    NoticeRun run;
    run.selection.village = "DEAL";
    run.balanceDate = run.date = QDate(2024, 12, 15);
    NoticeRunResult first = RunNotices(*session, run);
    EXPECT_TRUE(first.stopped);
    ASSERT_EQ(first.issued.size(), 20u);
    EXPECT_EQ(nrins(), "21");

    run.selection.roleFrom = "21";
    run.selection.roleTo = "40";
    NoticeRunResult second = RunNotices(*session, run);
    ASSERT_EQ(second.issued.size(), 20u);
    EXPECT_EQ(second.issued.front().row.NR, 21);
    EXPECT_EQ(nrins(), "41");
    EXPECT_EQ(data().scalar("SELECT COUNT(DISTINCT NR) FROM Instiintari").toInt(), 40);
    EXPECT_EQ(data().scalar("SELECT COUNT(DISTINCT IDINS) FROM Instiintari").toInt(), 40);
}

TEST_F(NoticesTest, DeletingANoticeLogsItAndLeavesTheCounter)
{
    addWorkedTaxpayer();
    AddOneNotice(*session, 7, 3, QDate(2024, 12, 15));
    const std::vector<InstiintariRow> rows = ReadNotices(data(), 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(RemoveNotice(*session, rows[0]));
    EXPECT_EQ(count("Instiintari"), 0);
    EXPECT_EQ(nrins(), "4");
    EXPECT_TRUE(logged().contains("12|Stergere Nota de plata nr.3/15.12.2024"));
}

// The identifiers of the enforcement tables are re-seeded like the others.
TEST_F(NoticesTest, ReseedingCoversNoticeSummonsAndGarnishmentIds)
{
    data().exec("INSERT INTO Instiintari (IDINS, IDGOS, NR) VALUES (17, 1, 1)");
    data().exec("INSERT INTO Somatii (IDSOM, IDGOS, NR) VALUES (8, 1, 1)");
    data().exec("INSERT INTO SomDet (IDSOM, IDGOS) VALUES (11, 1)");
    data().exec("INSERT INTO Popriri (IDPOP, IDGOS, NRTITLU) VALUES (23, 1, 1)");
    session->counters().ReseedCounters(data());
    EXPECT_EQ(session->counters().PeekId(db::keys::IDINS), "18");
    EXPECT_EQ(session->counters().PeekId(db::keys::IDSOM), "12");
    EXPECT_EQ(session->counters().PeekId(db::keys::IDPOP), "24");
}

// Filling a block: the key is looked for only between the block's first and last row.
TEST_F(NoticesTest, ReplaceFirstFromStaysInsideTheBlock)
{
    documents::TExpXLSOLE xl(folders);
    ASSERT_TRUE(xl.Open(QDir(folders.data).filePath(QString("NotaPlata") + QLatin1String(workbook::WorkbookExtension))));
    const int h = xl.UsedRows();
    xl.CopyBlock(1, h, 7, 1, h + 1);
    xl.ReplaceFirstFrom("[ROL]", "A", 1, h);
    xl.ReplaceFirstFrom("[ROL]", "B", 1, h); // the first block has no key left: nothing changes
    xl.ReplaceFirstFrom("[ROL]", "C", h + 1, 2 * h);
    QStringList roles;
    xl.sheet().forEachTextCell([&](int, int, const QString& t) {
        if (t.startsWith("Rol nr."))
            roles << t;
    });
    EXPECT_EQ(roles, (QStringList{"Rol nr.: A", "Rol nr.: C"}));
}

// The dispatch list holds the operator's notices of the period, by date and number.
TEST_F(NoticesTest, DispatchListOfTheOperatorsNotices)
{
    struct R {
        int64_t id, nr;
        const char *date, *user, *name;
    } rows[] = {{1, 7, "2024-05-03", "ANA", "B"}, {2, 5, "2024-05-03", "ANA", "A"}, {3, 9, "2024-05-02", "ANA", "C"},
                {4, 6, "2024-05-03", "ION", "X"}, {5, 8, "2024-06-01", "ANA", "Y"}};
    for (const R& r : rows)
        data().exec("INSERT INTO Instiintari (IDINS, IDGOS, NR, DINDATA, NUMEP, OPERAT, ADRESA) VALUES (?, 1, ?, ?, ?, ?, "
                    "'nr. 1')",
                    {r.id, r.nr, r.date, r.name, r.user});
    const QString path = DispatchList(*session, DispatchKind::Notices, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_FALSE(path.isEmpty()) << scripted.messageTexts().join("|").toStdString();
    QStringList names;
    for (const QString& t : sheetTexts(path))
        if (QStringList{"A", "B", "C", "X", "Y"}.contains(t))
            names << t;
    EXPECT_EQ(names, (QStringList{"C", "A", "B"}));
}

} // namespace
