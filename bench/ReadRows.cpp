/*
 * Benchmark rows for reading MP3 files: a raw lower bound, the program's own TMpegFile reader and
 * TagLib, each timed over the same file list. A further measurement gives the memory taken by many
 * TMpegFile records held at once. The three timings are handed together to timeRunsInTurn, along
 * with a page-cache-dropping callback when cold is set. Every measured result passes through keep
 * so the work cannot be optimized away, and the figures go to the ResultTable as rows and notes.
 */
#include "Corpus.h"
#include "Measure.h"
#include "Rows.h"

#include "UnitID3Tag.h"
#include "UnitID3Tag_MpegFrames.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 syncsafe(const unsigned char* b)
{
    // Decodes an ID3v2 syncsafe integer: four bytes of seven bits each, with the high bit ignored.
    // For example, bytes 00 00 02 01 give 2 << 7 | 1 = 257.
    return qint64(b[0] & 0x7F) << 21 | qint64(b[1] & 0x7F) << 14 | qint64(b[2] & 0x7F) << 7 | qint64(b[3] & 0x7F);
}

// The byte ranges the reader cannot do without, in as many reads: the tag header, the first 4 KB
// of the tag (where its texts are), the window the VBR search and the header scan share, and the
// ID3v1 block. Nothing is parsed.
qint64 readNeededRanges(const QByteArray& path, std::vector<unsigned char>& buffer)
{
    constexpr qint64 TagStart = 4096;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    ::fstat(fd, &info);
    // Reads the 10-byte ID3v2 header. Its bytes 6 to 9 hold the tag size, which excludes the
    // header itself.
    qint64 total = ::pread(fd, buffer.data(), 10, 0);
    const qint64 tagSize = syncsafe(buffer.data() + 6);
    // Every read lands at the start of the same buffer and overwrites the one before; only the
    // byte counts are kept. This read takes at most 4 KB of the tag body.
    total += ::pread(fd, buffer.data(), size_t(std::min(tagSize, TagStart)), 10);
    // Reads the window just after the tag, where the audio frames begin.
    total += ::pread(fd, buffer.data(), size_t(VbrWindowRead), tagSize + 10);
    // Reads the last 128 bytes, where an ID3v1 block sits.
    total += ::pread(fd, buffer.data(), 128, info.st_size - 128);
    ::close(fd);
    return total;
}

}  // namespace

void keep(qint64 value)
{
    // Stores to a volatile must all be performed, so every measured value counts as used.
    static volatile qint64 sink = 0;
    sink = sink + value;
}

void addReadRows(ResultTable& table, const QStringList& files, int repeats, bool cold)
{
    // Names are encoded once up front, so the lower-bound and TagLib runs do not time the
    // conversion.
    std::vector<QByteArray> localNames;
    for (const QString& file : files)
        localNames.push_back(QFile::encodeName(file));
    const int count = int(files.size());

    // One buffer, sized to the VBR window read, serves every lower-bound read.
    std::vector<unsigned char> buffer(VbrWindowRead);
    // With cold set, the runs get a callback that drops the files from the page cache; otherwise
    // they get an empty function.
    const auto runs = timeRunsInTurn(repeats, {
        [&] {
            for (const QByteArray& name : localNames)
                keep(readNeededRanges(name, buffer));
        },
        [&] {
            for (const QString& file : files) {
                TMpegFile mpeg;
                mpeg.ReadFromFile(file);
                // Adding a value from the audio scan to one from the tag makes both results used.
                keep(mpeg.Duration + mpeg.ID3v2.Title.size());
            }
        },
        [&] {
            for (const QByteArray& name : localNames) {
                TagLib::MPEG::File mpeg(name.constData());
                keep(mpeg.audioProperties()->lengthInSeconds() + qint64(mpeg.tag()->title().size()));
            }
        },
    }, cold ? std::function<void()>([&files] { dropFromPageCache(files); }) : std::function<void()>());
    table.row(QStringLiteral("1 lower bound: open, 4 reads of the needed ranges"), runs[0], count, QStringLiteral("file"));
    table.row(QStringLiteral("2 TMpegFile::ReadFromFile"), runs[1], count, QStringLiteral("file"));
    table.row(QStringLiteral("3 TagLib::MPEG::File, tags and audio properties"), runs[2], count, QStringLiteral("file"));
}

void addMemoryRows(ResultTable& table, const QStringList& files, int count)
{
    // If the peak cannot be reset, the peak line becomes a note rather than a figure taken from
    // before this measurement.
    const bool peakReset = resetPeakResident();
    const qint64 before = residentBytes();
    std::vector<std::unique_ptr<TMpegFile>> open;
    open.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto mpeg = std::make_unique<TMpegFile>();
        // Cycles through the corpus, so count may exceed the number of files. With 3 files, record
        // 4 reads the first file again.
        mpeg->ReadFromFile(files[i % files.size()]);
        open.push_back(std::move(mpeg));
    }
    const qint64 held = residentBytes() - before;
    const qint64 peak = peakResidentBytes() - before;
    // Converts bytes to mebibytes with one decimal: 3145728 gives 3.0 MB.
    const auto megabytes = [](qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB"); };
    table.note(QStringLiteral("%1 files with a 100 KB picture held open (TMpegFile records, as the file list keeps them;").arg(count));
    table.note(QStringLiteral("the %1 files of the corpus read in turn), target less than 50 MB:").arg(files.size()));
    // Gives the per-file figure in KB. For example, 20 MB held over 1000 files gives 20971520 /
    // 1000 / 1024 = 20.5 KB.
    table.note(QStringLiteral("  resident memory added %1, %2 per file").arg(megabytes(held)).arg(QString::number(double(held) / count / 1024, 'f', 1) + QStringLiteral(" KB")));
    table.note(peakReset ? QStringLiteral("  peak resident memory added %1").arg(megabytes(peak))
                         : QStringLiteral("  (the kernel refused to reset the peak; no peak figure)"));
}
