/*
 * Checks the pure rules behind saving tags, with no form or files involved. These rules check
 * digit-only input, place text into the fixed fields of an ID3v1 block, compute track and genre
 * bytes, and convert between ID3v1 and ID3v2 values. Most tests build a block, apply one rule and
 * compare raw bytes at fixed offsets: title 3, artist 33, album 63, year 93, comment 97, track
 * 126, genre 127.
 */
#include "TagCommandRules.h"

#include <QList>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Copies the block's raw bytes, so tests can compare them with the field offsets given in the
// overview.
QByteArray bytesOf(const TID3v1& block)
{
    return QByteArray(reinterpret_cast<const char*>(&block), sizeof block);
}

}  // namespace

TEST(TagCommandRules, DigitsOnlyAcceptsAsciiDigitsAndTheEmptyText)
{
    EXPECT_TRUE(isDigitsOnly(""));
    EXPECT_TRUE(isDigitsOnly("0123456789"));
    EXPECT_FALSE(isDigitsOnly("2004-05-06"));
    EXPECT_FALSE(isDigitsOnly("1a"));
    // Only ASCII digits count, so a Unicode digit from another script is refused.
    EXPECT_FALSE(isDigitsOnly(QString::fromUtf8("\u0663")));   // an Arabic-Indic three
}

TEST(TagCommandRules, PlacedTextIsCutOrEndedByOneZeroAndTouchesNothingElse)
{
    QByteArray field(12, 'x');
    // Writes at field offset 1 with room for 10 bytes. "abc" is followed by one zero, and the 'x'
    // bytes after it stay.
    placeId3v1Text(field.data() + 1, 10, "abc");
    EXPECT_EQ(field, QByteArray("xabc") + '\0' + "xxxxxxx");
    placeId3v1Text(field.data() + 1, 10, "0123456789ABC");
    // Thirteen characters are cut to the field's 10 with no closing zero, and byte 11 keeps its
    // 'x'.
    EXPECT_EQ(field, "x0123456789x");
    placeId3v1Text(field.data() + 1, 10, QString::fromUtf8("Пé"));
    // A character outside Latin-1 becomes "?", and "é" becomes 0xE9. The zero after them leaves
    // "3456789" from the previous write in place.
    EXPECT_EQ(field, QByteArray("x?\xe9") + '\0' + "3456789x");
}

TEST(TagCommandRules, TrackByteOfDigitsIsTheValueModulo256)
{
    // The value is the digits modulo 256: "300" gives 44, and "1000000000007" gives 7 because
    // 10^12 is a multiple of 256. Text with a non-digit, such as "7a", gives 0.
    const QList<QPair<QString, int>> cases = {{"", 0}, {"0", 0}, {"7", 7}, {"255", 255}, {"256", 0}, {"300", 44},
                                              {"1000000000007", 7},
                                              {"7a", 0}};
    for (const auto& [digits, value] : cases)
        EXPECT_EQ(id3v1TrackByte(digits), value) << digits.toStdString();
}

TEST(TagCommandRules, FieldsArePlacedTrimmedAtTheirBytes)
{
    TID3v1 block = emptyId3v1Block();
    Id3v1PageFields fields;
    fields.title = "  Title \t";
    fields.artist = QString(30, 'A');
    fields.album = "Album";
    fields.year = "2004";
    fields.comment = "Comment";
    fields.track = "7";
    fields.genre = 17;
    // A default choice places every field.
    placeId3v1Fields(block, fields, Id3v1FieldChoice{});
    const QByteArray bytes = bytesOf(block);
    EXPECT_EQ(bytes.left(3), "TAG");
    // The title is trimmed of spaces and of the tab, then padded with zeros.
    EXPECT_EQ(bytes.mid(3, 30), QByteArray("Title").leftJustified(30, '\0'));
    // Thirty characters fill the artist field with no closing zero.
    EXPECT_EQ(bytes.mid(33, 30), QByteArray(30, 'A'));
    EXPECT_EQ(bytes.mid(63, 30), QByteArray("Album").leftJustified(30, '\0'));
    EXPECT_EQ(bytes.mid(93, 4), "2004");
    // Only 29 comment bytes are checked here, because byte 126 is the track.
    EXPECT_EQ(bytes.mid(97, 29), QByteArray("Comment").leftJustified(29, '\0'));
    EXPECT_EQ(bytes.at(126), 7);
    EXPECT_EQ(quint8(bytes.at(127)), 17);
}

