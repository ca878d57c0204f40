// The steps every list of this folder shares: an embedded workbook template copied to a work file of
// the temporary folder, filled through TExportXLSModel, saved, opened and the copy removed; and work
// tables of the temporary folder that are dropped whatever happens.
#pragma once

#include "documents/texportxlsmodel.h"
#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace lirma::cashregister {

// Fills the embedded template `resource` (copied as `workName` + N + the workbook extension) with
// `write`, saves the list as "Rap" + N and opens it. The saved path; "" when nothing was saved (the user
// was told why).
QString FillListTemplate(const base::Folders& folders, const QString& resource, const QString& workName,
                         const std::function<void(documents::TExportXLSModel&)>& write);

// A work table `baseName` + N + ".dbf" in the temporary folder (which must be registered), dropped when
// this object goes.
class ListWorkTable {
public:
    ListWorkTable(storage::Database& db, const base::Folders& folders, const QString& baseName,
                  const std::vector<storage::FieldDef>& fields);
    ~ListWorkTable();
    ListWorkTable(const ListWorkTable&) = delete;
    ListWorkTable& operator=(const ListWorkTable&) = delete;

    // The SQL name of the table.
    const std::string& name() const { return name_; }

private:
    storage::Database& db_;
    std::string name_;
};

} // namespace lirma::cashregister
