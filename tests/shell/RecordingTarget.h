#pragma once
// A command target for tests: records which of its handlers ran, in a log shared by several targets.

#include "shell/CommandRouter.h"

#include <QString>
#include <QStringList>

class RecordingTarget : public CommandTarget {
public:
    RecordingTarget(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}

    void handle(int id)
    {
        onCommand(id, [this, id] { m_log->append(m_name + QLatin1Char(':') + QString::number(id)); });
    }
    void handleEmpty(int id) { onEmptyCommand(id); }
    void updateWith(int id, UpdateHandler handler) { onUpdate(id, std::move(handler)); }

private:
    QString m_name;
    QStringList *m_log;
};
