#pragma once

// The readers behind the public functions, working on a file the caller has opened, so that
// reading a whole audio file opens it once.

#include "FileReplacement.h"
#include "UnitID3Tag.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A file's name without its folder, as messages show it.
QString fileNameForMessage(const QString& path);

// What tells the file a state was taken of from another, and from itself changed.
FileIdentity identityOf(const TFileState& state);

// A file opened for the readers, which read it in a few pieces of their own. It is opened and
// looked at once: its length and its state for the outside-change check come from one stat.
class ReadFile {
public:
    // Opens the file for reading, or takes `opened`, a descriptor of it open for reading and
    // writing, when there is one.
    explicit ReadFile(const QString& fileName, int opened = -1);
    ~ReadFile();
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    const QString& fileName() const { return name; }
    qint64 length() const { return status.Size; }
    // Size, identity and times; Size -1 when the file could not be opened.
    const TFileState& state() const { return status; }
    // The same as they are now.
    TFileState stateNow() const;
    // False when the last of the data written through the descriptor could not be stored.
    bool close();
    // Reads `count` bytes at `position`; fewer when the file ends first.
    QByteArray readAt(qint64 position, qint64 count) const;
    int handle() const { return fd; }

private:
    int fd = -1;
    QString name;
    TFileState status;
};

// What the ID3v2 reader and the header scan say of a file they cannot open. ReadFromFile, which
// opens the file once for both, says the same in their order.
void reportID3v2FileNotOpened(const QString& fileName);
void reportMpegHeaderFileNotOpened();

// Reads `count` bytes at `position` of an open file; fewer when the file ends first.
QByteArray readAt(int fd, qint64 position, qint64 count);

// Each reader takes the open file. An ID3v1 block lies wholly after the ID3v2 tag's bytes, which
// end at `tagEnd` (id3v2BytesEnd).
void readID3v1From(ReadFile& file, qint64 tagEnd, qint32& kind, TID3v1& block);

// Bytes of a file as one read gave them, from `at` on.
struct FileBytes {
    QByteArray bytes;
    qint64 at = 0;
};

// Reads a tag as far as the file holds its frames whole. The read that reaches the tag's end reads
// on `readAhead` bytes; the bytes of the last read are given back, for a caller that reads on
// behind the tag. Raises TagFileError only for a file that shrinks while it is read.
FileBytes readID3v2From(ReadFile& file, TID3v2& tag, qint64 readAhead = 0);
// Where the tag ends: after its header, data and footer; 0 without a tag.
qint64 id3v2TagEnd(const TID3v2& tag);
// The tag whose header starts the file.
TID3v2 id3v2TagIn(ReadFile& file);
// Where the audio begins: at the tag's end, or where the tag holds audio inside its size.
qint64 audioStartAfter(const TID3v2& tag);
// Where the tag's own bytes end, with an ID3v1 block only behind them: where the audio begins, or
// after the whole frames of a tag that claims more bytes than the file holds.
qint64 id3v2BytesEnd(const TID3v2& tag);
// True when a state was taken at the read and the file is no longer in it.
bool changedSinceRead(const TFileState& read, const TFileState& now);

// Scans from `start` on. `prefetched`, when given, holds the file's bytes from `prefetchedAt` on.
void findMpegHeaderFrom(ReadFile& file, qint64 start, TMpegHeader& header,
                        const QByteArray& prefetched = {}, qint64 prefetchedAt = 0);

// Everything TMpegFile::ReadFromFile reads, from the one open file; the same result.
bool readMpegFileFrom(ReadFile& file, TMpegFile& mpeg);

// The data of every frame of the list in order. A kept frame is found again as frameData finds it,
// first in `currentFile`, the open file being written (the record's own file, also under a name a
// rename gave it), then in the file it was read from. `current` is the tag just read from
// `currentFile`. Raises TagFileError when a kept frame is in neither.
std::vector<QByteArray> frameDataOf(const TID3v2& tag, ReadFile& currentFile, const TID3v2& current);
