// The vehicle records of a taxpayer without any window: the dialog's values and checks, adding,
// modifying and removing a vehicle (never by a cashier), and the entry and removal reports. The
// list window (TDetAutoF), its dialog (TDetaliiAutoF) and `lirma-cli vehicles` call these.
#pragma once

#include "register/vehicle_row.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::reg {

// The dialog's fields a check can point at.
enum class VehicleField {
    NrDos,
    TipAuto,
    Marca,
    Combus,
    AnulF,
    Capacit,
    Tonaj,
    Serie,
    SerieM,
    Obs,
    PVInNr,
    DataIn,
    DataDob,
    ActDob,
    NrActD,
    PVOutNr,
    DataOut,
    DataInstr,
    ActV,
    NrActV,
    CertRad,
    CertRadD,
    NumeNou,
    JudNou,
    LocNou,
    AdrNou,
};

// The dialog's values. Numbers are kept as typed, so that the checks see what was typed.
struct VehicleInput {
    QString nrDos = QStringLiteral("0");
    int type = 1;                         // position in VehicleTypes(), 0: none chosen
    QString marca = QStringLiteral("ACURA");
    QString combus;                       // "" : none chosen
    QString anulF = QStringLiteral("0");
    QString capacit = QStringLiteral("0"); // cmc
    QString tonaj = QStringLiteral("0");   // tonnes
    QString serie, serieM, obs;
    QString pvInNr;
    QDate dataIn, dataDob;
    QString actD, nrActD;
    bool removed = false; // "Scoasa din evidenta cu P.V. nr."
    QString pvOutNr;
    QDate dataOut, dataInstr;
    QString actV, nrActV, certRad;
    QDate certRadD;
    QString numeNou, judNou, locNou, adrNou;
};

struct VehicleProblem {
    VehicleField field = VehicleField::TipAuto;
    QString message;
};

// The reset values: every date `today`.
VehicleInput DefaultVehicleInput(const QDate& today);
// The values of a stored vehicle over the reset values; the removal fields only when it is removed.
VehicleInput InputFromVehicle(const Vehicle& v, const QDate& today);

// The checks of "Memoreaza" in order, with `input` cleaned as it is stored (texts without extra
// spaces and upper case where the field is; no fuel becomes "-"). nullopt when it is accepted.
std::optional<VehicleProblem> ValidateVehicle(VehicleInput& input, const QDate& today);

// The row a validated input is stored as. Capacity and tonnage are rounded half away from zero to
// whole units (the columns keep no decimals); dates become day numbers; without the removal box
// every removal column is empty.
Vehicle VehicleFromInput(const VehicleInput& input, int64_t idgos, int64_t iddeta);

// A day number as the list and the reports show it: "dd.MM.yyyy", or "-" below kFirstDay.
QString DayText(int64_t day);

class Vehicles {
public:
    explicit Vehicles(core::Session& session);

    // Whether the current user may change vehicle records: everyone but a cashier.
    bool editable() const;

    std::vector<Vehicle> List(int64_t idgos);

    enum class Outcome {
        Done,
        NotAllowed, // a cashier: nothing written
        Refused,    // a check failed: the problem says which
        Missing,    // the vehicle is no longer stored
    };
    // Checks, then inserts under a new IDDETA drawn inside the transaction.
    Outcome Add(int64_t idgos, VehicleInput& input, VehicleProblem* problem = nullptr, int64_t* iddeta = nullptr);
    // Checks, then rewrites the vehicle's columns (unticking removal takes it back into the records).
    Outcome Modify(int64_t iddeta, VehicleInput& input, VehicleProblem* problem = nullptr);
    // Logs "Stergere Auto Dosar nr." + NrDos under the role `rol`, then deletes the row.
    Outcome Remove(int64_t iddeta, const QString& rol);

private:
    core::Session& session_;
};

enum class VehicleReport { Entry, Removal };

// The report of one vehicle (PVAutoIn.rtf or PVAutoOut.rtf of the data folder, filled in record mode)
// written to a new file of the temporary folder. "" when it was not made: a missing template is told
// to the user by its name.
QString MakeVehicleReport(core::Session& session, const Vehicle& vehicle, VehicleReport kind);
// The template's file name: "PVAutoIn.rtf" or "PVAutoOut.rtf".
QString VehicleReportTemplate(VehicleReport kind);

} // namespace lirma::reg
