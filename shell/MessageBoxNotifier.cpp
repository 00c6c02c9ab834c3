/*
 * Maps the platform's message icon, button and answer enums onto QMessageBox and back. Each
 * Message runs as a modal box over the active window, and the clicked button comes back as a
 * MessageAnswer.
 */
#include "shell/MessageBoxNotifier.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached for any value the switch does not list.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Closing the box with Esc or the window's close button gives the box's escape button.
MessageAnswer answerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        // Any other code maps to Ok for an Ok-only box and to Cancel otherwise. For example, an
        // unexpected code from a YesNo box gives Cancel, an answer that box has no button for.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

} // namespace

MessageAnswer MessageBoxNotifier::show(const Message &message)
{
    // A framework message box without caption carries the program's title.
    const QString caption = message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption;
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // Windows line breaks in stored texts
    // The box is parented to the active window, so with no active window it has no parent.
    QMessageBox box(boxIcon(message.icon), caption, text, boxButtons(message.buttons), QApplication::activeWindow());
    // Without a default answer, QMessageBox picks its own default button.
    if (message.defaultAnswer)
        box.setDefaultButton(buttonOf(*message.defaultAnswer));
    // exec returns the value of the clicked standard button, which answerOf turns back into an
    // answer.
    return answerOf(box.exec(), message.buttons);
}
