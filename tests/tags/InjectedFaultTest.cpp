/*
 * Runs the tag save and the tag removal against fake disks that fill up, stop returning data or
 * get interrupted at chosen points. A failed run must leave the file's bytes as they were, show
 * one error message and leave no ".temp" file beside the song. Each Operation pairs a run with the
 * exact text its failure must show and with a piece size that sets where the fault points go. The
 * fixture rewrites the same original bytes before every case, so cases share only the directory
 * and the scripted interface. Later tests fail a write in place once, and check that the tag is
 * put back or the damage is reported, and that an ID3v1 block is never half written.
 */
#include "AudioFixtures.h"
#include "FakeDisk.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"
#include "UnitUtilities.h"

#include <QFileInfo>
#include <cstring>
#include <functional>
#include <numeric>
#include <gtest/gtest.h>

using fixtures::ID3v2TagBuilder;

// Faults at every step of replacing a file: a disk that fills at any byte of the copy, a source
// that stops reading at any byte, calls that are interrupted. A fault never changes the file and
// is always reported; an interruption is no fault.

namespace {

// A disk as it really fills: a write takes what still fits and the next one fails.
class FillingDisk : public FakeDisk {
public:
    // room is how many more bytes this disk accepts in total, summed over every write while it
    // exists, whatever the descriptor.
    explicit FillingDisk(qint64 room) : room(room) {}

    qint64 write(int fd, const char* data, qint64 size) override
    {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // A write larger than what is left is cut short rather than refused: with room 10, a write
        // of 50000 stores 10 bytes and returns 10, and the next write gets ENOSPC.
        const qint64 written = FakeDisk::write(fd, data, std::min(size, room));
        // A failing base write returns -1, which must not add room back.
        room -= std::max<qint64>(written, 0);
        return written;
    }

private:
    qint64 room;
};

// Every other read and write is interrupted by a signal before it moves a byte.
class InterruptedDisk : public FakeDisk {
public:
    qint64 read(int fd, char* data, qint64 size) override
    {
        return interrupted() ? -1 : FakeDisk::read(fd, data, size);
    }

    qint64 write(int fd, const char* data, qint64 size) override
    {
        return interrupted() ? -1 : FakeDisk::write(fd, data, size);
    }

    // Counts interrupted calls over reads and writes together, so a test can see that
    // interruptions really happened.
    int interruptions = 0;

private:
    // The flag flips on every call, shared by reads and writes, so the first, third, fifth call
    // and so on fail with EINTR and the call after each goes through.
    bool interrupted()
    {
        calls = !calls;
        if (!calls)
            return false;
        ++interruptions;
        errno = EINTR;
        return true;
    }

    bool calls = false;
};

// 450000 bytes of audio: nine pieces of the writer's copy, two and a half of the removal's.
const QByteArray audio = fixtures::mpegFrames({}, 1080).left(450000);

// A v2.3 tag holding only a TIT2 of "Old", followed by the audio; every case starts from these
// bytes and is compared against them.
QByteArray original()
{
    return ID3v2TagBuilder(3).textFrame("TIT2", QStringLiteral("Old")).build() + audio;
}

// Reads the file's tag, makes the title 200 characters long and writes it back; only the write's
// result is returned.
bool saveLongTitle(const QString& path)
{
    TID3v2 tag;
    ReadID3v2(path, tag);
    tag.Title = QString(200, u'N');
    return WriteID3v2(tag, path);
}

// pieceSize is the chunk length the tests place fault points around, on both sides of the first
// chunk's end.
struct Operation {
    const char* name;
    std::function<bool(const QString& path)> run;
    const char* failure;
    qint64 pieceSize;
};

const Operation operations[] = {
    {"save", saveLongTitle, "Error when saving tag v2 of 'song.mp3'.", 50000},
    {"removal", [](const QString& path) { return RemoveID3v2(path); }, "Cannot remove tag v2 of 'song.mp3'.", 200000},
};

class InjectedFaultTest : public ::testing::Test {
protected:
    // A delay scale of 0 keeps any waiting out of the test; TearDown puts the scale back to 1 for
    // later tests.
    void SetUp() override { setDelayScale(0); }
    void TearDown() override { setDelayScale(1); }

