/*
 * Checks that CFileLoadQueue opens queued paths only once the event loop turns, in enqueue order,
 * passing each path's remember flag to its opener. Enqueues made before a batch starts join that
 * batch, which emits progress per file and one batchFinished with the failed paths and reasons.
 * The second constructor argument bounds how many files one turn opens, and a path enqueued while
 * the opener runs its own event loop waits for the next turn.
 */
#include "app/FileLoadQueue.h"

#include <QEventLoop>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An opener that fails every path starting with "bad" and logs what happens, in order.
struct Recorder {
    // Logs "open a *" for a remembered path and "open a" otherwise, and fails only paths starting
    // with "bad".
    bool open(const QString &path, bool remember, QString &reason)
    {
        events.append(QStringLiteral("open %1%2").arg(path, remember ? QStringLiteral(" *") : QString()));
        if (!path.startsWith(QLatin1String("bad")))
            return true;
        reason = QStringLiteral("no good");
        return false;
    }
    CFileLoadQueue::OpenFile opener()
    {
        // Captures this, so the recorder must outlive the queue; each test declares it first.
        return [this](const QString &path, bool remember, QString &reason) { return open(path, remember, reason); };
    }

    QStringList events;
};

TEST(FileLoadQueue, OpensInOrderAfterTheEnqueueAndReportsTheBatchsFailuresTogether)
{
    Recorder recorder;
    CFileLoadQueue queue(recorder.opener());
    QSignalSpy progress(&queue, &CFileLoadQueue::progress);
    QSignalSpy finished(&queue, &CFileLoadQueue::batchFinished);

    queue.enqueue({"a", "bad1", "b"}, true);
    // Both enqueues land before the loop turns, so they form one batch of 4.
    queue.enqueue({"bad2"}, false);
    EXPECT_TRUE(recorder.events.isEmpty()) << "nothing is opened before the event loop turns";
    EXPECT_EQ(queue.pending(), 4);

    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(recorder.events, (QStringList{"open a *", "open bad1 *", "open b *", "open bad2"}));
    EXPECT_FALSE(queue.isLoading());
    ASSERT_EQ(progress.count(), 4);
    // Progress counts files done out of the batch total: (1, 4) through (4, 4).
    EXPECT_EQ(progress.first(), (QList<QVariant>{1, 4}));
    EXPECT_EQ(progress.last(), (QList<QVariant>{4, 4}));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), 2);
    // Failures come in opening order, including bad2 from the second enqueue.
    const auto failed = finished.first().at(1).value<QList<FailedFile>>();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].path, QStringLiteral("bad1"));
    EXPECT_EQ(failed[0].reason, QStringLiteral("no good"));
    EXPECT_EQ(failed[1].path, QStringLiteral("bad2"));

    // The next batch counts from the start again.
    queue.enqueue({"c"}, false);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(progress.last(), (QList<QVariant>{1, 1}));
    EXPECT_TRUE(finished.last().at(1).value<QList<FailedFile>>().isEmpty());
}

TEST(FileLoadQueue, TheEventLoopTurnsBetweenFilesAndTheFirstFileGoesAlone)
{
    Recorder recorder;
    // A zero slice: one file per turn, so every turn shows where the event loop ran.
    CFileLoadQueue zeroSlice(
        [&](const QString &path, bool remember, QString &reason) {
            // A zero timer only fires when the event loop runs, so where "turn after" shows up in
            // the log marks where the queue yielded.
            QTimer::singleShot(0, [&recorder, path] { recorder.events.append(QStringLiteral("turn after ") + path); });
            return recorder.open(path, remember, reason);
        },
        0);
    QSignalSpy finished(&zeroSlice, &CFileLoadQueue::batchFinished);
    zeroSlice.enqueue({"a", "b", "c"}, false);
    ASSERT_TRUE(finished.wait());
    // The last timer may fire after batchFinished, so all 6 entries are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.events.size() == 6; }));
    EXPECT_EQ(recorder.events,
              (QStringList{"open a", "turn after a", "open b", "turn after b", "open c", "turn after c"}));

    // A long slice still shows the first file before reading the others.
    recorder.events.clear();
    CFileLoadQueue longSlice(
        [&](const QString &path, bool remember, QString &reason) {
            QTimer::singleShot(0, [&recorder, path] { recorder.events.append(QStringLiteral("turn after ") + path); });
            return recorder.open(path, remember, reason);
        },
        60000);
    QSignalSpy longFinished(&longSlice, &CFileLoadQueue::batchFinished);
    longSlice.enqueue({"a", "b", "c"}, false);
    ASSERT_TRUE(longFinished.wait());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.events.size() == 6; }));
    // Only the first three entries are checked: the turn after a proves the first file is opened
    // alone even with a long slice.
    EXPECT_EQ(recorder.events.mid(0, 3), (QStringList{"open a", "turn after a", "open b"}));
}

TEST(FileLoadQueue, AFileQueuedWhileTheOpenerWaitsInAMessageBoxIsNotOpenedInsideIt)
{
    int depth = 0;
    int deepest = 0;
    QStringList opened;
    CFileLoadQueue *queueRef = nullptr;
    CFileLoadQueue queue(
        [&](const QString &path, bool, QString &) {
            ++depth;
            // Depth 2 would mean "announced" was opened inside the nested loop below.
            deepest = std::max(deepest, depth);
            opened.append(path);
            if (path == QLatin1String("first")) {
                // As a modal box would: an event loop of its own, in which more files arrive.
                queueRef->enqueue({"announced"}, false);
                QEventLoop box;
                // The nested loop quits on its first turn, like a box closed at once.
                QTimer::singleShot(0, &box, &QEventLoop::quit);
                box.exec();
            }
            --depth;
            return true;
        },
        0);
    // Set after construction because the opener needs the queue it belongs to.
    queueRef = &queue;
    QSignalSpy finished(&queue, &CFileLoadQueue::batchFinished);
    queue.enqueue({"first"}, false);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(opened, (QStringList{"first", "announced"}));
}

} // namespace
