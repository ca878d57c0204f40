// The menu commands of the cash register's lists that ask for a period or a group first.
#pragma once

#include "platform/base/files.h"

#include <QString>

class QDate;

namespace lirma::storage {
class Database;
}

namespace lirma::cashregister {

// "Situatia executarilor silite": asks the period and person type first (TSelPerPF), proposing today
// within the fiscal year.
void SituatiaExecutarilorSiliteCommand(storage::Database& db, const base::Folders& folders, const QString& unitName,
                                       const QDate& today, int fiscalYear);
// "Lista amenzi / taxe": asks the group first (TSelGrupa); the balances are taken on `today`.
void ListaAmenziTaxeCommand(storage::Database& db, const base::Folders& folders, const QDate& today);

} // namespace lirma::cashregister
