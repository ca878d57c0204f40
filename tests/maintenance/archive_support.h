// An archive writer of the tests' own, straight from the format (count, then per member the name
// length, the name, the size and one zlib stream made by zlib's one-call compress2), so that the
// reader is checked against archives it did not write; and the files of a folder as bytes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace lirma::test {

struct RawMember {
    std::string name;
    std::string content;
    // When set, the size written into the archive instead of the content's.
    long long declaredSize = -1;
};

inline void AppendU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

inline std::string Zlib(const std::string& content)
{
    uLongf size = compressBound(uLong(content.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
              uLong(content.size()), 9);
    out.resize(size);
    return out;
}

inline std::string BuildArchive(const std::vector<RawMember>& members, long long declaredCount = -1)
{
    std::string out;
    AppendU32(out, uint32_t(declaredCount >= 0 ? declaredCount : (long long)members.size()));
    for (const RawMember& m : members) {
        AppendU32(out, uint32_t(m.name.size()));
        out += m.name;
        AppendU32(out, uint32_t(m.declaredSize >= 0 ? m.declaredSize : (long long)m.content.size()));
        out += Zlib(m.content);
    }
    return out;
}

inline bool WriteBytes(const QString& path, const std::string& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

inline std::string ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

// Every regular file of a folder (not below it): name -> content.
inline std::map<QString, std::string> FolderBytes(const QString& folder)
{
    std::map<QString, std::string> out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        out[info.fileName()] = ReadBytes(info.absoluteFilePath());
    return out;
}

// The names whose content differs between two folders' files, or that only one of them has: short
// failure messages instead of whole files.
inline std::vector<std::string> Differences(const std::map<QString, std::string>& a,
                                            const std::map<QString, std::string>& b)
{
    std::vector<std::string> out;
    for (const auto& [name, content] : a) {
        const auto it = b.find(name);
        if (it == b.end())
            out.push_back(name.toStdString() + " (only before)");
        else if (it->second != content)
            out.push_back(name.toStdString());
    }
    for (const auto& [name, content] : b)
        if (!a.count(name))
            out.push_back(name.toStdString() + " (only after)");
    return out;
}

} // namespace lirma::test
