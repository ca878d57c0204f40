/*
 * Builds the printable calculation sheet of one building's tax and shows it. BuildingTaxSheet puts
 * a six-line header (title, rule, the taxpayer's SATUL, ROL and name, blank lines) in front of the
 * lines that detail::EvaluateBuildingTax appends while it computes, so the printed figures and the
 * returned tax come from one pass. WriteBuildingSheet saves those lines in a fresh temporary file.
 * ShowBuildingSheet chains the two, asks the platform to open the file and reports any failure in
 * a message box.
 */
#include "assessment/building_sheet.h"

#include "assessment/building_tax_internal.h"
#include "platform/base/files.h"
#include "platform/interaction/interaction.h"

namespace lirma::assessment {

namespace {
const QString kSheetTitle = QStringLiteral("Fisa de calcul");
}

BuildingSheet BuildingTaxSheet(const BuildingRow& row, PersonType person, const SheetTaxpayer& taxpayer,
                               const BuildingTaxSettings& settings, int fiscalYear)
{
    BuildingSheet sheet;
    sheet.lines = {QStringLiteral("FISA DE CALCUL CLADIRE"),
                   QStringLiteral("***********************"),
                   QString(),
                   taxpayer.SATUL,
                   QStringLiteral("ROL: ") + taxpayer.ROL + QStringLiteral(" - ") + taxpayer.NUMEP,
                   QString()};
    sheet.tax = detail::EvaluateBuildingTax(row, person, settings, fiscalYear, &sheet.lines);
    return sheet;
}

QString WriteBuildingSheet(const QStringList& lines, const base::Folders& folders, QString* error)
{
    // An empty path means no free temporary name was found. The error text names the temp folder,
    // and the error out-parameter may be null.
    const QString path = base::NextTempFile(folders, QStringLiteral("FisCCladiri"), QStringLiteral(".txt"));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nu exista niciun nume liber in ") + folders.temp;
        return QString();
    }
    QByteArray text;
    // Each line is written as UTF-8 and ends with "\n", the last one included.
    for (const QString& line : lines)
        text += line.toUtf8() + "\n";
    if (!base::WriteFileAtomically(path, text, error))
        return QString();
    return path;
}

QString ShowBuildingSheet(const BuildingRow& row, PersonType person, const SheetTaxpayer& taxpayer,
                          const BuildingTaxSettings& settings, const base::Folders& folders, int fiscalYear)
{
    const BuildingSheet sheet = BuildingTaxSheet(row, person, taxpayer, settings, fiscalYear);
    QString error;
    const QString path = WriteBuildingSheet(sheet.lines, folders, &error);
    if (path.isEmpty()) {
        ui::ShowMessage(kSheetTitle, QStringLiteral("\rFisa de calcul nu poate fi scrisa!\r") + error, ui::BtnOk,
                        ui::KindEroare);
        return QString();
    }
    // A file that cannot be opened is still returned after the message, because it was written;
    // only a failed write returns "".
    if (!ui::interaction().openDocument(path))
        ui::ShowMessage(kSheetTitle, QStringLiteral("\rFisa de calcul nu poate fi deschisa!\r") + path, ui::BtnOk,
                        ui::KindEroare);
    return path;
}

} // namespace lirma::assessment
