/*
 * Makes simple workbook lists from embedded templates. templateCopy writes a template to a
 * temporary work file. fill opens that file with TExportXLSModel, lets a callback set the title
 * and write the rows, and saves the list. The work copy is deleted afterwards whether or not the
 * save succeeded. The queries read Gospodar filtered by its TIP column.
 */
#include "documents/simple_lists.h"

#include "documents/template_store.h"
#include "documents/texportxlsmodel.h"
#include "documents/workbook_output.h"

#include "platform/interaction/interaction.h"
#include "platform/workbook/extension.h"

#include <QFile>

namespace lirma::documents {

namespace {

const QString kModel = QStringLiteral("MODEL");

// The embedded template written to a work file of the temporary folder; "" when that failed (the user
// is told, naming the file).
QString templateCopy(const base::Folders& folders, const QString& resource, const QString& workName)
{
    // An empty path means no work file name was found; the message then names the resource instead
    // of a file.
    QString path = base::NextTempFile(folders, workName, QString::fromLatin1(workbook::WorkbookExtension));
    if (path.isEmpty() || !ExtractTemplate(resource, kModel, path)) {
        ui::ShowMessage(QString::fromLatin1(kTemplateMissingTitle),
                        TemplateMissingText(path.isEmpty() ? resource : path), ui::BtnOk, ui::KindEroare);
        return {};
    }
    return path;
}

QString fill(const base::Folders& folders, const QString& copy, const std::function<void(TExportXLSModel&)>& write)
{
    // If Open fails, nothing is written and the result is "".
    TExportXLSModel x(folders);
    QString saved;
    if (x.Open(copy)) {
        write(x);
        saved = x.Finish();
    }
    QFile::remove(copy);
    return saved;
}

} // namespace

QString ListaPersoane(storage::Database& db, const base::Folders& folders, PersonType type)
{
    // The person type maps to the TIP texts stored in Gospodar, "FIZICA" or "JURIDICA".
    const bool natural = type == PersonType::Fizica;
    auto rows = db.query("SELECT * FROM Gospodar WHERE TIP = ? ORDER BY NUMEP",
                         {natural ? std::string("FIZICA") : std::string("JURIDICA")});
    QString copy = templateCopy(folders, QStringLiteral("ListaPers"), QStringLiteral("LisPers"));
    if (copy.isEmpty())
        return {};
    return fill(folders, copy, [&](TExportXLSModel& x) {
        x.SetText(QStringLiteral("#LISTA"),
                  QString::fromLatin1(natural ? kListaPersoaneFizice : kListaPersoaneJuridice));
        x.WriteRows(XlsRows::FromResult(rows));
    });
}

QString ListaNumarPersoane(storage::Database& db, const base::Folders& folders, const QString& villageText,
                           bool anyVillage)
{
    // With STRADA "MORII" and ADRESA "12" the address is "str.MORII 12". When both are NULL it is
    // "str.", since RTRIM drops the trailing space.
    std::string sql = "SELECT ROL, NUMEP, CNP, RTRIM('str.' || COALESCE(STRADA, '') || ' ' || COALESCE(ADRESA, '')) "
                      "AS ADRESA, NRPERS FROM Gospodar WHERE TIP = ?";
    storage::Params params{std::string("FIZICA")};
    // The village is bound as a parameter, never pasted into the SQL text.
    if (!anyVillage) {
        sql += " AND SATUL = ?";
        params.emplace_back(villageText.toStdString());
    }
    sql += " ORDER BY NUMEP";
    auto rows = db.query(sql, params);
    QString copy = templateCopy(folders, QStringLiteral("NrPers"), QStringLiteral("NrPersT"));
    if (copy.isEmpty())
        return {};
    return fill(folders, copy, [&](TExportXLSModel& x) {
        x.SetText(QStringLiteral("[LOCALIT]"), villageText);
        // NRPERS is the one column marked as a number.
        x.WriteRows(XlsRows::FromResult(rows, {{QStringLiteral("NRPERS"), XlsRows::Kind::Number}}));
    });
}

// The path of the saved list is not used by either menu command.
void FiziceCommand(storage::Database& db, const base::Folders& folders)
{
    ListaPersoane(db, folders, PersonType::Fizica);
}

void JuridiceCommand(storage::Database& db, const base::Folders& folders)
{
    ListaPersoane(db, folders, PersonType::Juridica);
}

} // namespace lirma::documents
