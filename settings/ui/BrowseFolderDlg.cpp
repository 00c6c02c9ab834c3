/*
 * Confirms a folder path and hosts the folder chooser that runs this check on OK.
 * ConfirmFolderPath asks before creating a missing folder and reports any remaining problem as a
 * warning. In the chooser, selecting a folder in the tree writes its path into the field, and the
 * field's text enables OK. accept runs ConfirmFolderPath on that text before storing it in m_path.
 */
#include "settings/ui/BrowseFolderDlg.h"

#include "platform/Notifier.h"
#include "settings/FolderPath.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString folderMessage(const char *text, const QString &path)
{
    return QString::fromLatin1(text).arg(path);
}

QString failureText(FolderCheck check, const QString &path)
{
    switch (check) {
    case FolderCheck::Invalid:
        return folderMessage("The folder:\n\n%1\n\nis invalid. Please reenter.", path);
    case FolderCheck::NotWritable:
        return folderMessage("The folder:\n\n%1\n\nis not writable. Please choose another.", path);
    // Missing arrives here only when the second check, made after the user agreed, still reports
    // it, so it gets the cannot-be-created text.
    case FolderCheck::Missing:
    case FolderCheck::Good:
        break;
    }
    return folderMessage("The folder:\n\n%1\n\ncan not be created. Please double check.", path);
}

} // namespace

bool ConfirmFolderPath(const QString &path, bool writable)
{
    // The first check runs with the create flag off, so nothing is made on disk before the user
    // answers Yes.
    FolderCheck check = CheckFolderPath(path, false, writable);
    if (check == FolderCheck::Missing) {
        const QString question =
            folderMessage("The folder:\n\n%1\n\ndoes not exist. Do you want the folder to be created?", path);
        if (ask(question) != MessageAnswer::Yes)
            return false;
        check = CheckFolderPath(path, true, writable);
    }
    if (check == FolderCheck::Good)
        return true;
    notifyWarning(failureText(check, path));
    return false;
}

CBrowseFolderDlg::CBrowseFolderDlg(const QString &caption, const QString &prompt, const QString &initialFolder,
                                   bool writable, QWidget *parent)
    : QDialog(parent), m_writable(writable), m_folders(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_field(new QLineEdit(this))
{
    setWindowTitle(caption);
    // Lists only folders, hidden ones included, and leaves out the dot entries.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setRootPath(QDir::rootPath());
    m_tree->setModel(m_folders);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_field->setObjectName(QStringLiteral("path"));

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    layout->addWidget(m_field);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(420, 460);

    connect(buttons, &QDialogButtonBox::accepted, this, &CBrowseFolderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBrowseFolderDlg::reject);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CBrowseFolderDlg::showSelectedFolder);
    // OK is enabled only while the field holds text, whether typed or written by
    // showSelectedFolder.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    m_ok->setEnabled(false);
    // A start that is not an existing folder falls back to the working folder.
    selectFolder(QFileInfo(initialFolder).isDir() ? initialFolder : QDir::currentPath());
}

void CBrowseFolderDlg::selectFolder(const QString &folder)
{
    // The path is made absolute and cleaned, so a trailing '/' or a '..' still finds the item.
    // When the model gives no item, nothing is selected.
    const QModelIndex item = m_folders->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (!item.isValid())
        return;
    for (QModelIndex parent = item.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->setCurrentIndex(item);
    m_tree->scrollTo(item);
}

void CBrowseFolderDlg::showSelectedFolder()
{
    m_field->setText(m_folders->filePath(m_tree->currentIndex()));
}

void CBrowseFolderDlg::accept()
{
    const QString path = m_field->text();
    // On failure the dialog stays open with focus on the field, and m_path is left unchanged.
    if (!ConfirmFolderPath(path, m_writable)) {
        m_field->setFocus();
        return;
    }
    m_path = path;
    QDialog::accept();
}
