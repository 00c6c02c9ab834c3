#pragma once
// Takes the name, width and level of a new or a changed window preset.

#include "settings/ProfileSettings.h"

#include <QDialog>

class QLineEdit;

class CAddWindowPresetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddWindowPresetDlg(const SysColours &colours, QWidget *parent = nullptr);

    // The caller sets the texts before exec() and reads them after Accepted.
    QString m_strLevel;
    QString m_strName;
    QString m_strWidth;

    int exec() override;
    void accept() override;

private:
    QLineEdit *m_name;
    QLineEdit *m_width;
    QLineEdit *m_level;
};
