/*
 * A form dialog of five line edits that passes its texts through public QString fields. exec
 * copies the fields into the edits, and accept copies the edits back only after the three required
 * fields are filled.
 */
#include "settings/ui/RemoteStationDlg.h"

#include "platform/Notifier.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CRemoteStationDlg::CRemoteStationDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("添加远程服务器"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The object names let each edit be found by name as well as through its member pointer.
    m_aeTitle = addEdit("aeTitle", "AE标题", *form);
    m_host = addEdit("host", "主机名(IP地址)", *form);
    m_port = addEdit("port", "端口号", *form);
    m_description = addEdit("description", "描述", *form);
    m_alias = addEdit("alias", "别名", *form);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRemoteStationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRemoteStationDlg::reject);
    layout->addWidget(buttons);
}

QLineEdit *CRemoteStationDlg::addEdit(const char *objectName, const char *label, QFormLayout &form)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    form.addRow(QString::fromUtf8(label), edit);
    return edit;
}

// Copying here rather than in the constructor lets the caller set the fields after construction;
// every exec starts again from the fields, so typing from a cancelled run is dropped.
int CRemoteStationDlg::exec()
{
    m_aeTitle->setText(m_strAETitle);
    m_host->setText(m_strHost);
    m_port->setText(m_strPort);
    m_description->setText(m_strDescription);
    m_alias->setText(m_strAlias);
    return QDialog::exec();
}

void CRemoteStationDlg::accept()
{
    const struct {
        QLineEdit *edit;
        const char *message;
    } required[] = {{m_aeTitle, "AE标题不能为空"}, {m_host, "主机名(IP地址)不能为空"}, {m_port, "端口号不能为空"}};
    // The check stops at the first empty field in table order and leaves the dialog open: with
    // both host and port empty, only the host message shows and the host gets the focus.
    for (const auto &field : required) {
        if (field.edit->text().isEmpty()) {
            notifyWarning(QString::fromUtf8(field.message));
            field.edit->setFocus();
            return;
        }
    }
    // On cancel none of these lines run, so the fields keep what the caller put in.
    m_strAETitle = m_aeTitle->text();
    m_strHost = m_host->text();
    m_strPort = m_port->text();
    m_strDescription = m_description->text();
    m_strAlias = m_alias->text();
    QDialog::accept();
}
