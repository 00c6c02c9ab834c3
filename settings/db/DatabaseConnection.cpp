/*
 * Reads the reporter keys through ProfileSettings and opens the matching connection on the
 * caller's session. Each failure is turned into a message and a caption to show.
 */
#include "settings/db/DatabaseConnection.h"

#include "settings/ProfileSettings.h"
#include "settings/db/AdoSession.h"

#include <QFileInfo>

namespace {

ConnectOutcome failure(const char *text, const char *caption)
{
    // Both strings are UTF-8 literals and are converted here.
    return {false, QString::fromUtf8(text), QString::fromUtf8(caption)};
}

// The file named by DBFile, appended to the program folder as it stands; Windows separators are
// taken as folder separators.
QString databaseFilePath(QString programDirectory, QString file)
{
    // For example, "C:/app" and "data\db.sqlite" give "C:/app/data/db.sqlite".
    if (!programDirectory.endsWith(u'/'))
        programDirectory += u'/';
    return programDirectory + file.replace(u'\\', u'/');
}

} // namespace

ConnectOutcome ConnectDatabase(const QString &programDirectory, CAdoSession &session)
{
    const QString iniPath = settingsFilePath(programDirectory);
    // The file's presence is checked first, so a missing file gets its own message before any key
    // is read.
    if (!QFileInfo(iniPath).isFile())
        return failure("找不到配置文件 Brisvane.ini，请添加！", "诊断报告");
    const ProfileSettings settings(iniPath);
    // Upper-casing lets the type match in any case; an empty or missing key is reported as a
    // configuration error.
    const QString type = settings.textValue(Setting::DatabaseType).toUpper();
    if (type.isEmpty())
        return failure("配置文件 Brisvane.ini 中的配置信息有问题，请与软件供应商联系！", "报告");
    if (type == QLatin1String("ACCESS")) {
        if (!session.ConnectAccess(databaseFilePath(programDirectory, settings.textValue(Setting::DatabaseFile))))
            return failure("没有找到数据库！", "ACCESS数据库连接失败");
    } else if (type == QLatin1String("SQLSERVER")) {
        // The fields go in OdbcLogin's order: driver, server, database, user, password.
        const OdbcLogin login{settings.textValue(Setting::OdbcDriver), settings.textValue(Setting::DatabaseServer),
                              settings.textValue(Setting::DatabaseName), settings.textValue(Setting::DatabaseLogin),
                              settings.textValue(Setting::DatabasePassword)};
        if (!session.ConnectSQLServer(login))
            return failure("没有找到数据库！", "SQLSERVER数据库连接失败");
    }
    // Any other type also reaches here, having opened nothing.
    return {true, QString(), QString()};
}
