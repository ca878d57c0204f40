// Summons and enforcement titles: the overdue lines of a taxpayer at a date, taken term by term
// from the balance of collections (its instalment split and penalties, so the lines of a group add
// up to what the collections window shows for the terms already passed), their registration in
// Somatii.dbf and SomDet.dbf, the title document, and the register's cancel and confirm.
#pragma once

#include "collections/balance.h"
#include "enforcement/enforcement_rows.h"
#include "register/taxpayer_row.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

class BudgetAccounts;

// The lines of a summons from a balance computed at `date` (IDSOM and IDGOS left 0). For each yearly
// group: its arrears with their accessories (dated 31 December of last year), then each instalment
// whose term has passed with its own penalty; for each levy with something to pay, one line of its
// amount. No line is negative.
std::vector<SomDetRow> SummonsLines(const collections::Balance& balance, const QDate& date, int fiscalYear);
int64_t LinesTotal(const std::vector<SomDetRow>& lines);

// The balance of the collections window at `date` (no later than 31 December of the fiscal year).
collections::Balance SummonsBalance(core::Session& session, const reg::Taxpayer& taxpayer, const QDate& date);

// A summons of the taxpayer that blocks a new one: confirmed and not cancelled.
std::optional<SomatiiRow> BlockingSummons(storage::Database& db, int64_t idgos);

struct SummonsPlan {
    std::optional<reg::Taxpayer> taxpayer;
    std::vector<SomDetRow> lines;
    int64_t total = 0;
    QString refusal; // why no summons can be issued ("" when it can)
};

// What "Adauga Somatia" would issue at `date`: refused when the taxpayer is unknown, has a blocking
// summons or owes nothing overdue. Nothing is written and the user is told nothing.
SummonsPlan PrepareSummons(core::Session& session, int64_t idgos, const QDate& date);

struct IssuedSummons {
    SomatiiRow row;
    std::vector<SomDetRow> lines;
    QString document; // the title written, "" when it could not be
};

// Registers the plan with `number` and `date`: the Titlu template is checked first (missing: the user
// is told and nothing is stored), IDSOM is drawn in the transaction that stores the summons and its
// lines, NRSOM becomes number + 1, the action is logged and the title is written (to `titlePath`, or a
// new "SomTit" file of the program folder, opened when `open`). Throws on a storage or counter error.
std::optional<IssuedSummons> StoreSummons(core::Session& session, const SummonsPlan& plan, int64_t number,
                                          const QDate& date, const QString& titlePath = {}, bool open = false);

// The title document of a stored summons; the path written, "" when none was.
QString PrintTitle(core::Session& session, int64_t idsom, const QString& titlePath = {}, bool open = false);

// "Sterge Somatia": the summons with its lines, and the log entry.
bool RemoveSummons(core::Session& session, const SomatiiRow& row);

// The reason as stored: trimmed, runs of spaces as one, cut to its column.
QString CleanReason(const QString& typed, int width);
// "Anuleaza": "" when done, else the problem to show.
QString CancelSummons(core::Session& session, int64_t idsom, const QString& reason);
// "Confirmare": `mode` "POSTA" or "INTERNET"; "" when done, else the problem to show.
QString ConfirmSummons(core::Session& session, int64_t idsom, const QDate& date, const QString& mode);
// The reasons already used, for the cancel dialog's list.
QStringList UsedReasons(storage::Database& db);

// The summons register's rows ("Evidenta centralizata"): all summons with the taxpayer's village.
struct RegisterRow {
    SomatiiRow summons;
    QString village;
};
std::vector<RegisterRow> SummonsRegister(storage::Database& db);

} // namespace lirma::enforcement
