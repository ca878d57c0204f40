/*
 * Implements the register's steps of carrying a year into the next. It lists the taxpayers in
 * register order, adds a purchase or sale to a numeric column of an allowed page table, deletes
 * the buildings with an exit date, and rewrites the arrears page Pag8. ArrearsGroupColumn (1..4)
 * and FeeColumn (5..11) turn catalog group names into the Pag8 column numbers that
 * WriteCarriedArrears fills from a CarriedArrears. ClearCarriedArrears zeroes those columns on
 * every row. WriteCarriedArrears then overwrites all of them on each row it is called for, so only
 * the rows it is not called for keep the zeros.
 */
#include "register/year_transfer.h"

#include "db/catalog.h"
#include "register/asset_pages.h"
#include "platform/storage/storage.h"

#include <QStringList>

namespace lirma::reg {

using storage::Params;
using storage::Value;

namespace {

// Uses the string_view's explicit length, so the catalog constants do not need a terminating null.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

// Any non-zero amount makes the record non-empty, including a negative net (a credit) and a
// negative penalty.
bool CarriedArrears::empty() const
{
    for (int64_t v : net)
        if (v)
            return false;
    for (int64_t v : penalties)
        if (v)
            return false;
    for (int64_t v : fees)
        if (v)
            return false;
    return true;
}

std::vector<int64_t> TaxpayersInRoleOrder(storage::Database& db)
{
    // Casting ROL to an integer orders "2" before "10". ROL as text then separates roles that cast
    // to the same number, and IDGOS makes the order complete.
    const storage::ResultSet rows =
        db.query("SELECT IDGOS FROM Gospodar ORDER BY SATUL, CAST(ROL AS INTEGER), ROL, IDGOS");
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (const auto& row : rows.rows)
        out.push_back(row[0].toInt());
    return out;
}

bool PurchaseTableAllowed(const QString& table)
{
    static const QStringList allowed = {"PAG1", "PAG2", "PAG4", "PAG5", "PAG6"};
    // The name is trimmed and uppercased first, so " pag2" is accepted as PAG2.
    return allowed.contains(table.trimmed().toUpper());
}

std::optional<QString> ApplyAssetChange(storage::Database& db, const QString& table, int64_t idgos,
                                        const QString& column, const base::Decimal& delta)
{
    if (!PurchaseTableAllowed(table))
        return QStringLiteral("tabela %1 nu se modifica prin cumparari si vanzari").arg(table);
    // The column is matched without regard to case against the fields the storage reports for the
    // table. The SQL below is built from the reported names, not from the caller's text.
    const storage::TableInfo info = db.tableInfo(table.trimmed().toStdString());
    const storage::FieldDef* field = nullptr;
    for (const storage::FieldDef& f : info.fields)
        if (QString::fromStdString(f.name).compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            field = &f;
    // Only fields of type 'N' or 'F' are accepted. IDGOS is refused because it is the key the
    // update selects rows by.
    if (!field || (field->type != 'N' && field->type != 'F') ||
        QString::fromStdString(field->name).compare(QStringLiteral("IDGOS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("coloana %1 nu este o cantitate a tabelei %2").arg(column, table);
    // For example, a column with 2 decimals refuses 1.234, because roundTo(2) gives 1.23, which
    // differs from the delta.
    if (delta.roundTo(field->decimals) != delta)
        return QStringLiteral("coloana %1 a tabelei %2 nu are atatea zecimale").arg(column, table);
    // Whole numbers go as integers; quantities with decimals (areas, capacities) as a number with
    // at most four decimals, which the column rounds to its own.
    const Value value = delta.units() % base::Decimal::Scale == 0 ? Value(delta.trunc()) : Value(delta.toDouble());
    try {
        // COALESCE makes an empty value count as 0. Every row of the taxpayer in that table
        // receives the delta.
        db.exec("UPDATE " + info.name + " SET " + field->name + " = COALESCE(" + field->name + ", 0) + ? WHERE IDGOS = ?",
                {value, idgos});
    } catch (const storage::StorageError& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

int64_t RemoveBuildingsThatLeft(storage::Database& db)
{
    // Exit dates on or before 31.12.1900 mean no exit. A row with no exit date fails the
    // comparison and is kept.
    return db.exec("DELETE FROM Pag2 WHERE DATAOUT > ?", {Value("1900-12-31")});
}

int ArrearsGroupColumn(const QString& grupa)
{
    const QString g = grupa.trimmed();
    if (g == qs(db::kGroupLandOutside))
        return 1;
    if (g == qs(db::kGroupBuildings))
        return 2;
    if (g == qs(db::kGroupLandInside))
        return 3;
    if (g == qs(db::kGroupVehicles))
        return 4;
    return 0;
}

int FeeColumn(const QString& grupa)
{
    // The array's order gives the columns 5..11, and the loop bound 7 is its length.
    static const std::string_view fees[] = {db::kGroupSlowVehicles, db::kGroupPasture,     db::kGroupConcessions,
                                            db::kGroupLighting,     db::kGroupSanitation,  db::kGroupFireService,
                                            db::kGroupGuard};
    const QString g = grupa.trimmed();
    for (int i = 0; i < 7; ++i)
        if (g == qs(fees[i]))
            return 5 + i;
    return 0;
}

void ClearCarriedArrears(storage::Database& db)
{
    std::string set;
    // Produces "LIN1 = 0, ..., LIN11 = 0, PEN1 = 0, SOLD1 = 0, ...". With no WHERE clause, the
    // update applies to every row of Pag8.
    for (int i = 1; i <= 11; ++i)
        set += (set.empty() ? "LIN" : ", LIN") + std::to_string(i) + " = 0";
    for (int i = 1; i <= 4; ++i)
        set += ", PEN" + std::to_string(i) + " = 0, SOLD" + std::to_string(i) + " = 0";
    db.exec("UPDATE Pag8 SET " + set);
}

bool WriteCarriedArrears(storage::Database& db, int64_t idgos, const CarriedArrears& carried)
{
    bool created = false;
    if (db.scalar("SELECT COUNT(*) FROM Pag8 WHERE IDGOS = ?", {idgos}).toInt() == 0) {
        InsertZeroRow(db, QStringLiteral("Pag8"), idgos);
        created = true;
    }
    std::string set;
    Params params;
    // A net of 150 writes LINk 150 and SOLDk 0; a net of -40 writes LINk 0 and SOLDk 40; penalties
    // of -5 are written as 0.
    for (int k = 0; k < 4; ++k) {
        const int64_t net = carried.net[size_t(k)];
        const std::string n = std::to_string(k + 1);
        set += (set.empty() ? "" : ", ") + ("LIN" + n) + " = ?, SOLD" + n + " = ?, PEN" + n + " = ?";
        params.emplace_back(net > 0 ? net : int64_t(0));
        params.emplace_back(net < 0 ? -net : int64_t(0));
        params.emplace_back(std::max<int64_t>(carried.penalties[size_t(k)], 0));
    }
    for (int i = 0; i < 7; ++i) {
        // The set is never empty by now, so each fee column is prefixed with a comma.
        set += ", LIN" + std::to_string(5 + i) + " = ?";
        params.emplace_back(carried.fees[size_t(i)]);
    }
    // The key is the last parameter. It follows the 19 SET values (4×3 group values plus 7 fees)
    // in the order of the placeholders.
    params.emplace_back(idgos);
    db.exec("UPDATE Pag8 SET " + set + " WHERE IDGOS = ?", params);
    return created;
}

} // namespace lirma::reg
