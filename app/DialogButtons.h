#pragma once
// The OK and Cancel buttons the view's dialogs share.

#include <Qt>

class QDialog;
class QDialogButtonBox;

// "确定(&O)" (the default) and "取消(&C)" with the style's icons, named okButton and cancelButton,
// accepting and rejecting `dialog`.
QDialogButtonBox *okCancelButtons(QDialog *dialog, Qt::Orientation orientation = Qt::Horizontal);
