/*
 * Tests for ReadID3v2, MatchFrameID and MakeNewID3v2Header. Each test builds a tag's bytes with
 * ID3v2TagBuilder, usually followed by a few MPEG frames, and writes them to a temporary file. It
 * reads the file back into a TID3v2 and checks the header fields, the frame list in Frames and the
 * texts taken from known frames. The cases cover versions 2.2 to 2.4, each text encoding, extended
 * headers, padding, malformed frames and a missing file. One test also saves, to show that frames
 * which inflate to a lot stay cheap through a read and a save.
 */
#include "AudioFixtures.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using fixtures::ID3v2TagBuilder;

namespace {

// Three MPEG frames from the fixtures, placed after a tag so that the file has audio where the
// frames loop stops.
const QByteArray audio = fixtures::mpegFrames({}, 3);

// Writes the bytes as song.mp3 in a fresh temporary directory and reads them. The tag is returned
// by value, so it outlives the directory that is removed on return.
TID3v2 readTag(const QByteArray& fileBytes)
{
    TempDir dir;
    TID3v2 tag;
    ReadID3v2(dir.write("song.mp3", fileBytes), tag);
    return tag;
}

// Takes all four id bytes as Latin-1, so a three-letter 2.2 id comes back with a trailing NUL, as
// the PIC check below expects.
QString frameID(const TID3v2Frame& frame)
{
    return QString::fromLatin1(frame.FrameID.data(), 4);
}

}  // namespace

TEST(ID3v2Reader, FileWithoutTagHasNoTagAndNoFrames)
{
    const TID3v2 tag = readTag(audio);
    EXPECT_FALSE(tag.Present);
    EXPECT_EQ(tag.TagSize, 0);
    EXPECT_TRUE(tag.Frames->empty());
}

// Version 2.2 frames show as their 2.3 forms do, also in a tag unsynchronised as a whole; a picture
// stays in its file. The frames of a tag compressed in a way no version defined cannot be read.
TEST(ID3v2Reader, Version22FramesShowTheirTexts)
{
    // The same 2.2 tag is read twice, plain and with the whole tag unsynchronised, and must give
    // the same result both times.
    for (const bool unsynchronised : {false, true}) {
        ID3v2TagBuilder builder(2);
        if (unsynchronised)
            builder.unsynchronised();
        const QByteArray tag22 = builder.textFrame("TT2", "Title")
                                     .textFrame("TP1", "Artist")
                                     .textFrame("TAL", "Album")
                                     .textFrame("TYE", "1999")
                                     .textFrame("TRK", "3/9")
                                     .textFrame("TCO", "(17)")
                                     .commentFrame("eng", "", "Note")
                                     .urlFrame("", "http://band.example")
                                     .textFrame("TCM", "Composer")
                                     .textFrame("TOA", "Original")
                                     .textFrame("TEN", "Encoder")
                                     .frame("PIC", QByteArray("\0JPG\3\0", 6) + QByteArray("\xFF\xE0", 2).repeated(50))
                                     .padding(20)
                                     .build();
        const TID3v2 tag = readTag(tag22 + audio);
        EXPECT_EQ(tag.Version, 2);
        EXPECT_EQ(QStringList({tag.Title, tag.Artist, tag.Album, tag.Year, tag.Track, tag.Genre, tag.Comment, tag.Url,
                               tag.Composer, tag.OrigArtist, tag.Encoder}),
                  QStringList({"Title", "Artist", "Album", "1999", "3/9", "(17)", "Note", "http://band.example",
                               "Composer", "Original", "Encoder"}));
        EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), "eng");
        // Eleven text, comment and link frames plus PIC make 12; the padding adds no frame.
        ASSERT_EQ(tag.Frames->size(), 12u);
        EXPECT_EQ(frameID(tag.Frames->back()), QString::fromLatin1("PIC\0", 4));
        // The PIC frame holds its 6 fixed bytes plus 50 repeats of 2 bytes, so 6 + 100 = 106.
        EXPECT_EQ(tag.Frames->back().Size, 106);
        EXPECT_FALSE(tag.UnwalkedBytes);
    }
    // In a 2.2 header the 0x40 flag bit marks compression, which that version never defined, so
    // none of the frames are walked and the bytes are flagged as unwalked.
    const TID3v2 compressed = readTag(ID3v2TagBuilder(2).flags(0x40).textFrame("TT2", "Title").build() + audio);
    EXPECT_TRUE(compressed.Frames->empty());
    EXPECT_TRUE(compressed.Title.isEmpty());
    EXPECT_TRUE(compressed.UnwalkedBytes);
}

