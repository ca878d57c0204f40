// Chitante.dbf: its row type and its one column list. Every statement that writes or reads whole
// receipt rows takes its column names and values from here.
#pragma once

#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace lirma::collections {

// One stored row of Chitante.dbf.
struct StoredReceiptRow {
    int64_t IDCHIT = 0, IDGOS = 0, IDANUL = 0;
    QString SERIA;
    int64_t NR = 0;
    QDate DATAI;
    QString SATUL, ROL, GRUPA, DENUM, CODCLAS, NUMEP, CNP, STRADA, ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA;
    int64_t RESTANTA = 0, MAJOREST = 0, DEPOZIT = 0, CURENT = 0, MAJOR = 0, REDUCERE = 0, TOTAL = 0;
    QString TIP;
};

// The columns in the table's order, joined with ", " ("IDCHIT, IDGOS, ...").
const std::string& ReceiptColumnList();
// The columns that identify a document line besides its type (everything before the amounts), and
// the amounts; with TIP they make the whole row.
const std::string& ReceiptKeyColumnList();
const std::string& ReceiptAmountColumnList();

// INSERT INTO Chitante of one whole row, and its values in the same order.
const std::string& InsertReceiptSql();
storage::Params ReceiptValues(const StoredReceiptRow& row);

// Row `i` of a result that selected the columns by name. A NULL IDGOS (a document without debit
// stored by older editions) reads as -1.
StoredReceiptRow ReceiptRowAt(const storage::ResultSet& rs, size_t i);

// The taxpayer's receipt lines by date and identifier (cancelled ones too: their amounts are 0).
std::vector<StoredReceiptRow> ReadReceipts(storage::Database& db, int64_t idgos);
// Every line of Chitante.dbf in the order of IDCHIT (lists over the year).
std::vector<StoredReceiptRow> ReadAllReceiptLines(storage::Database& db);
// Every line of ChitAnul.dbf (the cancelled documents as they were), IDANUL 0, in the order of IDCHIT.
std::vector<StoredReceiptRow> ReadAllCancelledLines(storage::Database& db);

// Column names in order, and a stored row as the command line prints it.
QStringList ReceiptColumns();
QStringList ReceiptCells(const StoredReceiptRow& row);

} // namespace lirma::collections
