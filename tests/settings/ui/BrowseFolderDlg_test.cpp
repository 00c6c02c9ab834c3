// The folder chooser: the field follows the tree, OK checks the path, asks before creating a missing
// folder and keeps the chooser open on anything wrong.
#include "settings/ui/BrowseFolderDlg.h"

#include "platform/Notifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Every test starts with an empty temporary folder that holds only a TEMP subfolder.
class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("TEMP")));
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // Types `text` into the chooser's field and presses OK.
    static void typeAndOk(CBrowseFolderDlg &chooser, const QString &text)
    {
        chooser.pathField()->setText(text);
        QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    RecordingNotifier m_messages;
};

// Picking a folder in the tree must update the field, and an empty field must disable OK.
TEST_F(FolderChooser, OpensAtTheStartFolderAndTheFieldFollowsTheTree)
{
    CBrowseFolderDlg chooser(QStringLiteral("选择目录对话框..."), QStringLiteral("请选择一个临时目录..."), path("TEMP"),
                             true);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择目录对话框..."));
    EXPECT_EQ(chooser.pathField()->text(), path("TEMP"));
    EXPECT_TRUE(chooser.okButton()->isEnabled());
    chooser.tree()->setCurrentIndex(chooser.fileSystemModel()->index(m_dir.path()));
    EXPECT_EQ(chooser.pathField()->text(), m_dir.path());
    chooser.pathField()->clear();
    EXPECT_FALSE(chooser.okButton()->isEnabled());
}

// A start folder that does not exist falls back to QDir::currentPath().
TEST_F(FolderChooser, AMissingStartFolderOpensAtTheWorkingFolder)
{
    CBrowseFolderDlg chooser(QString(), QString(), path("gone"), true);
    EXPECT_EQ(chooser.pathField()->text(), QDir::currentPath());
}

TEST_F(FolderChooser, AnExistingFolderIsTakenAtOnce)
{
    CBrowseFolderDlg chooser(QString(), QString(), QString(), true);
    typeAndOk(chooser, path("TEMP"));
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.GetPath(), path("TEMP"));
    EXPECT_TRUE(m_messages.messages.empty());
}

// The Yes answer must lead to exactly one Yes/No question, the folder being created, and the
// chooser accepting.
TEST_F(FolderChooser, AMissingFolderIsCreatedAfterYes)
{
    m_messages.answer = MessageAnswer::Yes;
    CBrowseFolderDlg chooser(QString(), QString(), QString(), true);
    typeAndOk(chooser, path("new"));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("The folder:\n\n%1\n\ndoes not exist. Do you want the "
                                                          "folder to be created?")
                                               .arg(path("new")));
    EXPECT_EQ(m_messages.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(path("new")).isDir());
}

TEST_F(FolderChooser, NoLeavesTheFolderUnmadeAndTheChooserOpen)
{
    m_messages.answer = MessageAnswer::No;
    CBrowseFolderDlg chooser(QString(), QString(), QString(), true);
    // The chooser is shown so that isVisible can prove the No answer kept it open.
    chooser.show();
    typeAndOk(chooser, path("new"));
    EXPECT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.GetPath(), QString());
    EXPECT_FALSE(QFileInfo::exists(path("new")));
}

TEST_F(FolderChooser, InvalidPathsAreReportedAndTheChooserStaysOpen)
{
    CBrowseFolderDlg chooser(QString(), QString(), QString(), true);
    chooser.show();
    // Each typed path is refused with one warning and the chooser stays open: a trailing slash, a
    // bare relative name, a wildcard, a trailing dot, and a ".." component.
    for (const QString &typed :
         {path("TEMP") + u'/', QStringLiteral("TEMP"), path("a*b"), path("name."), path("TEMP/../TEMP")}) {
        m_messages.messages.clear();
        typeAndOk(chooser, typed);
        ASSERT_EQ(m_messages.messages.size(), 1u) << typed.toStdString();
        EXPECT_EQ(m_messages.messages[0].text,
                  QStringLiteral("The folder:\n\n%1\n\nis invalid. Please reenter.").arg(typed));
        EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(chooser.isVisible());
    }
    EXPECT_EQ(chooser.GetPath(), QString());
}

// A folder cannot be made below a regular file. After Yes to the question, a second message must
// report the failure, and ConfirmFolderPath must return false.
TEST_F(FolderChooser, AFolderThatCannotBeMadeIsReported)
{
    m_messages.answer = MessageAnswer::Yes;
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(ConfirmFolderPath(path("file/below"), true));
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(m_messages.messages[1].text,
              QStringLiteral("The folder:\n\n%1\n\ncan not be created. Please double check.").arg(path("file/below")));
}

} // namespace
