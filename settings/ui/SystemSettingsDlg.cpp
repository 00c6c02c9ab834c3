/*
 * Builds the settings dialog from one read of the settings file and writes the file back on OK.
 * The pages are filled before they become tabs, and a flag records whether the second page has
 * been opened.
 */
#include "settings/ui/SystemSettingsDlg.h"

#include "platform/Notifier.h"
#include "settings/ui/EnvironmentOptionDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CSystemSettingsDlg::CSystemSettingsDlg(const QString &iniPath, const OverlayStyles &styles, QWidget *parent,
                                       SettingsChoosers choosers)
    : QDialog(parent), m_iniPath(iniPath), m_sheet(new QTabWidget(this)),
      m_environment(new CEnvironmentOptionDlg(choosers, this)), m_other(new COtherOptionDlg(choosers, this))
{
    setWindowTitle(QStringLiteral("系统设置"));
    // The file is read only here, so changes made to it while the dialog is open are not seen.
    const ProfileSettings settings(iniPath);
    m_environment->setOptions(readEnvironmentOptions(settings));
    m_other->setOptions(readOtherOptions(settings));
    m_other->setStyles(styles);
    m_sheet->addTab(m_environment, m_environment->windowTitle());
    m_sheet->addTab(m_other, m_other->windowTitle());
    // This is connected after both tabs are added, so the tab changes made during setup do not set
    // the flag; once set, it never resets.
    connect(m_sheet, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_sheet->widget(index) == m_other)
            m_otherPageShown = true;
    });

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSystemSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSystemSettingsDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet, 1);
    layout->addWidget(buttons);
}

// Returns the page's live styles, which already hold any colour or font the user chose, whether or
// not OK follows.
const OverlayStyles &CSystemSettingsDlg::styles() const
{
    return m_other->styles();
}

void CSystemSettingsDlg::accept()
{
    // Read even when unused so that the pointer has a live value to point at; nullptr keeps this
    // page's values out of the write.
    const OtherOptions other = m_other->options();
    if (!writeSystemOptions(ProfileSettings(m_iniPath), m_environment->options(),
                            m_otherPageShown ? &other : nullptr)) {
        // On failure the dialog stays open and shows the path with native separators, so the user
        // can try again or cancel.
        notifyError(QStringLiteral("系统设置无法保存到：\n%1\n请检查该文件是否可以写入。")
                        .arg(QDir::toNativeSeparators(m_iniPath)));
        return;
    }
    QDialog::accept();
}
