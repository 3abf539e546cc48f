/*
 * Runs ID3v2 saves in place, ID3v2 rewrites, ID3v2 removals and ID3v1 saves and removals against
 * injected failures. After a failure, each test checks that the original bytes are still there,
 * that no "song.mp3.temp" is left and that the expected message was shown. A FakeDisk is
 * constructed before each call and set up to fail: unopenable paths, byte budgets, a failing
 * flush, rename or attribute copy, or hooks that change the file before its first open or read.
 * The Fault table and operations() give the setups, the starting bytes and the expected texts. The
 * fixture's TempDir and ScriptedUserInterface hold the files and collect the messages. Tests that
 * must act as another user or under a file size limit fork through runInChild, which pipes the
 * child's own messages back.
 */
#include "AudioFixtures.h"
#include "ExtendedAttributes.h"
#include "FakeDisk.h"
#include "PeerReader.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "UnitID3Tag.h"
#include "UnitUtilities.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using fixtures::ID3v2TagBuilder;

// Whatever fails while a file is replaced, the original stays as it was, the temporary copy is
// gone and the user is told.

namespace {

// Starting file for most tests: a version 3 tag with a title and a kept comment, then 600 MPEG
// frames. It has no padding, unlike the roomy tag in operations(), so the long title set by the
// rewrite cases has to be written through a copy.
QByteArray original()
{
    return ID3v2TagBuilder(3).textFrame("TIT2", QStringLiteral("Old")).commentFrame("eng", {}, QStringLiteral("Kept")).build()
        + fixtures::mpegFrames({}, 600);
}

// One row of the table: arrange prepares the FakeDisk for the song's path, and the two texts are
// the single messages a rewrite and a removal must then show.
struct Fault {
    const char* name;
    std::function<void(FakeDisk&, const QString& path)> arrange;
    const char* writerMessage;
    const char* removalMessage;
    QByteArray theirs = {};   // what another program added to the file meanwhile
};

// Another program appends to the file, or moves another copy with the bytes appended onto its
// name, after Corvane read it: while the copy is made, or just before a write in place.
void changeDuringTheCopy(FakeDisk& disk, const QString& path, bool moveOnto)
{
    // The hook runs before the first read of the file. With moveOnto, a sibling "song.mp3.theirs"
    // copy gets the bytes and is renamed over the name, so the path then names a different file.
    // Without moveOnto, the file itself grows. Either way the expected result is original()
    // followed by "theirs".
    disk.beforeFirstRead = [path, moveOnto] {
        const QString changed = moveOnto ? path + ".theirs" : path;
        // Constructing the QFile does not open it, so when moveOnto is set the copy exists before
        // the Append open below creates nothing new.
        QFile file(changed);
        if (moveOnto)
            QFile::copy(path, changed);
        if (file.open(QIODevice::Append))
            file.write("theirs");
        if (moveOnto)
            std::rename(QFile::encodeName(changed).constData(), QFile::encodeName(path).constData());
    };
}

// Expected texts. Only CannotCreate names the temporary file, and the two Changed texts ask the
// user to refresh rather than reporting a disk error.
const char* const CannotCreate = "Error when saving tag v2. Cannot create 'song.mp3.temp'.";
const char* const CannotSave = "Error when saving tag v2 of 'song.mp3'.";
const char* const CannotRemove = "Cannot remove tag v2 of 'song.mp3'.";
const char* const ChangedSave = "'song.mp3' changed since it was read; refresh it and save again.";
const char* const ChangedRemove = "'song.mp3' changed since it was read; refresh it and remove the tag again.";

// Each row runs once in the rewrite test and once in the removal test. Only the last two rows
// expect outside bytes to survive, so their theirs is "theirs".
const Fault faults[] = {
    {"a temporary file that cannot be created",
     [](FakeDisk& disk, const QString& path) { disk.unopenable = {path + ".temp"}; }, CannotCreate, CannotRemove},
    {"a disk that fills up", [](FakeDisk& disk, const QString&) { disk.writableBytes = 210000; }, CannotSave,
     CannotRemove},
    {"a source that cannot be read to its end", [](FakeDisk& disk, const QString&) { disk.readableBytes = 200000; },
     CannotSave, CannotRemove},
    {"a flush that fails", [](FakeDisk& disk, const QString&) { disk.flushFails = true; }, CannotSave, CannotRemove},
    {"a rename that fails", [](FakeDisk& disk, const QString&) { disk.renameFails = true; }, CannotSave,
     CannotRemove},
    {"another program's write", [](FakeDisk& disk, const QString& path) { changeDuringTheCopy(disk, path, false); },
     ChangedSave, ChangedRemove, "theirs"},
    {"another file moved onto its name",
     [](FakeDisk& disk, const QString& path) { changeDuringTheCopy(disk, path, true); }, ChangedSave, ChangedRemove,
     "theirs"},
};

// A save in place, a save that grows the tag and a removal, with the message each shows when the
// file cannot be opened.
struct Operation {
    const char* name;
    QByteArray bytes;
    QByteArray audio;   // the bytes after the tag
    // Returns the operation's own success flag; tests check it next to the file and the messages.
    std::function<bool(const QString& path)> run;
    // Text shown when the song itself cannot be opened, also expected in the test run as a user
    // without write permission.
    const char* message;
};

// The order is fixed: front() is the write in place and [1] is the rewrite, which later tests take
// by index. Other tests pick cases by comparing name strings.
std::vector<Operation> operations()
{
    // padding(100) leaves room in the tag, so reading the tag and writing it back unchanged needs
    // no copy.
    const QByteArray roomy = ID3v2TagBuilder(3)
                                 .textFrame("TIT2", QStringLiteral("Old"))
                                 .commentFrame("eng", {}, QStringLiteral("Kept"))
                                 .padding(100)
                                 .build()
        + fixtures::mpegFrames({}, 10);
    return {
        {"write in place", roomy, fixtures::mpegFrames({}, 10),
         [](const QString& path) {
             // The tag is written back as read, so any failure comes from opening or writing the
             // file, not from size.
             TID3v2 tag;
             ReadID3v2(path, tag);
             return WriteID3v2(tag, path);
         },
         "Cannot save tag v2 of 'song.mp3'."},
        {"rewrite", original(), fixtures::mpegFrames({}, 600),
         [](const QString& path) {
             TID3v2 tag;
             ReadID3v2(path, tag);
             // A title longer than the tag's room makes WriteID3v2 build a new file rather than
             // write in place.
             tag.Title = QStringLiteral("A title longer than the tag");
             return WriteID3v2(tag, path);
         },
         "Error when saving tag v2. Cannot open 'song.mp3'."},
        {"removal", original(), fixtures::mpegFrames({}, 600), [](const QString& path) { return RemoveID3v2(path); },
         CannotRemove},
    };
}

class FileReplacementFaultTest : public ::testing::Test {
protected:
    // Delays are scaled to zero for each test, and TearDown sets the scale back to 1 so other
    // suites see the usual timing.
    void SetUp() override { setDelayScale(0); }
    void TearDown() override { setDelayScale(1); }

