// A page of 16 cells of 512 x 512 images at fit zoom painted into the view's back buffer (a
// full-HD QImage) by the grid, as the view paints it (background, bitmaps, overlay text, rulers,
// frames), against a QPainter filling the buffer and drawing the same 16 bitmaps into the same
// fitted rectangles.
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageGrid.h"
#include "image/formats/ImageFile.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

constexpr double kPageTarget = 1.3;
constexpr int kSide = 4; // cells per row and per column
constexpr int kBufferWidth = 1920;
constexpr int kBufferHeight = 1080;

// Sixteen opened copies of one file, each shown by a cell of a 4 x 4 grid.
struct Page {
    explicit Page(const BenchFile &file)
    {
        int rows = kSide;
        int columns = kSide;
        grid.SetLayout(rows, columns);
        for (int i = 0; i < kSide * kSide; ++i) {
            files.push_back(std::make_unique<CImageFile>());
            cells.push_back(std::make_unique<CImageCell>());
            if (!files.back()->Open(file.path.c_str()) ||
                !cells.back()->Attach(files.back()->GetImage(), files.back()->GetInfo(), -1))
                return;
            grid.AppendCell(cells.back().get(), -1);
        }
        complete = true;
    }
    ~Page() { grid.RemoveAll(); }

    std::vector<std::unique_ptr<CImageFile>> files;
    std::vector<std::unique_ptr<CImageCell>> cells;
    CImageGrid grid;
    bool complete = false;
};

QImage BackBuffer()
{
    return QImage(kBufferWidth, kBufferHeight, QImage::Format_RGB32);
}

void PageOurs(benchmark::State &state, const BenchFile &file, bool overlayText)
{
    Page page(file);
    if (!page.complete) {
        state.SkipWithError("the page cannot be filled");
        return;
    }
    page.grid.SetShowPatientText(overlayText);
    QImage buffer = BackBuffer();
    const CRect area(0, 0, kBufferWidth, kBufferHeight);
    for (auto _ : state) {
        QPainter painter(&buffer);
        page.grid.Draw(painter, area, false, false, false);
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

// The rectangle a side x side bitmap takes when fitted, centred, into a cell of the 4 x 4 page.
QRectF FittedRect(int index, int bitmapSide)
{
    const double cellWidth = double(kBufferWidth) / kSide;
    const double cellHeight = double(kBufferHeight) / kSide;
    const double scale = std::min(cellWidth, cellHeight) / bitmapSide;
    const double left = (index % kSide) * cellWidth + (cellWidth - bitmapSide * scale) / 2.0;
    const double top = (index / kSide) * cellHeight + (cellHeight - bitmapSide * scale) / 2.0;
    return QRectF(left, top, bitmapSide * scale, bitmapSide * scale);
}

void PageQPainter(benchmark::State &state, const BenchFile &file)
{
    Page page(file);
    if (!page.complete) {
        state.SkipWithError("the page cannot be filled");
        return;
    }
    QVector<QRgb> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = qRgb(i, i, i);
    std::vector<QImage> bitmaps;
    for (const auto &cell : page.cells) {
        const CDib *dib = cell->GetDib();
        bitmaps.emplace_back(dib->GetBits(), dib->GetWidth(), dib->GetHeight(), dib->GetStride(),
                             QImage::Format_Indexed8);
        bitmaps.back().setColorTable(greys);
    }
    QImage buffer = BackBuffer();
    for (auto _ : state) {
        QPainter painter(&buffer);
        painter.fillRect(buffer.rect(), Qt::black);
        for (std::size_t i = 0; i < bitmaps.size(); ++i)
            painter.drawImage(FittedRect(int(i), bitmaps[i].width()), bitmaps[i]);
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

} // namespace

void RegisterPageBenchmarks(const BenchInputs &inputs, RatioTable &table)
{
    const BenchFile &file = inputs.Find("raw_512");
    const std::string reference = "page/16x512/qpainter";
    ProcessTimed(benchmark::RegisterBenchmark(reference.c_str(), PageQPainter, file), benchmark::kMillisecond);
    for (const bool overlayText : {true, false}) {
        const std::string ours = std::string("page/16x512/ours") + (overlayText ? "" : "_no_text");
        ProcessTimed(benchmark::RegisterBenchmark(ours.c_str(), PageOurs, file, overlayText), benchmark::kMillisecond);
        table.AddTimed(std::string("3 page of 16 cells 512x512") + (overlayText ? "" : ", no overlay text"), ours,
                       reference, kPageTarget);
    }
}