// What all frames of a tag inflate to is bounded: a tag of many small frames that each inflate to
// much is read, and saved, about as fast as one of them.
TEST(ID3v2Reader, FramesThatInflateToMuchTakeNoLongerThanOne)
{
    // qCompress puts a 4-byte big-endian length before the zlib stream, which is the layout of a
    // v2.3 compressed frame. Each frame inflates to 6 + 16 MiB bytes, so 200 of them would come to
    // about 3.2 GB without the bound.
    const QByteArray inflating = qCompress(QByteArray("\0engd\0", 6) + QByteArray(16 << 20, '\0'));
    ID3v2TagBuilder builder(3);
    for (int i = 0; i < 200; ++i)
        builder.frame("COMM", inflating, QByteArray("\0\x80", 2));
    TempDir dir;
    const QString path = dir.write("song.mp3", builder.build() + audio);
    QElapsedTimer clock;
    clock.start();
    TID3v2 tag;
    ReadID3v2(path, tag);
    tag.Title = "New";
    // The clock covers the save as well, so the save may not inflate every frame either.
    EXPECT_TRUE(WriteID3v2(tag, path));
    // A few megabytes inflated in all; without the bound, 3.2 GB take many seconds.
    EXPECT_LT(clock.elapsed(), 3000);
    // Every frame is still listed even though its inflated text is bounded.
    EXPECT_EQ(tag.Frames->size(), 200u);
}

TEST(ID3v2Reader, ReadsHeaderFieldsAndTextFrames)
{
    const ID3v2TagBuilder builder = ID3v2TagBuilder(3)
                                        .textFrame("TIT2", "Title")
                                        .textFrame("TPE1", "Artist")
                                        .textFrame("TALB", "Album")
                                        .textFrame("TYER", "1999")
                                        .textFrame("TCOM", "Composer")
                                        .textFrame("TOPE", "Original")
                                        .textFrame("TENC", "Encoder")
                                        .textFrame("TRCK", "7/12")
                                        .textFrame("TCON", "(17)")
                                        .padding(100);
    const TID3v2 tag = readTag(builder.build() + audio);
    EXPECT_TRUE(tag.Present);
    EXPECT_EQ(QByteArray(tag.Identifier.data(), 3), "ID3");
    EXPECT_EQ(tag.Version, 3);
    EXPECT_EQ(tag.Revision, 0);
    EXPECT_EQ(tag.TagStart, 0);
    // builder.size() is the size stored in the header, which leaves out the 10-byte tag header,
    // and TagSize must equal it.
    EXPECT_EQ(tag.TagSize, builder.size());
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Album, "Album");
    EXPECT_EQ(tag.Year, "1999");
    EXPECT_EQ(tag.Composer, "Composer");
    EXPECT_EQ(tag.OrigArtist, "Original");
    EXPECT_EQ(tag.Encoder, "Encoder");
    EXPECT_EQ(tag.Track, "7/12");
    EXPECT_EQ(tag.Genre, "(17)");
    // Nine text frames; the 100 bytes of padding add no entry, and the list keeps file order.
    ASSERT_EQ(tag.Frames->size(), 9u);
    EXPECT_EQ(frameID(tag.Frames->front()), "TIT2");
    EXPECT_EQ(frameID(tag.Frames->back()), "TCON");
}

TEST(ID3v2Reader, FrameKeepsItsStoredBytes)
{
    // Both flag bytes must be kept exactly as stored, whatever they mean.
    const QByteArray flags("\x40\x01", 2);
    const TID3v2 tag = readTag(ID3v2TagBuilder(4).frame("TIT2", QByteArray("\0Song", 5), flags).build() + audio);
    ASSERT_EQ(tag.Frames->size(), 1u);
    const TID3v2Frame& frame = tag.Frames->front();
    EXPECT_EQ(frame.Size, 5);
    EXPECT_EQ(frame.Data, QByteArray("\0Song", 5));
    EXPECT_EQ(frame.Flags[0], 0x40);
    EXPECT_EQ(frame.Flags[1], 0x01);
    // In a version 4 tag the stored size bytes are syncsafe, and they are kept as they were read.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frame.SizeBytes.data()), 4), fixtures::syncsafe32(5));
}

