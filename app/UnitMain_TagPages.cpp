// The tag pages, the tag-version lights, the MPEG information panel and the state of the commands.

#include "UnitMain.h"

#include "TagCommandRules.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

// Runs on a page switch and after a save. vtgridChange(-1) refills the pages only for a single
// selection, and the commands are re-evaluated because whether a tag can be removed depends on the
// active page.
void TFormMain::PageControlTagChange()
{
    vtgridChange(-1);
    UpdateCommands();
    const QList<int> selected = gridSelectedRows();
    // With several rows selected, the lights keep whatever they last showed.
    if (selected.isEmpty())
        SetTagLights(false, false, false, false, false);
    else if (selected.size() == 1)
        ShowTagLights(*FileList[static_cast<std::size_t>(selected.first())]);
    vtgridModel->repaint();
}

// Empties the ten information labels and then both tag pages.
void TFormMain::ClearFileInfo()
{
    for (QLabel* label : {lbFileSize, lbLength, lbFileMode, lbFileFrequency, lbFileBitrate, lbFileVersion, lbFileLayer,
                          lbFileCopyright, lbFileCRC, lbVbr})
        label->clear();
    clearId3v1Page();
    clearId3v2Page();
}

void TFormMain::clearId3v1Page()
{
    for (QLineEdit* edit : {EditTitleV1, EditArtistV1, EditAlbumV1, EditYearV1, EditTrackV1, EditCommentV1})
        edit->clear();
    cbGenreV1->setCurrentIndex(0);
}

void TFormMain::clearId3v2Page()
{
    clearId3v2FieldsOfId3v1();
    // Together with clearEditText, this leaves the genre box with no item chosen and no text.
    cbGenreV2->setCurrentIndex(-1);
    cbGenreV2->clearEditText();
    for (QLineEdit* edit : {EditEncoderV2, EditUrlV2, EditComposerV2, EditOrigArtistV2})
        edit->clear();
}

// Clears the ID3v2 fields whose names match ID3v1 ones: title, artist, album, year, track and
// comment. Genre is left to clearId3v2Page.
void TFormMain::clearId3v2FieldsOfId3v1()
{
    for (QLineEdit* edit : {EditTitleV2, EditArtistV2, EditAlbumV2, EditYearV2, EditTrackV2})
        edit->clear();
    MemoCommentV2->clear();
}

// Turns a genre name into a position in the ID3v1 genre box by comparing each item's data with the
// genre byte. If GenreByteOf gave 17 and item 18 carried 17, the result would be 18. The result is
// -1 when the name has no byte or no item carries it.
int TFormMain::GenreIndexOf(const QString& Name) const
{
    const quint8 number = GenreByteOf(Name);
    if (number == NoGenre)
        return -1;
    // Position 0 is the empty entry, which carries 0 too.
    for (int position = 1; position < cbGenreV1->count(); ++position) {
        if (cbGenreV1->itemData(position).toInt() == number)
            return position;
    }
    return -1;
}

// Only the green picture's visibility changes. The red picture at the same index in redLights is
// not toggled but gets the same accessible name, so the indices 0 to 4 must follow the order v1.0,
// v1.1, v2.2, v2.3, v2.4.
void TFormMain::SetTagLights(bool V10, bool V11, bool V22, bool V23, bool V24)
{
    // A screen reader reads the light's state in its caption, and in its pictures, which it would
    // otherwise find nameless beside the caption.
    const auto light = [this](std::size_t row, QLabel* green, QLabel* caption, const QString& version, bool on) {
        green->setVisible(on);
        const QString state = version + (on ? QStringLiteral(": present") : QStringLiteral(": absent"));
        for (QLabel* named : {caption, green, redLights[row]})
            named->setAccessibleName(state);
    };
    light(0, ImgLightGreenV10, lbTagV10, QStringLiteral("ID3v1.0"), V10);
    light(1, ImgLightGreenV11, lbTagV11, QStringLiteral("ID3v1.1"), V11);
    light(2, imgLightGreenV22, lbTagV22, QStringLiteral("ID3v2.2"), V22);
    light(3, ImgLightGreenV23, lbTagV23, QStringLiteral("ID3v2.3"), V23);
    light(4, ImgLightGreenV24, lbTagV24, QStringLiteral("ID3v2.4"), V24);
}

