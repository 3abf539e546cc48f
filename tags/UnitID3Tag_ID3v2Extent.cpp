#include "UnitID3Tag_ID3v2Header.h"
#include "UnitID3Tag_Readers.h"

qint64 id3v2TagEnd(const TID3v2& tag)
{
    if (!tag.Present)
        return 0;
    return tag.TagStart + tag.TagSize + TagHeaderSize + (tag.FooterPresent != 0 ? TagHeaderSize : 0);
}

TID3v2 id3v2TagIn(ReadFile& file)
{
    TID3v2 tag;
    try {
        readID3v2From(file, tag);
    } catch (const TagFileError&) {
        // A file that shrinks while it is read: its header alone tells where the tag ends.
    }
    return tag;
}

qint64 audioStartAfter(const TID3v2& tag)
{
    return tag.AudioInTag > 0 ? tag.AudioInTag : id3v2TagEnd(tag);
}

qint64 id3v2BytesEnd(const TID3v2& tag)
{
    return tag.FramesEnd > 0 ? tag.FramesEnd : audioStartAfter(tag);
}
