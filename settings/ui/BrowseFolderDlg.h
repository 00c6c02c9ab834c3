#pragma once
// The folder chooser: a folder tree and a field above it in which the path of the selected folder
// shows and can be typed. OK checks the path; a missing folder is created when the user agrees;
// anything wrong is reported and the chooser stays open for a correction.

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// Checks `path` as the chooser's OK does, asking before creating a missing folder and reporting
// what is wrong. True when the folder is there (and writable, when asked) and may be taken.
bool ConfirmFolderPath(const QString &path, bool writable);

class CBrowseFolderDlg : public QDialog {
    Q_OBJECT

public:
    // Opens at `initialFolder`, or at the working folder when it is empty or missing. With
    // `writable`, only a folder files can be made in is accepted.
    CBrowseFolderDlg(const QString &caption, const QString &prompt, const QString &initialFolder, bool writable,
                     QWidget *parent = nullptr);

    // The accepted folder, without a trailing '/' (but the root "/").
    const QString &GetPath() const { return m_path; }

    QLineEdit *pathField() const { return m_field; }
    QTreeView *tree() const { return m_tree; }
    QFileSystemModel *fileSystemModel() const { return m_folders; }
    QPushButton *okButton() const { return m_ok; }

    void accept() override;

private:
    void selectFolder(const QString &folder);
    void showSelectedFolder();

    bool m_writable;
    QString m_path;
    QFileSystemModel *m_folders;
    QTreeView *m_tree;
    QLineEdit *m_field;
    QPushButton *m_ok;
};
