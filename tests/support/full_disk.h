// A real full file system for the tests of writes that meet no space: a small tmpfs mounted in a
// temporary folder (the tests run as root), then filled. Where mounting is not permitted the test
// skips (GTEST_SKIP in the caller when mounted() is false).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace lirma::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size = "size=64k")
    {
        if (dir_.isValid())
            mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, size) == 0;
        if (!mounted_)
            why_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString whyNot() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Writes a filler file until no byte more fits; true when the file system is then full.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath("filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        char block[4096];
        std::memset(block, 'x', sizeof block);
        size_t size = sizeof block;
        for (;;) {
            const ssize_t n = ::write(fd, block, size);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == ENOSPC && size > 1) {
                size = 1; // the last bytes of a partly used page
                continue;
            }
            break;
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

} // namespace lirma::test
