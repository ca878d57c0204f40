// Debit details of a taxpayer with levies, debits of each land category and carried balances; the
// work table in the temporary folder; the window; and a village-wide levy as the collections
// window sees it.
#include "collections/balance_store.h"
#include "collections/debit_details.h"
#include "collections/ui/tfdetaliidebite.h"
#include "platform/base/dates.h"
#include "platform/ui/text_rows_model.h"
#include "register/village_taxes.h"

#include "collections_fixture.h"
#include "support/qt_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

using namespace lirma;
using namespace lirma::collections;

namespace {

// Fixture with two taxpayers, 5 and 6, in village SAT. Each test compares what DebitDetails
// returns, flattened by cells, against pipe-joined rows in the column order listed above
// kExpected.
class DebitDetailsTest : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        // The program folder must be open before SetUp writes any rows, since every helper below
        // runs its INSERT through the db it opens.
        OpenProgramFolder({{"ANA", "AB"}});
        // Both taxpayers are named POP ION and differ only in IDGOS and in ROL, which is the id as
        // text. Rows therefore separate by id alone, never by name.
        for (int64_t idgos : {5, 6})
            db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, TIP, NRPERS) VALUES (?, 'SAT', ?, "
                     "'POP ION', '', 'FIZICA', 1)",
                     {idgos, std::to_string(idgos)});
        // Levies: one paid in full (still shown as first assessed), one that was never owed, one with a
        // quantity too wide for a narrow column.
        levy(31, 5, "2024-02-01", "Salubritate", 0, 0, 120, 30, "0", "buc");
        // SUMA2 and RESTINI are both 0, and kExpected holds no Concesionari row, so a levy never
        // assessed is dropped rather than shown as zeros.
        levy(32, 5, "2024-02-01", "Concesionari", 0, 0, 0, 0, "1", "buc");
        // The quantity 15000.5 comes back as 15000.5000: the Cant. column always carries four
        // decimals, and the unit mp passes through as stored.
        levy(33, 5, "2024-03-01", "Iluminat", 50, 0, 50, 0, "15000.5", "mp");
        // This levy, together with debit 45, makes up the two rows the second assertion of
        // EveryCategoryWithItsUnit expects for taxpayer 6.
        levy(34, 6, "2024-02-01", "Salubritate", 10, 0, 10, 0, "1", "buc");
        // kExpected shows Arabil debits with unit ha and VAL1 as the quantity (1.25 gives 1.2500).
        // Curti cu constructii and Casa show buc, and the empty VAL1 of Casa gives 0.0000.
        debit(41, 5, "Impozit pe teren extravilan", "Arabil", "2024-04-01", "1.25", 90);
        debit(42, 5, "Impozit pe teren intravilan", "Curti cu constructii", "2024-04-02", "300", 40);
        debit(43, 5, "Impozit pe teren intravilan", "Arabil", "2024-04-03", "0.5", 12);
        debit(44, 5, "Impozit pe cladiri", "Casa", "2024-04-04", "", 200);
        // Debit of taxpayer 6, amount 999; no such line may reach taxpayer 5's details.
        debit(45, 6, "Impozit pe cladiri", "Casa", "2024-04-04", "", 999);
        // Carried balances become '*** Lista Ramasite' rows dated 31.12 of the year before, with
        // DATORI less DEPOZI less SCUTIRE in Ramas. Here that is 100 - 20 = 80.
        balance(20, 5, "Impozit pe cladiri", 100, 20, 0);
        balance(21, 5, "Impozit pe teren intravilan", 0, 35, 0); // a credit at the start of the year
        // This nets to 10 - 10 = 0, and the extravilan row below to 50 - 0 - 50 = 0; kExpected has
        // no remainder row for either group, so zero remainders are left out.
        balance(22, 5, "Impozit pe mijloace de transport", 10, 10, 0);
        balance(23, 5, "Impozit pe teren extravilan", 50, 0, 50); // exempted in full
    }
    // The log is reset before the database it was built alongside.
    void TearDown() override
    {
        log.reset();
        db.reset();
    }
    // DENUM is written equal to GRUPA. kExpected shows SUMA2 under Curent and RESTINI under Ramas:
    // levy 31 reads 120|30 although its SUMA and REST are 0.
    void levy(int64_t iddat, int64_t idgos, const char* date, const char* group, int64_t suma, int64_t rest,
              int64_t suma2, int64_t restini, const char* cant, const char* um)
    {
        db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, SUMA2, RESTINI, "
                 "CANT, UM, TIP) VALUES (?, ?, ?, ?, ?, 'HCL 5', 17, ?, ?, ?, ?, ?, ?, 'M')",
                 {iddat, idgos, date, group, group, suma, rest, suma2, restini, cant, um});
    }
    // PENDATA equals DINDATA and SUMAC is 0 while SUMAINI holds the amount. The expected Curent
    // column shows SUMAINI, so a debit with nothing left still lists its first sum.
    void debit(int64_t iddeb, int64_t idgos, const char* group, const char* denum, const char* date, const char* val1,
               int64_t amount)
    {
        db->exec("INSERT INTO Debit (IDDEB, IDGOS, GRUPA, DOCJUS, NR, CATEG, DENUM, DINDATA, PENDATA, VAL1, SUMAINI, "
                 "SUMAC) VALUES (?, ?, ?, 'BD', 3, 'Cumparare', ?, ?, ?, ?, ?, 0)",
                 {iddeb, idgos, group, denum, date, date, val1, amount});
    }
    // Only DATORI, DEPOZI and SCUTIRE vary; every other amount is 0. This isolates the
    // carried-balance arithmetic from the current-year columns.
    void balance(int64_t idres, int64_t idgos, const char* group, int64_t datori, int64_t depozi, int64_t scutire)
    {
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, DATORI, DEPOZI, MAJORI, TIP) VALUES (?, ?, 'SAT', '5', ?, 0, 0, 0, ?, 0, 0, 0, ?, ?, 0, 'M')",
                 {idres, idgos, group, scutire, datori, depozi});
    }
    // Joins each row's cells with '|', the same layout as kExpected and the grid comparison, so
    // one list type serves every check.
    static QStringList cells(const std::vector<DebitDetailRow>& rows)
    {
        QStringList out;
        for (const DebitDetailRow& r : rows)
            out << DebitDetailCells(r).join(QLatin1Char('|'));
        return out;
    }
};

