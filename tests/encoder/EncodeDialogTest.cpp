/*
 * Checks the WAV-to-MP3 encode dialog: captions, hints and list items, its starting settings, how
 * each widget maps to an encoder switch, output folder checks, a real encode, failures to start
 * the encoder, Cancel, and browsing for a folder. Settings reach the command line through
 * encodeOptions, encodeCommand and lameParameters. Runs use a ScriptedUserInterface for messages
 * and file answers, and ProgramFolderForTest chooses the real encoder, none, or a slow script
 * written by writeSlowEncoder, whose log records each start.
 */
#include "EncoderTestSupport.h"
#include "ScriptedUserInterface.h"
#include "UnitBrowseFolder.h"
#include "UnitEncode.h"
#include "UnitProgressForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The first folder starts the output edit, and the second is where the file dialog opens.
const EncoderFolderSource folders = [] { return EncoderFolders{QStringLiteral("/enc/"), QStringLiteral("/open/")}; };

QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

}  // namespace

TEST(EncodeDialog, ComponentsCarryTheirCaptionsHintsAndItems)
{
    const TFormEncode form(folders);
    EXPECT_EQ(form.windowTitle(), "Encode WAV files to MP3");
    EXPECT_EQ(form.gbBitrate->title(), "Bitrate (kbit/sec)");
    const QStringList bitrates = {"32", "40", "48", "56", "64", "80", "96", "112", "128", "160", "192", "224", "256", "320"};
    EXPECT_EQ(items(form.cbBitrate), bitrates);
    EXPECT_EQ(items(form.cbVbrMinBitrate), bitrates);
    // Both lists are read-only, so only the bitrates shown can be chosen.
    EXPECT_FALSE(form.cbBitrate->isEditable());
    EXPECT_FALSE(form.cbVbrMinBitrate->isEditable());
    EXPECT_EQ(form.cbBitrate->toolTip(), "128=normal, 192=recommended, 256=high quality");
    EXPECT_EQ(form.cbVbrMinBitrate->toolTip(), "MINIMUM variable bitrate allowed");

    struct Button {
        const QAbstractButton* button;
        const char* caption;
        const char* hint;
    };
    const Button buttons[] = {
        {form.rdConstant, "Constant", "Use a fixed bitrate"},
        {form.rdVariable, "Variable", "Use a variable bitrate (VBR)"},
        {form.rdStereo, "Stereo", "Recommended for bitrate of 192 or better"},
        {form.rdJoint, "Joint Stereo", "Recommended for bitrate lower than 192"},
        {form.rdDual, "Dual Stereo", ""},
        {form.rdMono, "Mono", ""},
        {form.rdQualNormal, "Normal", "Normal quality, for VBR files it means average quality of 4 (default)"},
        {form.rdQualHigh, "High", "Requires more time to encode, for VBR files high quality means best quality possible (0)"},
        {form.cbCopyright, "Copyright", "Include a copyright indicator"},
        {form.cbOriginal, "Original", "Include original (not a copy) indicator"},
        {form.cbCRC, "CRC", "Include error protection in each frame (cyclic redundancy check)"},
        {form.sbtnBrowse, "Browse", "Specify the folder where encoded files will be saved"},
        {form.btnEncode, "Encode ...", ""},
        {form.btnClose, "Close", ""},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.hint) << b.caption;
    }
    EXPECT_EQ(form.gbOutput->title(), "Output Folder");
    EXPECT_EQ(form.gbMode->title(), "Mode");
    EXPECT_EQ(form.gbQuality->title(), "Quality");
    EXPECT_EQ(form.gbOptions->title(), "Options");
    EXPECT_TRUE(form.sbtnBrowse->autoRaise());
}

