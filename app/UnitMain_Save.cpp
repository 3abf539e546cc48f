// Saving the active tag page into the selected files, the field locks, and the digits-only fields
// of the ID3v1 page.

#include "UnitMain.h"

#include "TagBatch.h"
#include "TagCommandRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

// A button whose field is written: every one for a single file, the locked ones for several.
bool chosen(const QToolButton* lock, bool multi)
{
    // With one file every field is written whatever its lock shows; with several, only the fields
    // whose lock button is checked are. For example, with two files selected and only the artist
    // lock down, only the artist is written.
    return !multi || lock->isChecked();
}

// Sets all eighteen lock buttons to one state: seven on the ID3v1 page and eleven on the ID3v2
// page. Lock all and unlock all both use it, and SaveTags reaches the unlock path after every
// save.
void setAllLocks(const TFormMain& form, bool down)
{
    for (QToolButton* lock : {form.sbtnTitleV1, form.sbtnArtistV1, form.sbtnAlbumV1, form.sbtnYearV1, form.sbtnTrackV1,
                              form.sbtnCommentV1, form.sbtnGenreV1, form.sbtnTitleV2, form.sbtnArtistV2,
                              form.sbtnAlbumV2, form.sbtnYearV2, form.sbtnTrackV2, form.sbtnCommentV2, form.sbtnGenreV2,
                              form.sbtnEncoderV2, form.sbtnUrlV2, form.sbtnComposerV2, form.sbtnOrigArtistV2})
        lock->setChecked(down);
}

// Called on each change of the ID3v1 year and track fields. Text that isDigitsOnly rejects is
// cleared entirely, not trimmed, so a field holding "19a" ends up empty.
void setDigitsOnly(QLineEdit* edit)
{
    if (!isDigitsOnly(edit->text()))
        edit->clear();
}

}  // namespace

void TFormMain::miSaveClick()
{
    // The progress window enables the other windows again however the save ends.
    SaveTags();
}

// Writes the active page into every selected file. runTagBatch calls saveV2 or saveV1 once per
// row. Afterwards the pages, lights and commands are refreshed, every lock is released, and the
// next row may be selected.
void TFormMain::SaveTags()
{
    const QList<int> selected = gridSelectedRows();
    if (selected.isEmpty())
        return;
    // multi decides two things: which fields count as chosen, and whether edits are compared with
    // the texts remembered for the shown file.
    const bool multi = selected.size() > 1;
    // Taken before the batch runs, so the next-row step starts from the row that was saved.
    const int firstIndex = selected.first();
    const bool pageV2 = activePage() == TagPage::V2;
    // The page texts are read once, so every file in the batch receives the same values.
    const std::vector<Id3v2PageField> pageFields = id3v2PageFields();
    // Set inside saveV2 and reported once after the whole batch, not once per file.
    bool skippedV22 = false;

    const auto saveV2 = [&](const TMpegFile& file) {
        // A v2.2 tag is left alone unless the conversion option is on. Because the file returns
        // Skipped, the batch neither restores its timestamp nor reloads it.
        if (file.ID3v2.Present && file.ID3v2.Version == 2 && !OptionConvertV22) {
            skippedV22 = true;
            return TagWork::Skipped;
        }
        // An empty optional from tagForWriting skips the file in the same way.
        std::optional<TID3v2> toWrite = tagForWriting(file.ID3v2, file.FileName);
        if (!toWrite)
            return TagWork::Skipped;
        TID3v2& tag = *toWrite;
        const bool shown = !multi && file.FileName == shownFile;
        for (size_t i = 0; i < pageFields.size(); ++i) {
            const Id3v2PageField& field = pageFields[i];
            // For the shown file, only fields edited since rememberShownPages are written; if only
            // the title was retyped, the other ten keep what the tag stored. shownId3v2Texts
            // follows the order of id3v2PageFields.
            const bool changed = !shown || field.text != shownId3v2Texts.value(qsizetype(i));
            // tagText points to a TID3v2 member, so this one assignment can set any of the eleven
            // fields.
            if (chosen(field.lock, multi) && changed)
                tag.*field.tagText = field.text;
        }
        WriteID3v2(tag, file.FileName);
        return TagWork::Done;
    };

    const Id3v1PageFields page = id3v1PageFields();
    Id3v1FieldChoice locked;
    locked.title = chosen(sbtnTitleV1, multi);
    locked.artist = chosen(sbtnArtistV1, multi);
    locked.album = chosen(sbtnAlbumV1, multi);
    locked.year = chosen(sbtnYearV1, multi);
    locked.comment = chosen(sbtnCommentV1, multi);
    locked.track = chosen(sbtnTrackV1, multi);
    locked.genre = chosen(sbtnGenreV1, multi);

    // Where the file has a block, the fields not written keep the bytes it stores.
    const auto saveV1 = [&](const TMpegFile& file) {
        const bool shown = !multi && file.FileName == shownFile;
        // Begins as an empty block. The stored block is read over it only when several files are
        // saved or when the file saved is the one shown.
        TID3v1 block = emptyId3v1Block();
        if (multi || shown)
            readStoredID3v1(file.FileName, block);
        // The shown file gets only the fields changed since they were displayed; every other file
        // gets the chosen fields from locked.
        placeId3v1Fields(block, page, shown ? changedId3v1Fields(shownId3v1Fields, page) : locked, !multi);
        WriteID3v1(block, file.FileName);
        return TagWork::Done;
    };

    TagBatch batch;
    batch.message = QStringLiteral("Saving tag of: ");
    batch.keepTimestamp = OptionKeepTimestamp;
    if (pageV2)
        runTagBatch(*this, batch, saveV2);
    else
        runTagBatch(*this, batch, saveV1);

    if (skippedV22)
        ui::showMessage(QStringLiteral("Modifying tags v2.2 is not supported. Remove the tag before saving."),
                        ui::Icon::Error);
    // Moves on only after a single-file save, and only if a row follows. Saving row 3 of 10
    // selects row 4; saving the last row stays put.
    if (!multi && firstIndex < static_cast<int>(FileList.size()) - 1 && OptionSelectNextRow)
        selectGridRow(firstIndex + 1);
    // Refills the page and lights from the reloaded file before the locks are released.
    PageControlTagChange();
    miUnlockAllClick();
    if (OptionFocusGrid)
        vtgrid->setFocus();
}