    // Each call writes the original bytes again under song.mp3, so a case starts clean whatever
    // the previous case left.
    QString file() { return dir.write(QStringLiteral("song.mp3"), original()); }

    // The bytes an operation writes into the temporary file before its audio, found by running it.
    qint64 bytesBeforeAudio(const Operation& operation)
    {
        // This disk injects no fault; it only records the size of each write made while the
        // operation runs.
        FakeDisk disk;
        EXPECT_TRUE(operation.run(file()));
        const qint64 all = std::accumulate(disk.writes.begin(), disk.writes.end(), qint64(0));
        // The total written minus the audio is the tag's share; an operation that writes nothing
        // but the audio gives 0.
        return all - audio.size();
    }

    // Checks every part of a failure: same bytes by hash, exactly the one expected message, an
    // error icon, and no temporary file left beside the song.
    void expectUnchanged(const QString& path, const char* message)
    {
        EXPECT_EQ(sha256(readAll(path)), sha256(original()));
        EXPECT_EQ(ui.texts(), QStringList({message}));
        EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
        // Cleared so the next case in the same loop starts with no messages.
        ui.messages.clear();
    }

    TempDir dir;
    ScriptedUserInterface ui;
};

}  // namespace

TEST_F(InjectedFaultTest, DiskFillingAtAnyByteOfTheCopyLeavesTheFile)
{
    for (const Operation& operation : operations) {
        const qint64 head = bytesBeforeAudio(operation);
        const qint64 piece = operation.pieceSize;
        const qint64 whole = head + audio.size();
        // The rooms fall on both sides of where the audio starts and of where the first piece
        // ends; none reaches whole, so every run must fail.
        for (const qint64 room : {qint64(0), qint64(1), qint64(10), head - 1, head, head + 1, head + piece - 1,
                                  head + piece, head + piece + 1, whole - 1}) {
            // When head is 0, head - 1 is -1, a room no disk can have, so that point is skipped.
            if (room < 0)
                continue;
            SCOPED_TRACE(testing::Message() << operation.name << ", room for " << room << " of " << whole << " bytes");
            const QString path = file();
            FillingDisk disk(room);

            EXPECT_FALSE(operation.run(path));
            expectUnchanged(path, operation.failure);
        }
    }
}

TEST_F(InjectedFaultTest, SourceUnreadableAtAnyPieceLeavesTheFile)
{
    for (const Operation& operation : operations) {
        const qint64 piece = operation.pieceSize;
        // readable caps how many bytes reads return; the points are the start, both sides of the
        // first piece's end, the second piece's end, and one byte short of the whole audio.
        for (const qint64 readable : {qint64(0), piece - 1, piece, 2 * piece, audio.size() - 1}) {
            SCOPED_TRACE(testing::Message() << operation.name << ", " << readable << " bytes readable");
            const QString path = file();
            FakeDisk disk;
            disk.readableBytes = readable;

            EXPECT_FALSE(operation.run(path));
            expectUnchanged(path, operation.failure);
        }
    }
}

TEST_F(InjectedFaultTest, InterruptedReadsAndWritesAreRetried)
{
    // One file goes through a save and then a removal with the same disk alive, so interruptions
    // add up over both.
    const QString path = file();
    InterruptedDisk disk;

    ASSERT_TRUE(saveLongTitle(path));
    TID3v2 tag;
    ReadID3v2(path, tag);
    EXPECT_EQ(tag.Title, QString(200, u'N'));
    // The audio must follow the new tag byte for byte, so no retried read or write lost or doubled
    // a piece.
    EXPECT_EQ(readAll(path).right(audio.size()), audio);
    ASSERT_TRUE(RemoveID3v2(path));
    EXPECT_EQ(readAll(path), audio);
    // Many interruptions over the two operations, with an empty message list, show that each one
    // was retried and none was reported.
    EXPECT_GT(disk.interruptions, 10);
    EXPECT_TRUE(ui.messages.isEmpty());
}

namespace {

// A write in place that fails once, part-way through its write or at its flush; the putting back
// that follows works, fails as well, or is taken by a disk that does not store it.
class FailingOnceDisk : public FakeDisk {
public:
    enum class Then { Works, Fails, Lost };
    FailingOnceDisk(bool atFlush, Then then) : atFlush(atFlush), then(then) {}

