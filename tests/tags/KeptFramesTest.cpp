/*
 * Checks that reading a tag leaves a large picture frame in the file, recorded only by its file
 * and offset, and that every save fetches those bytes back: in place, through a copy, into another
 * file, and after a rename. A save must also notice when those bytes were removed or changed after
 * reading, even at the same size, and then fail with one message and the file untouched. tagWith
 * builds the same three-frame tag around a 100 KiB picture, so the expected bytes can be rebuilt
 * with only the title changed.
 */
#include "AudioFixtures.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"
#include "UnitUtilities.h"

#include <QFile>
#include <gtest/gtest.h>

using fixtures::ID3v2TagBuilder;

namespace {

// Eight MPEG frames of audio that every test file ends with.
const QByteArray audio = fixtures::mpegFrames({}, 8);

// The leading 0 is the ID3v2 text-encoding byte for ISO-8859-1, followed by the Latin-1 text.
QByteArray text(const char* latin1)
{
    return '\0' + QByteArray(latin1);
}

// A picture frame as large as real cover art, in bytes that differ from place to place.
QByteArray bigPicture()
{
    // The 14-byte head is encoding 0, the MIME type "image/jpeg" with its terminator, picture type
    // 3 and an empty description.
    QByteArray data = QByteArray("\0image/jpeg\0\3\0", 14);
    // Filled to 102400 bytes; the i / 251 term shifts the i * 7 pattern so it does not repeat
    // every 256 bytes, so a chunk placed at the wrong offset shows up.
    for (int i = 0; data.size() < 100 * 1024; ++i)
        data.append(char((i * 7 + i / 251) & 0xFF));
    return data;
}

QByteArray tagWith(const char* title, int padding)
{
    // The picture sits between title and artist, so it moves whenever the title's size changes; it
    // also carries non-zero flag bytes.
    return ID3v2TagBuilder(3)
        .frame("TIT2", text(title))
        .frame("APIC", bigPicture(), QByteArray("\x00\x20", 2))
        .frame("TPE1", text("Artist"))
        .padding(padding)
        .build();
}

// The frames of a tag without their padding, for comparing with a file's tag.
QByteArray framesOf(const QByteArray& tag)
{
    // Skips only the 10-byte tag header; with padding 0, which every caller passes, what remains
    // is the frames alone.
    return tag.mid(10, tag.size() - 10);
}

// Whether the read succeeded is ignored.
TID3v2 readTag(const QString& path)
{
    TID3v2 tag;
    ReadID3v2(path, tag);
    return tag;
}

class KeptFramesTest : public ::testing::Test {
protected:
    void SetUp() override { setDelayScale(0); }
    void TearDown() override { setDelayScale(1); }

    TempDir dir;
    ScriptedUserInterface ui;
};

}  // namespace

TEST_F(KeptFramesTest, PictureDataStaysInTheFileAfterReading)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TMpegFile file;
    file.ReadFromFile(path);
    // Index 1 is the APIC frame, the second one built.
    const TID3v2Frame& picture = (*file.ID3v2.Frames)[1];
    EXPECT_TRUE(picture.Data.isEmpty());
    EXPECT_EQ(picture.DataFile, path);
    // 10 bytes of tag header, 10 of the TIT2 frame header, 6 of its text and 10 of the APIC frame
    // header put the picture's data at byte 36.
    EXPECT_EQ(picture.DataOffset, 10 + 10 + text("Title").size() + 10);
    EXPECT_EQ(frameData(file.ID3v2, picture), bigPicture());
    // The decoded frames hold their bytes.
    EXPECT_EQ(file.ID3v2.Frames->front().Data, text("Title"));
}

TEST_F(KeptFramesTest, SavedInPlaceThePictureIsWrittenBackByteForByte)
{
    // 500 bytes of padding leave room for the longer title, so the tag can be rewritten in place.
    const QString path = dir.write("song.mp3", tagWith("Title", 500) + audio);
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("A longer title");

    ASSERT_TRUE(WriteID3v2(tag, path));

    const QByteArray expected = framesOf(tagWith("A longer title", 0));
    // The file keeps its size, so the 9 extra title bytes came out of the padding.
    EXPECT_EQ(readAll(path).size(), tagWith("Title", 500).size() + audio.size());
    EXPECT_EQ(readAll(path).mid(10, expected.size()), expected);
    EXPECT_TRUE(readAll(path).endsWith(audio));
}

TEST_F(KeptFramesTest, RewrittenThroughACopyThePictureComesFromTheOriginal)
{
    // With no padding the longer title cannot fit where the old tag was.
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("A title too long for the room the old tag had");

    ASSERT_TRUE(WriteID3v2(tag, path));

    const QByteArray expected = framesOf(tagWith("A title too long for the room the old tag had", 0));
    EXPECT_EQ(readAll(path).mid(10, expected.size()), expected);
    EXPECT_TRUE(readAll(path).endsWith(audio));
}

