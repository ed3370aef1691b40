/*
 * Builds what a run leaves behind from its trace events: the run record, the load on the links,
 * and the statistics at the end. begin starts a run with its hosts and the wall clock; add turns
 * each trace event into record entries and notes whether the record or the link load changed;
 * finish closes the record at the end time. Transfers under way are kept by number from start to
 * end, so their end can name the receiver and task; red levels are tracked per component to turn
 * relative requests into absolute levels. summaryLines and writeStatisticsCsv read the same
 * numbers.
 */
#include "simulation/runrecorder.h"

#include <algorithm>

#include "graphs/csvwriter.h"
#include "simulation/traceevent.h"

namespace {

QString percent(double fraction)
{
    // One decimal: a fraction of 0.4567 gives "45.7".
    return QString::number(fraction * 100, 'f', 1);
}

} // namespace

void RunRecorder::begin(const QStringList &hosts)
{
    clear();
    // A host named twice is kept once, in its first place: hosts a, b, a give a, b.
    for (const QString &name : hosts) {
        if (!hostNames.contains(name))
            hostNames << name;
    }
    runRecord.addHosts(hostNames);
    wall.start();
}

void RunRecorder::add(const TraceEvent &event)
{
    const TraceEvent::Detail &d = event.detail();
    const double t = event.time();
    // Counted before the switch, so puts and function calls count too, though they are not
    // recorded.
    ++events;
    switch (event.kind()) {
    case SimulationEvent::TaskExecuteStart:
        runRecord.addExecutionStart(d.host, d.actor, d.actorId, d.task, t);
        break;
    case SimulationEvent::TaskExecuteFinish:
        runRecord.addExecutionFinish(d.host, d.actor, d.actorId, d.task, t, d.code);
        break;
    case SimulationEvent::ProcessCreate:
        runRecord.addActorEvent(RunRecord::ActorCreate, d.host, d.actor, -1, t, d.peer);
        break;
    case SimulationEvent::ProcessStart:
        runRecord.addActorEvent(RunRecord::ActorStart, d.host, d.actor, d.actorId, t);
        break;
    case SimulationEvent::ProcessTerminate:
        runRecord.addActorEvent(RunRecord::ActorTerminate, d.host, d.actor, d.actorId, t);
        break;
    case SimulationEvent::ProcessSuspend:
        runRecord.addActorEvent(RunRecord::ActorSuspend, d.host, d.actor, d.actorId, t);
        break;
    case SimulationEvent::ProcessResume:
        runRecord.addActorEvent(RunRecord::ActorResume, d.host, d.actor, d.actorId, t);
        break;
    case TraceEvent::TransferStart:
        // A negative size goes into the record as NaN.
        runRecord.addTaskPut(d.host, d.peer, d.task, t, d.size < 0 ? qQNaN() : d.size);
        transfers.insert(d.transfer, {d.peer, d.task});
        load.start(d.transfer, d.links, d.size);
        loadChanged = true;
        break;
    case TraceEvent::TransferEnd: {
        const auto found = transfers.constFind(d.transfer);
        // An end without a known start adds nothing to the record, but the link load still drops
        // that transfer.
        if (found != transfers.constEnd()) {
            runRecord.addTransferEnd(found->first, found->second, t);
            transfers.erase(found);
        }
        load.end(d.transfer);
        loadChanged = true;
        break;
    }
    default:
        // Puts show as transfers once their data moves; function calls are not recorded.
        return;
    }
    grown = true;
}

// Lines, messages and red levels are not drawn by the views of the record: they do not make
// it look grown, which would redraw them at every frame of a run that prints a lot.
void RunRecorder::addOutput(const QString &line, double time, bool error)
{
    runRecord.addOutput(line, time, error);
}

void RunRecorder::addComponentRequest(int kind, const QString &component, const QString &text, int value, double time)
{
    if (kind == SimulationEvent::ComponentMessage) {
        runRecord.addMessage(component, text, time);
    } else {
        // A component not seen yet starts from level 0.
        int &level = redLevels[component];
        level = redLevelAfter(kind, level, value);
        runRecord.addRedLevel(component, level, time);
    }
}

int RunRecorder::redLevelAfter(int kind, int current, int value)
{
    switch (kind) {
    case SimulationEvent::IncComponentRedLevel:
        // In steps of 5, never below 0: level 3 lowered gives max(-2, 0) = 0, raised again gives
        // 5.
        return std::max(current + 5, 0);
    case SimulationEvent::DecComponentRedLevel:
        return std::max(current - 5, 0);
    default:
        // A level that is set takes the value, negatives as 0.
        return std::max(value, 0);
    }
}

void RunRecorder::finish(double time)
{
    // Zero when the wall clock was never started or was invalidated by clear.
    wallTime = wall.isValid() ? wall.nsecsElapsed() / 1e9 : 0;
    endTime = time;
    runRecord.finish(time);
    transfers.clear();
    load.clear();
    loadChanged = false;
    // grown is set so the next frame shows the closed record; load changes are dropped along with
    // the load itself.
    grown = true;
}

void RunRecorder::clear()
{
    runRecord.clear();
    hostNames.clear();
    transfers.clear();
    redLevels.clear();
    load.clear();
    wall.invalidate();
    events = 0;
    wallTime = endTime = 0;
    // grown is set so the emptied record is shown too.
    grown = true;
    loadChanged = false;
}

QStringList RunRecorder::summaryLines() const
{
    QStringList lines;
    lines << tr("Run statistics: %1 s of simulated time in %2 s, %3 trace events")
                 .arg(QString::number(endTime, 'g', 6), QString::number(wallTime, 'f', 3), QString::number(events));
    for (const QString &host : hostNames) {
        const RunRecord::HostStatistics s = runRecord.statistics(host);
        lines << tr("  %1: busy %2 % of the time, %3 bytes sent, %4 bytes received")
                     .arg(host, percent(runRecord.busyFraction(host)),
                          CsvWriter::numberText(s.bytesSent), CsvWriter::numberText(s.bytesReceived));
    }
    return lines;
}

bool RunRecorder::writeStatisticsCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    csv.writeRow({QStringLiteral("quantity"), QStringLiteral("host"), QStringLiteral("value")});
    // The rows for the whole run leave the host field empty; three rows per host follow.
    csv.field(QStringLiteral("simulated time (s)")).field(QString()).field(endTime).endRow();
    csv.field(QStringLiteral("wall time (s)")).field(QString()).field(wallTime).endRow();
    csv.field(QStringLiteral("trace events")).field(QString()).field(events).endRow();
    for (const QString &host : hostNames) {
        const RunRecord::HostStatistics s = runRecord.statistics(host);
        csv.field(QStringLiteral("busy fraction")).field(host).field(runRecord.busyFraction(host)).endRow();
        csv.field(QStringLiteral("bytes sent")).field(host).field(s.bytesSent).endRow();
        csv.field(QStringLiteral("bytes received")).field(host).field(s.bytesReceived).endRow();
    }
    return csv.ok();
}
