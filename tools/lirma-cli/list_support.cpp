/*
 * Gives list commands a throwaway program folder under the system temp folder and moves each
 * finished list out of it to --out. The constructor must run before ctx.session() is first called,
 * because session() reads programFolder and workstation only when it opens.
 */
#include "list_support.h"

#include "platform/base/files.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>
#include <stdexcept>

namespace cli {

PrivateListFolder::PrivateListFolder(Context& ctx) : dir_(QDir::temp().filePath(QStringLiteral("lirma-list-XXXXXX")))
{
    // QTemporaryDir is invalid when the folder could not be created.
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a private work folder");
    ctx.programFolder = dir_.path().toStdString();
    ctx.workstation = true;
    lirma::base::Folders folders = lirma::base::Folders::ForProgram(dir_.path());
    if (!folders.createMissing())
        throw std::runtime_error("cannot make the work folders in " + dir_.path().toStdString());
}

void PrivateListFolder::deliver(const QString& saved, const std::string& out) const
{
    // An empty path means the list step saved no file.
    if (saved.isEmpty())
        throw std::runtime_error("no list was written");
    // A relative --out path is resolved against the current directory.
    const QString target = QFileInfo(QString::fromStdString(out)).absoluteFilePath();
    if (!lirma::base::MoveFile(saved, target))
        throw std::runtime_error("cannot write " + out);
}

void PrintRows(const QStringList& header, const std::vector<QStringList>& rows)
{
    std::cout << header.join(QLatin1Char('\t')).toStdString() << "\n";
    for (const QStringList& r : rows)
        std::cout << r.join(QLatin1Char('\t')).toStdString() << "\n";
}

} // namespace cli
