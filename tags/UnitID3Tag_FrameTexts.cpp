/*
 * Turns the frames of an ID3v2 tag into the texts the record shows. frameContent takes off what a
 * 2.3 or 2.4 frame stores before its data and inflates compressed data with zlib, charging each
 * frame's output to one shared Inflation budget. fieldOfFrame maps a frame, under its 2.3 id, to
 * the record's field, and decodeFrames walks the frames from the last, filling each field once.
 * Comment and URL frames with a description are left out of the record.
 */
#include "UnitID3Tag_FrameTexts.h"

#include "ByteOrder.h"
#include "UnitID3Tag_ID3v2Header.h"
#include "UnitID3Tag_Readers.h"
#include "UnitID3Tag_V22Conversion.h"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace {

// As much as a line edit holds: a longer text, damaged or hostile, is cut there.
constexpr qsizetype LongestShownText = 32767;

// Inflates in 16 KiB pieces and stops once the output passes what the budget has left; the budget
// is charged what was produced, up to all it held, even when the result is refused. With 10000
// bytes left, a first piece of 16384 bytes ends the loop, the frame gives nothing and left drops
// to 0.
std::optional<QByteArray> inflated(QByteArrayView compressed, Inflation& inflation)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    QByteArray content;
    char piece[16384];
    int status = Z_OK;
    while (status == Z_OK && content.size() <= inflation.left) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        content.append(piece, qsizetype(sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    const bool fits = content.size() <= inflation.left;
    inflation.left -= std::min(content.size(), inflation.left);
    // A zlib error, or data that ends before the stream does, gives nothing.
    if (status != Z_STREAM_END || !fits)
        return std::nullopt;
    return content;
}

// A URL is stored in ISO-8859-1; one written as UTF-16 is recognised by its byte-order mark.
QString decodeUrl(const QByteArray& data, qsizetype offset)
{
    const bool marked = (byteAt(data, offset) == 0xFF && byteAt(data, offset + 1) == 0xFE)
        || (byteAt(data, offset) == 0xFE && byteAt(data, offset + 1) == 0xFF);
    return decodeText(data, offset, marked ? Utf16Text : Latin1Text).text;
}

QString shown(const QString& text)
{
    return text.left(LongestShownText);
}

// The frame's id as version 2.3 names it.
TFrameID id23Of(const TID3v2Frame& frame, qint32 version)
{
    // A 2.2 id with no 2.3 form becomes four zero bytes.
    return version == 2 ? v23FrameID(frame.FrameID).value_or(TFrameID{}) : frame.FrameID;
}

// Fills the record's `field` from the frame; false where the frame gives no text of it: its content
// cannot be had, or it is a comment or URL with a description (a player's volume or gapless data, a
// shop's link), which is not the user's to see or edit here.
bool decodeFrame(TID3v2Frame& frame, QString TID3v2::*field, TID3v2& tag, Inflation& inflation)
{
    const std::optional<QByteArray> content = frameContent(frame, tag.Version, inflation);
    if (!content)
        return false;
    const QByteArray& data = *content;
    // A plain text frame is its encoding byte, then its text; only the first value is decoded.
    if (field != &TID3v2::Comment && field != &TID3v2::Url) {
        frame.Encoding = byteAt(data, 0);
        tag.*field = shown(decodeText(data, 1, frame.Encoding).text);
        return true;
    }
    if (field == &TID3v2::Comment) {
        CommentFields comment = decodeComment(data);
        frame.Encoding = comment.encoding;
        if (!comment.description.isEmpty())
            return false;
        tag.CommentLanguage = comment.language;
        tag.CommentDescription.clear();
        tag.Comment = shown(comment.text);
        return true;
    }
    UrlFields url = decodeUrlFrame(data);
    frame.Encoding = url.encoding;
    if (!url.description.isEmpty())
        return false;
    tag.UrlDescription.clear();
    tag.Url = shown(url.url);
    return true;
}

}  // namespace

