// The taxpayers a register or list runs over: a village, a person type and a range of role
// numbers, as the ROL dialog chose them. Role numbers that are not numbers are always taken, and
// come first in their village (they have no place among the numbers).
#pragma once

#include "register/taxpayer_row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::reg {

struct TaxpayerRange {
    QString village;    // "" for every village
    QString personType; // "" for any, otherwise "FIZICA" or "JURIDICA"
    int64_t from = 0;   // the range applies when from + to > 0
    int64_t to = 0;
};

// The role number as a number; nullopt when it is not one (blank, letters).
std::optional<double> RoleNumber(const QString& rol);
// Whether a taxpayer's role number passes the range (always, when none is set).
bool InRoleRange(const QString& rol, const TaxpayerRange& range);

// The list columns of the chosen taxpayers, ordered by village, then role number.
std::vector<Taxpayer> SelectTaxpayers(storage::Database& db, const TaxpayerRange& range);

} // namespace lirma::reg
