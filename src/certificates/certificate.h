// The fiscal certificate of one taxpayer without any window: the property list of the dialog, the
// sentences of the document, the debt lines (taken from the collections window's own balance, never
// computed a second time), the agricultural register's parcels, the purposes file, and issuing:
// recording the certificate under its number and writing the document. The dialog TCFiscDet and
// `lirma-cli certificate` both call IssueCertificate.
#pragma once

#include "assessment/building_tax.h"
#include "assessment/taxpayer_taxes.h"
#include "collections/balance.h"
#include "register/vehicle_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::core {
class Session;
class AdminValues;
} // namespace lirma::core

namespace lirma::certificates {

// --- the property list and the sentences ---

// The entries of `TipSup` after " * toate proprietatile *": yards, other land inside and outside the
// built-up area, the buildings and the vehicles with a type, in that order.
QStringList PropertyEntries(const assessment::TaxpayerAssets& assets, const std::vector<reg::Vehicle>& vehicles,
                            const core::AdminValues& admin, int fiscalYear);
// "[SUP]" for all properties: the buildings still owned joined by "; ", or "0 mp construiti".
QString BuildingsSentence(const assessment::TaxpayerAssets& assets, const core::AdminValues& admin, int fiscalYear);
// "[CAP2B]" from the tax records: the land entries of the list joined by "; ", or "Nu detine terenuri.".
QString LandSentence(const QStringList& entries);
// One vehicle still owned, as "[CAP2B]" or "[AUTO]" lists it.
QString VehicleSentence(const reg::Vehicle& v);
// "[NEINMATRICULATE]" from the unregistered vehicles page.
QString UnregisteredSentence(const assessment::PageRow& pag6);
// "[DL]": "persoana juridica", "domnul" or "doamna".
QString Addressing(const QString& tip, const QString& cnp);

// --- debts ---

struct DebtLine {
    QString name;
    int64_t current = 0;
    int64_t arrears = 0;
    int64_t penalties = 0;
    int64_t total = 0;
};
// The lines of the collections window's balance: every yearly group row, every debit, every levy.
std::vector<DebtLine> CertificateDebtLines(const collections::Balance& balance);
int64_t DebtTotal(const std::vector<DebtLine>& lines);

// --- the agricultural register ---

struct Parcel {
    int64_t rand = 0;
    QString tarla, nrTarla, nrParc, nrCad, blocF;
    int64_t categ = 0;
    base::Decimal supIn, supEx;
};
struct AgriculturalLand {
    bool household = false; // a household of the same village and role was found
    std::vector<Parcel> parcels;
};
// The taxpayer's parcels of the fiscal year: only from a household with the same village and role.
// nullopt, with `error` set, when the register's tables cannot be read.
std::optional<AgriculturalLand> ReadAgriculturalLand(const QString& folder, const QString& role, const QString& village,
                                                     int fiscalYear, QString* error = nullptr);
// The eight cell texts of a parcel in the certificate's table.
QStringList ParcelCells(const Parcel& p);

// --- purposes ---

// "CFServeste.txt" of the data folder, one purpose a line; none when missing.
QStringList ReadPurposes(const QString& dataFolder);
// Adds the purpose to the file as it stands now (another workstation may have added one meanwhile)
// under the file's lock, and replaces the file whole. True when the purpose is in the file.
bool SavePurpose(const QString& dataFolder, const QString& purpose, QString* why = nullptr);

// --- issuing ---

// The dialog's values.
struct CertificateRequest {
    QString number;            // "Certificat Fiscal Nr." as shown or typed
    QString proposedNumber;    // the number the dialog proposed ("CFNR")
    QDate date;
    QString requestNumber;     // "ca urmare a cererii Nr."
    QDate requestDate;
    QString cardType = QStringLiteral("C.I.");
    QString cardSeries, cardNumber;
    QString property;          // the chosen TipSup entry
    QString place;             // "situata in"
    QString purpose;           // "Prezentul serveste la"
    QString fee;               // "Taxa de timbru"
    QString receiptNumber;
    QDate receiptDate;
    bool fromAgriculturalRegister = false;
};

// The dialog's initial values for a taxpayer at the session's day; `village` is the collections
// window's. `registerSet`: the administrator set the agricultural register's folder.
CertificateRequest DefaultRequest(core::Session& session, const QString& village, bool* registerSet = nullptr);

struct IssuedCertificate {
    int64_t number = 0;
    QString document; // the RTF in the temporary folder
    std::vector<DebtLine> lines;
    int64_t total = 0;
};

// Issues the certificate of `idgos` with the balance the collections window shows (`balance`): checks
// the template and, with the register option, reads the register's parcels first; then, in one
// transaction, draws "CFNR", records the certificate and writes the document. The purpose list,
// "CFTAXAT" and "CFDINRA" are saved. nullopt when nothing was issued: the user was told why.
std::optional<IssuedCertificate> IssueCertificate(core::Session& session, int64_t idgos, CertificateRequest request,
                                                  const collections::Balance& balance);
// The dialog was cancelled: only "CFDINRA" is saved.
void CertificateCancelled(core::Session& session, bool fromAgriculturalRegister);

// The table of issued certificates (CertFisc.dbf of the data folder), created when missing.
void EnsureCertificateTable(storage::Database& db);
struct CertificateRecord {
    int64_t nrCert = 0;
    QDate dataCert;
    int64_t idgos = 0;
    QString rol, numep, satul, serveste, utilizator;
    int64_t taxa = 0, total = 0;
};
std::vector<CertificateRecord> ReadCertificates(storage::Database& db, int64_t idgos);

} // namespace lirma::certificates
