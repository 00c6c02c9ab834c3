#pragma once
// The one way the system asks the user for file names. The program installs a chooser that shows
// real dialogs (shell/DesktopFileDialog.h); tests install a ScriptedFileDialog and read the requests.

#include <QString>
#include <QStringList>

#include <vector>

struct FileDialogRequest {
    enum Mode { OpenFiles, SaveFile };
    Mode mode = OpenFiles;
    // The filter in the Windows form: "DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||".
    QString filter;
    QString defaultExtension; // without the dot; appended to a typed name without one
    QString initialName;
    QString directory;
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // The chosen paths in the dialog's order; empty when cancelled. A save request answers one path.
    virtual QStringList choose(const FileDialogRequest &request) = 0;
    // The 0-based entry of the request's filter that was chosen with the last answer.
    virtual int chosenFilter() const { return 0; }
};

// The installed chooser; without one every request is answered as cancelled.
FileDialog &fileDialog();
// Installs `dialog` (not owned); nullptr restores the cancelling one.
void setFileDialog(FileDialog *dialog);

QStringList chooseFilesToOpen(const QString &filter, const QString &defaultExtension = QString());
// The chosen path, or an empty text when cancelled.
QString chooseFileToSave(const QString &filter, const QString &defaultExtension = QString(),
                         const QString &initialName = QString());

struct SaveChoice {
    QString path;        // empty when cancelled
    int filterIndex = 0; // 0-based entry of the filter chosen with it
};
// The chosen path with the filter entry it was chosen under.
SaveChoice chooseFileToSaveAs(const QString &filter, const QString &defaultExtension = QString(),
                              const QString &initialName = QString());

// "A (*.a)|*.a|B (*.*)|*.*||" → "A (*.a);;B (*)": the Qt filter with the same names and patterns;
// the name's own bracketed text gives way to the real patterns, and "*.*" becomes "*".
QString qtNameFilter(const QString &windowsFilter);

// Answers each request with the next prepared answer (cancelled when none is left) and records the
// requests; installs itself for its lifetime.
class ScriptedFileDialog : public FileDialog {
public:
    ScriptedFileDialog();
    ~ScriptedFileDialog() override;
    QStringList choose(const FileDialogRequest &request) override;
    int chosenFilter() const override { return m_chosenFilter; }

    std::vector<QStringList> answers;
    // The filter entry chosen with each answer, in the same order; 0 where none is given.
    std::vector<int> chosenFilters;
    std::vector<FileDialogRequest> requests;

private:
    FileDialog *m_previous;
    int m_chosenFilter = 0;
};
