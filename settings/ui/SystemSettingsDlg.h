#pragma once
// The modal dialog "系统设置" with the pages "环境选项" and "其它选项". It opens with the values of
// the settings file and the overlay styles it is given; OK writes the settings file in one piece
// (the Quenvia keys only once "其它选项" has been shown) and ends the dialog, after which the caller
// takes the styles. A file that cannot be written is reported and the dialog stays open.

#include "settings/ui/OtherOptionDlg.h"

#include <QDialog>

class CEnvironmentOptionDlg;
class QTabWidget;

class CSystemSettingsDlg : public QDialog {
    Q_OBJECT

public:
    CSystemSettingsDlg(const QString &iniPath, const OverlayStyles &styles, QWidget *parent = nullptr,
                       SettingsChoosers choosers = desktopChoosers());

    // True once "其它选项" has been shown: only then are its values and styles taken on OK.
    bool otherPageShown() const { return m_otherPageShown; }
    const OverlayStyles &styles() const;

    CEnvironmentOptionDlg *environmentPage() const { return m_environment; }
    COtherOptionDlg *otherPage() const { return m_other; }
    QTabWidget *sheet() const { return m_sheet; }

    void accept() override;

private:
    QString m_iniPath;
    QTabWidget *m_sheet;
    CEnvironmentOptionDlg *m_environment;
    COtherOptionDlg *m_other;
    bool m_otherPageShown = false;
};
