#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include "simulation/linebuffer.h"
#include "simulation/outputpanel.h"
#include "simulation/runanalysis.h"
#include "simulation/runhold.h"
#include "simulation/scripthost.h"
#include "simulation/simulationdisplay.h"

class DocumentController;
class EditingContext;
class PaintThrottle;
class QTextEdit;
class QWidget;
class SimgridSimulation;
class SimulationEvent;

// Takes a simulation from the user's command to its end: prepares the display, saves the
// network, has the platform written, starts the simulation thread and keeps the window alive
// while it runs. Holds the stop, pause and resume commands, hands progress events from the
// simulation thread to the GUI thread and shows them in the output panel and on the drawing
// it was given. It owns the simulation object and the script host; what the window shows of
// the run (its actions, status bar and output dock) it learns through the signals. Every
// trace event also goes to the run's analysis: its record, the load of the links, its
// statistics at the end.
class RunController : public QObject
{
    Q_OBJECT

public:
    // The run shows its output in output and repaints drawingView in frames; its message boxes
    // are shown over dialogParent.
    RunController(EditingContext *document, DocumentController *documents, QTextEdit *output, QWidget *drawingView,
                  QWidget *dialogParent);
    ~RunController() override;

    void run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile);
    // Asked before the platform of each run is written, with the run's deployment file; it
    // reports what it finds itself. A run whose check fails does not start: the check says
    // why in one sentence, empty when the run may start.
    using PlatformCheck = std::function<QString(const QString &deployFile)>;
    void setPlatformCheck(PlatformCheck check) { platformCheck = std::move(check); }
    // Writes the document's network as a platform file, with its progress in the status bar;
    // host pairs that no route joins are named in the output panel. Returns the file's path,
    // or an empty string after a failure that has been reported to the user.
    QString createPlatformFile();
    void runAgain();
    void stop();
    void changePauseState();
    // While paused: the run goes on to its next trace event (a transfer's start or end
    // included), and holds there again.
    void step();
    // How fast the run is shown; takes effect at once, also during a run.
    void setRunSpeed(const RunSpeed &speed) { hold.setSpeed(speed); }
    const RunSpeed &runSpeed() const { return hold.speed(); }
    // The clear step: takes messages and red levels off the components and deletes the
    // graphs. Refused (false) while a run goes on, since the script can still reach the graphs.
    bool clear();

    // Simulation thread: the end of a run.
    void simulationFinished(bool stopped, bool error);

    // Hands an event to the GUI thread and waits until it has been shown; on the GUI thread
    // the event is shown at once. Takes ownership of event.
    // Simulation thread: records a line or a component request that the display does not
    // show, at the run's clock, before the next event shown.
    void keepUnshown(int kind, const QString &name, const QString &text, int value = 0);
    void deliver(SimulationEvent *event) { hold.deliver(event); }
    // GUI thread: shows a delivered event (when a paced run's pace allows), then pauses or
    // releases its sender.
    void showEvent(SimulationEvent *event) { hold.show(event); }
    // Line assembly of script output and error text.
    void scriptOutput(const QString &text);
    void scriptError(const QString &text);

    // The trace callbacks of the simulation object, turned into progress events.
    void onTaskPut(const QString &who, const QString &dest, const QString &task, int channel);
    void onTaskExecuteStart(const QString &host, const QString &procName, int procId, const QString &task);
    void onTaskExecuteFinish(const QString &host, const QString &procName, int procId, const QString &task,
                             const QString &errorStr);
    void onProcessCreate(const QString &whoHost, const QString &fncName, const QString &destHost);
    void onProcessStart(const QString &fncName, const QString &host, const QString &procName, int procId);
    void onProcessTerminate(const QString &fncName, const QString &host, const QString &procName, int procId,
                            int retCode);
    void onProcessSuspend(const QString &host, const QString &procName, int procId);
    void onProcessResume(const QString &host, const QString &procName, int procId);
    void onFunctionEntry(const QString &fncName);
    void onFunctionExit(const QString &fncName);
    void onTransferStart(int transfer, const QString &host, const QString &dest, const QString &task,
                         double size, const QStringList &links);
    void onTransferEnd(int transfer, const QString &host);

    // Ends a run before the window goes: stops the script, releases a thread held at an event
    // and waits for the thread. Events delivered afterwards are dropped.
    void shutdown();

    bool isRunning() const { return running; }
    bool isPaused() const { return hold.isPaused(); }
    // Pause was asked for and takes effect at the next event.
    bool isPauseRequested() const { return hold.isPauseRequested(); }
    OutputPanel &outputPanel() { return panel; }
    SimulationDisplay &display() { return simulationDisplay; }
    const RunAnalysis &analysis() const { return runAnalysis; }
    SimgridSimulation *simulation() const { return simulationObject.get(); }
    ScriptHost &scriptHost() { return host; }

Q_SIGNALS:
    // Emitted on the simulation thread when the run has ended.
    void runEnded();
    // A run began (true) or ended (false): the run commands follow it.
    void runningChanged(bool running);
    // The run is held (true) or goes on again (false).
    void pausedChanged(bool paused);
    void statusMessage(const QString &text, int timeout);
    // The run wants the output panel shown.
    void outputWanted();
    // The clear step has run: nothing of the last run is shown any more and its graphs are gone.
    void cleared();
    // A run ended without error and its script built graphs.
    void graphicsReady();
    // The run's record has grown (at most once a frame), or starts afresh (a run begins, or
    // the clear step ran).
    void recordChanged();
    void recordReset();

private:
    void connectSimulationSignals(const QString &tempEntry);
    bool prepareRun(const QString &scriptFile, const QString &deployFile);
    void waitForRunEnd();
    void reportEnd();
    void updateSimulationTime();
    void announceRun(const QString &tempEntry, const QString &scriptFile);
    // Shows an event: in the display, and for a trace event in the analysis.
    void present(SimulationEvent *event);
    // Records what was kept (GUI thread).
    void recordUnshown();
    // Records a shown event that is not a trace event, at the clock of the run.
    void recordRequest(const SimulationEvent &event);

    EditingContext *document;
    DocumentController *documents;
    QTextEdit *output;
    QWidget *drawingView;
    QWidget *dialogParent;
    ScriptHost host{this};
    PlatformCheck platformCheck;
    std::unique_ptr<SimgridSimulation> simulationObject;
    OutputPanel panel;
    SimulationDisplay simulationDisplay;
    RunAnalysis runAnalysis;
    // Hands the events to this thread and holds their sender while paused.
    RunHold hold;
    // The simulation object's signals as this run connected them.
    QList<QMetaObject::Connection> simulationConnections;
    // Paints the output panel and the drawing in frames while a run goes on; null otherwise.
    PaintThrottle *paintThrottle = nullptr;

    // Shared with the simulation thread: written by simulationFinished, read by the GUI thread.
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> error{false};

    // GUI thread only.
    bool busy = false; // inside the run sequence, from the clear step to the report
    double lastTime = 0;

    LineBuffer outputLines;
    LineBuffer errorLines;

    // What the display does not show (lines and component requests its flags leave out) goes
    // into the record all the same, at its simulated time, before the next event shown.
    struct Unshown {
        int kind;
        QString name;
        QString text;
        int value;
        double time;
    };
    // Shared with the simulation thread, which appends; the GUI thread takes them.
    QMutex unshownMutex;
    QList<Unshown> unshown;
};

