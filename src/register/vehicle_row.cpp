/*
 * Maps AutoDet vehicle rows to Vehicle values and back, and reads, inserts, updates and deletes
 * them by IDDETA, or lists them by IDGOS. VehicleFromRow and VehicleParams both follow the
 * 28-column order of kVehicleColumns, which every SELECT and the INSERT here use. A column added
 * there must therefore be added at the same position in both functions. The update reuses
 * VehicleParams after dropping the two key values. VehicleDeeds gives the distinct deed texts
 * already stored.
 */
#include "register/vehicle_row.h"

#include "platform/storage/qt_values.h"

#include <QStringList>

namespace lirma::reg {

using storage::TextOf;
using storage::TextValue;
using storage::Value;
using storage::WholeOf;

// Reads by position, so the row must hold at least 28 values in kVehicleColumns order. Index 0 is
// IDGOS and index 1 is IDDETA.
Vehicle VehicleFromRow(const std::vector<Value>& r)
{
    Vehicle v;
    v.idgos = WholeOf(r[0]);
    v.iddeta = WholeOf(r[1]);
    v.nrDos = TextOf(r[2]);
    v.tipAuto = TextOf(r[3]);
    v.marca = TextOf(r[4]);
    v.combus = TextOf(r[5]);
    v.anulF = WholeOf(r[6]);
    v.capacit = WholeOf(r[7]);
    v.serie = TextOf(r[8]);
    v.serieM = TextOf(r[9]);
    v.obs = TextOf(r[10]);
    v.tonaj = WholeOf(r[11]);
    v.dataIn = WholeOf(r[12]);
    v.dataOut = WholeOf(r[13]);
    v.pvInNr = WholeOf(r[14]);
    v.pvOutNr = WholeOf(r[15]);
    v.dataDob = WholeOf(r[16]);
    v.actD = TextOf(r[17]);
    v.nrActD = TextOf(r[18]);
    v.dataInstr = WholeOf(r[19]);
    v.actV = TextOf(r[20]);
    v.nrActV = TextOf(r[21]);
    v.certRad = TextOf(r[22]);
    v.certRadD = WholeOf(r[23]);
    v.numeNou = TextOf(r[24]);
    v.judNou = TextOf(r[25]);
    v.locNou = TextOf(r[26]);
    v.adrNou = TextOf(r[27]);
    return v;
}

// Produces the same 28 values in the same order as VehicleFromRow reads them, keys first. Texts
// are wrapped with TextValue and numbers are passed as they are.
storage::Params VehicleParams(const Vehicle& v)
{
    return {v.idgos,           v.iddeta,          TextValue(v.nrDos),  TextValue(v.tipAuto), TextValue(v.marca),
            TextValue(v.combus), v.anulF,          v.capacit,           TextValue(v.serie),   TextValue(v.serieM),
            TextValue(v.obs),    v.tonaj,          v.dataIn,            v.dataOut,            v.pvInNr,
            v.pvOutNr,           v.dataDob,        TextValue(v.actD),   TextValue(v.nrActD),  v.dataInstr,
            TextValue(v.actV),   TextValue(v.nrActV), TextValue(v.certRad), v.certRadD,       TextValue(v.numeNou),
            TextValue(v.judNou), TextValue(v.locNou), TextValue(v.adrNou)};
}

std::vector<Vehicle> ReadVehicles(storage::Database& db, int64_t idgos)
{
    // A blank day number reads as NULL: it sorts as 0, with the vehicles still in the records.
    const storage::ResultSet rs =
        db.query(std::string("SELECT ") + kVehicleColumns +
                     " FROM AutoDet WHERE IDGOS = ? ORDER BY COALESCE(DataOut, 0), COALESCE(DataIn, 0) DESC, IDDETA",
                 {idgos});
    std::vector<Vehicle> out;
    // Reserving up front avoids regrowth, since every result row becomes exactly one Vehicle.
    out.reserve(rs.size());
    for (const auto& row : rs.rows)
        out.push_back(VehicleFromRow(row));
    return out;
}

std::optional<Vehicle> ReadVehicle(storage::Database& db, int64_t iddeta)
{
    const storage::ResultSet rs =
        db.query(std::string("SELECT ") + kVehicleColumns + " FROM AutoDet WHERE IDDETA = ?", {iddeta});
    // An unknown IDDETA gives nullopt. Only the first row is used.
    if (rs.empty())
        return std::nullopt;
    return VehicleFromRow(rs.rows[0]);
}

void InsertVehicle(storage::Database& db, const Vehicle& v)
{
    std::string marks;
    // Builds 28 placeholders, "?, ?, ..., ?", one per value from VehicleParams. This count must
    // stay equal to the column count.
    for (int i = 0; i < 28; ++i)
        marks += i ? ", ?" : "?";
    db.exec(std::string("INSERT INTO AutoDet (") + kVehicleColumns + ") VALUES (" + marks + ")", VehicleParams(v));
}

bool UpdateVehicle(storage::Database& db, const Vehicle& v)
{
    storage::Params p = VehicleParams(v);
    // Drops IDGOS and IDDETA, leaving the 26 values in SET order. IDGOS is never rewritten here,
    // so an update cannot move a vehicle to another taxpayer.
    p.erase(p.begin(), p.begin() + 2);
    // IDDETA goes last to fill the WHERE placeholder, for 27 parameters in all.
    p.push_back(v.iddeta);
    // True only when some row changed. A missing IDDETA gives false.
    return db.exec("UPDATE AutoDet SET NrDos = ?, TipAuto = ?, Marca = ?, Combus = ?, AnulF = ?, Capacit = ?, "
                   "Serie = ?, SerieM = ?, OBS = ?, Tonaj = ?, DataIn = ?, DataOut = ?, PVInNr = ?, PVOutNr = ?, "
                   "DataDob = ?, ActD = ?, NrActD = ?, DataInstr = ?, ActV = ?, NrActV = ?, CertRad = ?, "
                   "CertRadD = ?, NumeNou = ?, JudNou = ?, LocNou = ?, AdrNou = ? WHERE IDDETA = ?",
                   p) > 0;
}

bool DeleteVehicle(storage::Database& db, int64_t iddeta)
{
    return db.exec("DELETE FROM AutoDet WHERE IDDETA = ?", {iddeta}) > 0;
}

QStringList VehicleDeeds(storage::Database& db, bool sale)
{
    // The sale flag chooses ActV texts, otherwise ActD texts. Rows with an empty or NULL deed are
    // left out, and each distinct text appears once, sorted.
    const storage::ResultSet rs = db.query(sale ? "SELECT DISTINCT ActV FROM AutoDet WHERE ActV <> '' ORDER BY ActV"
                                                : "SELECT DISTINCT ActD FROM AutoDet WHERE ActD <> '' ORDER BY ActD");
    QStringList out;
    for (const auto& row : rs.rows)
        out << TextOf(row[0]);
    return out;
}

} // namespace lirma::reg
