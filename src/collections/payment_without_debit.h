// Payments without debit: money taken with no debt on record (a fee paid on the spot, a fine paid
// at once, a sum for somebody outside the register). Up to eight free lines, each an amount on a
// budget account, stored in Chitante.dbf with no taxpayer (IDGOS -1) and no operation (IDANUL -1),
// through PaymentStore like every payment. The window TFFaraDebit and `lirma-cli pay-nodebit` both
// use it.
#pragma once

#include "collections/payment_store.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::db {
class Counters;
class Settings;
} // namespace lirma::db

namespace lirma::collections {

// "Tipul operatiunii".
enum class NoDebitKind {
    Cash,     // "INCASARE NUMERAR": a receipt, the cashier's series and next number
    Transfer, // "INCASARE PRIN VIRAMENT": the number typed
    Payment,  // "PLATA": the next number of the counter OP unless another is typed
};
inline constexpr NoDebitKind kNoDebitKinds[] = {NoDebitKind::Cash, NoDebitKind::Transfer, NoDebitKind::Payment};
QString NoDebitKindName(NoDebitKind kind);
std::optional<NoDebitKind> NoDebitKindFromName(const QString& name);
// The line type TIP: "C", "V", "O".
QString NoDebitLineType(NoDebitKind kind);
std::optional<NoDebitKind> NoDebitKindFromType(const QString& type);
// The label of the series and number: "Chitanta seria", "Ordin de plata", "O.P. seria".
QString NoDebitNumberLabel(NoDebitKind kind);

inline constexpr int kMaxNoDebitLines = 8;

// One line of the document: "Contul" (a levy group), "Detalii" and the amount.
struct NoDebitLine {
    QString GRUPA;
    QString DENUM;
    int64_t amount = 0;
};

// What the window shows when "&Opereaza" is pressed.
struct NoDebitRequest {
    NoDebitKind kind = NoDebitKind::Cash;
    QDate date;                // "din data"
    int64_t typedNumber = 0;   // "Nr.": required for a transfer; for "PLATA" 0 takes the counter's
    QString holder;            // "Titular"
    QString code;              // "C.N.P. / C.F.": a personal code or a fiscal code, or empty
    QString street;            // "Strada"
    QString address;           // "Adresa"
    QString payer;             // "Platitor"
    bool naturalPerson = true; // "Tip persoana"
    QString user;              // the cashier: his receipt book, INCANUME
    QString badge;             // his identification, LEGITIMA
    std::vector<NoDebitLine> lines;
};

// The window's checks of "&Opereaza", in their order: no lines, no holder, a code given that is
// neither a valid personal code nor a valid fiscal code, no payer. nullopt when they pass.
struct NoDebitProblem {
    RefusedEntry entry = RefusedEntry::None;
    QString message;
};
std::optional<NoDebitProblem> CheckWithoutDebit(const NoDebitRequest& request);
// The check of "&Adauga pe chitanta": a group chosen, an amount above 0, room for the line.
std::optional<QString> CheckNoDebitLine(const NoDebitLine& line, int linesSoFar);

// The number the window shows for a kind: the cashier's next receipt number, nothing for a
// transfer, the next "OP" number for a payment (nothing is drawn).
int64_t ProposedNoDebitNumber(const db::Counters& counters, NoDebitKind kind, const QString& user);

} // namespace lirma::collections
