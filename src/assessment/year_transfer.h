// The assessment's part of carrying a year into the next: last year's purchases and sales as they
// stand in its Debit table, and the levies still owed that become debts of the new year.
#pragma once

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

// One purchase ("Cumparare") or sale ("Vanzare") of Debit.dbf: the page table it changed (FISIER)
// and its column/value pairs (CAMPi, VALi; i = 1..8, as stored).
struct AssetChange {
    int64_t iddeb = 0;
    int64_t idgos = 0;
    bool purchase = false; // CATEG "Cumparare" (any case); otherwise a sale
    QString table;
    std::vector<std::pair<QString, QString>> pairs;
};

// Every purchase and sale of the Debit table, by IDGOS then IDDEB.
std::vector<AssetChange> ReadAssetChanges(storage::Database& db);

// A levy still owed at the end of last year, carried as a debt of the new year (TIP "M").
struct CarriedLevy {
    int64_t idgos = 0;
    QString satul, rol;
    QDate dindata;
    QString grupa, denum, docjus;
    int64_t amount = 0; // REST and RESTINI
};

// Inserts the rows into Datorii with identifiers drawn from the IDDAT counter (one block for all);
// the caller holds the transaction.
void InsertCarriedLevies(storage::Database& db, db::Counters& counters, const std::vector<CarriedLevy>& levies);

} // namespace lirma::assessment
