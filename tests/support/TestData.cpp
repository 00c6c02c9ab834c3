/*
 * The corpus folder comes from the build-time QUENVIA_PYDICOM_DIR; a missing folder or file
 * records a non-fatal failure but still returns the path.
 */
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

QString pydicomDir()
{
    const QString dir = QStringLiteral(QUENVIA_PYDICOM_DIR);
    if (!QFileInfo(dir).isDir())
        ADD_FAILURE() << "pydicom's test files are missing at " << dir.toStdString()
                      << ": install the python3-pydicom package (scripts/install-deps.sh)";
    return dir;
}

QString pydicomFile(const QString &name)
{
    const QString path = QDir(pydicomDir()).filePath(name);
    if (!QFileInfo::exists(path))
        ADD_FAILURE() << "sample file missing: " << path.toStdString();
    return path;
}
