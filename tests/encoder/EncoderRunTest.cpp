/*
 * Tests runLame, which takes an owner widget, a list of input files, a caption and verb pair, and
 * a callback that builds each file's command. Outcomes are read from three places: the messages
 * ScriptedUserInterface records, the files left in temporary folders, and logs written by shell
 * scripts saved as "lame" in the program folder. ProgramFolderForTest points the program folder at
 * its own temporary directory, so it must be built before runLame and outlive it. The directory
 * holds either a link to the system's lame or a scripted encoder. Each test creates its
 * ScriptedUserInterface first so that every message from the run is captured.
 */
#include "EncoderRun.h"
#include "EncoderTestSupport.h"
#include "QStringPrinter.h"
#include "ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

// The broken input is an empty file whose command callback throws. The test expects exactly one
// error message naming it, and expects the good file to be encoded after it, so one failing file
// does not end the list.
TEST(EncoderRun, AFileWhoseWorkFailsIsReportedAndTheNextFollows)
{
    ScriptedUserInterface script;
    // Encoder::Lame links the system's lame into the program folder, so good.wav is encoded for
    // real.
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::Lame);
    const TempDir files;
    const QString broken = files.write("broken.wav", {});
    const QString good = files.write("good.wav", sineWav(4410));
    QWidget owner;

    runLame(&owner, {broken, good}, {"Encoding", "encode"}, [&](const QString& input) {
        if (input == broken)
            throw std::runtime_error("no command for this file");
        // The trailing "/" makes the output folder the same one the inputs are in, which is why
        // good.mp3 is looked for beside good.wav.
        return encodeCommand(EncodeOptions(), input, files.path() + "/");
    });

    EXPECT_EQ(script.texts(), QStringList({"Cannot encode 'broken.wav'."}));
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Error);
    EXPECT_TRUE(QFileInfo(files.filePath("good.mp3")).size() > 0);
}

// The script logs its arguments, sleeps 0.2 s, takes its last argument as the output (the empty
// for loop leaves it in $out), writes there, then logs "end".
TEST(EncoderRun, FilesRunOneAfterAnotherWithAPauseAfterEach)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString log = program.dir.filePath("runs.log");
    const QString encoder = program.dir.write(
        "lame", QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nsleep 0.2\nfor out; do :; done\necho x > \"$out\"\necho end >> '%1'\n")
                    .arg(log)
                    .toUtf8());
    // Adds the owner's execute bit so the script can be started as a program.
    QFile::setPermissions(encoder, QFile::permissions(encoder) | QFile::ExeOwner);
    const TempDir out;
    QWidget owner;

    // The timing check is only a lower bound; a busy machine may take longer but never less.
    QElapsedTimer clock;
    clock.start();
    runLame(&owner, {"/in/a.wav", "/in/b.wav", "/in/c.wav"}, {"Encoding", "encode"},
            [&](const QString& input) { return encodeCommand(EncodeOptions(), input, out.path() + "/"); });

    // Three runs of 200 ms and three pauses of 100 ms.
    EXPECT_GE(clock.elapsed(), 900);
    // The default EncodeOptions put these arguments before the input path, and the output path
    // comes last.
    const QString prefix = "-b 192 -h -m s -o /in/";
    // Each "end" comes before the next file's arguments, which shows no two encoder runs
    // overlapped and that they kept the input order.
    EXPECT_EQ(QString::fromUtf8(readAll(log)).split('\n', Qt::SkipEmptyParts),
              QStringList({prefix + "a.wav " + out.filePath("a.mp3"), "end", prefix + "b.wav " + out.filePath("b.mp3"),
                           "end", prefix + "c.wav " + out.filePath("c.mp3"), "end"}));
    // A run where every file succeeds shows no message at all.
    EXPECT_TRUE(script.messages.isEmpty());
}

