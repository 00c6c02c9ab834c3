/*
 * Builds the shared OK/Cancel button box that is put into dialogs. OK is the default button, so
 * Return accepts the dialog. The box's accepted and rejected signals drive the dialog's accept and
 * reject.
 */
#include "app/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

// The box is parented to the dialog, which owns it; the caller still has to place it in a layout.
QDialogButtonBox *okCancelButtons(QDialog *dialog, Qt::Orientation orientation)
{
    auto *buttons = new QDialogButtonBox(orientation, dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
