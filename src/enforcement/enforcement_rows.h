// The enforcement subsystem's tables as rows: Instiintari.dbf (payment notices), Somatii.dbf
// (summons), SomDet.dbf (their lines) and Popriri.dbf (garnishments). One row type and one reader
// per table; the members are named as the columns. Others read these tables through here.
#pragma once

#include "platform/storage/storage.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lirma::enforcement {

struct InstiintariRow {
    int64_t IDINS = 0;
    int64_t IDGOS = 0;
    int64_t NR = 0;
    QDate DINDATA;
    int64_t SUMA = 0;
    QString ROL, NUMEP, CNP, STRADA, ADRESA, OPERAT;
};

struct SomatiiRow {
    int64_t IDSOM = 0;
    int64_t IDGOS = 0;
    int64_t NR = 0;
    QDate DINDATA;
    int64_t SUMA = 0;
    int64_t DATACONF = 0; // day number; 0 until confirmed
    QString TIPCONF;
    QString ANULAT; // "NU" / "DA"
    QString OBS;
    QString ROL, NUMEP, CNP, STRADA, ADRESA, TIP, OPERAT;

    bool cancelled() const { return ANULAT == QLatin1String("DA"); }
    bool confirmed() const { return DATACONF > 1000; }
};

struct SomDetRow {
    int64_t IDSOM = 0;
    int64_t IDGOS = 0;
    QString GRUPA;
    int64_t TERMEN = 0; // day number
    int64_t RAMASITA = 0;
    int64_t CURENT = 0;
    int64_t ACCESORII = 0;
    QString DOCJUS;

    int64_t total() const { return RAMASITA + CURENT + ACCESORII; }
    bool operator==(const SomDetRow&) const = default;
};

struct PopririRow {
    int64_t IDPOP = 0;
    int64_t IDGOS = 0;
    int64_t NRTITLU = 0;
    QDate DINDATA;
    QString TIP; // "BANCA" / "ANGAJATOR"
    QString TERT, SEDIU;
    int64_t SUMA = 0;
    QString OPERAT;
};

// Inserts of whole rows (values bound, texts cut to their columns by the storage).
void InsertNotice(storage::Database& db, const InstiintariRow& row);
void InsertSummons(storage::Database& db, const SomatiiRow& row);
void InsertSummonsLine(storage::Database& db, const SomDetRow& row);
void InsertGarnishment(storage::Database& db, const PopririRow& row);

// A taxpayer's notices, summons and garnishments ordered by DINDATA (then the identifier).
std::vector<InstiintariRow> ReadNotices(storage::Database& db, int64_t idgos);
std::vector<SomatiiRow> ReadTaxpayerSummons(storage::Database& db, int64_t idgos);
std::vector<PopririRow> ReadGarnishments(storage::Database& db, int64_t idgos);
// Every summons, in the order of IDSOM.
std::vector<SomatiiRow> ReadAllSummons(storage::Database& db);
std::optional<SomatiiRow> ReadSummons(storage::Database& db, int64_t idsom);
// The lines of one summons in table order.
std::vector<SomDetRow> ReadSummonsLines(storage::Database& db, int64_t idsom);

// Deletions by identifier; the number of rows removed.
int64_t DeleteNotice(storage::Database& db, int64_t idins);
int64_t DeleteSummons(storage::Database& db, int64_t idsom); // with its lines, in one transaction
int64_t DeleteGarnishment(storage::Database& db, int64_t idpop);

// Column widths of the texts a user types.
inline constexpr int kObsWidth = 32;
inline constexpr int kTertWidth = 40;
inline constexpr int kSediuWidth = 100;

} // namespace lirma::enforcement
