// The windows: "Certificat Fiscal" of the collections window (not while the year is locked), the
// certificate dialog, the confirmations register and the declarations dialog; and their screens.
#include "certificates/certificate_fixture.h"

#include "certificates/certificate_texts.h"
#include "certificates/confirmation_texts.h"
#include "certificates/declaration_texts.h"
#include "certificates/ui/tcfiscdet.h"
#include "certificates/ui/tconfdeb.h"
#include "certificates/ui/tselrol.h"
#include "collections/ui/tgospodarief.h"
#include "support/qt_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace lirma;

namespace {

class CertificateWindows : public test::CertificateFixture {
protected:
    // Saves a snapshot only when LIRMA_SCREENS_DIR is set. The widget is shown and events are
    // processed so that it is laid out before grab, then it is hidden again.
    void screen(QWidget& w, const char* name)
    {
        const QString screens = qEnvironmentVariable("LIRMA_SCREENS_DIR");
        if (screens.isEmpty())
            return;
        QDir().mkpath(screens);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(screens).filePath(QString::fromLatin1(name))));
        w.hide();
    }
    // Builds a collections window on the fixture's session with its log, dated at the session's
    // today.
    std::unique_ptr<collections::TGospodarieF> collectionsWindow()
    {
        auto w = std::make_unique<collections::TGospodarieF>(session->database(), session->settings(),
                                                             session->counters(), session->admin(), session->folders(),
                                                             &session->log(), nullptr, session->fiscalYear());
        w->setToday(session->today());
        return w;
    }
};

TEST_F(CertificateWindows, CollectionsWindowOffersTheCertificateUnlessLocked)
{
    addYearly(person, "Impozit pe cladiri", 240, 100);
    auto window = collectionsWindow();
    int64_t asked = 0;
    QString village;
    std::vector<certificates::DebtLine> lines;
    // The callback replaces issuing: the click only records the taxpayer, the village and the
    // certificate lines.
    window->issueCertificate = [&](int64_t idgos, const QString& v, const collections::Balance& balance) {
        asked = idgos;
        village = v;
        lines = certificates::CertificateDebtLines(balance);
    };
    window->Prepare(person, QStringLiteral("VALEA MARE"));
    EXPECT_FALSE(window->CertificatButton()->isHidden());
    EXPECT_TRUE(window->CertificatButton()->isEnabled());
    EXPECT_TRUE(window->AutoButton()->isHidden()) << "offered only when set";
    window->CertificatClick();
    EXPECT_EQ(asked, person);
    EXPECT_EQ(village, QStringLiteral("VALEA MARE"));
    ASSERT_EQ(lines.size(), 1u);
    // 240 + 100 gives one line with a total of 340.
    EXPECT_EQ(lines[0].total, 340);
    window->Finish();

    // Locking year 2024 disables the button. asked is reset first, so any call made by the click
    // below would show up as non-zero.
    ASSERT_TRUE(session->settings().write(db::keys::ADMINBLOCAT, QStringLiteral("DA"), QStringLiteral("2024")));
    asked = 0;
    window->Prepare(person, QStringLiteral("VALEA MARE"));
    EXPECT_FALSE(window->CertificatButton()->isEnabled());
    window->CertificatClick();
    EXPECT_EQ(asked, 0);
    window->Finish();
}

TEST_F(CertificateWindows, DialogIssuesOrOnlyRemembersTheTickBox)
{
    addYearly(person, "Impozit pe cladiri", 240, 100);
    setPage("Pag4", person, "CCA", "350");
    // The register folder must be set for the property choice; TipSup then offers AllProperties
    // plus one more entry.
    const QString folder = makeAgriculturalRegister({{2, "VALEA MARE", "17"}}, {});
    ASSERT_TRUE(session->settings().write(db::keys::CALERA2020, folder));
    certificates::TCFiscDet dialog(*session);
    const auto balance = collections::CalcOm(session->database(), session->settings(), person, session->today(), 2024);
    ASSERT_TRUE(balance);

    // The runner stands in for running the dialog modally. This pass ticks ImpRA and rejects.
    dialog.setDialogRunner([&](QDialog& d) {
        auto& f = static_cast<certificates::TCFiscDet&>(d);
        EXPECT_EQ(f.CFNr()->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.ImpRA()->isEnabled());
        EXPECT_EQ(f.TipSup()->itemText(0), certificates::text::AllProperties());
        EXPECT_EQ(f.TipSup()->count(), 2);
        f.ImpRA()->setChecked(true);
        return int(QDialog::Rejected);
    });
    // A rejected dialog issues nothing: the CFNR counter still offers 1, yet the tick box state is
    // already saved as on.
    EXPECT_FALSE(dialog.Open(person, QStringLiteral("VALEA MARE"), balance->balance));
    EXPECT_EQ(session->counters().PeekId(db::keys::CFNR), QStringLiteral("1"));
    EXPECT_TRUE(session->settings().isOn(db::keys::CFDINRA));

    // The second pass finds the remembered tick, clears it, picks the second property type, sets
    // Banca and a stamp of 12, and accepts.
    dialog.setDialogRunner([&](QDialog& d) {
        auto& f = static_cast<certificates::TCFiscDet&>(d);
        EXPECT_TRUE(f.ImpRA()->isChecked()) << "the tick box as left last time";
        f.ImpRA()->setChecked(false);
        f.TipSup()->setCurrentIndex(1);
        f.Serveste()->setEditText(QStringLiteral("Banca"));
        f.TimbruVal()->setText(QStringLiteral("12"));
        screen(f, "tcfiscdet.png");
        return int(QDialog::Accepted);
    });
    const auto issued = dialog.Open(person, QStringLiteral("VALEA MARE"), balance->balance);
    ASSERT_TRUE(issued);
    // Accepted, it takes number 1 and total 340, saves the stamp value and the cleared tick box,
    // and ends by producing a document.
    EXPECT_EQ(issued->number, 1);
    EXPECT_EQ(issued->total, 340);
    EXPECT_FALSE(session->settings().isOn(db::keys::CFDINRA));
    EXPECT_EQ(session->settings().read(db::keys::CFTAXAT), QStringLiteral("12"));
    EXPECT_EQ(scripted.records().back().what, ui::ScriptedInteraction::What::Document);
}

