#include "ByteOrder.h"
#include "UnitID3Tag_FrameTexts.h"
#include "UnitID3Tag_ID3v2Header.h"
#include "UnitID3Tag_MpegFrames.h"
#include "UnitID3Tag_Readers.h"
#include "UnitID3Tag_TagBytes.h"

#include <algorithm>
#include <optional>

namespace {

// The first read takes the tag's header and the frames of a usual tag's texts.
constexpr qint64 FirstReadSize = TagHeaderSize + 4096;

// A 2.4 frame in its plain form: unsynchronisation undone, and the length of the data before it
// dropped where nothing needs it (compressed and encrypted data do).
void makePlain(TID3v2Frame& frame)
{
    frame.Data = withoutUnsynchronisation(frame.Data);
    quint8& format = frame.Flags[1];
    format &= quint8(~UnsynchronisationFlag);
    const qsizetype lengthAt = (format & GroupingFlag) != 0 ? 1 : 0;
    if ((format & DataLengthFlag) != 0 && (format & (CompressionFlag | EncryptionFlag)) == 0
        && frame.Data.size() >= lengthAt + 4) {
        frame.Data.remove(lengthAt, 4);
        format &= quint8(~DataLengthFlag);
    }
    frame.SizeBytes = {};
    const QByteArray size = intToSyncsafe(quint32(frame.Data.size()));
    std::copy_n(size.constData(), 4, frame.SizeBytes.begin());
}

// What the bytes between the last frame walked and the tag's end hold.
struct Rest {
    // Something that starts like a frame: a frame id and a size that fits in the file, or a frame id
    // where the walk ended (a frame whose size, or the tag's, is damaged, or whose header the tag's
    // end cuts short, still holds what other readers show).
    bool framesBehind = false;
    // One byte value throughout up to the audio, as padding of zeros, spaces or other filler is.
    bool uniform = true;
    // Nothing but zero bytes, or no bytes at all.
    bool zeros = true;
    // Where audio counted in the tag by some writers begins; -1: none.
    qint64 audio = -1;
};

// One reading of the frames' sizes, walked from the first frame.
struct Walk {
    TID3v2FrameList frames;
    qint64 stop = 0;   // where the frames walked end
    // The id of the header the walk ended at whose size does not fit; none where it ended otherwise.
    std::optional<TFrameID> unfitting;
    // A size walked reads otherwise as a plain number.
    bool sizesDiffer = false;
    // A size walked as syncsafe has a byte with its top bit set, which no syncsafe number has.
    bool sizesNotSyncsafe = false;
    Rest rest;

