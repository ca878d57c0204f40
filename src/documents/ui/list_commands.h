// The commands of the simple lists that ask for a village first.
#pragma once

#include "platform/base/files.h"

namespace lirma::storage {
class Database;
}

namespace lirma::documents {

class TSelSat;

// The village dialog shared by the lists, created on first use and reused.
TSelSat& SelSatDialog();

// "Lista numar persoane": asks TSelSat first; nothing happens when it is cancelled.
void ListaNumarPersoaneCommand(storage::Database& db, const base::Folders& folders);

} // namespace lirma::documents