TEST_F(CertificateWindows, ConfirmationsRegister)
{
    certificates::TConfDeb window(*session);
    window.Prepare();
    // An empty register has nothing to delete or print.
    EXPECT_FALSE(window.DeleteButton()->isEnabled());
    EXPECT_FALSE(window.PrintButton()->isEnabled());
    window.setDialogRunner([&](QDialog& d) {
        auto& f = static_cast<certificates::TConfAddF&>(d);
        f.Titular()->setEditText(QStringLiteral("POPESCU MARIA rol.17"));
        // A zero amount is refused with NoAmount and the dialog stays open; the second click,
        // after the fields are filled, accepts it.
        f.SumaEdit()->setText(QStringLiteral("0"));
        f.AcceptButton()->click();
        EXPECT_EQ(scripted.problems().back().text, certificates::text::NoAmount());
        f.SumaEdit()->setText(QStringLiteral("300"));
        f.BorderouEdit()->setText(QStringLiteral("4"));
        f.AdresaNrEdit()->setText(QStringLiteral("9"));
        f.NumeDestinatar()->setText(QStringLiteral("Politia Ploiesti"));
        screen(f, "tconfaddf.png");
        f.AcceptButton()->click();
        return f.result();
    });
    window.AddClick();
    ASSERT_EQ(window.shown().size(), 1u);
    EXPECT_EQ(window.shown()[0].suma, 300);
    EXPECT_TRUE(window.DeleteButton()->isEnabled());
    screen(window, "tconfdeb.png");

    // A name with an apostrophe matches nothing, and the filter still works afterwards with "POP".
    window.NameSearch()->setText(QStringLiteral("O'"));
    EXPECT_TRUE(window.shown().empty());
    window.NameSearch()->setText(QStringLiteral("POP"));
    EXPECT_EQ(window.shown().size(), 1u);

    // The Da answer is queued for the delete confirmation before the click that asks it.
    scripted.answerMessage(ui::ReplyDa, certificates::text::DeleteConfirmationTitle());
    window.DeleteClick();
    EXPECT_TRUE(window.shown().empty());
    EXPECT_FALSE(window.DeleteButton()->isEnabled());
    EXPECT_FALSE(window.PrintButton()->isEnabled());
}

TEST_F(CertificateWindows, DeclarationsDialogChecks)
{
    certificates::TSelROL dialog;
    dialog.setToday(session->today(), 2024);
    dialog.prepare(session->database());
    // The first village entry is AnyVillage, and choosing it leaves the selection's village empty.
    EXPECT_EQ(dialog.Localitatea()->itemText(0), certificates::text::AnyVillage());
    // The same checks as CheckSelection, reported as problems: 20 to 10 is refused, then first
    // number 0; with 3 the dialog is accepted.
    dialog.FromRol()->setText(QStringLiteral("20"));
    dialog.ToRol()->setText(QStringLiteral("10"));
    dialog.AcceptButton()->click();
    EXPECT_EQ(scripted.problems().back().text, certificates::text::WrongInterval());
    dialog.ToRol()->setText(QStringLiteral("0"));
    dialog.FirstNumber()->setText(QStringLiteral("0"));
    dialog.AcceptButton()->click();
    EXPECT_EQ(scripted.problems().back().text, certificates::text::WrongNumber());
    dialog.FirstNumber()->setText(QStringLiteral("3"));
    screen(dialog, "tselrol.png");
    dialog.AcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const certificates::DeclarationSelection s = dialog.selection();
    EXPECT_TRUE(s.village.isEmpty());
    EXPECT_EQ(s.fromRol, 20);
    EXPECT_EQ(s.firstNumber, 3);
}

} // namespace
