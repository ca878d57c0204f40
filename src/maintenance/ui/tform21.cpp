/*
 * A dialog with three buttons that save the data folder to an archive, restore it from one, or
 * hand over to the remote-copy window. Saving and restoring drive the shared progress window
 * through callbacks passed to CreateArchive and RestoreArchive. Open runs the dialog modally and
 * returns restored_, which only a successful restore sets.
 */
#include "maintenance/ui/tform21.h"

#include "core/session.h"
#include "maintenance/backup.h"
#include "maintenance/backup_texts.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::maintenance {

namespace {

bool SameFolder(const QString& a, const QString& b)
{
    // Both paths are made absolute and cleaned and then compared without case, so "C:/Lirma/Data/"
    // and "c:/lirma/data" are the same folder.
    return QDir::cleanPath(QDir(a).absolutePath()).compare(QDir::cleanPath(QDir(b).absolutePath()),
                                                           Qt::CaseInsensitive) == 0;
}

} // namespace

TForm21::TForm21(Context context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(std::move(context))
{
    setObjectName("TForm21");
    setWindowTitle(text::FormCaption());
    setModal(true);

    save_ = new QPushButton(text::SaveButton(), this);
    save_->setObjectName("Salveaza");
    restore_ = new QPushButton(text::RestoreButton(), this);
    restore_->setObjectName("Restaureaza");
    remote_ = new QPushButton(text::RemoteButton(), this);
    remote_->setObjectName("Distanta");
    // Without an openRemoteCopy callback, the remote button stays disabled.
    remote_->setEnabled(bool(context_.openRemoteCopy));

    auto* root = new QVBoxLayout(this);
    for (QPushButton* b : {save_, restore_, remote_}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(b->sizeHint().height() * 2);
        // Every button gets the remote button's text width plus 48 pixels, so all three share one
        // minimum width.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text::RemoteButton()) + 48);
        root->addWidget(b);
    }
    connect(save_, &QPushButton::clicked, this, &TForm21::SalveazaClick);
    connect(restore_, &QPushButton::clicked, this, &TForm21::RestaureazaClick);
    connect(remote_, &QPushButton::clicked, this, &TForm21::DistantaClick);
}

bool TForm21::Open()
{
    // Reset on each call, so a second Open reports only its own restore.
    restored_ = false;
    exec();
    return restored_;
}

void TForm21::SalveazaClick()
{
    core::Session& session = context_.session;
    const base::Folders& folders = session.folders();
    const int year = session.fiscalYear();
    QString path = ui::interaction().chooseSaveFile(text::SaveDialogTitle(), {}, text::ArchiveFilter(year));
    if (path.isEmpty())
        return;
    // The extension is added only when the name has no suffix: "copie" gets it, while a name with
    // any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QString::fromLatin1(kArchiveExtension);
    const QString folder = QFileInfo(path).absolutePath();
    // An archive may not be written into the data folder or the local data folder.
    if (SameFolder(folder, folders.data) || SameFolder(folder, folders.localData)) {
        ui::ShowMessage(text::SaveDataTitle(), text::CannotSaveHere(), ui::BtnOk, ui::KindEroare);
        return;
    }
    if (QFileInfo::exists(path) &&
        !ui::AskYes(text::WarningTitle(), text::ReplaceArchive(path), ui::KindAtentie))
        return;

    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::PreparingData());
    progress.Begin();
    // The file count is taken before archiving and becomes the progress maximum.
    const int files = int(ArchivableFiles(folders.data).size());
    bool counting = false;
    // The first callback switches the text and sets the maximum and position 1; each later one
    // steps. With 40 files, the maximum is 40.
    const BackupResult r = CreateArchive(session.database(), folders, path, [&] {
        if (!counting) {
            counting = true;
            progress.setText(text::SavingData());
            progress.setMaximum(std::max(1, files));
            progress.setPosition(1);
            return;
        }
        progress.Step();
    });
    progress.End();
    if (!r.ok()) {
        // A failure keeps an earlier archive of that name as it was.
        ui::ShowMessage(text::SaveTitle(), text::CannotWriteDisk(), ui::BtnOk, ui::KindEroare);
        return;
    }
    // The dialog closes before the confirmation and the offer to send.
    done(QDialog::Accepted);
    ui::ShowMessage(text::InformationTitle(), text::SaveDone(), ui::BtnOk, ui::KindInformatie);
    if (context_.sendToServer && ui::AskYes(text::RemoteCopyTitle(), text::SendToServer()))
        context_.sendToServer(path);
}

void TForm21::RestaureazaClick()
{
    core::Session& session = context_.session;
    if (!ui::AskYes(text::LoadTitle(), text::LoadQuestion(), ui::KindAtentie))
        return;
    const int year = session.fiscalYear();
    const QString archive =
        ui::interaction().chooseOpenFile(text::OpenDialogTitle(year), {}, text::ArchiveFilter(year));
    if (archive.isEmpty())
        return;
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::Unpacking());
    progress.setMaximum(100);
    progress.Begin();
    // The maximum is fixed at 100, whatever the number of callbacks RestoreArchive makes.
    const RestoreResult r = RestoreArchive(session.database(), session.folders(), archive, [&] { progress.Step(); });
    progress.End();
    switch (r.status) {
    case RestoreResult::Restored:
        // Set before done, so Open returns true.
        restored_ = true;
        ui::ShowMessage(text::InformationTitle(), text::RestoreDone(), ui::BtnOk, ui::KindInformatie);
        done(QDialog::Accepted);
        return;
    case RestoreResult::NoWorkFolder:
        ui::ShowMessage(text::LoadTitle(), text::CannotWriteDiskRestore(), ui::BtnOk, ui::KindEroare);
        break;
    // Every other status shows the general failure, and the dialog stays open.
    default:
        ui::ShowMessage(text::RestoreTitle(), text::RestoreFailed(), ui::BtnOk, ui::KindEroare);
        break;
    }
}

void TForm21::DistantaClick()
{
    if (!context_.openRemoteCopy)
        return;
    // The dialog closes as rejected before the remote window opens, so Open returns false.
    done(QDialog::Rejected);
    context_.openRemoteCopy();
}

} // namespace lirma::maintenance
