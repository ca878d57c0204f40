// The collection summaries of the cash register: the stored documents of a period (Chitante.dbf) totalled
// by account, by cashier and by receipt; and the arrears collected ("Incasari Ramasite").
#pragma once

#include "collections/receipt_rows.h"
#include "lists/list_common.h"

#include <optional>

namespace lirma::core {
struct CurrentUserInfo;
}

namespace lirma::lists {

// The documents a summary counts.
struct PeriodScope {
    QDate from, to;
    bool transfers = false;         // "Inclusiv platile prin virament": documents "V" too
    std::optional<QString> cashier; // only this cashier's documents (INCANUME); nullopt: all
};

// A cashier ("CASIER", or a user of unknown rank) sees only his own documents; the administrator and
// the operators see the cashier chosen in the register's "Operator" list, or every one for
// " * indiferent *" (or nothing chosen).
std::optional<QString> CashierScope(const core::CurrentUserInfo& user, const QString& chosenOperator);

// The lines of the period: types "C" and "O", "V" with the transfer option; in the cashier scope.
std::vector<collections::StoredReceiptRow> PeriodLines(storage::Database& db, const PeriodScope& scope);

// "in perioada " + from + " - " + to.
QString PeriodText(const PeriodScope& scope);

// "Conturi - Totaluri": per account, template "ModConTot" (every cashier).
ListOutput ConturiTotaluri(core::Session& session, const PeriodScope& scope);
// "Conturi - Incasatori total": per group, account, person type and cashier, template "CCI" (every
// cashier, no transfers).
ListOutput ConturiIncasatori(core::Session& session, const PeriodScope& scope);
// "Chitante - Incasator": the receipts issued, with their totals, written cell by cell ("ListaC").
ListOutput ChitanteIncasator(core::Session& session, const PeriodScope& scope);
// "Incasari Ramasite": the lines that collected arrears or their penalties, template "ChitRam"
// (compensation notes on the second sheet).
ListOutput IncasariRamasite(core::Session& session, const PeriodScope& scope);

} // namespace lirma::lists
