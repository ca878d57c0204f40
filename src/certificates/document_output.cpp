/*
 * Turns an RTF into a PDF through the office conversion, then moves the first converted file to
 * the requested path, replacing any file already there.
 */
#include "certificates/document_output.h"

#include "platform/office/pdf_conversion.h"

#include <QFile>
#include <QFileInfo>

namespace lirma::certificates {

bool SaveDocumentAsPdf(const QString& rtf, const QString& pdf, QString* why)
{
    const office::ConversionResult r = office::ConvertToPdf({rtf});
    if (!r.ok()) {
        if (why)
            *why = r.error;
        return false;
    }
    const QString target = QFileInfo(pdf).absoluteFilePath();
    // When the converter already wrote the PDF at the target, nothing is moved.
    if (QFileInfo(r.pdfs[0]).absoluteFilePath() == target)
        return true;
    QFile::remove(target);
    // A rename is tried first; if it fails, the file is copied and the converter's copy removed,
    // and failing both is reported.
    if (!QFile::rename(r.pdfs[0], target) && !(QFile::copy(r.pdfs[0], target) && QFile::remove(r.pdfs[0]))) {
        if (why)
            *why = QStringLiteral("cannot write ") + target;
        return false;
    }
    return true;
}

} // namespace lirma::certificates
