/*
 * Answers each file request with a modal QFileDialog over the active window, and remembers which
 * name filter the user picked so that chosenFilter can report it afterwards.
 */
#include "shell/DesktopFileDialog.h"

#include "shell/MessageBoxNotifier.h"

#include <QApplication>
#include <QFileDialog>

#include <algorithm>

QStringList DesktopFileDialog::choose(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setNameFilter(qtNameFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (request.mode == FileDialogRequest::SaveFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
    }
    // This is reset before the dialog runs, so a cancelled dialog reports filter 0.
    m_chosenFilter = 0;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // indexOf gives -1 when the selected filter is not in the list, and max turns that into 0.
    m_chosenFilter = std::max(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles();
}

void installDesktopDialogs()
{
    static MessageBoxNotifier messageBoxes;
    static DesktopFileDialog fileDialogs;
    setNotifier(&messageBoxes);
    setFileDialog(&fileDialogs);
}
