#pragma once

#include <array>
#include <sys/types.h>

// A simulation child started before the program proper is loaded: the launcher of
// tarvello-run spawns it first thing, before the Qt and Python libraries load, and hands it to
// the program (see WaitingChild). The child loads the simulation engine and prepares its
// tracing, then waits for the run's arguments on a pipe. Plain C++ without Qt, for the
// launcher links nothing else.
struct EarlyChild {
    // The pipes, in the order the tools module's adoptChild takes the program's ends.
    enum Pipe { Arguments, Records, Control, Lifeline, Output, Errors, PipeCount };

    // Starts the child of the Python side in `pythonFolder`, in `workingDirectory`. An
    // EarlyChild without a process (pid -1) when it cannot be started (also when it cannot
    // enter that folder); a run then starts its own.
    static EarlyChild start(const char *pythonFolder, const char *workingDirectory);
    // Ends the child and closes the program's ends.
    void letGo();

    static bool childReads(int pipe) { return pipe == Arguments || pipe == Control || pipe == Lifeline; }

    pid_t pid = -1;
    // The program's end of each pipe.
    std::array<int, PipeCount> ends = {-1, -1, -1, -1, -1, -1};
};
