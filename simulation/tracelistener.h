#pragma once

class TraceEvent;

// Takes the trace events of a run as the simulation object makes them from its trace
// callbacks: on the simulation thread, without the interpreter lock, in the order of the run.
class TraceListener
{
public:
    virtual ~TraceListener() = default;
    // Takes ownership of the event.
    virtual void traceEvent(TraceEvent *event) = 0;
};
