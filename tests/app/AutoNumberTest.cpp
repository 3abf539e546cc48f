/*
 * Tests of the auto-number command: the question it asks first, numbering of the selected rows in
 * grid order with an optional leading zero and total, the ID3v1 track byte, skipping v2.2 tags,
 * file dates, cancelling and the progress text. Each test opens files through the fixture, built
 * from a v2.3 tag, a v1 block, both or neither. It then calls the menu or toolbar handler and
 * checks the bytes on disk or the tags read back from disk. Every v2 tag is built with track "99",
 * so a file the command left alone shows that value.
 */
#include "TagCommandsFixture.h"

namespace {

using AutoNumber = TagCommandsTest;
using fixtures::ID3v2TagBuilder;

// The track "99" marks a file that was not numbered, since the command never writes that value in
// these tests.
QByteArray v2(const QString& title)
{
    return ID3v2TagBuilder(3).textFrame("TIT2", title).textFrame("TRCK", "99").build();
}

// Each file is read again from disk instead of taken from the form, so the checks see what was
// actually written; a file with no v2 tag gives an empty track.
QStringList tracks(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) {
        TMpegFile file;
        file.ReadFromFile(path);
        result.append(file.ID3v2.Track);
    }
    return result;
}

}  // namespace

// Answering No to the one question must leave the file byte for byte as it was.
TEST_F(AutoNumber, AsksFirstAndNoNumbersNothing)
{
    const QStringList paths = open({{v2("a"), {}}});
    const QByteArray before = readAll(paths[0]);
    script.answers = {ui::Answer::No};
    selectRows({0});
    form.miAutoNumberClick();
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Automatically save track number for selected file(s)?");
    EXPECT_EQ(readAll(paths[0]), before);
}

// The question comes even when no row is selected, and here it comes from the toolbar button.
TEST_F(AutoNumber, TheQuestionIsAskedEvenWithoutSelection)
{
    open({{v2("a"), {}}});
    form.vtgrid->selectionModel()->clearSelection();
    form.ToolBtnAutoNbClick();
    EXPECT_EQ(script.texts(), QStringList{"Automatically save track number for selected file(s)?"});
}