TEST(ID3v2Reader, YearComesFromWhicheverYearFrameIsLater)
{
    // Year takes whichever of TYER and TDRC comes last in the tag, as the last two cases show with
    // the order swapped.
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).textFrame("TYER", "1999").build()).Year, "1999");
    EXPECT_EQ(readTag(ID3v2TagBuilder(4).textFrame("TDRC", "2004").build()).Year, "2004");
    EXPECT_EQ(readTag(ID3v2TagBuilder(4).textFrame("TYER", "1999").textFrame("TDRC", "2004").build()).Year, "2004");
    EXPECT_EQ(readTag(ID3v2TagBuilder(4).textFrame("TDRC", "2004").textFrame("TYER", "1999").build()).Year, "1999");
}

TEST(ID3v2Reader, TextFramesInEachEncodingReadAlike)
{
    const QString text = QString::fromUtf8("Café Ωmega ♫");
    // Encodings 1, 2 and 3 are UTF-16 with byte order mark, UTF-16 big-endian and UTF-8. Each must
    // decode to the same text and record its encoding on the frame.
    for (const quint8 encoding : {1, 2, 3}) {
        const TID3v2 tag = readTag(ID3v2TagBuilder(4).textFrame("TIT2", text, encoding).build());
        EXPECT_EQ(tag.Title, text) << "encoding " << int(encoding);
        EXPECT_EQ(tag.Frames->front().Encoding, encoding);
    }
    // Encoding 0 is Latin-1, so é is stored as a single byte and still reads back as é.
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).textFrame("TIT2", "Café", 0).build()).Title, QString::fromUtf8("Café"));
}

TEST(ID3v2Reader, Utf16TextOfLatin1CharactersReadsAsItsLetters)
{
    // The bytes FF FE are a little-endian byte order mark, followed by 'A' and 'B' as 2-byte
    // units.
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).frame("TIT2", QByteArray("\x01\xFF\xFE\x41\x00\x42\x00", 7)).build());
    EXPECT_EQ(tag.Title, "AB");
}

TEST(ID3v2Reader, Utf16TextKeepsCharactersWhoseBytesLookLikeAByteOrderMark)
{
    // Little-endian, these characters hold the bytes $FF and $FE.
    const QString text = QString::fromUtf8("ÿþ") + QChar(0x01FF) + QChar(0x20FE);
    // The BOM is read only at the start of the text, so later units holding FF or FE must not be
    // taken as one.
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).textFrame("TIT2", text, 1).build()).Title, text);
}

TEST(ID3v2Reader, Utf16TextsOfSeveralValuesShowTheFirst)
{
    // Two UTF-16 values separated by a UTF-16 terminator; only the first is shown.
    const QByteArray data = '\x01' + fixtures::encodedText("AB", 1) + fixtures::terminatorFor(1)
        + fixtures::encodedText("CD", 1);
    EXPECT_EQ(readTag(ID3v2TagBuilder(4).frame("TPE1", data).build()).Artist, "AB");
}

TEST(ID3v2Reader, Latin1TextEndsAtItsFirstZero)
{
    // With encoding 0 the text stops at the first zero byte, so "AB" is shown and "CD" is dropped.
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).frame("TIT2", QByteArray("\0AB\0CD", 6)).build()).Title, "AB");
}

TEST(ID3v2Reader, Utf16TextWithoutByteOrderMarkReadsItsLetters)
{
    // Without a BOM both byte orders must read as "AB": 41 00 42 00 here and 00 41 00 42 next.
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).frame("TIT2", QByteArray("\x01\x41\x00\x42\x00", 5)).build()).Title, "AB");
    EXPECT_EQ(readTag(ID3v2TagBuilder(3).frame("TIT2", QByteArray("\x01\x00\x41\x00\x42", 5)).build()).Title, "AB");
}

TEST(ID3v2Reader, CommentFrameGivesLanguageAndText)
{
    // The COMM layout is the encoding byte, a 3-byte language, the description ending in a zero,
    // and then the text.
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).frame("COMM", QByteArray("\0eng\0note", 9)).build());
    EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), "eng");
    EXPECT_EQ(tag.CommentDescription, "");
    EXPECT_EQ(tag.Comment, "note");
}

