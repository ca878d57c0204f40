// The debit receipt confirmations (CONFIRM.dbf, owned here) without any window: the register's rows
// and its search, the account lines of the add dialog, the dialog's checks, adding under the two
// counters, deleting only the last row shown, the next number, and the printed confirmation.
#pragma once

#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}
namespace lirma::db {
class Counters;
}

namespace lirma::certificates {

// One row of CONFIRM.dbf.
struct ConfirmRow {
    int64_t idconf = 0, idgos = 0, nrconf = 0;
    QDate dataconf;
    int64_t bordnr = 0;
    QDate bordata;
    QString rol, codcl, numedest, adrdest, locdest;
    int64_t adrnr = 0;
    QDate adrdata;
    int64_t suma = 0;
    QString natcl, numep, strada, adresa, satul;
};

// The register's search: the role exactly, the name as a prefix; empty texts do not filter.
struct ConfirmFilter {
    QString rol;
    QString name;
};
// The rows ordered by DATACONF, NRCONF, filtered. The typed texts are bound, never pasted.
std::vector<ConfirmRow> ReadConfirmations(storage::Database& db, const ConfirmFilter& filter = {});

// "Cod clasificare": for every group of CODCL.dbf "GRUPA  >> PF >>  CODCLF", and also
// "GRUPA  >> PJ >>  CODCLJ" when the legal persons' account differs.
QStringList AccountLines(storage::Database& db);
// The nature (text before "  >> P") and the account (after the marker, trimmed) of a line.
struct Account {
    QString nature;
    QString code;
};
Account SplitAccountLine(const QString& line);

// The add dialog's values. Amounts and numbers as typed.
struct ConfirmationInput {
    QString village;
    int64_t idgos = 0; // 0: no taxpayer chosen
    QString amount, dispatchNumber, letterNumber;
    QDate date, dispatchDate, letterDate;
    QString accountLine;
    QString senderName, senderPlace, senderAddress;
};
// The checks in order; cleans the sender's texts. The message, or nullopt when accepted.
std::optional<QString> CheckConfirmation(storage::Database& db, ConfirmationInput& input);

class Confirmations {
public:
    explicit Confirmations(core::Session& session);

    // The number the next confirmation takes ("CONFNR").
    QString NextNumber() const;
    // "Stabileste numarul Confirmarii": a number of at least 1 becomes the next one. The refusal's
    // message, or nullopt when stored.
    std::optional<QString> SetNextNumber(const QString& typed);

    // Checks, then inserts under new IDCONF and NRCONF drawn inside the transaction. The IDCONF,
    // or nullopt with `problem` set.
    std::optional<int64_t> Add(ConfirmationInput input, QString* problem = nullptr);

    enum class DeleteOutcome { Deleted, NotLast, Declined, Missing };
    // Deletes the row when it is the last of `shown` (the register's rows as shown) and the user agrees.
    DeleteOutcome Delete(int64_t idconf, const std::vector<ConfirmRow>& shown);

    // ConfirmareD.rtf of the data folder filled for the row, written to a new "Confirm" file of the
    // program folder. "" when not made (a missing template is told to the user).
    QString Print(const ConfirmRow& row);

private:
    core::Session& session_;
};

} // namespace lirma::certificates
