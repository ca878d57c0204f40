// The "Legislatie" entries: we ship no legal texts of our own. Each entry opens the PDF the office put
// in the folder "Legislatie" of the data folder (beside the templates), and otherwise tells the user
// which file to put where.
#pragma once

#include "platform/base/files.h"

#include <QString>

#include <vector>

namespace lirma::lists {

struct LegalDocument {
    QString menu;     // the entry under "Legislatie"
    QString fileName; // the PDF looked for, without regard to case
};

// "Legea 277 / 2015" (COD2016.pdf) and "Adresa M.F.2021 - Reevaluare cladiri PJ" (ANAF.pdf).
const std::vector<LegalDocument>& LegalDocuments();

inline constexpr char kLegislationTitle[] = "Legislatie";

// data folder + "/Legislatie".
QString LegislationFolder(const base::Folders& folders);
// The document's file when the office has put it there; "" otherwise.
QString FindLegalDocument(const base::Folders& folders, const LegalDocument& document);
// "\rPuneti documentul\r" + file + "\rin folderul\r" + folder + "\rsi incercati din nou."
QString LegalDocumentMissingText(const base::Folders& folders, const LegalDocument& document);

// Opens the document, or tells the user where to put it. True when it was opened.
bool OpenLegalDocument(const base::Folders& folders, const LegalDocument& document);

} // namespace lirma::lists
