/*
 * Shows the file system model through a filter proxy that keeps every folder and asks the tree's
 * AcceptFile about each file. Paths are looked up in the model and mapped to the proxy for the
 * view, and mapped back again for GetPath.
 */
#include "settings/ui/DirTreeCtrl.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace {

// Lets folders through and asks the tree about files.
class AcceptedEntries : public QSortFilterProxyModel {
public:
    AcceptedEntries(const CDirTreeCtrl &tree, QFileSystemModel &files, QObject *parent)
        : QSortFilterProxyModel(parent), m_tree(tree), m_files(files)
    {
        setSourceModel(&files);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QFileInfo info = m_files.fileInfo(m_files.index(row, 0, parent));
        return info.isDir() || m_tree.AcceptFile(info);
    }

private:
    const CDirTreeCtrl &m_tree;
    QFileSystemModel &m_files;
};

} // namespace

CDirTreeCtrl::CDirTreeCtrl(QWidget *parent)
    : QTreeView(parent), m_files(new QFileSystemModel(this)), m_shown(new AcceptedEntries(*this, *m_files, this))
{
    // Files, hidden entries and system entries are all loaded so that AcceptFile sees them; the
    // proxy decides what shows.
    m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    setModel(m_shown);
    setHeaderHidden(true);
    for (int column = 1; column < m_files->columnCount(); ++column)
        hideColumn(column);
    Fill();
}

void CDirTreeCtrl::Fill()
{
    m_files->setRootPath(QDir::rootPath());
    setCurrentIndex(QModelIndex());
}

QString CDirTreeCtrl::GetPath(const QModelIndex &index) const
{
    return index.isValid() ? m_files->filePath(m_shown->mapToSource(index)) : QString();
}

bool CDirTreeCtrl::SelectPath(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // An existing file that AcceptFile refuses maps to no proxy item, so this returns false.
    const QModelIndex item = m_shown->mapFromSource(m_files->index(QFileInfo(path).absoluteFilePath()));
    if (!item.isValid())
        return false;
    for (QModelIndex folder = item.parent(); folder.isValid(); folder = folder.parent())
        expand(folder);
    setCurrentIndex(item);
    scrollTo(item);
    return true;
}

bool CDirTreeCtrl::AcceptFile(const QFileInfo &file) const
{
    return file.isFile() && file.isExecutable();
}
