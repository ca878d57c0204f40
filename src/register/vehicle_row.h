// AutoDet.dbf: its row type and how rows are read and written. The register owns the table; the
// other subsystems (the fiscal certificate, the tax sheets, the property export) read vehicles
// through ReadVehicles.
#pragma once

#include "platform/storage/storage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::reg {

// Dates are whole day numbers (days since 30.12.1899); below kFirstDay there is no date.
inline constexpr int64_t kFirstDay = 101;
// A vehicle is out of the records when its DataOut is above this.
inline constexpr int64_t kRemovedAfter = 1000;

// One row of AutoDet.dbf, column for column.
struct Vehicle {
    int64_t idgos = 0;
    int64_t iddeta = 0;
    QString nrDos, tipAuto, marca, combus;
    int64_t anulF = 0, capacit = 0, tonaj = 0;
    QString serie, serieM, obs;
    int64_t dataIn = 0, dataOut = 0;
    int64_t pvInNr = 0, pvOutNr = 0;
    int64_t dataDob = 0;
    QString actD, nrActD;
    int64_t dataInstr = 0;
    QString actV, nrActV, certRad;
    int64_t certRadD = 0;
    QString numeNou, judNou, locNou, adrNou;

    bool removed() const { return dataOut > kRemovedAfter; }
    // Still owned: no exit date at all (what the fiscal certificate lists).
    bool owned() const { return dataOut < 100; }
};

// Every column, in table order; the INSERT binds them in this order too.
inline constexpr const char* kVehicleColumns =
    "IDGOS, IDDETA, NrDos, TipAuto, Marca, Combus, AnulF, Capacit, Serie, SerieM, OBS, Tonaj, DataIn, DataOut, "
    "PVInNr, PVOutNr, DataDob, ActD, NrActD, DataInstr, ActV, NrActV, CertRad, CertRadD, NumeNou, JudNou, LocNou, "
    "AdrNou";

Vehicle VehicleFromRow(const std::vector<storage::Value>& row);
// The values of every column in kVehicleColumns order.
storage::Params VehicleParams(const Vehicle& v);

// The taxpayer's vehicles as the list shows them: still in the records first, then by entry,
// newest first ("ORDER BY DATAOUT, DATAIN DESC").
std::vector<Vehicle> ReadVehicles(storage::Database& db, int64_t idgos);
std::optional<Vehicle> ReadVehicle(storage::Database& db, int64_t iddeta);

// Writing (the caller holds the transaction).
void InsertVehicle(storage::Database& db, const Vehicle& v);
// Every column but the identifiers, by IDDETA; false when the row is gone.
bool UpdateVehicle(storage::Database& db, const Vehicle& v);
bool DeleteVehicle(storage::Database& db, int64_t iddeta);

// The distinct non-empty acquisition (ActD) or sale (ActV) deeds of every vehicle, sorted: the
// entries of the dialog's editable lists.
QStringList VehicleDeeds(storage::Database& db, bool sale);

} // namespace lirma::reg
