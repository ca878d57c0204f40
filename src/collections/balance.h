// What one taxpayer owes at a calculation date: arrears, penalties, the current year's amount and
// the early-payment discount of every yearly tax group, levy and debit. Pure: the rows come in as
// values and the three work-table row sets come out, so the collections window, the payment, the
// notices and the new-year import all run this same code.
#pragma once

#include "assessment/debt_rows.h"
#include "platform/base/edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lirma::collections {

// The four yearly tax groups whose balances live in SoldCalc.dbf.
const QStringList& YearlyTaxGroups();
bool IsYearlyTaxGroup(const QString& grupa);

// Debit categories that carry late-payment penalties: "Cumparare", "Majorare", "Taxa".
bool DebitCategoryCarriesPenalty(const QString& categ);

// The rows of the assessment's tables.
using assessment::DatoriiRow;
using assessment::DebitRow;
using assessment::SoldCalcRow;

// How a yearly group's penalties and current amount split by term, as the balance counted them:
// the summons lists each term on its own line and must add up to the balance.
struct TermParts {
    int64_t arrearsPenalty = 0; // new penalty on the arrears, from 31 December of last year
    int64_t carriedPenalty = 0; // MAJOR as it counts (0 for a no-penalty taxpayer)
    int64_t due1 = 0, due2 = 0; // unpaid instalments once the credit left for the year paid them
    int64_t penalty1 = 0, penalty2 = 0;
};

// A row of the Impozite work table: the SoldCalc row and what is due on it.
struct ImpoziteRow : SoldCalcRow {
    int64_t CUR1 = 0;    // current amount to pay
    int64_t RAM1 = 0;    // arrears net of credit (negative: a credit without arrears)
    int64_t MAJOR1 = 0;  // all penalties, new and carried
    int64_t RED1 = 0;    // discount granted now
    int64_t SCUT1 = 0;   // exempted amount
    int64_t DEPLATA = 0; // total to pay
    int64_t ACHITAT = 0; // typed by the cashier
    TermParts parts;     // MAJOR1 = arrearsPenalty + carriedPenalty + penalty1 + penalty2
};

// A row of the Taxe work table.
struct TaxeRow : DatoriiRow {
    int64_t CUR1 = 0;
    int64_t REST1 = 0;
    int64_t DEPLATA = 0;
    int64_t ACHITAT = 0;
};

// A row of the Debite work table.
struct DebiteRow : DebitRow {
    int64_t MAJOR = 0; // penalty
    int64_t DEPLATA = 0;
    int64_t ACHITAT = 0;
};

// The two halves of a yearly tax and the unpaid part of each. From 50 lei on the tax is paid in
// two instalments (the second takes the odd leu) and what is unpaid is counted against the second
// first; under 50 lei all of it is due at the first term.
struct Instalments {
    int64_t unpaid1 = 0;
    int64_t unpaid2 = 0;
};
Instalments SplitInstalments(int64_t suma, int64_t rest);

struct BalanceOptions {
    bool naturalPerson = true;         // TIP "FIZICA"
    bool noPenalties = false;          // the taxpayer's NOTAX is "DA"
    bool discounts = true;             // false: every group's REDUC counts as 0 (notices)
    bool discountUnder50 = false;      // BONIF50
    bool discountLegalPersons = false; // REDUCERE_JURIDICE
    int fiscalYear = base::edition::FiscalYear;
};

// The taxpayer's rows as read, in table order.
struct BalanceInput {
    std::vector<SoldCalcRow> soldCalc;
    std::vector<DatoriiRow> datorii;
    std::vector<DebitRow> debit;
    // Groups whose discount is already on a receipt of this year (the discount history).
    QStringList discountedGroups;
};

struct Balance {
    std::vector<ImpoziteRow> impozite; // every SoldCalc row
    std::vector<TaxeRow> taxe;         // levies with something due or overpaid
    std::vector<DebiteRow> debite;     // debits with SUMAC not 0
    int64_t total = 0;                 // sum of DEPLATA
};

// The balance at calculation date `date` (a date after the fiscal year counts as 31 December of
// it for penalties). ACHITAT starts at 0 everywhere.
Balance ComputeBalance(const BalanceInput& input, const QDate& date, const BalanceOptions& options);

// "Valoare chitanta": the sum of ACHITAT over the three row sets.
int64_t ReceiptValue(const Balance& balance);
// The arrears of a yearly group as the balance shows them (RAM1): previous years' arrears net of
// the group's credit; negative for a credit without arrears.
int64_t GroupArrears(int64_t dator, int64_t depoz);
// Whether a levy row shows in the balance: not a yearly group, and something in it.
bool LevyShown(const QString& grupa, int64_t suma, int64_t rest, int64_t reduc);

// The arrears of the debtor list ("Restanta"): positive RAM1 plus positive REST1. One definition
// for the list as prepared and as refreshed when a collections window closes:
// SearchListDebt(ComputeBalance(input, ...)) == ListArrears(input) for any date.
int64_t SearchListDebt(const Balance& balance);
class ListArrearsSum {
public:
    void addGroup(int64_t dator, int64_t depoz);
    void addLevy(const QString& grupa, int64_t suma, int64_t rest, int64_t reduc);
    int64_t total() const { return total_; }

private:
    int64_t total_ = 0;
};
int64_t ListArrears(const BalanceInput& input);

// The calculation date the window opens with: today, or 31 December of the fiscal year when
// today is later or unknown. It is also the latest date the window accepts.
QDate DefaultCalculationDate(const QDate& today, int fiscalYear = base::edition::FiscalYear);
QDate LatestCalculationDate(int fiscalYear = base::edition::FiscalYear);

// Double-click on a row: the total to pay, or 0 when the row already holds it.
int64_t ToggledAmount(int64_t achitat, int64_t deplata);
// A typed amount as stored in the Impozite and Debite grids: a negative amount lower than the
// row's total becomes the total. (The Taxe grid keeps what was typed.)
int64_t StoredTaxOrDebitAmount(int64_t typed, int64_t deplata);

} // namespace lirma::collections
