/*
 * A modal form for a window preset's name, width and level that exchanges plain text with its
 * caller through the three public strings. exec copies the strings into the fields, and accept
 * copies the fields back before closing. Nothing here checks the texts, and a cancelled dialog
 * leaves the strings as they were.
 */
#include "settings/ui/AddWindowPresetDlg.h"

#include "settings/ui/DialogColours.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAddWindowPresetDlg::CAddWindowPresetDlg(const SysColours &colours, QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit(this)), m_width(new QLineEdit(this)), m_level(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("添加新的标准窗"));
    m_name->setObjectName(QStringLiteral("name"));
    m_width->setObjectName(QStringLiteral("width"));
    m_level->setObjectName(QStringLiteral("level"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称:"), m_name);
    form->addRow(QStringLiteral("窗宽:"), m_width);
    form->addRow(QStringLiteral("窗位:"), m_level);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddWindowPresetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddWindowPresetDlg::reject);
    layout->addWidget(buttons);
    // All three fields count as value edits, so each gets the foreground colour as its base.
    applyDialogColours(*this, colours, {m_name, m_width, m_level});
}

int CAddWindowPresetDlg::exec()
{
    m_name->setText(m_strName);
    m_width->setText(m_strWidth);
    m_level->setText(m_strLevel);
    return QDialog::exec();
}

void CAddWindowPresetDlg::accept()
{
    m_strName = m_name->text();
    m_strWidth = m_width->text();
    m_strLevel = m_level->text();
    QDialog::accept();
}
