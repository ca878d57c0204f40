/*
 * Lists the three tables whose row values can be snapshotted, looks a description up by table
 * name, and copies one row's listed columns into UndelDupa, tagged with the year and the kind's
 * tag.
 */
#include "collections/undo_snapshots.h"

#include "platform/storage/storage.h"

#include <stdexcept>

namespace lirma::collections {

const std::vector<SnapshotKind>& SnapshotKinds()
{
    static const std::vector<SnapshotKind> kinds = {
        {"S",
         "SoldCalc",
         "UndelSold",
         "IDRES",
         {"SUMA", "REST", "REDUC", "SCUTIRE", "DATOR", "DEPOZ", "MAJOR", "DATORI", "DEPOZI", "MAJORI"}},
        {"D", "Datorii", "UndelDat", "IDDAT", {"SUMA", "REST", "REDUC", "SUMA2", "RESTINI"}},
        {"B", "Debit", "UndelDebit", "IDDEB", {"SUMAINI", "SUMAC"}},
    };
    return kinds;
}

const SnapshotKind& SnapshotKindOf(const std::string& table)
{
    for (const SnapshotKind& k : SnapshotKinds())
        if (k.table == table)
            return k;
    // An unknown table name is an error, not an empty result.
    throw std::out_of_range("no snapshots for table " + table);
}

void KeepStateAfter(storage::Database& db, const SnapshotKind& kind, int64_t idanul, int64_t idgos, int64_t id)
{
    std::string columns;
    // Each column gets its own leading comma, e.g. ", SUMAINI, SUMAC", so the list follows ID and
    // the key column directly.
    for (const std::string& c : kind.columns)
        columns += ", " + c;
    // When no row matches both IDGOS and the key, nothing is inserted.
    db.exec("INSERT INTO UndelDupa (IDANUL, IDGOS, TABELA, ID" + columns + ") SELECT ?, IDGOS, ?, " + kind.idColumn +
                columns + " FROM " + kind.table + " WHERE IDGOS = ? AND " + kind.idColumn + " = ?",
            {idanul, kind.tag, idgos, id});
}

} // namespace lirma::collections
