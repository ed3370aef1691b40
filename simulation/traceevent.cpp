/*
 * Builds a run's trace events from the callbacks' names and codes, and makes their shown text only
 * on request. Each factory fills the Detail fields its kind uses and picks the component the event
 * is shown at. shownText then picks which field fills progressText's placeholders. copy makes a
 * second event with the same detail and time that points to the same mutex and wait condition as
 * the original.
 */
#include "simulation/traceevent.h"

#include "model/windowtexts.h"

TraceEvent::TraceEvent(int kind, const QString &shownAt, const Detail &detail)
    : SimulationEvent(kind, shownAt, QString())
    , details(detail)
{
}

std::unique_ptr<TraceEvent> TraceEvent::copy() const
{
    auto event = std::make_unique<TraceEvent>(kind(), name(), details);
    event->setTime(time());
    // The mutex and condition are not owned, so the copy points to the same two objects as the
    // original.
    event->setMutex(mutex());
    event->setWaitCondition(waitCondition());
    return event;
}

QString TraceEvent::shownText() const
{
    switch (kind()) {
    case TaskPut:
        // A put of "t1" to "h2" reads "Put task t1 in host h2".
        return progressText(TaskPut, details.task, details.peer);
    case TaskExecuteStart:
    case TaskExecuteFinish:
    case FunctionEntry:
    case FunctionExit:
        // A function call keeps the function's name in task, so it fills the same placeholder as a
        // task name.
        return progressText(kind(), details.task);
    case ProcessCreate:
        return progressText(ProcessCreate, details.host);
    default:
        // Start, terminate, suspend and resume have fixed texts. The transfer kinds fall to
        // progressText's default with an empty argument, so their text is empty.
        return progressText(kind());
    }
}

QString TraceEvent::progressText(int kind, const QString &argument, const QString &second)
{
    QString text;
    switch (kind) {
    case SimulationEvent::TaskPut:
        text = WindowTexts::tr("Put task %1 in host %2").arg(argument, second);
        break;
    case SimulationEvent::TaskExecuteStart:
        text = WindowTexts::tr("Executing task %1").arg(argument);
        break;
    case SimulationEvent::TaskExecuteFinish:
        text = WindowTexts::tr("Finished task %1").arg(argument);
        break;
    case SimulationEvent::ProcessCreate:
        text = WindowTexts::tr("Process created in host %1").arg(argument);
        break;
    case SimulationEvent::ProcessStart:
        text = WindowTexts::tr("Process started");
        break;
    case SimulationEvent::ProcessTerminate:
        text = WindowTexts::tr("Process terminated");
        break;
    case SimulationEvent::ProcessSuspend:
        text = WindowTexts::tr("Process suspended");
        break;
    case SimulationEvent::ProcessResume:
        text = WindowTexts::tr("Process resumed");
        break;
    case SimulationEvent::FunctionEntry:
        text = WindowTexts::tr("Function Entry: %1").arg(argument);
        break;
    case SimulationEvent::FunctionExit:
        text = WindowTexts::tr("Function Exit: %1").arg(argument);
        break;
    default:
        text = argument;
        break;
    }
    return text;
}

TraceEvent *TraceEvent::taskPut(const QString &who, const QString &dest, const QString &task)
{
    Detail d;
    d.host = who;
    d.peer = dest;
    d.task = task;
    return new TraceEvent(TaskPut, who, d);
}

TraceEvent *TraceEvent::executeStart(const QString &host, const QString &actor, int actorId,
                                     const QString &task)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    d.task = task;
    return new TraceEvent(TaskExecuteStart, host, d);
}

TraceEvent *TraceEvent::executeFinish(const QString &host, const QString &actor, int actorId,
                                      const QString &task, int code)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    d.task = task;
    d.code = code;
    return new TraceEvent(TaskExecuteFinish, host, d);
}

TraceEvent *TraceEvent::actorCreate(const QString &whoHost, const QString &function,
                                    const QString &destHost)
{
    Detail d;
    d.host = destHost;
    d.actor = function;
    d.peer = whoHost;
    // The event is shown at the creating host, while host holds the destination, and shownText
    // names that destination.
    return new TraceEvent(ProcessCreate, whoHost, d);
}

TraceEvent *TraceEvent::actorEvent(int kind, const QString &host, const QString &actor, int actorId)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    return new TraceEvent(kind, host, d);
}

TraceEvent *TraceEvent::functionCall(int kind, const QString &function)
{
    Detail d;
    d.task = function;
    // The event is shown at an empty name; only the function is kept.
    return new TraceEvent(kind, QString(), d);
}

TraceEvent *TraceEvent::transferStart(int transfer, const QString &host, const QString &dest,
                                      const QString &task, double size, const QStringList &links)
{
    Detail d;
    d.host = host;
    d.peer = dest;
    d.task = task;
    d.size = size;
    // An end carries only the number and the host, so the number is what matches it to this start.
    d.transfer = transfer;
    d.links = links;
    return new TraceEvent(TransferStart, host, d);
}

TraceEvent *TraceEvent::transferEnd(int transfer, const QString &host)
{
    Detail d;
    d.host = host;
    d.transfer = transfer;
    return new TraceEvent(TransferEnd, host, d);
}
