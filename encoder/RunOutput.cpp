#include "RunOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond the chunks an encoder writes before a WAV file's samples.
constexpr qint64 WavHeadBytes = 64 * 1024;

// An encoder that reports success on a damaged input may leave nothing, or a WAV file with a
// header and no samples; on a full disk, one whose samples end before its header says.
bool holdsAudio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    const QByteArray head = file.read(WavHeadBytes);
    if (!head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return true;
    // Chunks follow the 12-byte header, each an id, a little-endian size and its bytes.
    for (qint64 pos = 12; pos + 8 <= head.size();) {
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + pos + 4);
        if (head.mid(pos, 4) == "data")
            return size > 0 && file.size() - (pos + 8) >= size;
        pos += 8 + qint64(size) + (size & 1);
    }
    return false;
}

}  // namespace

bool RunOutput::create()
{
    // A link, even one to nothing, is taken too: the encoder would write through it.
    const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    taken = fd < 0 && errno == EEXIST;
    if (fd < 0)
        return false;
    struct stat status {};
    ::fstat(fd, &status);
    ::close(fd);
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

RunOutput::Result RunOutput::judge(bool succeeded) const
{
    if (!succeeded) {
        discard();
        return Result::Failed;
    }
    if (!holdsCreated()) {
        const QFileInfo other(output);
        return other.exists() || other.isSymLink() ? Result::NameTaken : Result::Failed;
    }
    if (holdsAudio(output))
        return Result::Written;
    discard();
    return Result::Failed;
}

void RunOutput::discard() const
{
    if (holdsCreated())
        ::unlink(QFile::encodeName(output).constData());
}

bool RunOutput::holdsCreated() const
{
    struct stat status {};
    return ::lstat(QFile::encodeName(output).constData(), &status) == 0 && status.st_dev == device &&
           status.st_ino == inode;
}
