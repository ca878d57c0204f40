// "Situatia executarilor silite": the payment notices, summons (not cancelled) and garnishments of one
// person type registered in a period, one row per document, by taxpayer name.
#pragma once

#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>

namespace lirma::cashregister {

inline constexpr char kSitExecTitle[] = "Situatia executarilor silite";

// "in perioada " + first day + " - " + last day, both "dd.MM.yyyy".
QString EnforcementPeriodText(const QDate& from, const QDate& to);

// Fills the workbook "SitExec" for the period (both days included) and the person type ("FIZICA" or
// "JURIDICA"), saves it as "Rap" + N and opens it. `unitName` is the unit's name of the administrator
// settings. The saved path; "" when nothing was saved (the user was told why).
QString SituatiaExecutarilorSilite(storage::Database& db, const base::Folders& folders, const QString& unitName,
                                   const QDate& from, const QDate& to, const QString& personType);

} // namespace lirma::cashregister
