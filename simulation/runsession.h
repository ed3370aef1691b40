#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include "simulation/linebuffer.h"
#include "simulation/runverdict.h"
#include "simulation/simgridsimulationinterface.h"
#include "simulation/tracelistener.h"

class QIODevice;
class RunPresenter;
class RunRecorder;
class SimgridSimulation;
class SimulationEvent;
class SimulationGraphic;

// One run of a template as both ways of running do it, the window and tarvello-run: it starts
// the simulation child through the simulation object, serves the script API (component
// messages and red levels, printed lines, graphs), makes every trace callback, printed line
// and component request an event of the run at its simulated time, keeps the record of what
// was shown (RunRecorder) and gives the verdict at the end. What is shown, and how, is the
// presenter's. Lives as long as its owner: the script API reaches it during runs.
class RunSession : public QObject, public SimgridSimulationInterface, private TraceListener
{
    Q_OBJECT

public:
    // The run's events go to presenter and, once shown, into recorder; neither is owned.
    RunSession(RunPresenter *presenter, RunRecorder *recorder);
    ~RunSession() override;

    // Prepares the script side once; false after messages delivered as error lines.
    bool prepare();
    // Starts main(platform, deployment) of the script on the simulation thread. The caller
    // has begun the record. debugMode traces the template's function calls.
    void start(const QString &script, const QString &platform, const QString &deployment, bool debugMode);
    // Ends the run, whatever the script does (Stop); it ends with `ended`.
    void stop();
    bool isRunning() const;
    // After `ended`: waits for the simulation thread, finishes the record at the clock the run
    // reached and says what the end means.
    RunVerdict finish();

    // Records an event that was shown (or would have been), on the presenter's thread.
    void record(const SimulationEvent &event);
    // Text printed by the script, or messages of the run's own, on any thread: it is
    // assembled into lines, each delivered as an output or error line of the run.
    void addText(const QString &text, bool error);

    SimgridSimulation *simulation() const { return sim.get(); }
    // The simulated time of the last event delivered, without the interpreter.
    double clock() const;
    // The graphs built by the script of the last run, in creation order; kept until
    // deleteGraphics, which must not be called while a run goes on.
    const QList<SimulationGraphic *> &graphics() const { return graphicList; }
    void deleteGraphics();
    // Every point of every graph: graph title, curve name, x, y, one row per point, under a
    // header row. False when the device refused a write.
    bool writeGraphsCsv(QIODevice *device) const;

    // The script API, entered on the simulation thread without the interpreter lock.
    void setComponentMessage(const char *name, const char *message) override;
    void setComponentRedLevel(const char *name, int level) override;
    void incComponentRedLevel(const char *name) override;
    void decComponentRedLevel(const char *name) override;
    void scriptStdoutMsg(const char *msg) override;
    void scriptStderrMsg(const char *msg) override;
    SimulationGraphic *createGraphic() override;

Q_SIGNALS:
    // The run has ended (emitted on the simulation thread); finish() tells how.
    void ended();

private:
    void traceEvent(TraceEvent *event) override;
    void deliver(SimulationEvent *event);
    void request(int kind, const char *name, const QString &text = QString(), int value = 0);

    RunPresenter *presenter;
    RunRecorder *recorder;
    std::unique_ptr<SimgridSimulation> sim;
    LineBuffer outputLines;
    LineBuffer errorLines;
    // Owned. Filled by the script on the simulation thread during a run without a lock; read
    // only after the run and emptied only when no run goes on.
    QList<SimulationGraphic *> graphicList;

    // Shared with the simulation thread: written at the run's end before `ended`, read after.
    std::atomic<int> retCode{-1};
};
