// The lists of the vehicle records: the 155 vehicle types (their position, from 1, identifies a
// type in the property export), the fuels and the makes offered. Defined once here; the vehicle
// dialog, the fiscal certificate and the export read them.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::reg {

// "Tip Auto", in order; the texts are stored in AutoDet.dbf exactly (double spaces included).
const QStringList& VehicleTypes();
inline constexpr int kVehicleTypeCount = 155;
// The position (1..155) of a stored type text, 0 when it is none of the list.
int VehicleTypePosition(const QString& type);

// "Combustibil": "-" (none chosen) first.
const QStringList& VehicleFuels();
inline QString NoFuel() { return QStringLiteral("-"); }

// "Marca": the makes offered (free text is allowed too).
const QStringList& VehicleMakes();

} // namespace lirma::reg