    // Writes a fresh song.mp3 on every call, so each loop iteration starts from original()
    // whatever the previous one left.
    QString file() { return dir.write(QStringLiteral("song.mp3"), original()); }

    // The file as it was, or as another program left it.
    void expectUnchanged(const QString& path, const char* message, const QByteArray& theirs = {})
    {
        // Comparing hashes keeps a failure's printout short for files of 600 frames.
        EXPECT_EQ(sha256(readAll(path)), sha256(original() + theirs));
        // The check needs exactly one text. value(0) gives a default message when the list is
        // empty, so the icon check fails instead of reading out of range.
        EXPECT_EQ(ui.texts(), QStringList({message}));
        EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
        EXPECT_FALSE(QFileInfo(path + ".temp").isFile());
    }

    // The operation works: the audio stays behind the tag, and a save keeps every other frame.
    void expectDone(const Operation& c, const QString& path)
    {
        // The other frames are taken before the run; TIT2 is left out because the rewrite changes
        // the title.
        const QStringList frames = withoutFrames(framesByPeer(path), {"TIT2"});
        ui.messages.clear();
        EXPECT_TRUE(c.run(path));
        EXPECT_TRUE(readAll(path).endsWith(c.audio));
        // A removal drops the whole tag, so only the audio check applies to it.
        if (QByteArray(c.name) != "removal") {
            EXPECT_EQ(withoutFrames(framesByPeer(path), {"TIT2"}), frames);
        }
        EXPECT_TRUE(ui.messages.isEmpty());
    }

