// certificate: issues and records a taxpayer's fiscal certificate with the debts the collections
// window shows at the date, and writes it as PDF.
#include "commands.h"

#include "certificates/certificate.h"
#include "certificates/document_output.h"
#include "collections/balance_store.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/base/dates.h"

#include <QString>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using namespace lirma;

// Requires --idgos and --pdf, then optionally moves the session's day to --date. It computes the
// balance at the collections window's date and builds the request, adding --purpose if given. It
// issues (and so records) the certificate from that balance and writes its PDF. Finally it prints
// the certificate's number, one tab-separated line per debt and the total.
int runCertificate(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    std::optional<QString> purpose;
    QString pdf;
    // This stays invalid when --date is absent, and then the session's own day is kept.
    QDate date;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("certificate: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("certificate: --idgos must be a whole number");
        } else if (a == "--purpose") {
            // Without --purpose, the purpose set by DefaultRequest stays.
            purpose = value;
        } else if (a == "--date") {
            date = base::ParseDate(value);
            if (!date.isValid())
                throw std::runtime_error("certificate: --date must be a date dd.MM.yyyy");
        } else if (a == "--pdf") {
            pdf = value;
        } else {
            throw std::runtime_error("certificate: unknown argument " + a);
        }
    }
    if (!idgos)
        throw std::runtime_error("certificate: --idgos N is required");
    // Both required options are checked before the session is opened, so nothing is recorded for a
    // run that has nowhere to write the PDF.
    if (pdf.isEmpty())
        throw std::runtime_error("certificate: --pdf FILE is required");

    // --user is read by the program for every command: the certificate names that user.
    ctx.actAs(ctx.user);
    core::Session& session = ctx.session();
    // setToday changes the session's day, so the calculation date below and anything else that
    // reads session.today() see the given day.
    if (date.isValid())
        session.setToday(date);
    // The collections window's date: the day, at most 31 December of the fiscal year.
    const QDate calc = collections::DefaultCalculationDate(session.today(), session.fiscalYear());
    const auto computed =
        collections::CalcOm(session.database(), session.settings(), *idgos, calc, session.fiscalYear());
    if (!computed)
        throw std::runtime_error("certificate: no taxpayer with IDGOS " + std::to_string(*idgos));

    // The default request is built from the session and the taxpayer's satul field, as read by
    // CalcOm.
    certificates::CertificateRequest request = certificates::DefaultRequest(session, computed->taxpayer.satul);
    if (purpose)
        request.purpose = *purpose;
    // The certificate is issued from the balance computed just above, so its debts are those the
    // collections window shows at calc.
    const auto issued = certificates::IssueCertificate(session, *idgos, request, computed->balance);
    if (!issued)
        throw std::runtime_error("certificate: not issued");
    QString why;
    // By this point the certificate is already recorded. A failed write is reported together with
    // its number instead of being undone.
    if (!certificates::SaveDocumentAsPdf(issued->document, pdf, &why))
        throw std::runtime_error("certificate: recorded as number " + std::to_string(issued->number) +
                                 " but the PDF was not written: " + why.toStdString());

    std::cout << "NUMAR\t" << issued->number << "\n";
    // Column header for the debt lines that follow: name, current, arrears, penalties and total.
    std::cout << "DENUMIRE\tCURENT\tRESTANTE\tMAJORARI\tTOTAL\n";
    for (const certificates::DebtLine& l : issued->lines)
        std::cout << l.name.toStdString() << "\t" << l.current << "\t" << l.arrears << "\t" << l.penalties << "\t"
                  << l.total << "\n";
    std::cout << "TOTAL\t" << issued->total << "\n";
    return 0;
}

cli::Registrar certificateCommand(
    {"certificate", true, runCertificate, "--idgos N --user U [--purpose TEXT] [--date dd.MM.yyyy] --pdf FILE",
     "issues and records a fiscal certificate with the debts due at the date; prints its number and lines"});

} // namespace
