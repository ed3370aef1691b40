/*
 * Releases the interpreter lock for a scope and restores the saved thread state afterwards.
 */
#include <Python.h>

#include "simulation/pythonunlock.h"

PythonUnlock::PythonUnlock()
{
    if (!Py_IsInitialized() || !PyGILState_Check())
        return;
    savedState = PyEval_SaveThread();
}

PythonUnlock::~PythonUnlock()
{
    if (savedState)
        PyEval_RestoreThread(savedState);
}
