// The assessment's part of carrying a year into the next: last year's purchases and sales as they
// stand in its Debit table, and the levies still owed that become debts of the new year.
#pragma once

#include "assessment/debt_rows.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace lirma::storage {
class Database;
}
namespace lirma::db {
class Counters;
}

namespace lirma::assessment {

// Every purchase ("Cumparare") and sale ("Vanzare") of the Debit table, by IDGOS then IDDEB: the
// page table it changed (FISIER) and its column/value pairs.
std::vector<DebitRow> ReadAssetChanges(storage::Database& db);
// CATEG "Cumparare" in any case; otherwise a sale.
bool IsPurchase(const DebitRow& row);

// A levy still owed at the end of last year, carried as a debt of the new year: a Datorii row with
// TIP "M", its arrears REST = RESTINI = `amount`.
DatoriiRow CarriedLevy(int64_t idgos, const QString& satul, const QString& rol, const DatoriiRow& owed, int64_t amount);

// Inserts the rows into Datorii with identifiers drawn from the IDDAT counter (one block for all);
// the caller holds the transaction.
void InsertCarriedLevies(storage::Database& db, db::Counters& counters, std::vector<DatoriiRow> levies);

} // namespace lirma::assessment
