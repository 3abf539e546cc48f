/*
 * Tests for WriteID3v2 and tagForWriting. Each test writes a file in a temporary directory,
 * usually reads its tag, edits texts and saves. It then compares the file's bytes with a tag built
 * by ID3v2TagBuilder followed by the audio. The cases cover saving in place when the tag still
 * fits and rewriting with 1000 bytes of padding when it grows. They also cover keeping unknown
 * frames and their flags, encodings, footers, free-space checks, links and permissions, and
 * conversion of 2.2 tags. Finally, they cover refusing to save when the file claims more than it
 * holds, has an unsupported version, or changed after it was read. FakeDisk stands in for
 * free-space queries and records write sizes, and ScriptedUserInterface collects the messages
 * shown.
 */
#include "AudioFixtures.h"
#include "FakeDisk.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"
#include "UnitUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

using fixtures::ID3v2TagBuilder;

namespace {

// Eight MPEG frames, built fresh on each call so that every comparison sees the same bytes.
QByteArray audio()
{
    return fixtures::mpegFrames({}, 8);
}

// A text frame body: the zero encoding byte (Latin-1) followed by the text.
QByteArray text(const char* latin1)
{
    return '\0' + QByteArray(latin1);
}

TID3v2 readTag(const QString& path)
{
    TID3v2 tag;
    ReadID3v2(path, tag);
    return tag;
}

// A tag made by MakeNewID3v2Header, which sets Present, so WriteID3v2 will write it.
TID3v2 newTag()
{
    TID3v2 tag;
    MakeNewID3v2Header(tag);
    return tag;
}

class ID3v2WriterTest : public ::testing::Test {
protected:
    // Each test runs with setDelayScale(0), and TearDown sets it back to 1.
    void SetUp() override { setDelayScale(0); }
    void TearDown() override { setDelayScale(1); }

    QString file(const QByteArray& bytes) { return dir.write(QStringLiteral("song.mp3"), bytes); }

    TempDir dir;
    ScriptedUserInterface ui;
};

}  // namespace

