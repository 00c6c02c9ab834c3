// Cine playback: stepping through the frames of the current image or through the images of the set,
// by hand or on the view's timer.
#include "app/QuenviaView.h"

#include "common/SettingRanges.h"
#include "image/display/ImageSet.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"

#include <QTimer>

#include <cstdint>

// Play and the four step commands are enabled only with an image and no playback. Reverse is
// checked while m_nPlayDirection is zero, and OnTimer reads a zero direction as stepping
// backwards.
void CQuenviaView::registerCineCommands()
{
    const auto imageAndStill = [this](CmdUI &ui) { ui.Enable(hasImage() && notPlaying()); };
    onCommand(Cmd::CinePlay, [this] { OnCinePlay(); });
    onUpdate(Cmd::CinePlay, imageAndStill);
    onCommand(Cmd::CineStop, [this] { OnCineStop(); });
    // A right click during playback leaves the select mode with the timer still running: Stop must
    // still reach it.
    onUpdate(Cmd::CineStop, [this](CmdUI &ui) { ui.Enable(isCineTimerActive()); });
    onCommand(Cmd::CineReverse, [this] { OnCineReverse(); });
    onUpdate(Cmd::CineReverse, [this](CmdUI &ui) { ui.SetCheck(m_nPlayDirection == 0); });
    // Each entry pairs a command id with a member function pointer. The loop captures its own copy
    // of the pointer, so each handler calls its own step.
    const std::pair<int, void (CQuenviaView::*)()> steps[] = {{Cmd::CineFirst, &CQuenviaView::OnCineFirst},
                                                              {Cmd::CineLast, &CQuenviaView::OnCineLast},
                                                              {Cmd::CineNext, &CQuenviaView::OnCineNext},
                                                              {Cmd::CinePrevious, &CQuenviaView::OnCinePrevious}};
    for (const auto &[id, step] : steps) {
        onCommand(id, [this, step = step] { (this->*step)(); });
        onUpdate(id, imageAndStill);
    }
}

// The mode is decided once and kept until OnCineStop sets it back to CineUndecided. A current
// image with fewer than two frames (a count of 0 or 1) plays through the images of the set;
// otherwise it plays through the frames of that image.
void CQuenviaView::decideCineMode()
{
    if (m_nCineMode != CineUndecided)
        return;
    int frame = 0;
    int count = 0;
    imageSet().GetFrame(&frame, &count);
    m_nCineMode = count < 2 ? CineImages : CineFrames;
}

void CQuenviaView::OnCinePlay()
{
    CancelAnnotationTools();
    m_nMouseMode = ModeCine;
    if (m_nCineMode == CineUndecided) {
        decideCineMode();
        // On the first play after a stop, image mode switches to a single cell so each step shows
        // a whole image. Frame mode keeps the layout.
        if (m_nCineMode == CineImages)
            setLayout(1, 1);
    }
    startCineTimer(m_nFramesPerSecond);
}

void CQuenviaView::startCineTimer(int nFramesPerSecond)
{
    // The interval is in milliseconds and comes from the clamped rate: 25 frames per second gives
    // 1000 / 25 = 40 ms.
    m_cineTimer->start(1000 / SettingRanges::kCineSpeed.clamp(nFramesPerSecond));
}

void CQuenviaView::OnCineStop()
{
    // The timer is stopped even when a right click has already moved the mouse mode to select. The
    // mouse mode is reset only if it is still cine, so a mode chosen during playback stays.
    if (m_nMouseMode != ModeCine && !isCineTimerActive())
        return;
    m_cineTimer->stop();
    if (m_nMouseMode == ModeCine)
        m_nMouseMode = ModeSelect;
    // Resetting the mode makes the next play or step look at the current image again.
    m_nCineMode = CineUndecided;
}

int CQuenviaView::cineInterval() const
{
    return m_cineTimer->interval();
}

bool CQuenviaView::isCineTimerActive() const
{
    return m_cineTimer->isActive();
}

void CQuenviaView::OnTimer()
{
    if (m_nPlayDirection)
        OnCineNext();
    else
        OnCinePrevious();
}

void CQuenviaView::OnSetCineSpeed(int nFramesPerSecond)
{
    // Non-positive rates are ignored, and so is a new rate while the timer is stopped. Otherwise
    // the running timer restarts with the new interval.
    if (nFramesPerSecond <= 0 || !isCineTimerActive())
        return;
    startCineTimer(nFramesPerSecond);
}

void CQuenviaView::stepFrame(int nFrame)
{
    imageSet().SetFrame(nFrame);
    // Only the current cell shows another frame.
    updateCell(imageSet().GetCell(imageSet().GetCurrentIndex()));
    // The thumbnail bar is optional, so it is redrawn only when one exists.
    if (m_thumbnailBar)
        m_thumbnailBar->canvas()->Redraw(true);
}

void CQuenviaView::OnCineFirst()
{
    decideCineMode();
    if (m_nCineMode == CineFrames)
        stepFrame(0);
    else
        stepImage(0);
}

void CQuenviaView::OnCineLast()
{
    decideCineMode();
    int frame = 0;
    int count = 0;
    // In frame mode this goes to the last frame of the current image (count - 1). In image mode it
    // goes to the last image of the set.
    imageSet().GetFrame(&frame, &count);
    if (m_nCineMode == CineFrames)
        stepFrame(count - 1);
    else
        stepImage(imageSet().GetCount() - 1);
}

void CQuenviaView::OnCineNext()
{
    decideCineMode();
    if (m_nCineMode == CineFrames) {
        int frame = 0;
        int count = 0;
        imageSet().GetFrame(&frame, &count);
        // Frames wrap around: frame 4 of 5 gives 5 >= 5, so playback goes back to frame 0.
        stepFrame(frame + 1 >= count ? 0 : frame + 1);
        return;
    }
    // Indices are 16-bit: "none" (-1) steps to the first image like the last one does.
    const std::uint16_t next = std::uint16_t(imageSet().GetCurrentIndex() + 1);
    // Images wrap too: with 10 images and current index 9, next is 10 >= 10, so it goes to image
    // 0.
    stepImage(next >= imageSet().GetCount() ? 0 : next);
}

void CQuenviaView::OnCinePrevious()
{
    decideCineMode();
    if (m_nCineMode == CineFrames) {
        int frame = 0;
        int count = 0;
        imageSet().GetFrame(&frame, &count);
        // Going back from frame 0 of 5 wraps to frame 4.
        stepFrame(frame <= 0 ? count - 1 : frame - 1);
        return;
    }
    const int current = imageSet().GetCurrentIndex();
    // Going back from image 0, or from no current image (-1), wraps to the last image.
    stepImage(current <= 0 ? imageSet().GetCount() - 1 : current - 1);
}