// The script chooses its behaviour by the output's name: part exits 1 after writing, gone deletes
// its output, empty writes zero bytes, hollow copies a zero-frame WAV, cut copies only the first
// 1000 bytes of a 4410-frame WAV, and appears and spoilt put their own file at the output name.
// Any other name falls through and gets "finished".
TEST(EncoderRun, FailedRunsAndTakenOutputNamesAreToldAndLeaveNoOtherFile)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString encoder = program.dir.write(
        "lame", QStringLiteral("#!/bin/sh\nfor output; do :; done\ncase \"$output\" in\n"
                               "*/part.wav) echo partial > \"$output\"; exit 1;;\n"
                               "*/gone.wav) rm \"$output\"; exit 0;;\n"
                               "*/empty.wav) : > \"$output\"; exit 0;;\n"
                               "*/hollow.wav) cp '%1' \"$output\"; exit 0;;\n"
                               "*/cut.wav) head -c 1000 '%2' > \"$output\"; exit 0;;\n"
                               "*/appears.wav) echo mine > \"$output.new\"; mv \"$output.new\" \"$output\"; exit 0;;\n"
                               "*/spoilt.wav) echo mine > \"$output.new\"; mv \"$output.new\" \"$output\"; exit 1;;\n"
                               "esac\necho finished > \"$output\"\n")
                    .arg(program.dir.write("hollow.wav", sineWav(0)), program.dir.write("whole.wav", sineWav(4410)))
                    .toUtf8());
    QFile::setPermissions(encoder, QFile::permissions(encoder) | QFile::ExeOwner);
    const TempDir files;
    // taken.wav already holds the output name for taken.mp3, and busy.wav.temp sits where a
    // temporary beside busy.wav might go; both must come through unchanged.
    files.write("taken.wav", "the user's own");
    files.write("busy.wav.temp", "the user's own");
    // A dangling symbolic link still counts as a taken output name.
    QFile::link(files.filePath("nowhere"), files.filePath("link.wav"));
    QWidget owner;

    runLame(&owner, {"/in/part.mp3", "/in/taken.mp3", "/in/gone.mp3", "/in/link.mp3", "/in/good.mp3", "/in/empty.mp3",
                     "/in/hollow.mp3", "/in/cut.mp3", "/in/appears.mp3", "/in/spoilt.mp3", "/in/busy.mp3"},
            {"Decoding", "decode"}, [&](const QString& input) { return decodeCommand(input, files.path() + "/"); });

    // Per-file failures are reported one by one in input order, and a single message at the end
    // lists the files skipped for taken names. A file that turns up under its output name during a
    // run with exit 0 (appears) joins that list, while spoilt, which exited 1, is reported as a
    // failure.
    EXPECT_EQ(script.texts(), QStringList({"Cannot decode 'part.mp3'.", "Cannot decode 'gone.mp3'.",
                                           "Cannot decode 'empty.mp3'.", "Cannot decode 'hollow.mp3'.",
                                           "Cannot decode 'cut.mp3'.", "Cannot decode 'spoilt.mp3'.",
                                           "These files were not decoded, as the output folder already holds a file "
                                           "of their output's name:\n'taken.mp3'\n'link.mp3'\n'appears.mp3'"}));
    EXPECT_EQ(readAll(files.filePath("taken.wav")), "the user's own");
    EXPECT_EQ(readAll(files.filePath("busy.wav.temp")), "the user's own");
    // The files that appeared during the run keep the script's content "mine" and are not
    // overwritten or removed.
    EXPECT_EQ(readAll(files.filePath("appears.wav")) + readAll(files.filePath("spoilt.wav")), "mine\nmine\n");
    // Failed outputs (part, gone, empty, hollow, cut) leave nothing behind, and no temporary file
    // is left either.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files),
              QStringList({"appears.wav", "busy.wav", "busy.wav.temp", "good.wav", "spoilt.wav", "taken.wav"}));
}

// Ends the application's event loop while the first of three slow encodes is running, then checks
// that the encoder process keeps going by itself and no later file starts.
TEST(EncoderRun, TheProgramsEndCancelsTheRunAndTheRunningEncoderFinishesItsFile)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString log = program.dir.filePath("starts.log");
    writeSlowEncoder(program.dir, log, 2);
    const TempDir out;
    QWidget owner;

    // The poll is set up before exec; its timer only fires once the event loop below is running.
    onceEncoderStarted(log, [](TFormProgress*) { QCoreApplication::exit(); });
    // Queued with a zero delay so that runLame starts inside the event loop that exec begins.
    QTimer::singleShot(0, [&] {
        runLame(&owner, {"/in/a.wav", "/in/b.wav", "/in/c.wav"}, {"Encoding", "encode"},
                [&](const QString& input) { return encodeCommand(EncodeOptions(), input, out.path() + "/"); });
    });
    QCoreApplication::exec();

    // Nothing of the program runs any more: the finished file is the encoder's work alone.
    QElapsedTimer clock;
    clock.start();
    // The encoder is a separate process that is still running after exec returns, so its output is
    // polled, with up to 60 s allowed on a slow machine.
    while (readAll(out.filePath("a.mp3")) != "finished\n" && clock.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_EQ(readAll(out.filePath("a.mp3")), "finished\n");
    // One log line means only a.wav was ever started.
    EXPECT_EQ(readAll(log).count('\n'), 1);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList({"a.mp3"}));
    EXPECT_TRUE(script.messages.isEmpty());
}
