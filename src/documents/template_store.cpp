/*
 * Reads the templates built into the program as Qt resources under :/templates/TYPE/NAME and
 * writes them to disk. The resources are registered once, before any lookup. ExtractTemplate
 * copies one template to a file in a single atomic write and, on failure, gives a reason in the
 * user's words. At start-up EnsureTemplates writes each catalog template missing from the data
 * folder, after deleting the older files it replaces.
 */
#include "documents/template_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The resources live in a static library: nothing refers to them, so they must be registered by hand.
static void registerDocumentTemplates()
{
    Q_INIT_RESOURCE(rtf_templates);
    Q_INIT_RESOURCE(workbook_templates);
}

namespace lirma::documents {

namespace {

const QString kRoot = QStringLiteral(":/templates");

void registerOnce()
{
    // A static local is initialised once, even under concurrent first calls, so the resources are
    // registered exactly once.
    static const bool done = (registerDocumentTemplates(), true);
    (void)done;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    // A dangling symlink also counts as present, so nothing is written over it.
    return info.exists() || info.isSymLink();
}

} // namespace

QString EmbeddedTemplatePath(const QString& resource, const QString& type)
{
    registerOnce();
    if (resource.isEmpty() || type.isEmpty())
        return {};
    // Type folders and file names both match without regard to case, and the first match wins.
    // ("popangaj", "model") finds :/templates/MODEL/POPANGAJ.
    for (const QFileInfo& folder : QDir(kRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.fileName().compare(type, Qt::CaseInsensitive) != 0)
            continue;
        for (const QFileInfo& file : QDir(folder.filePath()).entryInfoList(QDir::Files))
            if (file.fileName().compare(resource, Qt::CaseInsensitive) == 0)
                return file.filePath();
    }
    return {};
}

QByteArray EmbeddedTemplate(const QString& resource, const QString& type)
{
    const QString path = EmbeddedTemplatePath(resource, type);
    QFile file(path);
    // A missing template and an unreadable one both give an empty array.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

namespace {

// Why a file could not be written there, in the user's words.
QString writeFailure(const QString& path, const QString& systemError)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString where = QDir::toNativeSeparators(folder.absoluteFilePath());
    // The checks run in order (missing folder, read-only folder, read-only file); only when none
    // applies is the system's error text shown.
    if (!folder.isDir())
        return QStringLiteral("Dosarul %1 nu exista.").arg(where);
    if (!folder.isWritable())
        return QStringLiteral("Dosarul %1 este doar pentru citire.").arg(where);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Fisierul %1 este doar pentru citire.")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    return QStringLiteral("Eroare la scriere: %1.").arg(systemError);
}

bool failed(QString* why, const QString& text)
{
    // why is optional; a null pointer just drops the reason.
    if (why)
        *why = text;
    return false;
}

} // namespace

bool ExtractTemplate(const QString& resource, const QString& type, const QString& path, QString* why)
{
    const QString source = EmbeddedTemplatePath(resource, type);
    // An empty target path gets the same message as a template the program lacks.
    if (source.isEmpty() || path.isEmpty())
        return failed(why, QStringLiteral("Programul nu are modelul %1.").arg(resource));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(why, QStringLiteral("Programul nu poate citi modelul %1.").arg(resource));
    const QByteArray bytes = in.readAll();
    // Never write in place: the rename is what makes the new template appear whole.
    QString error;
    if (!base::WriteFileAtomically(path, bytes, &error))
        return failed(why, writeFailure(path, error));
    return true;
}

EnsureResult EnsureTemplates(const base::Folders& folders)
{
    EnsureResult result;
    std::vector<const TemplateInfo*> missing;
    // Only templates whose file is missing are collected, and all their older files are deleted
    // before anything is written, even if writing a template then fails.
    for (const TemplateInfo& t : TemplateCatalog())
        if (!t.resource.isEmpty() && !t.fileName.isEmpty() && !present(folders.dataFile(t.fileName)))
            missing.push_back(&t);
    for (const TemplateInfo* t : missing)
        for (const QString& older : t->replaces)
            if (present(folders.dataFile(older)))
                QFile::remove(folders.dataFile(older));
    // written and failed hold data-folder file names, not resource names.
    for (const TemplateInfo& t : TemplateCatalog()) {
        if (t.resource.isEmpty() || t.fileName.isEmpty() || present(folders.dataFile(t.fileName)))
            continue;
        if (ExtractTemplate(t.resource, t.type, folders.dataFile(t.fileName)))
            result.written << t.fileName;
        else
            result.failed << t.fileName;
    }
    return result;
}

} // namespace lirma::documents