std::vector<TFormMain::Id3v2PageField> TFormMain::id3v2PageFields() const
{
    return {
        {sbtnTitleV2, EditTitleV2->text(), &TID3v2::Title},
        {sbtnArtistV2, EditArtistV2->text(), &TID3v2::Artist},
        {sbtnAlbumV2, EditAlbumV2->text(), &TID3v2::Album},
        {sbtnYearV2, EditYearV2->text(), &TID3v2::Year},
        {sbtnCommentV2, MemoCommentV2->toPlainText(), &TID3v2::Comment},
        {sbtnTrackV2, EditTrackV2->text(), &TID3v2::Track},
        {sbtnGenreV2, cbGenreV2->currentText(), &TID3v2::Genre},
        {sbtnEncoderV2, EditEncoderV2->text(), &TID3v2::Encoder},
        {sbtnUrlV2, EditUrlV2->text(), &TID3v2::Url},
        {sbtnComposerV2, EditComposerV2->text(), &TID3v2::Composer},
        {sbtnOrigArtistV2, EditOrigArtistV2->text(), &TID3v2::OrigArtist},
    };
}

Id3v1PageFields TFormMain::id3v1PageFields() const
{
    Id3v1PageFields page;
    page.title = EditTitleV1->text();
    page.artist = EditArtistV1->text();
    page.album = EditAlbumV1->text();
    page.year = EditYearV1->text();
    page.comment = EditCommentV1->text();
    page.track = EditTrackV1->text();
    page.genre = cbGenreV1->currentIndex() > 0 ? static_cast<quint8>(cbGenreV1->currentData().toInt()) : NoGenre;
    return page;
}

void TFormMain::rememberShownPages(const QString& fileName)
{
    shownFile = fileName;
    shownId3v1Fields = id3v1PageFields();
    shownId3v2Texts.clear();
    for (const Id3v2PageField& field : id3v2PageFields())
        shownId3v2Texts.append(field.text);
}

void TFormMain::miLockAllClick()
{
    setAllLocks(*this, true);
}

void TFormMain::miUnlockAllClick()
{
    setAllLocks(*this, false);
}

void TFormMain::EditTrackV1Change()
{
    setDigitsOnly(EditTrackV1);
}

void TFormMain::EditYearV1Change()
{
    setDigitsOnly(EditYearV1);
}
