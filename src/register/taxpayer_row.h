// Gospodar.dbf: its row type and how a whole row is read. The register owns the table; the
// other subsystems read a taxpayer through ReadTaxpayer.
#pragma once

#include "platform/storage/storage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::reg {

// One row of Gospodar.dbf. The list holds the columns of the grid only (heirs, remarks,
// NOTAX and INDOP are empty there, `detailed` false); Fetch gives the whole row.
struct Taxpayer {
    int64_t idgos = 0;
    QString satul, rol, numep, cnp, strada, adresa, most;
    int64_t nrpers = 0;
    QString tip;
    int64_t scclad = 0, sccc = 0, scti = 0, scauto = 0, scte = 0;
    QString obs, obs2, notax, indop;
    bool detailed = false;

    // OBS followed by OBS2, as the remark was typed.
    QString remarks() const;
    bool naturalPerson() const { return tip == QLatin1String("FIZICA"); }
    // The one no-penalty rule of a taxpayer, for the balance and the payment alike.
    bool noPenalties() const { return notax == QLatin1String("DA"); }
};

// The columns of the register's grid, and the long texts read only for one taxpayer.
inline constexpr const char* kTaxpayerListColumns =
    "IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, NRPERS, TIP, SCCLAD, SCCC, SCTI, SCAUTO, SCTE";
inline constexpr const char* kTaxpayerDetailColumns = ", MOST, OBS, OBS2, NOTAX, INDOP";

// A row selected with the list columns, or the list and detail columns (then `detailed`).
Taxpayer TaxpayerFromRow(const std::vector<storage::Value>& row);
// The whole row of one taxpayer; nullopt when there is none.
std::optional<Taxpayer> ReadTaxpayer(storage::Database& db, int64_t idgos);
// The whole rows of a village's taxpayers (SATUL equal to `village`), in the order of IDGOS.
std::vector<Taxpayer> ReadVillageTaxpayers(storage::Database& db, const QString& village);

} // namespace lirma::reg
