#include <Python.h>

#include "simulation/pythonlock.h"

#include "simulation/pythonenvironment.h"

PythonLock::PythonLock()
{
    // A thread that already runs Python (an outer scope, or Python calling back into C++)
    // keeps its lock and its state; taking the lock again would wait for ever.
    if (!Py_IsInitialized() || PyGILState_Check())
        return;

    PythonEnvironment *environment = PythonEnvironment::instance();
    state = PyGILState_GetThisThreadState();
    if (!state) {
        PyThreadState *mainState = environment->mainThreadState();
        PyInterpreterState *interpreter =
            mainState ? PyThreadState_GetInterpreter(mainState) : PyInterpreterState_Main();
        state = PyThreadState_New(interpreter);
        createdState = true;
        environment->addThreadState(state);
    }
    PyEval_RestoreThread(state);
    entered = true;
}

PythonLock::~PythonLock()
{
    if (!entered)
        return;
    if (createdState) {
        PythonEnvironment::instance()->removeThreadState(state);
        PyThreadState_Clear(state);
        // Deletes the current state and releases the lock.
        PyThreadState_DeleteCurrent();
    } else {
        PyEval_SaveThread();
    }
}
