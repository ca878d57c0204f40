/*
 * Shared helpers for the lists. FillListTemplate copies an embedded template to a fresh temporary
 * file, opens it in TExportXLSModel, lets the caller's callback fill it, takes the saved path from
 * Finish and removes the copy. ListWorkTable creates a .dbf work table under a fresh temporary
 * name and drops it in its destructor, so callers get cleanup on both normal return and
 * exceptions.
 */
#include "cashregister/list_workbook.h"

#include "documents/template_store.h"
#include "documents/workbook_output.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/extension.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace lirma::cashregister {

QString FillListTemplate(const base::Folders& folders, const QString& resource, const QString& workName,
                         const std::function<void(documents::TExportXLSModel&)>& write)
{
    const QString copy = base::NextTempFile(folders, workName, QString::fromLatin1(workbook::WorkbookExtension));
    // The failure message names the resource when no free temporary name was found, and the copy
    // path when extraction into it failed.
    if (copy.isEmpty() || !documents::ExtractTemplate(resource, QStringLiteral("MODEL"), copy)) {
        ui::ShowMessage(QString::fromLatin1(documents::kTemplateMissingTitle),
                        documents::TemplateMissingText(copy.isEmpty() ? resource : copy), ui::BtnOk, ui::KindEroare);
        return {};
    }
    QString saved;
    {
        documents::TExportXLSModel x(folders);
        if (x.Open(copy)) {
            write(x);
            saved = x.Finish();
        }
    }
    // The copy is removed whether or not the workbook opened and saved.
    QFile::remove(copy);
    return saved;
}

ListWorkTable::ListWorkTable(storage::Database& db, const base::Folders& folders, const QString& baseName,
                             const std::vector<storage::FieldDef>& fields)
    : db_(db)
{
    const QString path = base::NextTempFile(folders, baseName, QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw std::runtime_error("no free work file name for " + baseName.toStdString());
    // The table is created from the file name with its extension, inside the temporary folder. SQL
    // refers to it by the name without the extension, stored in name_.
    db.createTable(QFileInfo(path).fileName().toStdString(), fields, folders.temp.toStdString());
    name_ = QFileInfo(path).completeBaseName().toStdString();
}

ListWorkTable::~ListWorkTable()
{
    // Exceptions are swallowed because a destructor that throws during stack unwinding terminates
    // the program.
    try {
        if (db_.tableExists(name_))
            db_.dropTable(name_);
    } catch (...) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
}

} // namespace lirma::cashregister
