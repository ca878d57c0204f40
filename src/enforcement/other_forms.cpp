/*
 * Builds three one-off documents for a single taxpayer chosen by idgos. The payment notice opens a
 * workbook template, replaces its bracketed markers and writes a table of the levy lines still
 * owed. The inspection notice and the payment commitment both go through recordDocument, which
 * fills an RTF template from a list of key/value pairs. The payment notice and the commitment each
 * set their own counter to number + 1 before the document is written, and a counter that cannot be
 * stored throws db::CounterError.
 */
#include "enforcement/other_forms.h"

#include "enforcement/document_values.h"
#include "enforcement/notices.h"

#include "collections/balance_store.h"
#include "core/activity_log.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "documents/rtf_replace.h"
#include "documents/workbook_output.h"
#include "documents/texpxlsole.h"
#include "platform/base/dates.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/extension.h"

#include <QDir>

namespace lirma::enforcement {

QString PaymentNoticeForm(core::Session& session, int64_t idgos, int64_t number, const QDate& date, bool show)
{
    // An unknown taxpayer or a number below 1 returns "" with no message. Only the nothing-owed
    // case below tells the user anything.
    const auto t = reg::ReadTaxpayer(session.database(), idgos);
    if (!t || number < 1)
        return {};
    const collections::Balance b = NoticeBalance(session, *t, date);
    // A balance total of zero or less stops here with an information message, before the workbook
    // is opened or the counter is touched.
    if (b.total <= 0) {
        ui::ShowMessage(QStringLiteral("Instiintare de plata"), QStringLiteral("\rNu exista datorii la acest ROL!"),
                        ui::BtnOk, ui::KindInformatie);
        return {};
    }
    documents::TExpXLSOLE xl(session.folders());
    // The template is Formular1 plus the workbook extension, taken from the data folder. If it
    // cannot be opened, "" is returned and the counter stays unchanged.
    if (!xl.Open(QDir(session.folders().data)
                     .filePath(QStringLiteral("Formular1") + QLatin1String(workbook::WorkbookExtension))))
        return {};
    // The counter is stored before any marker is filled, so number 17 leaves the counter at 18
    // even if writing fails afterwards. A failed store throws with the counter's own error text.
    if (!session.counters().SetCounter(db::keys::InstiintareDePlata, QString::number(number + 1), session.user().name))
        throw db::CounterError(session.counters().errorString().toStdString());
    const DocumentHeader h = DocumentHeader::Of(session);
    const QString dateText = base::FormatDate(date);
    xl.ReplaceAll(QStringLiteral("[PRIMARIA]"), h.uat);
    xl.ReplaceAll(QStringLiteral("[NRDATA]"), QStringLiteral("Nr.%1 / %2").arg(number).arg(dateText));
    xl.ReplaceAll(QStringLiteral("[CUI]"), h.cui);
    xl.ReplaceAll(QStringLiteral("[ADRESAPRIM]"), h.locality);
    xl.ReplaceAll(QStringLiteral("[JUD]"), h.county);
    xl.ReplaceAll(QStringLiteral("[USER]"), session.user().name);
    xl.ReplaceAll(QStringLiteral("[ROL]"), t->rol);
    // The address marker joins the trimmed village, a comma and the formatted street address.
    xl.ReplaceAll(QStringLiteral("[ADRESA]"), t->satul.trimmed() + QStringLiteral(", ") +
                                                  base::FormatAddress(t->strada, t->adresa));
    xl.ReplaceAll(QStringLiteral("[NUMEP]"), NameLine(t->numep, t->cnp, t->naturalPerson()));

    // The notice's lines, a levy of this year wholly current; only what is owed is listed.
    std::vector<NoticeLine> lines = NoticeLines(b, t->naturalPerson(), BudgetAccounts::Read(session.database()),
                                                session.fiscalYear());
    using K = documents::XlsRows::Kind;
    documents::XlsRows rows({QStringLiteral("DENUM"), QStringLiteral("CONT"), QStringLiteral("DEBIT"),
                             QStringLiteral("PENAL")},
                            {K::Text, K::Text, K::Number, K::Number});
    // A line is written only when it has remaining arrears or a current amount, so a line with
    // only a penalty is skipped. DEBIT is REST + CURENT, so REST 120 and CURENT 80 give 200, while
    // PENAL is written as it stands.
    for (const NoticeLine& l : lines)
        if (l.REST > 0 || l.CURENT > 0)
            rows.addRow({l.DENUM.toStdString(), l.CONT.toStdString(), l.REST + l.CURENT, l.PENAL});
    xl.WriteRows(rows);
    const QString path = xl.Finish(show);
    // The action is logged after Finish, whatever path Finish returned.
    session.log().LogAction(t->rol, QStringLiteral("Adaugare Formular 1 nr.%1/%2").arg(number).arg(dateText));
    return path;
}

namespace {

// The template named by templateName is looked up in the data folder and written to path. When
// path is empty, a new temporary .rtf named from prefix is used instead. Each pair replaces its
// key in the body. The destination is returned, or "" when the document could not be begun,
// written or ended.
QString recordDocument(core::Session& session, const QString& templateName, const QString& prefix,
                       const QString& path, bool open, const std::vector<std::pair<QString, QString>>& pairs)
{
    documents::TRTFReplace rtf;
    rtf.setRTFSursa(QDir(session.folders().data).filePath(templateName));
    documents::RestoreTemplate(session.folders(), rtf.RTFSursa()); // a missing template is put back first
    rtf.setRTFDest(path.isEmpty() ? base::NextTempFile(session.folders(), prefix, QStringLiteral(".rtf")) : path);
    if (!rtf.BeginDocument())
        return {};
    for (const auto& [k, v] : pairs)
        rtf.AddPair(k, v);
    if (!rtf.WriteBody() || !rtf.EndDocument())
        return {};
    // The document is opened only after EndDocument has succeeded.
    if (open)
        rtf.OpenDocument();
    return rtf.RTFDest();
}

} // namespace

// No counter is involved in this form. An unknown taxpayer returns "" before the template is
// touched.
QString InspectionNotice(core::Session& session, int64_t idgos, const QString& path, bool open)
{
    const auto t = reg::ReadTaxpayer(session.database(), idgos);
    if (!t)
        return {};
    const DocumentHeader h = DocumentHeader::Of(session);
    return recordDocument(session, QStringLiteral("Aviz.rtf"), QStringLiteral("Aviz"), path, open,
                          {{QStringLiteral("[UAT]"), h.uat},
                           {QStringLiteral("[CUI]"), h.cui},
                           {QStringLiteral("[NUMEP]"), t->numep},
                           {QStringLiteral("[JUDET]"), h.county},
                           {QStringLiteral("[COMUNA]"), h.locality},
                           {QStringLiteral("[SAT]"), t->satul},
                           {QStringLiteral("[ADRESA]"), base::FormatAddress(t->strada, t->adresa)},
                           {QStringLiteral("[CNP]"), t->cnp}});
}

QString PaymentCommitment(core::Session& session, int64_t idgos, int64_t number, const QString& path, bool open)
{
    // The balance is computed at the fiscal year's default calculation date, not at a date passed
    // in. A missing result or a number below 1 returns "" before the counter moves.
    const auto calc = collections::CalcOm(session.database(), session.settings(), idgos,
                                          collections::DefaultCalculationDate(session.today(), session.fiscalYear()),
                                          session.fiscalYear());
    if (!calc || number < 1)
        return {};
    // As with the payment notice, the counter becomes number + 1 before the RTF is written, and a
    // failed store throws.
    if (!session.counters().SetCounter(db::keys::AngajamentDePlata, QString::number(number + 1), session.user().name))
        throw db::CounterError(session.counters().errorString().toStdString());
    const reg::Taxpayer& t = calc->taxpayer;
    const DocumentHeader h = DocumentHeader::Of(session);
    return recordDocument(session, QStringLiteral("Angajament.rtf"), QStringLiteral("Angaj"), path, open,
                          {{QStringLiteral("[PRIMARIA]"), h.uat},
                           {QStringLiteral("[CUI]"), h.cui},
                           {QStringLiteral("[NUMEP]"), t.numep},
                           {QStringLiteral("[JUDET]"), h.county},
                           {QStringLiteral("[COMUNA]"), h.locality},
                           {QStringLiteral("[ROL]"), t.rol},
                           {QStringLiteral("[SAT]"), t.satul},
                           {QStringLiteral("[ADRESA]"), base::FormatAddress(t.strada, t.adresa)},
                           {QStringLiteral("[CNP]"), t.cnp},
                           {QStringLiteral("[TOTAL]"), QString::number(calc->balance.total)},
                           {QStringLiteral("[AZI]"), base::FormatDate(session.today())}});
}

} // namespace lirma::enforcement