TEST(TagCommandRules, ALongCommentGivesByte125BackToANonZeroTrack)
{
    Id3v1PageFields fields;
    fields.comment = QString(29, 'c');
    fields.track = "7";
    TID3v1 block = emptyId3v1Block();
    placeId3v1Fields(block, fields, Id3v1FieldChoice{});
    // A non-zero track needs byte 125 to be zero, so a 29-character comment loses its last
    // character: 28 'c', a zero, then 7.
    EXPECT_EQ(bytesOf(block).mid(97, 30), QByteArray(28, 'c') + '\0' + '\x07');

    fields.track.clear();
    block = emptyId3v1Block();
    placeId3v1Fields(block, fields, Id3v1FieldChoice{});
    // With no track the whole 29-character comment is kept, followed by a zero at byte 126.
    EXPECT_EQ(bytesOf(block).mid(97, 30), QByteArray(29, 'c') + '\0');
}

TEST(TagCommandRules, ALongCommentAloneKeepsTheBlocksOwnTrackReadable)
{
    TID3v1 block = emptyId3v1Block();
    block.setTrack(5);
    Id3v1PageFields fields;
    fields.comment = QString(29, 'c');
    fields.track = "9";   // not chosen
    // Only the fifth flag is set, and the comment is the field that changes. The track text "9" is
    // ignored.
    Id3v1FieldChoice choice{false, false, false, false, true, false, false};
    placeId3v1Fields(block, fields, choice);
    // The block's own track 5 survives, so the comment is cut to 28 characters to keep it
    // readable.
    EXPECT_EQ(bytesOf(block).mid(97, 30), QByteArray(28, 'c') + '\0' + '\x05');

    // An ID3v1.0 block's byte 126 is its old comment's last character.
    placeId3v1Text(block.Comment, 30, QString(30, 'o'));
    fields.comment = "new";
    placeId3v1Fields(block, fields, choice);
    // "new" and a zero take bytes 97 to 100. Bytes 101 to 125 keep 25 of the old 'o', and byte
    // 126, the old comment's thirtieth character, becomes zero.
    EXPECT_EQ(bytesOf(block).mid(97, 30), "new" + QByteArray(1, '\0') + QByteArray(25, 'o') + '\0');
}

TEST(TagCommandRules, UnchosenFieldsKeepTheirBytes)
{
    TID3v1 own;
    // Filling the whole block with 'o' makes any byte changed by mistake show up in the
    // comparison.
    std::memset(&own, 'o', sizeof own);
    own.Genre = 3;
    TID3v1 block = own;
    Id3v1PageFields fields;
    fields.genre = 17;
    Id3v1FieldChoice choice{false, false, false, false, false, false, true};
    placeId3v1Fields(block, fields, choice);
    QByteArray expected = bytesOf(own);
    // Only the genre byte may change.
    expected[127] = 17;
    EXPECT_EQ(bytesOf(block), expected);
}

TEST(TagCommandRules, Id3v2TrackFromId3v1)
{
    // The flag pads single digits to two, and 0 gives an empty text either way.
    EXPECT_EQ(id3v2TrackFromId3v1(7, true), "07");
    EXPECT_EQ(id3v2TrackFromId3v1(12, true), "12");
    EXPECT_EQ(id3v2TrackFromId3v1(0, true), "");
    EXPECT_EQ(id3v2TrackFromId3v1(7, false), "7");
    EXPECT_EQ(id3v2TrackFromId3v1(0, false), "");
}

