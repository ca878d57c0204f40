// A living demo commune: administrator values, villages, users, taxpayers with buildings, land,
// vehicles, arrears, levies and debits, the yearly assessment, a year of payments and the cash
// register's days, all made through the same operations the windows call. The same seed gives the
// same commune.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lirma::demo {

// A user the demo creates, with the password it sets for him.
struct DemoUser {
    QString name;
    QString password;
    QString rank;   // "ADMIN", "OPERATOR DE ROL", "CASIER"
    QString series; // receipt book series ("" for those who take no payments)
};
// The administrator (the users file's first record) and the three users the demo adds.
const std::vector<DemoUser>& DemoUsers();

struct DemoOptions {
    int taxpayers = 3000;
    uint64_t seed = 1;
    // The date the commune is made on: payments fall on the fiscal year's days before its day and
    // month. Invalid: the current date.
    QDate today;
    // The commune's fiscal year; 0: the edition's.
    int fiscalYear = 0;
    // Called now and then with a line of progress (for the standard error of the command line).
    std::function<void(const QString&)> progress;
};

struct DemoSummary {
    int taxpayers = 0;
    int legalPersons = 0;
    int buildings = 0;
    int levies = 0;
    int debits = 0;
    int assessed = 0;
    int refused = 0;
    int payments = 0; // stored payment documents of every kind
    int receipts = 0; // of which receipts (CHITANTA)
    int refusedPayments = 0;
    int cancellations = 0;  // documents cancelled right after they were stored
    int cashOperations = 0; // typed into the cash register
};

// Fills a prepared data folder (tables created, as the start-up leaves it) with a demo commune.
// Throws std::runtime_error (or the storage's errors) when an operation fails; the folder is then
// left half-filled and should be thrown away.
DemoSummary BuildDemoCommune(const QString& dataFolder, const DemoOptions& options);

// The last day payments may fall on: the day before `today`'s day and month in the fiscal year
// (31 December when `today` is after the fiscal year, 1 January at the earliest).
QDate LastPaymentDay(const QDate& today, int fiscalYear);

// A valid personal numeric code for the birth date, sex and serial; a valid fiscal code of
// `digits` digits (3..10) from the number. Both take their check digit from the system's checks.
QString MakeCnp(const QDate& birth, bool male, int county, int serial);
QString MakeFiscalCode(int64_t number, int digits);

} // namespace lirma::demo
