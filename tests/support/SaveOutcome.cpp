/*
 * Runs one save and then one removal of a file's ID3v2 tag, each starting from the same input
 * bytes, and returns an empty string when both behave, or else a sentence naming the first
 * failure. The save edits only the title and must read back with it, keep every other frame and
 * keep the bytes behind the tag. A file the reader rejects passes as never saved; a refused
 * conversion, save or removal passes only when the file stays as written.
 */
#include "SaveOutcome.h"

#include "UnitID3Tag.h"
#include "UnitID3Tag_Readers.h"

#include <QFile>
#include <QList>

namespace {

// Stops the run when the input cannot be written, since every later comparison would then judge a
// stale file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every frame's id and data as the reader gives them, but the titles the save edits.
QList<QByteArray> framesBesidesTitle(const TID3v2& tag)
{
    // Each entry is the id's four bytes followed by the frame's data, so two lists match only for
    // the same frames holding the same data in the same order.
    QList<QByteArray> frames;
    for (const TID3v2Frame& frame : *tag.Frames) {
        if (!MatchFrameID(frame.FrameID, "TIT2"))
            frames.append(QByteArray(frame.FrameID.data(), 4) + frameData(tag, frame));
    }
    return frames;
}

QString unsoundSave(const QString& path, const QByteArray& bytes, const QString& title, QByteArray* savedFile)
{
    writeFile(path, bytes);
    TMpegFile file;
    try {
        file.ReadFromFile(path);
    } catch (const TagFileError&) {
        return {};   // never opened, so never saved
    }
    // A 2.2 tag is saved as 2.3, each frame in its 2.3 form.
    const qint64 audioStart = audioStartAfter(file.ID3v2);
    const std::optional<TID3v2> toWrite = tagForWriting(file.ID3v2, path);
    if (!toWrite)
        return readFile(path) == bytes ? QString() : QStringLiteral("a refused conversion changed the file");
    TID3v2 tag = *toWrite;
    // Taken before the title is set, from the tag about to be written, so the save is compared
    // with exactly what it was given.
    const QList<QByteArray> frames = framesBesidesTitle(tag);
    tag.Title = title;
    bool saved = false;
    try {
        // A thrown TagFileError leaves saved false, so it is judged as a refusal.
        saved = WriteID3v2(tag, path);
    } catch (const TagFileError&) {
    }
    const QByteArray now = readFile(path);
    if (!saved)
        return now == bytes ? QString() : QStringLiteral("a refused save changed the file");
    TID3v2 written;
    try {
        ReadID3v2(path, written);
    } catch (const TagFileError&) {
        return QStringLiteral("the saved file cannot be read");
    }
    if (written.Title != title)
        return QStringLiteral("the saved title does not read back");
    // A tag that claims more than the file holds has nothing behind it to keep: the audio it
    // claims is lost.
    if (audioStart > bytes.size() || now.mid(audioStartAfter(written)) != bytes.mid(audioStart))
        return QStringLiteral("the save changed the bytes behind the tag");
    if (framesBesidesTitle(written) != frames)
        return QStringLiteral("the save changed frames it was not asked to edit");
    if (savedFile)
        *savedFile = now;
    return {};
}

QString unsoundRemoval(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
    TID3v2 tag;
    try {
        ReadID3v2(path, tag);
    } catch (const TagFileError&) {
        return {};
    }
    bool removed = false;
    try {
        removed = RemoveID3v2(path, *tag.ReadState);
    } catch (const TagFileError&) {
    }
    const QByteArray now = readFile(path);
    if (!removed)
        return now == bytes ? QString() : QStringLiteral("a refused removal changed the file");
    // For example, a 100-byte tag before 8 audio bytes must leave exactly those 8 bytes.
    const qint64 audioStart = audioStartAfter(tag);
    return audioStart <= bytes.size() && now == bytes.mid(audioStart) ? QString()
                                                                      : QStringLiteral("the removal changed the bytes behind the tag");
}

}  // namespace

QString unsoundSaveOrRemoval(const QString& path, const QByteArray& bytes, const QString& title, QByteArray* saved)
{
    // The removal is tried only after a sound save.
    const QString save = unsoundSave(path, bytes, title, saved);
    return save.isEmpty() ? unsoundRemoval(path, bytes) : save;
}
