/*
 * Tests the conversion of Windows-style filters (name|pattern pairs closed by "||") into Qt name
 * filters, and the chooser functions with and without an installed chooser. A ScriptedFileDialog
 * in scope answers successive requests from its answers list in order and records every request,
 * including those it has no answer for.
 */
#include "platform/FileDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, WindowsFiltersBecomeQtFilters)
{
    // Worked rules: "*.*" becomes "*", a "*.bmp;*.jpg" pattern list becomes "(*.bmp *.jpg)" after
    // the name, pairs are joined by ";;", and a name with no pattern after it yields an empty
    // filter.
    const std::pair<const char *, const char *> cases[] = {
        {"DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||", "DICOM文件 (*.dcm);;所有文件 (*)"},
        {"位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||", "位图文件 (*.bmp);;所有文件 (*)"},
        {"Images|*.bmp;*.jpg||", "Images (*.bmp *.jpg)"},
        {"", ""},
        {"Dangling name only|", ""},
    };
    for (const auto &[windows, qt] : cases)
        EXPECT_EQ(qtNameFilter(QString::fromUtf8(windows)), QString::fromUtf8(qt)) << windows;
}

TEST(FileDialog, WithoutAnInstalledChooserEveryRequestIsCancelled)
{
    // With no chooser installed, both calls answer as a cancel: an empty list or an empty name.
    EXPECT_TRUE(chooseFilesToOpen(QStringLiteral("All|*.*||")).isEmpty());
    EXPECT_TRUE(chooseFileToSave(QStringLiteral("All|*.*||")).isEmpty());
}

TEST(FileDialog, ScriptedChooserAnswersInTurnAndRecordsRequests)
{
    ScriptedFileDialog scripted;
    // Two answers for three requests, so the third call below gets nothing and comes back empty.
    scripted.answers = {{QStringLiteral("/tmp/a.dcm"), QStringLiteral("/tmp/b.dcm")}, {QStringLiteral("/tmp/out.bmp")}};

    EXPECT_EQ(chooseFilesToOpen(QStringLiteral("DICOM文件 (*.dcm)|*.dcm||"), QStringLiteral("bmp")),
              (QStringList{QStringLiteral("/tmp/a.dcm"), QStringLiteral("/tmp/b.dcm")}));
    EXPECT_EQ(chooseFileToSave(QStringLiteral("位图文件 (*.bmp)|*.bmp||")), QStringLiteral("/tmp/out.bmp"));
    EXPECT_TRUE(chooseFileToSave(QStringLiteral("x|*.x||")).isEmpty());

    // The third, unanswered request is still recorded, so three requests are expected.
    ASSERT_EQ(scripted.requests.size(), 3u);
    EXPECT_EQ(scripted.requests[0].mode, FileDialogRequest::OpenFiles);
    EXPECT_EQ(scripted.requests[0].defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(scripted.requests[1].mode, FileDialogRequest::SaveFile);
}

} // namespace
