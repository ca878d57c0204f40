/*
 * Chooses the taxpayers of a range. SelectTaxpayers narrows Gospodar by village and person type in
 * SQL, then filters role numbers in memory through InRoleRange and RoleNumber. It sorts what is
 * left by village, role number and IDGOS, and returns the list columns only.
 */
#include "register/taxpayer_selection.h"

#include "platform/storage/qt_values.h"

#include <algorithm>
#include <string>

namespace lirma::reg {

std::optional<double> RoleNumber(const QString& rol)
{
    bool ok = false;
    // The trimmed text is read as a double: " 12 " gives 12, while "" and "12A" give nullopt.
    const double n = rol.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool InRoleRange(const QString& rol, const TaxpayerRange& range)
{
    // A range of 0 to 0, or any range whose from + to is 0 or less, takes every role. With 5 to
    // 10, "7" passes, "11" fails and "A3" passes, because a role that is no number is always
    // taken.
    if (range.from + range.to <= 0)
        return true;
    const std::optional<double> n = RoleNumber(rol);
    return !n || (*n >= double(range.from) && *n <= double(range.to));
}

std::vector<Taxpayer> SelectTaxpayers(storage::Database& db, const TaxpayerRange& range)
{
    // The constant 1 = 1 lets each filter be appended with AND, without tracking which one comes
    // first.
    std::string sql = std::string("SELECT ") + kTaxpayerListColumns + " FROM Gospodar WHERE 1 = 1";
    storage::Params params;
    if (!range.village.isEmpty()) {
        sql += " AND SATUL = ?";
        params.push_back(storage::TextValue(range.village));
    }
    if (!range.personType.isEmpty()) {
        sql += " AND TIP = ?";
        // The person type is compared upper-cased, while the village is used as given.
        params.push_back(storage::TextValue(range.personType.toUpper()));
    }
    const storage::ResultSet rs = db.query(sql, params);
    struct Keyed {
        Taxpayer t;
        std::optional<double> number;
    };
    std::vector<Keyed> rows;
    rows.reserve(rs.size());
    for (const auto& r : rs.rows) {
        Taxpayer t = TaxpayerFromRow(r);
        if (!InRoleRange(t.rol, range))
            continue;
        rows.push_back({t, RoleNumber(t.rol)});
    }
    // By village, then role number; a role that is no number sorts before the numbers (as a NULL
    // does in SQL), equal keys by identifier.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        if (a.t.satul != b.t.satul)
            return a.t.satul < b.t.satul;
        if (a.number.has_value() != b.number.has_value())
            return !a.number.has_value();
        if (a.number && *a.number != *b.number)
            return *a.number < *b.number;
        // Equal village and number fall back to IDGOS, so roles "7" and "07" keep IDGOS order.
        return a.t.idgos < b.t.idgos;
    });
    std::vector<Taxpayer> out;
    out.reserve(rows.size());
    for (Keyed& k : rows)
        out.push_back(std::move(k.t));
    return out;
}

} // namespace lirma::reg
