/*
 * Saves tag edits from the main form to audio files on disk and checks the result byte by byte.
 * Each test opens files through the inherited fixture, which writes audio with a given ID3v2 and
 * ID3v1 block. The test then picks a tab page, selects grid rows, fills fields, presses locks and
 * calls the save command. Results are read back with readAll, lastBlock or reread, and messages
 * come from script. The locks decide which fields reach other files when several rows are
 * selected: an unlocked field is saved only for a single file. The tests also cover refusals and
 * interruptions (changed files, version 2.2 tags, a replaced list, cancel) and the row, focus and
 * date handling after a save.
 */
#include "PeerReader.h"
#include "TagCommandsFixture.h"
#include "../tags/FakeDisk.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

using fixtures::ID3v2TagBuilder;

class SaveTags : public TagCommandsTest {
protected:
    // Selects the combo entry whose text is name, so tests pick genres by name rather than by
    // index.
    void setGenreV1(const QString& name) { form.cbGenreV1->setCurrentIndex(form.GenreIndexOf(name)); }

    // All eighteen lock buttons: the seven ID3v1 ones first, then the eleven ID3v2 ones, in the
    // same order as the caption and hint lists of the first test.
    QList<QToolButton*> locks() const
    {
        return {form.sbtnTitleV1, form.sbtnArtistV1, form.sbtnAlbumV1, form.sbtnCommentV1, form.sbtnTrackV1,
                form.sbtnYearV1, form.sbtnGenreV1, form.sbtnTitleV2, form.sbtnArtistV2, form.sbtnAlbumV2,
                form.sbtnCommentV2, form.sbtnTrackV2, form.sbtnYearV2, form.sbtnGenreV2, form.sbtnEncoderV2,
                form.sbtnUrlV2, form.sbtnComposerV2, form.sbtnOrigArtistV2};
    }

    // True if any of the eighteen locks is pressed; tests use it to check that a save releases
    // every lock.
    bool anyLocked() const
    {
        for (const QToolButton* lock : locks()) {
            if (lock->isChecked())
                return true;
        }
        return false;
    }
};

// A version 2.3 tag with a title frame, an artist frame and 64 bytes of padding. The padding gives
// room for edits to fit without moving the audio.
QByteArray v2(const QString& title, const QString& artist = "Artist")
{
    return ID3v2TagBuilder(3).textFrame("TIT2", title).textFrame("TPE1", artist).padding(64).build();
}

}  // namespace

TEST_F(SaveTags, LockButtonsCarryTheirCaptionsAndHints)
{
    const QStringList captions = {"Title", "Artist", "Album", "Comment", "Track", "Year", "Genre", "Title", "Artist",
                                  "Album", "Comment", "Track", "Year", "Genre", "Encoder", "URL", "Composer",
                                  "Orig. Artist"};
    const QStringList fields = {"title", "artist", "album", "comment", "track", "year", "genre", "title", "artist",
                                "album", "comment", "track", "year", "genre", "software/hardware encoder", "URL",
                                "composer", "original artist"};
    const QList<QToolButton*> buttons = locks();
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        // Each hint names its field in words that can differ from the caption, for example
        // "software/hardware encoder" for "Encoder".
        EXPECT_EQ(buttons[i]->toolTip(), QStringLiteral("Use this %1 for all selected files").arg(fields[i]));
        EXPECT_TRUE(buttons[i]->isCheckable());
        EXPECT_FALSE(buttons[i]->isChecked());
    }
}

TEST_F(SaveTags, LockAllAndUnlockAllPressAndReleaseEveryLock)
{
    form.miLockAllClick();
    for (const QToolButton* lock : locks())
        EXPECT_TRUE(lock->isChecked());
    form.miUnlockAllClick();
    EXPECT_FALSE(anyLocked());
}

TEST_F(SaveTags, TrackAndYearOfTheId3v1PageHoldDigitsOnly)
{
    form.EditYearV1->setText("2004-05-06");
    // A text with a non-digit is refused as a whole, leaving the field empty.
    EXPECT_EQ(form.EditYearV1->text(), "");
    form.EditTrackV1->setText("123");
    EXPECT_EQ(form.EditTrackV1->text(), "123");
    form.EditTrackV1->clear();
    QTest::keyClicks(form.EditTrackV1, "1");
    EXPECT_EQ(form.EditTrackV1->text(), "1");
    // Typing a letter after "1" empties the field rather than only rejecting the key.
    QTest::keyClicks(form.EditTrackV1, "a");
    EXPECT_EQ(form.EditTrackV1->text(), "");
}

