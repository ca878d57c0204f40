// What the selection dialogs read from the tables: the distinct values of a column, the taxpayers of a
// village, and the debit documents (borderouri). Values are always bound; table and column names are
// the program's own and are checked to be plain names.
#pragma once

#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lirma::cashregister {

// The distinct non-empty values of a column, ordered. `where` (optional) is a further condition with
// '?' parameters bound from `params`.
QStringList FillDistinct(storage::Database& db, const QString& table, const QString& column, const QString& where = {},
                         const storage::Params& params = {});

// The fee groups: GRUPA of CODCL.dbf where TIP = "T".
QStringList FeeGroups(storage::Database& db);

// One taxpayer of the taxpayer dialog.
struct TaxpayerChoice {
    int64_t idgos = 0;
    QString cnp;
    QString address; // FormatAddress(STRADA, ADRESA)
    QString satul;
    QString numep;
    QString rol;
};

// How a taxpayer is shown in the list: NUMEP + " rol." + ROL.
QString TaxpayerEntry(const QString& numep, const QString& rol);
// The entries of the taxpayers of a village, ordered by SATUL, NUMEP.
QStringList TaxpayerEntries(storage::Database& db, const QString& village);
// The taxpayer of a village whose entry is `entry`; none when there is no such pair.
std::optional<TaxpayerChoice> FindTaxpayer(storage::Database& db, const QString& village, const QString& entry);

// One debit document: kind "BD" (debit) or "BS" (discharge), its number and total value.
struct BordEntry {
    QString kind;
    int64_t number = 0;
    int64_t total = 0;
};

// The debit documents with a value other than 0, by kind and number: debits of the year's levy rows
// (Datorii TIP "M": RESTINI + SUMA2) and of Debit.dbf (positive SUMAINI), discharges of the levy rows
// (REDUC) and of Debit.dbf (negative SUMAINI, as a positive total). Gathered in the work table BordSel of
// the temporary folder, which is deleted afterwards; the temporary folder must be registered. Its sums
// are 10 digits wide, so that a large document cannot fail the dialog.
std::vector<BordEntry> BordEntries(storage::Database& db, const base::Folders& folders);

} // namespace lirma::cashregister