void TFormMain::ShowTagLights(const TMpegFile& File)
{
    // A file without an ID3v2 tag counts as major version 0, which lights none of the three v2
    // lights. A v2.3 tag gives 3 and lights only the v2.3 light.
    const int major = File.HasID3v2 ? File.ID3v2.MajorVersion : 0;
    // ID3v1Kind turns on at most one of the two v1 lights.
    SetTagLights(File.ID3v1Kind == ID3v1_0, File.ID3v1Kind == ID3v1_1, major == 2, major == 3, major == 4);
}

// A file that is invalid or can no longer be read empties every label instead of leaving the
// previous file's values.
void TFormMain::ShowMpegInfo(const QString& Path)
{
    TMpegFileInfo info;
    try {
        GetMpegFileInfo(Path, info);
    } catch (const std::exception&) {
        // A file that can no longer be read has no information to show.
        info.Valid = false;
    }
    lbFileSize->setText(info.Valid ? info.FileSize : QString());
    lbFileBitrate->setText(info.Valid ? info.Bitrate : QString());
    lbLength->setText(info.Valid ? info.Duration : QString());
    lbVbr->setText(info.Valid ? info.VBR : QString());
    lbFileVersion->setText(info.Valid ? info.Version : QString());
    lbFileLayer->setText(info.Valid ? info.Layer : QString());
    lbFileMode->setText(info.Valid ? info.ChannelMode : QString());
    lbFileFrequency->setText(info.Valid ? info.SampleRate : QString());
    lbFileCRC->setText(info.Valid ? info.CRC : QString());
    lbFileCopyright->setText(info.Valid ? info.Copyright : QString());
}

void TFormMain::UpdateCommands()
{
    // The lookup entries depend only on whether any file is loaded; every other command depends on
    // the selection.
    const bool anyFile = !FileList.empty();
    miFreedb->setEnabled(anyFile);
    ToolBtnFreedb->setEnabled(anyFile);

    const QList<int> selected = gridSelectedRows();
    if (!selected.isEmpty()) {
        for (QAction* item : {miClose, miCloseAll, miCopyTags->menuAction(), miSave, miRename, miFreedb, miRemoveTag,
                              miMoveUp, miMoveDown, miClearAllTags, miCopyAllTags, miPasteAllTags, miLockAll, miSwap,
                              miCapitalizeFields, miAutoNumber, miUnlockAll, miSelectAll, miSavePlaylist})
            item->setEnabled(true);
        for (QToolButton* button : {ToolBtnClose, ToolBtnSave, ToolBtnRename, ToolBtnFreedb, ToolBtnRemove, ToolBtnMoveUp,
                                    ToolBtnMoveDown, ToolBtnPlaylistSave, ToolBtnSwap, ToolBtnCapitalize, ToolBtnAutoNb,
                                    ToolBtnSelectAll, ToolBtnPlay})
            button->setEnabled(true);
        // With exactly one file, Remove needs a tag on the active page. On the ID3v1 page, a file
        // with only an ID3v2 tag disables it. With several files, Remove stays enabled.
        if (selected.size() == 1) {
            const TMpegFile& file = *FileList[static_cast<std::size_t>(selected.first())];
            const bool hasPageTag = activePage() == TagPage::V1 ? file.HasID3v1 : file.HasID3v2;
            if (!hasPageTag) {
                miRemoveTag->setEnabled(false);
                ToolBtnRemove->setEnabled(false);
            }
        }
        return;
    }
    // With nothing selected, close all, select all, the play button and the lookup entries keep
    // their current state; only the commands listed here are disabled.
    for (QAction* item : {miClose, miCopyTags->menuAction(), miSave, miRename, miRemoveTag, miMoveUp, miMoveDown,
                          miClearAllTags, miCopyAllTags, miPasteAllTags, miLockAll, miUnlockAll, miSwap,
                          miCapitalizeFields, miAutoNumber, miSavePlaylist})
        item->setEnabled(false);
    for (QToolButton* button : {ToolBtnClose, ToolBtnSave, ToolBtnRename, ToolBtnRemove, ToolBtnMoveUp, ToolBtnMoveDown,
                                ToolBtnPlaylistSave, ToolBtnSwap, ToolBtnCapitalize, ToolBtnAutoNb})
        button->setEnabled(false);
}

// Each of the three menu handlers only recomputes which commands are enabled.
void TFormMain::menuFileClick()
{
    UpdateCommands();
}

void TFormMain::menuEditClick()
{
    UpdateCommands();
}

void TFormMain::menuFieldsClick()
{
    UpdateCommands();
}

TagPage TFormMain::activePage() const
{
    // Any tab other than the ID3v2 sheet counts as the ID3v1 page.
    return PageControlTag->currentWidget() == TabSheetV2 ? TagPage::V2 : TagPage::V1;
}