// With 12 files, both options give two-digit numbers over the total: "01/12" up to "12/12". The
// title is checked to show that only the track changes.
TEST_F(AutoNumber, TwelveFilesWithLeadingZeroAndTotal)
{
    QList<QPair<QByteArray, QByteArray>> tags;
    for (int i = 0; i < 12; ++i)
        tags.append({v2(QString::number(i)), {}});
    const QStringList paths = open(tags);
    form.OptionLeadingZero = true;
    form.OptionAddTotalTracks = true;
    showPage(form.TabSheetV2);
    form.miSelectAllClick();
    form.miAutoNumberClick();
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected.append(QStringLiteral("%1/12").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(tracks(paths), expected);
    EXPECT_EQ(reread(paths[0]).ID3v2.Title, "0");
}

TEST_F(AutoNumber, OptionsShapeTheTrackText)
{
    // The middle file has no tag at all yet is expected to get number 2 of 3, so the command
    // writes a tag where there was none. Each case numbers the same files again over the previous
    // run.
    const QStringList paths = open({{v2("a"), {}}, {{}, {}}, {v2("c"), {}}});
    showPage(form.TabSheetV2);
    const QList<std::tuple<bool, bool, QStringList>> cases = {
        {true, true, {"01/03", "02/03", "03/03"}},
        {false, true, {"1/3", "2/3", "3/3"}},
        {true, false, {"01", "02", "03"}},
        {false, false, {"1", "2", "3"}},
    };
    for (const auto& [leadingZero, total, expected] : cases) {
        form.OptionLeadingZero = leadingZero;
        form.OptionAddTotalTracks = total;
        form.miSelectAllClick();
        form.miAutoNumberClick();
        EXPECT_EQ(tracks(paths), expected);
    }
}

// Rows are selected in the order 3, 0, 2, yet the numbers follow the grid order: row 0 gets 1, row
// 2 gets 2 and row 3 gets 3. The unselected row 1 keeps "99".
TEST_F(AutoNumber, NumbersFollowTheGridOrderOfTheSelectedRowsOnly)
{
    const QStringList paths = open({{v2("a"), {}}, {v2("b"), {}}, {v2("c"), {}}, {v2("d"), {}}});
    form.OptionLeadingZero = false;
    form.OptionAddTotalTracks = false;
    showPage(form.TabSheetV2);
    QItemSelectionModel* selection = form.vtgrid->selectionModel();
    selection->clearSelection();
    selection->select(form.vtgridModel->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(form.vtgridModel->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(form.vtgridModel->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.miAutoNumberClick();
    EXPECT_EQ(tracks(paths), QStringList({"1", "99", "2", "3"}));
}

// On the v1 page only the track byte at offset 126 is written, with byte 125 zeroed before it,
// which turns the first block into v1.1. A file without a block gets a new one: "TAG", 123 zero
// bytes, the track and 0xff. The fourth file shows that stray bytes inside a field are kept.
TEST_F(AutoNumber, Id3v1PageWritesTheTrackByteAndKeepsEverythingElse)
{
    QByteArray afterItsEnd = v1("four");
    // The title starts at offset 3 after "TAG", so this byte lies inside the title field, after
    // the zero that ends "four".
    afterItsEnd[3 + 10] = 'x';   // a title's byte past its first zero
    const QStringList paths =
        open({{{}, v1("one", "a", 0, 17)}, {{}, {}}, {{}, v1("three", "c", 8, 3)}, {{}, afterItsEnd}});
    const QByteArray before0 = lastBlock(paths[0]);
    const QByteArray before2 = lastBlock(paths[2]);
    showPage(form.TabSheetV1);
    form.miSelectAllClick();
    form.miAutoNumberClick();
    EXPECT_EQ(lastBlock(paths[0]), before0.left(125) + '\0' + '\x01' + before0.right(1));
    EXPECT_EQ(lastBlock(paths[1]), QByteArray("TAG") + QByteArray(123, '\0') + '\x02' + '\xff');
    EXPECT_EQ(lastBlock(paths[2]), before2.left(126) + '\x03' + before2.right(1));
    EXPECT_EQ(lastBlock(paths[3]), afterItsEnd.left(126) + '\x04' + afterItsEnd.right(1));
    EXPECT_EQ(reread(paths[0]).ID3v1Kind, ID3v1_1);
}

// The track byte takes the number modulo 256. The file at index 255 is number 256 and gets 0, and
// the last file is number 300, which gives 300 - 256 = 44.
TEST_F(AutoNumber, ThreeHundredthFileGetsTrackByte44)
{
    const QByteArray audio = readAll(writeAudio(dir, "model.mp3", {}, v1("t")));
    QStringList paths;
    for (int i = 0; i < 300; ++i)
        paths.append(dir.write(QStringLiteral("many/%1.mp3").arg(i, 3, 10, QLatin1Char('0')), audio));
    form.OpenFiles(paths, false);
    showPage(form.TabSheetV1);
    form.miSelectAllClick();
    form.miAutoNumberClick();
    EXPECT_EQ(quint8(lastBlock(paths[0]).at(126)), 1);
    EXPECT_EQ(quint8(lastBlock(paths[255]).at(126)), 0);
    EXPECT_EQ(quint8(lastBlock(paths[299]).at(126)), 44);
}

// Even with conversion switched on, the v2.2 file is left unchanged and reported with an error
// after the question. It still takes number 2, so the third file gets 3.
TEST_F(AutoNumber, AVersion22FileIsReportedAtOnceAndKeepsItsPosition)
{
    const QByteArray tag22 = ID3v2TagBuilder(2).textFrame("TT2", "Old").build();
    const QStringList paths = open({{v2("a"), {}}, {tag22, {}}, {v2("c"), {}}});
    const QByteArray before = readAll(paths[1]);
    form.OptionLeadingZero = false;
    form.OptionAddTotalTracks = false;
    form.OptionConvertV22 = true;
    showPage(form.TabSheetV2);
    form.miSelectAllClick();
    form.miAutoNumberClick();
    EXPECT_EQ(reread(paths[0]).ID3v2.Track, "1");
    EXPECT_EQ(readAll(paths[1]), before);
    EXPECT_EQ(reread(paths[2]).ID3v2.Track, "3");
    ASSERT_EQ(script.messages.size(), 2);
    EXPECT_EQ(script.messages[1].text, "Modifiying tags v2.2 is not supported. Remove the tag first.");
    EXPECT_EQ(script.messages[1].icon, ui::Icon::Error);
}

// Numbering sets a new file date even when the keep-timestamp option is on; the form reloads the
// file first so it sees the old date.
TEST_F(AutoNumber, NumberedFilesGetANewDateEvenWithKeepTimestamp)
{
    const QStringList paths = open({{v2("a"), {}}});
    const TFileDate old = 1'000'000'000'000'000'000LL;
    SetFileDate(paths[0], old);
    form.ReloadFile(0);
    form.OptionKeepTimestamp = true;
    showPage(form.TabSheetV2);
    selectRows({0});
    form.miAutoNumberClick();
    TFileDate date = -1;
    ASSERT_TRUE(GetFileDate(paths[0], date));
    EXPECT_NE(date, old);
}

// Cancelling at the first progress wait stops the command after the first file, so the other two
// keep "99".
TEST_F(AutoNumber, CancelAfterTheFirstFileLeavesTheOthers)
{
    const QStringList paths = open({{v2("a"), {}}, {v2("b"), {}}, {v2("c"), {}}});
    form.OptionAddTotalTracks = false;
    form.OptionLeadingZero = false;
    showPage(form.TabSheetV2);
    form.miSelectAllClick();
    cancelAtFirstWait();
    form.miAutoNumberClick();
    EXPECT_EQ(tracks(paths), QStringList({"1", "99", "99"}));
}

TEST_F(AutoNumber, TheProgressWindowNamesTheFileBeingNumbered)
{
    open({{v2("a"), {}}});
    selectRows({0});
    recordMessageAtFirstWait();
    form.miAutoNumberClick();
    // The fixture names the first opened file "001.mp3", as the numbered paths elsewhere show.
    EXPECT_EQ(progressMessage, "Auto number track of: 001.mp3");
}
