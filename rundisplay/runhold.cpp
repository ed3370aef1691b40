#include "rundisplay/runhold.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <climits>

#include "simulation/simgridsimulation.h"
#include "simulation/traceevent.h"

RunHold::RunHold(SimgridSimulation *simulation, Presenter present)
    : simulation(simulation)
    , presenter(std::move(present))
{
    wall.start();
    pacingTimer.setSingleShot(true);
    connect(&pacingTimer, &QTimer::timeout, this, &RunHold::presentPending);
}

RunHold::~RunHold() = default;

void RunHold::deliver(SimulationEvent *event)
{
    if (QThread::currentThread() == thread()) {
        QCoreApplication::sendEvent(this, event);
        delete event;
        return;
    }
    QMutexLocker locker(&waitMutex);
    if (closing) {
        delete event;
        return;
    }
    event->setMutex(&waitMutex);
    event->setWaitCondition(&waitCondition);
    eventHeld = true;
    QCoreApplication::postEvent(this, event);
    while (eventHeld && !closing)
        waitCondition.wait(&waitMutex);
}

void RunHold::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(SimulationEvent::Type))
        show(static_cast<SimulationEvent *>(event));
    else
        QObject::customEvent(event);
}

void RunHold::show(SimulationEvent *event)
{
    auto *trace = dynamic_cast<TraceEvent *>(event);
    if (trace && event->mutex()) {
        // The sender waits for this event, so the clock of the events delivered is still its.
        trace->setTime(simulation->eventClock());
        if (active && pacer.isPaced() && !paused && !pauseRequested && !stepRequested) {
            const qint64 delay = pacer.delay(trace->time(), wall.elapsed());
            if (delay > 0) {
                pending = trace->copy();
                pacingTimer.start(int(std::min<qint64>(delay, INT_MAX)));
                return;
            }
        }
    }
    present(event);
    afterPresent(event);
}

void RunHold::present(SimulationEvent *event)
{
    presenter(event);
    auto *trace = dynamic_cast<TraceEvent *>(event);
    if (trace)
        pacer.shown(trace->time(), wall.elapsed());
}

void RunHold::afterPresent(SimulationEvent *event)
{
    if (!event->mutex())
        return; // shown synchronously on this thread: nobody waits for it
    const auto *trace = dynamic_cast<TraceEvent *>(event);
    // A pause holds the run also after a stop request that the script did not follow.
    if (pauseRequested) {
        pauseRequested = false;
        setPaused(true);
        return;
    }
    if (stepRequested && trace) {
        stepRequested = false;
        return;
    }
    releaseSender();
    // The child holds after each trace event of a paced run: it goes on to the next.
    if (trace && !paused && pacer.isPaced())
        simulation->step();
}

void RunHold::presentPending()
{
    pacingTimer.stop();
    const std::unique_ptr<TraceEvent> event = std::move(pending);
    if (!event)
        return;
    present(event.get());
    afterPresent(event.get());
}

void RunHold::start()
{
    active = true;
    pauseRequested = false;
    stepRequested = false;
    pending.reset();
    setPaused(false);
    pacer.restart();
    if (pacer.isPaced())
        simulation->step();
}

void RunHold::release()
{
    active = false;
    pauseRequested = false;
    stepRequested = false;
    pacingTimer.stop();
    const bool waiting = pending != nullptr;
    pending.reset();
    if (paused || waiting) {
        setPaused(false);
        releaseSender();
    }
}

void RunHold::goOn()
{
    if (pacer.isPaced())
        simulation->step();
    else
        simulation->resume();
}

void RunHold::togglePause()
{
    // The simulation child itself holds, not only the display: while paused it makes no
    // progress at all. Pause toggles: pressed again before the run is held, it takes the
    // request back.
    if (paused) {
        stepRequested = false;
        pacer.restart();
        setPaused(false);
        if (pending) {
            // A paced run shows the event that waited, and steps on from it.
            if (!pacer.isPaced())
                simulation->resume();
            presentPending();
            return;
        }
        goOn();
        releaseSender();
    } else if (pauseRequested) {
        pauseRequested = false;
        goOn();
    } else if (pending) {
        // The run already holds, at an event that waits for its moment.
        pacingTimer.stop();
        simulation->pause();
        setPaused(true);
    } else {
        pauseRequested = true;
        simulation->pause();
    }
}

void RunHold::step()
{
    if (!paused)
        return;
    stepRequested = true;
    if (pending) {
        presentPending();
        return;
    }
    simulation->step();
    releaseSender();
}

void RunHold::setSpeed(const RunSpeed &speed)
{
    if (speed == pacer.speed())
        return;
    const bool wasPaced = pacer.isPaced();
    pacer.setSpeed(speed);
    if (!active || paused || pauseRequested)
        return;
    if (pacer.isPaced() && !wasPaced)
        simulation->step();
    else if (!pacer.isPaced() && wasPaced)
        simulation->resume();
    // The event that waits is shown now; the new pace counts from it.
    presentPending();
}

void RunHold::frame()
{
    if (!active)
        return;
    // A run asked to pause holds at the next event it shows, or where its child holds,
    // whichever comes first: a run that shows no events is held all the same.
    if (pauseRequested && simulation->heldAt()) {
        pauseRequested = false;
        setPaused(true);
        return;
    }
    // A paced run's child that holds with nothing left to show (it was told to hold before it
    // started) goes on to its first trace event.
    if (pacer.isPaced() && !paused && !pauseRequested && !pending && simulation->heldAt())
        simulation->step();
}

void RunHold::close()
{
    {
        QMutexLocker locker(&waitMutex);
        closing = true;
        eventHeld = false;
        waitCondition.wakeAll();
    }
    active = false;
    pacingTimer.stop();
    pending.reset();
    setPaused(false);
    pauseRequested = false;
    stepRequested = false;
}

double RunHold::shownTime() const
{
    // A paced run shows the time of the last event it showed, not of the one that waits.
    return pacer.isPaced() && pacer.hasShown() ? pacer.lastShownTime() : simulation->simulationTime();
}

void RunHold::setPaused(bool value)
{
    if (paused == value)
        return;
    paused = value;
    Q_EMIT pausedChanged(value);
}

void RunHold::releaseSender()
{
    QMutexLocker locker(&waitMutex);
    eventHeld = false;
    waitCondition.wakeOne();
}
