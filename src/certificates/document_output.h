// A filled RTF document turned into a PDF at a path of the caller's choice (the command line's --pdf).
#pragma once

#include <QString>

namespace lirma::certificates {

// Converts `rtf` to PDF and puts it at `pdf` (replacing a file there). False, with `why`, when the
// conversion failed or the file could not be moved.
bool SaveDocumentAsPdf(const QString& rtf, const QString& pdf, QString* why = nullptr);

} // namespace lirma::certificates
