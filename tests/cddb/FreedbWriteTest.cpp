/*
 * Checks what the CDDB dialog writes into real MPEG files after a scripted lookup. Each test opens
 * files through the fixture, shows the form, calls lookUpTitles, presses the write button, and
 * then reads the tags back from disk with ReadID3v2 and ReadID3v1. The progress log, the reload
 * count, the names passed to the player callback and the user-interface messages show how the run
 * went, including when it fails, is cancelled or is refused.
 */
#include "AudioFixtures.h"
#include "FreedbDialogFixture.h"
#include "PeerReader.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

struct WrittenTags {
    TID3v2 v2;
    qint32 v1Kind = NoID3v1;
    TID3v1 v1;
};

// Both tags are read from the file's current bytes on disk, not from the TMpegFile in memory.
WrittenTags tagsOf(const TMpegFile& file)
{
    WrittenTags tags;
    ReadID3v2(file.FileName, tags.v2);
    ReadID3v1(file.FileName, tags.v1Kind, tags.v1);
    return tags;
}

QStringList numberedTitles(int count)
{
    QStringList titles;
    for (int n = 1; n <= count; ++n)
        titles << QStringLiteral("Title %1").arg(n);
    return titles;
}

QList<QByteArray> plainFiles(int count)
{
    // Each file is the same tagless block of silent frames.
    return QList<QByteArray>(count, audioFile());
}

}  // namespace

TEST_F(FreedbDialog, TenFilesAndTwelveTracksWithBothOptionsGiveTrack03Of12)
{
    openFiles(plainFiles(10));
    leadingZero = true;
    addTotalTracks = true;
    showForm();
    lookUpTitles(numberedTitles(12));
    // With ten files and twelve tracks, exactly ten track rows start checked, one for each file.
    ASSERT_EQ(columnOf(*form, 0).count("1"), 10);
    form->btnWriteTagsClick();

    const WrittenTags third = tagsOf(*files[2]);
    EXPECT_TRUE(third.v2.Present);
    EXPECT_EQ(third.v2.MajorVersion, 3);
    // With both options on, track 3 of 12 is padded to two digits and carries the total, giving
    // 03/12.
    EXPECT_EQ(third.v2.Track, "03/12");
    EXPECT_EQ(third.v2.Title, "Title 3");
    EXPECT_EQ(third.v2.Artist, "Band");
    EXPECT_EQ(third.v2.Album, "Record");
    EXPECT_EQ(third.v2.Year, "2001");
    EXPECT_EQ(third.v2.Genre, "Rock");
    EXPECT_EQ(third.v1Kind, ID3v1_1);
    EXPECT_EQ(third.v1.track(), 3);
    EXPECT_EQ(id3v1Text(third.v1.Title, 30), "Title 3");
    // The Rock text genre also reaches the ID3v1 byte as its number in the genre list.
    EXPECT_EQ(third.v1.Genre, 17);
    EXPECT_EQ(tagsOf(*files[9]).v2.Track, "10/12");

    EXPECT_TRUE(progress.shown);
    // Both the maximum and the step count equal the number of files written.
    EXPECT_EQ(progress.maximum, 10);
    EXPECT_EQ(progress.steps, 10);
    EXPECT_EQ(progress.messages.at(2), "Saving tag of: file03.mp3");
    EXPECT_TRUE(progress.closed);
    EXPECT_FALSE(form->isVisible());
    // The main window is asked to reload once for the whole run, not once per file.
    EXPECT_EQ(reloads, 1);
}

TEST_F(FreedbDialog, RowsTwoAndFiveCheckedWithThreeFilesLeaveTheThirdUntouched)
{
    openFiles(plainFiles(3));
    showForm();
    lookUpTitles(numberedTitles(6));
    // After the right click and the two left clicks, rows 2 and 5 are the only checked rows.
    // Checked rows go to files in order, so the first file gets track 2 and the second gets track
    // 5.
    form->sgTracksMouseUp(Qt::RightButton, 0, 0);
    form->sgTracksMouseUp(Qt::LeftButton, 2, 0);
    form->sgTracksMouseUp(Qt::LeftButton, 5, 0);
    const QByteArray thirdBefore = readAll(files[2]->FileName);
    form->btnWriteTagsClick();

    EXPECT_EQ(tagsOf(*files[0]).v2.Title, "Title 2");
    // With both options off, the track is the bare number.
    EXPECT_EQ(tagsOf(*files[0]).v2.Track, "2");
    EXPECT_EQ(tagsOf(*files[0]).v1.track(), 2);
    EXPECT_EQ(tagsOf(*files[1]).v2.Title, "Title 5");
    EXPECT_EQ(tagsOf(*files[1]).v1.track(), 5);
    // With only two checked rows, the third file is never opened for writing and stays byte for
    // byte the same.
    EXPECT_EQ(readAll(files[2]->FileName), thirdBefore);
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(reloads, 1);
}