TEST(TagCommandRules, Id3v1TrackFromId3v2)
{
    // The value comes from the text before any "/", modulo 256, so "300/400" gives 44. Without a
    // slash only the first two characters count, so "123" gives 12. A non-digit before the slash
    // gives 0.
    const QList<QPair<QString, int>> cases = {{"3/12", 3}, {"12", 12}, {"A1", 0}, {"", 0},   {"123", 12},
                                              {"300/400", 44}, {"/5", 0}, {"1a/3", 0}};
    for (const auto& [track, value] : cases)
        EXPECT_EQ(id3v1TrackFromId3v2(track), value) << track.toStdString();
    EXPECT_EQ(id3v1TrackText("123/200"), "123");
    EXPECT_EQ(id3v1TrackText("123"), "12");
}

TEST(TagCommandRules, Id3v1GenreFromId3v2DecodesNumberReferences)
{
    EXPECT_EQ(id3v1GenreFromId3v2("(17)"), 17);
    EXPECT_EQ(id3v1GenreFromId3v2("17"), 17);
    // Names match regardless of case. Unknown or empty text gives 255.
    EXPECT_EQ(id3v1GenreFromId3v2("rOCK"), 17);
    EXPECT_EQ(id3v1GenreFromId3v2("Not a genre"), 255);
    EXPECT_EQ(id3v1GenreFromId3v2(""), 255);
}

TEST(TagCommandRules, Id3v1FromId3v2)
{
    TID3v2 tag;
    tag.Title = QString(35, 't');
    tag.Artist = "Artist";
    tag.Year = "2004-05-06";
    tag.Comment = QString(40, 'c');
    tag.Track = "3/12";
    tag.Genre = "(17)";
    const QByteArray bytes = bytesOf(id3v1FromId3v2(tag));
    EXPECT_EQ(bytes.left(3), "TAG");
    // The 35-character title is cut to the field's 30 bytes.
    EXPECT_EQ(bytes.mid(3, 30), QByteArray(30, 't'));
    EXPECT_EQ(bytes.mid(33, 30), QByteArray("Artist").leftJustified(30, '\0'));
    EXPECT_EQ(bytes.mid(63, 30), QByteArray(30, '\0'));
    // Only the first four characters of "2004-05-06" fit the year field.
    EXPECT_EQ(bytes.mid(93, 4), "2004");
    // The 40-character comment is cut to 28 so that the track 3 from "3/12" fits at byte 126.
    EXPECT_EQ(bytes.mid(97, 30), QByteArray(28, 'c') + '\0' + '\x03');
    EXPECT_EQ(bytes.at(127), 17);
}

TEST(TagCommandRules, AutoNumberTrack)
{
    // The arguments are number, total, zero padding and whether the total is appended. With
    // padding, 9 of 12 gives "09/12" and 10 stays "10".
    EXPECT_EQ(autoNumberTrack(1, 3, true, true), "01/03");
    EXPECT_EQ(autoNumberTrack(9, 12, true, true), "09/12");
    EXPECT_EQ(autoNumberTrack(10, 12, true, true), "10/12");
    EXPECT_EQ(autoNumberTrack(2, 3, false, true), "2/3");
    EXPECT_EQ(autoNumberTrack(2, 3, true, false), "02");
    EXPECT_EQ(autoNumberTrack(2, 3, false, false), "2");
}

TEST(TagCommandRules, NumberedBlockKeepsItsBytesAndTakesTheTrack)
{
    TID3v1 own = emptyId3v1Block();
    placeId3v1Text(own.Title, 30, "Title");
    own.Title[10] = 'x';   // past the first zero: kept as well
    placeId3v1Text(own.Comment, 30, QString(29, 'c'));
    own.Genre = 9;
    QByteArray expected = bytesOf(own);
    // Track 300 becomes 300 mod 256 = 44 at byte 126. Byte 125, the comment's 29th character,
    // becomes zero to make room for it.
    expected.replace(125, 2, QByteArray(1, '\0') + char(44));
    EXPECT_EQ(bytesOf(numberedId3v1(own, 300)), expected);

    // An empty block numbered 2 keeps its first 126 bytes, takes 2 as its track and keeps genre
    // 255.
    EXPECT_EQ(bytesOf(numberedId3v1(emptyId3v1Block(), 2)), bytesOf(emptyId3v1Block()).left(126) + '\x02' + '\xff');
}
