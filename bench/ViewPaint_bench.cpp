// A full repaint of the view: a 4 x 4 page of 512 x 512 CT-like images of a document, composed
// off-screen as the view composes it (background, bitmaps, overlay text, rulers, frames) and copied in
// one piece onto a window-sized surface, as its paint event copies it to the window.
#include "app/QuenviaDoc.h"
#include "app/ViewPage.h"
#include "bench/BenchInputs.h"
#include "image/display/ImageSet.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kImages = 16;

void BM_ViewFullPageRepaint(benchmark::State &state)
{
    QTemporaryDir dir;
    CQuenviaDoc doc;
    for (int i = 0; i < kImages; ++i) {
        const QString path = dir.filePath(QStringLiteral("slice%1.dcm").arg(i));
        std::string error;
        if (!WriteCtSlice(QFile::encodeName(path).toStdString(), i, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!doc.OnOpenDocument(path)) {
            state.SkipWithError("the page's images could not be opened");
            return;
        }
    }
    int rows = 4;
    int columns = 4;
    doc.GetImageSet().SetLayout(rows, columns);
    const QSize client(int(state.range(0)), int(state.range(1)));
    QImage backBuffer;
    QImage window(client, QImage::Format_RGB32);
    const MagnifierState noMagnifier;
    for (auto _ : state) {
        ComposeViewPage(backBuffer, doc.GetImageSet(), client, 1.0, noMagnifier);
        QPainter painter(&window);
        painter.drawImage(0, 0, backBuffer);
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

} // namespace

BENCHMARK(BM_ViewFullPageRepaint)->Args({1280, 1024})->Args({1920, 1200})->Unit(benchmark::kMillisecond);
