/*
 * A folder-tree dialog whose OK button follows the tree's current item. updateOk enables the
 * button only for a selected path that the tree accepts as a file, and accept applies the same
 * test again before storing the path in m_path.
 */
#include "settings/ui/SelectProgramDlg.h"

#include "settings/ui/DirTreeCtrl.h"

#include <QDir>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

CSelectProgramDlg::CSelectProgramDlg(const QString &current, QWidget *parent)
    : QDialog(parent), m_tree(new CDirTreeCtrl(this)), m_ok(new QPushButton(QStringLiteral("确定(&O)"), this))
{
    setWindowTitle(QStringLiteral("请选择外部程序"));
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_ok->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(540, 380);

    connect(m_ok, &QPushButton::clicked, this, &CSelectProgramDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectProgramDlg::reject);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &CSelectProgramDlg::updateOk);
    // When current is empty or cannot be selected in the tree, the home folder is selected
    // instead.
    if (current.isEmpty() || !m_tree->SelectPath(current))
        m_tree->SelectPath(QDir::homePath());
    // This is called once directly because the selection may not change during construction, and
    // then currentChanged never fires.
    updateOk();
}

void CSelectProgramDlg::updateOk()
{
    const QString path = m_tree->selectedPath();
    m_ok->setEnabled(!path.isEmpty() && m_tree->AcceptFile(QFileInfo(path)));
}

void CSelectProgramDlg::accept()
{
    const QString path = m_tree->selectedPath();
    // Because of this repeated check, accept refuses a path the tree does not accept even when it
    // is reached other than through the enabled OK button; m_path then stays as it was.
    if (path.isEmpty() || !m_tree->AcceptFile(QFileInfo(path)))
        return;
    m_path = path;
    QDialog::accept();
}
