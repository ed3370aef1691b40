#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "graphs/runrecord.h"
#include "simulation/runrecorder.h"
#include "simulation/linebuffer.h"
#include "simulation/simgridsimulationinterface.h"
#include "simulation/simulationdisplay.h"

class QIODevice;
class SimgridSimulation;
class SimulationGraphic;
class TraceEvent;

// Runs a template script without a window: the same simulation object, trace callbacks and
// script API as a run from the window, and the same record of the run (RunRecorder). The
// lines the output panel would show (by the run's display flags) come out through the line
// handler; everything the run did, component messages and red levels included, goes into the
// record with the simulated time of each event; the graphs the script builds are kept until
// this object goes.
//
// Events are handled one at a time on the thread that delivers them (the simulation thread,
// or this object's while the script side is prepared), with the simulated time of the event
// itself, read without the interpreter; this object's thread reads the record after the run.
class HeadlessRun : public QObject, public SimgridSimulationInterface
{
    Q_OBJECT

public:
    // A line the output panel would show; error lines are those it shows in bold.
    using LineHandler = std::function<void(const QString &line, bool error)>;

    struct Outcome {
        bool error = true;
        bool stopped = false;
        // What the script's main returned, -1 when it returned no whole number.
        int retCode = -1;
        double simulatedTime = 0;
    };

    HeadlessRun(const SimulationDisplay::Flags &flags, LineHandler lines);
    ~HeadlessRun() override;

    // Prepares the script side once; false after messages handed to the line handler.
    bool prepare();
    // The hosts of the record, in the order of the network's grid nodes.
    void setHosts(const QStringList &hosts) { hostNames = hosts; }
    // Runs main(platform, deployment) of the script and returns when the run has ended,
    // processing events meanwhile.
    Outcome run(const QString &script, const QString &platform, const QString &deployment);
    // Asks the script to stop (its stop function), as the window's Stop does.
    void stop();
    bool isRunning() const;

    const RunRecord &record() const { return recorder.record(); }
    // The record with its statistics; read after the run.
    const RunRecorder &runRecorder() const { return recorder; }
    const QList<SimulationGraphic *> &graphics() const { return graphicList; }
    // Every point of every graph: graph title, curve name, x, y, one row per point, under a
    // header row. False when the device refused a write.
    bool writeGraphsCsv(QIODevice *device) const;

    // Ends with SIGKILL every process that this process started and that still runs: what a
    // script that cannot be stopped leaves behind.
    static void killChildProcesses();

    // The script API, entered on the simulation thread without the interpreter lock.
    void setComponentMessage(const char *name, const char *message) override;
    void setComponentRedLevel(const char *name, int level) override;
    void incComponentRedLevel(const char *name) override;
    void decComponentRedLevel(const char *name) override;
    void scriptStdoutMsg(const char *msg) override;
    void scriptStderrMsg(const char *msg) override;
    SimulationGraphic *createGraphic() override;

private:
    void connectSimulation();
    // Runs work at once, one piece of work at a time.
    void handle(const std::function<void()> &work);
    // Records a trace event of the run and shows what the output panel would; takes it.
    void trace(TraceEvent *event);
    void request(int kind, const char *name, const QString &text = QString(), int value = 0);
    void outputText(const QString &text, bool error);
    double now() const;

    SimulationDisplay::Flags flags;
    LineHandler lines;
    std::unique_ptr<SimgridSimulation> simulation;
    // Touched under handling only, while a run goes on.
    QMutex handling;
    RunRecorder recorder;
    QStringList hostNames;
    // Owned. Filled by the script on the simulation thread; read only after the run.
    QList<SimulationGraphic *> graphicList;
    LineBuffer outputLines;
    LineBuffer errorLines;

    // Shared with the simulation thread: written by simulationFinished before the thread
    // ends, read after it has ended.
    std::atomic<bool> finishedError{true};
    std::atomic<bool> finishedStopped{false};
    std::atomic<int> finishedRetCode{-1};
};
