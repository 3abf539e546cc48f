/*
 * Converts the tag pages' texts and ID3v2 records into ID3v1 blocks and back, byte by byte. Texts
 * go into fixed-width fields through placeId3v1Text, and track texts become one byte through
 * id3v1TrackByte. placeId3v1Fields and numberedId3v1 finish with keepTrackReadable, while
 * id3v1FromId3v2 writes the comment only 28 bytes wide, so a non-zero track is never covered by
 * the comment.
 */
#include "TagCommandRules.h"

#include "TagFieldTexts.h"

#include <cstring>

namespace {

constexpr int TextWidth = 30;
constexpr int YearWidth = 4;
constexpr int CommentWidth = 29;   // bytes 97..125; byte 126 is the track
// The comment without byte 125, which an ID3v1.1 block keeps zero ahead of its track byte.
constexpr int ShortCommentWidth = 28;

}  // namespace

bool isDigitsOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void placeId3v1Text(char* field, int width, const QString& text)
{
    const QByteArray bytes = id3v1Bytes(text, width);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    // Only a shorter text gets the zero byte; a text filling the whole width runs to the field's
    // end without one.
    if (bytes.size() < width)
        field[bytes.size()] = 0;
}

TID3v1 emptyId3v1Block()
{
    TID3v1 block;
    ClearID3v1(block);
    std::memcpy(block.Identifier, "TAG", 3);
    return block;
}

quint8 id3v1TrackByte(const QString& digits)
{
    // An empty text passes this check and skips the loop, giving 0; "1a" gives 0 as well.
    if (!isDigitsOnly(digits))
        return 0;
    int value = 0;
    for (const QChar c : digits)
        value = (value * 10 + (c.unicode() - '0')) % 256;
    return static_cast<quint8>(value);
}

void keepTrackReadable(TID3v1& block)
{
    if (block.track() != 0)
        block.Comment[ShortCommentWidth] = 0;
}

Id3v1FieldChoice changedId3v1Fields(const Id3v1PageFields& shown, const Id3v1PageFields& now)
{
    return {shown.title != now.title, shown.artist != now.artist, shown.album != now.album, shown.year != now.year,
            shown.comment != now.comment, shown.track != now.track, shown.genre != now.genre};
}

void placeId3v1Fields(TID3v1& block, const Id3v1PageFields& fields, const Id3v1FieldChoice& chosen, bool fresh)
{
    const auto place = [fresh](char* field, int width, const QString& text) {
        if (fresh)
            std::memset(field, 0, size_t(width));
        placeId3v1Text(field, width, text);
    };
    // Read before the comment is placed, because the new comment's bytes reach byte 125 and can
    // change the answer.
    const bool holdsTrack = block.holdsTrack();
    if (chosen.title)
        place(block.Title, TextWidth, trimmedText(fields.title));
    if (chosen.artist)
        place(block.Artist, TextWidth, trimmedText(fields.artist));
    if (chosen.album)
        place(block.Album, TextWidth, trimmedText(fields.album));
    if (chosen.year)
        place(block.Year, YearWidth, fields.year);
    if (chosen.comment) {
        place(block.Comment, CommentWidth, trimmedText(fields.comment));
        // A block without a track let its comment run into byte 126; zeroing the track byte clears
        // that old last character.
        if (!holdsTrack)
            block.setTrack(0);
    }
    if (chosen.track)
        block.setTrack(id3v1TrackByte(fields.track));
    if (chosen.genre)
        block.Genre = fields.genre;
    // Runs after the track is placed, so a comment written in the same save cannot cover byte 125
    // of a non-zero track.
    if (chosen.comment || chosen.track)
        keepTrackReadable(block);
}

QString id3v2TrackFromId3v1(quint8 track, bool leadingZero)
{
    if (track == 0)
        return QString();
    QString text = QString::number(track);
    // Track 7 with a leading zero gives "07"; track 12 stays "12".
    if (leadingZero && text.size() < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

void copyId3v1IntoId3v2(const TID3v1& block, TID3v2& tag, bool leadingZero)
{
    tag.Title = id3v1FieldText(block.Title, TextWidth);
    tag.Artist = id3v1FieldText(block.Artist, TextWidth);
    tag.Album = id3v1FieldText(block.Album, TextWidth);
    tag.Comment = id3v1FieldText(block.Comment, CommentWidth);
    tag.Year = id3v1FieldText(block.Year, YearWidth);
    tag.Genre = id3v1GenreName(block.Genre);
    tag.Track = id3v2TrackFromId3v1(block.track(), leadingZero);
}

QString id3v1TrackText(const QString& track)
{
    const qsizetype slash = track.indexOf(QLatin1Char('/'));
    // "3/12" gives "3" and "123" gives "12"; id3v1TrackByte then turns any text that is not all
    // digits into 0.
    return slash >= 0 ? track.left(slash) : leftCharacters(track, 2);
}

quint8 id3v1TrackFromId3v2(const QString& track)
{
    return id3v1TrackByte(id3v1TrackText(track));
}

quint8 id3v1GenreFromId3v2(const QString& genre)
{
    return GenreByteOf(DecodeGenre(genre));
}

TID3v1 id3v1FromId3v2(const TID3v2& tag)
{
    TID3v1 block = emptyId3v1Block();
    placeId3v1Text(block.Title, TextWidth, tag.Title);
    placeId3v1Text(block.Artist, TextWidth, tag.Artist);
    placeId3v1Text(block.Album, TextWidth, tag.Album);
    placeId3v1Text(block.Year, YearWidth, tag.Year);
    // Only 28 bytes, so the comment leaves byte 125 free for the track that is set next.
    placeId3v1Text(block.Comment, ShortCommentWidth, tag.Comment);
    block.setTrack(id3v1TrackFromId3v2(tag.Track));
    block.Genre = id3v1GenreFromId3v2(tag.Genre);
    return block;
}

QString autoNumberTrack(int position, int count, bool leadingZero, bool addTotal)
{
    // Position 3 of 12 with both flags gives "03/12"; among 9 files it gives "03/09".
    QString text = leadingZero && position < 10 ? QStringLiteral("0%1").arg(position) : QString::number(position);
    if (addTotal)
        text += (leadingZero && count < 10 ? QStringLiteral("/0%1") : QStringLiteral("/%1")).arg(count);
    return text;
}

TID3v1 numberedId3v1(TID3v1 block, int position)
{
    // Position 256 wraps to track 0, which keepTrackReadable leaves alone, so the comment keeps
    // byte 125.
    block.setTrack(static_cast<quint8>(position % 256));
    keepTrackReadable(block);
    return block;
}
