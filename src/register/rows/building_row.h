// Pag2.dbf, the buildings: its row type and how rows are read. The register owns the table; the
// building tax and the lists read buildings through these.
#pragma once

#include "platform/base/decimal.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace lirma::storage {
class Database;
struct ResultSet;
} // namespace lirma::storage

namespace lirma::reg {

// One row of Pag2.dbf, column for column.
struct BuildingRow {
    int64_t IDGOS = 0;
    int64_t IDCLAD = 0;
    QString ADRESA;
    int64_t IDMANUAL = 0;
    QString MIXTA;
    QString APT8 = QStringLiteral("NU");
    QString TIPC = QStringLiteral("R");
    QString ACTAGR = QStringLiteral("NU");
    QDate DATAEVAL;
    base::Decimal VALOAREN;
    int DESTINATIE = 1;
    QString ZONA = QStringLiteral("A");
    int RANG = 0;
    base::Decimal SUPRAFD;
    int ANUL = 0;
    int CODMAT = 0;
    QString CUUTIL = QStringLiteral("NU");
    base::Decimal VALOAREJR;
    QDate DATADOB;
    QDate DATAIN;
    QString OBSIN;
    QDate DATAVANZ;
    QDate DATAOUT;
    QString OBSOUT;
};

// The row `row` of a SELECT over Pag2.dbf (columns found by name; a missing or NULL column keeps
// the default above, a NULL date stays null).
BuildingRow BuildingRowFromResult(const storage::ResultSet& result, size_t row);

// The taxpayer's buildings, in the order of their numbers (IDMANUAL, then IDCLAD).
std::vector<BuildingRow> ReadBuildings(storage::Database& db, int64_t idgos);

} // namespace lirma::reg
