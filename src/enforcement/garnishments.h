// Garnishments ("Popriri") at a bank or an employer, from the same overdue lines as a summons at the
// day of issue, with their address document; and the stop of enforcement ("Sistare urmarire").
#pragma once

#include "enforcement/enforcement_rows.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

class BudgetAccounts;

inline constexpr char kBank[] = "BANCA";
inline constexpr char kEmployer[] = "ANGAJATOR";

// What the dialog "Titlu executoriu" collects.
struct GarnishmentInput {
    int64_t titleNumber = 0;
    QDate titleDate;
    QString party = QString::fromLatin1(kBank); // "BANCA" / "ANGAJATOR"
    QString name;                                // garnished party
    QString office;                              // its registered office
};

// "" when the input can be stored, else the problem (a title number below 1).
QString GarnishmentProblem(const GarnishmentInput& input);

// A line of the garnishment address: a summons line with its debit and treasury account.
struct GarnishmentLine {
    SomDetRow line;
    int64_t DEBIT = 0;
    QString CONTT;
};
std::vector<GarnishmentLine> GarnishmentLines(const std::vector<SomDetRow>& lines, bool naturalPerson,
                                              const BudgetAccounts& accounts);

struct StoredGarnishment {
    PopririRow row;
    std::vector<GarnishmentLine> lines;
    QString document; // "" when the document could not be written
};

// "Adauga Poprire": the overdue lines at the session's day; none: the refusal (nothing stored).
// Otherwise the row is stored (IDPOP drawn in its transaction), then logged, then the document is
// written from PopBanca2.rtf or PopAngaj2.rtf to `documentPath` (or a new "Pop" file of the program
// folder, opened when `open`).
struct GarnishmentResult {
    std::optional<StoredGarnishment> stored;
    QString refusal;
};
GarnishmentResult AddGarnishment(core::Session& session, int64_t idgos, const GarnishmentInput& input,
                                 const QString& documentPath = {}, bool open = false);
// The total overdue for a garnishment of the taxpayer at the session's day (0: nothing to garnish).
int64_t GarnishableTotal(core::Session& session, int64_t idgos);

// "Sterge Poprire": the row, then the log entry.
bool RemoveGarnishment(core::Session& session, const PopririRow& row);

// "Sistare urmarire": the document from Sistare.rtf (its number is only counted: the operator's key
// becomes number + 1). The path written, "" when none was.
QString StopOfEnforcement(core::Session& session, int64_t idgos, int64_t number, const QString& documentPath = {},
                          bool open = false);

} // namespace lirma::enforcement