TEST_F(ID3v2WriterTest, AbsentTagWritesNothing)
{
    const QString path = file(audio());
    // A default TID3v2 is not Present, so nothing is written and no message is shown even though
    // Title is set.
    TID3v2 tag;
    tag.Title = QStringLiteral("Title");
    EXPECT_FALSE(WriteID3v2(tag, path));
    EXPECT_EQ(readAll(path), audio());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ID3v2WriterTest, FileWithoutTagGetsNewTagWithPaddingBeforeTheAudio)
{
    const QString path = file(audio());
    TID3v2 tag = newTag();
    tag.Title = QStringLiteral("Song");
    tag.Artist = QStringLiteral("Band");
    tag.Album = QStringLiteral("Record");
    tag.Year = QStringLiteral("1999");
    tag.Comment = QStringLiteral("Nice");
    tag.CommentLanguage = {'e', 'n', 'g'};
    tag.Composer = QStringLiteral("Writer");
    tag.OrigArtist = QStringLiteral("First");
    tag.Url = QStringLiteral("http://example.org/");
    tag.UrlDescription = QStringLiteral("home");
    tag.Encoder = QStringLiteral("Enc");
    tag.Track = QStringLiteral("7");
    tag.Genre = QStringLiteral("Rock");

    ASSERT_TRUE(WriteID3v2(tag, path));

    // A new tag is written as v2.3 with its frames in this fixed order. Only non-empty texts are
    // included, and 1000 bytes of padding follow.
    const ID3v2TagBuilder expected = ID3v2TagBuilder(3)
                                         .frame("TIT2", text("Song"))
                                         .frame("TPE1", text("Band"))
                                         .frame("TALB", text("Record"))
                                         .frame("TYER", text("1999"))
                                         .commentFrame("eng", "", "Nice")
                                         .frame("TCOM", text("Writer"))
                                         .frame("TOPE", text("First"))
                                         .urlFrame("home", "http://example.org/")
                                         .frame("TENC", text("Enc"))
                                         .frame("TRCK", text("7"))
                                         .frame("TCON", text("Rock"))
                                         .padding(1000);
    EXPECT_EQ(readAll(path), expected.build() + audio());
    // The file grows by the 10-byte tag header plus the stored tag size.
    EXPECT_EQ(QFileInfo(path).size(), audio().size() + 10 + expected.size());
    // The rewrite must not leave its temporary file behind.
    EXPECT_FALSE(QFile::exists(path + ".temp"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ID3v2WriterTest, EmptyTextsOfANewTagAddNoFrames)
{
    const QString path = file(audio());
    TID3v2 tag = newTag();
    tag.Track = QStringLiteral("3");
    ASSERT_TRUE(WriteID3v2(tag, path));
    EXPECT_EQ(readAll(path), ID3v2TagBuilder(3).frame("TRCK", text("3")).padding(1000).build() + audio());
}

TEST_F(ID3v2WriterTest, TagWithRoomIsOverwrittenInPlace)
{
    const QByteArray original = ID3v2TagBuilder(3)
                                    .frame("TIT2", text("A much longer old title"))
                                    .frame("TPE1", text("Old artist"))
                                    .padding(300)
                                    .build();
    const QString path = file(original + audio());
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("New");

    ASSERT_TRUE(WriteID3v2(tag, path));

    // mid(10) drops the builder's tag header and keeps only the frame bytes.
    const QByteArray frames = ID3v2TagBuilder(3).frame("TIT2", text("New")).frame("TPE1", text("Old artist")).build().mid(10);
    // When it saves in place, the old header is kept and the new frames are written after it. The
    // space left up to the old tag size is filled with zeros, so the audio stays where it was.
    const QByteArray expectedTag = (original.left(10) + frames).leftJustified(original.size(), '\0');
    EXPECT_EQ(readAll(path), expectedTag + audio());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ID3v2WriterTest, TagThatFillsTheOldOneExactlyIsWrittenInPlace)
{
    const QByteArray original = ID3v2TagBuilder(3).frame("TIT2", text("ABCDE")).build();
    const QString path = file(original + audio());
    TID3v2 tag = readTag(path);
    // "VWXYZ" has the same length as "ABCDE", so the new frames fill the old tag exactly, with no
    // padding, and it is still written in place.
    tag.Title = QStringLiteral("VWXYZ");

    ASSERT_TRUE(WriteID3v2(tag, path));
    EXPECT_EQ(readAll(path), ID3v2TagBuilder(3).frame("TIT2", text("VWXYZ")).build() + audio());
}

TEST_F(ID3v2WriterTest, GrowingTagIsRewrittenAndTheNextSaveFitsInPlace)
{
    const QString path = file(ID3v2TagBuilder(3).frame("TIT2", text("A")).build() + audio());
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("A title that no longer fits");

    ASSERT_TRUE(WriteID3v2(tag, path));
    const QByteArray rewritten = readAll(path);
    // A tag that no longer fits is rewritten with 1000 bytes of padding before the audio.
    EXPECT_EQ(rewritten, ID3v2TagBuilder(3).frame("TIT2", text("A title that no longer fits")).padding(1000).build() + audio());

    TID3v2 again = readTag(path);
    again.Title = QStringLiteral("A title that no longer fits");
    again.Artist = QStringLiteral("Someone");
    ASSERT_TRUE(WriteID3v2(again, path));
    const QByteArray frames = ID3v2TagBuilder(3)
                                  .frame("TIT2", text("A title that no longer fits"))
                                  .frame("TPE1", text("Someone"))
                                  .build()
                                  .mid(10);
    // The second save must fit into the rewritten tag's size, which is the file length minus the
    // audio.
    const qsizetype tagLength = rewritten.size() - audio().size();
    EXPECT_EQ(readAll(path), (rewritten.left(10) + frames).leftJustified(tagLength, '\0') + audio());
}

TEST_F(ID3v2WriterTest, UnknownFramesKeepTheirBytesAndPlace)
{
    const QByteArray picture = QByteArray("\0image/png\0\3\0", 13) + QByteArray(300, '\x89');
    // Padding of 0 makes the added artist force a rewrite, and 2000 lets it save in place; both
    // must keep the unknown frames the same.
    for (const int padding : {0, 2000}) {
        SCOPED_TRACE(padding);
        const QByteArray original = ID3v2TagBuilder(3)
                                        .frame("PRIV", QByteArray("owner\0\1\2\3", 9), QByteArray("\x40\x00", 2))
                                        .frame("TIT2", text("Old"))
                                        .frame("APIC", picture, QByteArray("\x00\x20", 2))
                                        .frame("TXXX", QByteArray("\0key\0value", 10))
                                        .padding(padding)
                                        .build();
        const QString path = file(original + audio());
        TID3v2 tag = readTag(path);
        tag.Title = QStringLiteral("New title");
        tag.Artist = QStringLiteral("Added");

        ASSERT_TRUE(WriteID3v2(tag, path));

        // Unknown frames keep their bytes, flags and places. The edited TIT2 stays second, and the
        // new TPE1 goes at the end.
        const QByteArray frames = ID3v2TagBuilder(3)
                                      .frame("PRIV", QByteArray("owner\0\1\2\3", 9), QByteArray("\x40\x00", 2))
                                      .frame("TIT2", text("New title"))
                                      .frame("APIC", picture, QByteArray("\x00\x20", 2))
                                      .frame("TXXX", QByteArray("\0key\0value", 10))
                                      .frame("TPE1", text("Added"))
                                      .build()
                                      .mid(10);
        EXPECT_EQ(readAll(path).mid(10, frames.size()), frames);
        EXPECT_TRUE(readAll(path).endsWith(audio()));
    }
}

TEST_F(ID3v2WriterTest, EditedFramesKeepTheirStatusFlagsAndLoseTheirFormatFlags)
{
    // The first four bytes are the data length that the 0x01 format flag announces; the length 4
    // is the size of "\0Old".
    const QByteArray lengthFirst = QByteArray("\0\0\0\x04", 4) + text("Old");
    const QString path = file(ID3v2TagBuilder(4)
                                  .frame("TIT2", lengthFirst, QByteArray("\x20\x01", 2))
                                  .frame("TALB", text("Album"), QByteArray("\x40\x00", 2))
                                  .padding(100)
                                  .build()
                              + audio());
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("New");
    tag.Album = QStringLiteral("Other");

    ASSERT_TRUE(WriteID3v2(tag, path));

    // The edited TIT2 keeps its status byte 0x20 but loses the 0x01 format flag together with its
    // length bytes. TALB keeps its 0x40 status byte.
    const QByteArray frames = ID3v2TagBuilder(4)
                                  .frame("TIT2", text("New"), QByteArray("\x20\x00", 2))
                                  .frame("TALB", text("Other"), QByteArray("\x40\x00", 2))
                                  .build()
                                  .mid(10);
    EXPECT_EQ(readAll(path).mid(10, frames.size()), frames);
}

TEST_F(ID3v2WriterTest, EmptiedTextsLeaveFramesWithOnlyTheirFixedBytes)
{
    const QByteArray original = ID3v2TagBuilder(3)
                                    .frame("TIT2", text("Title"))
                                    .commentFrame("eng", "", "comment")
                                    .urlFrame("", "http://example.org/")
                                    .padding(100)
                                    .build();
    const QString path = file(original + audio());
    TID3v2 tag = readTag(path);
    tag.Title.clear();
    tag.Comment.clear();
    tag.CommentDescription.clear();
    tag.Url.clear();
    tag.UrlDescription.clear();

    ASSERT_TRUE(WriteID3v2(tag, path));

    // Emptied frames stay in the tag. TIT2 keeps its encoding byte, COMM its encoding, language
    // and empty description terminator, and WXXX its encoding and terminator.
    const QByteArray frames = ID3v2TagBuilder(3)
                                  .frame("TIT2", text(""))
                                  .frame("COMM", QByteArray("\0eng\0", 5))
                                  .frame("WXXX", QByteArray(2, '\0'))
                                  .build()
                                  .mid(10);
    EXPECT_EQ(readAll(path), (original.left(10) + frames).leftJustified(original.size(), '\0') + audio());
}

TEST_F(ID3v2WriterTest, YearFillsBothTyerAndANewTdrcOfAVersion4Tag)
{
    const QString path = file(ID3v2TagBuilder(4).frame("TYER", text("1990")).padding(200).build() + audio());
    TID3v2 tag = readTag(path);
    tag.Year = QStringLiteral("2001");

    ASSERT_TRUE(WriteID3v2(tag, path));

    // In a v2.4 tag the year goes into the existing TYER and into a new TDRC added at the end.
    // Reading it back then gives the new year whichever frame is later.
    const QByteArray frames = ID3v2TagBuilder(4).frame("TYER", text("2001")).frame("TDRC", text("2001")).build().mid(10);
    EXPECT_EQ(readAll(path).mid(10, frames.size()), frames);
    EXPECT_EQ(readTag(path).Year, QStringLiteral("2001"));
}

TEST_F(ID3v2WriterTest, EveryCommentFrameOfTheShownDescriptionAndLanguageTakesTheComment)
{
    // After reading, the shown comment comes from the last frame, which has language "deu" and an
    // empty description.
    const QString path = file(ID3v2TagBuilder(3)
                                  .commentFrame("deu", "", "one")
                                  .commentFrame("eng", "", "other")
                                  .commentFrame("deu", "second", "kept")
                                  .commentFrame("deu", "", "two")
                                  .padding(100)
                                  .build()
                              + audio());
    TID3v2 tag = readTag(path);
    tag.Comment = QStringLiteral("Same for all");
    tag.CommentLanguage = {'f', 'r', 'a'};

    ASSERT_TRUE(WriteID3v2(tag, path));

    // Every frame with that language and description takes the new text and language "fra". The
    // "eng" frame and the "deu" frame with a description are left unchanged.
    const QByteArray frames = ID3v2TagBuilder(3)
                                  .commentFrame("fra", "", "Same for all")
                                  .commentFrame("eng", "", "other")
                                  .commentFrame("deu", "second", "kept")
                                  .commentFrame("fra", "", "Same for all")
                                  .build()
                                  .mid(10);
    EXPECT_EQ(readAll(path).mid(10, frames.size()), frames);
}

TEST_F(ID3v2WriterTest, FrameSizesAreBigEndianInVersion3AndSyncsafeInVersion4)
{
    const QString title(200, QLatin1Char('x'));
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        const QString path = file(ID3v2TagBuilder(version).frame("TIT2", text("short")).build() + audio());
        TID3v2 tag = readTag(path);
        tag.Title = title;
        ASSERT_TRUE(WriteID3v2(tag, path));
        // The frame holds 1 encoding byte plus 200 characters, 201 in all. That is 0xC9 as a plain
        // big-endian value in v2.3; as syncsafe in v2.4 it is 1 × 128 + 73, so the bytes are 0x01
        // 0x49.
        const QByteArray sizeBytes = version == 3 ? QByteArray("\0\0\0\xC9", 4) : QByteArray("\0\0\x01\x49", 4);
        // Offset 14 is past the 10-byte tag header and the 4-byte frame id, so it is the frame's
        // size field.
        EXPECT_EQ(readAll(path).mid(14, 4), sizeBytes);
        EXPECT_EQ(readTag(path).Title, title);
    }
}

TEST_F(ID3v2WriterTest, TextsBeyondLatin1AreWrittenAsUtf16WithByteOrderMark)
{
    const QString path = file(audio());
    TID3v2 tag = newTag();
    tag.Title = QStringLiteral("Кино");
    tag.Artist = QStringLiteral("Café");
    tag.Comment = QStringLiteral("東京");
    tag.CommentDescription = QStringLiteral("note");
    tag.CommentLanguage = {'j', 'p', 'n'};
    tag.UrlDescription = QStringLiteral("サイト");
    tag.Url = QStringLiteral("http://example.org/café/東京");

    ASSERT_TRUE(WriteID3v2(tag, path));

    // Texts with characters beyond Latin-1 are stored as encoding 1, while "Café" fits Latin-1 and
    // stays encoding 0. In the link, é is kept, but characters beyond Latin-1 become percent
    // escapes, since the link itself is stored as Latin-1.
    const QByteArray expected = ID3v2TagBuilder(3)
                                    .textFrame("TIT2", QStringLiteral("Кино"), 1)
                                    .textFrame("TPE1", QStringLiteral("Café"), 0)
                                    .commentFrame("jpn", QStringLiteral("note"), QStringLiteral("東京"), 1)
                                    .urlFrame(QStringLiteral("サイト"), QStringLiteral("http://example.org/café/%E6%9D%B1%E4%BA%AC"), 1)
                                    .padding(1000)
                                    .build();
    EXPECT_EQ(readAll(path), expected + audio());
}

TEST_F(ID3v2WriterTest, FooterIsAValidFooterWhereTheHeaderSaysTheTagEnds)
{
    // The footer is "3DI", version 4, revision 0 and flags 0x10, followed by the header's own four
    // size bytes.
    const QByteArray footer = QByteArray("3DI\x04\x00\x10", 6);
    const QByteArray room = ID3v2TagBuilder(4).frame("TIT2", text("Old")).padding(100).footer().build();
    const QString path = file(room + audio());
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("New");
    ASSERT_TRUE(WriteID3v2(tag, path));
    const QByteArray inPlace = readAll(path);
    // The in-place save keeps the file length, so the footer must be written again at the end of
    // the old tag area.
    EXPECT_EQ(inPlace.size(), room.size() + audio().size());
    EXPECT_EQ(inPlace.mid(room.size() - 10, 10), footer + room.mid(6, 4));
    EXPECT_EQ(readTag(path).Title, QStringLiteral("New"));

    tag = readTag(path);
    tag.Title = QString(200, QLatin1Char('t'));
    ASSERT_TRUE(WriteID3v2(tag, path));
    const QByteArray rewritten = readAll(path);
    // A rewritten v2.4 tag keeps its footer after the 1000 bytes of padding.
    const QByteArray expected = ID3v2TagBuilder(4).frame("TIT2", '\0' + QByteArray(200, 't')).padding(1000).footer().build();
    EXPECT_EQ(rewritten, expected + audio());
}

TEST_F(ID3v2WriterTest, FreeSpaceOfExactlyTheFileTheTagAndTheReserveIsEnough)
{
    const QByteArray original = ID3v2TagBuilder(3).frame("TIT2", text("A")).build() + audio();
    const qint64 newTagSize = 10 + 11 + 1000;   // the frame's header and data, and the padding
    for (const qint64 missing : {1, 0}) {
        SCOPED_TRACE(missing);
        const QString path = file(original);
        FakeDisk disk;
        // The space asked for is the whole file plus the new tag plus a 500000-byte reserve. The
        // test gives one byte less, then exactly that much.
        disk.free = original.size() + newTagSize + 500000 - missing;
        TID3v2 tag = readTag(path);
        tag.Title = QStringLiteral("0123456789");
        ui.messages.clear();

        const QString workingFolder = QDir::currentPath();
        EXPECT_EQ(WriteID3v2(tag, path), missing == 0);
        // Free space is asked for only in the file's folder, and the working directory must not
        // change along the way.
        EXPECT_EQ(disk.folders, QList<QString>({dir.path()}));
        EXPECT_EQ(QDir::currentPath(), workingFolder);
        if (missing) {
            EXPECT_EQ(ui.texts(), QStringList({"Not enough free space on disk for temporary file."}));
            EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
            // When space is short the save fails before touching the file.
            EXPECT_EQ(readAll(path), original);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(readTag(path).Title, QStringLiteral("0123456789"));
        }
    }
}

TEST_F(ID3v2WriterTest, RewriteKeepsPermissionsAndWritesThroughALink)
{
    const QString path = file(ID3v2TagBuilder(3).frame("TIT2", text("A")).build() + audio());
    // Mode 0640 is set so the test can check that the rewrite keeps it on the target file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(path, link));
    TID3v2 tag = readTag(link);
    tag.Title = QStringLiteral("Longer than before");

    ASSERT_TRUE(WriteID3v2(tag, link));

    // Saving through the link writes the target; the link stays a link and is not replaced by a
    // new file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readTag(path).Title, QStringLiteral("Longer than before"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(ID3v2WriterTest, AudioIsCopiedInPiecesOf50000BytesAfterTheTag)
{
    const QByteArray sound(120000, '\x55');
    const QString path = file(sound);
    TID3v2 tag = newTag();
    tag.Title = QStringLiteral("Song");
    FakeDisk disk;

    ASSERT_TRUE(WriteID3v2(tag, path));
    // Writes are counted by FakeDisk. The new tag goes in one piece: 10 header bytes, then a
    // 15-byte TIT2 frame (10 + 5), then 1000 bytes of padding. The 120000 audio bytes follow as
    // 50000 + 50000 + 20000.
    EXPECT_EQ(disk.writes, QList<qint64>({10 + 15 + 1000, 50000, 50000, 20000}));
    EXPECT_TRUE(readAll(path).endsWith(sound));
}

TEST_F(ID3v2WriterTest, TagWhoseSizeRunsPastTheEndOfTheFileIsNotWrittenOver)
{
    // A truncated download: the header claims 1 MB, the file holds a few kilobytes.
    const QByteArray original = ID3v2TagBuilder(3).textFrame("TIT2", "Title").claimedSize(0x100000).build() + audio();
    // A title that would fit and one that would not both fail the same way, so the size claim is
    // checked before choosing in place or rewrite.
    for (const QString& title : {QStringLiteral("Fits"), QString(2000, QLatin1Char('x'))}) {
        const QString path = file(original);
        TID3v2 tag = readTag(path);
        tag.Title = title;
        ui.messages.clear();

        EXPECT_FALSE(WriteID3v2(tag, path));

        // Hashes keep a failed comparison from printing whole files.
        EXPECT_EQ(sha256(readAll(path)), sha256(original));
        EXPECT_EQ(ui.texts(), QStringList({"Cannot save tag v2 of 'song.mp3': its tag claims more bytes than the file holds."}));
    }
}

TEST_F(ID3v2WriterTest, TagOfAnUnknownVersionIsNotWrittenOver)
{
    // Byte 3 holds the major version. 2 is refused too, since a 2.2 tag must first pass through
    // tagForWriting.
    for (const quint8 version : {0, 1, 2, 5, 255}) {
        QByteArray original = ID3v2TagBuilder(3).textFrame("TIT2", "Title").frame("APIC", QByteArray(300, 'p')).padding(500).build()
            + audio();
        original[3] = char(version);
        const QString path = file(original);
        TID3v2 tag = readTag(path);
        tag.Title = QStringLiteral("New");
        ui.messages.clear();

        EXPECT_FALSE(WriteID3v2(tag, path));

        EXPECT_EQ(sha256(readAll(path)), sha256(original)) << int(version);
        EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Cannot save tag v2 of 'song.mp3': tags of version 2.%1 are not supported.").arg(version)}));
    }
}

// A 2.2 tag is written as 2.3: every frame under its 2.3 id, a picture's image format as a MIME
// type, a link naming the 2.3 frame. One with a frame 2.3 has no form for, or a link to one, is
// left as it is.
TEST_F(ID3v2WriterTest, Version22TagIsWrittenAsVersion23WithEveryFrameInItsForm)
{
    const QByteArray picture(300, 'p');
    const QString path = file(ID3v2TagBuilder(2)
                                  .textFrame("TT2", "Title")
                                  .frame("PIC", QByteArray("\0JPG\3\0", 6) + picture)
                                  .frame("PIC", QByteArray("\0-->\0\0", 6) + "http://a.example/c.png")
                                  .frame("LNK", QByteArray("TT2http://a.example\0id", 23))
                                  .padding(100)
                                  .build()
                              + audio());
    // tagForWriting returns the tag converted to 2.3, or nothing after it shows why it cannot. TT2
    // becomes TIT2, the image format JPG becomes image/jpeg, and a "-->" link keeps its format as
    // a MIME string, growing by one terminator byte. The LNK frame becomes LINK with its id as
    // TIT2, 23 to 24 bytes.
    const std::optional<TID3v2> tag = tagForWriting(readTag(path), path);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(WriteID3v2(*tag, path));
    const QByteArray frames = ID3v2TagBuilder(3)
                                  .textFrame("TIT2", "Title")
                                  .frame("APIC", QByteArray("\0image/jpeg\0\3\0", 14) + picture)
                                  .frame("APIC", QByteArray("\0-->\0\0\0", 7) + "http://a.example/c.png")
                                  .frame("LINK", QByteArray("TIT2http://a.example\0id", 24))
                                  .build()
                                  .mid(10);
    EXPECT_EQ(readAll(path).mid(10, frames.size()), frames);
    // Each raw 2.2 frame is a 3-byte id, a 3-byte size and data. A CRM frame, and an LNK pointing
    // to an id with no 2.3 form, stop the conversion and leave the file untouched.
    for (const QByteArray& frame : {QByteArray("CRM\0\0\3abc", 9), QByteArray("LNK\0\0\6XYZurl", 12)}) {
        const QByteArray original = ID3v2TagBuilder(2).textFrame("TT2", "Title").raw(frame).build() + audio();
        const QString other = file(original);
        EXPECT_FALSE(tagForWriting(readTag(other), other));
        EXPECT_EQ(readAll(other), original);
    }
    EXPECT_EQ(ui.texts(), QStringList({"Cannot convert tag v2.2 of 'song.mp3' to v2.3: its frame 'CRM' has no v2.3 form.",
                                       "Cannot convert tag v2.2 of 'song.mp3' to v2.3: its frame 'LNK' has no v2.3 form."}));
}

// What another program does to the file between Corvane's read and its save.
struct OutsideChange {
    // Named in failure output, so a failing case can be told apart.
    const char* name;
    // Given the tagged file's bytes, returns what the file holds after the outside change.
    std::function<QByteArray(const QByteArray& tagged)> change;
};

// A tag with room to spare, so most changes keep the file's length.
QByteArray roomyTag(const QString& title)
{
    return ID3v2TagBuilder(3).textFrame("TIT2", title).padding(400).build();
}

const OutsideChange outsideChanges[] = {
    {"a frame added into the padding",
     [](const QByteArray&) {
         // The added TPE2 frame takes 10 header bytes + 5 data bytes = 15, and the padding shrinks
         // by 15, so the file keeps its length.
         return ID3v2TagBuilder(3).textFrame("TIT2", "Old").textFrame("TPE2", "Band").padding(400 - 15).build() + audio();
     }},
    {"a value changed, same size", [](const QByteArray&) { return roomyTag("New") + audio(); }},
    {"audio appended", [](const QByteArray& tagged) { return tagged + fixtures::mpegFrames({}, 1); }},
    {"a byte of audio changed",
     [](const QByteArray& tagged) {
         QByteArray changed = tagged;
         // Only the last audio byte changes, far from the tag.
         changed[changed.size() - 1] = '\x01';
         return changed;
     }},
};

TEST_F(ID3v2WriterTest, FileChangedSinceItWasReadIsNotWrittenEvenWithItsDateRestored)
{
    const QByteArray tagged = roomyTag("Old") + audio();
    for (const OutsideChange& outside : outsideChanges) {
        const QString path = file(tagged);
        // The modification time is saved before the outside change and restored after it, so a
        // check on the date alone would not catch the change.
        TFileDate date = -1;
        ASSERT_TRUE(GetFileDate(path, date));
        TID3v2 tag = readTag(path);
        tag.Artist = QStringLiteral("Mine");
        const QByteArray theirs = outside.change(tagged);
        dir.write(QStringLiteral("song.mp3"), theirs);
        ASSERT_TRUE(SetFileDate(path, date));
        ui.messages.clear();

        EXPECT_FALSE(WriteID3v2(tag, path)) << outside.name;

        // The refused save must leave the other program's bytes exactly as they were.
        EXPECT_EQ(sha256(readAll(path)), sha256(theirs)) << outside.name;
        EXPECT_EQ(ui.texts(), QStringList({"'song.mp3' changed since it was read; refresh it and save again."}));
        // After a fresh read the same edit saves, so the refusal depends only on the change since
        // the read.
        TID3v2 refreshed = readTag(path);
        refreshed.Artist = QStringLiteral("Mine");
        EXPECT_TRUE(WriteID3v2(refreshed, path)) << outside.name;
        EXPECT_EQ(readTag(path).Artist, QStringLiteral("Mine"));
    }
}

TEST_F(ID3v2WriterTest, ExtendedHeaderThatIsNotThereIsLeftOutOfTheSavedTag)
{
    // The flag announces an extended header, but the frames start right after the tag header.
    const QByteArray original = ID3v2TagBuilder(4).flags(0x40).textFrame("TIT2", "Title").padding(100).build() + audio();
    const QString path = file(original);
    TID3v2 tag = readTag(path);
    tag.Artist = QStringLiteral("Band");

    ASSERT_TRUE(WriteID3v2(tag, path));

    const QByteArray saved = readAll(path);
    // The new frames still fit, so it is saved in place and the length stays the same.
    EXPECT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.right(audio().size()), audio());
    // Byte 5 is the header's flag byte; the saved tag must no longer claim an extended header.
    EXPECT_EQ(quint8(saved[5]) & 0x40, 0);
    const TID3v2 again = readTag(path);
    EXPECT_EQ(again.Title, QStringLiteral("Title"));
    EXPECT_EQ(again.Artist, QStringLiteral("Band"));
}
