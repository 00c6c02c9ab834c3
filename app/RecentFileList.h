#pragma once
// The recent-file list of File Open: the last files opened, newest first, kept in the per-user
// profile as "File1" to "File4" of "Recent File List".

#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    explicit CRecentFileList(int nSize);

    // Reads the list from the profile; entries beyond the size are dropped.
    void ReadList();
    // Writes the list to the profile, clearing the entries it no longer holds. False when the
    // profile could not be stored.
    bool WriteList() const;

    // Puts the file first (as an absolute path); an entry for the same file moves up rather than
    // appearing twice, and the oldest entry drops out of a full list.
    void Add(const QString &path);
    void Remove(int nIndex);

    int GetSize() const { return m_nSize; }
    int count() const { return m_paths.size(); }
    QString path(int nIndex) const { return m_paths.value(nIndex); }
    // The menu text of entry nIndex: "&1 /path", with the path's own "&" shown as written.
    QString menuText(int nIndex) const;

private:
    int m_nSize;
    QStringList m_paths;
};
