// The lists of the administrator window: villages, users, folders and the legal levels.
#include "app/tform4_parts.h"

namespace lirma::app {

namespace t = core::admintext;
using core::AdminInput;
using core::AdminPage;
using core::AdminPageDef;
using core::InputKind;
using namespace tform4_parts;

// --- grids ---

int TForm4::selectedRow(QTableView* view) const
{
    const QModelIndex current = view->currentIndex();
    // With no current index the first row counts as selected if the grid has rows; -1 only for an
    // empty grid. Three rows and no selection give 0.
    return current.isValid() ? current.row() : (view->model()->rowCount() > 0 ? 0 : -1);
}

void TForm4::refreshUsers(const QString& select)
{
    // The grid is rebuilt from users_ rows in their order; select names the row to make current,
    // by exact name, and the last match wins if a name repeats.
    usersModel_->removeRows(0, usersModel_->rowCount());
    int selected = -1;
    for (const core::UserRow& u : users_->rows()) {
        usersModel_->appendRow({item(u.name), item(u.rank), item(u.legit), item(u.series), item(u.number)});
        if (u.name == select)
            selected = usersModel_->rowCount() - 1;
    }
    // No match falls back to the first row; an empty grid gets no current index.
    if (selected < 0 && usersModel_->rowCount() > 0)
        selected = 0;
    if (selected >= 0)
        usersView_->setCurrentIndex(usersModel_->index(selected, 0));
}

void TForm4::refreshZones(int64_t selectId)
{
    // The row current before the rebuild, or -1 when there was none.
    const int previous = zonesView_->currentIndex().row();
    zonesModel_->removeRows(0, zonesModel_->rowCount());
    int selected = -1;
    try {
        for (const core::Village& v : villages_->List()) {
            QStandardItem* first = item(v.locality);
            // The village id is kept in the first column's UserRole, where modify and delete read
            // it back.
            first->setData(QVariant::fromValue<qlonglong>(v.id), Qt::UserRole);
            zonesModel_->appendRow({first, item(v.zone), item(v.rank)});
            if (v.id == selectId)
                selected = zonesModel_->rowCount() - 1;
        }
    } catch (const std::exception& e) {
        ui::ShowMessage(t::ZoneDialogCaption(), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
    // After a listing failure the grid keeps the rows appended before it.
    const int rows = zonesModel_->rowCount();
    if (selected < 0 && rows > 0)
        selected = std::clamp(previous, 0, rows - 1);
    if (selected >= 0)
        zonesView_->setCurrentIndex(zonesModel_->index(selected, 0));
}

void TForm4::refreshPaths()
{
    serverLabel_->setText(paths_->serverLabel());
    backupLabel_->setText(paths_->backupsLabel());
    raLabel_->setText(paths_->agriculturalRegisterLabel());
}

// --- villages ---

void TForm4::AddZoneClick()
{
    TAddZonaF& d = zoneDialog();
    // A new village starts with the default zone and rank from the administrator values.
    d.prepareAdd(values_.text(QString::fromLatin1(core::admin_names::ZonaImplicita)),
                 values_.text(QString::fromLatin1(core::admin_names::RangImplicit)));
    // The dialog validates the locality through this check before accepting; nullopt passes no
    // village id, while modify passes the edited village's id.
    d.setCheck([this](const QString& locality, QString* cleaned) {
        return villages_->Check(locality, std::nullopt, cleaned);
    });
    if (runDialog_(d) != QDialog::Accepted)
        return;
    try {
        // Add returns the new village's id, which makes its row current.
        refreshZones(villages_->Add(d.locality(), d.zone(), d.rank()));
    } catch (const std::exception& e) {
        ui::ShowMessage(t::AddZoneTitle(), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
}

void TForm4::ModifyZoneClick()
{
    const int row = selectedRow(zonesView_);
    if (row < 0) {
        ui::ShowProblem(t::NothingToModify(), zonesView_);
        return;
    }
    // Id and texts are read from the grid before the dialog runs, so the row cannot change under
    // them.
    const int64_t id = zonesModel_->item(row, 0)->data(Qt::UserRole).toLongLong();
    TAddZonaF& d = zoneDialog();
    d.prepareModify(zonesModel_->item(row, 0)->text(), zonesModel_->item(row, 1)->text(),
                    zonesModel_->item(row, 2)->text());
    d.setCheck(
        [this, id](const QString& locality, QString* cleaned) { return villages_->Check(locality, id, cleaned); });
    if (runDialog_(d) != QDialog::Accepted)
        return;
    try {
        villages_->Modify(id, d.locality(), d.zone(), d.rank());
    } catch (const std::exception& e) {
        ui::ShowMessage(t::ModifyZoneTitle(), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
    // Refreshed even after a failure, reselecting the same village by id.
    refreshZones(id);
}

void TForm4::DeleteZoneClick()
{
    const int row = selectedRow(zonesView_);
    if (row < 0) {
        ui::ShowProblem(t::NothingToDeleteVillages(), zonesView_);
        return;
    }
    if (!ui::AskYes(t::DeleteVillageTitle(), t::DeleteVillageQuestion()))
        return;
    const int64_t id = zonesModel_->item(row, 0)->data(Qt::UserRole).toLongLong();
    try {
        villages_->Remove(id);
    } catch (const std::exception& e) {
        ui::ShowMessage(t::DeleteVillageTitle(), QStringLiteral("\r") + QString::fromUtf8(e.what()), ui::BtnOk,
                        ui::KindEroare);
    }
    // Makes the deleted row current so refreshZones, given no id, keeps that position: deleting
    // row 2 of 3 leaves rows 0 and 1, and 2 clamps to 1.
    zonesView_->setCurrentIndex(zonesModel_->index(row, 0));
    refreshZones(); // on the next row, or the previous one after the last
}

// --- users ---

void TForm4::AddUserClick()
{
    TFAddUser& d = userDialog();
    d.prepareAdd();
    // One check serves add and modify, the flag telling which; it takes the input by non-const
    // reference.
    d.setCheck([this](core::UserInput& in, bool adding) { return users_->CheckDialog(in, adding); });
    if (runDialog_(d) != QDialog::Accepted)
        return;
    const core::UserInput in = d.input();
    // The grid is refreshed, with the new user selected, only when Add returns an empty string.
    if (users_->Add(in).isEmpty())
        refreshUsers(in.name);
}

void TForm4::ModifyUserClick()
{
    const int row = selectedRow(usersView_);
    // selectedRow gives -1 for an empty grid; any text returned is a problem shown beside the
    // grid, and nothing opens.
    const QString problem = users_->CheckModify(row);
    if (!problem.isEmpty()) {
        ui::ShowProblem(problem, usersView_);
        return;
    }
    TFAddUser& d = userDialog();
    // Grid rows follow users_ rows in order, as refreshUsers builds them, so the row number
    // indexes both.
    d.prepareModify(users_->rows()[size_t(row)]);
    d.setCheck([this](core::UserInput& in, bool adding) { return users_->CheckDialog(in, adding); });
    if (runDialog_(d) != QDialog::Accepted)
        return;
    const core::UserInput in = d.input();
    users_->Modify(in);
    refreshUsers(in.name);
}

void TForm4::DeleteUserClick()
{
    const int row = selectedRow(usersView_);
    const QString problem = users_->CheckDelete(row);
    if (!problem.isEmpty()) {
        ui::ShowProblem(problem, usersView_);
        return;
    }
    bool deleted = false;
    users_->Delete(row, &deleted);
    const auto& rows = users_->rows();
    // The selection stays at the same position, or the new last row: deleting row 3 of 4 selects
    // row 2 by name.
    refreshUsers(rows.empty() ? QString() : rows[size_t(std::min<int>(row, int(rows.size()) - 1))].name);
}

// --- paths ---

void TForm4::pathOutcome(core::AdminPaths::Outcome outcome)
{
    // Labels are refreshed whatever the outcome, including a cancelled choice.
    refreshPaths();
    if (outcome == core::AdminPaths::Outcome::EndProgram) {
        // Set before reject so Open reports EndProgram after finish.
        endProgram_ = true;
        reject();
    }
}

// Every Choose and Off button ends in pathOutcome; the Off calls also receive their label.
void TForm4::ServerChooseClick() { pathOutcome(paths_->ChooseServer()); }
void TForm4::ServerOffClick() { pathOutcome(paths_->ServerOff(serverLabel_)); }
void TForm4::BackupChooseClick() { pathOutcome(paths_->ChooseBackups()); }
void TForm4::BackupOffClick() { pathOutcome(paths_->BackupsOff(backupLabel_)); }
void TForm4::RaChooseClick() { pathOutcome(paths_->ChooseAgriculturalRegister()); }
void TForm4::RaOffClick() { pathOutcome(paths_->AgriculturalRegisterOff(raLabel_)); }

// --- legal levels ---

void TForm4::ImportClick()
{
    // A work folder named IniImp; when MakeWorkFolder returns empty, a path under the temp folder
    // is used instead.
    QString work = base::MakeWorkFolder(context_.folders, QStringLiteral("IniImp"));
    if (work.isEmpty())
        work = QDir(context_.folders.temp).filePath(QStringLiteral("IniImp"));
    // Last year's data folder is the likely source.
    QString start = registry::ReadRegistry(QStringLiteral("CALE"), base::edition::PreviousEditionNumber);
    if (!start.isEmpty())
        start = QDir(start).filePath(QStringLiteral("Data"));
    if (!QFileInfo(start).isDir())
        start.clear();
    admin_->ImportLevelsChosen(start, work);
    // The work folder is deleted after the import, whatever the import did.
    base::DeleteFolder(context_.folders, work);
}

void TForm4::UnlockClick(AdminPage page)
{
    // When UnlockPage returns false, the button and page stay as they were.
    if (!admin_->UnlockPage(page))
        return;
    if (QPushButton* b = unlockButton(page))
        b->setEnabled(false);
    repolish(this->page(page));
}

} // namespace lirma::app