TEST(ID3v2Reader, CommentFrameInEachEncoding)
{
    const QString description = QString::fromUtf8("Dèsc ✓");
    const QString text = QString::fromUtf8("Nöte ✓");
    for (const quint8 encoding : {1, 2, 3}) {
        // The later "fra" frame has a description, so it must not replace the "deu" frame with an
        // empty one. Each encoding is checked in turn.
        const TID3v2 tag = readTag(ID3v2TagBuilder(4)
                                       .commentFrame("deu", "", text, encoding)
                                       .commentFrame("fra", description, "x", encoding)
                                       .build());
        EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), "deu");
        EXPECT_EQ(tag.Comment, text) << "encoding " << int(encoding);
    }
}

TEST(ID3v2Reader, Utf16CommentWithEmptyDescriptionKeepsItsText)
{
    // In UTF-16 the empty description is only a BOM and a 2-byte terminator, and the text after it
    // must still be found.
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).commentFrame("eng", "", "note", 1).build());
    EXPECT_EQ(tag.CommentDescription, "");
    EXPECT_EQ(tag.Comment, "note");
}

TEST(ID3v2Reader, SecondCommentFrameReplacesTheFirst)
{
    const TID3v2 tag =
        readTag(ID3v2TagBuilder(3).commentFrame("eng", "", "one").commentFrame("fra", "", "two").build());
    EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), "fra");
    EXPECT_EQ(tag.Comment, "two");
    EXPECT_EQ(tag.Frames->size(), 2u);
}

TEST(ID3v2Reader, UrlFrameWithoutDescriptionGivesTheLink)
{
    for (const quint8 encoding : {0, 1, 2, 3}) {
        // Of the two WXXX frames, the one with an empty description gives Url, and the later
        // "Shop" frame does not replace it. This holds for encodings 0 to 3.
        const TID3v2 tag = readTag(ID3v2TagBuilder(3)
                                       .urlFrame("", "http://example.org/", encoding)
                                       .urlFrame("Shop", "http://shop.example/", encoding)
                                       .build());
        EXPECT_EQ(tag.UrlDescription, "") << "encoding " << int(encoding);
        EXPECT_EQ(tag.Url, "http://example.org/") << "encoding " << int(encoding);
        EXPECT_EQ(tag.Frames->front().Encoding, encoding);
    }
}

TEST(ID3v2Reader, UrlFrameDoesNotTouchTheCommentLanguage)
{
    // Only COMM sets CommentLanguage; a later WXXX must leave it at "eng".
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).commentFrame("eng", "", "c").urlFrame("d", "u").build());
    EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), "eng");
}

TEST(ID3v2Reader, EmptyFramesGiveEmptyTexts)
{
    // Frames with no data bytes are still listed, and they fill no text and leave the language all
    // zero.
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).frame("TIT2", {}).frame("COMM", {}).frame("WXXX", {}).build());
    EXPECT_EQ(tag.Frames->size(), 3u);
    EXPECT_TRUE(tag.Title.isEmpty());
    EXPECT_TRUE(tag.Comment.isEmpty());
    EXPECT_TRUE(tag.Url.isEmpty());
    EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), QByteArray(3, '\0'));
}

TEST(ID3v2Reader, ExtendedHeaderOfVersion3IsKeptAndFramesRead)
{
    // The v2.3 size field counts the bytes after itself: 6 bytes of flags and padding size, so
    // ExtHeaderSize is 4 + 6 = 10. The 4 bytes after the 2 flag bytes land in ExtData.
    const QByteArray extended = fixtures::bigEndian32(6) + QByteArray("\x80\x00\x00\x00\x00\x00", 6);
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).extendedHeader(extended).textFrame("TIT2", "Title").build());
    EXPECT_NE(tag.ExtendedHeader, 0);
    EXPECT_EQ(tag.ExtHeaderSize, 10);
    EXPECT_EQ(tag.ExtByte1, 0x80);
    EXPECT_EQ(tag.ExtData, QByteArray(4, '\0'));
    EXPECT_EQ(tag.Title, "Title");
}

