#pragma once

#include <QByteArray>

#include <array>
#include <sys/types.h>

struct _object;
typedef struct _object PyObject;

// A simulation child started before its run is known. The child loads the simulation engine
// and prepares its tracing, then waits for the run's arguments on a pipe; started first thing,
// its own start (the larger part of a short run) overlaps the program's, and the next run of
// the Python side (gridsim.host) takes it instead of starting one. A child that never gets a
// run ends when the program does: its arguments pipe and its lifeline close with it.
class WaitingChild
{
public:
    // Starts the child of the Python side in `pythonFolder`, in `workingDirectory`. Meant to
    // run before the program starts threads or the interpreter: it forks. False, without a
    // child, when the child cannot be started (a run then starts its own).
    static bool start(const QByteArray &pythonFolder, const QByteArray &workingDirectory);
    // Whether a child waits, not yet handed over.
    static bool isWaiting();
    // Needs the interpreter lock: hands the child to the tools module `tools` (its adoptChild),
    // which owns it from then on. False when no child waits or the hand-over failed; a child
    // that could not be handed over is let go.
    static bool handTo(PyObject *tools);

private:
    // The pipes, in the order the tools module's adoptChild takes their application ends.
    enum Pipe { Arguments, Records, Control, Lifeline, Output, Errors, PipeCount };
    static bool childReads(int pipe) { return pipe == Arguments || pipe == Control || pipe == Lifeline; }
    static void letGo();

    static pid_t pid;
    // The program's end of each pipe while the child waits; -1 once handed over.
    static std::array<int, PipeCount> ends;
};
