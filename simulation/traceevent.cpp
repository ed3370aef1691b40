#include "simulation/traceevent.h"

#include "simulation/simgridsimulation.h"
#include "simulation/simulationdisplay.h"

namespace {

// The finish code of an execution from the text the simulation object gives it.
int finishCode(const QString &errorText)
{
    for (int code = 0; code <= 5; ++code) {
        if (SimgridSimulation::errorCodeText(code) == errorText)
            return code;
    }
    return 5;
}

} // namespace

TraceEvent::TraceEvent(int kind, const QString &name, const QString &text, const Detail &detail)
    : SimulationEvent(kind, name, text)
    , details(detail)
{
}

std::unique_ptr<TraceEvent> TraceEvent::copy() const
{
    auto event = std::make_unique<TraceEvent>(kind(), name(), text(), details);
    event->setTime(simulatedTime);
    event->setMutex(mutex());
    event->setWaitCondition(waitCondition());
    return event;
}

TraceEvent *TraceEvent::taskPut(const QString &who, const QString &dest, const QString &task)
{
    Detail d;
    d.host = who;
    d.peer = dest;
    d.task = task;
    return new TraceEvent(TaskPut, who, SimulationDisplay::progressText(TaskPut, task, dest), d);
}

TraceEvent *TraceEvent::executeStart(const QString &host, const QString &actor, int actorId,
                                     const QString &task)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    d.task = task;
    return new TraceEvent(TaskExecuteStart, host,
                          SimulationDisplay::progressText(TaskExecuteStart, task), d);
}

TraceEvent *TraceEvent::executeFinish(const QString &host, const QString &actor, int actorId,
                                      const QString &task, const QString &errorText)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    d.task = task;
    d.code = finishCode(errorText);
    return new TraceEvent(TaskExecuteFinish, host,
                          SimulationDisplay::progressText(TaskExecuteFinish, task), d);
}

TraceEvent *TraceEvent::actorCreate(const QString &whoHost, const QString &function,
                                    const QString &destHost)
{
    Detail d;
    d.host = destHost;
    d.actor = function;
    d.peer = whoHost;
    return new TraceEvent(ProcessCreate, whoHost,
                          SimulationDisplay::progressText(ProcessCreate, destHost), d);
}

TraceEvent *TraceEvent::actorEvent(int kind, const QString &host, const QString &actor, int actorId)
{
    Detail d;
    d.host = host;
    d.actor = actor;
    d.actorId = actorId;
    return new TraceEvent(kind, host, SimulationDisplay::progressText(kind), d);
}

TraceEvent *TraceEvent::functionCall(int kind, const QString &function)
{
    Detail d;
    d.task = function;
    return new TraceEvent(kind, QString(), SimulationDisplay::progressText(kind, function), d);
}

TraceEvent *TraceEvent::transferStart(int transfer, const QString &host, const QString &dest,
                                      const QString &task, double size, const QStringList &links)
{
    Detail d;
    d.host = host;
    d.peer = dest;
    d.task = task;
    d.size = size;
    d.transfer = transfer;
    d.links = links;
    return new TraceEvent(TransferStart, host, QString(), d);
}

TraceEvent *TraceEvent::transferEnd(int transfer, const QString &host)
{
    Detail d;
    d.host = host;
    d.transfer = transfer;
    return new TraceEvent(TransferEnd, host, QString(), d);
}
