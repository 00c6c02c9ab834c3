/*
 * Drives the desktop message box and file dialog through their real modal windows. Each test first
 * arms a polling timer with whenModalOpens and then makes the blocking call; the timer's callback
 * runs inside that modal loop, reads the open dialog and answers it. showAndPress copies the box's
 * caption, text, icon, button count and default button into a ShownBox before pressing, while the
 * file dialog tests read filters, file mode and accept mode directly. The order matters: a poll
 * armed after the blocking call would start only once the dialog had already closed.
 */
#include "shell/DesktopFileDialog.h"
#include "shell/MessageBoxNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs `act` on the first modal dialog of type T that opens. A modal window of another type is
// closed after a while, so a wrong dialog fails the test instead of blocking it.
template <typename T> void whenModalOpens(std::function<void(T *)> act)
{
    // The timer has no parent, so it outlives this function; its own timeout handler stops it and
    // disposes of it once it has acted.
    auto *poll = new QTimer;
    // Counts ticks spent on a modal widget of the wrong type. It is shared through a pointer
    // captured by copy, so every call of the lambda sees the same count.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, ticks] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<T *>(modal);
        // Polling goes on while no dialog of type T is open. With some other modal widget open, it
        // goes on only until that widget has been seen for more than 500 ticks, about 5 seconds at
        // 10 ms. With no modal widget at all, the short-circuit leaves the counter untouched.
        if (!dialog && !(modal && ++*ticks > 500))
            return;
        poll->stop();
        // deleteLater rather than delete, because the timer is still emitting the signal whose
        // handler is running.
        poll->deleteLater();
        if (dialog)
            act(dialog);
        else
            modal->close();
    });
    poll->start(10);
}

// A snapshot taken while the box is open, because the box is gone once show returns.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows `message` through the real notifier, reads the box and presses `press`.
MessageAnswer showAndPress(const Message &message, QMessageBox::StandardButton press, ShownBox &shown)
{
    // Armed before show, so polling is already running when the notifier enters the box's modal
    // loop. shown is captured by reference and is filled before show returns.
    whenModalOpens<QMessageBox>([&shown, press](QMessageBox *box) {
        shown = {box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                 box->standardButton(box->defaultButton())};
        // button returns null for a button the box does not have, so press must be one of the
        // buttons the message asks for.
        box->button(press)->click();
    });
    MessageBoxNotifier notifier;
    return notifier.show(message);
}

TEST(MessageBoxNotifier, ShowsCaptionTextAndIcon)
{
    ShownBox shown;
    const Message message{MessageIcon::Error, QStringLiteral("不能使用打印功能"), QStringLiteral("错误"),
                          MessageButtons::Ok, std::nullopt};
    // An error icon is expected to map to Critical, and Ok alone gives exactly one button.
    EXPECT_EQ(showAndPress(message, QMessageBox::Ok, shown), MessageAnswer::Ok);
    EXPECT_EQ(shown.caption, QStringLiteral("错误"));
    EXPECT_EQ(shown.text, QStringLiteral("不能使用打印功能"));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.buttonCount, 1);
}

TEST(MessageBoxNotifier, AnswersWithThePressedButton)
{
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
        int buttonCount;
    };
    // Each case pairs a button set with the button to press, the answer expected back and how many
    // buttons the box must show; YesNoCancel, for example, shows three.
    for (const Case &c : {Case{MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No, 2},
                          Case{MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes, 2},
                          Case{MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel, 2},
                          Case{MessageButtons::YesNoCancel, QMessageBox::Cancel, MessageAnswer::Cancel, 3}}) {
        ShownBox shown;
        const Message message{MessageIcon::Question, QStringLiteral("确定删除吗？"), QStringLiteral("警告"), c.buttons,
                              std::nullopt};
        EXPECT_EQ(showAndPress(message, c.press, shown), c.answer);
        EXPECT_EQ(shown.buttonCount, c.buttonCount);
        EXPECT_EQ(shown.icon, QMessageBox::Question);
    }
}

TEST(MessageBoxNotifier, TheDefaultButtonIsTheOneAsked)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        ShownBox shown;
        const Message message{MessageIcon::Warning, QStringLiteral("您想取消打印么"), QStringLiteral("警告"),
                              MessageButtons::YesNo, answer};
        showAndPress(message, QMessageBox::No, shown);
        // The press is always No, so only the default button varies: asking for No gives No as
        // default, and asking for Yes gives Yes.
        EXPECT_EQ(shown.defaultButton, answer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    }
}

// An empty caption is expected to fall back to the display name set just before. The CR LF pair in
// the text is expected to arrive as a single line feed.
TEST(MessageBoxNotifier, EmptyCaptionShowsTheProgramTitleAndWindowsLineBreaksBecomePlain)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quenvia"));
    ShownBox shown;
    const Message message{MessageIcon::Information, QStringLiteral("数据库可能已经断开,\r\n请重新连接、然后重试."),
                          QString(), MessageButtons::Ok, std::nullopt};
    showAndPress(message, QMessageBox::Ok, shown);
    EXPECT_EQ(shown.caption, QStringLiteral("Quenvia"));
    EXPECT_EQ(shown.text, QStringLiteral("数据库可能已经断开,\n请重新连接、然后重试."));
}

TEST(DesktopFileDialog, OpenRequestAnswersTheChosenFiles)
{
    QTemporaryDir dir;
    for (const char *name : {"a.dcm", "b.dcm"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    // The pipe-separated form ends in a double pipe. The dialog is expected to turn it into two Qt
    // name filters, with *.* becoming *.
    request.filter = QStringLiteral("DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||");
    request.directory = dir.path();

    QStringList filters;
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // Quoted names separated by a space select several files at once, which the dialog accepts
        // in ExistingFiles mode.
        dialog->selectFile(QStringLiteral("\"a.dcm\" \"b.dcm\""));
        // QFileDialog declares accept as protected, so it is called through the public QDialog
        // declaration; virtual dispatch still runs the file dialog's own accept.
        static_cast<QDialog *>(dialog)->accept();
    });
    DesktopFileDialog chooser;
    const QStringList chosen = chooser.choose(request);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("DICOM文件 (*.dcm)"), QStringLiteral("所有文件 (*)")}));
    // The chosen files come back as full paths inside the request directory, in selection order.
    EXPECT_EQ(chosen, (QStringList{dir.filePath(QStringLiteral("a.dcm")), dir.filePath(QStringLiteral("b.dcm"))}));
}

TEST(DesktopFileDialog, SaveRequestAddsTheDefaultExtensionAndCancelAnswersNothing)
{
    QTemporaryDir dir;
    FileDialogRequest request;
    request.mode = FileDialogRequest::SaveFile;
    request.filter = QStringLiteral("位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||");
    request.defaultExtension = QStringLiteral("bmp");
    request.directory = dir.path();
    DesktopFileDialog chooser;

    whenModalOpens<QFileDialog>([](QFileDialog *dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // A bare name without an extension; the expected answer shows bmp appended to it and the
        // name joined to the request directory.
        dialog->selectFile(QStringLiteral("report"));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(chooser.choose(request), QStringList{dir.filePath(QStringLiteral("report.bmp"))});

    // The same chooser object is reused. A rejected dialog must give an empty list, not the file
    // chosen before.
    whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_TRUE(chooser.choose(request).isEmpty());
}

} // namespace
