// The matricola registers of a small commune, read back through LibreOffice: the rows each register
// holds, their amounts and the totals of the templates.
#include "registers/matricola.h"

#include "rol_fixture.h"

#include "assessment/building_tax.h"
#include "assessment/taxpayer_taxes.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "platform/ui/scripted_interaction.h"
#include "platform/storage/qt_values.h"
#include "support/libreoffice.h"
#include "support/qt_application.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace lirma;

namespace {

// A number cell as LibreOffice shows it; the registers leave zeros empty.
double Num(const QString& cell)
{
    if (cell.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double v = QString(cell).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? v : -99999;
}

class MatricolaTest : public test::RolFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenProgramFolder());
        for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
                 {"ICCA", "0.5"}, {"ICCB", "0.4"}, {"IA11", "10"}, {"EC1ZA", "20"}, {"LocalitateaLab", "COMUNA DEMO"}})
            ASSERT_TRUE(admin.setText(name, value)) << name;

        const QDate jan1(kYear, 1, 1);
        // 1: a natural person with land inside and outside, two buildings, a car and fees.
        AddTaxpayer(1, "1", "VALENI");
        db->exec("INSERT INTO Pag4 (IDGOS, CCA, CCB, AL1A) VALUES (1, 300, 15000, 0.25)");
        db->exec("INSERT INTO Pag1 (IDGOS, L1A) VALUES (1, 1.5)");
        AddBuilding(1, 1, "R", 1, QDate(2020, 5, 1), {});
        AddBuilding(1, 2, "R", 2, QDate(2019, 5, 1), {});
        AddBuilding(1, 3, "R", 1, QDate(kYear, 2, 1), {}); // entered this year: not in the register
        AddDatorii(1, "Impozit pe cladiri", jan1, 0, "", 100, 100);
        AddDatorii(1, "Impozit pe teren intravilan", jan1, 0, "", 40, 40);
        AddDatorii(1, "Impozit pe teren extravilan", jan1, 0, "", 20, 20);
        AddDatorii(1, "Impozit pe mijloace de transport", jan1, 0, "", 150, 0, 0, 0, 0, "Autoturism", "1600", "cmc");
        AddExemptions(1, 0, 0, 0, 30, 0);
        AddDatorii(1, "PSI", jan1, 0, "", 10, 10, 0, 5, 5);
        AddDatorii(1, "PSI", QDate(kYear - 1, 10, 1), 0, "", 7, 7, 0, 3, 3);
        AddDatorii(1, "Paza", QDate(kYear, 2, 15), 4, "BD 4", 12, 12); // levied during the year
        // 2: a legal person with two non-residential buildings valued 20 and 40 months before the year.
        AddTaxpayer(2, "2", "VALENI", {}, "JURIDICA");
        AddBuilding(2, 1, "N", 1, QDate(2015, 1, 1), jan1.addMonths(-20));
        AddBuilding(2, 2, "N", 2, QDate(2015, 1, 1), jan1.addMonths(-40));
        AddDatorii(2, "Paza", jan1, 0, "", 0, 0);
        // 3: nothing at all.
        AddTaxpayer(3, "3", "VALENI");
        // 4: a natural person's non-residential buildings valued 59 and 61 months before the year.
        AddTaxpayer(4, "4", "BUDA");
        AddBuilding(4, 1, "N", 1, QDate(2010, 1, 1), jan1.addMonths(-59));
        AddBuilding(4, 2, "N", 1, QDate(2010, 1, 1), jan1.addMonths(-61));
    }

    void AddBuilding(int64_t idgos, int64_t id, const char* tipc, int destinatie, const QDate& datain,
                     const QDate& dataeval)
    {
        db->exec("INSERT INTO Pag2 (IDGOS, IDCLAD, IDMANUAL, ADRESA, MIXTA, APT8, TIPC, ACTAGR, DATAEVAL, VALOAREN, "
                 "DESTINATIE, ZONA, RANG, SUPRAFD, ANUL, CODMAT, CUUTIL, VALOAREJR, DATAIN) VALUES (?, ?, ?, ?, '', "
                 "'NU', ?, 'DA', ?, 250000, ?, 'A', 2, 80, 1990, 0, 'DA', 0, ?)",
                 {idgos, id, id, "str.Morii " + std::to_string(id), tipc, storage::DateValue(dataeval), destinatie,
                  storage::DateValue(datain)});
    }

    registers::MatricolaTable Build(registers::MatricolaKind kind, bool option = false, const QString& village = {})
    {
        registers::MatricolaChoice choice;
        choice.option = option;
        choice.range.village = village;
        registers::MatricolaContext context{kYear, "COMUNA DEMO"};
        return registers::BuildMatricola(*db, admin, *settings, kind, choice, context);
    }

    // The register written and read back.
    test::CsvTable Written(const registers::MatricolaTable& table, const QString& name)
    {
        const QString path = dir.filePath(name + ".xlsx");
        QString error;
        EXPECT_TRUE(registers::WriteMatricola(folders, table, path, &error)) << error.toStdString();
        const auto sheets = test::LibreOffice::instance().toCsv(path);
        EXPECT_FALSE(sheets.empty());
        return sheets.empty() ? test::CsvTable{} : sheets.begin()->second;
    }

    core::AdminValues admin;
};

