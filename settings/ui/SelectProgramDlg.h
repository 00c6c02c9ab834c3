#pragma once
// The modal dialog "请选择外部程序": the user picks an external program in a folder tree. OK is
// offered only while an executable file is selected, so the path it gives is always one.

#include <QDialog>
#include <QString>

class CDirTreeCtrl;
class QPushButton;

class CSelectProgramDlg : public QDialog {
    Q_OBJECT

public:
    // Opens at `current` when it is in the tree, else at the home folder.
    explicit CSelectProgramDlg(const QString &current = QString(), QWidget *parent = nullptr);

    // The program chosen with OK; empty before.
    const QString &GetPath() const { return m_path; }
    CDirTreeCtrl *tree() const { return m_tree; }
    QPushButton *okButton() const { return m_ok; }

    void accept() override;

private:
    void updateOk();

    QString m_path;
    CDirTreeCtrl *m_tree;
    QPushButton *m_ok;
};
