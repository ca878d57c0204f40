// What the ROL page, the ROL register and the matricola registers show the user, each text once.
#pragma once

#include <QString>

namespace lirma::registers::text {

// Line texts of the ROL page.
inline QString OpeningBalance() { return QStringLiteral("L.R. / L.P."); }
inline QString LevyArrears() { return QStringLiteral("L.R./L.P."); }
inline QString YearDebit(int year) { return QStringLiteral("Debit ") + QString::number(year); }
inline QString Exemption() { return QStringLiteral("B.S. vet."); }
inline QString DebitDocument() { return QStringLiteral("BD "); }
inline QString DischargeDocument() { return QStringLiteral("BS "); }
inline QString Fines() { return QStringLiteral("AMENZI"); }

// Headings of the page.
inline QString YearHeading(int year) { return QStringLiteral("ANUL : ") + QString::number(year); }
inline QString RolHeading(const QString& rol) { return QStringLiteral("ROL: ") + rol; }
inline QString LocalityHeading(const QString& village) { return QStringLiteral("Localitatea :  ") + village; }
inline QString CnpHeading(const QString& cnp) { return QStringLiteral("CNP/CUI: ") + cnp; }
inline QString Taxpayer() { return QStringLiteral("Contribuabil :"); }
inline QString TaxpayerCell() { return QStringLiteral("Contribuabil:"); }
inline QString Address() { return QStringLiteral("Adresa"); }
inline QString AddressCell() { return QStringLiteral("Adresa:"); }
inline QString RolNumberCell() { return QStringLiteral("Nr.ROL"); }
inline QString KindCaption() { return QStringLiteral("TIP"); }
inline QString TaxCaption() { return QStringLiteral("IMPOZIT"); }
inline QString DocumentCaption1() { return QStringLiteral("Documentul pe baza caruia"); }
inline QString DocumentCaption2() { return QStringLiteral("se face debitarea sau incasarea"); }
inline QString DebitCaption() { return QStringLiteral("DEBIT"); }
inline QString CreditCaption() { return QStringLiteral("CREDIT"); }
inline QString BalanceCaption() { return QStringLiteral("SOLD"); }
inline QString PenaltyCaption() { return QStringLiteral("MAJORARI"); }
inline QString PenaltyCellCaption() { return QStringLiteral("MAJ."); }
inline QString PageTitle() { return QStringLiteral("Pagina de ROL"); }

// The register.
inline QString RegisterTitle() { return QStringLiteral("Registrul de ROL"); }
inline QString RegisterProgress() { return QStringLiteral("Listare ROL-uri..."); }
inline QString RegisterQuestionTitle() { return QStringLiteral("Listare ROL-uri"); }
inline QString RegisterQuestion(int count)
{
    return QStringLiteral("Am pregatit pentru listare ") + QString::number(count) + QStringLiteral(" ROL-uri.") +
           QStringLiteral("\r") + QStringLiteral("Doriti sa le trimit la imprimanta ?");
}
inline QString NothingChosenTitle() { return QStringLiteral("Selectare ROL-uri"); }
inline QString NothingChosen() { return QStringLiteral("Nu exista nici un ROL in intervalul specificat!"); }

} // namespace lirma::registers::text
