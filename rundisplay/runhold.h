#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QWaitCondition>

#include <functional>
#include <memory>

#include "rundisplay/runpacer.h"

class SimgridSimulation;
class SimulationEvent;
class TraceEvent;

// Hands the events of a run from the simulation thread to the GUI thread, one at a time: the
// sender waits until its event has been shown, and longer while the run is paused, steps, or
// waits for its pace. Pause, resume and step act on the simulation child as well (the
// engine's hold and step), so that it makes no progress the display does not show. A paced
// run holds its child at each trace event and shows the event when the pace allows.
class RunHold : public QObject
{
    Q_OBJECT

public:
    // Shows an event on the GUI thread.
    using Presenter = std::function<void(SimulationEvent *)>;

    RunHold(SimgridSimulation *simulation, Presenter present);
    ~RunHold() override;

    // Hands an event to the GUI thread and waits until it has been shown, or shows it at once
    // on the GUI thread. Takes ownership of event.
    void deliver(SimulationEvent *event);
    // GUI thread: shows a delivered event when its moment has come, then holds or releases its
    // sender.
    void show(SimulationEvent *event);

    // GUI thread. A run starts, not held; a paced run holds its child from its first trace
    // event on.
    void start();
    // The run has ended, or the user stops it: nothing waits any more.
    void release();
    void togglePause();
    // While paused: the run goes on to its next trace event (transfers included), and holds
    // there again.
    void step();
    void setSpeed(const RunSpeed &speed);
    const RunSpeed &speed() const { return pacer.speed(); }
    // Called every frame: a pause that was asked for takes effect where the child holds, also
    // when the run delivers no event.
    void frame();
    // The window goes: nothing is shown any more, and every sender is let go.
    void close();

    bool isPaused() const { return paused; }
    bool isPauseRequested() const { return pauseRequested; }
    // The simulated time of the last trace event a paced run has shown; otherwise the clock
    // of the tools module.
    double shownTime() const;

Q_SIGNALS:
    // The run is held (true) or goes on again (false).
    void pausedChanged(bool paused);

protected:
    void customEvent(QEvent *event) override;

private:
    void present(SimulationEvent *event);
    void afterPresent(SimulationEvent *event);
    void presentPending();
    void setPaused(bool value);
    void releaseSender();
    // Lets the child go on: to its next trace event when the run is paced, freely otherwise.
    void goOn();

    SimgridSimulation *simulation; // not owned
    Presenter presenter;

    // GUI thread only.
    bool active = false; // between start() and release(): a run goes on
    bool paused = false;
    bool pauseRequested = false;
    // Step was pressed: the next trace event holds the run again.
    bool stepRequested = false;
    RunPacer pacer;
    QElapsedTimer wall;
    // A trace event waiting for its moment in a paced run; its sender waits meanwhile.
    std::unique_ptr<TraceEvent> pending;
    QTimer pacingTimer;

    QMutex waitMutex;
    QWaitCondition waitCondition;
    // Shared between the simulation thread (sets it, waits) and the GUI thread (clears it,
    // wakes); guarded by waitMutex. An event of the simulation thread is waiting to be shown.
    bool eventHeld = false;
    // Shared likewise, guarded by waitMutex: the window is going, nothing more is shown.
    bool closing = false;
};
