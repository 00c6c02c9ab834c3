#pragma once
// The page "数据库选项" for backups of an Access database. It only holds its controls: it reads and
// stores nothing, and its buttons do nothing. Unless enabled before it is shown, every control is
// greyed. No dialog of the program shows it.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDatabaseOptionDlg : public QWidget {
    Q_OBJECT

public:
    explicit CDatabaseOptionDlg(QWidget *parent = nullptr);

    // Takes effect when the page is next shown.
    void setControlsEnabled(bool enabled) { m_enabled = enabled; }
    void DisableControls();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_enabled = false;
    QCheckBox *m_autoBackup;
    QComboBox *m_backupTime;
    QLineEdit *m_maximum;
    QLineEdit *m_folder;
    QPushButton *m_browse;
    QListWidget *m_backups;
    QPushButton *m_delete;
};
