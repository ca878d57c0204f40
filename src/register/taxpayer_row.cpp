/*
 * Turns Gospodar result rows into Taxpayer values and reads whole rows by IDGOS or by village.
 * TaxpayerFromRow expects the columns in the order of kTaxpayerListColumns, optionally followed by
 * kTaxpayerDetailColumns. Both readers select both lists, so their rows come back with detailed
 * set.
 */
#include "register/taxpayer_row.h"

#include "platform/storage/qt_values.h"

namespace lirma::reg {

using storage::TextOf;
using storage::Value;
using storage::WholeOf;

// Indexes 0 to 13 follow kTaxpayerListColumns. A row of more than 14 values is taken to carry the
// five detail columns at 14 to 18, in the order of kTaxpayerDetailColumns.
Taxpayer TaxpayerFromRow(const std::vector<Value>& r)
{
    Taxpayer t;
    t.idgos = WholeOf(r[0]);
    t.satul = TextOf(r[1]);
    t.rol = TextOf(r[2]);
    t.numep = TextOf(r[3]);
    t.cnp = TextOf(r[4]);
    t.strada = TextOf(r[5]);
    t.adresa = TextOf(r[6]);
    t.nrpers = WholeOf(r[7]);
    t.tip = TextOf(r[8]);
    t.scclad = WholeOf(r[9]);
    t.sccc = WholeOf(r[10]);
    t.scti = WholeOf(r[11]);
    t.scauto = WholeOf(r[12]);
    t.scte = WholeOf(r[13]);
    if (r.size() > 14) {
        t.most = TextOf(r[14]);
        t.obs = TextOf(r[15]);
        t.obs2 = TextOf(r[16]);
        t.notax = TextOf(r[17]);
        t.indop = TextOf(r[18]);
        t.detailed = true;
    }
    return t;
}

std::optional<Taxpayer> ReadTaxpayer(storage::Database& db, int64_t idgos)
{
    const storage::ResultSet rs = db.query(std::string("SELECT ") + kTaxpayerListColumns + kTaxpayerDetailColumns +
                                               " FROM Gospodar WHERE IDGOS = ?",
                                           {idgos});
    // No row with this IDGOS gives nullopt; with more than one, the first is used.
    if (rs.empty())
        return std::nullopt;
    return TaxpayerFromRow(rs.rows[0]);
}

std::vector<Taxpayer> ReadVillageTaxpayers(storage::Database& db, const QString& village)
{
    // The village is passed as given, without StoredForm, so SATUL must equal it exactly, and
    // ORDER BY IDGOS fixes the order.
    const storage::ResultSet rs =
        db.query(std::string("SELECT ") + kTaxpayerListColumns + kTaxpayerDetailColumns +
                     " FROM Gospodar WHERE SATUL = ? ORDER BY IDGOS",
                 {village.toStdString()});
    std::vector<Taxpayer> out;
    out.reserve(rs.rows.size());
    for (const auto& row : rs.rows)
        out.push_back(TaxpayerFromRow(row));
    return out;
}

} // namespace lirma::reg
