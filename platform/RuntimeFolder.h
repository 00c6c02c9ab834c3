#pragma once
// The folder for this user's sockets and lock files. Whatever lives there is trusted to be ours,
// so it must be ours alone: a directory (not a link) owned by us with no access for others.

#include <QString>

// The user's runtime folder ($XDG_RUNTIME_DIR) when it is private to us; otherwise the folder
// ".quenvia-runtime" in the user's home, made (mode 0700) or made private as needed. Empty when
// neither can be had: no socket or lock is then made anywhere else.
QString privateRuntimeFolder();

// Whether `path` is a directory, not a link, owned by the current user, with no access for others.
bool isPrivateFolder(const QString &path);