TEST(ID3v2Reader, ExtendedHeaderOfVersion4IsKeptAndFramesRead)
{
    // The v2.4 syncsafe size counts the whole extended header, 4 size bytes plus 2 more, so it is
    // 6 and leaves no ExtData.
    const QByteArray extended = fixtures::syncsafe32(6) + QByteArray("\x01\x00", 2);
    const TID3v2 tag = readTag(ID3v2TagBuilder(4).extendedHeader(extended).textFrame("TIT2", "Title").build());
    EXPECT_EQ(tag.ExtHeaderSize, 6);
    EXPECT_EQ(tag.ExtByte1, 0x01);
    EXPECT_TRUE(tag.ExtData.isEmpty());
    EXPECT_EQ(tag.Title, "Title");
}

TEST(ID3v2Reader, ExtendedHeaderOfAnImpossibleSizeIsTakenAsAbsent)
{
    // The flag is set, but the frames start right after the header: their first bytes, read as a
    // size, claim far more than the tag holds.
    for (const int version : {3, 4}) {
        // With 0x40 set but no extended header, the reader sees the implied size is impossible and
        // clears the flag. It then reads the frames from right after the header.
        const TID3v2 tag = readTag(
            ID3v2TagBuilder(version).flags(0x40).textFrame("TIT2", "Title").textFrame("TALB", "Album").build() + audio);
        EXPECT_EQ(tag.ExtendedHeader, 0);
        EXPECT_EQ(tag.Flags & 0x40, 0);
        EXPECT_EQ(tag.Title, "Title");
        EXPECT_EQ(tag.Album, "Album");
    }
}

TEST(ID3v2Reader, FlagsAreSplitOut)
{
    // 0x80 (unsynchronisation) and 0x20, plus 0x10 added by footer(), make the stored flags 0xB0.
    const TID3v2 tag = readTag(ID3v2TagBuilder(4).flags(0x80 | 0x20).footer().textFrame("TIT2", "T").build());
    EXPECT_EQ(tag.Flags, 0xB0);
    EXPECT_NE(tag.Unsynchronisation, 0);
    EXPECT_NE(tag.FooterPresent, 0);
    EXPECT_EQ(tag.ExtendedHeader, 0);
    EXPECT_EQ(tag.Title, "T");
}

TEST(ID3v2Reader, PaddingEndsTheFramesQuietly)
{
    // The scripted interface collects every message, so an empty list proves the padding raised no
    // warning.
    ScriptedUserInterface ui;
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).textFrame("TIT2", "Title").padding(500).build() + audio);
    EXPECT_EQ(tag.Frames->size(), 1u);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(ID3v2Reader, UnknownFrameIsKeptWithItsDataAndFillsNoText)
{
    // An APIC frame followed by bytes that are not text; it must be kept whole and must not be
    // read as a title.
    const QByteArray picture = QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray("\xFF\xFB\x90\x00", 4).repeated(50);
    TempDir dir;
    TID3v2 tag;
    ReadID3v2(dir.write("song.mp3", ID3v2TagBuilder(3).frame("APIC", picture).textFrame("TIT2", "Title").build()), tag);
    ASSERT_EQ(tag.Frames->size(), 2u);
    EXPECT_EQ(frameID(tag.Frames->front()), "APIC");
    // frameData gives back the frame's stored bytes, which must match what was written.
    EXPECT_EQ(frameData(tag, tag.Frames->front()), picture);
    // An unknown frame has no encoding, so it keeps 0.
    EXPECT_EQ(tag.Frames->front().Encoding, 0);
    EXPECT_EQ(tag.Title, "Title");
}

TEST(ID3v2Reader, FrameLargerThanTheTagEndsTheLoopKeepingEarlierFrames)
{
    // The TALB header claims 5000 bytes, far more than the 20 data bytes and 100 of padding left
    // in the tag, so the walk stops there.
    const QByteArray oversized = "TALB" + fixtures::bigEndian32(5000) + QByteArray(2, '\0') + QByteArray(20, 'x');
    const TID3v2 tag = readTag(ID3v2TagBuilder(3).textFrame("TIT2", "Title").raw(oversized).padding(100).build()
                               + fixtures::mpegFrames({}, 20));
    EXPECT_EQ(tag.Frames->size(), 1u);
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_TRUE(tag.Album.isEmpty());
}

