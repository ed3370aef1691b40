#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "simulation/simulationevent.h"

// A trace event of a run: what happened (its kind), where and to what (its detail), as codes
// and names; the text the output panel and the components show of it is made only when it is
// shown. The record of the run keeps the detail.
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
        QString peer;       // the receiver of a transfer or a put, the host an actor is created on
        QString task;       // the task's text; the function of a function call
        double size = -1;   // bytes of a transfer; negative when not known
        int code = 0;       // how an execution ended (0: done; see SimgridSimulation::errorCodeText)
        int transfer = -1;  // the transfer's number within the run
        QStringList links;  // the links of a transfer's route, from sender to receiver
    };

    // An event of that kind, shown at the component named `shownAt`.
    TraceEvent(int kind, const QString &shownAt, const Detail &detail);

    // The events of the trace callbacks.
    static TraceEvent *taskPut(const QString &who, const QString &dest, const QString &task);
    static TraceEvent *executeStart(const QString &host, const QString &actor, int actorId,
                                    const QString &task);
    static TraceEvent *executeFinish(const QString &host, const QString &actor, int actorId,
                                     const QString &task, int code);
    static TraceEvent *actorCreate(const QString &whoHost, const QString &function,
                                   const QString &destHost);
    // Start, terminate, suspend and resume of an actor.
    static TraceEvent *actorEvent(int kind, const QString &host, const QString &actor, int actorId);
    static TraceEvent *functionCall(int kind, const QString &function);
    static TraceEvent *transferStart(int transfer, const QString &host, const QString &dest,
                                     const QString &task, double size, const QStringList &links);
    static TraceEvent *transferEnd(int transfer, const QString &host);

    const Detail &detail() const { return details; }
    // The text shown of the event: "Executing task T", "Put task T in host H", ...
    QString shownText() const;
    // The shown text of an event of that kind; argument (and second, for a task put) fill it in.
    static QString progressText(int kind, const QString &argument = QString(),
                                const QString &second = QString());

    // A new event with the same content, time and sender, for showing it later.
    std::unique_ptr<TraceEvent> copy() const;

private:
    Detail details;
};
