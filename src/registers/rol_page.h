// The ROL page: a taxpayer's account sheet of the fiscal year. Every tax group shows its opening
// balance, the debit of the year, exemptions, debits and reductions, and each payment document on
// its own line with debit, credit, running balance and penalties.
//
// The lines are computed in memory from the owners' rows: first the entries (one per movement, in
// the order the page groups them), then the running pass that turns them into the page's lines.
// Amounts stay 64-bit integers from start to end, so no balance is ever cut to a column's width.
#pragma once

#include "assessment/debt_rows.h"
#include "collections/receipt_rows.h"
#include "register/taxpayer_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::storage {
class Database;
}

namespace lirma::registers {

// Width of the line texts (DOCJUS) and group names (GRUPA) on the page.
inline constexpr int kDocjusWidth = 40;
inline constexpr int kGrupaWidth = 60;

// Everything the page of one taxpayer is made from, as the owners read it.
struct RolPageInput {
    reg::Taxpayer taxpayer; // the whole row (NOTAX decides the penalties)
    std::vector<assessment::SoldCalcRow> soldCalc;
    std::vector<assessment::DatoriiRow> datorii; // in table order
    std::optional<assessment::ScVeteraniRow> exemptions;
    std::vector<assessment::DebitRow> debits;
    std::vector<collections::StoredReceiptRow> receipts; // by date and identifier
};

// Reads the page's rows of one taxpayer; nullopt when the taxpayer does not exist.
std::optional<RolPageInput> ReadRolPageInput(storage::Database& db, int64_t idgos);

// One movement before the running balance: a row of the page's work table.
struct RolEntry {
    QDate DINDATA;
    int NRCRT = 5; // GroupIndex of the group
    int LINIA = 1; // 1 opening, 2 debit of the year, 3 exemption or debit, 4.. payment documents
    QString GRUPA; // upper case
    QString DOCJUS;
    int64_t DEBIT = 0;
    int64_t CREDIT = 0;
    int64_t SOLD = 0;
    int64_t MAJOR = 0;
};

// One line of the page. A spacer line between groups has a blank text and no amounts.
struct RolLine {
    int NRCRT = 5;
    QString GRUPA;
    int LINIA = 0;
    QDate DINDATA;
    QString DOCJUS;
    int64_t DEBIT = 0;
    int64_t CREDIT = 0;
    int64_t SOLD = 0; // the group's running balance
    int64_t MAJOR = 0;

    bool spacer() const { return DOCJUS.trimmed().isEmpty(); }
};

// The entries of a taxpayer, in the order they are added (opening balances, debits of the year,
// fines block, exemptions without debt, debits, payment documents). `today` dates the empty fines
// block.
std::vector<RolEntry> RolEntries(const RolPageInput& input, int fiscalYear, const QDate& today);

// The running pass: entries ordered by group and line kind become the page's lines, with the
// synthetic opening and debit lines a group lacks and the blank lines that close each group.
std::vector<RolLine> RolLines(std::vector<RolEntry> entries, int fiscalYear);

// The page as printed.
struct RolPage {
    int64_t idgos = 0;
    QString yearText;     // "ANUL : 2024"
    QString rolText;      // "ROL: 12"
    QString rol;          // the role number itself
    QString localityText; // "Localitatea :  VILLAGE"
    QString name;
    QString address;
    QString cnpText; // "CNP/CUI: ..."
    QString assets;  // "DENUM = CANT UM; " for every assessed quantity
    std::vector<RolLine> lines;
};

// The page of one taxpayer from his rows; `rol` and `village` are the texts of the heading.
RolPage BuildRolPage(const RolPageInput& input, const QString& rol, const QString& village, int fiscalYear,
                     const QDate& today);
// Reads and builds; nullopt when the taxpayer does not exist.
std::optional<RolPage> ReadRolPage(storage::Database& db, int64_t idgos, int fiscalYear, const QDate& today);

// The line as text cells: GRUPA, LINIA, DINDATA, DOCJUS, DEBIT, CREDIT, SOLD, MAJOR (the command
// line's columns).
QStringList RolLineColumns();
QStringList RolLineCells(const RolLine& line);

} // namespace lirma::registers
