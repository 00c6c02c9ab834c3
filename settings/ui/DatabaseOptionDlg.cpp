/*
 * Lays out the backup controls of the database options page in one group, and greys them when the
 * page is shown unless setControlsEnabled(true) came first.
 */
#include "settings/ui/DatabaseOptionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDatabaseOptionDlg::CDatabaseOptionDlg(QWidget *parent)
    : QWidget(parent), m_autoBackup(new QCheckBox(QStringLiteral("是否自动备份"), this)),
      m_backupTime(new QComboBox(this)), m_maximum(new QLineEdit(this)), m_folder(new QLineEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)), m_backups(new QListWidget(this)),
      m_delete(new QPushButton(QStringLiteral("删除"), this))
{
    setWindowTitle(QStringLiteral("数据库选项"));
    auto *group = new QGroupBox(QStringLiteral("数据库备份(仅ACCESS数据库)"), this);
    // Uses a grid of three columns. Full-width rows span columns 0 to 2, while the folder field
    // and the backup list take columns 0 and 1, with their buttons in column 2.
    auto *rows = new QGridLayout(group);
    rows->addWidget(m_autoBackup, 0, 0, 1, 3);
    rows->addWidget(new QLabel(QStringLiteral("备份时间："), group), 1, 0);
    rows->addWidget(m_backupTime, 1, 1, 1, 2);
    rows->addWidget(new QLabel(QStringLiteral("备份数据库的最大数量:(多于这个数量时系统将自动删除最早的备份)"), group),
                    2, 0, 1, 3);
    rows->addWidget(m_maximum, 3, 0, 1, 3);
    rows->addWidget(new QLabel(QStringLiteral("设置备份数据库的目录："), group), 4, 0, 1, 3);
    rows->addWidget(m_folder, 5, 0, 1, 2);
    rows->addWidget(m_browse, 5, 2);
    rows->addWidget(new QLabel(QStringLiteral("已备份的数据库列表："), group), 6, 0, 1, 3);
    rows->addWidget(m_backups, 7, 0, 1, 2);
    rows->addWidget(m_delete, 7, 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
}

void CDatabaseOptionDlg::DisableControls()
{
    // Greys all seven controls of the page; the labels and the group stay as they are.
    for (QWidget *control : std::initializer_list<QWidget *>{m_delete, m_browse, m_autoBackup, m_backupTime, m_folder,
                                                             m_maximum, m_backups})
        control->setEnabled(false);
}

void CDatabaseOptionDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Calls the base class first, then greys the controls, so the check runs on each show and
    // reads m_enabled as it is at that moment.
    if (!m_enabled)
        DisableControls();
}