TEST(EncodeDialog, StartsWithTheRecommendedSettingsAndTheEncodeFolder)
{
    const TFormEncode form(folders);
    EXPECT_EQ(form.cbBitrate->currentText(), "192");
    EXPECT_TRUE(form.rdConstant->isChecked());
    EXPECT_EQ(form.cbVbrMinBitrate->currentText(), "64");
    EXPECT_EQ(form.EditOutput->text(), "/enc/");
    EXPECT_TRUE(form.rdStereo->isChecked());
    EXPECT_TRUE(form.rdQualHigh->isChecked());
    EXPECT_FALSE(form.cbCopyright->isChecked());
    EXPECT_FALSE(form.cbOriginal->isChecked());
    EXPECT_FALSE(form.cbCRC->isChecked());
    // The defaults give constant 192 kbit/s, the -h high-quality switch, stereo mode s, and -o
    // because Original is unchecked. Both paths are quoted, and the output takes the input's base
    // name with .mp3 in the output folder.
    EXPECT_EQ(lameParameters(encodeCommand(form.encodeOptions(), "/in/a.wav", "/out/")),
              R"(-b 192 -h -m s -o "/in/a.wav" "/out/a.mp3")");
}

TEST(EncodeDialog, WidgetsChooseTheSwitches)
{
    TFormEncode form(folders);
    const auto switches = [&] {
        // Cuts off the quoted paths: the 10 characters of "/i/s.wav", a blank and the 10
        // characters of "/o/s.mp3" make 21, leaving only the switches and their trailing blank.
        return lameParameters(encodeCommand(form.encodeOptions(), "/i/s.wav", "/o/")).chopped(21);
    };
    form.rdVariable->setChecked(true);
    form.rdQualNormal->setChecked(true);
    // In variable mode the minimum bitrate goes to -b, and normal quality gives -V 4 with no -h.
    EXPECT_EQ(switches(), "-b 64 -V 4 -m s -o ");
    form.rdQualHigh->setChecked(true);
    EXPECT_EQ(switches(), "-b 64 -h -V 0 -m s -o ");
    form.cbVbrMinBitrate->setCurrentIndex(0);
    form.rdJoint->setChecked(true);
    form.cbOriginal->setChecked(true);
    // Index 0 is 32. Checking Original removes -o, so -o appears only while Original is unchecked.
    EXPECT_EQ(switches(), "-b 32 -h -V 0 -m j ");
    form.rdConstant->setChecked(true);
    form.cbBitrate->setCurrentIndex(13);
    form.rdDual->setChecked(true);
    form.cbCopyright->setChecked(true);
    form.cbCRC->setChecked(true);
    EXPECT_EQ(switches(), "-b 320 -h -m d -c -p ");
    form.rdMono->setChecked(true);
    form.cbOriginal->setChecked(false);
    // Mono gives mode m, and unchecking Original brings -o back between -c and -p.
    EXPECT_EQ(switches(), "-b 320 -h -m m -c -o -p ");
}

TEST(EncodeDialog, MissingOutputFolderIsReportedAndNothingIsAsked)
{
    ScriptedUserInterface script;
    TFormEncode form(folders);
    // Both an empty edit and a folder that does not exist must be refused before any file is asked
    // for.
    for (const QString& folder : {QString(), QStringLiteral("/no/such/folder")}) {
        form.EditOutput->setText(folder);
        form.btnEncode->click();
    }
    EXPECT_EQ(script.texts(), QStringList({"Output folder does not exist.", "Output folder does not exist."}));
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Error);
    EXPECT_TRUE(script.fileRequests.isEmpty());
}

TEST(EncodeDialog, OutputFolderGetsItsSlashAndTheFileDialogOpensInTheOpenFolder)
{
    ScriptedUserInterface script;
    const TempDir out;
    TFormEncode form(folders);
    form.EditOutput->setText(out.path());
    form.btnEncode->click();

    // The trailing slash is added to the edit itself, so it stays after the encode.
    EXPECT_EQ(form.EditOutput->text(), out.path() + "/");
    ASSERT_EQ(script.fileRequests.size(), 1);
    EXPECT_EQ(script.fileRequests[0].title, "Open WAV files to encode");
    EXPECT_EQ(script.fileRequests[0].filter, "WAV Audio Files (*.wav)");
    EXPECT_EQ(script.fileRequests[0].initialFolder, "/open/");
    EXPECT_TRUE(script.fileRequests[0].multiSelect);
    EXPECT_TRUE(script.messages.isEmpty());
}

