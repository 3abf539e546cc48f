#pragma once

// What the frames of an ID3v2 tag hold: their data as it reads, less the stored form, and the texts
// the record shows.

#include "UnitID3Tag.h"

#include <QByteArray>
#include <optional>

// What the frames of one tag may decompress to in all: a damaged or hostile tag neither fills the
// memory nor takes long to read. Every frame decompressed takes its share.
struct Inflation {
    qsizetype left = 4 << 20;
};

// A frame's data as it reads, the stored frame keeping its form: less what its version puts before
// it (the length of compressed data, a group byte), decompressed. Nothing for an encrypted frame,
// one whose data does not decompress, or one that would take more than `inflation` has left.
std::optional<QByteArray> frameContent(const TID3v2Frame& frame, qint32 version, Inflation& inflation);

// The record's text that a 2.3 or 2.4 text frame of this id holds, for the reader and the writer
// alike; none for any other frame.
QString TID3v2::*textFieldOf(const TFrameID& frameID);
// The record's field a frame of a tag of this version fills: a text, the comment or the URL; none
// for any other frame.
QString TID3v2::*fieldOfFrame(const TID3v2Frame& frame, qint32 version);
// The frames whose texts the record holds: the text frames it edits, comments and URLs. They are
// read into memory; any other frame is left in its file.
bool isDecoded(const TID3v2Frame& frame, qint32 version);
// Fills the record's texts from the frames read into memory. Of the frames of one text, the last
// that can be read shows; frames before it are not decoded.
void decodeFrames(TID3v2FrameList& frames, TID3v2& tag, Inflation& inflation);
// The texts the frames hold, as the reader takes them from a tag of this version with these frames.
TID3v2 textsOfFrames(const TID3v2FrameList& frames, qint32 version, Inflation& inflation);

// A comment frame's fields: the language, the description and the text.
struct CommentFields {
    quint8 encoding = 0;
    std::array<char, 3> language{};
    QString description;
    QString text;
};
CommentFields decodeComment(const QByteArray& data);

// A URL frame's fields: the description and the link.
struct UrlFields {
    quint8 encoding = 0;
    QString description;
    QString url;
};
UrlFields decodeUrlFrame(const QByteArray& data);
