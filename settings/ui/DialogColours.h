#pragma once
// The settings file's view colours on a dialog: text in the font colour, value edits on the
// foreground colour, everything else on the background colour.

#include "settings/ProfileSettings.h"

#include <QLineEdit>
#include <QList>

class QWidget;

void applyDialogColours(QWidget &dialog, const SysColours &colours, const QList<QLineEdit *> &valueEdits);