TEST(ID3v2Reader, FrameIdOutsideDigitsAndCapitalsEndsTheLoop)
{
    // A lowercase letter, a space, 0x7F and '/' each make the id invalid. The walk stops at that
    // id, so only TALB is listed and the TIT2 after it is never reached.
    for (const QByteArray id : {"TIt2", "T T2", "TI\x7F" "2", "/IT2"}) {
        const QByteArray garbage = id + fixtures::bigEndian32(2) + QByteArray(2, '\0') + QByteArray("\0x", 2);
        const TID3v2 tag = readTag(ID3v2TagBuilder(3).textFrame("TALB", "A").raw(garbage).textFrame("TIT2", "T").build());
        EXPECT_EQ(tag.Frames->size(), 1u) << id.constData();
        EXPECT_TRUE(tag.Title.isEmpty());
    }
}

TEST(ID3v2Reader, FrameIdsMayHoldDigitsAndCapitalsOnly)
{
    // Both ids are accepted, so the tag holds two frames.
    const TID3v2 tag = readTag(ID3v2TagBuilder(4).frame("XYZ9", "abc").frame("0AZ:", "d").build());
    EXPECT_EQ(tag.Frames->size(), 2u);
}

TEST(ID3v2Reader, UnopenableFileIsReported)
{
    ScriptedUserInterface ui;
    TempDir dir;
    TID3v2 tag;
    // Present is set first so the test shows that a failed open clears it.
    tag.Present = true;
    ReadID3v2(dir.filePath("missing.mp3"), tag);
    EXPECT_FALSE(tag.Present);
    EXPECT_TRUE(tag.Frames->empty());
    ASSERT_EQ(ui.messages.size(), 1);
    // The message names the file by its name only, not its full path.
    EXPECT_EQ(ui.messages[0].text, "Cannot open 'missing.mp3'.");
    EXPECT_EQ(ui.messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui.messages[0].buttons, ui::Buttons::Ok);
}

TEST(ID3v2Reader, EachReadStartsAFreshFrameList)
{
    TempDir dir;
    const QString path = dir.write("song.mp3", ID3v2TagBuilder(3).textFrame("TIT2", "T").build());
    TID3v2 tag;
    ReadID3v2(path, tag);
    // Frames is shared, so keeping the old handle shows that a second read makes a new list
    // instead of adding to the first.
    const auto first = tag.Frames;
    ReadID3v2(path, tag);
    EXPECT_NE(tag.Frames, first);
    EXPECT_EQ(first->size(), 1u);
    EXPECT_EQ(tag.Frames->size(), 1u);
}

TEST(MatchFrameID, ComparesTheLeadingCharacters)
{
    // As many characters are compared as the string holds, which is at most four. "TIT" matches a
    // prefix, and the five-character "TIT2X" fails.
    const TFrameID id{'T', 'I', 'T', '2'};
    EXPECT_TRUE(MatchFrameID(id, "TIT2"));
    EXPECT_TRUE(MatchFrameID(id, "TIT"));
    EXPECT_FALSE(MatchFrameID(id, "TIT3"));
    EXPECT_FALSE(MatchFrameID(id, "TIT2X"));
}

TEST(MakeNewID3v2Header, GivesAnEmptyVersion23Header)
{
    TID3v2 tag;
    // Header flags and comment fields are set beforehand, so the reset can be checked; Title is
    // set to show that texts survive it.
    tag.Flags = 0x50;
    tag.ExtendedHeader = 0x40;
    tag.FooterPresent = 0x10;
    tag.CommentLanguage = {'e', 'n', 'g'};
    tag.CommentDescription = "desc";
    tag.Title = "kept";
    MakeNewID3v2Header(tag);
    EXPECT_EQ(QByteArray(tag.Identifier.data(), 3), "ID3");
    EXPECT_EQ(tag.MajorVersion, 3);
    EXPECT_EQ(tag.RevisionByte, 0);
    EXPECT_EQ(tag.Flags, 0);
    EXPECT_EQ(tag.ExtendedHeader, 0);
    EXPECT_EQ(tag.FooterPresent, 0);
    EXPECT_TRUE(tag.Present);
    EXPECT_EQ(tag.TagStart, 0);
    EXPECT_EQ(tag.Version, 3);
    EXPECT_EQ(tag.Revision, 0);
    EXPECT_EQ(QByteArray(tag.CommentLanguage.data(), 3), QByteArray(3, '\0'));
    EXPECT_TRUE(tag.CommentDescription.isEmpty());
    EXPECT_EQ(tag.Title, "kept");
}
