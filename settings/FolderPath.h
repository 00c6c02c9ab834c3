#pragma once
// Checks of a folder path typed or chosen in the folder chooser, and its creation. Paths are
// absolute, with '/' between the parts; a trailing '/' after a name, an empty, "." or ".." part is
// invalid.

#include <QString>
#include <QStringView>

enum class FolderCheck {
    Good,
    Invalid,     // not a usable path, or names something that is not a folder
    Missing,     // does not exist (or could not be created)
    NotWritable, // exists, but files cannot be made in it
};

// False for an empty name, ".", "..", a name that begins or ends with a blank or a dot, and a name
// holding a control character or any of " * / : < > ? \ | (names the Windows side can read too).
bool IsValidFolderName(QStringView name);

// With `create`, missing folders along the path are made first. `writable` asks that files can be
// made in the folder.
FolderCheck CheckFolderPath(const QString &path, bool create, bool writable);