TEST_F(SaveTags, SingleFileOnTheId3v1PageWritesEveryFieldByteByByte)
{
    const QStringList paths = open({{{}, {}}});
    const qint64 audioSize = readAll(paths[0]).size();
    showPage(form.TabSheetV1);
    selectRows({0});
    form.sbtnTitleV1->setChecked(true);   // a lock has no effect on one file
    form.EditTitleV1->setText("  Title ");
    form.EditArtistV1->setText("Artist");
    form.EditAlbumV1->setText("Album");
    form.EditYearV1->setText("2004");
    form.EditCommentV1->setText("Comment");
    form.EditTrackV1->setText("7");
    setGenreV1("Rock");
    form.miSaveClick();

    fixtures::ID3v1Fields expected;
    expected.title = "Title";
    expected.artist = "Artist";
    expected.album = "Album";
    expected.year = "2004";
    expected.comment = "Comment";
    expected.track = 7;
    expected.genre = 17;
    // A file without a tag grows by exactly one 128-byte ID3v1 block, added after the audio.
    EXPECT_EQ(readAll(paths[0]).size(), audioSize + 128);
    EXPECT_EQ(lastBlock(paths[0]), fixtures::id3v1Block(expected));
    // A non-zero track makes the block version 1.1.
    EXPECT_EQ(form.FileList[0]->ID3v1Kind, ID3v1_1);
    // A save releases every lock and enables the form again.
    EXPECT_FALSE(anyLocked());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(SaveTags, TrackTextDecidesBetweenVersion10And11)
{
    const QStringList paths = open({{{}, v1("t")}});
    showPage(form.TabSheetV1);
    const QList<QPair<QString, int>> cases = {{"", ID3v1_0}, {"0", ID3v1_0}, {"7", ID3v1_1}};
    for (const auto& [track, kind] : cases) {
        selectRows({0});
        form.EditTrackV1->setText(track);
        form.miSaveClick();
        // Byte 126 holds the track. "" and "0" both give 0, which leaves the block as version 1.0;
        // "7" gives 7 and version 1.1.
        EXPECT_EQ(lastBlock(paths[0]).at(126), track.toInt()) << track.toStdString();
        EXPECT_EQ(reread(paths[0]).ID3v1Kind, kind) << track.toStdString();
    }
}

TEST_F(SaveTags, TheEmptyGenreItemGivesGenreByte255)
{
    const QStringList paths = open({{{}, v1("t", "a", 1, 17)}});
    showPage(form.TabSheetV1);
    selectRows({0});
    // Index 0 is the empty genre entry; it is stored as 255 rather than as a genre number.
    form.cbGenreV1->setCurrentIndex(0);
    form.miSaveClick();
    EXPECT_EQ(quint8(lastBlock(paths[0]).at(127)), 255);
}

TEST_F(SaveTags, ATwentyNineCharacterCommentLeavesRoomForTheTrack)
{
    const QStringList paths = open({{{}, v1("t", "a", 0, 255, QByteArray(29, 'c'))}});
    showPage(form.TabSheetV1);
    selectRows({0});
    EXPECT_EQ(form.EditCommentV1->text(), QString(29, 'c'));
    form.EditTrackV1->setText("5");
    form.miSaveClick();
    // Bytes 97 to 126 hold the comment and the track. With a track of 5, the 29-character comment
    // is cut to 28 characters so that byte 125 can be zero and byte 126 can be 5.
    EXPECT_EQ(lastBlock(paths[0]).mid(97, 30), QByteArray(28, 'c') + '\0' + '\x05');
    EXPECT_EQ(reread(paths[0]).ID3v1Kind, ID3v1_1);
}

TEST_F(SaveTags, GenreOnlyMultipleSaveChangesOnlyByte127AndASingleSaveOnlyTheChangedFields)
{
    // The third block is ID3v1.0 with a comment of 30 characters, whose last one is byte 126.
    const QStringList paths = open({{v2("One"), v1("one", "a", 3, 1)}, {{}, v1("two", "b", 9, 255)},
                                    {{}, v1("three", "c", 0, 255, QByteArray(30, 'c'))}});
    QList<QByteArray> expected;
    for (const QString& path : paths) {
        expected.append(readAll(path));
        // The expected result of the genre-only save: each file as it was, with only its last
        // byte, the genre, set to 17 for "Rock".
        expected.back().back() = 17;
    }
    showPage(form.TabSheetV1);
    selectRows({0, 1, 2});
    // The title is not locked, so this text must not reach any of the three files.
    form.EditTitleV1->setText("not saved");
    form.sbtnGenreV1->setChecked(true);
    setGenreV1("Rock");
    form.miSaveClick();
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(readAll(paths[i]), expected[i]) << i;
    EXPECT_FALSE(anyLocked());

    // A save of that one file writes the fields the user changed as into an empty block, and
    // keeps the others as the file stores them.
    selectRows({2});
    form.EditTitleV1->setText("3");
    setGenreV1("Pop");
    form.miSaveClick();
    // The block starts 128 bytes before the end and its title 3 bytes later, so size - 125 is the
    // title's first byte. The new title "3" fills those 30 bytes, padded with zeros.
    expected[2].replace(expected[2].size() - 125, 30, QByteArray("3").leftJustified(30, '\0'));
    // Genre 13 is "Pop". The year, comment and track keep their bytes because they were not
    // changed, so the 30-character comment survives.
    expected[2].back() = 13;
    EXPECT_EQ(readAll(paths[2]), expected[2]);
}

TEST_F(SaveTags, ALockedThirtyCharacterTitleLeavesTheArtistIntact)
{
    const QStringList paths = open({{{}, v1("one", "First Artist")}, {{}, v1("two", "Second Artist", 4)}});
    const QByteArray before0 = lastBlock(paths[0]);
    const QByteArray before1 = lastBlock(paths[1]);
    showPage(form.TabSheetV1);
    selectRows({0, 1});
    form.sbtnTitleV1->setChecked(true);
    form.EditTitleV1->setText(QString(30, 'T'));
    form.miSaveClick();
    // A 30-character title fills bytes 3 to 32 with no closing zero, and the artist from byte 33
    // on keeps its bytes in both files.
    EXPECT_EQ(lastBlock(paths[0]), before0.left(3) + QByteArray(30, 'T') + before0.mid(33));
    EXPECT_EQ(lastBlock(paths[1]), before1.left(3) + QByteArray(30, 'T') + before1.mid(33));
}

TEST_F(SaveTags, MultipleSaveWithoutLocksGivesAFileWithoutTagAnEmptyOne)
{
    const QStringList paths = open({{{}, v1("one", "a", 3, 1)}, {{}, {}}});
    const QByteArray before0 = readAll(paths[0]);
    showPage(form.TabSheetV1);
    selectRows({0, 1});
    form.miSaveClick();
    // With no locks pressed, a file that already has a block is left byte for byte.
    EXPECT_EQ(readAll(paths[0]), before0);
    // A file without a block gets an empty one: "TAG", 124 zero bytes and genre 255.
    EXPECT_EQ(lastBlock(paths[1]), QByteArray("TAG") + QByteArray(124, '\0') + '\xff');
}

TEST_F(SaveTags, MultipleSaveOnTheId3v2PageGivesAFileWithoutTagANewVersion23Tag)
{
    const QStringList paths = open({{v2("One", "Own Artist"), {}}, {{}, {}}});
    showPage(form.TabSheetV2);
    selectRows({0, 1});
    form.sbtnAlbumV2->setChecked(true);
    form.EditAlbumV2->setText("Album");
    // Not locked, so the first file keeps its own artist and the second gets none.
    form.EditArtistV2->setText("not saved");
    form.miSaveClick();
    const TMpegFile first = reread(paths[0]);
    EXPECT_EQ(first.ID3v2.Title, "One");
    EXPECT_EQ(first.ID3v2.Artist, "Own Artist");
    EXPECT_EQ(first.ID3v2.Album, "Album");
    const TMpegFile second = reread(paths[1]);
    EXPECT_TRUE(second.HasID3v2);
    // A file without an ID3v2 tag gets a new version 2.3 tag holding only the locked album.
    EXPECT_EQ(second.ID3v2.MajorVersion, 3);
    EXPECT_EQ(second.ID3v2.Album, "Album");
    EXPECT_EQ(second.ID3v2.Title, "");
}

TEST_F(SaveTags, SingleFileOnTheId3v2PageWritesEveryField)
{
    // The old URL and composer frames must be replaced, not added next to, by the new values.
    const QByteArray own = ID3v2TagBuilder(3)
                               .textFrame("TIT2", "Old Title")
                               .textFrame("TCOM", "Old Composer")
                               .urlFrame("", "http://old.invalid/")
                               .padding(64)
                               .build();
    const QStringList paths = open({{own, {}}});
    showPage(form.TabSheetV2);
    selectRows({0});
    form.EditTitleV2->setText("Title");
    form.EditArtistV2->setText("Artist");
    form.EditAlbumV2->setText("Album");
    form.EditYearV2->setText("2004");
    form.MemoCommentV2->setPlainText("Comment");
    form.EditTrackV2->setText("3/12");
    form.cbGenreV2->setCurrentText("Jazz");
    form.EditEncoderV2->setText("Encoder");
    form.EditUrlV2->setText("http://new.invalid/");
    form.EditComposerV2->setText("Composer");
    form.EditOrigArtistV2->setText("Orig Artist");
    form.miSaveClick();
    const TID3v2 tag = reread(paths[0]).ID3v2;
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Album, "Album");
    EXPECT_EQ(tag.Year, "2004");
    EXPECT_EQ(tag.Comment, "Comment");
    EXPECT_EQ(tag.Track, "3/12");
    EXPECT_EQ(tag.Genre, "Jazz");
    EXPECT_EQ(tag.Encoder, "Encoder");
    EXPECT_EQ(tag.Url, "http://new.invalid/");
    EXPECT_EQ(tag.Composer, "Composer");
    EXPECT_EQ(tag.OrigArtist, "Orig Artist");
}

