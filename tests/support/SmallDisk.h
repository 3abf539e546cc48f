#pragma once

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

// A file system of a few kilobytes on a new folder while it lives, where writes fail as on a full
// disk. Mounting it needs root; reason() tells why there is none.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes) : path(QFile::encodeName(folder))
    {
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        if (!QDir().mkpath(folder) || ::mount("tmpfs", path.constData(), "tmpfs", 0, size.constData()) != 0)
            failure = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted())
            ::umount2(path.constData(), MNT_DETACH);
    }

    bool mounted() const { return failure.empty(); }
    std::string reason() const { return "no small disk can be mounted here: " + failure; }

private:
    QByteArray path;
    std::string failure;
};
