#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include "simulation/linebuffer.h"
#include "simulation/outputpanel.h"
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
// the run (its actions, status bar and output dock) it learns through the signals.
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
    // reports what it finds itself. A run whose check fails does not start.
    using PlatformCheck = std::function<bool(const QString &deployFile)>;
    void setPlatformCheck(PlatformCheck check) { platformCheck = std::move(check); }
    // Writes the document's network as a platform file, with its progress in the status bar;
    // host pairs that no route joins are named in the output panel. Returns the file's path,
    // or an empty string after a failure that has been reported to the user.
    QString createPlatformFile();
    void runAgain();
    void stop();
    void changePauseState();
    // The clear step: takes messages and red levels off the components and deletes the
    // graphs. Refused (false) while a run goes on, since the script can still reach the graphs.
    bool clear();

    // Simulation thread: the end of a run.
    void simulationFinished(bool stopped, bool error);

    // Hands an event to the GUI thread and waits until it has been shown; on the GUI thread
    // the event is shown at once. Takes ownership of event.
    void deliver(SimulationEvent *event);
    // GUI thread: shows a delivered event, then stops, pauses or releases its sender.
    void showEvent(SimulationEvent *event);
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

    // Ends a run before the window goes: stops the script, releases a thread held at an event
    // and waits for the thread. Events delivered afterwards are dropped.
    void shutdown();

    bool isRunning() const { return running; }
    bool isPaused() const { return paused; }
    // Pause was asked for and takes effect at the next event.
    bool isPauseRequested() const { return pauseRequested; }
    OutputPanel &outputPanel() { return panel; }
    SimulationDisplay &display() { return simulationDisplay; }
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

protected:
    void customEvent(QEvent *event) override;

private:
    void connectSimulationSignals(const QString &tempEntry);
    bool prepareRun(const QString &scriptFile, const QString &deployFile);
    void waitForRunEnd();
    void reportEnd();
    void releaseHeldThread();
    void updateSimulationTime();
    void setPaused(bool value);
    void announceRun(const QString &tempEntry, const QString &scriptFile);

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
    bool stopRequested = false;
    bool pauseRequested = false;
    bool paused = false;
    double lastTime = 0;

    QMutex waitMutex;
    QWaitCondition waitCondition;
    // Shared between the simulation thread (sets it, waits) and the GUI thread (clears it,
    // wakes); guarded by waitMutex. An event of the simulation thread is waiting to be shown.
    bool eventHeld = false;
    // Shared likewise, guarded by waitMutex: the window is going, nothing more is shown.
    bool closing = false;

    LineBuffer outputLines;
    LineBuffer errorLines;
};
