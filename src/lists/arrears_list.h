// "Lista cu Ramasite", "Lista cu Plusuri" and "Lista Ramasite - Adresa": what each taxpayer carried into
// the year, per tax group, from the opening balance (SoldCalc's first carried amounts and the levies
// dated up to 1 January), on the template "ModelRam".
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

// One group of a taxpayer's opening balance: A = DATORI - DEPOZI (a levy: its RESTINI) and the
// carried penalties MAJORI (0 for a levy).
struct OpeningPart {
    QString group;
    int64_t amount = 0;
    int64_t penalties = 0;
    bool yearly = false;
};

struct OpeningBalance {
    std::vector<OpeningPart> parts; // SoldCalc rows first, then the levies
    bool hasArrears = false;        // a group owes, or carries penalties
    bool hasCredit = false;         // a group holds a credit
};

// The opening balance of one taxpayer at 1 January of `fiscalYear`.
OpeningBalance OpeningBalanceOf(const collections::BalanceInput& input, int fiscalYear);

enum class ArrearsKind { Arrears, Credits };

struct ArrearsOptions {
    TaxpayerFilter filter;
    ArrearsKind kind = ArrearsKind::Arrears;
    bool excludeEmpty = false;  // "Excludem ROL-urile fara Ramasite" / "... fara Plusuri"
    bool byVillage = false;     // "Ordonare dupa adresa": by village, then role
    bool addressGroups = false; // "Lista Ramasite - Adresa": sorted by address, a total per address
    QString villageText;        // the village list's text, for "#LOCALIT"
};

inline constexpr char kArrearsNoRole[] = "Nu exista nici un ROL in intervalul specificat!";

// "ramasite" or "plusuri".
QString ArrearsKindWord(ArrearsKind kind);

// Produces the list into "Rap" + N of the program folder (and opens it). An empty selection tells
// the user and saves nothing.
ListOutput ListaRamasite(core::Session& session, const ArrearsOptions& options);

} // namespace lirma::lists
