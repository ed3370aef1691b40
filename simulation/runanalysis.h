#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include "graphs/runrecord.h"
#include "simulation/linkload.h"
#include "simulation/linkloaddisplay.h"

class QGraphicsScene;
class QIODevice;
class TraceEvent;

// What a run leaves to be looked at: the record of its trace events (for the timeline and its
// exports), the load of the links while it goes (shown on the drawing), and its statistics at
// the end. GUI thread only.
class RunAnalysis
{
    Q_DECLARE_TR_FUNCTIONS(RunAnalysis)

public:
    explicit RunAnalysis(QGraphicsScene *scene);

    // A run starts: the record starts afresh with the network's grid nodes as its hosts, in
    // their order, and the wall clock of the run starts.
    void begin();
    // A trace event of the run, at its simulated time.
    void add(const TraceEvent &event);
    // Shows what the events changed since the last frame; true when the record has grown.
    bool frame();
    // The run has ended at that simulated time: what still runs ends there, the links look
    // as they always do.
    void finish(double time);
    // Forgets the last run.
    void clear();

    const RunRecord &record() const { return runRecord; }
    // The hosts of the record, in the order of the network's grid nodes at the run's start.
    const QStringList &hosts() const { return hostNames; }
    // Trace events of the run, of every kind.
    qint64 eventCount() const { return events; }
    double wallSeconds() const { return wallTime; }
    double simulatedSeconds() const { return endTime; }
    bool hasExecutions() const { return runRecord.countOf(RunRecord::Execution) > 0; }
    const LinkLoad &linkLoad() const { return load; }

    // The statistics of the ended run as lines for the output panel: simulated time, wall time
    // and events, then per host its busy fraction and the bytes it sent and received.
    QStringList summaryLines() const;
    // The same numbers as CSV, one per row: quantity, host (empty for the whole run), value.
    // False when a write failed.
    bool writeStatisticsCsv(QIODevice *device) const;

private:
    QGraphicsScene *scene;
    RunRecord runRecord;
    QStringList hostNames;
    LinkLoad load;
    LinkLoadDisplay loadDisplay;
    // Transfers under way: the receiver and the task, by the transfer's number.
    QHash<int, QPair<QString, QString>> transfers;
    QElapsedTimer wall;
    qint64 events = 0;
    double wallTime = 0;
    double endTime = 0;
    bool grown = false;
    bool loadChanged = false;
};
