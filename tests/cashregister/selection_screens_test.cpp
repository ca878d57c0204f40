// The selection dialogs as the user sees them: every shown field lies inside its dialog and none
// overlaps another. With LIRMA_SCREENS_DIR set, a picture of each is saved there (docs/screens).
#include "cashregister/ui/taddlistdeinc.h"
#include "cashregister/ui/talegerolf.h"
#include "cashregister/ui/tbordselect.h"
#include "cashregister/ui/tfalegeperioada.h"
#include "cashregister/ui/tfalegerol.h"
#include "cashregister/ui/tselectper.h"
#include "cashregister/ui/tselgrupa.h"
#include "cashregister/ui/tselperpf.h"

#include "selection_fixture.h"
#include "selection_support.h"
#include "support/qt_application.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

using namespace lirma;
using namespace lirma::cashregister;
using namespace lirma::test;

namespace {

// SelectionFolderTest supplies db, folders and the taxpayer helper used below, and this fixture
// adds nothing of its own.
class SelectionScreensTest : public SelectionFolderTest {};

// The input fields and buttons shown, with their places in the dialog.
std::vector<std::pair<QWidget*, QRect>> shownFields(QWidget* dialog)
{
    // Collects each field with its rectangle in dialog coordinates, so the containment and overlap
    // checks all compare positions in one frame.
    std::vector<std::pair<QWidget*, QRect>> out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // A QLineEdit whose parent is a combo box or a spin box is that composite field's inner
        // editor. QDateEdit is a QAbstractSpinBox, so its editor is skipped too. If those editors
        // were counted, each would overlap its own container and fail the check.
        const bool field = qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) ||
                           qobject_cast<QAbstractButton*>(w) ||
                           (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        // Hidden widgets, and widgets in another top-level window, are left out. A dialog that has
        // not been shown therefore yields no fields at all.
        if (field && w->isVisible() && w->window() == dialog)
            out.emplace_back(w, QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()));
    }
    return out;
}

TEST_F(SelectionScreensTest, DialogsLayOutTheirFieldsApart)
{
    // Two taxpayers in two villages, two debits (one negative) and one fee group give the dialogs'
    // lists and combos some entries to lay out.
    taxpayer(1, "VALEA MARE", "12", "POPESCU ION", "FIZICA");
    taxpayer(2, "DEALU MIC", "3", "ANDREI MARIA", "FIZICA");
    db->exec("INSERT INTO Debit (NR, SUMAINI) VALUES (?, ?), (?, ?)", {4, 1200, 5, -300});
    db->exec("INSERT INTO CODCL (GRUPA, TIP) VALUES (?, ?)", {"Amenzi", "T"});

    TFAlegePerioada perioada;
    perioada.prepare(true);
    TSelPerPF perPF;
    perPF.prepare(true);
    TFAlegeROL rol;
    rol.prepare({"DEALU MIC", "VALEA MARE"},
                {"Lista cu Ramasite", "Excludem ROL-urile fara Ramasite", true, true, true, true});
    TSelectPer selectPer;
    selectPer.prepare("Note de plata", "57", {"DEALU MIC", "VALEA MARE"}, {"A1"});
    TAddListDeInc listDeInc;
    listDeInc.prepare({"DEALU MIC", "VALEA MARE"}, {"A1"}, true, true);
    TBordSelect bord;
    bord.prepare(BordEntries(*db, folders));
    TSelGrupa grupa;
    grupa.prepareFeeGroup("Lista Amenzi / Taxe", {"Amenzi"});
    TAlegeROLF rolf;
    rolf.prepare(*db, "Fisa contribuabil");

    // Each name serves as the trace label on failure and as the picture's file name, for example
    // tselgrupa.png.
    const std::vector<std::pair<const char*, QWidget*>> dialogs = {
        {"tfalegeperioada", &perioada}, {"tselperpf", &perPF},  {"tfalegerol", &rol},  {"tselectper", &selectPer},
        {"taddlistdeinc", &listDeInc},  {"tbordselect", &bord}, {"tselgrupa", &grupa}, {"talegerolf", &rolf}};
    const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
    for (const auto& [name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        // The dialog is shown before its fields are collected, because shownFields keeps only
        // visible widgets.
        dialog->show();
        const auto fields = shownFields(dialog);
        // At least three fields must be found, so a dialog that laid out nothing cannot pass the
        // overlap check trivially.
        EXPECT_GE(fields.size(), 3u);
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_TRUE(dialog->rect().contains(fields[i].second))
                << fields[i].first->objectName().toStdString() << " is outside the dialog";
            // Starting j at i + 1 checks each pair once. With 5 fields that makes 10 overlap
            // checks.
            for (size_t j = i + 1; j < fields.size(); ++j)
                EXPECT_FALSE(fields[i].second.intersects(fields[j].second))
                    << fields[i].first->objectName().toStdString() << " overlaps "
                    << fields[j].first->objectName().toStdString();
        }
        // Pictures are written only when LIRMA_SCREENS_DIR is set and not empty. mkpath creates
        // any missing folders along the path.
        if (!screens.isEmpty()) {
            QDir().mkpath(screens);
            EXPECT_TRUE(dialog->grab().save(QDir(screens).filePath(QString::fromLatin1(name) + ".png")));
        }
        // Hiding the dialog before the next one is shown means only one dialog is visible at a
        // time.
        dialog->hide();
    }
}

} // namespace
