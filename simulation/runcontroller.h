#pragma once

#include <atomic>

#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include "simulation/linebuffer.h"
#include "simulation/simulationdisplay.h"

class Netsmith;
class PaintThrottle;
class SimgridSimulation;
class SimulationEvent;

// Takes a simulation from the user's command to its end: prepares the display, saves the
// network, has the platform written, starts the simulation thread and keeps the window alive
// while it runs. Holds the stop, pause and resume commands, hands progress events from the
// simulation thread to the GUI thread and shows them.
class RunController : public QObject
{
    Q_OBJECT

public:
    RunController(Netsmith *window, SimgridSimulation *simulation);
    ~RunController() override;

    void run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile);
    void runAgain();
    void stop();
    void changePauseState();
    // The clear step; refused (false) while a run goes on, since the script can still reach
    // the graphs that clearing deletes. The caller deletes the graphs on true.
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

    // Ends a run before the window goes: stops the script, releases a thread held at an event
    // and waits for the thread. Events delivered afterwards are dropped.
    void shutdown();

    bool isRunning() const { return running; }
    bool isPaused() const { return paused; }
    SimulationDisplay &display() { return simulationDisplay; }

Q_SIGNALS:
    // Emitted on the simulation thread when the run has ended.
    void runEnded();

private:
    void connectSimulationSignals(const QString &tempEntry);
    // Saves the network as File > Save does without forcing; false when it was not saved.
    bool saveDocument();
    bool prepareRun(const QString &scriptFile, const QString &deployFile);
    void waitForRunEnd();
    void reportEnd();
    void setRunActions(bool runGoingOn);
    void releaseHeldThread();
    void updateSimulationTime();

    Netsmith *window;
    SimgridSimulation *simulation;
    SimulationDisplay simulationDisplay;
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