TEST_F(KeptFramesTest, ASecondSaveOfTheSameRecordFindsThePictureWhereTheFirstMovedIt)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    // The first save shifts the picture further back; the second save finds it only if the first
    // one updated the record's offsets.
    tag.Title = QStringLiteral("A title that moves the picture further back");
    ASSERT_TRUE(WriteID3v2(tag, path));
    tag.Title = QStringLiteral("T");

    ASSERT_TRUE(WriteID3v2(tag, path));

    const QByteArray expected = framesOf(tagWith("T", 0));
    EXPECT_EQ(readAll(path).mid(10, expected.size()), expected);
    // After both saves, the record's picture is still readable from where it now lies.
    EXPECT_EQ(frameData(tag, (*tag.Frames)[1]), bigPicture());
}

TEST_F(KeptFramesTest, TagWrittenIntoAnotherFileTakesThePictureFromItsOwnFile)
{
    const QString source = dir.write("source.mp3", tagWith("Title", 0) + audio);
    const QString target = dir.write("target.mp3", audio);

    // The record's picture lives in source.mp3; the target holds no tag, so the bytes can only
    // come from the source.
    ASSERT_TRUE(WriteID3v2(readTag(source), target));

    const QByteArray expected = framesOf(tagWith("Title", 0));
    EXPECT_EQ(readAll(target).mid(10, expected.size()), expected);
}

TEST_F(KeptFramesTest, PictureRemovedSinceReadingFailsTheSaveAndLeavesTheFileAlone)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    // The file is replaced by a tag with no picture, padded so that a save in place would have
    // room.
    const QByteArray changed = ID3v2TagBuilder(3).frame("TIT2", text("Other")).padding(200).build() + audio;
    dir.write("song.mp3", changed);
    tag.Title = QStringLiteral("New");

    EXPECT_FALSE(WriteID3v2(tag, path));

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "'song.mp3' changed since it was read; refresh it and save again.");
    EXPECT_EQ(readAll(path), changed);
    // The picture's bytes are gone from the file, so asking for them throws.
    EXPECT_THROW(frameData(tag, (*tag.Frames)[1]), TagFileError);
}

TEST_F(KeptFramesTest, FramesAlikeAreFoundAgainInTheirOrder)
{
    const QByteArray first = QByteArray("\0first", 6);
    const QByteArray second = QByteArray("\0other", 6);
    // The two PRIV frames share an ID and a size, so only their order tells which stored bytes
    // belong to which entry.
    const QString path = dir.write("song.mp3", ID3v2TagBuilder(3).frame("PRIV", first).frame("TIT2", text("Title")).frame("PRIV", second).build() + audio);
    TID3v2 tag = readTag(path);
    tag.Title = QStringLiteral("A much longer title than before");
    ASSERT_TRUE(WriteID3v2(tag, path));

    // Indexes 0 and 2 are the PRIV frames; after the save each still gives its own bytes.
    EXPECT_EQ(frameData(tag, (*tag.Frames)[0]), first);
    EXPECT_EQ(frameData(tag, (*tag.Frames)[2]), second);
}

TEST_F(KeptFramesTest, FileRenamedSinceReadingKeepsItsPicture)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    // After the rename, the record still names song.mp3, which no longer exists, so the picture
    // has to come from the renamed file.
    const QString renamed = dir.filePath("01 Title.mp3");
    ASSERT_TRUE(QFile::rename(path, renamed));
    tag.Title = QStringLiteral("A title too long for the room the old tag had");

    ASSERT_TRUE(WriteID3v2(tag, renamed));

    const QByteArray expected = framesOf(tagWith("A title too long for the room the old tag had", 0));
    EXPECT_EQ(readAll(renamed).mid(10, expected.size()), expected);
}

TEST_F(KeptFramesTest, AnotherFileNowUnderTheOldNameGivesNothingToTheRenamedOne)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    const QString renamed = dir.filePath("01 Title.mp3");
    ASSERT_TRUE(QFile::rename(path, renamed));
    // Another picture of the same size under the old name.
    QByteArray other = tagWith("Title", 0);
    // TPE1 takes the last 17 bytes, so the byte 30 from the end lies in the picture's tail, and
    // the layout and sizes stay the same.
    other[other.size() - 30] = 'x';
    dir.write("song.mp3", other + audio);

    ASSERT_TRUE(WriteID3v2(tag, renamed));

    // The renamed file gets the picture read at first, not the changed one now under the old name.
    EXPECT_EQ(readAll(renamed).mid(10, framesOf(tagWith("Title", 0)).size()), framesOf(tagWith("Title", 0)));
}