    TempDir dir;
    ScriptedUserInterface ui;
};

}  // namespace

// The tag is read before a FakeDisk exists, so only the write meets the fault. A FakeDisk is made
// per iteration, so one fault never carries into the next row.
TEST_F(FileReplacementFaultTest, FailedRewriteLeavesTheOriginal)
{
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const QString path = file();
        TID3v2 tag;
        ReadID3v2(path, tag);
        tag.Title = QStringLiteral("A title longer than the tag");
        ui.messages.clear();
        FakeDisk disk;
        fault.arrange(disk, path);

        EXPECT_FALSE(WriteID3v2(tag, path));
        expectUnchanged(path, fault.writerMessage, fault.theirs);
    }
}

TEST_F(FileReplacementFaultTest, FailedRemovalLeavesTheOriginal)
{
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const QString path = file();
        ui.messages.clear();
        FakeDisk disk;
        fault.arrange(disk, path);

        EXPECT_FALSE(RemoveID3v2(path));
        expectUnchanged(path, fault.removalMessage, fault.theirs);
    }
}

// With no writable bytes, a save in place leaves the file as it was and reports with a warning
// rather than an error icon.
TEST_F(FileReplacementFaultTest, FailedWriteInPlaceIsReportedWithAWarning)
{
    const QByteArray tag = ID3v2TagBuilder(3).textFrame("TIT2", QStringLiteral("Old")).padding(100).build();
    const QString path = dir.write(QStringLiteral("song.mp3"), tag + fixtures::mpegFrames({}, 10));
    TID3v2 record;
    ReadID3v2(path, record);
    record.Title = QStringLiteral("New");
    FakeDisk disk;
    disk.writableBytes = 0;

    EXPECT_FALSE(WriteID3v2(record, path));
    EXPECT_EQ(readAll(path), tag + fixtures::mpegFrames({}, 10));
    EXPECT_EQ(ui.texts(), QStringList({"Error when saving tag v2. Cannot write file."}));
    EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Warning);
}

// A song.mp3.temp already there, the user's own file or a link to a file in another folder, must
// keep its content and kind. Yet the operation still succeeds, so its copy took another name that
// is gone afterwards, leaving only the two entries. QDir::System lists links whatever they point
// at.
TEST_F(FileReplacementFaultTest, FileOfTheTemporaryNameIsNeitherReplacedNorWrittenThroughAndTheCopyTakesAnother)
{
    TempDir elsewhere;
    const QString other = elsewhere.write(QStringLiteral("other.mp3"), "keep me");
    for (const Operation& c : operations()) {
        // A write in place makes no copy, so a temporary name never comes into play.
        if (QByteArray(c.name) == "write in place")
            continue;
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (link ? ", a link" : ", the user's file"));
            const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
            const QString temporary = path + ".temp";
            if (link)
                ASSERT_TRUE(QFile::link(other, temporary));
            else
                dir.write(QStringLiteral("song.mp3.temp"), "mine");
            expectDone(c, path);
            EXPECT_EQ(QFileInfo(temporary).isSymLink(), link);
            EXPECT_EQ(readAll(temporary), link ? "keep me" : "mine");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
                      QStringList({"song.mp3", "song.mp3.temp"}));
            // Removed so the next case starts with only the file it creates.
            QFile::remove(temporary);
        }
    }
}

