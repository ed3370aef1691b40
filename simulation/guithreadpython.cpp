/*
 * Takes the interpreter lock with the main thread state on construction and gives it back on
 * destruction only if it was taken here.
 */
#include <Python.h>

#include "simulation/guithreadpython.h"

#include "simulation/pythonenvironment.h"

GuiThreadPython::GuiThreadPython()
{
    if (!Py_IsInitialized() || PyGILState_Check())
        return;
    state = PythonEnvironment::instance()->mainThreadState();
    if (state)
        PyEval_RestoreThread(state);
}

GuiThreadPython::~GuiThreadPython()
{
    if (state)
        PyEval_SaveThread();
}
