#include "AlbumTrackTags.h"
#include "UnitGetAlbumFreedb.h"
#include "UnitUtilities.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <deque>
#include <optional>

void TFormFreedb::btnWriteTagsClick()
{
    const std::unique_ptr<TFreedbProgress> progress = FHost.NewProgress();
    progress->SetupProgress(0, 0, static_cast<qint32>(FHost.Files.size()), 1, true);
    progress->ShowProgress();

    // Checked tracks go to the files in order, one each.
    std::deque<int> checkedRows;
    for (int row = 1; row < RowCount(); ++row) {
        if (Cell(0, row) == QLatin1String("1"))
            checkedRows.push_back(row);
    }
    const int total = RowCount() - 1;

    for (const TMpegFile& file : FHost.Files) {
        if (progress->Cancelled())
            break;
        const QString name = file.FileName;
        // Taken first: a file that fails does not pass its track on to the next file.
        const std::optional<int> row = checkedRows.empty() ? std::nullopt : std::optional(checkedRows.front());
        if (row)
            checkedRows.pop_front();

        // A file that fails is told, and the others still get their tracks.
        try {
            if (FHost.StopPlayerOf)
                FHost.StopPlayerOf(name);
            if (!row)
                break;
            progress->ShowMessage(QStringLiteral("Saving tag of: ") + QFileInfo(name).fileName());
            const TrackArtistTitle track = SplitTrackTitle(Cell(2, *row), editArtist->text());
            if (rdV2->isChecked() || rdBoth->isChecked()) {
                // A file whose 2.2 tag cannot be converted is left as it is, the conversion having
                // said why.
                std::optional<TID3v2> toWrite = tagForWriting(file.ID3v2, name);
                if (!toWrite) {
                    progress->StepIt();
                    continue;
                }
                TID3v2& work = *toWrite;
                work.Artist = track.Artist;
                work.Album = editAlbum->text();
                work.Year = editYear->text();
                work.Genre = editGenre->text();
                work.Track = TrackText(Cell(1, *row), total, FHost.OptionLeadingZero, FHost.OptionAddTotalTracks);
                work.Title = track.Title;
                WriteID3v2(work, name);
            }
            if (rdV1->isChecked() || rdBoth->isChecked()) {
                const auto number = static_cast<quint8>(Cell(1, *row).toInt());
                WriteID3v1(TrackID3v1(file.ID3v1, track, editAlbum->text(), editYear->text(), number,
                                      GenreByteOf(editGenre->text())),
                           name);
            }
            progress->StepIt();
            Delay(50);
        } catch (const std::exception& error) {
            reportFileFailure(name, error);
            progress->StepIt();
        }
    }

    progress->CloseProgress();
    btnCloseClick();
    FHost.ReloadAllFiles();
}
