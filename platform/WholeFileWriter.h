#pragma once

// A file written so that it takes its name only when every byte is on the disk: a write that fails
// leaves an earlier file of that name as it was, and no part of the new one.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& fileName) : file(fileName) {}

    // False also for a name that holds something other than a regular file (a device, a pipe).
    bool open();
    // False once any write has failed.
    bool write(const QByteArray& bytes);
    // Puts the file in place; false when it could not be written whole.
    bool close();

    QString fileName() const { return file.fileName(); }
    // The system's words for the first failure, such as "No space left on device".
    QString failure() const { return reason; }

private:
    QSaveFile file;
    QString reason;

    // Keeps the reason of the first failure; always false.
    bool failed();
};
