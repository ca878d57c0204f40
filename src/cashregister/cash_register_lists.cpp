// The three workbooks of the cash register.
#include "cashregister/cash_register.h"

#include "cashregister/cash_register_texts.h"
#include "documents/template_store.h"
#include "documents/texportxlsmodel.h"
#include "documents/texpxlsole.h"
#include "documents/workbook_output.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/extension.h"

#include <QFile>

namespace lirma::cashregister {

using workbook::CellValue;

namespace {

QString dataTemplate(const base::Folders& folders, const char* name)
{
    // The template is looked up in the data folder under the name plus the workbook extension, for
    // example RegCasa with that extension.
    return folders.dataFile(QString::fromLatin1(name) + QString::fromLatin1(workbook::WorkbookExtension));
}

// The register's first data row; line i goes to row i + kFirstLineRow - 1.
constexpr int kFirstLineRow = 6;

} // namespace

QString ListRegister(const base::Folders& folders, const RegisterHeader& header, const DayView& view)
{
    documents::TExportXLSModel x(folders);
    // A template that cannot be opened ends the listing with an empty path.
    if (!x.Open(dataTemplate(folders, "RegCasa")))
        return {};
    x.SetText(QStringLiteral("#PRIMARIA"), texts::UatPrefix() + header.unit);
    x.SetText(QStringLiteral("#CONTABIL"), header.accountant);
    // A single space stands in the cashier cell when the view covers every cashier.
    x.SetText(QStringLiteral("#CASIER"), view.operatorName.isEmpty() ? QStringLiteral(" ") : view.operatorName);
    x.SetNumber(QStringLiteral("#SOLDINI"), view.previousBalance);
    // Day, month and year fill three separate cells as numbers.
    x.SetNumber(QStringLiteral("#ZZ"), view.day.day());
    x.SetNumber(QStringLiteral("#LL"), view.day.month());
    x.SetNumber(QStringLiteral("#AA"), view.day.year());

    workbook::Sheet& sheet = x.sheet();
    const int count = int(view.lines.size());
    // The template row repeated once per line; the totals below it grow with the copies.
    if (count > 1)
        sheet.insertRowCopies(kFirstLineRow, count - 1);
    // Running balance per row: previous balance 600, then a line with INCASAT 200 gives 800, then
    // PLATIT 50 gives 750. The last row equals the view's carryForward.
    int64_t balance = view.previousBalance;
    for (int i = 1; i <= count; ++i) {
        const RegisterLine& line = view.lines[size_t(i - 1)];
        const int row = i + kFirstLineRow - 1;
        balance += line.INCASAT - line.PLATIT;
        sheet.setInteger(row, 1, i);
        // NR 0, as on every summary line, is shown as "-".
        if (line.NR == 0)
            sheet.setText(row, 2, QStringLiteral("-"));
        else
            sheet.setInteger(row, 2, line.NR);
        // Columns 3 and 7 are left as the template has them.
        sheet.setText(row, 4, line.DOCJUS);
        sheet.setInteger(row, 5, line.INCASAT);
        sheet.setInteger(row, 6, line.PLATIT);
        sheet.setInteger(row, 8, balance);
    }
    return x.Finish();
}

QString ListPayments(const base::Folders& folders, const Period& period, const storage::ResultSet& payments)
{
    documents::TExportXLSModel x(folders);
    if (!x.Open(dataTemplate(folders, "ListPlat")))
        return {};
    x.SetText(QStringLiteral("#PERIOADA"), PeriodText(period));
    x.WriteRows(
        documents::XlsRows::FromResult(payments, {{QStringLiteral("DATAI"), documents::XlsRows::Kind::Date},
                                                  {QStringLiteral("DOCJUS"), documents::XlsRows::Kind::Text},
                                                  {QStringLiteral("PLATIT"), documents::XlsRows::Kind::Number}}));
    return x.Finish();
}

QString ListServiceNote(const base::Folders& folders, const QString& unit, const QString& operatorName,
                        const Period& period, const ServiceNoteTotals& totals)
{
    const QString resource = QStringLiteral("NotaServ");
    // The embedded NotaServ template is extracted into a fresh temporary copy. On failure the
    // message names the resource when no copy name was found, and the copy path otherwise.
    const QString copy = base::NextTempFile(folders, resource, QString::fromLatin1(workbook::WorkbookExtension));
    if (copy.isEmpty() || !documents::ExtractTemplate(resource, QStringLiteral("MODEL"), copy)) {
        ui::ShowMessage(QString::fromLatin1(documents::kTemplateMissingTitle),
                        documents::TemplateMissingText(copy.isEmpty() ? resource : copy), ui::BtnOk, ui::KindEroare);
        return {};
    }
    documents::TExpXLSOLE x(folders);
    QString saved;
    // When the copy cannot be opened, saved stays empty and nothing is listed.
    if (x.Open(copy)) {
        x.ReplaceAll(QStringLiteral("[OPERAT]"), operatorName);
        x.ReplaceAll(QStringLiteral("[UAT]"), unit);
        x.ReplaceAll(QStringLiteral("[PERIOADA]"), PeriodText(period));
        x.ReplaceAll(QStringLiteral("#CURENT"), CellValue::Integer(totals.current));
        x.ReplaceAll(QStringLiteral("#RESTANTA"), CellValue::Integer(totals.arrears));
        x.ReplaceAll(QStringLiteral("#PENAL"), CellValue::Integer(totals.penalties));
        x.ReplaceAll(QStringLiteral("#NRCHIT"), CellValue::Integer(totals.receipts));
        saved = x.Finish(true);
    }
    // The work copy is removed after extraction in every case, whether or not the workbook was
    // saved.
    QFile::remove(copy);
    return saved;
}

} // namespace lirma::cashregister