TEST_F(FreedbDialog, FileWithAVersion22TagIsConvertedKeepingEveryFrame)
{
    openFiles({audioFile(fixtures::version22Tag())});
    ASSERT_EQ(files[0]->ID3v2.Version, 2);
    const QStringList before = framesByPeer(files[0]->FileName, true);
    showForm();
    lookUpTitles({"New title"});
    form->btnWriteTagsClick();

    const WrittenTags tags = tagsOf(*files[0]);
    EXPECT_EQ(tags.v2.MajorVersion, 3);
    EXPECT_EQ(tags.v2.Title, "New title");
    const QStringList written = {"TIT2", "TPE1", "TALB", "TYER", "TRCK", "TCON"};
    // Apart from the six frames the write sets, the frames a separate reader finds must be the
    // same after the conversion to version 3.
    EXPECT_EQ(withoutFrames(framesByPeer(files[0]->FileName, true), written), withoutFrames(before, written));
}

TEST_F(FreedbDialog, Version22TagChangedSinceItWasReadLeavesItsFileAlone)
{
    openFiles({audioFile(fixtures::ID3v2TagBuilder(2).textFrame("TT2", "Old").padding(32).build())});
    const QByteArray theirs = audioFile(fixtures::ID3v2TagBuilder(2).textFrame("TT2", "Theirs").padding(32).build());
    // Replaces the file on disk after it was read, so the tag now differs from the one the dialog
    // holds.
    dir.write(QStringLiteral("file01.mp3"), theirs);
    showForm();
    lookUpTitles({"New title"});
    form->rdV2->setChecked(true);
    form->btnWriteTagsClick();

    EXPECT_EQ(readAll(files[0]->FileName), theirs);
    // The refused file is left exactly as the other writer left it, and the user is told to
    // refresh it.
    EXPECT_EQ(userInterface.texts(), QStringList({"'file01.mp3' changed since it was read; refresh it and save again."}));
}

TEST_F(FreedbDialog, TitleNamingItsArtistSetsThatArtist)
{
    openFiles(plainFiles(2));
    showForm();
    lookUpTitles({"Artist A / Song", "Plain"});
    form->btnWriteTagsClick();

    const WrittenTags first = tagsOf(*files[0]);
    EXPECT_EQ(first.v2.Artist, "Artist A");
    EXPECT_EQ(first.v2.Title, "Song");
    EXPECT_EQ(id3v1Text(first.v1.Artist, 30), "Artist A");
    EXPECT_EQ(id3v1Text(first.v1.Title, 30), "Song");
    // Only the track whose title names an artist gets its own artist; the other track keeps the
    // album artist from DTITLE.
    EXPECT_EQ(tagsOf(*files[1]).v2.Artist, "Band");
}

TEST_F(FreedbDialog, EditedFieldsAreWrittenAndAnUnknownGenreOnlyIntoID3v2)
{
    openFiles(plainFiles(1));
    showForm();
    lookUpTitles({"Song"});
    form->editAlbum->setText("Edited album");
    form->editGenre->setText("Space Polka");
    form->btnWriteTagsClick();

    const WrittenTags tags = tagsOf(*files[0]);
    EXPECT_EQ(tags.v2.Album, "Edited album");
    EXPECT_EQ(tags.v2.Genre, "Space Polka");
    EXPECT_EQ(id3v1Text(tags.v1.Album, 30), "Edited album");
    // A genre with no ID3v1 number is kept as text in ID3v2, while the ID3v1 byte gets 255.
    EXPECT_EQ(tags.v1.Genre, 255);
}

TEST_F(FreedbDialog, ExistingTagsKeepTheirOtherFields)
{
    const QByteArray v2 = fixtures::ID3v2TagBuilder(3)
                              .textFrame("TIT2", "Old")
                              .textFrame("TCOM", "Composer")
                              .padding(64)
                              .build();
    fixtures::ID3v1Fields v1;
    v1.title = "Old";
    v1.comment = "Kept comment";
    openFiles({audioFile(v2, fixtures::id3v1Block(v1))});
    showForm();
    lookUpTitles({"Song"});
    form->btnWriteTagsClick();

    const WrittenTags tags = tagsOf(*files[0]);
    EXPECT_EQ(tags.v2.Title, "Song");
    EXPECT_EQ(tags.v2.Composer, "Composer");
    // Only 28 comment bytes are compared, because in ID3v1.1 the last two bytes hold a zero and
    // the track number.
    EXPECT_EQ(id3v1Text(tags.v1.Comment, 28), "Kept comment");
    EXPECT_EQ(tags.v1.track(), 1);
}

