// "Lista de incasat" > "Detaliata": what each taxpayer owes at the calculation date, per yearly tax
// group (arrears and current, debit and penalties) and per levy, from the balance the payment notices
// compute; a second sheet keeps the arrears only. Template "DeIncasat".
#pragma once

#include "lists/list_common.h"

#include <array>

namespace lirma::lists {

struct CollectOptions {
    TaxpayerFilter filter;  // village (or " * indiferent *"), person type, operator
    QString operatorText;   // the operator choice as shown ("* TOATE *", "* LIPSA *", a name)
    QDate date;             // the calculation date
    bool band = false;      // keep only the rows whose total lies in [bandFrom, bandTo]
    int64_t bandFrom = 0;
    int64_t bandTo = 0;
    bool includeCredits = false; // "Include si plusurile"
    bool includeZero = false;    // "Include si gospodariile fara debite"
};

inline constexpr char kCollectTitle[] = "Lista de incasat";

// One taxpayer's amounts: per yearly group (in the template's order) five amounts, per levy group
// (arrears, current, penalties), and the total to pay.
struct CollectLine {
    const reg::Taxpayer* taxpayer = nullptr;
    struct Yearly {
        int64_t arrears = 0, arrearsPenalties = 0, current = 0, currentPenalties = 0;
        int64_t total() const { return arrears + arrearsPenalties + current + currentPenalties; }
    };
    struct Levy {
        int64_t arrears = 0, current = 0, penalties = 0;
        int64_t total() const { return arrears + current + penalties; }
    };
    std::array<Yearly, 4> yearly;
    std::vector<std::pair<QString, Levy>> levies; // in the order met
    int64_t total = 0;
    Levy& levy(const QString& group);
};

// The line of one taxpayer from his balance at the list's date (the balance's total is the line's).
CollectLine CollectLineOf(const collections::Balance& balance, int fiscalYear);

// The template's yearly groups in column order: "Impozit pe cladiri", "... intravilan",
// "... extravilan", "... mijloace de transport"; -1 for any other group.
int CollectYearlyIndex(const QString& group);

ListOutput ListaDeIncasatDetaliata(core::Session& session, const CollectOptions& options);

} // namespace lirma::lists
