// Printing one stored document as the local-budget receipt form: two identical copies on one page with
// eight line slots, on paper through the report layer (with a preview when the administrator wants one),
// or as a PDF made from the RTF template "Chitanta" when the user prefers PDF receipts.
#pragma once

#include "platform/base/files.h"
#include "platform/report/report.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lirma::storage {
class Database;
}
namespace lirma::db {
class Settings;
}
namespace lirma::core {
class AdminValues;
class Session;
} // namespace lirma::core

namespace lirma::collections {

struct ReceiptLine;

// Line slots of the printed form.
inline constexpr int kReceiptSlots = 8;

// One printed line: the stored rows of one group, name and classification code added up.
struct ReceiptFormLine {
    QString GRUPA, DENUM, CODCLAS;
    int64_t CUR1 = 0; // CURENT + DEPOZIT
    int64_t RAM1 = 0; // RESTANTA
    int64_t PEN1 = 0; // MAJOREST + MAJOR
    int64_t RED1 = 0; // REDUCERE
    int64_t total() const { return CUR1 + RAM1 + PEN1 - RED1; }
};

// A stored document as the form shows it.
struct ReceiptForm {
    QString TIP, SERIA;
    int64_t NR = 0;
    QDate DATAI;
    QString SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA;
    std::vector<ReceiptFormLine> lines; // every line, by group; only the first eight are printed

    bool legalPerson() const { return TIPF != QLatin1String("F"); }
    // Totals over every line, the unprinted ones included.
    int64_t totalCUR() const;
    int64_t totalRAM() const;
    int64_t totalPEN() const;
    int64_t totalRED() const;
    int64_t total() const { return totalCUR() + totalRAM() + totalPEN() - totalRED(); }
};

// The unit that issues the receipt (administrator settings).
struct ReceiptIssuer {
    QString county, unit, fiscalCode, locality;
    static ReceiptIssuer From(const core::AdminValues& admin);
};

// The rows of document `idchit` in `table` (Chitante, or the work table of an operation registered under
// its name), one line per group. nullopt when the document has no rows. std::invalid_argument for a table
// name that is not a plain name.
std::optional<ReceiptForm> ReadReceipt(storage::Database& db, int64_t idchit, const QString& table = "Chitante");

// Only receipts are printed: type "C", and bank-card payments (type "V", series "CARD BANCA").
bool IsPrintedDocument(const QString& tip, const QString& seria);

// The values of one copy, keyed by the template's placeholders ("[JudC1]" ... "[IncA1]"), in the
// template's order. Slots without a line hold " - ".
std::vector<std::pair<QString, QString>> ReceiptPairs(const ReceiptForm& form, const ReceiptIssuer& issuer);

// The paper form: A4 portrait, two copies.
report::Report ReceiptReport(const ReceiptForm& form, const ReceiptIssuer& issuer);

// Lines the receipt of `lines` will print (distinct group, name and code); the receipt dialog warns with
// TooManyLinesWarning when they exceed the form's slots.
int PrintedLineCount(const std::vector<ReceiptLine>& lines);
// "" when the lines fit the form.
QString TooManyLinesWarning(int lineCount);

struct ReceiptPrintContext {
    storage::Database& db;
    base::Folders folders;
    const db::Settings& settings;
    const core::AdminValues& admin;
    QString user;                               // login name: the section of FORMATPDF
    QString table = QStringLiteral("Chitante"); // where the document's rows are

    // The session's tables, settings, administrator values and user.
    static ReceiptPrintContext Of(core::Session& session);
};

enum class ReceiptPrintOutcome {
    NotPrinted,    // no such document, or a kind that is not printed
    Printed,       // sent to the printer (straight or from the preview)
    PreviewClosed, // the preview was closed without printing
    PdfOpened,
    RtfOpened, // the PDF could not be made; the user was told and the RTF opened
    Failed,    // the user was told
};

// Prints the document as the user's settings ask (PDF, preview or straight to the printer). Every failure
// is told to the user; the stored document is never changed.
ReceiptPrintOutcome PrintReceipt(const ReceiptPrintContext& context, int64_t idchit);

// The paper form into a PDF file (command line, tests). False when there is no printed document of that
// id or the file could not be written.
bool WriteReceiptPdf(storage::Database& db, const core::AdminValues& admin, int64_t idchit, const QString& path,
                     QString* error = nullptr);

} // namespace lirma::collections
