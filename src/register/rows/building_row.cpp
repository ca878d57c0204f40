/*
 * Builds BuildingRow values from query results over Pag2, filling one field per column looked up
 * by name. Small lambdas convert each cell by kind: trimmed text, whole number, decimal or ISO
 * date. A column that is absent or NULL is skipped, so its field keeps the struct's default.
 * ReadBuildings runs the query for one taxpayer and converts every row of the result.
 */
#include "register/rows/building_row.h"

#include "platform/base/dates.h"
#include "platform/storage/storage.h"

namespace lirma::reg {

using base::Decimal;

BuildingRow BuildingRowFromResult(const storage::ResultSet& result, size_t r)
{
    BuildingRow row;
    const auto& values = result.rows.at(r);
    // Returns null for a column the result lacks or for a NULL cell; each converter below then
    // leaves its field untouched.
    auto cell = [&](const char* name) -> const storage::Value* {
        const int c = result.column(name);
        if (c < 0 || values.at(size_t(c)).isNull())
            return nullptr;
        return &values.at(size_t(c));
    };
    auto text = [&](const char* name, QString& out) {
        if (const auto* v = cell(name))
            out = QString::fromStdString(v->toText()).trimmed();
    };
    auto whole = [&](const char* name, auto& out) {
        if (const auto* v = cell(name))
            out = decltype(out + 0)(v->toInt());
    };
    auto decimal = [&](const char* name, Decimal& out) {
        const auto* v = cell(name);
        if (!v)
            return;
        // Integer and real cells convert directly; any other cell is parsed as text. Text that
        // does not parse leaves the field at its previous value.
        std::optional<Decimal> d;
        if (v->isInt())
            d = Decimal(v->toInt());
        else if (v->isReal())
            d = Decimal::fromDouble(v->toReal());
        else
            d = Decimal::parse(v->toText());
        if (d)
            out = *d;
    };
    auto date = [&](const char* name, QDate& out) {
        if (const auto* v = cell(name))
            out = base::ParseIsoDate(QString::fromStdString(v->toText()));
    };
    whole("IDGOS", row.IDGOS);
    whole("IDCLAD", row.IDCLAD);
    text("ADRESA", row.ADRESA);
    whole("IDMANUAL", row.IDMANUAL);
    text("MIXTA", row.MIXTA);
    text("APT8", row.APT8);
    text("TIPC", row.TIPC);
    text("ACTAGR", row.ACTAGR);
    date("DATAEVAL", row.DATAEVAL);
    decimal("VALOAREN", row.VALOAREN);
    whole("DESTINATIE", row.DESTINATIE);
    text("ZONA", row.ZONA);
    whole("RANG", row.RANG);
    decimal("SUPRAFD", row.SUPRAFD);
    whole("ANUL", row.ANUL);
    whole("CODMAT", row.CODMAT);
    text("CUUTIL", row.CUUTIL);
    decimal("VALOAREJR", row.VALOAREJR);
    date("DATADOB", row.DATADOB);
    date("DATAIN", row.DATAIN);
    text("OBSIN", row.OBSIN);
    date("DATAVANZ", row.DATAVANZ);
    date("DATAOUT", row.DATAOUT);
    text("OBSOUT", row.OBSOUT);
    return row;
}

std::vector<BuildingRow> ReadBuildings(storage::Database& db, int64_t idgos)
{
    // The taxpayer id is bound as a query parameter. Rows come back sorted by IDMANUAL and then by
    // IDCLAD.
    const storage::ResultSet rs = db.query("SELECT * FROM Pag2 WHERE IDGOS = ? ORDER BY IDMANUAL, IDCLAD", {idgos});
    std::vector<BuildingRow> rows;
    rows.reserve(rs.size());
    for (size_t r = 0; r < rs.size(); ++r)
        rows.push_back(BuildingRowFromResult(rs, r));
    return rows;
}

} // namespace lirma::reg
