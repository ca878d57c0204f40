// Draws the debtor search over a few taxpayers and saves it as a PNG file when
// LIRMA_SCREENS_DIR names a folder (docs/screens is made that way). The debts, the largest
// over a million lei, must show whole in their column.
#include "collections/ui/tavansatsearch.h"

#include "debtor_support.h"
#include "support/qt_application.h"

#include <QDir>
#include <QTableView>

using namespace lirma;
using namespace lirma::collections;

namespace {

// The fixture adds nothing to DebtorFolderTest.
class SearchScreens : public test::DebtorFolderTest {};

TEST_F(SearchScreens, DebtorSearch)
{
    struct Row {
        const char* village;
        const char* role;
        const char* name;
        const char* code;
        const char* street;
        const char* address;
        const char* type;
        int64_t arrears;
        int64_t levies;
    };
    // Taxpayers with zero arrears and zero levies get no debt rows at all. The legal person's
    // 900000 plus the 650000 added below give 1550000, the one value over a million.
    const Row rows[] = {
        {"DEALU MARE", "12", "POPESCU ION", "1800101221144", "PRINCIPALA", "5", "FIZICA", 350, 0},
        {"DEALU MARE", "101", "IONESCU MARIA", "2750312400119", "PRINCIPALA", "17", "FIZICA", 0, 120},
        {"DEALU MARE", "7", "GHEORGHE VASILE", "", "SCOLII", "2A", "FIZICA", 0, 0},
        {"DEALU MARE", "40", "AGROMEC DEALU SRL", "18547290", "GARII", "1", "JURIDICA", 900000, 0},
        {"VALEA LUNGA", "3", "MARIN ELENA", "2601010400231", "BISERICII", "44", "FIZICA", 75, 30},
        {"VALEA LUNGA", "9", "STAN GHEORGHE", "", "BISERICII", "BLOC 2", "FIZICA", 1200, 0},
        {"VALEA LUNGA", "15", "O'NEIL DUMITRU", "1551212400455", "MORII", "8", "FIZICA", 0, 0},
    };
    int64_t id = 1;
    for (const Row& r : rows) {
        addTaxpayer(id, r.village, r.role, r.name, r.code, r.street, r.address, r.type);
        if (r.arrears)
            addGroup(id, "Impozit pe cladiri", r.arrears);
        if (r.levies)
            addLevy(id, "Salubritate", r.levies, 0);
        ++id;
    }
    // A second group on taxpayer 4 raises its total to 900000 + 650000 = 1550000.
    addGroup(4, "Impozit pe teren intravilan", 650000);

    DebtorList list(*db, folders);
    list.PrepareDebtorList();
    TAvansatSearch search(list, *settings);
    search.Prepare();
    search.show();
    // Pending events are handled first, so the shown window has its laid-out column widths before
    // they are measured.
    QApplication::processEvents();

    // Every debt shows whole.
    QTableView* grid = search.Grid();
    const int column = int(DebtorColumn::Tdator);
    const QFontMetrics fm = grid->fontMetrics();
    bool sawMillion = false;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QString text = grid->model()->index(r, column).data().toString();
        sawMillion = sawMillion || text == "1550000";
        // Each debt's text must be strictly narrower than its column, so no digit is cut off.
        EXPECT_LT(fm.horizontalAdvance(text), grid->columnWidth(column)) << text.toStdString();
    }
    // This makes sure the widest value, 1550000, was actually among the rows measured.
    EXPECT_TRUE(sawMillion);

    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        // The picture is saved only when LIRMA_SCREENS_DIR is set, and the folder is made first if
        // it does not exist.
        EXPECT_TRUE(search.grab().save(QDir(dir).filePath("tavansatsearch.png")));
    }
}

} // namespace
