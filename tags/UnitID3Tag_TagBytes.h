#pragma once

// The bytes of an ID3v2 tag as the reader walks them, front to back in pieces: the frame headers
// and the data of the frames the program decodes come from the file; the data of other frames is
// passed over (a picture is never read). The bytes taken go into a digest, for the outside-change
// check.

#include "UnitID3Tag_Readers.h"

#include <QByteArray>

// A digest of the bytes taken from a tag (FNV-1a): a few hundred bytes a file, taken in small
// pieces, where a general hash costs more in setting up than in hashing.
constexpr size_t EmptyDigest = 0xcbf29ce484222325;
inline size_t addToDigest(QByteArrayView bytes, size_t digest)
{
    for (const char c : bytes)
        digest = (digest ^ uchar(c)) * 0x100000001b3;
    return digest;
}

class TagBytes {
public:
    // The tag from `position` to `end` in the file; `first` holds the file's bytes from 0 on. The
    // read that reaches the tag's end reads on `readAhead` bytes, for a caller that reads them next.
    TagBytes(ReadFile& file, qint64 position, qint64 end, const QByteArray& first, qint64 readAhead);
    // The bytes from `position` on as they read with the unsynchronisation undone: they are no
    // longer where the file holds them, so every frame is read into memory.
    TagBytes(ReadFile& file, qint64 position, const QByteArray& plain);

    // True while positions are those of the file.
    bool holdsFilePositions() const { return inFile; }
    qint64 at() const { return position; }
    // Where the bytes end: the file's end, or the end of the bytes in memory.
    qint64 fileLength() const { return length; }
    // The length of the file itself, also while the bytes come from memory.
    qint64 fileLengthOnDisk() const { return file.length(); }
    QString fileName() const { return file.fileName(); }
    // The digest of every header and every frame's data taken.
    size_t digest() const { return taken; }
    // The bytes of the last read.
    FileBytes lastRead() const { return {buffer, bufferStart}; }

    // The next `count` bytes, which the caller has made sure are there.
    QByteArray read(qint64 count)
    {
        const QByteArrayView bytes = readHeader(count);
        return bytes.toByteArray();
    }
    // The next `count` bytes of a frame header, without a copy.
    QByteArrayView readHeader(qint64 count)
    {
        hold(position, count);
        const QByteArrayView bytes = QByteArrayView(buffer).sliced(position - bufferStart, count);
        position += count;
        taken = addToDigest(bytes, taken);
        return bytes;
    }
    // The next `count` bytes, which are read again by the next read.
    QByteArray peek(qint64 count);
    // At most `count` bytes at `start`; fewer, or none, where the tag or the file ends first.
    QByteArray peekAt(qint64 start, qint64 count);
    // At most `count` bytes of the file at `start`, also beyond the tag, without taking the place
    // of the last read; none while the bytes are not the file's own.
    QByteArray peekFile(qint64 start, qint64 count) const;
    // Goes back to `to`, for another walk over the same frames.
    void moveTo(qint64 to) { position = to; }
    // Passes over `count` bytes that stay in the file; where they start.
    qint64 skip(qint64 count);

private:
    // Makes the buffer hold `count` bytes at `start`, raising where the bytes end first. Most reads
    // find their bytes in the buffer already: that is looked at first, without a call.
    void hold(qint64 start, qint64 count)
    {
        if (count > length - start || !inBuffer(start, count))
            holdAfterReading(start, count);
    }
    bool inBuffer(qint64 start, qint64 count) const
    {
        return start >= bufferStart && start - bufferStart + count <= buffer.size();
    }
    void holdAfterReading(qint64 start, qint64 count);
    // Whether the buffer holds `count` bytes at `start`, after reading them in a piece of their
    // own where it did not: a piece goes on to the tag's end, or as far as a few frames' headers.
    bool holds(qint64 start, qint64 count);
    [[noreturn]] void raiseReadPastEnd() const;

    ReadFile& file;
    qint64 length;
    qint64 end;
    qint64 readAhead = 0;
    qint64 position;
    qint64 bufferStart;
    QByteArray buffer;
    size_t taken = EmptyDigest;
    bool inFile = true;
};
