// The directory tree and the program chooser on a real folder: folders and executable files are
// shown, other files are not, and OK gives a path only for an executable file.
#include "settings/ui/DirTreeCtrl.h"
#include "settings/ui/SelectProgramDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ProgramFolder : public ::testing::Test {
protected:
    // Builds a temporary tree of one subfolder and three files, two of them executable by the
    // owner, so shown and hidden entries differ only by permission.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("tools")));
        makeFile(QStringLiteral("viewer"), true);
        makeFile(QStringLiteral("notes.txt"), false);
        makeFile(QStringLiteral("tools/report"), true);
    }

    void makeFile(const QString &name, bool executable)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Owner read and write are set in both cases, so only the ExeOwner bit tells the files
        // apart.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Expands the tree's item of the folder and waits until the model has read it.
    static void expandAndWait(CDirTreeCtrl &tree, const QString &folder)
    {
        // The spy is attached before expanding, because the model reads folders in the background;
        // the wait then looks for the directoryLoaded signal whose first argument is this exact
        // folder, since a row count could read as zero for a folder that has not loaded yet.
        QSignalSpy loaded(tree.fileSystemModel(), &QFileSystemModel::directoryLoaded);
        ASSERT_TRUE(tree.SelectPath(folder));
        tree.expand(tree.currentIndex());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QList<QVariant> &arguments : loaded)
                if (arguments.value(0).toString() == folder)
                    return true;
            return false;
        }));
    }

    static QStringList shownNames(const CDirTreeCtrl &tree, const QModelIndex &folder)
    {
        QStringList names;
        // Only the first column is read, and the names are sorted so the comparison does not
        // depend on the model's row order.
        for (int row = 0; row < tree.model()->rowCount(folder); ++row)
            names.append(tree.model()->index(row, 0, folder).data().toString());
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(ProgramFolder, TheTreeShowsFoldersAndExecutableFilesOnly)
{
    CDirTreeCtrl tree;
    expandAndWait(tree, m_dir.path());
    EXPECT_EQ(tree.GetPath(tree.currentIndex()), m_dir.path());
    // notes.txt lacks the executable bit, so of the three entries only the folder and the
    // executable file are expected.
    EXPECT_EQ(shownNames(tree, tree.currentIndex()), QStringList({"tools", "viewer"}));
    EXPECT_TRUE(tree.SelectPath(path(QStringLiteral("tools/report"))));
    EXPECT_EQ(tree.selectedPath(), path(QStringLiteral("tools/report")));
    // SelectPath fails both for a file the tree hides and for a path that does not exist, and an
    // invalid index gives an empty path.
    EXPECT_FALSE(tree.SelectPath(path(QStringLiteral("notes.txt"))));
    EXPECT_FALSE(tree.SelectPath(path(QStringLiteral("missing"))));
    EXPECT_EQ(tree.GetPath(QModelIndex()), QString());
}

TEST_F(ProgramFolder, OkIsOfferedOnlyForAnExecutableFile)
{
    // Starting from a stored executable preselects it, so OK is enabled at once.
    CSelectProgramDlg chooser(path(QStringLiteral("viewer")));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("请选择外部程序"));
    EXPECT_EQ(chooser.tree()->selectedPath(), path(QStringLiteral("viewer")));
    EXPECT_TRUE(chooser.okButton()->isEnabled());

    ASSERT_TRUE(chooser.tree()->SelectPath(path(QStringLiteral("tools"))));
    EXPECT_FALSE(chooser.okButton()->isEnabled());
    // Calling accept() directly while a folder is selected must still leave the dialog rejected
    // with no path, so the check holds beyond the greyed button.
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(chooser.GetPath(), QString());

    ASSERT_TRUE(chooser.tree()->SelectPath(path(QStringLiteral("tools/report"))));
    EXPECT_TRUE(chooser.okButton()->isEnabled());
    QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.GetPath(), path(QStringLiteral("tools/report")));
}

TEST_F(ProgramFolder, WithoutAStoredProgramTheChooserOpensAtHomeAndCancelGivesNothing)
{
    // With no stored program the tree starts at the home folder, which is not an executable file,
    // so OK begins greyed and cancelling yields an empty path.
    CSelectProgramDlg chooser;
    EXPECT_EQ(chooser.tree()->selectedPath(), QDir::homePath());
    EXPECT_FALSE(chooser.okButton()->isEnabled());
    chooser.reject();
    EXPECT_EQ(chooser.GetPath(), QString());
}

} // namespace
