// The register's part of carrying a year into the next: the asset pages changed by last year's
// purchases and sales, the buildings that left the register, and the arrears page (Pag8) that
// receives what each taxpayer still owed or had paid in advance on 31 December.
#pragma once

#include "platform/base/decimal.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::storage {
class Database;
}

namespace lirma::reg {

// The taxpayers of Gospodar in the order of the register: by village, then role number as a number.
std::vector<int64_t> TaxpayersInRoleOrder(storage::Database& db);

// Tables whose quantities a purchase or a sale may change: PAG1, PAG2, PAG4, PAG5, PAG6.
bool PurchaseTableAllowed(const QString& table);

// Adds `delta` (negative for a sale) to a numeric column of the taxpayer's rows of a page table.
// nullopt when done; otherwise why it was not applied (a table or column that may not be changed
// this way, a value with more decimals than the column holds, or what the storage refused). The value is bound as a number, never written into SQL.
std::optional<QString> ApplyAssetChange(storage::Database& db, const QString& table, int64_t idgos,
                                        const QString& column, const base::Decimal& delta);

// Deletes the buildings (Pag2) that left the register (an exit date after 31.12.1900). Returns how many.
int64_t RemoveBuildingsThatLeft(storage::Database& db);

// What is carried into a taxpayer's Pag8 row: per asset group k = 1..4 the net amount (positive:
// arrears LINk; negative: a credit SOLDk) and the penalties PENk; the fee columns LIN5..LIN11.
struct CarriedArrears {
    std::array<int64_t, 4> net{};       // groups 1..4
    std::array<int64_t, 4> penalties{}; // PEN1..PEN4
    std::array<int64_t, 7> fees{};      // LIN5..LIN11
    bool empty() const;
};

// The Pag8 column number of an asset group: "Impozit pe teren extravilan" 1, "Impozit pe cladiri" 2,
// "Impozit pe teren intravilan" 3, "Impozit pe mijloace de transport" 4; 0 for any other group.
int ArrearsGroupColumn(const QString& grupa);
// The LIN column of a fee: "Vehicule lente" 5, "Taxa pe pasune" 6, "Concesionari" 7, "Iluminat" 8,
// "Salubritate" 9, "PSI" 10, "Paza" 11; 0 for any other group.
int FeeColumn(const QString& grupa);

// Sets every arrears, penalty and credit column of Pag8 to 0, on every row.
void ClearCarriedArrears(storage::Database& db);
// Writes the carried amounts into the taxpayer's Pag8 row, creating the row (zeros) when he has
// none. Per group either arrears with their penalties or a credit (with the penalties owed
// beside it), never arrears and credit together; negative penalties count as 0.
// Returns true when it created the row.
bool WriteCarriedArrears(storage::Database& db, int64_t idgos, const CarriedArrears& carried);

} // namespace lirma::reg
