/*
 * Helpers for the encoder tests. They build 16-bit stereo WAV data in memory and count its frames,
 * write an executable shell script as "lame" into a program folder, find the visible progress
 * window, and poll the event loop until an encoder has started. ProgramFolderForTest sets the
 * program folder when it is built and clears it when it is destroyed, so everything run in between
 * resolves the encoder through its directory.
 */
#include "EncoderTestSupport.h"

#include "ProgramFolder.h"
#include "UnitProgressForm.h"

#include <QApplication>
#include <QTimer>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// RIFF stores its integers little-endian; qToLittleEndian writes the value's four bytes in that
// order regardless of the host.
void appendLE32(QByteArray& bytes, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    bytes.append(b, 4);
}

void appendLE16(QByteArray& bytes, quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    bytes.append(b, 2);
}

}  // namespace

QByteArray sineWav(int frames, int sampleRate)
{
    // Four bytes per frame: two channels of 16-bit samples. For example, 4410 frames give 17640
    // data bytes and a RIFF size of 36 + 17640 = 17676.
    const quint32 dataSize = static_cast<quint32>(frames) * 4;
    QByteArray wav("RIFF");
    appendLE32(wav, 36 + dataSize);
    wav.append("WAVEfmt ");
    // A 16-byte PCM fmt chunk: 2 channels, a byte rate of sampleRate × 4, a block align of 4, and
    // 16 bits per sample.
    appendLE32(wav, 16);
    appendLE16(wav, 1);   // PCM
    appendLE16(wav, 2);
    appendLE32(wav, static_cast<quint32>(sampleRate));
    appendLE32(wav, static_cast<quint32>(sampleRate) * 4);
    appendLE16(wav, 4);
    appendLE16(wav, 16);
    wav.append("data");
    appendLE32(wav, dataSize);
    for (int i = 0; i < frames; ++i) {
        // The same sample is written to both channels, with an amplitude of 8000.
        const auto sample = static_cast<qint16>(std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * i / sampleRate)));
        appendLE16(wav, static_cast<quint16>(sample));
        appendLE16(wav, static_cast<quint16>(sample));
    }
    return wav;
}

qint64 wavFrames(const QByteArray& wav)
{
    // Chunks follow the 12-byte RIFF header, each an id, a little-endian size and the body.
    qsizetype pos = 12;
    // Each chunk needs 8 bytes for its id and size. A chunk list that runs out before a "data"
    // chunk gives -1.
    while (pos + 8 <= wav.size()) {
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        // The frame count comes from the declared size, not from the bytes present, so a truncated
        // file still reports its header's count.
        if (wav.mid(pos, 4) == "data")
            return size / 4;
        // Odd-sized chunks are followed by one pad byte, which is skipped to reach the next chunk
        // id.
        pos += 8 + size + (size & 1);
    }
    return -1;
}

ProgramFolderForTest::ProgramFolderForTest(Encoder encoder)
{
    if (encoder == Encoder::Lame) {
        const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
        // Both checks are EXPECT, so a missing lame marks the test failed but lets it continue.
        EXPECT_FALSE(lame.isEmpty()) << "the system's lame is needed";
        EXPECT_TRUE(QFile::link(lame, dir.filePath(QStringLiteral("lame"))));
    }
    setProgramFolder(dir.path());
}

ProgramFolderForTest::~ProgramFolderForTest()
{
    // An empty path clears the program folder again once the test ends.
    setProgramFolder(QString());
}

void writeSlowEncoder(const TempDir& programDir, const QString& log, int seconds)
{
    const QString path = programDir.write(
        "lame", QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nsleep %2\nfor output; do :; done\necho finished > \"$output\"\n")
                    .arg(log)
                    .arg(seconds)
                    .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

TFormProgress* shownProgressWindow()
{
    // Returns the first visible TFormProgress among the top-level widgets, or null when none is
    // shown.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<TFormProgress*>(window); progress && progress->isVisible())
            return progress;
    return nullptr;
}

void onceEncoderStarted(const QString& log, const std::function<void(TFormProgress*)>& act)
{
    // The timer is allocated on the heap so it outlives this call. Every 10 ms it checks for both
    // a shown progress window and the log file, and on the first match it stops, deletes itself
    // later and calls act once.
    auto* look = new QTimer;
    QObject::connect(look, &QTimer::timeout, [look, log, act] {
        TFormProgress* progress = shownProgressWindow();
        if (!progress || !QFile::exists(log))
            return;
        look->stop();
        look->deleteLater();
        act(progress);
    });
    look->start(10);
}