TEST_F(FileReplacementFaultTest, FileAnotherCorvaneIsWritingIsLeftToIt)
{
    TID3v1 block;
    ClearID3v1(block);
    std::vector<Operation> writes = operations();
    // ID3v1 cases are added to the three ID3v2 ones; their message field goes unused here, since
    // refusals gives the expected text.
    writes.push_back({"ID3v1 save", original(), {}, [&block](const QString& path) { return WriteID3v1(block, path); },
                      ""});
    writes.push_back({"ID3v1 removal", original(), {}, RemoveID3v1, ""});
    // Indexed in step with writes: three texts for operations() in its order, then the two ID3v1
    // cases.
    const QString refusals[] = {"Cannot save tag v2", "Cannot save tag v2", "Cannot remove tag v2",
                                "Cannot save tag v1", "Cannot remove tag v1"};
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(writes[i].name);
        const QString path = dir.write(QStringLiteral("song.mp3"), writes[i].bytes);
        // The other's lock is on an open file of its own, as it is in another process.
        const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ui.messages.clear();

        // Every case must return false, leave the bytes as written and create no copy while the
        // other descriptor holds the exclusive lock.
        EXPECT_FALSE(writes[i].run(path));
        EXPECT_EQ(ui.texts(), QStringList({refusals[i] + " of 'song.mp3': another program is writing it."}));
        EXPECT_EQ(sha256(readAll(path)), sha256(writes[i].bytes));
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
        ::close(other);
    }
}

TEST_F(FileReplacementFaultTest, FileThatCannotBeOpenedIsReported)
{
    for (const Operation& c : operations()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
        ui.messages.clear();
        FakeDisk disk;
        disk.unopenable = {path};

        EXPECT_FALSE(c.run(path));
        EXPECT_EQ(readAll(path), c.bytes);
        EXPECT_EQ(ui.texts(), QStringList({c.message}));
        EXPECT_EQ(ui.messages.value(0).icon, ui::Icon::Error);
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
    }
}

// The hook writes "Odd" over "Old" just before the operation's first open. theirs is the file as
// that write leaves it and must be the final content, for the in-place case as well.
TEST_F(FileReplacementFaultTest, AnotherProgramsWriteJustBeforeTheFileIsOpenedIsNeverWrittenOver)
{
    for (const Operation& c : operations()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
        QByteArray theirs = c.bytes;
        theirs.replace(theirs.indexOf("Old"), 3, "Odd");
        ui.messages.clear();
        FakeDisk disk;
        // Captured by reference; path and theirs live until the end of the iteration, past the run
        // that calls the hook.
        disk.beforeFirstOpen = [&path, &theirs] {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite) && file.seek(theirs.indexOf("Odd")))
                file.write("Odd");
        };

        EXPECT_FALSE(c.run(path));
        EXPECT_EQ(readAll(path), theirs);
        EXPECT_EQ(ui.texts(), QStringList({QByteArray(c.name) == "removal" ? ChangedRemove : ChangedSave}));
    }
}

// Appends "theirs" between the read and the in-place write; the save must notice and keep the
// outside bytes.
TEST_F(FileReplacementFaultTest, AnotherProgramsWriteBetweenTheReadAndAWriteInPlaceIsNeverWrittenOver)
{
    const Operation inPlace = operations().front();
    const QString path = dir.write(QStringLiteral("song.mp3"), inPlace.bytes);
    FakeDisk disk;
    changeDuringTheCopy(disk, path, false);

    EXPECT_FALSE(inPlace.run(path));
    EXPECT_EQ(readAll(path), inPlace.bytes + "theirs");
    EXPECT_EQ(ui.texts(), QStringList({ChangedSave}));
}

// The name is 245 + 3 × 2 + 4 = 255 bytes. Adding ".temp" would make 260, so the copy needs a
// shorter name. The listing afterwards shows that none is left.
TEST_F(FileReplacementFaultTest, FileOfTheLongestNameTakesACopyOfAShorterName)
{
    // 255 bytes, the last letters of two bytes each: a name cut short keeps whole letters.
    const QString name = QString(245, u'n') + QString::fromUtf8("\u00e9\u00e9\u00e9") + QStringLiteral(".mp3");
    for (const Operation& c : operations()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(name, c.bytes);
        expectDone(c, path);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({name}));
        QFile::remove(path);
    }
}