TEST_F(MatricolaTest, Terenuri)
{
    const test::CsvTable t = Written(Build(registers::MatricolaKind::Terenuri), "teren");
    EXPECT_EQ(t.cell(2, 3), "COMUNA DEMO"); // every village: the administrator's locality
    EXPECT_TRUE(t.markers().isEmpty()) << t.markers().join(" ").toStdString();
    // Only taxpayer 1 has land; yards of 15300 m2 are summed whole (wider than one yard column holds).
    EXPECT_EQ(t.cell(7, 2), "1");
    EXPECT_EQ(Num(t.cell(7, 5)), 15300);
    EXPECT_EQ(Num(t.cell(7, 6)), 6150); // 300 x 0.5 + 15000 x 0.4
    EXPECT_EQ(Num(t.cell(7, 7)), 0.25);
    EXPECT_EQ(Num(t.cell(7, 8)), 3); // trunc(0.25 x 10 + 0.5)
    EXPECT_EQ(Num(t.cell(7, 23)), 6153);
    EXPECT_EQ(Num(t.cell(7, 24)), 1.5);
    EXPECT_EQ(Num(t.cell(7, 25)), 30);
    EXPECT_EQ(Num(t.cell(7, 42)), 30);
    EXPECT_EQ(Num(t.cell(7, 43)), 6183); // the template's general total
    EXPECT_EQ(t.cell(8, 1), "TOTAL");
    EXPECT_EQ(Num(t.cell(8, 6)), 6150);
    EXPECT_EQ(Num(t.cell(8, 43)), 6183);

    // With the checkbox every taxpayer is listed.
    EXPECT_EQ(Build(registers::MatricolaKind::Terenuri, true).rows.rowCount(), 4);
}

