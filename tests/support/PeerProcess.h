#pragma once
// Running a real peer process to its end from a test that must keep serving its own windows.

#include <QProcess>

// Runs this process's event loop until the started peer ends; a peer still running after stuckMs
// fails the current test and is killed. Answers the peer's exit code, or -1 when it did not exit
// normally.
int finishServing(QProcess &peer, int stuckMs);
