#pragma once
// The page "环境选项" of the system settings: the temporary folder, the external program, what a
// double click on a patient opens, and the rows and columns a new page starts with.

#include "settings/SystemOptions.h"
#include "settings/ui/SettingsChoosers.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CEnvironmentOptionDlg : public QWidget {
    Q_OBJECT

public:
    CEnvironmentOptionDlg(SettingsChoosers choosers, QWidget *parent = nullptr);

    void setOptions(const EnvironmentOptions &options);
    EnvironmentOptions options() const;

    // Button "..." beside the temporary folder: only that field takes the folder chosen.
    void OnBrowseTempDir();
    // Button "..." beside the external program: only an executable chosen with OK is taken.
    void OnBrowseExternalExe();

    QLineEdit *tempDirField() const { return m_tempDir; }
    QLineEdit *externalExeField() const { return m_externalExe; }
    QSpinBox *rowsBox() const { return m_rows; }
    QSpinBox *columnsBox() const { return m_columns; }
    QRadioButton *imagesButton() const { return m_openImages; }
    QRadioButton *reportButton() const { return m_openReport; }

private:
    SettingsChoosers m_choosers;
    QLineEdit *m_tempDir;
    QLineEdit *m_externalExe;
    QRadioButton *m_openImages;
    QRadioButton *m_openReport;
    QSpinBox *m_rows;
    QSpinBox *m_columns;
};

// Where the temporary folder chooser starts while no folder is set: the user's temporary folder.
QString defaultTempFolder();
