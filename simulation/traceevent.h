#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "simulation/simulationevent.h"

// A trace event of a run on its way to the GUI thread: what the display shows of it (the
// SimulationEvent it is), and what the run's record keeps of it. The simulated time at which
// it happened is known only on the GUI thread, while its sender waits (see RunController).
class TraceEvent : public SimulationEvent
{
public:
    // Kinds beyond the display's: a transfer's data starts to move, and it has arrived. The
    // output panel and the components show nothing of them.
    enum { TransferStart = 32, TransferEnd = 33 };

    struct Detail
    {
        QString host;       // where it happened: the executing host, the sender of a transfer
        QString actor;      // the actor's name; for an actor's creation, its function
        int actorId = -1;
        QString peer;       // the receiver of a transfer, the creator of an actor
        QString task;       // the task's text
        double size = -1;   // bytes of a transfer; negative when not known
        int code = 0;       // how an execution ended (0: done)
        int transfer = -1;  // the transfer's number within the run
        QStringList links;  // the links of a transfer's route, from sender to receiver
    };

    TraceEvent(int kind, const QString &name, const QString &text, const Detail &detail);

    // The events of the trace callbacks, built on the simulation thread; the shown text is
    // the display's (see SimulationDisplay::progressText).
    static TraceEvent *taskPut(const QString &who, const QString &dest, const QString &task);
    static TraceEvent *executeStart(const QString &host, const QString &actor, int actorId,
                                    const QString &task);
    static TraceEvent *executeFinish(const QString &host, const QString &actor, int actorId,
                                     const QString &task, const QString &errorText);
    static TraceEvent *actorCreate(const QString &whoHost, const QString &function,
                                   const QString &destHost);
    // Start, terminate, suspend and resume of an actor.
    static TraceEvent *actorEvent(int kind, const QString &host, const QString &actor, int actorId);
    static TraceEvent *functionCall(int kind, const QString &function);
    static TraceEvent *transferStart(int transfer, const QString &host, const QString &dest,
                                     const QString &task, double size, const QStringList &links);
    static TraceEvent *transferEnd(int transfer, const QString &host);

    const Detail &detail() const { return details; }
    double time() const { return simulatedTime; }
    void setTime(double t) { simulatedTime = t; }

    // A new event with the same content, time and sender, for showing it later.
    std::unique_ptr<TraceEvent> copy() const;

private:
    Detail details;
    double simulatedTime = 0;
};
