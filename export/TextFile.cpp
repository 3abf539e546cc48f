/*
 * Builds the error texts of a text file writer from the file's bare name and the first failure's
 * system reason.
 */
#include "TextFile.h"

#include <QFileInfo>

QString TextFileWriter::createErrorText() const
{
    return QStringLiteral("Cannot create file '%1'. %2").arg(QFileInfo(fileName()).fileName(), failure());
}

QString TextFileWriter::writeErrorText() const
{
    return QStringLiteral("Cannot write file '%1'. %2").arg(QFileInfo(fileName()).fileName(), failure());
}
