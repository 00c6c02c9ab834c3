#pragma once
// The small dialog in which one remote DICOM station is typed.

#include <QDialog>

class QLineEdit;

class CRemoteStationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRemoteStationDlg(QWidget *parent = nullptr);

    // The caller sets the texts before exec() and reads them after Accepted.
    QString m_strAETitle;
    QString m_strHost;
    QString m_strPort;
    QString m_strDescription;
    QString m_strAlias;

    int exec() override;
    // Refuses an empty AE title, host or port (in that order) with its message.
    void accept() override;

private:
    QLineEdit *addEdit(const char *objectName, const char *label, class QFormLayout &form);

    QLineEdit *m_aeTitle;
    QLineEdit *m_host;
    QLineEdit *m_port;
    QLineEdit *m_description;
    QLineEdit *m_alias;
};
