#pragma once

// Text files as the program writes them: UTF-8, every line ended by CR LF.

#include "WholeFileWriter.h"

#include <QString>
#include <stdexcept>

// A text file that cannot be created, opened, read or written, for the caller's error report.
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text file that takes its name only when every line is on the disk.
class TextFileWriter : public WholeFileWriter {
public:
    using WholeFileWriter::WholeFileWriter;

    // False once any write has failed.
    bool writeLine(const QString& line) { return write(line.toUtf8() + "\r\n"); }

    // "Cannot create file 'name'." and the like, with the system's reason, for an exception or a report.
    QString createErrorText() const;
    QString writeErrorText() const;
};
