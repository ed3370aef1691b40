#pragma once

#include "simulation/earlychild.h"

struct _object;
typedef struct _object PyObject;

// The simulation child that the launcher started ahead of the program (see EarlyChild), while
// no run has taken it: the next run of the Python side (gridsim.host) takes it instead of
// starting one. A child that never gets a run ends when the program does: its arguments pipe
// and its lifeline close with it.
class WaitingChild
{
public:
    // Keeps the child until a run takes it.
    static void adopt(const EarlyChild &child);
    // Needs the interpreter lock: hands the child to the tools module `tools` (its adoptChild),
    // which owns it from then on. False when no child waits or the hand-over failed; a child
    // that could not be handed over is let go.
    static bool handTo(PyObject *tools);

private:
    static EarlyChild child;
};
