#pragma once

// MPEG audio frames as the readers meet them: a frame's header and length, a run of frames that
// tells audio from chance bytes, and the VBR frame count in the first frame.

#include <QByteArray>
#include <array>
#include <functional>

// The VBR frame count in the window read at the search offset: VbrWindowSize bytes are searched,
// and a header near the window's end reads its count from the bytes after it (VbrWindowRead in all).
// -1 when fewer than VbrWindowSize bytes were there.
constexpr qint64 VbrWindowSize = 50000;
constexpr qint64 VbrWindowRead = VbrWindowSize + 14;
qint32 findVbrFrameCountIn(QByteArrayView window);

// The four bytes of a valid MPEG audio frame header.
bool isMpegFrameHeader(const std::array<quint8, 4>& b);
// The length of the frame a valid header starts, the header included; 0 for one of no length.
qint32 mpegFrameLength(const std::array<quint8, 4>& b);
// The four bytes at `at` as a header's bytes; those beyond the data count as zero.
std::array<quint8, 4> headerAt(QByteArrayView bytes, qsizetype at);

// At most `count` bytes of a file at `position`.
using FileBytesAt = std::function<QByteArray(qint64 position, qint64 count)>;
// Whether the file's bytes from `start` on, inside a tag that ends at `tagEnd`, are audio: frames of
// one MPEG stream, each followed by the next, that run past the tag's end into the audio behind it,
// or up to the file's end or its ID3v1 block, or that are too many to be there by chance. One
// header alone is often chance.
bool isAudioAt(const FileBytesAt& bytesAt, qint64 start, qint64 tagEnd, qint64 fileLength);
