/*
 * Looks up which record text a frame holds, matches frame ids against short C strings, and resets
 * a record to the header of a new, empty 2.3 tag.
 */
#include "UnitID3Tag.h"
#include "UnitID3Tag_FrameTexts.h"

#include <cstring>

bool MatchFrameID(const TFrameID& frameID, const char* id)
{
    const size_t length = std::strlen(id);
    // Only the string's own characters are compared, so a shorter string matches any id it begins,
    // and a string longer than the id never matches.
    return length <= frameID.size() && std::memcmp(frameID.data(), id, length) == 0;
}

QString TID3v2::*textFieldOf(const TFrameID& frameID)
{
    // Every frame of every file read is looked up here: ids are compared whole, four bytes at once.
    static const struct {
        TFrameID id;
        QString TID3v2::*field;
    } textFrames[] = {
        {{'T', 'I', 'T', '2'}, &TID3v2::Title},  {{'T', 'A', 'L', 'B'}, &TID3v2::Album},
        {{'T', 'R', 'C', 'K'}, &TID3v2::Track},  {{'T', 'P', 'E', '1'}, &TID3v2::Artist},
        {{'T', 'C', 'O', 'M'}, &TID3v2::Composer}, {{'T', 'O', 'P', 'E'}, &TID3v2::OrigArtist},
        {{'T', 'D', 'R', 'C'}, &TID3v2::Year},   {{'T', 'Y', 'E', 'R'}, &TID3v2::Year},
        {{'T', 'C', 'O', 'N'}, &TID3v2::Genre},  {{'T', 'E', 'N', 'C'}, &TID3v2::Encoder},
    };
    for (const auto& entry : textFrames) {
        if (entry.id == frameID)
            return entry.field;
    }
    // A null member pointer for ids that hold none of the shown texts; the writer's if-test takes
    // it as no text frame.
    return nullptr;
}

void MakeNewID3v2Header(TID3v2& tag)
{
    tag.Identifier = {'I', 'D', '3'};
    // A new tag is version 2.3, so the writer adds TYER, not TDRC, for its year.
    tag.MajorVersion = 3;
    tag.RevisionByte = 0;
    tag.Flags = 0;
    tag.Unsynchronisation = 0;
    tag.ExtendedHeader = 0;
    tag.FooterPresent = 0;
    tag.Present = true;
    tag.TagStart = 0;
    tag.Version = 3;
    tag.Revision = 0;
    tag.CommentLanguage = {0, 0, 0};
    tag.CommentDescription.clear();
}