TEST_F(SaveTags, FieldsTheUserDidNotChangeKeepTheirStoredForm)
{
    // A version 2.4 tag with frames in forms the form does not produce itself: UTF-8 text, several
    // zero-separated values, genre references and a comment with CR LF, a no-break space and a
    // line separator. The test checks that every frame except the title comes back as stored.
    const QByteArray own = ID3v2TagBuilder(4)
                               .textFrame("TIT2", "Song", 3)
                               .frame("TPE1", QByteArray("\3Artist A\0Artist B", 18))
                               .frame("TCON", QByteArray("\0(17)(6)Grunge", 14))
                               .frame("TCOM", QByteArray("\3One\0Two", 8))
                               .commentFrame("eng", "", QString::fromUtf8("a\r\nb\u00A0c\u2028d"), 1)
                               .padding(100)
                               .build();
    const QStringList paths = open({{own, {}}});
    const QStringList before = framesByPeer(paths[0]);
    showPage(form.TabSheetV2);
    selectRows({0});
    // A filled field shows the start of its text: the user adds to its end.
    QTest::keyClick(form.EditTitleV2, Qt::Key_End);
    QTest::keyClicks(form.EditTitleV2, " two");
    form.ToolBtnSave->click();

    EXPECT_EQ(reread(paths[0]).ID3v2.Title, "Song two");
    // Frames are compared as listed by the peer reader, so even encodings and separators must
    // match.
    EXPECT_EQ(withoutFrames(framesByPeer(paths[0]), {"TIT2"}), withoutFrames(before, {"TIT2"}));
}

