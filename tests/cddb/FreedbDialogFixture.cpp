/*
 * Builds the world the CDDB dialog tests run in: MPEG files held by the fixture, and a TFormFreedb
 * wired to a scripted server on 127.0.0.1. The form is built from a TFreedbHost whose callbacks
 * record progress, player stops and reloads into the fixture's fields. Tests open files, then call
 * showForm, which hands the file list to the host, and then lookUpTitles, which presses the form's
 * query button.
 */
#include "FreedbDialogFixture.h"

#include "AudioFixtures.h"

#include <QApplication>

void FreedbDialog::openLengths(const QList<qint32>& lengths)
{
    for (const qint32 length : lengths) {
        auto file = std::make_unique<TMpegFile>();
        // Numbering follows files.size() + 1, so a second call continues from the count already
        // opened instead of restarting at track1.
        file->FileName = dir.filePath(QStringLiteral("track%1.mp3").arg(files.size() + 1));
        file->Duration = length;
        files.push_back(std::move(file));
    }
}

void FreedbDialog::openFiles(const QList<QByteArray>& contents)
{
    for (const QByteArray& bytes : contents) {
        auto file = std::make_unique<TMpegFile>();
        // Names are two-digit, as in file01.mp3, and the tests' expected messages rely on that
        // form.
        file->ReadFromFile(dir.write(QStringLiteral("file%1.mp3").arg(files.size() + 1, 2, 10, QLatin1Char('0')), bytes));
        files.push_back(std::move(file));
    }
}

TFormFreedb& FreedbDialog::showForm(const QString& portSetting)
{
    TFreedbHost host;
    host.FreedbServer = QStringLiteral("127.0.0.1");
    // A null setting means the test server's own port; any other string, even an empty one, is
    // passed through unchanged.
    host.FreedbPort = portSetting.isNull() ? QString::number(server.port()) : portSetting;
    host.OptionLeadingZero = leadingZero;
    host.OptionAddTotalTracks = addTotalTracks;
    for (const auto& file : files)
        host.Files.push_back(*file);
    host.NewProgress = [this] { return std::make_unique<RecordingProgress>(progress); };
    host.StopPlayerOf = [this](const QString& name) {
        stoppedFor << name;
        if (name == playerHolds)
            throw std::runtime_error("the player holds it");
    };
    host.ReloadAllFiles = [this] { ++reloads; };
    form = std::make_unique<TFormFreedb>(std::move(host));
    form->show();
    return *form;
}

QString FreedbDialog::queryLine() const
{
    QList<qint32> lengths;
    for (const auto& file : files)
        lengths << file->Duration;
    // The query is built from the same durations the dialog uses, so the scripted reply is keyed
    // by the exact line the dialog sends.
    return QStringLiteral("cddb query ") + TFreedb::BuildQuery(lengths);
}

void FreedbDialog::lookUpTitles(const QStringList& titles)
{
    // A single 200 line is one exact match, so the dialog goes straight on to read this entry.
    server.replies[queryLine()] = "200 rock 0a0b0c0d Band / Record\r\n";
    QStringList entry{"# xmcd", "DISCID=0a0b0c0d", "DTITLE=Band / Record", "DYEAR=2001", "DGENRE=Rock"};
    for (int n = 0; n < titles.size(); ++n)
        entry << QStringLiteral("TTITLE%1=%2").arg(n).arg(titles.at(n));
    entry << "EXTD=";
    server.replies["cddb read rock 0a0b0c0d"] = entryReply("rock", "0a0b0c0d", entry);
    form->btnQueryClick();
}

void FreedbDialog::onNextModal(std::function<void(QWidget*)> action)
{
    // Every 10 ms the timer checks for a modal widget, and it stops at the first one. A later call
    // replaces this timer.
    modalWatch = std::make_unique<QTimer>();
    modalWatch->setInterval(10);
    QObject::connect(modalWatch.get(), &QTimer::timeout, [this, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalWatch->stop();
            modalsSeen << modal;
            action(modal);
        }
    });
    modalWatch->start();
}

QByteArray audioFile(const QByteArray& id3v2, const QByteArray& id3v1)
{
    return id3v2 + fixtures::mpegFrames(fixtures::MpegFrameShape(), 8) + id3v1;
}

QStringList columnOf(const TFormFreedb& form, int column)
{
    QStringList cells;
    // Row 0 is skipped, so only the track rows are returned.
    for (int row = 1; row < form.RowCount(); ++row)
        cells << form.Cell(column, row);
    return cells;
}
