// The tax declarations ("Declaratie de impunere") of the taxpayers chosen in TSelROL, one RTF with
// one numbered statement per taxpayer that owes something this year. From the selection dialog and
// `lirma-cli declarations`.
#pragma once

#include "assessment/debt_rows.h"
#include "register/taxpayer_row.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::certificates {

struct DeclarationSelection {
    QString village; // "" : every village
    int64_t fromRol = 0, toRol = 0; // 0: no limit
    QString personType = QStringLiteral("FIZICA");
    bool byAddress = false;
    int64_t firstNumber = 1;
    int64_t idgos = 0; // one taxpayer only (the command line); 0: every one the rest selects
};
// The dialog's checks: the message, or nullopt.
std::optional<QString> CheckSelection(const DeclarationSelection& s);
// The chosen taxpayers in the order of the document.
std::vector<reg::Taxpayer> SelectTaxpayers(storage::Database& db, const DeclarationSelection& s);

struct DeclarationLine {
    QString label;
    int64_t amount = 0;
    QString deadline; // "dd.MM.yyyy" or "-"
    QString account;  // budget account, "-" when the group has none
};
// The statement's lines: each yearly group above 0 (above 50 lei in two instalments), then the levies
// of the year. `months`: "SalubTermen" (0: no deadline).
std::vector<DeclarationLine> DeclarationLines(storage::Database& db, const std::vector<assessment::SoldCalcRow>& soldCalc,
                                              const std::vector<assessment::DatoriiRow>& datorii, bool naturalPerson,
                                              int fiscalYear, int months);
// "SalubTermen" as a number of months; missing or not a number is stored as "1" and read as 1.
int LevyDeadlineMonths(core::Session& session);
// "[SCUT]": the largest exemption percentage, 0 when none is at least 1.
int64_t LargestExemption(const reg::Taxpayer& t);

struct DeclarationsResult {
    QString document;
    int statements = 0;
    int64_t lastNumber = 0;
};
// Writes the statements. nullopt when none could be made (the user was told why).
std::optional<DeclarationsResult> MakeDeclarations(core::Session& session, const DeclarationSelection& s);

} // namespace lirma::certificates
