/*
 * Feeds the tag and MPEG readers empty, cut, oversized, malformed and random files, and checks
 * that reads stay within the file and that saves and removals leave a damaged tag's file
 * untouched. Several cases also check that nothing is reported except for paths that cannot be
 * opened. Each case writes its bytes into a fresh temporary folder.
 */
#include "AudioFixtures.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

// Damaged and odd files: none may crash or read beyond what the file holds. Reads that a damaged
// tag claims past the end of the file raise TagFileError, which the callers catch per file.

using fixtures::ID3v2TagBuilder;

namespace {

// Twenty frames of the default shape, MPEG 1 Layer III at 128 kbit/s and 44100 Hz, so a found
// header reads as bitrate 128.
const QByteArray audio = fixtures::mpegFrames({}, 20);

// A ten-byte 2.3 or 2.4 frame header with zero flags, its size bytes given as stored so that sizes
// the builder would never write can be tried.
QByteArray frameHeader(const QByteArray& id, const QByteArray& sizeBytes)
{
    return id + sizeBytes + QByteArray(2, '\0');
}

}  // namespace

// Every input is under five bytes; a fresh interface per input keeps each input's messages apart.
TEST(DamagedInput, EmptyAndTinyFilesReadAsFilesWithoutAudio)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("I"), QByteArray("ID"), QByteArray("\xFF\xFB\x90\x00", 4)}) {
        ScriptedUserInterface ui;
        TempDir dir;
        const QString path = dir.write("tiny.mp3", bytes);
        TMpegFile file;
        EXPECT_FALSE(file.ReadFromFile(path)) << bytes.size();
        EXPECT_FALSE(file.HasID3v1);
        EXPECT_FALSE(file.HasID3v2);
        EXPECT_FALSE(file.IsVBR);
        EXPECT_FALSE(file.Header.Found);
        EXPECT_TRUE(ui.messages.isEmpty());
        TMpegFileInfo info;
        GetMpegFileInfo(path, info);
        EXPECT_FALSE(info.Valid);
        EXPECT_EQ(info.FileSize, "0 kb");
    }
}

