/*
 * Turns a tag read as ID3v2.2 into one that can be written as 2.3. Each frame's three-letter id is
 * looked up in the table beside its four-letter 2.3 id, and its data is reshaped only for pictures
 * and links. tagForWriting drives this frame by frame, calling v23FrameID and then v23FrameData,
 * and rebuilds each frame's size bytes. It gives up on the whole tag at the first frame with no
 * 2.3 form, after telling the user. An absent tag gets a new header, and a tag of any other
 * version is returned as read.
 */
#include "UnitID3Tag_V22Conversion.h"

#include "ByteOrder.h"
#include "UnitID3Tag_Readers.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstring>

namespace {

// The frames of version 2.2 and those players add to it, beside their 2.3 ids. Only an encrypted
// meta frame (CRM) has none.
constexpr const char* V22Frames[][2] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"EQU", "EQUA"}, {"ETC", "ETCO"},
    {"GEO", "GEOB"}, {"GP1", "GRP1"}, {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"},
    {"MVI", "MVIN"}, {"MVN", "MVNM"}, {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"},
    {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"},
    {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"}, {"TFT", "TFLT"},
    {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"}, {"TOA", "TOPE"},
    {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"},
    {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"},
    {"TRK", "TRCK"}, {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSI", "TSIZ"}, {"TSP", "TSOP"},
    {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"},
    {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"},
    {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"}, {"WXX", "WXXX"},
};

// Every byte past the string's length stays zero, so "PIC" gives its three letters followed by
// zeros; the lookups below compare whole ids, so they rely on both sides being padded this way.
TFrameID frameIDOf(const char* id)
{
    TFrameID frameID{};
    std::memcpy(frameID.data(), id, std::strlen(id));
    return frameID;
}

// A picture's image format, three letters in 2.2, as the MIME type 2.3 names it by.
QByteArray mimeTypeOf(const QByteArray& format)
{
    // The name is trimmed and lowered, so " JPG" and "jpg" both give "image/jpeg" and "PNG" gives
    // "image/png". The link marker below is tested against the untrimmed bytes.
    const QByteArray name = format.trimmed().toLower();
    if (format == "-->")
        return format;   // the picture is a link
    return "image/" + (name == "jpg" ? QByteArrayLiteral("jpeg") : name);
}

// Only the first three bytes of the id are quoted, which is the length of a 2.2 id.
QString conversionRefused(const QString& fileName, const TFrameID& id)
{
    return "Cannot convert tag v2.2 of '" + fileNameForMessage(fileName) + "' to v2.3: its frame '"
        + QString::fromLatin1(id.data(), 3) + "' has no v2.3 form.";
}

}  // namespace

// A linear search that takes the first matching row; an id missing from the table, such as CRM,
// gives nullopt, and tagForWriting then refuses the whole tag.
std::optional<TFrameID> v23FrameID(const TFrameID& v22ID)
{
    for (const auto& [v22, v23] : V22Frames) {
        if (frameIDOf(v22) == v22ID)
            return frameIDOf(v23);
    }
    return std::nullopt;
}

std::optional<QByteArray> v23FrameData(const TFrameID& v22ID, const QByteArray& data)
{
    // Byte 0 is kept and the three format letters at bytes 1 to 3 become a zero-terminated MIME
    // type, with the rest following from byte 4. For example "\0JPG..." becomes
    // "\0image/jpeg\0...", which makes the frame 8 bytes longer.
    if (v22ID == frameIDOf("PIC"))
        return data.left(1) + mimeTypeOf(data.mid(1, 3)) + '\0' + data.mid(4);
    // A link names the frame it stands for.
    if (v22ID == frameIDOf("LNK")) {
        // The first three bytes hold the 2.2 id of the linked frame, and they are converted
        // through the same table; a linked id that has no 2.3 form refuses the link frame.
        TFrameID named{};
        copyBytes(named, data.left(3), 0);
        const std::optional<TFrameID> linked = v23FrameID(named);
        if (!linked)
            return std::nullopt;
        return QByteArray(linked->data(), 4) + data.mid(3);
    }
    // All other frames keep their bytes as they are.
    return data;
}

std::optional<TID3v2> tagForWriting(const TID3v2& asRead, const QString& fileName)
{
    TID3v2 tag = asRead;
    if (!tag.Present) {
        MakeNewID3v2Header(tag);
        return tag;
    }
    // Only major version 2 is converted; 2.3 and 2.4 tags go out as they were read.
    if (tag.Version != 2)
        return tag;
    tag.Frames = std::make_shared<TID3v2FrameList>();
    for (const TID3v2Frame& stored : *asRead.Frames) {
        const std::optional<TFrameID> id = v23FrameID(stored.FrameID);
        // The data is only built when the id is known, and a failure in either step leaves it
        // empty.
        const std::optional<QByteArray> data = id ? v23FrameData(stored.FrameID, frameData(asRead, stored)) : std::nullopt;
        if (!data) {
            // A single refusal fails the whole tag, so a partly converted tag is never returned.
            ui::showMessage(conversionRefused(fileName, stored.FrameID), ui::Icon::Error);
            return std::nullopt;
        }
        TID3v2Frame frame;
        frame.FrameID = *id;
        frame.Data = *data;
        // The size comes from the converted data, because a picture grows in the step above.
        // SizeBytes then holds that count as four big-endian bytes.
        frame.Size = qint32(data->size());
        copyBytes(frame.SizeBytes, intToBigEndian(quint32(frame.Size)), 0);
        tag.Frames->push_back(std::move(frame));
    }
    // The header of a new 2.3 tag, whose comment keeps its language; the 2.2 flags tell of a form
    // the frames no longer have.
    const std::array<char, 3> language = tag.CommentLanguage;
    // MakeNewID3v2Header runs on the whole tag, so the comment language is saved before it and
    // restored after it.
    MakeNewID3v2Header(tag);
    tag.CommentLanguage = language;
    return tag;
}
