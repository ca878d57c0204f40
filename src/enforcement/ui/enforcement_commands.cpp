/*
 * Wires the enforcement commands into the collections window and the main menu.
 * InstallEnforcementMenu fills the window's enforcementItems and otherForms with callbacks that
 * take an idgos. Those callbacks open windows kept in one process-wide Windows record, made on
 * first use and dropped when another session asks for them. Numbered documents first ask for a
 * number in the shared TAddInsF dialog, which proposes the document's counter value. Their
 * document call runs under guarded, so an exception becomes an error message. The free commands
 * drive dialogs for village notices, the summons register, the F2201 export and dispatch lists.
 */
#include "enforcement/ui/enforcement_commands.h"

#include "enforcement/ui/enforcement_dialogs.h"
#include "enforcement/ui/enforcement_windows.h"

#include "cashregister/ui/tfalegeperioada.h"
#include "cashregister/ui/tselectper.h"
#include "collections/ui/tgospodarief.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "enforcement/dispatch_lists.h"
#include "enforcement/enforcement_texts.h"
#include "enforcement/f2201.h"
#include "enforcement/garnishments.h"
#include "enforcement/notices.h"
#include "enforcement/other_forms.h"
#include "platform/interaction/interaction.h"

#include <functional>
#include <memory>

namespace lirma::enforcement {

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

// The windows of the run, made on first use for the session they serve.
struct Windows {
    // The session the windows were made for, compared by address in windows().
    core::Session* session = nullptr;
    std::unique_ptr<TAddInstiintari> notices, summons;
    std::unique_ptr<TPopriri> garnishments;
    std::unique_ptr<TSomTitList> register_;
    std::unique_ptr<TAddInsF> number;
};

Windows& windows(core::Session& session)
{
    // Never destroyed: the application may be gone at exit.
    static auto* w = new Windows;
    // When a different session asks, every window made for the previous one is destroyed and the
    // record starts empty.
    if (w->session != &session) {
        *w = Windows{};
        w->session = &session;
    }
    return *w;
}

void stopOfEnforcement(core::Session& session, int64_t idgos)
{
    Windows& w = windows(session);
    if (!w.number)
        w.number = std::make_unique<TAddInsF>();
    w.number->setToday(session.today(), session.fiscalYear());
    // The dialog proposes the counter's current value read with PeekId. Only the number the user
    // confirms is passed on.
    const int64_t proposed = session.counters().PeekId(db::keys::SistareUrmarire, session.user().name).toLongLong();
    if (!w.number->Ask(T(texts::kStopCaption), QStringLiteral("Date despre ") + T(texts::kStopCaption),
                       QStringLiteral("Listeaza"), proposed, session.today()))
        return;
    try {
        // An exception from the document call is shown as an error titled with the stop caption.
        StopOfEnforcement(session, idgos, w.number->number(), {}, true);
    } catch (const std::exception& e) {
        ui::ShowMessage(T(texts::kStopCaption), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
}

// The number dialog for a named document; 0 when cancelled.
int64_t askNumber(core::Session& session, const QString& document, const db::SettingKey& key)
{
    Windows& w = windows(session);
    if (!w.number)
        w.number = std::make_unique<TAddInsF>();
    w.number->setToday(session.today(), session.fiscalYear());
    const int64_t proposed = session.counters().PeekId(key, session.user().name).toLongLong();
    if (!w.number->Ask(document, QStringLiteral("Date despre ") + document, QStringLiteral("Listeaza"), proposed,
                       session.today()))
        return 0;
    return w.number->number();
}

// Only std::exception is caught. Its text is shown after a leading carriage return, like the other
// messages here.
void guarded(const QString& title, const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::exception& e) {
        ui::ShowMessage(title, QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
    }
}

} // namespace

void InstallEnforcementMenu(collections::TGospodarieF& window, core::Session& session)
{
    // The callbacks capture the session by pointer, so the session must outlive the window's item
    // lists.
    core::Session* s = &session;
    window.enforcementItems = {
        {T(texts::kNoticesCaption),
         [s](int64_t idgos) {
             Windows& w = windows(*s);
             if (!w.notices)
                 w.notices = std::make_unique<TAddInstiintari>(*s, TAddInstiintari::Mode::Notices);
             w.notices->Open(idgos);
         }},
        {QStringLiteral("Somatii / Titlu executorii"),
         [s](int64_t idgos) {
             Windows& w = windows(*s);
             if (!w.summons)
                 w.summons = std::make_unique<TAddInstiintari>(*s, TAddInstiintari::Mode::Summons);
             w.summons->Open(idgos);
         }},
        {QStringLiteral("Popriri"),
         [s](int64_t idgos) {
             Windows& w = windows(*s);
             if (!w.garnishments)
                 w.garnishments = std::make_unique<TPopriri>(*s);
             w.garnishments->Open(idgos);
         }},
        {T(texts::kStopCaption), [s](int64_t idgos) { stopOfEnforcement(*s, idgos); }},
    };
    window.otherForms = {
        {QStringLiteral("Instiintare de plata"),
         [s](int64_t idgos) {
             const QString doc = QStringLiteral("Instiintare de plata");
             // A zero from askNumber means cancelled, and nothing runs. The notice date is read
             // back from the same dialog after it has closed.
             if (const int64_t n = askNumber(*s, doc, db::keys::InstiintareDePlata))
                 guarded(doc, [&] { PaymentNoticeForm(*s, idgos, n, windows(*s).number->date(), true); });
         }},
        {QStringLiteral("Aviz de inspectie fiscala"), [s](int64_t idgos) { InspectionNotice(*s, idgos, {}, true); }},
        {QStringLiteral("Angajament de plata"),
         [s](int64_t idgos) {
             const QString doc = QStringLiteral("Angajament de plata");
             // The commitment takes only the number from the dialog; its amount is computed at the
             // default calculation date.
             if (const int64_t n = askNumber(*s, doc, db::keys::AngajamentDePlata))
                 guarded(doc, [&] { PaymentCommitment(*s, idgos, n, {}, true); });
         }},
    };
}

void AddVillageNotices(core::Session& session)
{
    // The period dialog collects the village, role range, operator, amount band, dates and start
    // number. The role bounds are passed on as text.
    cashregister::TSelectPer& dialog = cashregister::SelectPerDialog();
    dialog.setToday(session.today(), session.fiscalYear());
    dialog.setInExcel(false);
    if (!dialog.Ask(session.database(), session.counters(), session.user().name, T(texts::kNoticesCaption)))
        return;
    NoticeRun run;
    run.selection.village = dialog.village();
    run.selection.roleFrom = QString::number(dialog.fromRol());
    run.selection.roleTo = QString::number(dialog.toRol());
    run.selection.indop = dialog.operatorCode();
    run.selection.band = dialog.amountBand();
    run.selection.bandFrom = dialog.fromAmount();
    run.selection.bandTo = dialog.toAmount();
    run.balanceDate = dialog.balanceDate();
    run.date = dialog.issueDate();
    run.startNumber = dialog.startNumber();
    run.show = true;
    RunNotices(session, run);
}

void ShowSummonsRegister(core::Session& session)
{
    Windows& w = windows(session);
    if (!w.register_)
        w.register_ = std::make_unique<TSomTitList>(session);
    w.register_->Open();
}

void ExportF2201(core::Session& session)
{
    cashregister::TFAlegePerioada& period = cashregister::AlegePerioadaDialog();
    period.setToday(session.today(), session.fiscalYear());
    if (!period.Ask(false))
        return;
    // An empty period is reported before any folder is asked for.
    if (F2201Rows(session.database(), period.fromDate(), period.toDate()).empty()) {
        ui::ShowMessage(T(texts::kF2201Title), T(texts::kF2201None), ui::BtnOk, ui::KindInformatie);
        return;
    }
    const QString folder = ui::interaction().chooseFolder(T(texts::kF2201Folder), session.folders().program);
    if (folder.isEmpty())
        return;
    QString refusal;
    // WriteF2201 signals failure by returning an empty result and fills refusal with the reason
    // that is shown.
    if (WriteF2201(session, period.fromDate(), period.toDate(), folder, &refusal).isEmpty()) {
        ui::ShowMessage(T(texts::kF2201Title), QStringLiteral("\r") + refusal, ui::BtnOk, ui::KindEroare);
        return;
    }
    ui::ShowMessage(T(texts::kF2201DoneTitle), T(texts::kF2201DoneText), ui::BtnOk, ui::KindInformatie);
}

void DispatchListCommand(core::Session& session, bool notices)
{
    cashregister::TFAlegePerioada& period = cashregister::AlegePerioadaDialog();
    period.setToday(session.today(), session.fiscalYear());
    if (!period.Ask(false))
        return;
    // notices chooses between the two dispatch list kinds; both use the chosen period.
    DispatchList(session, notices ? DispatchKind::Notices : DispatchKind::Summons, period.fromDate(), period.toDate());
}

} // namespace lirma::enforcement
