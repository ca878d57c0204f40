/*
 * Gathers the administration's header values, trimmed, and starts template documents that carry
 * the office's standard replacement pairs.
 */
#include "enforcement/document_values.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "documents/rtf_replace.h"
#include "documents/workbook_output.h"

#include <QDir>

namespace lirma::enforcement {

DocumentHeader DocumentHeader::Of(core::Session& session)
{
    using namespace core::admin_names;
    const core::AdminValues& a = session.admin();
    auto text = [&](const char* name) { return a.text(QString::fromLatin1(name)).trimmed(); };
    // The aggregate initialisation follows the member order uat, locality, cui, county, mayor,
    // accountant, so reordering DocumentHeader's members would swap these values.
    return {text(PrimariaLab), text(LocalitateaLab), text(CUILab),
            text(JudetulLab),  text(PrimarLab),      text(ContabilLab)};
}

bool BeginTemplateDocument(core::Session& session, documents::TRTFReplace& rtf, const QString& templateFile,
                           const QString& documentPath, const QString& prefix)
{
    rtf.setRTFSursa(QDir(session.folders().data).filePath(templateFile));
    // RestoreTemplate's result is not checked, so whether the source exists is left to the later
    // steps.
    documents::RestoreTemplate(session.folders(), rtf.RTFSursa()); // a missing template is put back first
    // A given path is used as it is; otherwise NewDestination picks a numbered file from the
    // prefix in the program folder, and if that fails the function returns false.
    if (!documentPath.isEmpty())
        rtf.setRTFDest(documentPath);
    else if (!rtf.NewDestination(QDir(session.folders().program).filePath(prefix)))
        return false;
    return rtf.BeginDocument();
}

void AddOfficePairs(documents::TRTFReplace& rtf, const DocumentHeader& h, const QString& user)
{
    rtf.AddPair(QStringLiteral("[JUDET]"), h.county);
    rtf.AddPair(QStringLiteral("[COMUNA]"), h.locality);
    rtf.AddPair(QStringLiteral("[CUI]"), h.cui);
    rtf.AddPair(QStringLiteral("[PRIMAR]"), h.mayor);
    rtf.AddPair(QStringLiteral("[CONTABIL]"), h.accountant);
    // [INTOCMIT] takes the caller's user name; h.uat is not among these pairs.
    rtf.AddPair(QStringLiteral("[INTOCMIT]"), user);
}

} // namespace lirma::enforcement
