// The assessment's tables as rows: SoldCalc.dbf (yearly tax groups), Datorii.dbf (levies, fines,
// fixed taxes and the assessed levies) and Debit.dbf (changes during the year). One row type and
// one reader per table; the members are named as the columns.
#pragma once

#include "platform/base/decimal.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lirma::assessment {

// One row of SoldCalc.dbf.
struct SoldCalcRow {
    int64_t IDRES = 0;
    int64_t IDGOS = 0;
    QString GRUPA;
    int64_t SUMA = 0;    // assessed for the year
    int64_t REST = 0;    // part of SUMA still unpaid
    int64_t REDUC = 0;   // early-payment discount
    int64_t SCUTIRE = 0; // exempted amount
    int64_t DATOR = 0;   // arrears of previous years
    int64_t DEPOZ = 0;   // credit
    int64_t MAJOR = 0;   // penalties carried from previous years
    int64_t DATORI = 0, DEPOZI = 0, MAJORI = 0; // the same three as first carried
    QString TIP;

    bool operator==(const SoldCalcRow&) const = default;
};

// One row of Datorii.dbf.
struct DatoriiRow {
    int64_t IDDAT = 0;
    int64_t IDGOS = 0;
    QDate DINDATA;
    QString SATUL, ROL;
    QString GRUPA;
    QString DENUM;
    QString DOCJUS;
    int64_t NR = 0;
    int64_t SUMA = 0; // current amount still due; negative when overpaid
    int64_t REST = 0; // arrears still due
    int64_t REDUC = 0;
    QString UM;
    base::Decimal CANT;
    int64_t REDUCP = 0;
    int64_t SCUTIT = 0;
    QString TIP;          // "A" assessed, "M" entered by hand
    int64_t SUMA2 = 0;    // current amount as first assessed
    int64_t RESTINI = 0;  // arrears as first assessed

    // A receipt was issued on it.
    bool paid() const { return SUMA2 != SUMA || RESTINI != REST; }
};

// One (page column, quantity) pair of a Debit.dbf row; both empty when unused.
struct DebitPair {
    QString column;
    QString value;
    bool operator==(const DebitPair&) const = default;
};
inline constexpr int kDebitPairs = 8;
using DebitPairs = std::array<DebitPair, kDebitPairs>;

// One row of Debit.dbf.
struct DebitRow {
    int64_t IDDEB = 0;
    int64_t IDGOS = 0;
    QString GRUPA;
    QString DOCJUS;
    int64_t NR = 0;
    QString CATEG;
    QString DENUM;
    QDate DINDATA;
    QDate PENDATA; // penalties run after it
    QString FISIER;
    DebitPairs pairs;
    int64_t SUMAINI = 0;
    int64_t SUMAC = 0; // still due; negative when overpaid

    // Something was collected on it.
    bool collected() const { return SUMAINI != SUMAC; }
};

// One row of ScVeterani.dbf: the lei exempted from each yearly group.
struct ScVeteraniRow {
    int64_t IDSCUT = 0;
    int64_t IDGOS = 0;
    int64_t SCCLAD = 0; // buildings
    int64_t SCCC = 0;   // yards
    int64_t SCTI = 0;   // land inside the built-up area
    int64_t SCAUTO = 0; // vehicles
    int64_t SCTE = 0;   // land outside it
};

// The columns of each table, joined with ", ", in the order the readers below expect.
const std::string& SoldCalcColumnList();
const std::string& DatoriiColumnList();
const std::string& DebitColumnList();
const std::string& ScVeteraniColumnList();

// A row selected with the column list above.
SoldCalcRow SoldCalcRowOf(const std::vector<storage::Value>& row);
DatoriiRow DatoriiRowOf(const std::vector<storage::Value>& row);
DebitRow DebitRowOf(const std::vector<storage::Value>& row);
ScVeteraniRow ScVeteraniRowOf(const std::vector<storage::Value>& row);

// The values of a row in the order of its column list, and the INSERT of a whole row.
storage::Params SoldCalcValues(const SoldCalcRow& row);
storage::Params DatoriiValues(const DatoriiRow& row);
storage::Params DebitValues(const DebitRow& row);
const std::string& InsertSoldCalcSql();
const std::string& InsertDatoriiSql();
const std::string& InsertDebitSql();

// The taxpayer's rows in the order of their identifiers (the order they were added).
std::vector<SoldCalcRow> ReadSoldCalc(storage::Database& db, int64_t idgos);
std::vector<DatoriiRow> ReadDatorii(storage::Database& db, int64_t idgos);
std::vector<DebitRow> ReadDebits(storage::Database& db, int64_t idgos);
// The taxpayer's first exemption row (the assessment keeps one); nullopt when he has none.
std::optional<ScVeteraniRow> ReadScVeterani(storage::Database& db, int64_t idgos);
// Every row of the table, by taxpayer and then in the order they were added (lists over a commune).
std::vector<SoldCalcRow> ReadAllSoldCalc(storage::Database& db);
std::vector<DatoriiRow> ReadAllDatorii(storage::Database& db);
std::vector<DebitRow> ReadAllDebits(storage::Database& db);
std::vector<ScVeteraniRow> ReadAllExemptions(storage::Database& db);

} // namespace lirma::assessment
