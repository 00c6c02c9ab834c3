/*
 * Lists every catalogue command as a checkable item that carries its id, and checks the ones
 * already on the frame's toolbar. On OK the checks become the new toolbar: current buttons and
 * separators keep their order, unchecked buttons drop out, newly checked ones follow in list
 * order, and stray separators are removed. Reset only changes the checks, so nothing reaches the
 * frame before OK.
 */
#include "shell/ToolbarCustomizeDlg.h"

#include "shell/CommandCatalog.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The name a command shows in the list: its menu caption without mnemonic and key text, or its
// tooltip for commands that no menu holds.
QString listName(const CommandInfo &info)
{
    // Everything after a tab is key text: "&Open\tCtrl+O" becomes "&Open", and then "Open" once
    // the ampersands are removed below.
    QString name = QString::fromUtf8(info.caption).section(u'\t', 0, 0);
    if (name.isEmpty())
        name = QString::fromUtf8(info.prompt).section(u'\n', -1);
    return name.remove(u'&');
}

bool contains(const std::vector<int> &ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// No separator at either end or next to another one.
std::vector<int> withoutStraySeparators(const std::vector<int> &buttons)
{
    std::vector<int> tidy;
    for (int id : buttons)
        if (id != 0 || (!tidy.empty() && tidy.back() != 0))
            tidy.push_back(id);
    if (!tidy.empty() && tidy.back() == 0)
        tidy.pop_back();
    return tidy;
}

} // namespace

CToolbarCustomizeDlg::CToolbarCustomizeDlg(CMainFrame *frame) : QDialog(frame), m_frame(frame), m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("自定义"));
    for (const CommandInfo &info : commandCatalog()) {
        auto *item = new QListWidgetItem(m_frame->commands().action(info.id)->icon(), listName(info), m_list);
        item->setData(Qt::UserRole, info.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    markButtons(m_frame->toolbarButtons());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Reset)->setText(QStringLiteral("重置"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyToFrame();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            [this] { markButtons(defaultToolbarButtons()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("工具栏按钮：")));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CToolbarCustomizeDlg::markButtons(const std::vector<int> &buttons)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        item->setCheckState(contains(buttons, item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<int> CToolbarCustomizeDlg::chosenButtons(const std::vector<int> &current) const
{
    std::vector<int> marked;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            marked.push_back(m_list->item(row)->data(Qt::UserRole).toInt());

    std::vector<int> chosen;
    // For example, current {1, 0, 2, 3} with 1, 3 and 4 checked keeps 1, 0, 3 here, and the loop
    // below appends 4, giving {1, 0, 3, 4}.
    for (int id : current)
        if (id == 0 || contains(marked, id))
            chosen.push_back(id);
    for (int id : marked)
        if (!contains(chosen, id))
            chosen.push_back(id);
    return withoutStraySeparators(chosen);
}

void CToolbarCustomizeDlg::applyToFrame()
{
    m_frame->setToolbarButtons(chosenButtons(m_frame->toolbarButtons()));
    // The toolbar is shown even if it was hidden, so the chosen buttons are visible at once.
    m_frame->toolbar()->show();
}