TEST(EncodeDialog, RealEncoderEncodesAWavFileWhosePathHoldsBlanksAndQuotes)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::Lame);
    const TempDir files;
    // A name with a blank and double quotes checks that the command line keeps each path as one
    // argument.
    const QString wav = files.write(R"(my music/tone "one".wav)", sineWav(44100));
    files.write("out/keep", {});
    TFormEncode form(folders);
    form.EditOutput->setText(files.filePath("out"));
    script.fileAnswers.push_back({{wav}, 0});
    form.btnEncode->click();

    EXPECT_TRUE(script.messages.isEmpty()) << script.texts().join('\n').toStdString();
    const QByteArray mp3 = readAll(files.filePath(R"(out/tone "one".mp3)"));
    // One second at 192 kbit/s is 24000 bytes of frames, plus the encoder's header frame and padding.
    EXPECT_GE(mp3.size(), 24000);
    EXPECT_LT(mp3.size(), 24000 + 4 * 627);
    ASSERT_GE(mp3.size(), 2);
    EXPECT_EQ(static_cast<uchar>(mp3[0]), 0xFF);
    EXPECT_EQ(static_cast<uchar>(mp3[1]), 0xFB);   // MPEG-1 Layer III without CRC
    // No progress window is left showing after the run.
    EXPECT_EQ(shownProgressWindow(), nullptr);
}

TEST(EncodeDialog, EncoderThatCannotStartIsReportedForEachFile)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    // A text file named lame in the program folder cannot be started, so every file fails.
    program.dir.write("lame", "not a program");
    const TempDir files;
    const QString first = files.write("a.wav", sineWav(100));
    const QString second = files.write("b.wav", sineWav(100));
    TFormEncode form(folders);
    form.EditOutput->setText(files.path());
    script.fileAnswers.push_back({{first, second}, 0});
    form.btnEncode->click();

    // The first failure does not stop the loop; each of the two files reports its own error.
    EXPECT_EQ(script.texts(), QStringList({"Error executing LAME.EXE!", "Error executing LAME.EXE!"}));
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Error);
}

