// The new fiscal year: the database of this year made from last year's data folder (taxpayers,
// asset pages, settings, users), last year's purchases and sales applied to the asset pages, the
// buildings that left removed, and each taxpayer's balance at 31 December carried into the arrears
// page and the new year's debts. The import window and the command line both run NewYearImport.
//
// The work is done in a copy of the new data folder; only when every step succeeded are the files
// swapped in (under the folder's exclusive lock). A failure leaves the new folder as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lirma::core {
class Session;
}

namespace lirma::maintenance {

struct NewYearOptions {
    // "Preia lista de ramasite calculata la 1.ian.a.c.": the balances carried into Pag8.
    bool balances = true;
    // "Preia taxele restante din anul trecut": levies still owed carried too.
    bool levies = true;
};

struct NewYearReport {
    bool ok = false;
    QString error;            // why it stopped (a required copy, the storage, ...)
    int taxpayers = 0;        // taxpayers of last year's register
    int carriedRows = 0;      // Pag8 rows with something carried
    int createdPag8Rows = 0;  // of which rows made for taxpayers who had none
    int carriedDebts = 0;     // levies carried as new Datorii rows
    int appliedChanges = 0;   // purchases and sales applied to the asset pages
    int skippedChanges = 0;   // value pairs of purchases and sales not applied (logged)
    int removedBuildings = 0; // Pag2 rows of buildings that left
    QStringList copied;       // files copied from last year
    QStringList failedCopies; // files that could not be copied (with the reason)
    int loggedErrors = 0;     // lines written to the import log
    QString logFile;
};

// The files copied from last year's folder, in order; the required ones must all arrive.
const QStringList& NewYearFiles();
bool NewYearFileRequired(const QString& name);

// "Initializare An Nou": the import from `previousFolder` (last year's data folder) into the
// session's data folder, for the session's fiscal year (last year = fiscal year - 1). Last year's
// settings get [SERVER] ADMINBLOCAT<last year> = "DA" (put back when the import fails).
// The data folder is never switched; the progress window shows the steps.
NewYearReport NewYearImport(core::Session& session, const QString& previousFolder, const NewYearOptions& options);

// The import log in the program folder ("LirmaLog.txt"): errors are appended to it.
QString ImportLogFile(const QString& programFolder);

} // namespace lirma::maintenance