// Din data | Grupa | Denumirea | Explicatii | Nr. | Curent | Ramas. | Cant. | U.M.
// Ordered by GRUPA, DENUM, DINDATA: "*** Lista Ramasite" sorts before the names.
const QStringList kExpected = {
    "01.03.2024|Iluminat|Iluminat|HCL 5|17|50|0|15000.5000|mp",
    "31.12.2023|Impozit pe cladiri|*** Lista Ramasite||0|0|80|1.0000|-",
    "04.04.2024|Impozit pe cladiri|Casa|BD|3|200|0|0.0000|buc",
    "01.04.2024|Impozit pe teren extravilan|Arabil|BD|3|90|0|1.2500|ha",
    "31.12.2023|Impozit pe teren intravilan|*** Lista Ramasite||0|0|-35|1.0000|-",
    "03.04.2024|Impozit pe teren intravilan|Arabil|BD|3|12|0|0.5000|ha",
    "02.04.2024|Impozit pe teren intravilan|Curti cu constructii|BD|3|40|0|300.0000|buc",
    "01.02.2024|Salubritate|Salubritate|HCL 5|17|120|30|1.0000|buc",
};

} // namespace

TEST_F(DebitDetailsTest, EveryCategoryWithItsUnit)
{
    // Comparing the joined text rather than the lists makes a failure print the whole table at
    // once.
    EXPECT_EQ(cells(DebitDetails(*db, 5, 2024)).join("\n").toStdString(), kExpected.join("\n").toStdString());
    // The other taxpayer sees only his own.
    EXPECT_EQ(DebitDetails(*db, 6, 2024).size(), 2u);
}

TEST_F(DebitDetailsTest, TheWorkTableLivesInTheTemporaryFolderWhileShown)
{
    // The window opens with no parent and for year 2024; Prepare must be called before table() or
    // Grid() hold anything.
    TFDetaliiDebite window(*db, folders, nullptr, 2024);
    // The title is built from the name passed here, not read from the register.
    ASSERT_TRUE(window.Prepare(QStringLiteral("POP ION"), 5));
    EXPECT_EQ(window.windowTitle(), "POP ION - detalii debite");
    const QString path = window.table().path();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folders.temp).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Detalii"));
    EXPECT_TRUE(QFile::exists(path));
    // The work table never goes into the program folder.
    EXPECT_FALSE(QFile::exists(QDir(folders.program).filePath("Detalii.dbf")));
    // The grid shows what the work table holds, in its order.
    auto* model = qobject_cast<ui::TextRowsModel*>(window.Grid()->model());
    ASSERT_NE(model, nullptr);
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        shown << row.join(QLatin1Char('|'));
    }
    EXPECT_EQ(shown, cells(DebitDetails(*db, 5, 2024)));
    window.show();
    QApplication::processEvents();
    // A screenshot is saved only when LIRMA_SCREENS_DIR is set, so ordinary runs write nothing
    // there.
    const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        EXPECT_TRUE(window.grab().save(QDir(screens).filePath("tfdetaliidebite.png")));
    }
    window.hide();
    // Finish, called after hide, is what removes the work table file; the next check proves it is
    // gone.
    window.Finish();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DebitDetailsTest, AVillageLevyShowsInTheCollectionsAndItsDetails)
{
    // AddLevy is run for every taxpayer of village SAT. Both fixture taxpayers live there, hence 2
    // rows, and ids spans the IDDAT values it assigned.
    reg::VillageTaxes taxes(*db, *counters, *settings);
    reg::VillageLevyOptions o;
    o.village = QStringLiteral("SAT");
    o.tax = QStringLiteral("Salubritate");
    o.value = base::Decimal(45);
    o.date = QDate(2024, 5, 2);
    const auto r = taxes.AddLevy(o, QDate(2024, 5, 2));
    ASSERT_EQ(r.rows, 2);
    for (int64_t idgos : {5, 6}) {
        SCOPED_TRACE(idgos);
        // The balance is computed on 10.05.2024, after the levy date, so the new levy is due.
        const auto calc = CalcOm(*db, *settings, idgos, QDate(2024, 5, 10), 2024);
        ASSERT_TRUE(calc);
        const auto& taxe = calc->balance.taxe;
        const auto it = std::find_if(taxe.begin(), taxe.end(),
                                     [&](const TaxeRow& t) { return t.IDDAT >= r.ids.first && t.IDDAT <= r.ids.last; });
        ASSERT_NE(it, taxe.end());
        EXPECT_EQ(it->GRUPA, "Salubritate");
        EXPECT_EQ(it->DEPLATA, 45);
        const auto details = cells(DebitDetails(*db, idgos, 2024));
        // The new levy shows its date, an empty explanation, Nr. 0, 45 current with nothing
        // carried, and quantity 1.0000 buc.
        EXPECT_TRUE(details.contains("02.05.2024|Salubritate|Salubritate||0|45|0|1.0000|buc"))
            << details.join("\n").toStdString();
    }
}
