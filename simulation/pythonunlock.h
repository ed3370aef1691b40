#pragma once

struct _ts;
typedef struct _ts PyThreadState;

// Scope guard that gives up the interpreter lock for its scope and takes it back with the
// same thread state at the end, so that other threads can run Python meanwhile (for instance
// while this thread waits for the GUI). Code inside the scope must not touch Python objects.
// A thread that does not hold the lock passes through unchanged.
class PythonUnlock
{
public:
    PythonUnlock();
    ~PythonUnlock();
    PythonUnlock(const PythonUnlock &) = delete;
    PythonUnlock &operator=(const PythonUnlock &) = delete;

private:
    PyThreadState *savedState = nullptr;
};
