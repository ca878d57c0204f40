// The snapshots that make a payment cancellable: before it, each touched row is copied into its
// undo table (UndelSold, UndelDat, UndelDebit); right after it, into UndelDupa. Cancelling moves
// each row by (before - after), which is the state before the payment when nothing changed since,
// and keeps a re-assessment or a levy changed after the payment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lirma::storage {
class Database;
}

namespace lirma::collections {

struct SnapshotKind {
    std::string tag;                  // TABELA in UndelDupa
    std::string table;                // the balance table
    std::string undoTable;            // the snapshot taken before the payment
    std::string idColumn;             // the row's identifier in both
    std::vector<std::string> columns; // the values a snapshot keeps
};

// SoldCalc ('S'), Datorii ('D'), Debit ('B').
const std::vector<SnapshotKind>& SnapshotKinds();
const SnapshotKind& SnapshotKindOf(const std::string& table);

// Copies the row `id` of `kind` as it stands now into the after-payment snapshots of `idanul`.
void KeepStateAfter(storage::Database& db, const SnapshotKind& kind, int64_t idanul, int64_t idgos, int64_t id);

} // namespace lirma::collections