    // The bytes after the frames are padding, the tag's end or audio: nothing the walk left.
    bool accountsForTheTag() const { return !rest.framesBehind && rest.uniform; }
};

// How well a walk accounts for the tag's bytes beside the other reading's walk, from worst to
// best. Frames that run over the audio the other finds are no better than frames left behind.
enum class Fit { LeavesFrames, EndsInOtherBytes, EndsCleanly };

Fit fitOf(const Walk& walk, const Walk& other)
{
    if (walk.rest.framesBehind || (other.rest.audio >= 0 && other.rest.audio < walk.stop))
        return Fit::LeavesFrames;
    return walk.rest.uniform ? Fit::EndsCleanly : Fit::EndsInOtherBytes;
}

// Frame headers a walk met with known ids, the one whose size does not fit included: how much of
// the tag its reading explains.
int framesFound(const Walk& walk)
{
    const auto known = [](const TID3v2Frame& frame) { return isKnownFrameID(frame.FrameID); };
    return int(std::count_if(walk.frames.begin(), walk.frames.end(), known))
        + (walk.unfitting && isKnownFrameID(*walk.unfitting) ? 1 : 0);
}

enum class Reading { TagsOwn, Plain, Undecided };

// Which reading of a 2.4 tag's sizes holds, where the tag's own leaves bytes it cannot account
// for: the one that meets more frames; between two that meet as many, the one that accounts
// better for the bytes after them. Where both leave other bytes after as many frames, sizes no
// syncsafe number has tell for the plain reading; without them nothing tells.
Reading readingOf(const Walk& own, const Walk& plain)
{
    const int ownFound = framesFound(own);
    const int plainFound = framesFound(plain);
    if (ownFound != plainFound)
        return plainFound > ownFound ? Reading::Plain : Reading::TagsOwn;
    const Fit ownFit = fitOf(own, plain);
    const Fit plainFit = fitOf(plain, own);
    if (ownFit != plainFit)
        return plainFit > ownFit ? Reading::Plain : Reading::TagsOwn;
    if (ownFit != Fit::EndsInOtherBytes)
        return Reading::TagsOwn;
    return own.sizesNotSyncsafe ? Reading::Plain : Reading::Undecided;
}

// Walks the frames from the current position up to `end`, each frame's size read as the version
// stores it or, with `plainSizes`, as a plain number. A frame the file's end cuts short ends the
// walk: the frames before it are whole.
Walk walkFrames(TagBytes& bytes, qint64 end, const TID3v2& tag, bool plainSizes)
{
    Walk walk;
    const FrameHeaderLayout layout = frameHeaderLayout(tag.Version);
    walk.stop = bytes.at();
    // Fewer bytes than a frame header left in the tag are padding, or a header the tag's end cuts.
    for (; end - bytes.at() >= layout.size && bytes.fileLength() - bytes.at() >= layout.size;
         walk.stop = bytes.at()) {
        const QByteArrayView stored = bytes.readHeader(layout.size);
        if (!startsLikeFrameID(stored, tag.Version))
            break;
        const FrameHeader header = parseFrameHeader(stored, tag.Version);
        TID3v2Frame frame;
        frame.FrameID = header.id;
        frame.SizeBytes = header.sizeBytes;
        frame.Flags = header.flags;
        const qint64 plain = frameSizeOf(header, tag.Version, true);
        const qint64 size = frameSizeOf(header, tag.Version, plainSizes);
        walk.sizesDiffer = walk.sizesDiffer || size != plain;
        walk.sizesNotSyncsafe = walk.sizesNotSyncsafe || (size != plain && !isSyncsafe(frame.SizeBytes));
        if (size > bytes.fileLength() || size > end - bytes.at()) {
            walk.unfitting = frame.FrameID;
            break;
        }
        if (size > bytes.fileLength() - bytes.at())
            break;
        const bool unsynchronised =
            tag.Version == 4 && (tag.Unsynchronisation != 0 || (frame.Flags[1] & UnsynchronisationFlag) != 0);
        if (unsynchronised || !bytes.holdsFilePositions() || isDecoded(frame, tag.Version)) {
            frame.Data = bytes.read(size);
            if (unsynchronised)
                makePlain(frame);
        } else {
            frame.DataFile = bytes.fileName();
            frame.DataOffset = bytes.skip(size);
        }
        frame.Size = qint32(frame.DataOffset >= 0 ? size : frame.Data.size());
        walk.frames.push_back(std::move(frame));
    }
    return walk;
}

Rest restOf(TagBytes& bytes, qint64 stop, qint64 end, qint32 version)
{
    Rest rest;
    const QByteArray held = bytes.peekAt(stop, end - stop);
    const auto* b = reinterpret_cast<const uchar*>(held.constData());
    const qsizetype n = held.size();
    if (std::all_of(held.begin(), held.end(), [](char c) { return c == '\0'; }))
        return rest;
    rest.zeros = false;
    // Audio may start in the tag's last bytes, its header running on behind the tag. Bytes read
    // with the unsynchronisation undone stand elsewhere in the file: whether a header there starts
    // audio cannot be told.
    const QByteArray headers = held + bytes.peekFile(end, 3);
    const auto fileBytes = [&bytes](qint64 position, qint64 count) { return bytes.peekFile(position, count); };
    for (qsizetype i = 0; i < n && rest.audio < 0; ++i) {
        if (b[i] == 0xFF && i + 4 <= headers.size() && isMpegFrameHeader(headerAt(headers, i))
            && (!bytes.holdsFilePositions() || isAudioAt(fileBytes, stop + i, end, bytes.fileLength())))
            rest.audio = stop + i;
    }
    // Nothing from the audio on is the tag's.
    const qsizetype audioAt = rest.audio < 0 ? n : rest.audio - stop;
    rest.uniform = std::all_of(held.begin(), held.begin() + audioAt, [&held](char c) { return c == held[0]; });
    // A frame id where the walk ended is a frame, whatever its size, also where the tag's end cuts
    // its header short: the id may run on behind the tag.
    const QByteArrayView ended = audioAt < n ? QByteArrayView(held).first(audioAt) : QByteArrayView(headers);
    rest.framesBehind = startsLikeFrameID(ended, version);
    // A 2.4 size read as syncsafe is never larger than read as a plain number: a frame fits if
    // either reading fits.
    const qint64 headerSize = frameHeaderLayout(version).size;
    for (qsizetype i = 1; i + headerSize <= audioAt && !rest.framesBehind; ++i) {
        const QByteArrayView at = QByteArrayView(held).sliced(i);
        rest.framesBehind = startsLikeFrameID(at, version)
            && frameSizeOf(parseFrameHeader(at, version), version) <= bytes.fileLengthOnDisk() - (stop + i + headerSize);
    }
    return rest;
}

Walk restedWalk(TagBytes& bytes, qint64 end, const TID3v2& tag, bool plainSizes)
{
    Walk walk = walkFrames(bytes, end, tag, plainSizes);
    walk.rest = restOf(bytes, walk.stop, end, tag.Version);
    return walk;
}

// Reads the frames up to `end`. Bytes after the last frame read that start like a frame are
// frames the walk could not reach: the tag says so, and a save does not drop them. MPEG frames
// there that lead into the audio are audio, which a save keeps; any other bytes are padding.
void readFrames(TagBytes& bytes, qint64 end, TID3v2& tag)
{
    const qint64 start = bytes.at();
    Walk walk = restedWalk(bytes, end, tag, false);
    // Some writers store the frame sizes of a 2.4 tag as plain numbers, as 2.3 does. Where the
    // tag's own reading leaves bytes it cannot account for, the plain reading is walked too, and one
    // of the two holds for the whole tag. A tag cut short by the file's end is not walked again: its
    // frames may claim bytes that are not there.
    bool undecided = false;
    if (walk.sizesDiffer && !walk.accountsForTheTag() && end <= bytes.fileLength()) {
        bytes.moveTo(start);
        Walk plain = restedWalk(bytes, end, tag, true);
        const Reading reading = readingOf(walk, plain);
        undecided = reading == Reading::Undecided;
        if (reading == Reading::Plain)
            walk = std::move(plain);
    }
    *tag.Frames = std::move(walk.frames);
    Inflation inflation;
    decodeFrames(*tag.Frames, tag, inflation);
    // A tag claiming more than the file holds is not written over anyway; an ID3v1 block after its
    // whole frames is the file's.
    if (end > bytes.fileLength()) {
        if (bytes.holdsFilePositions())
            tag.FramesEnd = walk.stop;
        return;
    }
    const Rest& rest = walk.rest;
    // Where the frames of one reading may be bytes the other leaves, a save could lose either.
    tag.UnwalkedBytes = rest.framesBehind || undecided || (rest.audio >= 0 && !bytes.holdsFilePositions());
    if (rest.audio >= 0 && bytes.holdsFilePositions())
        tag.AudioInTag = rest.audio;
}

// A list and a state that copies of the record share stay theirs; the record's own are reused.
void startRead(TID3v2& tag)
{
    if (tag.Frames.use_count() == 1)
        tag.Frames->clear();
    else
        tag.Frames = std::make_shared<TID3v2FrameList>();
    if (tag.ReadState.use_count() == 1)
        *tag.ReadState = TFileState();
    else
        tag.ReadState = std::make_shared<TFileState>();
    tag.Present = false;
    tag.UnwalkedBytes = false;
    tag.AudioInTag = 0;
    tag.FramesEnd = 0;
    tag.TagSize = 0;
}

// A file that ends inside the extended header has no whole frame.
void readTagBody(TagBytes& bytes, qint64 end, TID3v2& tag)
{
    if (tag.ExtendedHeader == 0 || readExtendedHeader(bytes, end, tag))
        readFrames(bytes, end, tag);
}

bool isKnownVersion(qint32 version)
{
    return version >= 2 && version <= 4;
}

// The 2.2 header's second flag tells of a compression no version defined: its frames cannot be read.
bool framesUnreadable(const TID3v2& tag)
{
    return tag.Version == 2 && (tag.Flags & 0x40) != 0;
}

}  // namespace

