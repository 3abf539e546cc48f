#include "WholeFileWriter.h"

#include <QFileInfo>

bool WholeFileWriter::open()
{
    // The new file would be renamed over a device or a pipe as over any file.
    const QFileInfo existing(file.fileName());
    if (existing.exists() && !existing.isFile()) {
        reason = QStringLiteral("It is not a regular file.");
        return false;
    }
    // Unbuffered, so that a failing write is seen at once and with the system's reason: a buffered
    // one is only flushed by the commit, which does not see that flush fail.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || failed();
}

bool WholeFileWriter::write(const QByteArray& bytes)
{
    // A short write says nothing of its reason; the next one fails and names it.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return failed();
        done += written;
    }
    return true;
}

bool WholeFileWriter::close()
{
    // Nothing is put in place after a failed write; a commit would also wipe out its reason.
    return (reason.isEmpty() && file.commit()) || failed();
}

bool WholeFileWriter::failed()
{
    if (reason.isEmpty())
        reason = file.errorString();
    return false;
}
