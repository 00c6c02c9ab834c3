/*
 * Waits in a nested event loop, so the test process keeps handling its own events while the peer
 * runs.
 */
#include "tests/support/PeerProcess.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

int finishServing(QProcess &peer, int stuckMs)
{
    QEventLoop loop;
    QObject::connect(&peer, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(stuckMs, &loop, &QEventLoop::quit);
    // A peer that has already ended skips the loop, which would otherwise sit out the whole
    // stuckMs.
    if (peer.state() != QProcess::NotRunning)
        loop.exec();
    if (peer.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the peer " << peer.program().toStdString() << " did not end";
        peer.kill();
        peer.waitForFinished();
    }
    return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
}