FileBytes readID3v2From(ReadFile& file, TID3v2& tag, qint64 readAhead)
{
    startRead(tag);
    TFileState& state = *tag.ReadState;
    state = file.state();
    // One read for the header and the start of the tag, where the texts usually are.
    const QByteArray first = file.readAt(0, FirstReadSize);
    const QByteArray header = first.left(TagHeaderSize);
    state.TagDigest = addToDigest(header, EmptyDigest);
    // The frames of a tag of a version not known are not read; whatever they are, a save must not
    // take them for frames of another version.
    if (!parseID3v2Header(file, header, tag) || !isKnownVersion(tag.Version))
        return {first, 0};
    if (framesUnreadable(tag)) {
        tag.UnwalkedBytes = true;
        return {first, 0};
    }
    const qint64 end = TagHeaderSize + qint64(tag.TagSize);
    TagBytes bytes(file, TagHeaderSize, end, first, readAhead);
    if (tag.Version < 4 && tag.Unsynchronisation != 0) {
        // The whole of a 2.2 or 2.3 tag is unsynchronised, its frames' sizes counting their plain
        // bytes.
        const QByteArray stored = bytes.read(std::clamp<qint64>(file.length() - TagHeaderSize, 0, tag.TagSize));
        TagBytes plain(file, TagHeaderSize, withoutUnsynchronisation(stored));
        readTagBody(plain, plain.fileLength(), tag);
    } else {
        readTagBody(bytes, end, tag);
    }
    state.TagDigest = addToDigest(header, bytes.digest());
    return bytes.lastRead();
}

void ReadID3v2(const QString& fileName, TID3v2& tag)
{
    startRead(tag);
    ReadFile file(fileName);
    if (!file.isOpen()) {
        reportID3v2FileNotOpened(fileName);
        return;
    }
    readID3v2From(file, tag);
}
