/*
 * Produces a dispatch-list workbook. It opens the notices or summons template from the data
 * folder, fills [UAT], writes the operator's records for the date range and lets Finish save the
 * output and return its path.
 */
#include "enforcement/dispatch_lists.h"

#include "enforcement/document_values.h"

#include "core/session.h"
#include "documents/texportxlsmodel.h"
#include "documents/xls_rows.h"
#include "platform/storage/qt_values.h"
#include "platform/storage/storage.h"
#include "platform/workbook/extension.h"

#include <QDir>

namespace lirma::enforcement {

QString DispatchList(core::Session& session, DispatchKind kind, const QDate& from, const QDate& to)
{
    const bool notices = kind == DispatchKind::Notices;
    const QString templatePath =
        QDir(session.folders().data)
            .filePath((notices ? QStringLiteral("BordInstiintari") : QStringLiteral("BordSomatii")) +
                      QLatin1String(workbook::WorkbookExtension));
    documents::TExportXLSModel xl(session.folders());
    // An empty path comes back when the template cannot be opened.
    if (!xl.Open(templatePath))
        return {};
    xl.SetText(QStringLiteral("[UAT]"), DocumentHeader::Of(session).uat);
    const std::string table = notices ? "Instiintari" : "Somatii";
    // Only the fixed table names are concatenated into the SQL; the dates and the user name are
    // bound. Both date bounds are inclusive, and only rows whose OPERAT equals the logged-in
    // user's name are listed.
    const storage::ResultSet rs = session.database().query(
        "SELECT NR, DINDATA, ROL, NUMEP, ADRESA FROM " + table +
            " WHERE DINDATA >= ? AND DINDATA <= ? AND OPERAT = ? ORDER BY DINDATA, NR",
        {storage::DateValue(from), storage::DateValue(to), storage::TextValue(session.user().name)});
    xl.WriteRows(documents::XlsRows::FromResult(rs));
    return xl.Finish();
}

} // namespace lirma::enforcement