TEST(DamagedInput, TinyFilesAndTheID3v1Block)
{
    ScriptedUserInterface ui;
    TempDir dir;
    const QString path = dir.write("tiny.mp3", QByteArray("\xFF\xFB\x90\x00", 4));
    // Starts at a value other than NoID3v1, so the check shows that ReadID3v1 set the kind itself.
    qint32 kind = -2;
    TID3v1 block;
    ReadID3v1(path, kind, block);
    EXPECT_EQ(kind, NoID3v1);
    EXPECT_TRUE(RemoveID3v1(path));
    EXPECT_EQ(readAll(path), QByteArray("\xFF\xFB\x90\x00", 4));
    TID3v1 empty;
    ClearID3v1(empty);
    EXPECT_TRUE(WriteID3v1(empty, path));
    EXPECT_EQ(readAll(path).left(4), QByteArray("\xFF\xFB\x90\x00", 4));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A download cut short inside its tag, or a tag whose sizes claim more than the file holds: the
// frames the file holds whole are read, and an ID3v1 block behind them is the file's. Neither a
// save nor a removal touches such a file; an ID3v1 save replaces its block.
TEST(DamagedInput, FileCutShortInsideItsTagReadsItsWholeFrames)
{
    ScriptedUserInterface ui;
    TempDir dir;
    const QByteArray whole = ID3v2TagBuilder(3).textFrame("TIT2", "A title long enough to cut").textFrame("TPE1", "Band").padding(50).build();
    const QByteArray block = fixtures::id3v1Block({"V1 title", "", "", "", "", 1, 1});
    const QByteArray cutPicture = ID3v2TagBuilder(3).textFrame("TIT2", "Title").frame("APIC", QByteArray(540, 'p')).claimedSize(5000).build();
    const QByteArray extended = ID3v2TagBuilder(3).extendedHeader(fixtures::bigEndian32(6) + QByteArray(6, '\0')).textFrame("TIT2", "T").build();
    // Traced offsets: in whole, TIT2 is a 10-byte header, an encoding byte and 26 text bytes
    // ending at 47, so only cuts at 47 or later give its title, while 15 and 52 cut inside the
    // first and second frame headers. extended has a 10-byte extended header, cut at 13 inside its
    // size and at 18 inside its body. The last case keeps TIT2's 16 bytes and 400 of the picture's
    // 540.
    const struct {
        QByteArray bytes;
        QString title;
        bool block;
    } cuts[] = {
        {QByteArray("ID3\x03\x00\x00", 6), "", false},
        {extended.left(13), "", false},
        {extended.left(18), "", false},
        {whole.left(15), "", false},
        {whole.left(40), "", false},
        {whole.left(47), "A title long enough to cut", false},
        {whole.left(52), "A title long enough to cut", false},
        {ID3v2TagBuilder(3).textFrame("TIT2", "Title").claimedSize(100000).build(), "Title", false},
        {cutPicture.left(10 + 16 + 10 + 400) + block, "Title", true},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.bytes.size());
        const QString path = dir.write("cut.mp3", cut.bytes);
        TMpegFile file;
        EXPECT_NO_THROW(file.ReadFromFile(path));
        EXPECT_EQ(file.ID3v2.Title, cut.title);
        EXPECT_EQ(file.HasID3v1, cut.block);
        TID3v2 tag = file.ID3v2;
        tag.Album = "New";
        EXPECT_FALSE(WriteID3v2(tag, path));
        EXPECT_FALSE(RemoveID3v2(path, *tag.ReadState));
        EXPECT_EQ(readAll(path), cut.bytes);
        EXPECT_TRUE(WriteID3v1(file.ID3v1, path));
        // With a block present the file comes out unchanged, the block written being the one read;
        // without one, the 128 bytes TID3v1 holds are appended.
        EXPECT_EQ(readAll(path), cut.block ? cut.bytes : cut.bytes + QByteArray(reinterpret_cast<const char*>(&file.ID3v1), 128));
    }
}

TEST(DamagedInput, TagLargerThanTheFileEndingInPaddingReadsItsFrames)
{
    // 0x0FFFFFFF is the largest size 28 syncsafe bits hold; both claims reach past the audio too,
    // yet the padding ends the frames before the file does.
    for (const quint32 claimed : {100000u, 0x0FFFFFFFu}) {
        TempDir dir;
        const QByteArray tag = ID3v2TagBuilder(4).textFrame("TIT2", "Title").padding(10).claimedSize(claimed).build();
        TMpegFile file;
        EXPECT_FALSE(file.ReadFromFile(dir.write("big.mp3", tag + audio)));
        EXPECT_EQ(file.ID3v2.Title, "Title");
        EXPECT_EQ(file.ID3v2.TagSize, qint32(claimed));
        EXPECT_FALSE(file.IsVBR);
    }
}

TEST(DamagedInput, SizeBytesWithTopBitsSetReadAsTheLargerValue)
{
    TempDir dir;
    QByteArray tag = ID3v2TagBuilder(4).textFrame("TIT2", "Title").padding(10).build();
    tag.replace(6, 4, QByteArray(4, '\xFF'));
    TID3v2 read;
    ReadID3v2(dir.write("big.mp3", tag + audio), read);
    // Each byte counts in full: 255·2^21 + 255·2^14 + 255·2^7 + 255 = 538984575, above the
    // 268435455 that four 7-bit bytes can give.
    EXPECT_EQ(read.TagSize, 255 * (1 << 21) + 255 * (1 << 14) + 255 * (1 << 7) + 255);
    EXPECT_EQ(read.Title, "Title");
}

