#pragma once
// "请选择检查": a list of studies to choose one from; a double click anywhere in the list acts as
// "打开图像(&O)".

#include <QDialog>

class QPushButton;
class QTableWidget;

class SelectStudyDlg : public QDialog {
    Q_OBJECT
public:
    explicit SelectStudyDlg(QWidget *parent = nullptr);

    QTableWidget *studyList() const { return m_list; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_list;
    QPushButton *m_open;
    QPushButton *m_cancel;
};
