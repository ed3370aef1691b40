#pragma once

struct _ts;
typedef struct _ts PyThreadState;

// Scope guard through which the GUI thread enters the interpreter: with the main thread
// state, the one it had when the interpreter was initialised. A GUI thread that already
// holds the lock keeps it; without an interpreter the scope does nothing.
class GuiThreadPython
{
public:
    GuiThreadPython();
    ~GuiThreadPython();
    GuiThreadPython(const GuiThreadPython &) = delete;
    GuiThreadPython &operator=(const GuiThreadPython &) = delete;

private:
    PyThreadState *state = nullptr;
};
