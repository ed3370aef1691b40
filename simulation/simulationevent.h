#pragma once

#include <QEvent>
#include <QString>

class QMutex;
class QWaitCondition;

// Something a run wants shown: an output line, a trace event or a script's display request.
// It is created on the simulation thread and shown by the main window on the GUI thread; the
// sender waits on the condition until the event has been shown.
class SimulationEvent : public QEvent
{
public:
    enum { Type = QEvent::User + 5 };

    enum Kind {
        OutputLine = 0,
        ErrorLine = 1,
        TaskPut = 2,
        TaskExecuteStart = 3,
        TaskExecuteFinish = 4,
        ProcessCreate = 5,
        ProcessStart = 6,
        ProcessTerminate = 7,
        ProcessSuspend = 8,
        ProcessResume = 9,
        FunctionEntry = 10,
        FunctionExit = 11,
        ComponentMessage = 12,
        ComponentRedLevel = 13,
        IncComponentRedLevel = 14,
        DecComponentRedLevel = 15
    };

    SimulationEvent(int kind, const QString &name, const QString &text, int value = 0);

    QWaitCondition *waitCondition() const { return condition; }
    QMutex *mutex() const { return waitMutex; }
    QString name() const { return componentName; }
    QString text() const { return eventText; }
    int value() const { return eventValue; }
    int kind() const { return eventKind; }

    void setWaitCondition(QWaitCondition *waitCondition) { condition = waitCondition; }
    void setMutex(QMutex *mutex) { waitMutex = mutex; }

    // Trace events (kinds 2 to 9) show a text at a host.
    bool isProgress() const { return eventKind >= TaskPut && eventKind <= ProcessResume; }

private:
    QWaitCondition *condition = nullptr; // not owned; null when delivered synchronously
    QMutex *waitMutex = nullptr;         // not owned
    QString componentName;
    QString eventText;
    int eventValue = 0;
    int eventKind = OutputLine;
};
