// Storing an allocated payment: the snapshots of every balance row it changes (so the operation
// can be cancelled), the new balances, the receipt lines and the log entry, all in one storage
// transaction. The rows the computation started from are read again inside that transaction;
// when another workstation changed them meanwhile nothing is stored and the caller recomputes.
#pragma once

#include "collections/allocation.h"
#include "collections/receipt_rows.h"
#include "collections/balance_store.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lirma::storage {
class Database;
}
namespace lirma::db {
class Counters;
class Settings;
} // namespace lirma::db
namespace lirma::core {
class ActivityLog;
class AdminValues;
} // namespace lirma::core

namespace lirma::collections {

struct NoDebitRequest;

// The document kinds of the confirmation dialog.
enum class DocumentKind {
    Receipt,      // "CHITANTA"
    Transfer,     // "VIRAMENT"
    Card,         // "CARD BANCAR"
    Portal,       // "PLATA ONLINE": the public payments portal
    PaymentOrder, // "Ordin de plata"
    Note,         // "Nota contabila"
};

QString DocumentKindName(DocumentKind kind);
// The series written on the lines of a transfer kind ("O.P.", "CARD BANCA", "ONLINE"); "" for the others.
QString TransferSeriesOf(DocumentKind kind);
std::optional<DocumentKind> DocumentKindFromName(const QString& name);
// The kinds the dialog offers for an operation, the first selected.
std::vector<DocumentKind> OfferedDocumentKinds(OperationKind kind);

// What the confirmation dialog holds when "&OPEREAZA" is pressed.
struct PaymentRequest {
    QDate documentDate; // "din data"
    DocumentKind document = DocumentKind::Receipt;
    int64_t typedNumber = 0; // "Nr." of a transfer, a payment order or a compensation note
    QString payer;           // "Cine plateste"
    QString user;            // login name: the settings section of SERIA and CHIT, INCANUME
    QString badge;           // the user's "Legitimatia"
};

enum class PaymentOutcome {
    Stored,
    Refused, // a check failed: `message` says which; nothing stored
    Changed, // the rows changed since the computation: nothing stored, recompute
};

// The entry of the receipt dialog a refusal is about, so the dialog can point at it.
enum class RefusedEntry {
    None,
    Number, // the typed document number
    Payer,  // "Cine plateste"
    Line,   // the line of group `refusedGroup`
    Date,   // "din data": outside the fiscal year of the database
    Holder, // "Titular" of a payment without debit
    Code,   // "C.N.P. / C.U.I." of a payment without debit
};

struct PaymentResult {
    PaymentOutcome outcome = PaymentOutcome::Refused;
    QString message;
    QString title;
    RefusedEntry refusedEntry = RefusedEntry::None;
    QString refusedGroup;
    int64_t IDANUL = 0;
    int64_t IDCHIT = 0;
    int64_t number = 0; // the number the document was stored with
    std::vector<StoredReceiptRow> rows;
};


class PaymentStore {
public:
    // Called at named steps inside the transaction ("snapshots", "balance", "receipt"); a throw
    // from it rolls everything back (fault injection in tests).
    using StepHook = std::function<void(const char* step)>;

    PaymentStore(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                 core::ActivityLog* log = nullptr);

    void setStepHook(StepHook hook) { hook_ = std::move(hook); }

    // The checks of "&OPEREAZA" in the dialog and the storing. `computed` is the CalcOm the
    // allocation ran over; `lines` the confirmed lines (final, merged). Throws
    // storage::StorageError or db::CounterError; then nothing was stored.
    PaymentResult Store(const CalcResult& computed, const Allocation& allocation, const std::vector<ReceiptLine>& lines,
                        const PaymentRequest& request, int fiscalYear = base::edition::FiscalYear);

    // "&Opereaza" of a payment without debit: its checks (CheckWithoutDebit), then every line
    // with the kind, series, number, date and payer of the request, no taxpayer (IDGOS -1) and no
    // operation (IDANUL -1). The receipt number is drawn here, under the counters' lock, with the
    // same duplicate check as a payment. Throws as Store.
    PaymentResult StoreWithoutDebit(const NoDebitRequest& request, int fiscalYear = base::edition::FiscalYear);

private:
    // The stored row of another receipt with this series and number ("" ROL for none).
    std::optional<QString> duplicateOf(const QString& series, int64_t number);
    void insertRow(const StoredReceiptRow& row);

    void step(const char* name)
    {
        if (hook_)
            hook_(name);
    }

    storage::Database& db_;
    db::Counters& counters_;
    const db::Settings& settings_;
    core::ActivityLog* log_;
    StepHook hook_;
};

// Budget classification codes by group for a person type (CodCL.dbf: CODCLF or CODCLJ).
QHash<QString, QString> ClassificationCodes(storage::Database& db, bool naturalPerson);

// What "&OPEREAZA" prepares from the typed amounts before the confirmation dialog: the same for
// the collections window and the command line.
struct PreparedPayment {
    Allocation allocation;
    std::vector<ReceiptLine> lines; // final, and merged but for a compensation note
    QString series;                 // the cashier's series
    int64_t receiptNumber = 0;      // the number the cashier's counter shows now
    QString payer;                  // the default "Cine plateste": the holder, as the field holds him
};

struct PaymentPreparation {
    std::optional<PreparedPayment> prepared;
    // Why there is nothing to confirm; `error` when the series or codes could not be read.
    QString title;
    QString message;
    bool error = false;
};

// Characters of "Cine plateste" (PLATNUME).
inline constexpr int kPayerWidth = 40;

// The allocation of the amounts typed in `typed` (ACHITAT of each row of the computed balance),
// the final lines with the cashier's series and next number, merged, and the default payer.
PaymentPreparation PreparePayment(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                                  const core::AdminValues& admin, const CalcResult& computed, const Balance& typed,
                                  const QDate& date, const QString& user, int fiscalYear = base::edition::FiscalYear);

// The amount typed in one row of a grid.
struct TypedAmount {
    enum class Table { Impozite, Taxe, Debite } table = Table::Impozite;
    int64_t id = 0; // IDRES, IDDAT or IDDEB
    int64_t amount = 0;
};

// The whole of "&OPEREAZA" without a window: CalcOm at `date`, the amounts typed (`all`: every
// row its total), the allocation, the final and merged lines, the checks and the storing. A
// refusal of the allocation comes back as Refused. nullopt when the taxpayer does not exist;
// std::invalid_argument when a typed row is not among the taxpayer's rows.
std::optional<PaymentResult> Pay(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                                 const core::AdminValues& admin, core::ActivityLog* log, int64_t idgos,
                                 const QDate& date, bool all, const std::vector<TypedAmount>& amounts,
                                 PaymentRequest request, int fiscalYear = base::edition::FiscalYear,
                                 PaymentStore::StepHook hook = {});

} // namespace lirma::collections
