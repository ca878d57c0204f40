// The texts of the new-year import, each defined once.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::maintenance::text {

inline QString ImportSelectCaption() { return QStringLiteral("Initializare An Nou"); }
inline QString ImportSelectTitle(int lastYear)
{
    return QStringLiteral("Alegeti datele de preluat din ") + QString::number(lastYear);
}
inline QString TakeRegister() { return QStringLiteral("Preia Matricola actualizata de anul trecut"); }
inline QString TakeBalances() { return QStringLiteral("Preia lista de ramasite calculata la 1.ian.a.c."); }
inline QString TakeLevies() { return QStringLiteral("Preia taxele restante din anul trecut"); }
inline QString Chosen() { return QStringLiteral("&Am ales"); }
inline QString Cancel() { return QStringLiteral("&Renunt"); }

inline QString TakingSettings() { return QStringLiteral("Preiau setarile..."); }
inline QString TakingRegister() { return QStringLiteral("Preiau matricola recalculata..."); }
inline QString ApplyingDebits(int lastYear) { return QStringLiteral("Operez debite ") + QString::number(lastYear) + QStringLiteral("..."); }
inline QString ComputingArrears() { return QStringLiteral("Calculez ramasitele..."); }

inline QString ImportTitle(int lastYear) { return QStringLiteral("Import date ") + QString::number(lastYear); }
inline QString ImportQuestion(int lastYear)
{
    return QStringLiteral("\rDoriti importarea datelor din anul ") + QString::number(lastYear) + QStringLiteral("?");
}
inline QString ImportDone() { return QStringLiteral("\rImportul s-a incheiat cu succes!\rPorniti programul din nou!"); }
// Not one of the import's own texts: what the administrator is told when the import did not complete.
inline QString ImportFailed(int errors)
{
    return QStringLiteral("\rImportul nu s-a putut face!\rBaza de date a ramas neschimbata.\rErori: ") +
           QString::number(errors) + QStringLiteral(" (vezi LirmaLog.txt)");
}

// Not one of the import's own texts: the copies from last year that failed, one per line.
inline QString CopiesFailed(const QStringList& copies)
{
    return QStringLiteral("\rNu s-au putut prelua:\r") + copies.join(QStringLiteral("\r"));
}

} // namespace lirma::maintenance::text
