#include "assessment/year_transfer.h"

#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"

namespace lirma::assessment {

using storage::Value;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }
Value dateValue(const QDate& d) { return d.isValid() ? Value(base::FormatIsoDate(d).toStdString()) : Value(); }

} // namespace

std::vector<AssetChange> ReadAssetChanges(storage::Database& db)
{
    std::string columns = "IDDEB, IDGOS, CATEG, FISIER";
    for (int i = 1; i <= 8; ++i)
        columns += ", CAMP" + std::to_string(i) + ", VAL" + std::to_string(i);
    const storage::ResultSet rows = db.query("SELECT " + columns +
                                             " FROM Debit WHERE UPPER(TRIM(CATEG)) IN ('VANZARE', 'CUMPARARE') "
                                             "ORDER BY IDGOS, IDDEB");
    std::vector<AssetChange> out;
    out.reserve(rows.size());
    for (const auto& r : rows.rows) {
        AssetChange c;
        c.iddeb = r[0].toInt();
        c.idgos = r[1].toInt();
        c.purchase = QString::fromStdString(r[2].toText()).trimmed().toUpper() == QLatin1String("CUMPARARE");
        c.table = QString::fromStdString(r[3].toText()).trimmed();
        for (int i = 0; i < 8; ++i)
            c.pairs.emplace_back(QString::fromStdString(r[size_t(4 + 2 * i)].toText()).trimmed(),
                                 QString::fromStdString(r[size_t(5 + 2 * i)].toText()).trimmed());
        out.push_back(std::move(c));
    }
    return out;
}

void InsertCarriedLevies(storage::Database& db, db::Counters& counters, const std::vector<CarriedLevy>& levies)
{
    if (levies.empty())
        return;
    // Drawn inside the transaction that stores them (the counter re-seeding relies on it).
    int64_t iddat = counters.NextIds(db::keys::IDDAT, int64_t(levies.size())).toLongLong();
    for (const CarriedLevy& l : levies)
        db.exec("INSERT INTO Datorii (IDDAT, DINDATA, SATUL, ROL, IDGOS, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, "
                "UM, CANT, REDUCP, SCUTIT, TIP, SUMA2, RESTINI) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 'buc', 1, 0, 0, 'M', 0, ?)",
                {iddat++, dateValue(l.dindata), utf8(l.satul), utf8(l.rol), l.idgos, utf8(l.grupa), utf8(l.denum),
                 utf8(l.docjus), l.amount, l.amount});
}

} // namespace lirma::assessment
