// "Situatie analitica conturi pe ROL": per taxpayer and group the balance at 1 January, the year's
// debit, what was collected and the final balance (collected = opening + debit - final). Template
// "SAnalitica".
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

// One row of the situation before it is summed per taxpayer and group.
struct AnalyticRow {
    int64_t idgos = 0;
    QString rol, numep, tip, cnp, sat, adresa, grupa;
    int64_t nrpers = 0;
    int64_t lr = 0, curent = 0, soldf = 0;
    int64_t incas() const { return lr + curent - soldf; }
};

// Every row: the yearly groups of SoldCalc, the other groups of Datorii, and a zero row per receipt
// line (a group that only has payments still shows; a payment without debit, whose taxpayer id is
// -1 or empty, keeps the taxpayer data of its own line). Rows without a role number are dropped.
std::vector<AnalyticRow> AnalyticRows(storage::Database& db);
// The groups the user may pick from, ordered.
QStringList AnalyticGroups(const std::vector<AnalyticRow>& rows);

// The list of the rows of `personType` ("" any) and `group` ("" any), summed per taxpayer and group,
// by village, type, name, role and group.
ListOutput SituatieAnalitica(core::Session& session, const std::vector<AnalyticRow>& rows, const QString& personType,
                             const QString& group);

} // namespace lirma::lists
