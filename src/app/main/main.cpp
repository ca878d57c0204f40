// lirma: the program. One copy per program folder; the start-up window runs the start-up
// sequence and then the main window until the user closes it.
#include "app/app_interaction.h"
#include "app/single_instance.h"
#include "app/tform1.h"
#include "app/main_commands.h"
#include "app/tform3.h"
#include "app/tform4.h"
#include "assessment/ui/tfclasificare.h"
#include "cashregister/enforcement_list.h"
#include "cashregister/fines_list.h"
#include "cashregister/ui/list_commands.h"
#include "cashregister/ui/tfregcasa.h"
#include "certificates/ui/tcfiscdet.h"
#include "certificates/ui/tconfdeb.h"
#include "certificates/ui/tselrol.h"
#include "core/admin_fields.h"
#include "core/admin_paths.h"
#include "core/admin_values.h"
#include "core/login.h"
#include "collections/receipt_print.h"
#include "collections/ui/tavansatsearch.h"
#include "collections/ui/tfchitanul.h"
#include "collections/ui/tfdetaliidebite.h"
#include "collections/ui/tffaradebit.h"
#include "collections/ui/tfistoricchit.h"
#include "collections/ui/tgospodarief.h"
#include "core/activity_log.h"
#include "core/current_user.h"
#include "core/session.h"
#include "core/ui/tlogview.h"
#include "documents/simple_lists.h"
#include "documents/ui/list_commands.h"
#include "enforcement/ui/enforcement_commands.h"
#include "lists/ui/list_menu.h"
#include "maintenance/backup.h"
#include "maintenance/ui/tform21.h"
#include "maintenance/ui/timport.h"
#include "platform/base/edition.h"
#include "platform/base/files.h"
#include "platform/registry/registry.h"
#include "register/ui/assessment_bar.h"
#include "register/ui/taddtaxafixa.h"
#include "register/ui/tdetautof.h"
#include "register/ui/tgospodarii.h"
#include "registers/ui/register_commands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>

#include <memory>

using namespace lirma;

namespace {

// Restores a minimised window of this copy, otherwise brings the front one forward.
void bringForward()
{
    // Minimised windows that are visible are restored first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isMinimized())
            w->showNormal();
    // The front window is the active modal one, else the active window, else the last visible
    // top-level window in Qt's list.
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (!front) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                front = w;
    }
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(base::edition::AppTitle());
    // The program ends when the start-up window says so, after the work folders are gone.
    application.setQuitOnLastWindowClosed(false);

    const QString programFolder = base::Folders::ProgramFolder();
    // The lock is tied to the program folder. If another copy holds it, that copy is asked to come
    // forward and this one exits with 0; the running copy reacts through activationRequested,
    // connected to bringForward below.
    app::SingleInstance instance(programFolder);
    if (!instance.acquire()) {
        instance.activateRunning();
        return 0;
    }

    // All tooltips of the program get a white background.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, Qt::white);
    QToolTip::setPalette(hints);

    app::AppInteraction interaction;
    // The windows below are declared after this, so they are destroyed while the interaction is
    // still installed.
    ui::ScopedInteraction installed(interaction);

    office::StartupSequence::Options options;
    options.folders = base::Folders::ForProgram(programFolder);

    // Each window is created on the first command that needs it and then reused; after exec they
    // are reset in a fixed order.
    std::unique_ptr<app::TForm3> mainWindow;
    std::unique_ptr<core::TLogView> logView;
    std::unique_ptr<reg::TGospodarii> registerWindow;
    std::unique_ptr<collections::TGospodarieF> collectionsWindow;
    std::unique_ptr<collections::TFDetaliiDebite> debitDetails;
    std::unique_ptr<collections::TFFaraDebit> withoutDebit;
    std::unique_ptr<maintenance::TForm21> backupWindow;
    std::unique_ptr<certificates::TCFiscDet> certificateDialog;
    std::unique_ptr<certificates::TConfDeb> confirmationsWindow;
    std::unique_ptr<certificates::TSelROL> declarationsDialog;
    std::unique_ptr<reg::TDetAutoF> vehiclesWindow;
    // Set once the start-up form exists. The session lambda dereferences it, so it may only be
    // called from callbacks that run after that.
    app::TForm1* startup = nullptr;
    // The session opened by the start-up; windows take what they need from it.
    auto session = [&]() -> core::Session& { return startup->sequence()->session(); };

    auto logAction = [&](const QString& rol, const QString& action) { session().log().LogAction(rol, action); };
    // The log view is built on first use over the session's log.
    auto showLog = [&](core::LogSource source) {
        if (!logView)
            logView = std::make_unique<core::TLogView>(session().log());
        logView->ShowLog(source);
    };

