#pragma once

// The headers of an ID3v2 tag and of its frames as each version stores them.

#include "UnitID3Tag.h"

#include <QByteArray>
#include <array>

class ReadFile;
class TagBytes;

// The bytes of an ID3v2 tag's header, and of its footer.
constexpr qint64 TagHeaderSize = 10;

// Fills the header fields from a file's first bytes; false when they do not start with "ID3". A
// header the file's end cuts short reads its missing bytes as zero.
bool parseID3v2Header(ReadFile& file, const QByteArray& firstBytes, TID3v2& tag);
// Reads the extended header the flags announce, up to the tag's `end`, or takes it as absent where
// its size cannot be. False when the file ends inside it.
bool readExtendedHeader(TagBytes& bytes, qint64 end, TID3v2& tag);

// The format flags of a 2.4 frame, in the second of its flag bytes.
constexpr quint8 GroupingFlag = 0x40;
constexpr quint8 CompressionFlag = 0x08;
constexpr quint8 EncryptionFlag = 0x04;
constexpr quint8 UnsynchronisationFlag = 0x02;
constexpr quint8 DataLengthFlag = 0x01;
// The format flags of a 2.3 frame, in the second of its flag bytes.
constexpr quint8 Compression23 = 0x80;
constexpr quint8 Encryption23 = 0x40;
constexpr quint8 Grouping23 = 0x20;

// The layout of a frame header: 2.2 has three-letter ids and three-byte sizes without flags; 2.3
// and 2.4 four-letter ids, four-byte sizes and two flag bytes.
struct FrameHeaderLayout {
    qint64 size;
    qsizetype idLength;
};
inline FrameHeaderLayout frameHeaderLayout(qint32 version)
{
    return version == 2 ? FrameHeaderLayout{6, 3} : FrameHeaderLayout{10, 4};
}

// A frame header as stored. A 2.2 id keeps a zero as its fourth character and its size the
// three bytes after a zero byte, so that it reads as a 2.3 size does.
struct FrameHeader {
    TFrameID id{};
    std::array<quint8, 4> sizeBytes{};
    std::array<quint8, 2> flags{};
};
FrameHeader parseFrameHeader(QByteArrayView bytes, qint32 version);
// The frame's size as its version stores it (syncsafe in 2.4), or as a plain number.
qint64 frameSizeOf(const FrameHeader& header, qint32 version, bool plainSizes = false);
// Whether bytes can start a frame of the version: its id's characters are capitals and digits.
bool startsLikeFrameID(QByteArrayView bytes, qint32 version);
// True when no byte of a 2.4 size has its top bit set, as in every syncsafe number.
bool isSyncsafe(const std::array<quint8, 4>& sizeBytes);

// The ids of the frames versions 2.3 and 2.4 define, and of those players add. Bytes that chance
// makes look like a frame header seldom hold one of them.
bool isKnownFrameID(const TFrameID& id);
