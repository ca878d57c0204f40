/*
 * Reads last year's purchases and sales from Debit. It also builds the levies carried into the new
 * year as Datorii rows and inserts them with identifiers from one counter block.
 */
#include "assessment/year_transfer.h"

#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"

namespace lirma::assessment {

using storage::Value;

std::vector<DebitRow> ReadAssetChanges(storage::Database& db)
{
    // The filter trims and upper-cases CATEG in the same way IsPurchase does, so case and padding
    // in the table do not change which rows are read.
    const storage::ResultSet rows = db.query("SELECT " + DebitColumnList() +
                                             " FROM Debit WHERE UPPER(TRIM(CATEG)) IN ('VANZARE', 'CUMPARARE') "
                                             "ORDER BY IDGOS, IDDEB");
    std::vector<DebitRow> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows)
        out.push_back(DebitRowOf(r));
    return out;
}

bool IsPurchase(const DebitRow& row) { return row.CATEG.trimmed().toUpper() == QLatin1String("CUMPARARE"); }

DatoriiRow CarriedLevy(int64_t idgos, const QString& satul, const QString& rol, const DatoriiRow& owed, int64_t amount)
{
    DatoriiRow l;
    l.IDGOS = idgos;
    l.SATUL = satul;
    l.ROL = rol;
    l.DINDATA = owed.DINDATA;
    l.GRUPA = owed.GRUPA;
    l.DENUM = owed.DENUM;
    l.DOCJUS = owed.DOCJUS;
    // The carried arrears start fully unpaid: REST equals RESTINI, on a quantity of one.
    l.REST = l.RESTINI = amount;
    l.UM = QStringLiteral("buc");
    l.CANT = base::Decimal(1);
    l.TIP = QStringLiteral("M");
    return l;
}

void InsertCarriedLevies(storage::Database& db, db::Counters& counters, std::vector<DatoriiRow> levies)
{
    // An empty list returns before any draw, so the counter does not move.
    if (levies.empty())
        return;
    // Drawn inside the transaction that stores them (the counter re-seeding relies on it).
    int64_t iddat = counters.NextIds(db::keys::IDDAT, int64_t(levies.size())).toLongLong();
    for (DatoriiRow& l : levies) {
        // Identifiers run consecutively from the first one of the block, one per row, in list
        // order.
        l.IDDAT = iddat++;
        db.exec(InsertDatoriiSql(), DatoriiValues(l));
    }
}

} // namespace lirma::assessment
