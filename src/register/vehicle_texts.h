// The texts of the vehicle records: list window, dialog, messages and reports, each defined here once.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::reg::text {

// --- window TDetAutoF ---
inline QString VehiclesCaption() { return QStringLiteral("Detalii Auto"); }
inline QString VehicleListTitle() { return QStringLiteral(" Lista Auto"); }
inline QStringList VehicleGridTitles()
{
    return {QStringLiteral("Nr. Dosar"),   QStringLiteral("Data intrarii"),    QStringLiteral("Data iesirii"),
            QStringLiteral("Tip Auto"),    QStringLiteral("Anul fabricatiei"), QStringLiteral("Marca"),
            QStringLiteral("Combustibil"), QStringLiteral("Capacit (cmc)"),    QStringLiteral("Tonaj"),
            QStringLiteral("Serie caroserie"), QStringLiteral("Serie Motor"),  QStringLiteral("Observatii")};
}
inline QString AddVehicleButton() { return QStringLiteral("Adauga Auto/PV"); }
inline QString ModifyVehicleButton() { return QStringLiteral("Modifica Auto/PV"); }
inline QString DeleteVehicleButton() { return QStringLiteral("Sterge Auto"); }
inline QString EntryReportButton() { return QStringLiteral("Listeaza PV Luare in evidenta"); }
inline QString RemovalReportButton() { return QStringLiteral("Listeaza PV Scoatere din evidenta"); }
// The register window's and the collections window's buttons that open the list.
inline QString VehiclesRegisterButton() { return QStringLiteral("Detalii Auto / P.V."); }
inline QString VehiclesCollectionsButton() { return QStringLiteral("Detalii auto"); }

// --- dialog TDetaliiAutoF ---
inline QString AddVehicleTitle() { return QStringLiteral("Adauga Auto"); }
inline QString ModifyVehicleTitle() { return QStringLiteral("Modificare Auto"); }
inline QString NoVehicleType() { return QStringLiteral("Nu ati ales Tip Auto!"); }
inline QString WrongVehicleType() { return QStringLiteral("Tip Auto incorect!"); }
inline QString WrongDate() { return QStringLiteral("Data incorecta!"); }
// A number field holding something that is no number (the window's fields accept only digits).
inline QString WrongNumber() { return QStringLiteral("Valoare incorecta!"); }

// --- deleting ---
inline QString DeleteVehicleTitle() { return QStringLiteral("Stergere Auto"); }
inline QString DeleteVehicleQuestion() { return QStringLiteral("\rDoriti sa stergeti Auto selectat in tabel?"); }
inline QString DeleteVehicleLog() { return QStringLiteral("Stergere Auto Dosar nr."); }

// --- reports ---
inline QString ReportTitle() { return QStringLiteral("Detalii Auto / P.V."); }
inline QString MissingTemplate(const QString& file)
{
    return QStringLiteral("\rFisierul \\DATA\\") + file + QStringLiteral(" nu exista!\rActualizati programul!");
}

} // namespace lirma::reg::text