TEST_F(MatricolaTest, Cladiri)
{
    const registers::MatricolaTable table = Build(registers::MatricolaKind::Cladiri);
    const test::CsvTable t = Written(table, "cladiri");
    EXPECT_EQ(t.cell(3, 3), "COMUNA DEMO");
    EXPECT_EQ(t.cell(4, 3), "2024");
    // Buildings entered before the year: 2 + 2 + 2, by village then role number (BUDA first).
    ASSERT_EQ(table.buildings.size(), 6u);
    struct Line {
        int row;
        const char* rol;
        const char* use;
        const char* material;
        const char* evaluated;
    };
    const Line lines[] = {
        {8, "4", "locuinta", "", "X"}, // natural person, non-residential valued 59 months before
        {9, "", "locuinta", "", ""},   // 61 months: not within five years; role only on the first line
        {10, "1", "locuinta", "beton", ""}, {11, "", "anexa", "beton", ""},
        {12, "2", "locuinta", "", "X"}, // legal person valued 20 months before
        {13, "", "anexa", "", ""},      // 40 months: over the 36 of a legal person
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(t.cell(l.row, 1), l.rol);
        EXPECT_EQ(t.cell(l.row, 5), l.use);
        EXPECT_EQ(t.cell(l.row, 6), l.material);
        EXPECT_EQ(t.cell(l.row, 14), l.evaluated);
    }
    // The tax column is the building tax of each building, and the total row sums it.
    double total = 0;
    int row = 8;
    for (int64_t idgos : {4, 1, 2}) {
        const auto assets = assessment::ReadTaxpayerAssets(*db, idgos);
        ASSERT_TRUE(assets);
        for (const assessment::BuildingRow& b : assets->buildings) {
            if (b.DATAIN >= QDate(kYear, 1, 1))
                continue;
            const int64_t tax = assessment::ComputeBuildingTax(b, assets->taxpayer.terms.person,
                                                               assessment::BuildingTaxSettings::FromAdmin(admin), kYear)
                                    .taxLei;
            EXPECT_EQ(Num(t.cell(row, 17)), double(tax)) << row;
            total += double(tax);
            ++row;
        }
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(t.cell(14, 1), "TOTAL");
    EXPECT_EQ(Num(t.cell(14, 17)), total);
    EXPECT_EQ(Num(t.cell(14, 7)), 80 * 2); // areas of the two residential buildings of taxpayer 1

    // Nothing in the range: refused.
    registers::MatricolaChoice nobody;
    nobody.range.village = "NICIUNUL";
    EXPECT_TRUE(registers::RefusedWhenEmpty(
        registers::BuildMatricola(*db, admin, *settings, registers::MatricolaKind::Cladiri, nobody, {kYear, ""})));
}

TEST_F(MatricolaTest, MijloaceDeTransport)
{
    const test::CsvTable t = Written(Build(registers::MatricolaKind::Auto, false, "VALENI"), "auto");
    EXPECT_EQ(t.cell(2, 3), "VALENI"); // one village: its name
    EXPECT_EQ(t.cell(5, 5), "Autoturism");
    EXPECT_EQ(Num(t.cell(5, 7)), 1600);
    EXPECT_EQ(Num(t.cell(5, 8)), 150); // as assessed, though paid since
    EXPECT_EQ(t.cell(6, 5), "Scutire veterani");
    EXPECT_EQ(Num(t.cell(6, 8)), 30);
    EXPECT_EQ(t.cell(7, 1), "TOTAL");
    EXPECT_EQ(Num(t.cell(7, 8)), 180);
}

TEST_F(MatricolaTest, Cumulat)
{
    const registers::MatricolaTable table = Build(registers::MatricolaKind::Cumulat);
    ASSERT_EQ(table.rows.rowCount(), 4);
    const test::CsvTable t = Written(table, "cumulat");
    EXPECT_EQ(t.cell(2, 3), "COMUNA DEMO");
    EXPECT_EQ(t.cell(3, 3), "2024");
    // Row of taxpayer 1 (rows by role number from row 8).
    const int r = 8;
    EXPECT_EQ(t.cell(r, 2), "1");
    struct Cell {
        int column;
        double value;
    };
    for (const Cell& c : {Cell{5, 1}, Cell{6, 1}, Cell{7, 0}, Cell{9, 100}, Cell{10, 15300}, Cell{11, 0.25},
                          Cell{18, 40}, Cell{19, 1.5}, Cell{27, 20}, Cell{28, 180}, Cell{29, 340}})
        EXPECT_EQ(Num(t.cell(r, c.column)), c.value) << "column " << c.column;
    // Taxpayer 2: two non-residential buildings, a dwelling and an annex; taxpayer 4: two dwellings.
    EXPECT_EQ(Num(t.cell(r + 1, 7)), 1);
    EXPECT_EQ(Num(t.cell(r + 1, 8)), 1);
    EXPECT_EQ(Num(t.cell(r + 3, 7)), 2);
    EXPECT_EQ(t.cell(r + 4, 1), "TOTAL");
    EXPECT_EQ(Num(t.cell(r + 4, 7)), 3);
    EXPECT_EQ(Num(t.cell(r + 4, 10)), 15300);
}

TEST_F(MatricolaTest, PsiPaza)
{
    const test::CsvTable t = Written(Build(registers::MatricolaKind::Psi), "psi");
    EXPECT_EQ(t.cell(1, 1), "MATRICOLA PSI / Paza");
    // Taxpayer 1 only (taxpayer 2's fee row is empty). The guard fee levied on 15 February is the
    // year's; the fire fee of last October is arrears.
    EXPECT_EQ(t.cell(5, 2), "VALENI");
    EXPECT_EQ(t.cell(5, 3), "1");
    EXPECT_EQ(Num(t.cell(5, 4)), 12);
    EXPECT_EQ(Num(t.cell(5, 5)), 0);
    EXPECT_EQ(Num(t.cell(5, 6)), 10);
    EXPECT_EQ(Num(t.cell(5, 7)), 15);
    EXPECT_EQ(Num(t.cell(5, 8)), 37);
    EXPECT_EQ(t.cell(6, 1), "TOTAL");
    EXPECT_EQ(Num(t.cell(6, 8)), 37);

    // "Inclusiv gospodariile fara datorii" lists taxpayer 2's empty fee too; a person type shows in
    // the title; a range bound applies on its own.
    EXPECT_EQ(Build(registers::MatricolaKind::Psi, true).rows.rowCount(), 2);
    registers::MatricolaChoice legal;
    legal.option = true;
    legal.range.personType = "JURIDICA";
    const auto onlyLegal =
        registers::BuildMatricola(*db, admin, *settings, registers::MatricolaKind::Psi, legal, {kYear, ""});
    EXPECT_EQ(onlyLegal.rows.rowCount(), 1);
    EXPECT_EQ(onlyLegal.markers.front().second, "MATRICOLA PSI / Paza, persoana juridica");
    registers::MatricolaChoice fromTwo;
    fromTwo.option = true;
    fromTwo.range.from = 2;
    EXPECT_EQ(registers::BuildMatricola(*db, admin, *settings, registers::MatricolaKind::Psi, fromTwo, {kYear, ""})
                  .rows.rowCount(),
              1);
}

// From the menu: an empty "Cladiri" is refused with its message; a register is saved as "Rap" + N in
// the program folder and opened.
TEST_F(MatricolaTest, RunTellsOrSavesAndOpens)
{
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scoped(script);
    core::Session session(folders, true);
    registers::MatricolaChoice nobody;
    nobody.range.village = "NICIUNUL";
    EXPECT_TRUE(registers::RunMatricola(session, registers::MatricolaKind::Cladiri, nobody).isEmpty());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].title, "Listare Matricola");
    EXPECT_EQ(script.messages()[0].text, "Nu exista nici un ROL in intervalul specificat!");

    script.clearRecords();
    const QString saved = registers::RunMatricola(session, registers::MatricolaKind::Psi, {});
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith("Rap")) << saved.toStdString();
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QFileInfo(folders.program).absoluteFilePath());
    const auto opened = script.recordsOf(ui::ScriptedInteraction::What::Document);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, saved);
    EXPECT_TRUE(script.scriptedProgress().texts().contains(" Calculez ..."));
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}

TEST(MatricolaRules, LandTaxOfACategory)
{
    using base::Decimal;
    EXPECT_EQ(registers::RegisterTax({{*Decimal::parse(std::string_view("0.25")), Decimal(10)}}), 3);
    EXPECT_EQ(registers::RegisterTax({{*Decimal::parse(std::string_view("0.24")), Decimal(10)}}), 2);
    EXPECT_EQ(
        registers::RegisterTax({{Decimal(1), *Decimal::parse(std::string_view("0.5"))}, {Decimal(1), Decimal(0)}}), 1);
    EXPECT_EQ(registers::RegisterTax({}), 0);
}

} // namespace
