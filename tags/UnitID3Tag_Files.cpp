/*
 * Opens files for reading with POSIX calls and takes their state from fstat: size, device, inode,
 * and change and modify times in nanoseconds. ReadFile holds the descriptor and the state taken
 * when it opened; readAt reads at a position without moving the file offset.
 */
#include "UnitID3Tag_Readers.h"
#include "UserInterface.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString fileNameForMessage(const QString& path)
{
    return QFileInfo(path).fileName();
}

namespace {

TFileState stateOf(const QString& fileName, const struct stat& info)
{
    TFileState state;
    state.FileName = fileName;
    state.Size = info.st_size;
    state.Device = info.st_dev;
    state.Inode = info.st_ino;
    // Seconds and nanoseconds make one count: 5 s and 20 ns give 5000000020.
    state.ChangeTime = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    state.ModifyTime = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return state;
}

}  // namespace

void reportID3v2FileNotOpened(const QString& fileName)
{
    ui::showMessage("Cannot open '" + fileNameForMessage(fileName) + "'.", ui::Icon::Error);
}

FileIdentity identityOf(const TFileState& state)
{
    return {state.Device, state.Inode, state.Size, state.ModifyTime, state.ChangeTime};
}

// A folder opens as well, but is no file to read.
ReadFile::ReadFile(const QString& fileName, int opened) : name(fileName)
{
    // A descriptor passed in is taken over: the destructor closes it.
    fd = opened >= 0 ? opened : ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // A descriptor that cannot be stat'ed, or one of a folder, is closed and left at -1, and no
    // state is taken.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0)
        status = stateOf(fileName, info);
}

ReadFile::~ReadFile()
{
    close();
}

TFileState ReadFile::stateNow() const
{
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 ? stateOf(name, info) : TFileState();
}

bool ReadFile::close()
{
    // Closing nothing counts as success; fd becomes -1 either way, so the destructor never closes
    // it a second time.
    const bool closed = fd < 0 || ::close(fd) == 0;
    fd = -1;
    return closed;
}

QByteArray ReadFile::readAt(qint64 position, qint64 count) const
{
    return ::readAt(fd, position, count);
}

QByteArray readAt(int fd, qint64 position, qint64 count)
{
    if (count <= 0 || position < 0 || fd < 0)
        return {};
    // pread needs no seek.
    return readRepeatedly(count, [fd, position](char* data, qint64 size, qint64 done) {
        return qint64(::pread(fd, data, size_t(size), position + done));
    });
}
