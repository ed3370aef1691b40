#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include "rundisplay/outputpanel.h"
#include "rundisplay/runanalysis.h"
#include "rundisplay/runhold.h"
#include "rundisplay/simulationdisplay.h"
#include "simulation/runpresenter.h"
#include "simulation/runsession.h"

class DocumentController;
class EditingContext;
class PaintThrottle;
class QTextEdit;
class QWidget;
class SimgridSimulation;
class SimulationEvent;
class TraceEvent;

// Takes a simulation from the user's command to its end in the window: prepares the display,
// saves the network, has the platform written, starts the run session and keeps the window
// alive while it runs. Holds the stop, pause, step and resume commands, and presents what the
// run does: trace events are handed to the GUI thread one at a time, the simulation thread
// waiting until each has been shown (so that Pause and Step hold the run where the display
// is); printed lines and component requests wait in a queue that the GUI thread shows in
// batches, always before the next trace event, so that a template that prints a lot never
// waits for the display. What the window shows of the run (its actions, status bar and
// output dock) it learns through the signals.
class RunController : public QObject, public RunPresenter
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

    // Text for the output panel as the script prints it (assembled into lines).
    void scriptOutput(const QString &text) { session.addText(text, false); }
    void scriptError(const QString &text) { session.addText(text, true); }

    // Simulation thread (or the GUI thread for messages while a run is prepared): an event of
    // the run, shown in order. Takes ownership.
    void deliver(SimulationEvent *event) override;
    // GUI thread: shows a trace event handed over by the simulation thread.
    void showEvent(SimulationEvent *event) { hold.show(event); }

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
    SimgridSimulation *simulation() const { return session.simulation(); }
    RunSession &runSession() { return session; }
    // The graphs the script of the last run built.
    const QList<SimulationGraphic *> &graphics() const { return session.graphics(); }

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
    bool prepareRun(const QString &scriptFile, const QString &deployFile);
    void waitForRunEnd();
    void reportEnd();
    void updateSimulationTime();
    void announceRun(const QString &tempEntry, const QString &scriptFile);
    // Shows an event (when the display flags show it) and records it.
    void present(SimulationEvent *event);
    bool isShown(const SimulationEvent &event) const;
    // GUI thread: shows the queued lines and requests in order, for about budgetNs at most.
    void showQueued(qint64 budgetNs);
    // The batch that deliver (or the last batch) asked the event loop for.
    void showPostedBatch();
    // Simulation thread: waits until the GUI thread has shown every queued line and request.
    void waitUntilQueueShown();
    // What the status bar says a held run last did.
    QString describe(const TraceEvent &event) const;

    EditingContext *document;
    DocumentController *documents;
    QTextEdit *output;
    QWidget *drawingView;
    QWidget *dialogParent;
    PlatformCheck platformCheck;
    OutputPanel panel;
    SimulationDisplay simulationDisplay;
    RunAnalysis runAnalysis;
    RunSession session{this, &runAnalysis};
    // Hands the trace events to this thread and holds their sender while paused.
    RunHold hold;
    // Paints the output panel and the drawing in frames while a run goes on; null otherwise.
    PaintThrottle *paintThrottle = nullptr;

    // Shared with the simulation thread: written when the run ends, read by the GUI thread.
    std::atomic<bool> running{false};

    // GUI thread only.
    bool busy = false; // inside the run sequence, from the clear step to the report
    double lastTime = 0;
    // The trace events shown in this run, and what the last one was.
    qint64 shownEvents = 0;
    QString lastEvent;

    // Lines and component requests on their way to the GUI thread: appended by the simulation
    // thread, which waits while the queue is full; taken by the GUI thread. Guarded by
    // queueMutex, like the flags beside it.
    QMutex queueMutex;
    QWaitCondition queueRoom;
    QList<SimulationEvent *> queued; // owned
    bool showPosted = false;         // a call of showQueued is on its way to the GUI thread
    bool closing = false;            // the window goes: nothing more is queued
};
