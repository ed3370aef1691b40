#pragma once

#include <QEvent>
#include <QString>

class QMutex;
class QWaitCondition;

// Something a run did: an output line, a trace event or a script's display request, at the
// simulated time it happened. It is created on the simulation thread; the window shows it on
// the GUI thread (the sender of a trace event waits on the condition until it has been shown),
// tarvello-run where it comes.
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
    // The simulated time at which the run did it.
    double time() const { return simulatedTime; }
    void setTime(double t) { simulatedTime = t; }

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
    double simulatedTime = 0;
};
