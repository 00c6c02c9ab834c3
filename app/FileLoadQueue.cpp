#include "app/FileLoadQueue.h"

CFileLoadQueue::CFileLoadQueue(OpenFile open, int sliceMs, QObject* parent)
    : QObject(parent), m_open(std::move(open)), m_sliceMs(sliceMs)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &CFileLoadQueue::openSlice);
}

void CFileLoadQueue::enqueue(const QStringList& paths, bool remember)
{
    for (const QString& path : paths)
        m_waiting.push_back({path, remember});
    m_total += int(paths.size());
    if (!m_waiting.empty() && !m_busy && !m_turn.isActive())
        m_turn.start();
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
        m_turn.start();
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
    const int opened = m_done - int(failed.size());
    m_failed.clear();
    m_done = 0;
    m_total = 0;
    emit batchFinished(opened, failed);
}