namespace {

// The user and group the child switches to; chown in the tests gives files this same pair.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// done is the child's result, and messages are the texts its own ScriptedUserInterface recorded,
// one per line.
struct ChildOutcome {
    bool done = false;
    QStringList messages;
};

// Runs `run` in a child process once `prepare` succeeded there; the child's own messages come back.
ChildOutcome runInChild(const std::function<bool()>& prepare, const std::function<bool()>& run)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    // Child side: the ScriptedUserInterface is made here, so only the child's messages go into the
    // report.
    if (child == 0) {
        ::close(channel[0]);
        ScriptedUserInterface childUi;
        // run is never called when prepare fails, and the outcome is then not done.
        const bool done = prepare() && run();
        const QByteArray report = childUi.texts().join(QLatin1Char('\n')).toUtf8();
        // _exit below skips atexit handlers and stdio flushing inherited from the test process.
        // Exit status 1, not 0, signals success.
        [[maybe_unused]] const auto written = ::write(channel[1], report.constData(), size_t(report.size()));
        ::_exit(done ? 1 : 0);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildOutcome outcome;
    // Only a normal exit with status 1 counts as done; a crash or a signal counts as not done.
    outcome.done = WIFEXITED(status) && WEXITSTATUS(status) == 1;
    // An empty report gives an empty list, because splitting an empty string would give one empty
    // entry.
    if (!report.isEmpty())
        outcome.messages = QString::fromUtf8(report).split(QLatin1Char('\n'));
    return outcome;
}

// As a user who owns neither the file nor its folder would. The tests run as root, who may write
// anything.
ChildOutcome runAsNobody(const std::function<bool()>& run)
{
    // The groups and the group id are dropped before the user id, since a process that is no
    // longer root cannot change them afterwards.
    return runInChild([] { return ::setgroups(0, nullptr) == 0 && ::setgid(NoGroup) == 0 && ::setuid(Nobody) == 0; },
                      run);
}

// If stat fails, the result stays zeroed, and the owner and mode checks fail on it.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

}  // namespace

TEST_F(FileReplacementFaultTest, FileTheUserMayNotWriteIsNeverReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs the tests to run as root";
    // The folder is open to all, so the child could make a copy there and rename it over the file;
    // the test shows it does neither.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const Operation& c : operations()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
        // The file is nobody's but read-only (0444). Each operation must fail with its unopenable
        // message, and the mode must stay 0444.
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), Nobody, NoGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

        const ChildOutcome outcome = runAsNobody([&c, &path] { return c.run(path); });

        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.messages, QStringList({c.message}));
        EXPECT_EQ(sha256(readAll(path)), sha256(c.bytes));
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0444u);
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
        QFile::remove(path);
    }
}

TEST_F(FileReplacementFaultTest, FileOfAnotherOwnerIsNotReplacedByACopyOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs the tests to run as root";
    // The folder is open to all, so a copy could be made, but it would belong to nobody.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Root's file, which anyone may write: written in place it stays root's; a copy would be nobody's.
    for (const Operation& c : operations()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const bool inPlace = QByteArray(c.name) == "write in place";

        const ChildOutcome outcome = runAsNobody([&c, &path] { return c.run(path); });

        // Only the write in place may succeed; the rewrite and the removal must refuse, because
        // their copy would change the owner.
        EXPECT_EQ(outcome.done, inPlace);
        const struct stat status = statusOf(path);
        EXPECT_EQ(status.st_uid, 0u);
        EXPECT_EQ(status.st_gid, 0u);
        EXPECT_EQ(status.st_mode & 07777, 0666u);
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
        if (!inPlace) {
            EXPECT_EQ(outcome.messages, QStringList({QByteArray(c.name) == "removal" ? CannotRemove : CannotSave}));
            EXPECT_EQ(sha256(readAll(path)), sha256(c.bytes));
        }
        QFile::remove(path);
    }
}

TEST_F(FileReplacementFaultTest, WritePastTheFileSizeLimitFailsAndIsUndone)
{
    TID3v1 block;
    ClearID3v1(block);
    // The second entry is operations()[1], the rewrite, whose copy holds a grown tag.
    const std::pair<std::function<bool(const QString&)>, const char*> writes[] = {
        {[&block](const QString& path) { return WriteID3v1(block, path); }, "Cannot save tag v1 of 'song.mp3'."},
        {operations()[1].run, CannotSave},
    };
    for (const auto& [write, message] : writes) {
        SCOPED_TRACE(message);
        const QString path = file();
        // Room for part of an ID3v1 block, or of a copy with a grown tag.
        const rlim_t limit = rlim_t(original().size()) + 50;
        const ChildOutcome outcome = runInChild(
            [limit] {
                // Called in the child before the limit is set, so neither applies to the test
                // process.
                letWritesFailAtFileSizeLimit();
                const rlimit fileSize{limit, limit};
                return ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
            },
            [&write, &path] { return write(path); });

        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.messages, QStringList({message}));
        // The file is back to original() bytes, so any part written before the limit was undone.
        EXPECT_EQ(sha256(readAll(path)), sha256(original()));
        EXPECT_FALSE(QFileInfo::exists(path + ".temp"));
    }
}

