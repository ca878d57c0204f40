/*
 * Builds and runs the template editing menu from the template catalog. TemplateMenuCommands turns
 * each catalog entry that has a menu path into an edit command and, where the entry is restorable,
 * a restore command; AddTemplateMenu splits each command's path on " > " into nested submenus.
 * EditTemplate writes the embedded template only when the data-folder copy is missing, while
 * RestoreTemplate overwrites it after asking. Failures are shown to the user as messages.
 */
#include "documents/ui/template_menu.h"

#include "documents/rtf_replace.h"
#include "documents/template_store.h"
#include "documents/workbook_output.h"
#include "platform/office/lock_file.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <map>

namespace lirma::documents {

namespace {

const QString kEdit = QStringLiteral("Editare model");
const QString kRestore = QStringLiteral("Refa modelul initial");
const QString kRestoreTitle = QStringLiteral("Refacere model initial");
const QString kRestoreQuestion = QStringLiteral("\rDoriti sa punem inapoi modelul initial?");
const QString kRestored = QStringLiteral("\rModelul a fost reinitializat!");
const QString kInUse = QStringLiteral("\rModelul este in utilizare!\rInchideti-l si reincercati!");
const QString kEditTitle = QStringLiteral("Editare model");

// The message for a failed restore: the target path in native form, followed by the reason
// ExtractTemplate gave.
QString notWritten(const QString& path, const QString& why)
{
    return QStringLiteral("\rModelul nu a putut fi scris in\r") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r") + why;
}

QString notOpened(const QString& path)
{
    return QStringLiteral("\rModelul\r") + QDir::toNativeSeparators(path) +
           QStringLiteral("\rnu a putut fi deschis!\rVerificati ca exista un program pentru fisierele .") +
           QFileInfo(path).suffix() + QStringLiteral(" pe acest calculator.");
}
const QString kSeparator = QStringLiteral(" > ");

} // namespace

bool EditTemplate(const base::Folders& folders, const TemplateInfo& tpl)
{
    if (tpl.fileName.isEmpty())
        return false;
    const QString path = folders.dataFile(tpl.fileName);
    QString why;
    // An existing copy is never overwritten here, so the user's edits survive; extraction happens
    // only for a missing file.
    if (!QFileInfo::exists(path) && !ExtractTemplate(tpl.resource, tpl.type, path, &why)) {
        ui::ShowMessage(kEditTitle, TemplateMissingText(path) + QStringLiteral("\r") + why, ui::BtnOk, ui::KindEroare);
        return false;
    }
    TRTFReplace engine;
    engine.setRTFDest(path);
    // A false from OpenDocument is reported as no program being found for the file's suffix.
    if (!engine.OpenDocument()) {
        ui::ShowMessage(kEditTitle, notOpened(path), ui::BtnOk, ui::KindEroare);
        return false;
    }
    return true;
}

RestoreOutcome RestoreTemplate(const base::Folders& folders, const TemplateInfo& tpl)
{
    // An entry without a file or an embedded resource fails before the user is asked.
    if (tpl.fileName.isEmpty() || tpl.resource.isEmpty())
        return RestoreOutcome::Failed;
    if (!ui::AskYes(kRestoreTitle, kRestoreQuestion))
        return RestoreOutcome::Declined;
    const QString path = folders.dataFile(tpl.fileName);
    // Checked after the user agrees and before anything is written, so a template open in the
    // office program is never replaced while it is open.
    if (office::IsInUse(path)) {
        ui::ShowMessage(kRestoreTitle, kInUse, ui::BtnOk, ui::KindEroare);
        return RestoreOutcome::InUse;
    }
    // Only this template: the others, edited or not, stay as they are. "In use" is said only when
    // the office program's lock file says so (above); any other failure is told as it is.
    QString why;
    if (!ExtractTemplate(tpl.resource, tpl.type, path, &why)) {
        ui::ShowMessage(kRestoreTitle, notWritten(path, why), ui::BtnOk, ui::KindEroare);
        return RestoreOutcome::Failed;
    }
    ui::ShowMessage(kRestoreTitle, kRestored, ui::BtnOk, ui::KindInformatie);
    return RestoreOutcome::Restored;
}

std::vector<TemplateCommand> TemplateMenuCommands(const base::Folders& folders)
{
    std::vector<TemplateCommand> commands;
    for (const TemplateInfo& t : TemplateCatalog()) {
        if (t.menuPath.isEmpty())
            continue;
        // An entry needs both a file name and an embedded resource to be editable; otherwise it is
        // shown disabled and has no action.
        const bool hasFile = !t.fileName.isEmpty() && !t.resource.isEmpty();
        TemplateCommand edit{t.menuPath + kSeparator + kEdit, hasFile, {}};
        if (hasFile)
            edit.run = [folders, &t] { EditTemplate(folders, t); };
        commands.push_back(std::move(edit));
        if (hasFile && t.restorable)
            commands.push_back(
                {t.menuPath + kSeparator + kRestore, true, [folders, &t] { RestoreTemplate(folders, t); }});
    }
    return commands;
}

void AddTemplateMenu(QMenu* menu, const base::Folders& folders)
{
    if (!menu)
        return;
    // Keyed by the whole caption path, so the same caption under two different parents gets two
    // submenus, while a repeated path reuses the first one.
    std::map<QString, QMenu*> submenus;
    for (TemplateCommand& command : TemplateMenuCommands(folders)) {
        const QStringList captions = command.path.split(kSeparator);
        QMenu* parent = menu;
        QString path;
        for (int i = 0; i + 1 < captions.size(); ++i) {
            path += (i ? kSeparator : QString()) + captions[i];
            QMenu*& sub = submenus[path];
            if (!sub)
                sub = parent->addMenu(captions[i]);
            parent = sub;
        }
        QAction* action = parent->addAction(captions.last());
        action->setEnabled(command.enabled);
        if (!command.enabled) {
            // A template menu of which nothing can be used is disabled as a whole.
            bool anyEnabled = false;
            for (QAction* a : parent->actions())
                anyEnabled = anyEnabled || a->isEnabled();
            // The submenu's own entry is enabled only when at least one action added to it so far
            // is enabled.
            parent->menuAction()->setEnabled(anyEnabled);
        }
        // The run function is copied into the slot, and the action is the connection's context, so
        // the slot goes away with the action.
        if (command.run)
            QObject::connect(action, &QAction::triggered, action, [run = command.run] { run(); });
    }
}

} // namespace lirma::documents