    // Example: armed and not at flush, a write of 100 bytes stores 50 and returns 50; the next
    // write sees PartWritten, fails with ENOSPC and moves the disk to Failed.
    qint64 write(int fd, const char* data, qint64 size) override
    {
        if (state == Armed && !atFlush) {
            state = PartWritten;
            return FakeDisk::write(fd, data, size / 2);
        }
        if (state == PartWritten || (state == Failed && then == Then::Fails)) {
            state = Failed;
            errno = ENOSPC;
            return -1;
        }
        // In Failed with Lost, the write reports the full size but stores nothing; otherwise,
        // including before an at-flush fault fires, writes go to the base disk.
        return state == Failed && then == Then::Lost ? size : FakeDisk::write(fd, data, size);
    }

    bool flush(int fd) override
    {
        // Only a flush made while still armed fails, and only when the fault is set for the flush;
        // later flushes go to the base disk.
        const bool fails = state == Armed && atFlush;
        state = fails ? Failed : state;
        return !fails && FakeDisk::flush(fd);
    }

private:
    // Failed never changes back, so Then decides every write made after the fault.
    enum { Armed, PartWritten, Failed } state = Armed;
    bool atFlush;
    Then then;
};

}  // namespace

TEST_F(InjectedFaultTest, FailedWriteInPlaceIsPutBackOrTheDamageTold)
{
    using Then = FailingOnceDisk::Then;
    const struct {
        const char* name;
        bool atFlush;
        Then then;
        // Rows without a fourth value leave -1 here.
        qint64 readable = -1;
    } faults[] = {
        {"bytes it would go over that cannot be read", false, Then::Works, 0},
        {"a write that fails part-way", false, Then::Works},
        {"a flush that fails", true, Then::Works},
        {"a write that fails part-way, and so does putting back", false, Then::Fails},
        {"a write that fails part-way, put back on a disk that stores nothing", false, Then::Lost},
    };
    // 100 bytes of padding give the tag room to take "New" in place.
    const QByteArray roomy = ID3v2TagBuilder(3).textFrame("TIT2", QStringLiteral("Old")).padding(100).build() + audio;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), roomy);
        TID3v2 tag;
        ReadID3v2(path, tag);
        tag.Title = QStringLiteral("New");
        // Cleared after reading, so only the save's messages are compared.
        ui.messages.clear();
        FailingOnceDisk disk(fault.atFlush, fault.then);
        disk.readableBytes = fault.readable;

        EXPECT_FALSE(WriteID3v2(tag, path));
        // When putting back works, the file is exactly as before and the message is only a
        // warning; when it fails or is lost, the message reports the damage as an error.
        if (fault.then == Then::Works) {
            EXPECT_EQ(sha256(readAll(path)), sha256(roomy));
            EXPECT_EQ(ui.texts(), QStringList({"Error when saving tag v2. Cannot write file."}));
            EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Warning);
        } else {
            EXPECT_EQ(ui.texts(), QStringList({"Error when saving tag v2. Cannot write file. The tag of 'song.mp3' is "
                                               "damaged; it could not be put back as it was."}));
            EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
        }
        // In every row the audio after the tag stays intact.
        EXPECT_EQ(readAll(path).right(audio.size()), audio);
    }
}

TEST_F(InjectedFaultTest, Id3v1BlockOnADiskThatFillsIsWrittenWholeOrNotAtAll)
{
    TID3v1 block;
    ClearID3v1(block);
    // The block starts with the "TAG" identifier that marks an ID3v1 block.
    std::memcpy(block.Identifier, "TAG", 3);
    setId3v1Text(block.Title, 30, QStringLiteral("v1title"));
    // An ID3v1 block is 128 bytes, so each room, 127 included, is short of the whole block; the
    // write must fail and leave the plain audio.
    for (const qint64 room : {qint64(0), qint64(60), qint64(127)}) {
        SCOPED_TRACE(testing::Message() << "room for " << room);
        const QString path = dir.write(QStringLiteral("song.mp3"), audio);
        ui.messages.clear();
        FillingDisk disk(room);

        EXPECT_FALSE(WriteID3v1(block, path));

        EXPECT_EQ(sha256(readAll(path)), sha256(audio));
        EXPECT_EQ(ui.texts(), QStringList({"Cannot save tag v1 of 'song.mp3'."}));
        EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
    }
}
