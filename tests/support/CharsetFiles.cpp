/*
 * Resolves a file in the charset_files folder beside pydicom's test data and adds a non-fatal test
 * failure when the folder or file is missing; the path is returned either way.
 */
#include "tests/support/CharsetFiles.h"

#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

QString pydicomCharsetFile(const QString &name)
{
    const QString dir = QDir::cleanPath(QDir(pydicomDir()).filePath(QStringLiteral("../charset_files")));
    if (!QFileInfo(dir).isDir())
        ADD_FAILURE() << "pydicom's character-set files are missing at " << dir.toStdString()
                      << ": install the python3-pydicom package (scripts/install-deps.sh)";
    const QString path = QDir(dir).filePath(name);
    if (!QFileInfo::exists(path))
        ADD_FAILURE() << "sample file missing: " << path.toStdString();
    return path;
}