namespace {

// With flags 0, setxattr creates the attribute or replaces an existing one.
bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// When the attributes cannot be read, a single "unreadable" entry stands in, so the comparison
// fails instead of matching an empty set.
ExtendedAttributes attributesOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const ExtendedAttributes attributes = extendedAttributesOf(fd).value_or(ExtendedAttributes{{"unreadable", ""}});
    ::close(fd);
    return attributes;
}

}  // namespace

TEST_F(FileReplacementFaultTest, ExtendedAttributesAndACLsAreCarriedOrTheFileIsNotReplaced)
{
    // ACLs as the kernel stores them, a version and entries of kind, permissions and id. The file's:
    // owner rw-, "nobody" rw-, group rw-, the mask r-- narrowing those two, others ---. The
    // folder's default, which a copy made there takes: owner rwx, user 1 rwx, group r-x, mask rwx,
    // others r-x.
    const QByteArray access = QByteArray::fromHex("0200000001000600ffffffff02000600feff000004000600ffffffff"
                                                  "10000400ffffffff20000000ffffffff");
    const QByteArray folderDefault = QByteArray::fromHex("0200000001000700ffffffff020007000100000004000500ffffffff"
                                                         "10000700ffffffff20000500ffffffff");
    // A probe file and the folder's default ACL show whether this file system keeps both kinds.
    // With a folder default set, a copy made there would get different ACLs, so equality after a
    // rewrite shows that the file's own were carried.
    if (!setAttribute(dir.write(QStringLiteral("probe"), {}), "user.probe", "1")
        || !setAttribute(dir.path(), "system.posix_acl_default", folderDefault))
        GTEST_SKIP() << "the file system of " << dir.path().toStdString() << " keeps no user attributes or ACLs";
    const ExtendedAttributes rated{
        {"user.rating", "5"}, {"user.xdg.comment", "Live take"}, {"system.posix_acl_access", access}};
    for (const Operation& c : operations()) {
        for (const ExtendedAttributes& attributes : {rated, ExtendedAttributes{}}) {
            SCOPED_TRACE(std::string(c.name) + (attributes.empty() ? ", none" : ", rated"));
            const QString path = dir.write(QStringLiteral("song.mp3"), c.bytes);
            ::removexattr(QFile::encodeName(path).constData(), "system.posix_acl_access");
            for (const auto& [name, value] : attributes)
                ASSERT_TRUE(setAttribute(path, name.constData(), value));
            // The whole mode is compared as well, so a copy that took the folder's default would
            // show here too.
            const mode_t mode = statusOf(path).st_mode;
            const QStringList frames = withoutFrames(framesByPeer(path), {"TIT2"});

            EXPECT_TRUE(c.run(path));
            EXPECT_TRUE(readAll(path).endsWith(c.audio));
            if (QByteArray(c.name) != "removal") {
                EXPECT_EQ(withoutFrames(framesByPeer(path), {"TIT2"}), frames);
            }
            EXPECT_EQ(attributesOf(path), attributes);
            EXPECT_EQ(statusOf(path).st_mode, mode);

            // Where one cannot be carried, the copy does not take the file's place.
            if (QByteArray(c.name) != "write in place" && !attributes.empty()) {
                dir.write(QStringLiteral("song.mp3"), c.bytes);
                FakeDisk disk;
                disk.attributesFail = true;
                ui.messages.clear();
                EXPECT_FALSE(c.run(path));
                expectUnchanged(path, QByteArray(c.name) == "removal" ? CannotRemove : CannotSave);
                EXPECT_EQ(attributesOf(path), attributes);
            }
            QFile::remove(path);
        }
    }
}
