// Debit details: everything charged to one taxpayer this year, read-only. The initial amounts of
// his levies (Datorii.dbf), the debits raised during the year (Debit.dbf) and the arrears carried
// per tax group (SoldCalc.dbf), with quantity and unit. TFDetaliiDebite shows them from a work
// table in the temporary folder; `lirma-cli debit-details` prints them.
#pragma once

#include "platform/base/decimal.h"
#include "platform/base/edition.h"
#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lirma::collections {

struct DebitDetailRow {
    QDate DINDATA;
    QString GRUPA, DENUM, DOCJUS;
    int64_t NR = 0;
    int64_t SUMA2 = 0;   // "Curent": as first assessed
    int64_t RESTINI = 0; // "Ramas."
    base::Decimal CANT;
    QString UM;
};

// The rows in the order shown: GRUPA, DENUM, DINDATA.
std::vector<DebitDetailRow> DebitDetails(storage::Database& db, int64_t idgos,
                                         int fiscalYear = base::edition::FiscalYear);

// The work table's columns and grid titles, in order.
std::vector<storage::FieldDef> DebitDetailsLayout();
QStringList DebitDetailsTitles();
QStringList DebitDetailCells(const DebitDetailRow& row);

// The work table of the window: a Detalii file from NextTempFile in the temporary folder (which
// must be registered with the database), made again at each opening and deleted at closing.
class DebitDetailsTable {
public:
    DebitDetailsTable(storage::Database& db, base::Folders folders);
    ~DebitDetailsTable();
    DebitDetailsTable(const DebitDetailsTable&) = delete;
    DebitDetailsTable& operator=(const DebitDetailsTable&) = delete;

    // Deletes the previous table, makes a new one with the taxpayer's rows and reads them back in
    // the order shown. Throws std::runtime_error when no work file name is free, or StorageError.
    std::vector<DebitDetailRow> write(int64_t idgos, int fiscalYear = base::edition::FiscalYear);
    void drop();
    // The SQL name, empty when there is none.
    const std::string& name() const { return name_; }
    QString path() const { return path_; }

private:
    storage::Database& db_;
    base::Folders folders_;
    std::string name_;
    QString path_;
};

} // namespace lirma::collections
