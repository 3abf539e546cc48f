/*
 * Compares a tag record's file state with the file as it stands now, so a save can refuse a file
 * changed since its tag was read, and carries that state across a rename.
 */
#include "UnitID3Tag_Readers.h"

bool changedSinceRead(const TFileState& read, const TFileState& now)
{
    // A state never taken (Size -1), or taken under another name, counts as unchanged.
    return read.Size >= 0 && read.FileName == now.FileName && !(read == now);
}

TFileState currentFileState(const QString& fileName)
{
    ReadFile file(fileName);
    TID3v2 now;
    if (!file.isOpen())
        return {};
    try {
        readID3v2From(file, now);
    } catch (const TagFileError&) {
        return {};
    }
    return *now.ReadState;
}

void keepStateAfterRename(TID3v2& tag, const TFileState& beforeRename, const QString& newFileName)
{
    TFileState& read = *tag.ReadState;
    TFileState before = beforeRename;
    before.FileName = read.FileName;
    const bool unchanged = !changedSinceRead(read, before);
    read.FileName = newFileName;
    const TFileState now = ReadFile(newFileName).state();
    if (unchanged && now.Size == read.Size && now.Device == read.Device && now.Inode == read.Inode
        && now.ModifyTime == read.ModifyTime)
        read.ChangeTime = now.ChangeTime;
}
