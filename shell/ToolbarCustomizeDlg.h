#pragma once
// The toolbar customisation: every command of the vocabulary with a mark for those on the toolbar.
// OK puts the marked ones on the toolbar, keeping the order and separators of those already there
// and adding new ones at the end; the reset button marks the default set again.

#include <QDialog>

#include <vector>

class CMainFrame;
class QListWidget;

class CToolbarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CToolbarCustomizeDlg(CMainFrame *frame);

    QListWidget *commandList() const { return m_list; }
    // The toolbar that the marks stand for, from `current` (0 is a separator).
    std::vector<int> chosenButtons(const std::vector<int> &current) const;

private:
    void markButtons(const std::vector<int> &buttons);
    void applyToFrame();

    CMainFrame *m_frame;
    QListWidget *m_list;
};