TEST_F(KeptFramesTest, FrameChangedOnDiskSinceReadingFailsTheSaveAndLeavesTheFileAlone)
{
    const QString path = dir.write("song.mp3", ID3v2TagBuilder(3).frame("PRIV", QByteArray("\0first", 6)).frame("TIT2", text("Title")).build() + audio);
    TID3v2 tag = readTag(path);
    // Another program changes the frame's bytes but not its size.
    const QByteArray changed = ID3v2TagBuilder(3).frame("PRIV", QByteArray("\0other", 6)).frame("TIT2", text("Title")).padding(100).build() + audio;
    dir.write("song.mp3", changed);
    tag.Title = QStringLiteral("New");

    EXPECT_FALSE(WriteID3v2(tag, path));

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "'song.mp3' changed since it was read; refresh it and save again.");
    EXPECT_EQ(readAll(path), changed);
}

TEST_F(KeptFramesTest, FrameOfTheSameStoredSizeInATagOfAnotherVersionIsNotTakenForIt)
{
    // Size bytes 00 00 01 00 are 256 bytes in a 2.3 tag but 128 in a 2.4 tag.
    const QByteArray read(256, 'r');
    // In both files the PRIV frame starts right after the tag header, with the same four size
    // bytes; only the tag's version says how long it is.
    const QString path = dir.write("song.mp3", ID3v2TagBuilder(3).frame("PRIV", read).build() + audio);
    TID3v2 tag = readTag(path);
    const QByteArray changed = ID3v2TagBuilder(4).frame("PRIV", QByteArray(128, 'c')).padding(400).build() + audio;
    dir.write("song.mp3", changed);
    tag.Title = QStringLiteral("New");

    EXPECT_FALSE(WriteID3v2(tag, path));

    EXPECT_EQ(readAll(path), changed);
}

TEST_F(KeptFramesTest, AnotherFileNowUnderTheOldNameGivesNothingWhenTheRenamedOneLostThePicture)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    const QString renamed = dir.filePath("01 Title.mp3");
    ASSERT_TRUE(QFile::rename(path, renamed));
    const QByteArray stripped = ID3v2TagBuilder(3).frame("TIT2", text("Title")).padding(100).build() + audio;
    // The renamed file has lost its picture, and the old name holds a picture of the same size
    // with other bytes; neither may serve.
    dir.write("01 Title.mp3", stripped);
    // Another picture of the same size under the old name.
    QByteArray other = tagWith("Title", 0);
    other[other.size() - 30] = 'x';
    dir.write("song.mp3", other + audio);
    tag.Title = QStringLiteral("New");

    EXPECT_FALSE(WriteID3v2(tag, renamed));

    EXPECT_EQ(readAll(renamed), stripped);
    // A save that does not happen leaves the record as it was.
    EXPECT_EQ(tag.Frames->front().Data, text("Title"));
}

TEST_F(KeptFramesTest, TagWrittenIntoAFileWithAnotherPictureOfTheSameSizeTakesItsOwnPicture)
{
    const QString source = dir.write("source.mp3", tagWith("Title", 0) + audio);
    QByteArray other = tagWith("Title", 0);
    // Same layout as the source's tag but one picture byte differs, so only the source's own bytes
    // may be written.
    other[other.size() - 30] = 'x';
    const QString target = dir.write("target.mp3", other + audio);

    ASSERT_TRUE(WriteID3v2(readTag(source), target));

    const QByteArray expected = framesOf(tagWith("Title", 0));
    EXPECT_EQ(readAll(target).mid(10, expected.size()), expected);
}

// The picture is not read with the tag: a change anywhere in it is a change of the file.
TEST_F(KeptFramesTest, LargePictureChangedAtItsEndsOrASampleSinceReadingFailsTheSave)
{
    const QString path = dir.write("song.mp3", tagWith("Title", 0) + audio);
    TID3v2 tag = readTag(path);
    // 20 falls near the picture's start, 49182 in its middle and 102300 near its end.
    for (const qsizetype changedAt : {qsizetype(20), qsizetype(4096 * 12 + 30), qsizetype(100 * 1024 - 100)}) {
        SCOPED_TRACE(changedAt);
        QByteArray changed = tagWith("Title", 0) + audio;
        // 36, the same offset checked in PictureDataStaysInTheFileAfterReading.
        const qsizetype pictureStart = 10 + 10 + text("Title").size() + 10;
        // XOR with 0x55 always changes the byte, since the mask is not zero.
        changed[pictureStart + changedAt] = char(changed[pictureStart + changedAt] ^ 0x55);
        dir.write("song.mp3", changed);
        // The same record is reused each round; every save is expected to fail, which leaves it as
        // first read.
        tag.Title = QStringLiteral("New");

        EXPECT_FALSE(WriteID3v2(tag, path));

        EXPECT_EQ(readAll(path), changed);
    }
}
