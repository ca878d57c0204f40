// The administration's values printed on every enforcement document.
#pragma once

#include <QString>

namespace lirma::core {
class Session;
}
namespace lirma::documents {
class TRTFReplace;
}

namespace lirma::enforcement {

struct DocumentHeader {
    QString uat;        // "U.A.T."
    QString locality;   // "Localitatea"
    QString cui;        // "C.U.I."
    QString county;     // "Judetul"
    QString mayor;      // "Primar"
    QString accountant; // "Contabil"

    static DocumentHeader Of(core::Session& session);
};

// Starts a document from `templateFile` of the data folder (put back from the embedded copy when
// missing), written to `documentPath`, or to a new numbered file `prefix` in the program folder.
bool BeginTemplateDocument(core::Session& session, documents::TRTFReplace& rtf, const QString& templateFile,
                           const QString& documentPath, const QString& prefix);
// The pairs every document of the office carries: [JUDET], [COMUNA], [CUI], [PRIMAR], [CONTABIL]
// and [INTOCMIT] (the user who prints it).
void AddOfficePairs(documents::TRTFReplace& rtf, const DocumentHeader& h, const QString& user);

} // namespace lirma::enforcement
