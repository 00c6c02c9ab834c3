/*
 * Keeps at most m_nSize recent paths in memory and moves them to and from the profile as one
 * string entry per slot, where slot i is named with i + 1.
 */
#include "app/RecentFileList.h"

#include "platform/AppProfile.h"
#include "settings/SettingsTable.h"

#include <QFileInfo>

namespace {

QString section()
{
    return QString::fromLatin1(kRecentFileSection);
}

QString entryName(int nIndex)
{
    return QString::fromLatin1(kRecentFileEntryPrefix) + QString::number(nIndex + 1);
}

} // namespace

CRecentFileList::CRecentFileList(int nSize) : m_nSize(nSize) {}

void CRecentFileList::ReadList()
{
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = GetProfileString(section(), entryName(i), QString());
        // Empty and repeated entries are skipped, so count() can be less than the size.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
}

bool CRecentFileList::WriteList() const
{
    bool stored = true;
    for (int i = 0; i < m_nSize; ++i)
        stored = WriteProfileString(section(), entryName(i), m_paths.value(i)) && stored;
    return stored;
}

void CRecentFileList::Add(const QString &path)
{
    if (path.isEmpty() || m_nSize <= 0)
        return;
    // The path is made absolute, so one file reached by two relative paths takes one slot.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_paths.removeAll(absolute);
    m_paths.prepend(absolute);
    while (m_paths.size() > m_nSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

QString CRecentFileList::menuText(int nIndex) const
{
    QString shown = path(nIndex);
    // A lone & marks a shortcut letter, so index 0 with /a&b gives "&1 /a&&b".
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(shown);
}