TEST_F(SaveTags, TextsOutsideLatin1RoundTripOnTheId3v2Page)
{
    const QStringList paths = open({{{}, {}}});
    showPage(form.TabSheetV2);
    selectRows({0});
    const QString title = QString::fromUtf8("Привет, мир");
    const QString artist = QString::fromUtf8("日本語のアーティスト");
    const QString comment = QString::fromUtf8("Ελληνικά\nzweite Zeile 🎵");
    const QString composer = QString::fromUtf8("Dvořák");
    form.EditTitleV2->setText(title);
    form.EditArtistV2->setText(artist);
    form.MemoCommentV2->setPlainText(comment);
    form.EditComposerV2->setText(composer);
    form.cbGenreV2->setCurrentText(QString::fromUtf8("Музыка"));
    form.miSaveClick();
    const TMpegFile file = reread(paths[0]);
    EXPECT_EQ(file.ID3v2.Title, title);
    EXPECT_EQ(file.ID3v2.Artist, artist);
    EXPECT_EQ(file.ID3v2.Comment, comment);
    EXPECT_EQ(file.ID3v2.Composer, composer);
    EXPECT_EQ(file.ID3v2.Genre, QString::fromUtf8("Музыка"));
}

TEST_F(SaveTags, TextsOutsideLatin1BecomeQuestionMarksOnTheId3v1PageAndStayInTheirField)
{
    const QStringList paths = open({{{}, v1("Old Title Long Enough", "Artist", 2)}, {{}, v1("x", "y", 3)}});
    const QByteArray before = lastBlock(paths[0]);
    showPage(form.TabSheetV1);
    selectRows({0, 1});
    form.sbtnTitleV1->setChecked(true);
    form.EditTitleV1->setText(QString::fromUtf8("Привет é"));
    form.miSaveClick();
    QByteArray expected = before;
    // Each Cyrillic letter becomes "?", the space stays, and "é" becomes its Latin-1 byte 0xE9.
    // That gives eight bytes plus one closing zero over bytes 3 to 11. Bytes 12 on keep the rest
    // of the old, longer title.
    expected.replace(3, 9, QByteArray("?????? \xe9") + '\0');
    EXPECT_EQ(lastBlock(paths[0]), expected);
    // The title reads back up to the first zero, so the old bytes past it stay hidden.
    EXPECT_EQ(reread(paths[0]).ID3v1.Title, QByteArray("?????? \xe9"));
}

