#pragma once
// The file chooser the program installs at start: a QFileDialog per request.

#include "platform/FileDialog.h"

class DesktopFileDialog : public FileDialog {
public:
    QStringList choose(const FileDialogRequest &request) override;
    int chosenFilter() const override { return m_chosenFilter; }

private:
    int m_chosenFilter = 0;
};

// Installs the real message boxes and file dialogs for the program's lifetime (both are
// process-wide; tests keep their recording stand-ins).
void installDesktopDialogs();
