// The menu commands of the cash register's lists that ask for a period or a group first.
#pragma once

#include "platform/base/files.h"

#include <QString>

namespace lirma::storage {
class Database;
}

namespace lirma::cashregister {

// "Situatia executarilor silite": asks the period and person type first (TSelPerPF).
void SituatiaExecutarilorSiliteCommand(storage::Database& db, const base::Folders& folders, const QString& unitName);
// "Lista amenzi / taxe": asks the group first (TSelGrupa).
void ListaAmenziTaxeCommand(storage::Database& db, const base::Folders& folders);

} // namespace lirma::cashregister
