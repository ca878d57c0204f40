/*
 * Resolves each legislation menu entry to a PDF in the data folder's "Legislatie" subfolder and
 * opens it, or tells the user which file to put where. OpenLegalDocument chains FindLegalDocument,
 * the missing-file message and the platform's document opener.
 */
#include "lists/legislation.h"

#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>

namespace lirma::lists {

const std::vector<LegalDocument>& LegalDocuments()
{
    // Function-local static: the vector is built on the first call and the same one is returned
    // afterwards, so callers may keep references to its entries.
    static const std::vector<LegalDocument> d = {
        {QStringLiteral("Legea 277 / 2015"), QStringLiteral("COD2016.pdf")},
        {QStringLiteral("Adresa M.F.2021 - Reevaluare cladiri PJ"), QStringLiteral("ANAF.pdf")},
    };
    return d;
}

QString LegislationFolder(const base::Folders& folders)
{
    return QDir(folders.data).filePath(QStringLiteral("Legislatie"));
}

QString FindLegalDocument(const base::Folders& folders, const LegalDocument& document)
{
    const QDir dir(LegislationFolder(folders));
    // A missing folder gives no entries and so "". The first file whose name matches without
    // regard to case and whose size is nonzero wins; an empty file counts as absent.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
        if (f.fileName().compare(document.fileName, Qt::CaseInsensitive) == 0 && f.size() > 0)
            return f.absoluteFilePath();
    return {};
}

QString LegalDocumentMissingText(const base::Folders& folders, const LegalDocument& document)
{
    return QStringLiteral("\rPuneti documentul\r") + document.fileName + QStringLiteral("\rin folderul\r") +
           QDir::toNativeSeparators(LegislationFolder(folders)) + QStringLiteral("\rsi incercati din nou.");
}

bool OpenLegalDocument(const base::Folders& folders, const LegalDocument& document)
{
    const QString path = FindLegalDocument(folders, document);
    if (path.isEmpty()) {
        ui::ShowMessage(QString::fromLatin1(kLegislationTitle), LegalDocumentMissingText(folders, document), ui::BtnOk,
                        ui::KindInformatie);
        return false;
    }
    if (!ui::interaction().openDocument(path)) {
        ui::ShowMessage(QString::fromLatin1(kLegislationTitle),
                        QStringLiteral("\rNu am putut deschide\r") + QDir::toNativeSeparators(path) + QStringLiteral("!"),
                        ui::BtnOk, ui::KindEroare);
        return false;
    }
    return true;
}

} // namespace lirma::lists
