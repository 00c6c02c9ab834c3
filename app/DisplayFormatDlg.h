#pragma once
// The modal choice of the page's display format: all images at once (the automatic layout), or a
// number of rows and columns in the range the layout grid accepts.

#include <QDialog>

class QRadioButton;
class QSpinBox;

class CDisplayFormatDlg : public QDialog {
    Q_OBJECT
public:
    // The grid's rows, columns and automatic flag; rows and columns are brought into the range.
    CDisplayFormatDlg(int nRows, int nColumns, bool bShowAll, QWidget *parent = nullptr);

    // After OK what was chosen; before, what was given.
    int rows() const { return m_nRows; }
    int columns() const { return m_nColumns; }
    bool showAll() const { return m_bShowAll; }

    void accept() override;

private:
    // The rows and columns can be changed only while "自定义" is chosen.
    void followChoice();

    QRadioButton *m_showAll = nullptr;
    QRadioButton *m_custom = nullptr;
    QSpinBox *m_rowsBox = nullptr;
    QSpinBox *m_columnsBox = nullptr;
    int m_nRows = 1;
    int m_nColumns = 1;
    bool m_bShowAll = false;
};

// Runs the dialog over `parent` with the given layout and writes the choice back; false on cancel.
bool chooseDisplayFormat(QWidget *parent, int &rows, int &columns, bool &showAll);
