#pragma once
// "打印设置": the choices of a DICOM film printer ("相机参数") and of the film box ("胶片参数").
// The pages only offer choices: they read no current values and OK passes nothing on; the film
// session in effect is the one the main frame sets at start-up.

#include <QDialog>

class QTabWidget;

class CPrintSettingsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CPrintSettingsDlg(QWidget *parent = nullptr);

    QTabWidget *sheet() const { return m_sheet; }

private:
    QTabWidget *m_sheet;
};