    // Receipts print after storing, from the history and from the cancelled list alike.
    auto printReceipt = [&](int64_t idchit) {
        collections::PrintReceipt(collections::ReceiptPrintContext::Of(session()), idchit);
    };
    // Built anew from the session on every call, with the receipt printer attached.
    auto cancellationContext = [&] {
        collections::CancellationContext c = collections::CancellationContext::Of(session());
        c.printReceipt = printReceipt;
        return c;
    };

    // Payments without debit, from the debtor search (nobody) and from the collections window.
    auto payWithoutDebit = [&](const collections::NoDebitHolder& holder) {
        // The dialog and its classification-codes callback are set up once; later calls reuse
        // them.
        if (!withoutDebit) {
            withoutDebit = std::make_unique<collections::TFFaraDebit>(session());
            withoutDebit->openClassificationCodes = [&] {
                return assessment::ShowClassificationCodes(session().database(), session().counters());
            };
        }
        // The debtor search passes an empty holder, the collections window a filled one.
        collections::TakePaymentWithoutDebit(*withoutDebit, holder, printReceipt);
    };

    // The start-up window calls this with the session in place. It builds the main window, its
    // login hooks and every menu action, and shows it.
    app::TForm1 form(options, [&] {
        core::Session& s = session();
        const base::Folders& folders = s.folders();
        storage::Database& db = s.database();
        // The main menu is MainCommands extended with the template menu of the program folders.
        mainWindow = std::make_unique<app::TForm3>(folders, app::WithTemplateMenu(app::MainCommands(), folders));
        core::LoginHooks hooks;
        hooks.logAction = logAction;
        // Per-user values (PDF receipts, workbook format) belong to whoever logged in.
        hooks.loggedIn = [&](const core::CurrentUserInfo& user) { session().loadAdministratorValues(user.name); };
        // The administrator's first login into an empty database offers last year's data, found
        // through the previous edition's program folder.
        hooks.importAtFirstLogin = [&] {
            // The import receives whether Gospodar is empty and the "Cale" registry value of the
            // previous edition.
            return maintenance::ImportAtFirstLogin(
                session(), startup->sequence()->gospodarEmpty(),
                registry::ReadRegistry(QStringLiteral("Cale"), base::edition::PreviousEditionNumber));
        };
        mainWindow->setLoginHooks(std::move(hooks));
        // Closing offers the automatic backup into the folder the administrator chose.
        auto backupFolder = [&] {
            core::Session& s = session();
            return core::AdminPaths(s.settings(), s.folders()).backups();
        };
        // The runner captures backupFolder by copy, because the local one ends when this lambda
        // returns.
        mainWindow->setAutoBackup({backupFolder, [&, backupFolder] {
                                       core::Session& s = session();
                                       maintenance::RunAutoBackup(s.database(), s.folders(), backupFolder(), s.today());
                                   }});
        // Open returning true means a restore happened.
        mainWindow->setAction(app::kBackupRestore, [&](app::TForm3& form) {
            if (!backupWindow)
                backupWindow = std::make_unique<maintenance::TForm21>(maintenance::TForm21::Context{session()});
            // A restore replaced every table: the program ends without any question.
            if (backupWindow->Open())
                form.EndProgram();
        });
        mainWindow->setAction(app::kUtilitiesLogGeneral, [&](app::TForm3&) { showLog(core::LogSource::General); });
        mainWindow->setAction(app::kUtilitiesLogLocal, [&](app::TForm3&) { showLog(core::LogSource::ThisComputer); });
        // db and folders are references, so these actions capture the session's database and
        // folders themselves.
        mainWindow->setAction(app::kListFizice,
                              [&db, &folders](app::TForm3&) { documents::FiziceCommand(db, folders); });
        mainWindow->setAction(app::kListJuridice,
                              [&db, &folders](app::TForm3&) { documents::JuridiceCommand(db, folders); });
        mainWindow->setAction(app::kListNumarPersoane,
                              [&db, &folders](app::TForm3&) { documents::ListaNumarPersoaneCommand(db, folders); });
        mainWindow->setAction(app::kCollectionsCommand, [&](app::TForm3&) {
            core::Session& s = session();
            // The collections window and all its callbacks are set up only the first time.
            if (!collectionsWindow) {
                collectionsWindow = std::make_unique<collections::TGospodarieF>(
                    s.database(), s.settings(), s.counters(), s.admin(), s.folders(), &s.log(), nullptr, s.fiscalYear());
                collectionsWindow->printReceipt = printReceipt;
                // The history opens with a fresh cancellation context each time.
                collectionsWindow->showReceiptHistory = [&](int64_t idgos) {
                    return collections::ShowReceiptHistory(cancellationContext(), idgos);
                };
                collectionsWindow->showDebitDetails = [&](const QString& name, int64_t idgos) {
                    // The debit details window is created on first use and shared by later calls.
                    if (!debitDetails)
                        debitDetails = std::make_unique<collections::TFDetaliiDebite>(
                            session().database(), session().folders(), nullptr, session().fiscalYear());
                    debitDetails->ShowDebitDetails(name, idgos);
                };
                collectionsWindow->issueCertificate = [&](int64_t idgos, const QString& village,
                                                          const collections::Balance& balance) {
                    if (!certificateDialog)
                        certificateDialog = std::make_unique<certificates::TCFiscDet>(session());
                    certificateDialog->Open(idgos, village, balance);
                };
                // The collections window shows the vehicle records without changing them.
                collectionsWindow->showVehicles = [&](int64_t idgos, const QString& rol) {
                    if (!vehiclesWindow)
                        vehiclesWindow = std::make_unique<reg::TDetAutoF>(session());
                    vehiclesWindow->ShowVehicles(idgos, rol, false);
                };
                collectionsWindow->showRolPage = [&](int64_t idgos, const QString& rol, const QString& village) {
                    core::Session& s = session();
                    registers::ShowRolPage(s.database(), idgos, rol, village, s.fiscalYear(), s.today(), true);
                };
                collectionsWindow->payWithoutDebit = [&](const QString& name, const QString& code, bool natural,
                                                         const QString& street, const QString& address) {
                    payWithoutDebit({name, code, natural, street, address});
                };
                // The enforcement menu is installed once, together with the window.
                enforcement::InstallEnforcementMenu(*collectionsWindow, s);
            }
            // The date is set again at every opening.
            collectionsWindow->setToday(s.today());
            // RunCollections lets the user choose a debtor, then the window opens at that IDGOS
            // and village.
            collections::CollectionsContext c{s.database(), s.settings(), s.folders(), nullptr, {}, s.today(), s.fiscalYear()};
            // From the search, a payment without debit starts with an empty holder.
            c.actions.paymentWithoutDebit = [&] { payWithoutDebit({}); };
            c.actions.historyWithoutDebit = [&] {
                collections::ShowReceiptHistory(cancellationContext(), std::nullopt);
            };
            collections::RunCollections(c, [&](const collections::ChosenDebtor& chosen) {
                collectionsWindow->Open(chosen.IDGOS, chosen.SATUL);
            });
        });
        mainWindow->setAction(app::kAddNotices, [&](app::TForm3&) { enforcement::AddVillageNotices(session()); });
        mainWindow->setAction(app::kSummonsRegister, [&](app::TForm3&) { enforcement::ShowSummonsRegister(session()); });
        mainWindow->setAction(app::kSummonsF2201, [&](app::TForm3&) { enforcement::ExportF2201(session()); });
        mainWindow->setAction(app::kNoticesDispatch,
                              [&](app::TForm3&) { enforcement::DispatchListCommand(session(), true); });
        mainWindow->setAction(app::kSummonsDispatch,
                              [&](app::TForm3&) { enforcement::DispatchListCommand(session(), false); });
        mainWindow->setAction(app::kDeclarations, [&](app::TForm3&) {
            if (!declarationsDialog)
                declarationsDialog = std::make_unique<certificates::TSelROL>();
            certificates::ShowDeclarations(session(), *declarationsDialog);
        });
        mainWindow->setAction(app::kConfirmations, [&](app::TForm3&) {
            if (!confirmationsWindow)
                confirmationsWindow = std::make_unique<certificates::TConfDeb>(session());
            confirmationsWindow->Open();
        });
        mainWindow->setAction(app::kCancelledReceipts,
                              [&](app::TForm3&) { collections::ShowCancelledReceipts(cancellationContext()); });
        mainWindow->setAction(app::kRolRegisterPrint, [&](app::TForm3&) {
            registers::RolRegisterCommand(session(), registers::RolRegisterOutput::DirectPrint);
        });
        mainWindow->setAction(app::kRolRegisterExcel, [&](app::TForm3&) {
            registers::RolRegisterCommand(session(), registers::RolRegisterOutput::Workbook);
        });
        // One action per matricola kind; the init-capture copies each kind into its own action.
        for (const auto& [path, kind] : {std::pair{app::kMatricolaTerenuri, registers::MatricolaKind::Terenuri},
                                         std::pair{app::kMatricolaCladiri, registers::MatricolaKind::Cladiri},
                                         std::pair{app::kMatricolaAuto, registers::MatricolaKind::Auto},
                                         std::pair{app::kMatricolaCumulat, registers::MatricolaKind::Cumulat},
                                         std::pair{app::kMatricolaPsi, registers::MatricolaKind::Psi}})
            mainWindow->setAction(path,
                                  [&, kind = kind](app::TForm3&) { registers::MatricolaCommand(session(), kind); });
        mainWindow->setAction(app::kCashRegisterCommand, [&](app::TForm3&) {
            cashregister::CashRegisterContext c = cashregister::CashRegisterContext::Of(session());
            // The summaries receive the session lambda itself, not the session.
            c.summaries = lists::CashRegisterSummaries(session);
            cashregister::ShowCashRegister(c);
        });
        mainWindow->setAction(app::kListExecutariSilite, [&](app::TForm3&) {
            core::Session& s = session();
            cashregister::SituatiaExecutarilorSiliteCommand(
                s.database(), s.folders(), s.admin().text(QString::fromLatin1(core::admin_names::PrimariaLab)),
                s.today(), s.fiscalYear());
        });
        // Every list-menu command goes under "Liste si Formulare > ", with its run function moved
        // into the action.
        for (lists::ListMenuCommand& c : lists::ListMenuCommands(session))
            mainWindow->setAction(QStringLiteral("Liste si Formulare > ") + c.path,
                                  [run = std::move(c.run)](app::TForm3&) { run(); });
        mainWindow->setAction(app::kListAmenziTaxe, [&](app::TForm3&) {
            core::Session& s = session();
            cashregister::ListaAmenziTaxeCommand(s.database(), s.folders(), s.today());
        });
        mainWindow->setAction(app::kRegisterCommand, [&](app::TForm3&) {
            core::Session& s = session();
            // The register window, its assessment bar and the bar's buttons are built once.
            if (!registerWindow) {
                registerWindow =
                    std::make_unique<reg::TGospodarii>(s.database(), s.settings(), s.counters(), s.admin());
                auto* bar = new reg::AssessmentBar(*registerWindow, s.database(), s.settings(), s.counters(), s.admin(),
                                                   s.folders(), logAction);
                registerWindow->AddBelowPages(bar);
                // The village-wide commands join the bar's row; the bar owns them.
                new reg::VillageTaxButtons(*registerWindow, *bar, s);
                new reg::VehicleRecordsButton(*registerWindow, *bar, s);
            }
            // Date and fiscal year are set again before each opening.
            registerWindow->setToday(s.today());
            registerWindow->setFiscalYear(s.fiscalYear());
            registerWindow->Open();
        });
        // The administrator action gets a factory that builds a fresh context each time, plus the
        // session's admin values.
        mainWindow->setAction(app::kAdminCommand, app::AdministrareAction(
                                                      [&] {
                                                          core::Session& s = session();
                                                          app::TForm4::Context c = app::TForm4::Context::Of(s);
                                                          c.villagesChanged = [&] {
                                                              // Only a register window that was already opened
                                                              // refreshes its villages.
                                                              if (registerWindow)
                                                                  registerWindow->RefreshVillages();
                                                          };
                                                          // "Coduri clasificare" of the administrator window.
                                                          c.openClassificationCodes = [&] {
                                                              assessment::ShowClassificationCodes(session().database(),
                                                                                                  session().counters());
                                                          };
                                                          return c;
                                                      },
                                                      s.admin()));
        // After Show, any log view made earlier is discarded, so the next one is built anew.
        mainWindow->Show(s.today());
        logView.reset();
    });
    startup = &form;
    // Before the start-up sequence runs, it gets the same log action the windows use.
    form.setPrepare([&](office::StartupSequence& sequence) { sequence.setLogAction(logAction); });

    QObject::connect(&instance, &app::SingleInstance::activationRequested, &application, bringForward);
    // With quitting on the last closed window turned off, the start-up window's finished code is
    // what ends exec.
    QObject::connect(&form, &app::TForm1::finished, &application, [](int code) { QCoreApplication::exit(code); });

    form.show();
    const int code = application.exec();
    // The windows are released in this order before the start-up form and the interaction go.
    logView.reset();
    withoutDebit.reset();
    debitDetails.reset();
    backupWindow.reset();
    collectionsWindow.reset();
    registerWindow.reset();
    mainWindow.reset();
    return code;
}
