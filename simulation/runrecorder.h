#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include "graphs/runrecord.h"
#include "simulation/linkload.h"

class QIODevice;
class TraceEvent;

// The record of a run as both ways of running keep it, the window and tarvello-run: its trace
// events (executions, transfers from the moment their data moves to their arrival, with their
// size, sender and receiving host, actors), every line the template printed, the messages and
// red levels it gave components, the load of the links while it goes, and the statistics at
// the end. Fed on one thread at a time, in the order the run did things.
class RunRecorder
{
    Q_DECLARE_TR_FUNCTIONS(RunRecorder)

public:
    virtual ~RunRecorder() = default;

    // A run starts: the record starts afresh with these hosts, in this order, and the wall
    // clock of the run starts.
    void begin(const QStringList &hosts);
    // A trace event of the run, at its simulated time.
    void add(const TraceEvent &event);
    // A line the template printed, on its standard output or error.
    void addOutput(const QString &line, double time, bool error);
    // A request of the script API on a component: a message or a red level (the kinds of
    // SimulationEvent), with the text or the level it carries.
    void addComponentRequest(int kind, const QString &component, const QString &text, int value, double time);
    // The run has ended at that simulated time: what still runs ends there.
    virtual void finish(double time);
    // Forgets the last run.
    virtual void clear();

    const RunRecord &record() const { return runRecord; }
    // The hosts of the record, in the order given at the run's start.
    const QStringList &hosts() const { return hostNames; }
    // Trace events of the run, of every kind.
    qint64 eventCount() const { return events; }
    double wallSeconds() const { return wallTime; }
    double simulatedSeconds() const { return endTime; }
    bool hasExecutions() const { return runRecord.countOf(RunRecord::Execution) > 0; }
    const LinkLoad &linkLoad() const { return load; }

    // The statistics of the ended run as lines for the output: simulated time, wall time and
    // events, then per host its busy fraction and the bytes it sent and received.
    QStringList summaryLines() const;
    // The same numbers as CSV, one per row: quantity, host (empty for the whole run), value.
    // False when a write failed.
    bool writeStatisticsCsv(QIODevice *device) const;

    // A component's red level after a request of that kind: the level given, or 5 more or 5
    // less than the current one; never below 0.
    static int redLevelAfter(int kind, int current, int value);

protected:
    // Set when the record, or the load of the links, changed since they were last shown.
    bool grown = false;
    bool loadChanged = false;
    LinkLoad load;

private:
    RunRecord runRecord;
    QStringList hostNames;
    // Transfers under way: the receiver and the task, by the transfer's number.
    QHash<int, QPair<QString, QString>> transfers;
    QHash<QString, int> redLevels;
    QElapsedTimer wall;
    qint64 events = 0;
    double wallTime = 0;
    double endTime = 0;
};
