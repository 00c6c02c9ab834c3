#pragma once
// A tree of the computer's folders, from the root folder down, with the files AcceptFile lets
// through (executable files). Folders are read when they are first expanded, in the background;
// the model reports each one with QFileSystemModel::directoryLoaded.

#include <QFileInfo>
#include <QTreeView>

class QFileSystemModel;
class QSortFilterProxyModel;

class CDirTreeCtrl : public QTreeView {
    Q_OBJECT

public:
    explicit CDirTreeCtrl(QWidget *parent = nullptr);

    // Shows the root folder as the tree's one top item.
    void Fill();
    // The item's full path, folders without a trailing '/'; empty for no item.
    QString GetPath(const QModelIndex &index) const;
    QString selectedPath() const { return GetPath(currentIndex()); }
    // Expands the folders down to `path` and selects its item. False when the path is not in the
    // tree (missing, or a file the tree does not show); folders expanded on the way stay expanded.
    bool SelectPath(const QString &path);

    // Files the tree shows: executable regular files.
    virtual bool AcceptFile(const QFileInfo &file) const;

    QFileSystemModel *fileSystemModel() const { return m_files; }

private:
    QFileSystemModel *m_files;
    QSortFilterProxyModel *m_shown;
};