std::optional<QByteArray> frameContent(const TID3v2Frame& frame, qint32 version, Inflation& inflation)
{
    // A zero second flag byte means the data is stored plainly and comes back as read.
    const quint8 format = frame.Flags[1];
    if (format == 0)
        return frame.Data;
    const QByteArrayView data(frame.Data);
    if (version == 3) {
        if ((format & Encryption23) != 0)
            return std::nullopt;
        // The size of the decompressed data comes first, then the group byte; the data says its
        // size again.
        const qsizetype before = ((format & Compression23) != 0 ? 4 : 0) + ((format & Grouping23) != 0 ? 1 : 0);
        // Clamped to the data's size, so a frame shorter than its prefix gives empty content
        // rather than a slice past its end.
        const QByteArrayView content = data.sliced(std::min(before, data.size()));
        if ((format & Compression23) != 0)
            return inflated(content, inflation);
        return before == 0 ? frame.Data : content.toByteArray();
    }
    // A tag of any version but 2.3 and 2.4, or a 2.4 frame with none of these four bits set, gives
    // its data as stored.
    if (version != 4 || (format & (GroupingFlag | DataLengthFlag | CompressionFlag | EncryptionFlag)) == 0)
        return frame.Data;
    if ((format & EncryptionFlag) != 0)
        return std::nullopt;
    // Only the count of prefix bytes matters here: 1 for a group byte, 4 for the data length, 5
    // with both.
    const qsizetype before = ((format & GroupingFlag) != 0 ? 1 : 0) + ((format & DataLengthFlag) != 0 ? 4 : 0);
    const QByteArrayView content = data.sliced(std::min(before, data.size()));
    if ((format & CompressionFlag) != 0)
        return inflated(content, inflation);
    return content.toByteArray();
}

QString TID3v2::*fieldOfFrame(const TID3v2Frame& frame, qint32 version)
{
    const TFrameID id = id23Of(frame, version);
    if (QString TID3v2::*field = textFieldOf(id))
        return field;
    if (MatchFrameID(id, "COMM"))
        return &TID3v2::Comment;
    return MatchFrameID(id, "WXXX") ? &TID3v2::Url : nullptr;
}

bool isDecoded(const TID3v2Frame& frame, qint32 version)
{
    return fieldOfFrame(frame, version) != nullptr;
}

void decodeFrames(TID3v2FrameList& frames, TID3v2& tag, Inflation& inflation)
{
    // Every field the record shows, at most once each.
    std::array<QString TID3v2::*, 16> filled{};
    size_t count = 0;
    // Walking backwards makes the last readable frame of a field win; once a field is filled,
    // every earlier frame of it is skipped.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        // A frame left in its file (DataOffset 0 or more) has no data in memory and is not
        // decoded.
        QString TID3v2::*field = frame->DataOffset < 0 ? fieldOfFrame(*frame, tag.Version) : nullptr;
        // A frame decodeFrame refuses, such as a comment with a description, leaves its field open
        // for an earlier frame.
        if (field && std::find(filled.begin(), filled.begin() + count, field) == filled.begin() + count
            && decodeFrame(*frame, field, tag, inflation))
            filled[count++] = field;
    }
}

TID3v2 textsOfFrames(const TID3v2FrameList& frames, qint32 version, Inflation& inflation)
{
    TID3v2 texts;
    texts.Version = version;
    // Decoding writes each frame's Encoding, so it works on a copy and leaves the caller's list
    // untouched.
    TID3v2FrameList decoded = frames;
    decodeFrames(decoded, texts, inflation);
    return texts;
}

bool holdsText(const TID3v2& tag, QString TID3v2::*field)
{
    Inflation inflation;
    for (const TID3v2Frame& frame : *tag.Frames) {
        // Only text frames held in memory count; comments, URLs and frames left in their file are
        // skipped.
        if (frame.DataOffset >= 0 || textFieldOf(id23Of(frame, tag.Version)) != field)
            continue;
        const QByteArray data = frameContent(frame, tag.Version, inflation).value_or(QByteArray());
        // Every value is tried, starting at byte 1 after the encoding, until one is not empty or
        // the data runs out: a frame whose first value is empty but whose second is "x" counts.
        for (DecodedText value{QString(), 1}; value.next < data.size();) {
            value = decodeText(data, value.next, byteAt(data, 0));
            if (!value.text.isEmpty())
                return true;
        }
    }
    return false;
}

CommentFields decodeComment(const QByteArray& data)
{
    CommentFields comment;
    comment.encoding = byteAt(data, 0);
    // Three language bytes follow the encoding byte, so the description starts at byte 4 and the
    // text where the description ends.
    copyBytes(comment.language, data, 1);
    const DecodedText description = decodeText(data, 4, comment.encoding);
    comment.description = description.text;
    comment.text = decodeText(data, description.next, comment.encoding).text;
    return comment;
}

UrlFields decodeUrlFrame(const QByteArray& data)
{
    UrlFields url;
    url.encoding = byteAt(data, 0);
    const DecodedText description = decodeText(data, 1, url.encoding);
    url.description = description.text;
    url.url = decodeUrl(data, description.next);
    return url;
}
