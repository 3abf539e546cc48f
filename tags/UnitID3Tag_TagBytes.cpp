#include "UnitID3Tag_TagBytes.h"

#include <algorithm>

namespace {

// The first read takes the tag's header and the frames of a usual tag's texts; a later one the
// frames after a picture, and the padding.
constexpr qint64 PieceSize = 4096;

}  // namespace

TagBytes::TagBytes(ReadFile& file, qint64 position, qint64 end, const QByteArray& first, qint64 readAhead)
    : file(file), length(file.length()), end(end), readAhead(readAhead), position(position), bufferStart(0),
      buffer(first)
{
}

TagBytes::TagBytes(ReadFile& file, qint64 position, const QByteArray& plain)
    : file(file), length(position + plain.size()), end(length), position(position), bufferStart(position),
      buffer(plain), inFile(false)
{
}

QByteArray TagBytes::peek(qint64 count)
{
    QByteArray bytes = read(count);
    position -= count;
    return bytes;
}

QByteArray TagBytes::peekAt(qint64 start, qint64 count)
{
    count = std::min(count, std::min(length, end) - start);
    if (count <= 0 || start < 0)
        return {};
    holds(start, count);
    return start < bufferStart ? QByteArray() : buffer.mid(start - bufferStart, count);
}

QByteArray TagBytes::peekFile(qint64 start, qint64 count) const
{
    if (!inFile)
        return {};
    if (inBuffer(start, count))
        return buffer.mid(start - bufferStart, count);
    return file.readAt(start, count);
}

qint64 TagBytes::skip(qint64 count)
{
    if (count > length - position)
        raiseReadPastEnd();
    const qint64 start = position;
    position += count;
    return start;
}

void TagBytes::holdAfterReading(qint64 start, qint64 count)
{
    // The walk reads only what it has found inside the file: a file that shrank meanwhile.
    if (count > length - start || !holds(start, count))
        raiseReadPastEnd();
}

void TagBytes::raiseReadPastEnd() const
{
    throw TagFileError("Read beyond end of file '" + fileNameForMessage(file.fileName()).toStdString() + "'");
}

bool TagBytes::holds(qint64 start, qint64 count)
{
    if (inBuffer(start, count))
        return true;
    if (!inFile)
        return false;
    const qint64 toEnd = std::max<qint64>(end - start, 0);
    buffer = file.readAt(start, std::max(count, toEnd <= PieceSize ? toEnd + readAhead : PieceSize));
    bufferStart = start;
    return count <= buffer.size();
}
