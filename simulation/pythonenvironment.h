#pragma once

#include <QList>
#include <QMutex>

struct _ts;
typedef struct _ts PyThreadState;

// The process-wide owner of the embedded Python interpreter. Created during static
// initialisation of the core library, before main(): it registers the compiled-in modules,
// initialises the interpreter and releases its lock so that any thread can enter it. At
// process exit it finalises the interpreter, but only one that it initialised itself.
class PythonEnvironment
{
public:
    // The process-wide object; creates it on first use.
    static PythonEnvironment *instance();

    // Initialises the interpreter unless one is already running; in that case this object
    // only borrows it and never finalises it.
    PythonEnvironment();
    ~PythonEnvironment();
    PythonEnvironment(const PythonEnvironment &) = delete;
    PythonEnvironment &operator=(const PythonEnvironment &) = delete;

    bool ownsInterpreter() const { return ownsPython; }
    // The GUI thread's state, the one current when the interpreter was initialised. The GUI
    // thread enters the interpreter with it.
    PyThreadState *mainThreadState() const { return mainState; }

    // Finalises the interpreter now when this object owns it and it is still initialised.
    // The destructor does the same at process exit.
    void finalize();

    // Thread states that PythonLock scopes created for other threads and have not deleted yet.
    int threadStateCount() const;
    void addThreadState(PyThreadState *state);
    void removeThreadState(PyThreadState *state);

private:
    bool ownsPython = false;
    PyThreadState *mainState = nullptr;
    // Shared between every thread that enters a PythonLock scope; guarded by threadStatesMutex.
    QList<PyThreadState *> threadStates;
    mutable QMutex threadStatesMutex;
};