TEST_F(SaveTags, AVersion22FileIsSkippedAndReportedOnceAfterTheLoop)
{
    const QByteArray tag22 = ID3v2TagBuilder(2).textFrame("TT2", "Old").padding(16).build();
    const QStringList paths = open({{v2("One"), {}}, {tag22, {}}, {tag22, {}}});
    const QByteArray before1 = readAll(paths[1]);
    const QByteArray before2 = readAll(paths[2]);
    // With conversion off, a version 2.2 tag cannot be saved.
    form.OptionConvertV22 = false;
    showPage(form.TabSheetV2);
    selectRows({0, 1, 2});
    form.sbtnTitleV2->setChecked(true);
    form.EditTitleV2->setText("New");
    form.miSaveClick();
    EXPECT_EQ(reread(paths[0]).ID3v2.Title, "New");
    EXPECT_EQ(readAll(paths[1]), before1);
    EXPECT_EQ(readAll(paths[2]), before2);
    // Two files are skipped, but only one message is shown, after every file has been handled.
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Modifying tags v2.2 is not supported. Remove the tag before saving.");
    EXPECT_EQ(script.messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(script.messages[0].buttons, ui::Buttons::Ok);
}

// A 2.2 tag is saved as a 2.3 tag holding every frame, each in its 2.3 form. One whose frame 2.3
// has no form for is left alone, and said so.
TEST_F(SaveTags, ConvertingAVersion22FileKeepsEveryFrame)
{
    // CRM is a version 2.2 frame with no version 2.3 form, so this file cannot be converted.
    const QByteArray crm = ID3v2TagBuilder(2).textFrame("TT2", "Old").frame("CRM", "owner\0data").build();
    const QStringList paths = open({{v2("One"), {}}, {fixtures::version22Tag(), {}}, {crm, {}}});
    // Frames are listed with the version 2.2 tag read as converted, so they compare with the
    // frames of the version 2.3 tag written later.
    const QStringList before = framesByPeer(paths[1], true);
    const QByteArray unconverted = readAll(paths[2]);
    form.OptionConvertV22 = true;
    showPage(form.TabSheetV2);
    selectRows({0, 1, 2});
    form.sbtnAlbumV2->setChecked(true);
    form.EditAlbumV2->setText("New album");
    form.miSaveClick();
    const TMpegFile converted = reread(paths[1]);
    EXPECT_EQ(converted.ID3v2.MajorVersion, 3);
    EXPECT_EQ(converted.ID3v2.Album, "New album");
    EXPECT_EQ(converted.ID3v2.Title, "Title");
    EXPECT_EQ(withoutFrames(framesByPeer(paths[1], true), {"TALB"}), withoutFrames(before, {"TALB"}));
    // The file that could not be converted is left byte for byte and named in the only message.
    EXPECT_EQ(readAll(paths[2]), unconverted);
    EXPECT_EQ(script.texts(), QStringList{"Cannot convert tag v2.2 of '003.mp3' to v2.3: its frame 'CRM' has no v2.3 form."});
}

TEST_F(SaveTags, AFileWhoseWriteFailsIsSkippedAndTheOthersAreSaved)
{
    const QStringList paths = open({{v2("one"), {}}, {v2("two"), {}}, {v2("three"), {}}});
    // A tag header cut short since the file was read.
    const QByteArray cut("ID3\x03\x00\x00", 6);
    // Overwrites the second file on disk after it was read, so its stored state no longer matches
    // the file.
    dir.write(QFileInfo(paths[1]).fileName(), cut);
    showPage(form.TabSheetV2);
    selectRows({0, 1, 2});
    form.sbtnAlbumV2->setChecked(true);
    form.EditAlbumV2->setText("Saved");
    form.miSaveClick();
    EXPECT_EQ(reread(paths[0]).ID3v2.Album, "Saved");
    // The changed file is not written over: it still holds just the six bytes written above.
    EXPECT_EQ(readAll(paths[1]), cut);
    EXPECT_EQ(reread(paths[2]).ID3v2.Album, "Saved");
    EXPECT_EQ(script.texts(), QStringList{"'002.mp3' changed since it was read; refresh it and save again."});
    // A failed file does not stop the loop or leave the form disabled.
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(SaveTags, AListReplacedDuringTheFirstWaitEndsTheSave)
{
    const QStringList paths = open({{{}, v1("one")}, {{}, v1("two")}, {{}, v1("three")}});
    QStringList others;
    for (const char* name : {"other/x.mp3", "other/y.mp3", "other/z.mp3"})
        others.append(writeAudio(dir, QString::fromLatin1(name), {}, v1("other")));
    const QByteArray before = readAll(paths[1]);
    QList<QByteArray> othersBefore;
    for (const QString& path : others)
        othersBefore.append(readAll(path));
    showPage(form.TabSheetV1);
    selectRows({0, 1, 2});
    form.sbtnAlbumV1->setChecked(true);
    form.EditAlbumV1->setText("Saved");
    // As the folder tree does when a change reaches it.
    QTimer::singleShot(0, [&] {
        form.FileList.clear();
        form.RebuildGrid();
        form.ClearFileInfo();
        form.OpenFiles(others, false);
    });
    form.miSaveClick();
    EXPECT_EQ(reread(paths[0]).ID3v1.Album, QByteArray("Saved"));
    // The save ends once the list is replaced: the second old file is untouched and none of the
    // new files is written with the locked album.
    EXPECT_EQ(readAll(paths[1]), before);
    for (int i = 0; i < others.size(); ++i)
        EXPECT_EQ(readAll(others[i]), othersBefore[i]) << i;
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(SaveTags, CancelAfterTheFirstOfThreeFilesSavesOnlyThatOne)
{
    const QStringList paths = open({{{}, v1("one")}, {{}, v1("two")}, {{}, v1("three")}});
    const QByteArray before1 = readAll(paths[1]);
    const QByteArray before2 = readAll(paths[2]);
    showPage(form.TabSheetV1);
    selectRows({0, 1, 2});
    form.sbtnAlbumV1->setChecked(true);
    form.EditAlbumV1->setText("Saved");
    // The fixture's hook cancels the save at its first wait, which comes after the first file is
    // written.
    cancelAtFirstWait();
    form.miSaveClick();
    EXPECT_EQ(reread(paths[0]).ID3v1.Album, QByteArray("Saved"));
    EXPECT_EQ(readAll(paths[1]), before1);
    EXPECT_EQ(readAll(paths[2]), before2);
    // Cancelling still releases the locks and enables the form again.
    EXPECT_FALSE(anyLocked());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(SaveTags, ASingleSaveMovesToTheNextRowExceptOnTheLast)
{
    open({{{}, v1("one")}, {{}, v1("two")}, {{}, v1("three")}});
    form.OptionSelectNextRow = true;
    showPage(form.TabSheetV1);
    selectRows({0});
    form.miSaveClick();
    // After the save the next row is both selected and focused, and its fields are shown.
    EXPECT_EQ(form.gridSelectedRows(), QList<int>{1});
    EXPECT_EQ(form.gridFocusedRow(), 1);
    EXPECT_EQ(form.EditTitleV1->text(), "two");

    selectRows({2});
    form.miSaveClick();
    // On the last row there is no next row, so the selection stays on it.
    EXPECT_EQ(form.gridSelectedRows(), QList<int>{2});

    form.OptionSelectNextRow = false;
    selectRows({0});
    form.miSaveClick();
    EXPECT_EQ(form.gridSelectedRows(), QList<int>{0});
}

TEST_F(SaveTags, KeepTimestampPutsTheFileDateBack)
{
    const QStringList paths = open({{{}, v1("one")}, {{}, v1("two")}});
    // Compared exactly below, so the whole value, down to its last digits, must come back.
    const TFileDate old = 1'000'000'000'123'456'789LL;
    SetFileDate(paths[0], old);
    SetFileDate(paths[1], old);
    showPage(form.TabSheetV1);
    form.OptionKeepTimestamp = true;
    selectRows({0});
    form.EditTitleV1->setText("kept");
    form.miSaveClick();
    TFileDate date = -1;
    ASSERT_TRUE(GetFileDate(paths[0], date));
    EXPECT_EQ(date, old);

    form.OptionKeepTimestamp = false;
    selectRows({1});
    form.miSaveClick();
    ASSERT_TRUE(GetFileDate(paths[1], date));
    // Without the option the save leaves the file with a new date.
    EXPECT_NE(date, old);
}

TEST_F(SaveTags, AFileChangedByAnotherProgramIsNotSavedOverAndSavesAgainOnceRefreshed)
{
    const QStringList paths = open({{v2("One"), {}}});
    TFileDate date = -1;
    ASSERT_TRUE(GetFileDate(paths[0], date));
    // Another program adds a frame into the padding and keeps the file's date.
    const QByteArray theirs = ID3v2TagBuilder(3).textFrame("TIT2", "One").textFrame("TPE1", "Artist")
                                  .textFrame("TPE2", "Band").padding(64 - 15).build();
    QByteArray changed = readAll(paths[0]);
    changed.replace(0, theirs.size(), theirs);
    dir.write(QFileInfo(paths[0]).fileName(), changed);
    // The date is set back, so the file's date cannot reveal the change; the save must notice it
    // some other way.
    ASSERT_TRUE(SetFileDate(paths[0], date));
    form.OptionKeepTimestamp = true;
    showPage(form.TabSheetV2);
    selectRows({0});
    form.EditTitleV2->setText("Mine");
    form.miSaveClick();
    // The save is refused and the other program's bytes stay as they are.
    EXPECT_EQ(readAll(paths[0]), changed);
    EXPECT_EQ(script.texts(), QStringList({"'001.mp3' changed since it was read; refresh it and save again."}));

    // The row was read again after the refusal, and again after each save and its restored date.
    for (const char* title : {"Mine", "Mine again"}) {
        script.messages.clear();
        selectRows({0});
        form.EditTitleV2->setText(title);
        form.miSaveClick();
        EXPECT_TRUE(script.messages.isEmpty()) << script.texts().join(' ').toStdString();
        const TID3v2 tag = reread(paths[0]).ID3v2;
        EXPECT_EQ(tag.Title, title);
        // Three frames: the title plus the other program's artist and band frames, all kept
        // through both saves.
        EXPECT_EQ(tag.Frames->size(), 3u);
        // Everything after the tag, audio and any trailing bytes, is unchanged by the two saves.
        EXPECT_EQ(readAll(paths[0]).right(changed.size() - theirs.size()), changed.mid(theirs.size()));
    }
}

TEST_F(SaveTags, NothingSelectedSavesNothing)
{
    const QStringList paths = open({{{}, v1("one")}});
    const QByteArray before = readAll(paths[0]);
    // Clears the grid's selection, so the save has no rows even with a lock pressed.
    form.vtgrid->selectionModel()->clearSelection();
    form.sbtnTitleV1->setChecked(true);
    form.miSaveClick();
    EXPECT_EQ(readAll(paths[0]), before);
}

TEST_F(SaveTags, TheProgressWindowNamesTheFileBeingSaved)
{
    open({{{}, v1("one")}});
    selectRows({0});
    // The fixture's hook keeps the progress window's text at the first wait in progressMessage.
    recordMessageAtFirstWait();
    form.miSaveClick();
    EXPECT_EQ(progressMessage, "Saving tag of: 001.mp3");
}

TEST_F(SaveTags, FocusGridPutsTheFocusOnTheGridAfterTheSave)
{
    open({{{}, v1("one")}});
    form.show();
    // Focus only moves between widgets of an active window, so the form is shown and activated
    // first.
    QApplication::setActiveWindow(&form);
    selectRows({0});
    form.EditTitleV1->setFocus();
    ASSERT_EQ(form.focusWidget(), form.EditTitleV1);
    form.OptionFocusGrid = true;
    form.miSaveClick();
    EXPECT_EQ(form.focusWidget(), form.vtgrid);
}
