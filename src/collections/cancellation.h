// The stored documents of one taxpayer (or of the payments without debit) and what can be done to
// one of them: cancelling it (the rows it changed moved back, its lines copied to ChitAnul and the
// document marked cancelled, all in one transaction), changing its date, series and number, and
// deleting a cancelled one. Also the list of every cancelled document. No widgets here.
#pragma once

#include "collections/payment_store.h"
#include "core/users_file.h"
#include "platform/base/edition.h"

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
class Settings;
}
namespace lirma::core {
class ActivityLog;
}
namespace lirma::ui {
class Progress;
}

namespace lirma::collections {

// Whose documents: a taxpayer, or nullopt for the payments without debit (IDGOS empty or -1).
using HistoryScope = std::optional<int64_t>;

// The user acting.
struct Actor {
    QString name;
    core::Rank rank = core::Rank::Unknown;
};

// One document (all lines of one IDCHIT).
struct HistoryDocument {
    int64_t IDCHIT = 0, IDANUL = 0, IDGOS = -1;
    QString SERIA;
    int64_t NR = 0;
    QDate DATAI;
    QString TIP, PLATNUME, INCANUME, ROL;
    int64_t SUMA = 0;

    bool cancelled() const;
    bool withDebit() const { return IDANUL != -1; }
};

// "Chitanta", "Nota contabila", "Ordin de plata", "Virament", "???" for no type, else the letter.
QString DocumentTypeName(const QString& tip);
// Whether "Listeaza chitanta" applies: a receipt, or a card payment.
bool CanPrint(const HistoryDocument& document);

// The history rows of a scope: compensation-note lines (TIP "N") as stored, the others summed per
// document, group and the columns that identify them; ordered by IDCHIT.
std::vector<StoredReceiptRow> HistoryRows(storage::Database& db, const HistoryScope& scope);
// The documents of history rows, ordered by date, then IDCHIT.
std::vector<HistoryDocument> HistoryDocuments(const std::vector<StoredReceiptRow>& rows);

enum class DocumentOutcome {
    Done,
    Refused,      // a check failed: title and message say which; nothing changed
    NotConfirmed, // the user answered anything but "DA"
};

struct DocumentResult {
    DocumentOutcome outcome = DocumentOutcome::Refused;
    QString title;
    QString message;
    bool done() const { return outcome == DocumentOutcome::Done; }
};

// What "Modificare" sets on every line of a document.
struct ReceiptChange {
    QDate date;
    QString series;
    int64_t number = 0;
};

class ReceiptCancellation {
public:
    // Asked once every check that needs no question has passed; true to go on.
    using Confirm = std::function<bool()>;

    ReceiptCancellation(storage::Database& db, const db::Settings& settings, core::ActivityLog* log = nullptr,
                        int fiscalYear = base::edition::FiscalYear);

    // The document as it stands in Chitante; nullopt when it has no line.
    std::optional<HistoryDocument> Document(int64_t idchit);
    // The administrator locked the year: its documents can be neither cancelled nor modified.
    bool YearLocked() const;

    // "Anuleaza chitanta": another cashier's document, the year lock and a document already
    // cancelled are refused before the question; then, under the write lock, only the last
    // document of the taxpayer (by IDANUL, then IDCHIT) and only with its snapshots. Each row the
    // document changed moves by (state before - state right after the payment). `progress` may be null.
    DocumentResult Cancel(int64_t idchit, const Actor& actor, const Confirm& confirm, ui::Progress* progress = nullptr);

    // The checks of "Modifica chitanta" before its dialog opens.
    std::optional<DocumentResult> CheckModify(int64_t idchit, const Actor& actor);
    // Sets date, series and number on every line of the document (the checks again, and the number > 0).
    DocumentResult Modify(int64_t idchit, const Actor& actor, const ReceiptChange& change);

    // "Sterge chitanta": the administrator deletes a cancelled document's lines after the question.
    DocumentResult DeleteCancelled(int64_t idchit, const Actor& actor, const Confirm& confirm);

private:
    std::optional<DocumentResult> refuseBeforeQuestion(const HistoryDocument& d, const Actor& actor);
    void restoreRows(const HistoryDocument& d, ui::Progress* progress);

    storage::Database& db_;
    const db::Settings& settings_;
    core::ActivityLog* log_;
    int fiscalYear_;
};

// One row of the cancelled-documents list.
struct CancelledDocument {
    int64_t IDCHIT = 0;
    QString DOCJUS; // "Chit. AB nr.12 / 15.03.2024"
    QString SATUL, ROL, NUMEP, INCANUME;
    int64_t SUMA = 0;
    QDate DATAI;
};

// One line of a cancelled document.
struct CancelledLine {
    QString GRUPA;
    int64_t RESTANTA = 0, PENR = 0, DEPOZIT = 0, CURENT = 0, PENA = 0, REDUCERE = 0, TOTAL = 0;
};

// "Chit." for "C", "N.C." for "N", "O.P." for "O", otherwise the type letter.
QString CancelledTypeWord(const QString& tip);
// Every cancelled document of ChitAnul, ordered by date, then IDCHIT.
std::vector<CancelledDocument> CancelledDocuments(storage::Database& db);
std::vector<CancelledLine> CancelledLines(storage::Database& db, int64_t idchit);

} // namespace lirma::collections