TEST_F(FreedbDialog, ID3v1AloneLeavesTheFileWithoutID3v2)
{
    openFiles(plainFiles(1));
    showForm();
    lookUpTitles({"Song"});
    form->rdV1->setChecked(true);
    form->btnWriteTagsClick();

    const WrittenTags tags = tagsOf(*files[0]);
    // With only ID3v1 chosen, no ID3v2 tag is created for a file that had none.
    EXPECT_FALSE(tags.v2.Present);
    EXPECT_EQ(id3v1Text(tags.v1.Title, 30), "Song");
}

TEST_F(FreedbDialog, CancelLeavesTheLaterFilesUntouchedAndStillCloses)
{
    openFiles(plainFiles(3));
    showForm();
    lookUpTitles(numberedTitles(3));
    // Cancelled turns true once one file is done, so the run stops before the second file.
    progress.cancelAfterSteps = 1;
    const QByteArray secondBefore = readAll(files[1]->FileName);
    form->btnWriteTagsClick();

    EXPECT_EQ(tagsOf(*files[0]).v2.Title, "Title 1");
    EXPECT_EQ(readAll(files[1]->FileName), secondBefore);
    EXPECT_FALSE(form->isVisible());
    // Even a cancelled run hides the form and asks the main window to reload.
    EXPECT_EQ(reloads, 1);
}

TEST_F(FreedbDialog, PlayerIsStoppedBeforeEachFileIsWritten)
{
    openFiles(plainFiles(2));
    showForm();
    lookUpTitles({"A", "B"});
    form->btnWriteTagsClick();
    // The player is asked to stop each file once, in file order.
    EXPECT_EQ(stoppedFor, QStringList({files[0]->FileName, files[1]->FileName}));
}

TEST_F(FreedbDialog, FileWithoutID3v1GetsOneWithAnEmptyComment)
{
    openFiles(plainFiles(1));
    showForm();
    lookUpTitles({"Song"});
    form->btnWriteTagsClick();

    const WrittenTags tags = tagsOf(*files[0]);
    EXPECT_EQ(tags.v1Kind, ID3v1_1);
    // ID3v1.1 layout: 28 empty comment bytes, the zero marker, then track 1 in the last byte.
    EXPECT_EQ(QByteArray(tags.v1.Comment, 30), QByteArray(29, '\0') + '\x01');
}

TEST_F(FreedbDialog, FileWhoseWriteFailsIsToldAndTheNextStillWritten)
{
    openFiles({audioFile(), audioFile()});
    // A tag header cut short since the file was read.
    const QByteArray cut("ID3\x03\x00\x00", 6);
    // Six bytes of a version 3 header overwrite the first file after it was read.
    dir.write(QFileInfo(files[0]->FileName).fileName(), cut);
    showForm();
    lookUpTitles({"A", "B"});
    form->rdV2->setChecked(true);
    form->btnWriteTagsClick();

    EXPECT_EQ(readAll(files[0]->FileName), cut);
    EXPECT_EQ(tagsOf(*files[1]).v2.Title, "B");
    // The failed file still counts as a progress step, so the count matches the files attempted.
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(userInterface.texts(), QStringList({"'file01.mp3' changed since it was read; refresh it and save again."}));
    EXPECT_EQ(reloads, 1);
}

TEST_F(FreedbDialog, FileThePlayerWillNotLetGoOfIsToldAndTheNextKeepsItsOwnTrack)
{
    openFiles(plainFiles(3));
    // The fixture's StopPlayerOf raises for this file, and the form turns the exception text into
    // the message checked below.
    playerHolds = files[1]->FileName;
    const QByteArray before = readAll(playerHolds);
    showForm();
    lookUpTitles({"A", "B", "C"});
    form->btnWriteTagsClick();

    EXPECT_EQ(readAll(playerHolds), before);
    // The third file gets title C, not B, so skipping the held file does not shift later files
    // onto earlier tracks.
    EXPECT_EQ(tagsOf(*files[2]).v2.Title, "C");
    EXPECT_EQ(userInterface.texts(), QStringList({"'file02.mp3': the player holds it."}));
    EXPECT_EQ(progress.steps, 3);
}

TEST_F(FreedbDialog, FilesTheMainWindowDroppedMeanwhileAreStillWrittenAsLookedUp)
{
    openFiles(plainFiles(2));
    showForm();
    lookUpTitles({"A", "B"});
    const QStringList names{files[0]->FileName, files[1]->FileName};
    // A folder chosen in the tree just before the dialog opened replaces the main window's list.
    files.clear();
    form->btnWriteTagsClick();

    for (int i = 0; i < 2; ++i) {
        TID3v2 tag;
        ReadID3v2(names[i], tag);
        EXPECT_EQ(tag.Title, QStringList({"A", "B"}).at(i));
    }
}
