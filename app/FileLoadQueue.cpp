/*
 * Opens queued files through the OpenFile callback in turns driven by a posted event of its own
 * type. enqueue adds entries and posts a turn. event clears the posted flag and runs openSlice,
 * which opens files and posts the next turn until the queue is empty, and finishBatch then reports
 * the results and resets the counters. m_turnPosted keeps at most one turn pending.
 */
#include "app/FileLoadQueue.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The turn's own event type.
const QEvent::Type kTurnEvent = QEvent::Type(QEvent::registerEventType());
// Below the low priority of a widget's repaint request.
constexpr int kTurnPriority = Qt::LowEventPriority - 1;

} // namespace

CFileLoadQueue::CFileLoadQueue(OpenFile open, int sliceMs, QObject *parent)
    : QObject(parent), m_open(std::move(open)), m_sliceMs(sliceMs)
{
}

bool CFileLoadQueue::event(QEvent *event)
{
    if (event->type() != kTurnEvent)
        return QObject::event(event);
    // The flag is cleared before the slice so the slice's own postTurn can post the next turn.
    m_turnPosted = false;
    openSlice();
    return true;
}

void CFileLoadQueue::postTurn()
{
    if (m_turnPosted)
        return;
    m_turnPosted = true;
    QCoreApplication::postEvent(this, new QEvent(kTurnEvent), kTurnPriority);
}

void CFileLoadQueue::enqueue(const QStringList &paths, bool remember)
{
    for (const QString &path : paths)
        m_waiting.push_back({path, remember});
    m_total += int(paths.size());
    // During a slice nothing is posted here: an enqueue from inside the opener only adds entries,
    // and the slice posts a turn when it ends.
    if (!m_waiting.empty() && !m_busy)
        postTurn();
}

void CFileLoadQueue::openSlice()
{
    // The batch's first file goes alone so it is painted at once; later turns fill a slice.
    const bool first = m_done == 0;
    QElapsedTimer slice;
    slice.start();
    m_busy = true;
    do {
        openOne();
    } while (!first && !m_waiting.empty() && slice.elapsed() < m_sliceMs);
    m_busy = false;
    if (m_waiting.empty())
        finishBatch();
    else
        postTurn();
}

void CFileLoadQueue::openOne()
{
    const Entry entry = m_waiting.front();
    m_waiting.pop_front();
    QString reason;
    if (!m_open(entry.path, entry.remember, reason))
        m_failed.append({entry.path, reason});
    ++m_done;
    emit progress(m_done, m_total);
}

void CFileLoadQueue::finishBatch()
{
    const QList<FailedFile> failed = m_failed;
    // For example, 5 files done with 2 failures reports 3 opened. The counters are reset before
    // the signal, so a handler that enqueues starts a new batch.
    const int opened = m_done - int(failed.size());
    m_failed.clear();
    m_done = 0;
    m_total = 0;
    emit batchFinished(opened, failed);
}
