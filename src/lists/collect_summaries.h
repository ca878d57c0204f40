// The summaries of "Lista de incasat": "Rezumat" (arrears, current, credits and penalties per group and
// person type at today), "Pe conturi la 01.01." (opening balance per budget account), "Gradul de
// colectare impozite" (assessed, debited, reduced, discounted, collected) and "Plusuri pe conturi"
// (the credits of each taxpayer per account, written cell by cell).
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

// One line of "Rezumat" before it is summed: a group of one taxpayer.
struct SummaryPart {
    QString group;
    int64_t arrears = 0;
    int64_t current = 0;
    int64_t penalties = 0;
    bool yearly = false;
    // What the balance owes on the part; when it is not above 0 the current amount is a credit
    // ("Plusuri").
    int64_t owed() const { return arrears + current + penalties; }
};

// The parts of one taxpayer's balance: each yearly group with its debits folded in (a credit of the
// debits first pays the group's arrears), each levy, and the debits of a group without a SoldCalc row.
// For every part arrears + current + penalties - credit is what the balance owes on it.
std::vector<SummaryPart> SummaryPartsOf(const collections::Balance& balance);

struct SummaryOptions {
    QString village;    // " * indiferent *" or "" for every village
    QString personType; // "FIZICA", "JURIDICA" or ""
};

// "Rezumat": template "CenRes", one row per group and person type.
ListOutput ListaDeIncasatRezumat(core::Session& session, const SummaryOptions& options);
// "Pe conturi la 01.01." + year: template "ListaDeInc".
ListOutput ListaDeIncasatPeConturi(core::Session& session);
// "Gradul de colectare impozite": template "Grad".
ListOutput GradulDeColectare(core::Session& session);
// "Plusuri pe conturi": a workbook written cell by cell.
inline constexpr char kNoCreditRole[] = "Nu exista nici un ROL cu plusuri!";
ListOutput PlusuriPeConturi(core::Session& session);

} // namespace lirma::lists