TEST(EncodeDialog, CancelEndsTheWaitAndStartsNoFurtherFile)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString log = program.dir.filePath("starts.log");
    // Far longer than the test takes even on a busy machine, so only a wait for the encoder reaches
    // the bound below.
    writeSlowEncoder(program.dir, log, 300);
    const TempDir files;
    const QString first = files.write("a.wav", sineWav(100));
    const QString second = files.write("b.wav", sineWav(100));
    TFormEncode form(folders);
    form.EditOutput->setText(files.path());
    script.fileAnswers.push_back({{first, second}, 0});

    ProgressSeen seen;
    onceEncoderStarted(log, [&](TFormProgress* progress) {
        seen = {progress->windowTitle(), progress->lbMsg->text()};
        QTest::mouseClick(progress->btnCancel, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    form.btnEncode->click();

    // The run must end well before the slow encoder would finish, so Cancel has to stop the wait
    // itself.
    EXPECT_LT(clock.elapsed(), 120000);
    EXPECT_EQ(seen.caption, "Encoding...1/2");
    EXPECT_EQ(seen.message, "Encoding 'a.wav'.");
    const QStringList starts = QString::fromUtf8(readAll(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(starts.size(), 1);
    // Only the first file was started, with its paths left unquoted in the log.
    EXPECT_EQ(starts[0], QStringLiteral("-b 192 -h -m s -o %1 %2/a.mp3").arg(first, files.path()));
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(shownProgressWindow(), nullptr);
}

TEST(EncodeDialog, AnEncoderLeftByCancelFinishesItsFileAfterTheDialogIsGone)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString log = program.dir.filePath("starts.log");
    writeSlowEncoder(program.dir, log, 3);
    const TempDir files;
    const QString output = files.filePath("a.mp3");
    script.fileAnswers.push_back({{files.write("a.wav", sineWav(100))}, 0});
    {
        TFormEncode form(folders);
        form.EditOutput->setText(files.path());
        onceEncoderStarted(log, [](TFormProgress* progress) { progress->btnCancel->click(); });
        form.btnEncode->click();
        // When the click returns, the cancelled encoder has not finished its output yet.
        ASSERT_NE(readAll(output), "finished\n");
    }
    // The form is gone, yet the encoder's output appears later, so Cancel and closing the dialog
    // leave the started process running to its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(output) && readAll(output) == "finished\n"; }, 60000));
}

TEST(EncodeDialog, CloseAndEscapeHideTheDialog)
{
    TFormEncode form(folders);
    form.show();
    form.btnClose->click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(EncodeDialog, ProgressWindowTakesCancelWhileTheDialogIsModal)
{
    ScriptedUserInterface script;
    const ProgramFolderForTest program(ProgramFolderForTest::Encoder::None);
    const QString log = program.dir.filePath("starts.log");
    writeSlowEncoder(program.dir, log, 20);
    const TempDir files;
    TFormEncode form(folders);
    form.EditOutput->setText(files.path());
    script.fileAnswers.push_back({{files.write("a.wav", sineWav(100)), files.write("b.wav", sineWav(100))}, 0});

    bool cancelReached = false;
    // Runs once exec's loop has started, so the encode happens while the form is modal; reject
    // then ends exec after the encode returns.
    QTimer::singleShot(0, [&] { form.btnEncode->click(); form.reject(); });
    onceEncoderStarted(log, [&](TFormProgress* progress) {
        // Through the window system, where a modal dialog blocks the windows it does not own.
        QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {},
                          progress->btnCancel->mapTo(progress, progress->btnCancel->rect().center()));
        // Shows whether the click through the window system reached Cancel even with the dialog
        // modal.
        cancelReached = progress->Cancelled;
        // The fallback click keeps the run from waiting on the second file when the first click
        // did not arrive.
        if (!cancelReached)
            progress->btnCancel->click();
    });
    form.exec();

    EXPECT_TRUE(cancelReached);
    // A single newline in the log means only one encoder start.
    EXPECT_EQ(QString::fromUtf8(readAll(log)).count('\n'), 1);
}

TEST(EncodeDialog, BrowsingStartsAtTheEncodeFolderAndFillsTheEdit)
{
    const TempDir encodeFolder;
    TFormEncode form([&] { return EncoderFolders{encodeFolder.path(), QStringLiteral("/open/")}; });
    // The typed text is ignored; browsing starts from the encode folder the source returns.
    form.EditOutput->setText(QStringLiteral("/typed/elsewhere/"));

    QString message;
    QString startFolder;
    bool subfoldersShown = true;
    // Fires inside the browse dialog's modal loop that the click below starts, then closes it with
    // OK.
    QTimer::singleShot(0, [&] {
        auto* browse = qobject_cast<TFormBrowseFolder*>(QApplication::activeModalWidget());
        ASSERT_NE(browse, nullptr);
        message = browse->lblMsg->text();
        startFolder = browse->GetFolder();
        subfoldersShown = browse->chkSubfolders->isVisibleTo(browse);
        browse->btnOk->click();
    });
    form.sbtnBrowse->click();

    EXPECT_EQ(message, "Select a folder to open.");
    EXPECT_FALSE(subfoldersShown);
    EXPECT_EQ(startFolder, encodeFolder.path());
    // The subfolders box stays hidden, and the chosen folder is written into the edit without a
    // trailing slash.
    EXPECT_EQ(form.EditOutput->text(), encodeFolder.path());
}
