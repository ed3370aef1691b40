#pragma once

struct _ts;
typedef struct _ts PyThreadState;

// Scope guard through which a thread of its own runs Python code: takes the interpreter lock
// with the thread's own state (created for the scope when the thread has none) and gives it
// back, deleting the state it created, at the end of the scope. A thread that already holds
// the lock passes through unchanged.
class PythonLock
{
public:
    PythonLock();
    ~PythonLock();
    PythonLock(const PythonLock &) = delete;
    PythonLock &operator=(const PythonLock &) = delete;

private:
    PyThreadState *state = nullptr;
    bool createdState = false;
    bool entered = false;
};
