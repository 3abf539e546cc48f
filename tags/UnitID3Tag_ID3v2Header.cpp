#include "UnitID3Tag_ID3v2Header.h"

#include "ByteOrder.h"
#include "UnitID3Tag_TagBytes.h"

#include <QList>
#include <algorithm>
#include <vector>

namespace {

bool isFrameIDChar(char c)
{
    return c >= '0' && c <= 'Z';
}

// The largest extended headers the versions define, size bytes included: version 3 with its CRC,
// version 4 with every flag's data.
constexpr qint64 LargestExtendedHeader3 = 14;
constexpr qint64 LargestExtendedHeader4 = 15;
constexpr qint64 ExtendedHeaderFixedPart = 6;

}  // namespace

bool parseID3v2Header(ReadFile& file, const QByteArray& firstBytes, TID3v2& tag)
{
    copyBytes(tag.Identifier, firstBytes, 0);
    if (!firstBytes.startsWith("ID3"))
        return false;
    tag.Present = true;
    tag.TagStart = 0;
    tag.MajorVersion = byteAt(firstBytes, 3);
    tag.RevisionByte = byteAt(firstBytes, 4);
    tag.Flags = byteAt(firstBytes, 5);
    copyBytes(tag.SizeBytes, firstBytes, 6);
    tag.Version = tag.MajorVersion;
    tag.Revision = tag.RevisionByte;
    tag.TagSize = qint32(syncsafeToInt(tag.SizeBytes.data()));
    tag.Unsynchronisation = tag.Flags & 0x80;
    if (tag.Version == 2) {
        tag.ExtendedHeader = 0;
        return true;
    }
    tag.ExtendedHeader = tag.Flags & 0x40;
    // Only a 2.4 tag has a footer, and only where it really stands: a flag without one must not
    // have ten bytes of the audio taken for it.
    if ((tag.Flags & 0x10) != 0
        && (tag.Version != 4 || !file.readAt(TagHeaderSize + qint64(tag.TagSize), 3).startsWith("3DI")))
        tag.Flags &= quint8(~0x10);
    tag.FooterPresent = tag.Flags & 0x10;
    return true;
}

// An extended header is not there, although the flags say so, when its size cannot be: larger
// than the tag, or larger than any extended header where a frame starts in its place. A long one
// before frames of its own is kept whole, so a save does not write over those frames.
bool readExtendedHeader(TagBytes& bytes, qint64 end, TID3v2& tag)
{
    if (bytes.fileLength() - bytes.at() < ExtendedHeaderFixedPart)
        return false;
    const QByteArray fixed = bytes.peek(ExtendedHeaderFixedPart);
    std::array<quint8, 4> sizeBytes{};
    copyBytes(sizeBytes, fixed, 0);
    // Version 4 counts the size bytes in the size, version 3 does not.
    const qint64 size = tag.Version == 4 ? qint64(syncsafeToInt(sizeBytes.data()))
                                         : qint64(bigEndianToInt(sizeBytes.data())) + 4;
    const qint64 largest = tag.Version == 4 ? LargestExtendedHeader4 : LargestExtendedHeader3;
    if (size > end - bytes.at() || (size > largest && startsLikeFrameID(fixed, tag.Version))) {
        tag.ExtendedHeader = 0;
        tag.Flags &= quint8(~0x40);
        return true;
    }
    if (size > bytes.fileLength() - bytes.at())
        return false;
    bytes.read(ExtendedHeaderFixedPart);
    tag.ExtSizeBytes = sizeBytes;
    tag.ExtByte1 = byteAt(fixed, 4);
    tag.ExtByte2 = byteAt(fixed, 5);
    tag.ExtData = bytes.read(std::max<qint64>(size - ExtendedHeaderFixedPart, 0));
    tag.ExtHeaderSize = qint32(size);
    return true;
}

FrameHeader parseFrameHeader(QByteArrayView bytes, qint32 version)
{
    FrameHeader header;
    if (version == 2) {
        for (qsizetype i = 0; i < 3; ++i) {
            header.id[size_t(i)] = char(byteAt(bytes, i));
            header.sizeBytes[size_t(i) + 1] = byteAt(bytes, i + 3);
        }
        return header;
    }
    copyBytes(header.id, bytes, 0);
    copyBytes(header.sizeBytes, bytes, 4);
    copyBytes(header.flags, bytes, 8);
    return header;
}

qint64 frameSizeOf(const FrameHeader& header, qint32 version, bool plainSizes)
{
    return version == 4 && !plainSizes ? qint64(syncsafeToInt(header.sizeBytes.data()))
                                       : qint64(bigEndianToInt(header.sizeBytes.data()));
}

bool startsLikeFrameID(QByteArrayView bytes, qint32 version)
{
    const qsizetype length = frameHeaderLayout(version).idLength;
    return bytes.size() >= length && std::all_of(bytes.begin(), bytes.begin() + length, isFrameIDChar);
}

bool isSyncsafe(const std::array<quint8, 4>& sizeBytes)
{
    return std::none_of(sizeBytes.begin(), sizeBytes.end(), [](quint8 b) { return (b & 0x80) != 0; });
}

bool isKnownFrameID(const TFrameID& id)
{
    static const std::vector<TFrameID> known = [] {
        std::vector<TFrameID> ids;
        const QByteArray names = "AENC APIC ASPI CHAP COMM COMR CTOC ENCR EQU2 EQUA ETCO GEOB GRID GRP1 IPLS LINK MCDI "
                                 "MLLT MVIN MVNM OWNE PCNT PCST POPM POSS PRIV RBUF RVA2 RVAD RVRB SEEK SIGN SYLT SYTC "
                                 "TALB TBPM TCAT TCMP TCOM TCON TCOP TDAT TDEN TDES TDLY TDOR TDRC TDRL TDTG TENC TEXT "
                                 "TFLT TGID TIME TIPL TIT1 TIT2 TIT3 TKEY TKWD TLAN TLEN TMCL TMED TMOO TOAL TOFN TOLY "
                                 "TOPE TORY TOWN TPE1 TPE2 TPE3 TPE4 TPOS TPRO TPUB TRCK TRDA TRSN TRSO TSIZ TSO2 TSOA "
                                 "TSOC TSOP TSOT TSRC TSSE TSST TXXX TYER UFID USER USLT WCOM WCOP WFED WOAF WOAR WOAS "
                                 "WORS WPAY WPUB WXXX";
        for (const QByteArray& name : names.split(' '))
            ids.push_back({name[0], name[1], name[2], name[3]});
        std::sort(ids.begin(), ids.end());
        return ids;
    }();
    return std::binary_search(known.begin(), known.end(), id);
}
