// Draws the register window (identification page and every asset page) and the add dialog, and
// saves them as PNG files when LIRMA_SCREENS_DIR names a folder (docs/screens is made that way,
// under xvfb). Each page must show all its fields without scrolling at the window's size.
#include "register/ui/asset_page_view.h"
#include "register/ui/taddgosf.h"
#include "register/ui/tgospodarii.h"

#include "register_support.h"
#include "support/qt_application.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

using namespace lirma;
using lirma::reg::AssetPage;
using lirma::test::RegisterFolderTest;

namespace {

// Writes the image into LIRMA_SCREENS_DIR only when that variable is set; a failed save fails the
// test but does not stop it.
void keep(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
}

// Showing the widget and running pending events lets layout and painting finish before grab; the
// widget is left shown, so callers hide it themselves.
QImage snapshot(QWidget& w)
{
    w.show();
    QApplication::processEvents();
    return w.grab().toImage();
}

// Fixture that fills the register with twelve taxpayers in three villages, so the window and its
// dialog are drawn with realistic lists.
class RegisterScreens : public RegisterFolderTest {
protected:
    void SetUp() override
    {
        RegisterFolderTest::SetUp();
        struct Row {
            const char* village;
            const char* name;
            const char* street;
            const char* code;
        };
        // Only some rows have a code; the empty ones test how the window shows a taxpayer without
        // one.
        const Row rows[] = {
            {"DEALU MARE", "POPESCU ION", "PRINCIPALA", "1800101221144"},
            {"DEALU MARE", "IONESCU MARIA", "PRINCIPALA", "2750312400119"},
            {"DEALU MARE", "GHEORGHE VASILE", "SCOLII", ""},
            {"DEALU MARE", "AGROMEC DEALU SRL", "GARII", "18547290"},
            {"VALEA LUNGA", "MARIN ELENA", "BISERICII", ""},
            {"VALEA LUNGA", "STAN GHEORGHE", "BISERICII", ""},
            {"VALEA LUNGA", "DUMITRU ANA", "MORII", ""},
            {"VALEA LUNGA", "CONSTANTIN PETRE", "MORII", ""},
            {"PODENI", "RADU NICOLAE", "PRINCIPALA", ""},
            {"PODENI", "TOMA ELISABETA", "LIVEZII", ""},
            {"PODENI", "NEAGU FLORIN", "LIVEZII", ""},
            {"PODENI", "VLAD CRISTINA", "PRINCIPALA", ""},
        };
        // role is post-incremented when the role text is built, so the rest of the loop body sees
        // the next number. For the first row the role text is "101", then role is 102: the address
        // is NR. 29 (102 % 37 + 1), persons is 3 (102 % 5 + 1), and role 102 picks that row for
        // remarks and heirs.
        int role = 101;
        for (const Row& r : rows) {
            reg::TaxpayerInput in = input(r.village, QString::number(role++), r.name, r.code);
            in.street = r.street;
            in.address = QStringLiteral("NR. %1").arg(role % 37 + 1);
            in.persons = QString::number(role % 5 + 1);
            // Any name ending in SRL is stored with type JURIDICA.
            if (QString(r.name).endsWith("SRL"))
                in.type = "JURIDICA";
            // This adds SCCLAD 50 when role reaches 104, 108 and 112, that is, for the rows given
            // roles 103, 107 and 111.
            if (role % 4 == 0)
                in.scclad = "50";
            if (role == 102) { // the taxpayer of role 101
                in.remarks = "Mostenire dezbatuta in 2019; actele sunt la dosar.";
                in.heirs = "POPESCU ANA, POPESCU MIHAI";
            }
            reg->Add(in);
        }
    }
};

// Draws the window on the taxpayer with remarks, then every asset page with some values, then a
// page with pending changes, then the add dialog; each drawing is also checked for fit.
TEST_F(RegisterScreens, WindowPagesAndAddDialog)
{
    core::AdminValues admin;
    reg::TGospodarii window(*db, *settings, *counters, admin);
    window.Prepare();
    ASSERT_GT(window.taxpayers().visibleCount(), 0);
    // The taxpayer with remarks and heirs.
    const int64_t id = db->scalar("SELECT IDGOS FROM Gospodar WHERE ROL = '101'").toInt();
    ASSERT_TRUE(window.selectTaxpayer(id));
    EXPECT_FALSE(window.remarksLabel()->text().isEmpty());
    keep(snapshot(window), "tgospodarii.png");

    // Some values on the pages, so that they look used.
    auto set = [&](AssetPage page, std::vector<std::pair<const char*, const char*>> values) {
        QStringList v = window.pages().Load(page, id);
        for (const auto& [field, value] : values)
            v[reg::PageDefOf(page).fieldIndex(field)] = value;
        ASSERT_EQ(window.pages().Save(page, id, v), reg::AssetPages::SaveOutcome::Saved);
    };
    set(AssetPage::Pag1, {{"EC1ZA", "1.2345"}, {"EC2ZB", "0.5"}, {"EC7ZD", "2.25"}});
    set(AssetPage::Pag4, {{"ICCA", "350"}, {"IA11", "0.12"}});
    set(AssetPage::Pag5, {{"AUTO2", "1"}, {"P30001", "3200"}, {"TRACCAP1", "4500"}, {"TRACBUC1", "1"}});
    set(AssetPage::Pag7, {{"Alte2", "1"}, {"Alte3", "3"}});
    set(AssetPage::Pag11, {{"NumericEdit13", "120"}, {"Pen13", "14"}});

    // For each page: select its list entry, draw it, and check that the stack shows that page's
    // view.
    for (const reg::PageDef& def : reg::AssetPageDefs()) {
        ASSERT_TRUE(window.ListView1SelectItem(reg::TGospodarii::EntryOfPage(def.page))) << def.name.toStdString();
        // The snapshot comes before the checks because it shows the window; isVisible on the
        // scroll bars and fields only says something once the window is shown and laid out.
        const QImage image = snapshot(window);
        reg::AssetPageView* view = window.pageView(def.page);
        ASSERT_EQ(window.pageControl()->currentWidget(), view);
        // Every field fits in the page without scrolling.
        auto* scroll = view->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Neither scroll bar is visible, so at the window's size the page fits its scroll area in
        // both directions.
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << def.name.toStdString();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << def.name.toStdString();
        for (int i = 0; i < view->fieldCount(); ++i)
            EXPECT_TRUE(view->field(i)->isVisible()) << def.name.toStdString() << " " << i;
        // The file name is built from the page's name in lower case, one file per page.
        keep(image, QStringLiteral("tgospodarii_%1.png").arg(def.name.toLower()));
    }
    // A page with pending changes shows its panel.
    ASSERT_TRUE(window.ListView1SelectItem(reg::TGospodarii::EntryOfPage(AssetPage::Pag6)));
    reg::AssetPageView* pag6 = window.pageView(AssetPage::Pag6);
    pag6->field(0)->setText("1600");
    // setText alone does not emit textEdited, so it is emitted by hand to make the page treat it
    // as typing and show its pending-changes panel.
    emit pag6->field(0)->textEdited("1600");
    keep(snapshot(window), "tgospodarii_modificari.png");
    // The pending state set above is cleared before the window is hidden and the dialog is drawn.
    pag6->setPendingChanges(false);
    window.hide();

    reg::TAddGosF& dialog = window.dialog();
    reg::TAddGosF::Lists lists;
    lists.villages = {"DEALU MARE", "PODENI", "VALEA LUNGA"};
    lists.streets = window.taxpayers().Streets();
    lists.operators = {"OP1"};
    lists.showNoPenalty = true;
    // The dialog is set up for adding with the village list, the streets from the register, one
    // operator and the no-penalty line shown, so every optional control is drawn.
    dialog.ResetForAdd(lists, "DEALU MARE", window.taxpayers().SuggestRole());
    dialog.setWindowTitle("Adaugare gospodarie");
    dialog.CapGosp()->setText("POPA DUMITRU");
    keep(snapshot(dialog), "taddgosf.png");
    // Only visible direct children are checked, since their positions are relative to the dialog;
    // each must lie wholly inside the dialog's rect, which means no field is cut off.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w->isVisible() && w->parentWidget() == &dialog) {
            EXPECT_TRUE(dialog.rect().contains(QRect(w->pos(), w->size()))) << w->objectName().toStdString();
        }
    }
    dialog.hide();
}

} // namespace
