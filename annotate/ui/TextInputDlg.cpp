/*
 * Implements a modal dialog for typing the text of an annotation and choosing its font. Text
 * arrives with CR LF or LF line ends, is edited with LF, and is stored back with CR LF only when
 * OK is pressed. The font is held apart from the edit and is replaced only when the font dialog is
 * accepted. RunTextInputDialog wraps the whole exchange for callers.
 */
#include "annotate/ui/TextInputDlg.h"

#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kEditWidth = 250;  // about 163 dialog units
constexpr int kEditHeight = 150; // about 91 dialog units

// Turns CR LF pairs into LF for the edit; a lone CR is left as it is.
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Example: "a\nb" becomes "a\r\nb", which reverses withLineFeeds for text whose lines all ended
// with CR LF.
QString withCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

CTextInputDlg::CTextInputDlg(QWidget *parent) : CTextInputDlg(parent, QString()) {}

CTextInputDlg::CTextInputDlg(QWidget *parent, const QString &text) : QDialog(parent), m_strText(text)
{
    setWindowTitle(QStringLiteral("输入文本"));
    setModal(true);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("textEdit"));
    m_edit->setMinimumSize(kEditWidth, kEditHeight);
    // Return starts a new line in the edit; Tab moves on to the buttons as in any dialog.
    m_edit->setTabChangesFocus(true);
    m_edit->setPlainText(withLineFeeds(m_strText));

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_btnFont = new QPushButton(QStringLiteral("字体(&T)"), this);
    m_btnFont->setObjectName(QStringLiteral("fontButton"));
    m_btnOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定(&O)"), this);
    m_btnOk->setObjectName(QStringLiteral("okButton"));
    m_btnCancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("cancelButton"));
    // No button becomes the default, so Return never closes the dialog through a focused or
    // default button.
    for (QPushButton *button : {m_btnFont, m_btnOk, m_btnCancel})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnFont);
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(separator);
    layout->addLayout(buttons);

    connect(m_btnFont, &QPushButton::clicked, this, [this] { OnFont(); });
    connect(m_btnOk, &QPushButton::clicked, this, &CTextInputDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CTextInputDlg::reject);
    m_edit->setFocus();
}

void CTextInputDlg::SetFont(const QFont &font)
{
    m_font = font;
    m_edit->setFont(m_font);
}

// exec runs a local event loop until accept or reject.
int CTextInputDlg::DoModal()
{
    return exec();
}

// m_strText changes only here, so after Cancel GetText still returns the starting text.
void CTextInputDlg::accept()
{
    m_strText = withCrLf(m_edit->toPlainText());
    QDialog::accept();
}

void CTextInputDlg::OnFont()
{
    // Underline and strike-out stay with the font; the font dialog offers no colour.
    QFontDialog dialog(m_font, this);
    // A cancelled font dialog keeps the current font.
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetFont(dialog.selectedFont());
}

// The dialog has no parent. On cancel, neither text nor font is changed.
bool RunTextInputDialog(QString &text, QFont &font)
{
    CTextInputDlg dialog(nullptr, text);
    dialog.SetFont(font);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    text = dialog.GetText();
    font = dialog.GetFont();
    return true;
}
