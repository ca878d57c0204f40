// "Cladiri neevaluate": the non-residential buildings entered before the fiscal year whose valuation is
// older than its validity (5 years for natural persons, the administrator's EvalPJAni for legal ones),
// or that have no valuation date at all. Template "NeCladiri".
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

// Whether a building with valuation date `dataeval` (invalid: never valued) counts as not valued in
// `fiscalYear`, for a validity of `years`.
bool ValuationExpired(const QDate& dataeval, int fiscalYear, int years);

ListOutput CladiriNeevaluate(core::Session& session, bool naturalPersons);

} // namespace lirma::lists
