// A series of 200 single-frame 512 x 512 CT files opened the way the viewer opens files named
// together: through its load queue, a slice per turn of the event loop, the page painted into a
// full-HD back buffer after each turn. Timed to the first painted image (against one file named
// alone, opened, rendered and painted the same way) and to all open (against the toolkit alone
// reading and rendering every file and keeping them); the heap the open series holds is measured
// against its pixel data.
#include "app/FileLoadQueue.h"
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/display/ImageSet.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSeriesFiles = 200;
constexpr int kSliceSize = 512;
constexpr double kFirstImageTarget = 2.0;
constexpr double kAllOpenTarget = 1.2;
constexpr double kMemoryTarget = 1.5;
constexpr int kBufferWidth = 1920;
constexpr int kBufferHeight = 1080;

enum class Until { FirstPaint, AllOpen };
enum class Files { Series, FirstOnly };

// The slices, each with the phantom moved a little so no two files are alike.
struct Series {
    bool Write(std::string &error)
    {
        if (!dir.isValid()) {
            error = "no temporary folder for the series";
            return false;
        }
        for (int i = 0; i < kSeriesFiles; ++i) {
            const std::string path = dir.filePath(QStringLiteral("slice%1.dcm").arg(i)).toStdString();
            if (!WriteCtSlice(path, i % 64, error))
                return false;
            paths.push_back(path);
        }
        return true;
    }
    double PixelBytes() const { return double(kSeriesFiles) * kSliceSize * kSliceSize * 2; }

    QTemporaryDir dir;
    std::vector<std::string> paths;
};

Series &TheSeries()
{
    static Series series;
    return series;
}

QStringList SeriesPaths(Files files)
{
    QStringList paths;
    for (const std::string &path : TheSeries().paths)
        paths.append(QString::fromStdString(path));
    return files == Files::FirstOnly ? paths.mid(0, 1) : paths;
}

// Paints on request, as a widget does: each request is a low-priority posted event, so requests
// made before the next one is handled paint once.
class PageCanvas : public QObject {
public:
    PageCanvas(CImageSet &set, std::function<void()> painted) : m_set(set), m_painted(std::move(painted)) {}

    void RequestPaint()
    {
        if (m_requested)
            return;
        m_requested = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        m_requested = false;
        QPainter painter(&m_buffer);
        m_set.Draw(painter, CRect(0, 0, kBufferWidth, kBufferHeight), false, false, false);
        m_painted();
        return true;
    }

private:
    CImageSet &m_set;
    std::function<void()> m_painted;
    QImage m_buffer{kBufferWidth, kBufferHeight, QImage::Format_RGB32};
    bool m_requested = false;
};

// Runs the viewer's queue over the files into `set`, asking for a paint of the page after each file,
// until the first image is painted or every file is open. False when a file fails.
bool LoadSeries(CImageSet &set, Files files, Until until)
{
    QEventLoop loop;
    bool failed = false;
    bool done = false;
    PageCanvas canvas(set, [&] {
        if (until != Until::FirstPaint)
            return;
        // The loop ends once the event being handled returns; the files still queued are let go.
        done = true;
        loop.quit();
    });
    CFileLoadQueue queue([&](const QString &path, bool, QString &) {
        if (done)
            return true;
        if (!set.AddFile(QFile::encodeName(path).constData()))
            return false;
        // As the document asks: a repaint only when the new cell is on the page.
        const CImageGrid &grid = set.GetGrid();
        if (set.GetCount() - 1 < grid.GetFirstVisible() + grid.GetPageSize())
            canvas.RequestPaint();
        return true;
    });
    QObject::connect(&queue, &CFileLoadQueue::batchFinished, [&](int, const QList<FailedFile> &failures) {
        failed = !failures.isEmpty();
        if (failed || until == Until::AllOpen)
            loop.quit();
    });
    queue.enqueue(SeriesPaths(files), true);
    loop.exec();
    return !failed;
}

void SeriesOurs(benchmark::State &state, Files files, Until until)
{
    for (auto _ : state) {
        CImageSet set;
        if (!LoadSeries(set, files, until)) {
            state.SkipWithError("a file of the series does not open");
            break;
        }
        benchmark::DoNotOptimize(set.GetCount());
    }
}

// One opened file kept by the toolkit alone: its dataset and its rendered image.
struct ToolkitImage {
    DcmFileFormat dicom;
    std::unique_ptr<DicomImage> image;
};

bool OpenWithToolkit(const std::string &path, ToolkitImage &opened)
{
    if (opened.dicom.loadFile(path.c_str()).bad())
        return false;
    opened.image = std::make_unique<DicomImage>(&opened.dicom, opened.dicom.getDataset()->getOriginalXfer(),
                                                CIF_MayDetachPixelData);
    if (opened.image->getStatus() != EIS_Normal)
        return false;
    opened.image->setWindow(0);
    return opened.image->getOutputData(8, opened.image->getRepresentativeFrame()) != nullptr;
}

void SeriesToolkitOnly(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<ToolkitImage>> images;
        for (const std::string &path : TheSeries().paths) {
            images.push_back(std::make_unique<ToolkitImage>());
            if (!OpenWithToolkit(path, *images.back())) {
                state.SkipWithError("the toolkit does not open a file of the series");
                return;
            }
        }
        benchmark::DoNotOptimize(images.data());
    }
}

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double HeldBySeries()
{
    const double before = HeapInUse();
    auto set = std::make_unique<CImageSet>();
    if (!LoadSeries(*set, Files::Series, Until::AllOpen))
        return -1.0;
    return HeapInUse() - before;
}

double HeldByToolkitSeries()
{
    const double before = HeapInUse();
    std::vector<std::unique_ptr<ToolkitImage>> images;
    for (const std::string &path : TheSeries().paths) {
        images.push_back(std::make_unique<ToolkitImage>());
        if (!OpenWithToolkit(path, *images.back()))
            return -1.0;
    }
    return HeapInUse() - before;
}

} // namespace

bool RegisterSeriesBenchmarks(RatioTable &table, std::string &error)
{
    if (!TheSeries().Write(error))
        return false;
    const char *const first = "series/first_image/ours";
    const char *const single = "series/first_image/one_file";
    const char *const all = "series/all_open/ours";
    const char *const toolkit = "series/all_open/dcmtk";
    ProcessTimed(benchmark::RegisterBenchmark(first, SeriesOurs, Files::Series, Until::FirstPaint),
                 benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark(single, SeriesOurs, Files::FirstOnly, Until::FirstPaint),
                 benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark(all, SeriesOurs, Files::Series, Until::AllOpen), benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark(toolkit, SeriesToolkitOnly), benchmark::kMillisecond);
    table.AddTimed("6 series of 200 512x512: first image painted", first, single, kFirstImageTarget);
    table.AddTimed("6 series of 200 512x512: all open", all, toolkit, kAllOpenTarget);
    return true;
}

void MeasureSeriesMemory(RatioTable &table)
{
    const double pixelBytes = TheSeries().PixelBytes();
    table.AddBytes("6 held by the open series of 200 512x512", HeldBySeries(), pixelBytes, kMemoryTarget);
    table.AddBytes("6 held by the toolkit alone, same series", HeldByToolkitSeries(), pixelBytes, 0.0);
}