TEST(DamagedInput, FrameSizesNearTwoToThe31EndTheFramesQuietly)
{
    // 2.3 frame sizes are plain 32-bit numbers, here 2^31 − 1, 2^31 and 2^32 − 1; 2.4 sizes are
    // syncsafe, 268435455 at most. Each size exceeds the tag, so the walk ends at TALB with only
    // TIT2 read, and the audio behind the tag is still found.
    const struct {
        int version;
        QByteArray sizeBytes;
    } cases[] = {
        {3, QByteArray("\x7F\xFF\xFF\xFF", 4)},
        {3, QByteArray("\x80\x00\x00\x00", 4)},
        {3, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {4, QByteArray("\x7F\x7F\x7F\x7F", 4)},
        {4, QByteArray("\xFF\xFF\xFF\xFF", 4)},
    };
    for (const auto& c : cases) {
        ScriptedUserInterface ui;
        TempDir dir;
        const QByteArray tag = ID3v2TagBuilder(c.version)
                                   .textFrame("TIT2", "Title")
                                   .raw(frameHeader("TALB", c.sizeBytes) + "Album")
                                   .padding(100)
                                   .build();
        TMpegFile file;
        EXPECT_TRUE(file.ReadFromFile(dir.write("huge.mp3", tag + audio))) << c.sizeBytes.toHex().constData();
        EXPECT_EQ(file.ID3v2.Frames->size(), 1u);
        EXPECT_EQ(file.ID3v2.Title, "Title");
        EXPECT_TRUE(file.ID3v2.Album.isEmpty());
        EXPECT_EQ(file.Bitrate, 128u);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST(DamagedInput, HugeExtendedHeaderIsTakenAsAbsentWithoutOverrun)
{
    for (const int version : {3, 4}) {
        TempDir dir;
        // In 2.3 the size 0xFFFFFFF0 is a plain number near 4 GB; in 2.4, four $7F bytes are
        // syncsafe 268435455. Both exceed the tag.
        const QByteArray size = version == 3 ? fixtures::bigEndian32(0xFFFFFFF0u) : QByteArray(4, '\x7F');
        const QByteArray tag = ID3v2TagBuilder(version).extendedHeader(size + QByteArray(2, '\0')).padding(100).build();
        TID3v2 read;
        ReadID3v2(dir.write("ext.mp3", tag + audio), read);
        EXPECT_EQ(read.ExtendedHeader, 0) << version;
        EXPECT_TRUE(read.Frames->empty()) << version;
    }
}

TEST(DamagedInput, ExtendedHeaderShorterThanItsFixedPartStillReadsFrames)
{
    TempDir dir;
    // Claims size 0, below the six bytes that a 2.4 extended header's size, flag count and flag
    // byte take.
    const QByteArray tag =
        ID3v2TagBuilder(4).extendedHeader(fixtures::syncsafe32(0) + QByteArray(2, '\0')).textFrame("TIT2", "T").build();
    TID3v2 read;
    ReadID3v2(dir.write("ext.mp3", tag), read);
    EXPECT_TRUE(read.ExtData.isEmpty());
    EXPECT_EQ(read.Title, "T");
}

TEST(DamagedInput, TinyFramesOfEveryDecodedKindGiveEmptyOrPartialTexts)
{
    // Frame bodies of one to four bytes: an encoding byte alone, half or whole byte-order marks,
    // odd-length UTF-16, a cut UTF-8 sequence, encoding 7 outside 0 to 3, and a bare comment
    // language.
    const QByteArray datas[] = {
        QByteArray("\x01", 1), QByteArray("\x01\xFF", 2), QByteArray("\x01\xFF\xFE\x41", 4), QByteArray("\x02\x00", 2),
        QByteArray("\x03\xC3", 2), QByteArray("\x07", 1),  QByteArray("\x00eng", 4),       QByteArray("\x01\xFF\xFE", 3),
    };
    for (const QByteArray& data : datas) {
        TempDir dir;
        const QByteArray tag = ID3v2TagBuilder(3).frame("TIT2", data).frame("COMM", data).frame("WXXX", data).build();
        TID3v2 read;
        ReadID3v2(dir.write("tiny.mp3", tag), read);
        // Every frame is kept; no text may exceed the three bytes that can follow an encoding
        // byte, and a comment, whose language comes first, may hold at most one.
        EXPECT_EQ(read.Frames->size(), 3u) << data.toHex().constData();
        EXPECT_LE(read.Title.size(), 3);
        EXPECT_LE(read.Comment.size(), 1);
        EXPECT_LE(read.Url.size(), 3);
    }
}

TEST(DamagedInput, Version22TagBeforeAudio)
{
    TempDir dir;
    const QByteArray tag = ID3v2TagBuilder(2).textFrame("TT2", "Title").textFrame("TP1", "Artist").padding(64).build();
    TMpegFile file;
    EXPECT_TRUE(file.ReadFromFile(dir.write("old.mp3", tag + audio)));
    EXPECT_TRUE(file.HasID3v2);
    EXPECT_EQ(file.ID3v2.Version, 2);
    EXPECT_EQ(file.ID3v2.Frames->size(), 2u);
    EXPECT_EQ(file.ID3v2.Artist, "Artist");
    // The audio is found right behind the tag, with the padding counted as part of the tag.
    EXPECT_EQ(file.Header.Position, tag.size());
    EXPECT_EQ(file.Bitrate, 128u);
}

TEST(DamagedInput, RandomBytesAfterATagHeaderNeverCrash)
{
    std::mt19937 random(2026);
    for (int round = 0; round < 300; ++round) {
        // Bodies of 0 to 399 bytes, about a quarter of them capital letters so that runs read as
        // frame ids, sit under a claimed size of 0 to 599. Claims therefore end inside the body,
        // inside the 0 to 2 audio frames, or past the file's end.
        QByteArray body(int(random() % 400), '\0');
        for (char& byte : body)
            byte = char(random() % 4 == 0 ? 'A' + random() % 26 : random());
        const int version = 3 + round % 2;
        const QByteArray tag = "ID3" + QByteArray(1, char(version)) + QByteArray(2, '\0')
            + fixtures::syncsafe32(quint32(random() % 600)) + body;
        TempDir dir;
        const QString path = dir.write("random.mp3", tag + fixtures::mpegFrames({}, int(random() % 3)));
        TMpegFile file;
        try {
            file.ReadFromFile(path);
        } catch (const TagFileError&) {
            // A tag that claims bytes past the end of the file.
        }
        // Each frame kept must hold all the bytes its size claims, none cut off by the file's end.
        for (const TID3v2Frame& frame : *file.ID3v2.Frames)
            EXPECT_EQ(frameData(file.ID3v2, frame).size(), frame.Size);
    }
}

TEST(DamagedInput, UnreadablePathsAreReported)
{
    // Tests run as root, who may open any file: a folder and a path below a missing folder stand
    // for files that cannot be opened.
    TempDir dir;
    QDir(dir.path()).mkdir("folder.mp3");
    // The name shown is the part after the last slash, so missing/song.mp3 is reported as
    // song.mp3; the two reads together give only one message.
    for (const QString& name : {QString("folder.mp3"), QString("missing/song.mp3")}) {
        ScriptedUserInterface ui;
        const QString path = dir.filePath(name);
        TID3v2 tag;
        ReadID3v2(path, tag);
        TMpegHeader header;
        FindMpegHeader(path, header);
        EXPECT_EQ(ui.texts(), (QStringList{"Cannot open '" + path.section('/', -1) + "'.", "File access error"}));
        // Where ReadID3v2 reports and returns, FindVbrFrameCount gives -1 and ReadFromFile throws.
        EXPECT_EQ(FindVbrFrameCount(path, 10), -1);
        TMpegFileInfo info;
        GetMpegFileInfo(path, info);
        EXPECT_FALSE(info.Valid);
        TMpegFile file;
        EXPECT_THROW(file.ReadFromFile(path), TagFileError);
    }
}
