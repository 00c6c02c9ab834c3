// Steps of the view a user repeats many times a second, through the view itself, against the bare
// render each step needs:
// - one window/level drag step on a 2048 x 2048 image: a mouse move with the button held reaches
//   the view, which sets the window, the cell renders again and the view's back buffer is composed,
//   against the cell rendering with the same window alone;
// - one cine step of the 200-frame 512 x 512 run: the view's next frame renders into the cell's
//   bitmap and the page is composed, against the cell rendering that frame alone.
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "image/formats/ImageFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <array>
#include <string>

namespace {

constexpr double kViewStepTarget = 1.3;
// The view's client area: a full-HD window less its frame and bars.
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
// How far each drag step moves the pointer; the width changes by as much.
constexpr int kDragStep = 8;

// A view of a document holding `path`, sized like a window on the desktop.
struct OpenView {
    explicit OpenView(const std::string &path)
    {
        view.resize(kViewWidth, kViewHeight);
        opened = doc.OnOpenDocument(QString::fromStdString(path));
        view.pagePicture();
    }
    CQuenviaDoc doc;
    CQuenviaView view{&doc};
    bool opened = false;
};

void sendMouse(QWidget &target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void WindowDragStepOurs(benchmark::State &state, const BenchFile &file)
{
    OpenView open(file.path);
    if (!open.opened) {
        state.SkipWithError("the file does not open");
        return;
    }
    open.view.setMouseMode(CQuenviaView::ModeWindow);
    const QPoint start(kViewWidth / 2, kViewHeight / 2);
    const std::array<QPoint, 2> points = {start + QPoint(kDragStep, 0), start};
    sendMouse(open.view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::size_t next = 0;
    for (auto _ : state) {
        sendMouse(open.view, QEvent::MouseMove, points[next++ % 2], Qt::LeftButton);
        benchmark::DoNotOptimize(open.view.pagePicture().constBits());
    }
    sendMouse(open.view, QEvent::MouseButtonRelease, start, Qt::NoButton);
}

void WindowDragStepRender(benchmark::State &state, const BenchFile &file)
{
    CImageFile opened;
    CImageCell cell;
    double center = 0.0;
    double width = 0.0;
    if (!opened.Open(file.path.c_str()) || !cell.Attach(opened.GetImage(), opened.GetInfo(), -1) ||
        !cell.GetWindow(&center, &width)) {
        state.SkipWithError("the file does not open");
        return;
    }
    const std::array<double, 2> widths = {width + kDragStep, width};
    std::size_t next = 0;
    for (auto _ : state) {
        if (!cell.SetWindow(center, widths[next++ % 2])) {
            state.SkipWithError("the window is refused");
            break;
        }
        benchmark::DoNotOptimize(cell.GetDib()->GetBits());
    }
}

void CineStepOurs(benchmark::State &state, const BenchFile &file)
{
    OpenView open(file.path);
    if (!open.opened) {
        state.SkipWithError("the file does not open");
        return;
    }
    for (auto _ : state) {
        open.view.OnTimer();
        benchmark::DoNotOptimize(open.view.pagePicture().constBits());
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void CineStepRender(benchmark::State &state, const BenchFile &file)
{
    CImageFile opened;
    CImageCell cell;
    if (!opened.Open(file.path.c_str()) || !cell.Attach(opened.GetImage(), opened.GetInfo(), -1)) {
        state.SkipWithError("the file does not open");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % file.frames;
        if (!cell.Attach(nullptr, nullptr, frame)) {
            state.SkipWithError("the frame does not render");
            break;
        }
        benchmark::DoNotOptimize(cell.GetDib()->GetBits());
    }
}

} // namespace

void RegisterViewStepBenchmarks(const BenchInputs &inputs, RatioTable &table)
{
    const BenchFile &large = inputs.Find("raw_2048");
    ProcessTimed(benchmark::RegisterBenchmark("view/window_drag_2048/ours", WindowDragStepOurs, large),
                 benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark("view/window_drag_2048/render", WindowDragStepRender, large),
                 benchmark::kMillisecond);
    table.AddTimed("6 window drag step " + large.label, "view/window_drag_2048/ours", "view/window_drag_2048/render",
                   kViewStepTarget);

    const BenchFile &cine = inputs.Find("xa_200x512");
    ProcessTimed(benchmark::RegisterBenchmark("view/cine_step/ours", CineStepOurs, cine), benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark("view/cine_step/render", CineStepRender, cine), benchmark::kMillisecond);
    table.AddTimed("6 cine step " + cine.label, "view/cine_step/ours", "view/cine_step/render", kViewStepTarget);
}
