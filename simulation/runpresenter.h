#pragma once

class SimulationEvent;

// How a way of running shows a run: the window, or tarvello-run. The run session hands it,
// in the order the run did them, every trace event, printed line and component request; the
// presenter shows what it shows, and hands each event to RunSession::record when it does, so
// that the record and what was shown keep one order.
class RunPresenter
{
public:
    virtual ~RunPresenter() = default;
    // On the simulation thread (or on the thread that prepares the script side, for its own
    // messages); takes ownership of the event, whose time is set.
    virtual void deliver(SimulationEvent *event) = 0;
};
