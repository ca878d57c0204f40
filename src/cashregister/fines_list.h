// "Lista amenzi / taxe": the debts of one fee group with a value, by village and role number, with the
// fines paid within 48 hours marked.
#pragma once

#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>

namespace lirma::cashregister {

inline constexpr char kFinesDialogTitle[] = "Lista Amenzi / Taxe";

// "Lista " + group, then ", persoana " + the person type in lower case when one is chosen.
QString FinesListTitle(const QString& group, const QString& personType);
// Whether a supporting document marks a fine paid within 48 hours ("48H" or "48 H" in any case).
bool PaidWithin48Hours(const QString& docjus);

// Fills the workbook "Amenzi1" with the Datorii.dbf rows of the group whose value (SUMA2 + RESTINI) is
// above 0, only those still to pay when `onlyWithBalance`, only the person type when one is given
// ("FIZICA" / "JURIDICA"; "" for any), "la data de " + `today`; saves it as "Rap" + N and opens it.
// The saved path; "" when nothing was saved (the user was told why).
QString ListaAmenziTaxe(storage::Database& db, const base::Folders& folders, const QString& group, bool onlyWithBalance,
                        const QString& personType, const QDate& today);

} // namespace lirma::cashregister
