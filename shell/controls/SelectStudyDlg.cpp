/*
 * Builds the study chooser: a read-only table that selects one whole row at a time, above a
 * right-aligned pair of buttons. The open button and any double click on the table's viewport
 * accept the dialog, and the cancel button rejects it. Callers fill and read the table through the
 * accessors in the header.
 */
#include "shell/controls/SelectStudyDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SelectStudyDlg::SelectStudyDlg(QWidget *parent)
    : QDialog(parent), m_list(new QTableWidget(this)), m_open(new QPushButton(QString::fromUtf8("打开图像(&O)"), this)),
      m_cancel(new QPushButton(QString::fromUtf8("取消(&C)"), this))
{
    setWindowTitle(QString::fromUtf8("请选择检查"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // The whole list area answers a double click, the empty part below the rows included.
    m_list->viewport()->installEventFilter(this);
    // As the default button, it is the one Enter presses while the dialog has focus.
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

bool SelectStudyDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Filtering the viewport rather than the table also catches double clicks below the last row.
    // Answering true keeps the click from reaching the table itself.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
