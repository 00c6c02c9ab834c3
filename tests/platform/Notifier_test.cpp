/*
 * Tests the message functions against RecordingNotifier: while a recorder lives it receives every
 * message with its text, caption, icon and buttons, and answers ask with its answer field.
 * Recorders nest: the inner one gets messages while it exists, and after its destruction they
 * reach the outer one again.
 */
#include "platform/Notifier.h"

#include <gtest/gtest.h>

TEST(Notifier, RecordingNotifierSeesTextCaptionAndAnswers)
{
    RecordingNotifier recorder;
    recorder.answer = MessageAnswer::No;
    notifyError(QStringLiteral("打印机设置失败"), QStringLiteral("错误"));
    EXPECT_EQ(ask(QStringLiteral("确定删除吗？"), QStringLiteral("警告")), MessageAnswer::No);

    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("打印机设置失败"));
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Error);
    // ask asks with Yes and No buttons, and the recorder answers it with No.
    EXPECT_EQ(recorder.messages[1].buttons, MessageButtons::YesNo);
}

TEST(Notifier, NestedRecordersRestoreThePreviousOne)
{
    RecordingNotifier outer;
    {
        RecordingNotifier inner;
        notifyWarning(QStringLiteral("inner"));
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    notifyInformation(QStringLiteral("outer"));
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].text, QStringLiteral("outer"));
}
