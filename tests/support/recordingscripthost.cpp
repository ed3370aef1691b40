/*
 * Records each callback from the script as a formatted line under one mutex, so the script's
 * thread can append while the test's thread reads snapshots through calls, output, errors and
 * graphics. Output and error text also build up separately. Each graph created is owned here until
 * clear or the destructor deletes it.
 */
#include "support/recordingscripthost.h"

#include <QMutexLocker>

#include "graphs/simulationgraphic.h"

RecordingScriptHost::~RecordingScriptHost()
{
    qDeleteAll(graphicList);
}

void RecordingScriptHost::record(const QString &call)
{
    QMutexLocker locker(&mutex);
    callList.append(call);
}

void RecordingScriptHost::setComponentMessage(const char *name, const char *message)
{
    record(QStringLiteral("setComponentMessage(%1,%2)")
               .arg(QString::fromUtf8(name), QString::fromUtf8(message)));
}

void RecordingScriptHost::setComponentRedLevel(const char *name, int level)
{
    record(QStringLiteral("setComponentRedLevel(%1,%2)").arg(QString::fromUtf8(name)).arg(level));
}

void RecordingScriptHost::incComponentRedLevel(const char *name)
{
    record(QStringLiteral("incComponentRedLevel(%1)").arg(QString::fromUtf8(name)));
}

void RecordingScriptHost::decComponentRedLevel(const char *name)
{
    record(QStringLiteral("decComponentRedLevel(%1)").arg(QString::fromUtf8(name)));
}

void RecordingScriptHost::scriptStdoutMsg(const char *msg)
{
    const QString text = QString::fromUtf8(msg);
    {
        QMutexLocker locker(&mutex);
        outputText += text;
        callList.append(QStringLiteral("scriptStdoutMsg(%1)").arg(text));
    }
    // onOutput runs after the lock is released, so a handler may call output() or calls() without
    // blocking on the mutex this thread would otherwise still hold.
    if (onOutput)
        onOutput(text);
}

void RecordingScriptHost::scriptStderrMsg(const char *msg)
{
    QMutexLocker locker(&mutex);
    errorText += QString::fromUtf8(msg);
    callList.append(QStringLiteral("scriptStderrMsg(%1)").arg(QString::fromUtf8(msg)));
}

SimulationGraphic *RecordingScriptHost::createGraphic()
{
    QMutexLocker locker(&mutex);
    graphicList.append(new SimulationGraphic);
    callList.append(QStringLiteral("createGraphic()"));
    // The list keeps ownership, so callers must not delete the graph. Pointers handed out, here or
    // by graphics(), dangle after clear().
    return graphicList.last();
}

QStringList RecordingScriptHost::calls() const
{
    QMutexLocker locker(&mutex);
    // Each reader gets its own copy, taken while the lock is held.
    return callList;
}

QString RecordingScriptHost::output() const
{
    QMutexLocker locker(&mutex);
    return outputText;
}

QString RecordingScriptHost::errors() const
{
    QMutexLocker locker(&mutex);
    return errorText;
}

QList<SimulationGraphic *> RecordingScriptHost::graphics() const
{
    QMutexLocker locker(&mutex);
    return graphicList;
}

void RecordingScriptHost::clear()
{
    QMutexLocker locker(&mutex);
    callList.clear();
    outputText.clear();
    errorText.clear();
    qDeleteAll(graphicList);
    graphicList.clear();
}
