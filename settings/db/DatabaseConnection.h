#pragma once
// Opens the system's database from the `reporter` keys of the settings file in the program folder.

#include <QString>

class CAdoSession;

// Outcome of the set-up. On failure `text` and `caption` are the message to show with the error icon.
struct ConnectOutcome {
    bool ok = false;
    QString text;
    QString caption;
};

// "ACCESS" (any case) opens the SQLite file programDirectory + DBFile; "SQLSERVER" the ODBC server of
// OdbcDriver, ServerName, DataBase, LogId and LogPass. Any other type opens nothing and succeeds, so
// the first statement fails.
ConnectOutcome ConnectDatabase(const QString &programDirectory, CAdoSession &session);
