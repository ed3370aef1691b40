#include <Python.h>

#include "simulation/pythonenvironment.h"

#include <csignal>

#include <QDebug>
#include <QMutexLocker>

#include "simulation/interceptormodule.h"
#include "simulation/scriptapimodule.h"

namespace {

struct CompiledInModule
{
    const char *name;
    PyObject *(*init)();
};

const CompiledInModule compiledInModules[] = {
    {"_sg_script_api", init_sg_script_api},
    {"_sg_interceptor", init_sg_interceptor},
};

PythonEnvironment *processEnvironment = nullptr;

// Creates the environment when the core library is loaded and deletes it at process exit.
struct EnvironmentLifetime
{
    EnvironmentLifetime() { PythonEnvironment::instance(); }
    ~EnvironmentLifetime()
    {
        delete processEnvironment;
        processEnvironment = nullptr;
    }
} environmentLifetime;

// An interpreter that someone else initialised never saw our inittab entries: put the
// compiled-in modules into sys.modules directly so that importing them still works.
void addModulesToRunningInterpreter()
{
    const PyGILState_STATE gil = PyGILState_Ensure();
    PyObject *modules = PyImport_GetModuleDict(); // borrowed
    for (const CompiledInModule &module : compiledInModules) {
        if (PyDict_GetItemString(modules, module.name))
            continue;
        PyObject *created = module.init();
        if (!created || PyDict_SetItemString(modules, module.name, created) < 0) {
            qWarning("Cannot add the module %s to the running interpreter", module.name);
            PyErr_Clear();
        }
        Py_XDECREF(created);
    }
    PyGILState_Release(gil);
}

} // namespace

PythonEnvironment *PythonEnvironment::instance()
{
    if (!processEnvironment)
        processEnvironment = new PythonEnvironment;
    return processEnvironment;
}

PythonEnvironment::PythonEnvironment()
{
    if (Py_IsInitialized()) {
        ownsPython = false;
        mainState = PyGILState_GetThisThreadState();
        addModulesToRunningInterpreter();
        return;
    }

    for (const CompiledInModule &module : compiledInModules)
        PyImport_AppendInittab(module.name, module.init);

    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    // The application keeps its own signal handling; Python's would take over SIGINT.
    config.install_signal_handlers = 0;
    config.parse_argv = 0;
    // Children started from scripts through sys.executable must get Debian's interpreter with
    // its packages, not the application binary or whatever python3 comes first on PATH.
    PyStatus status = PyConfig_SetBytesString(&config, &config.executable,
                                              TARVELLO_PYTHON_EXECUTABLE);
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        qWarning("Cannot initialise the Python interpreter: %s",
                 status.err_msg ? status.err_msg : "unknown error");
        return;
    }

    ownsPython = true;
    // Python's handlers would also have ignored SIGPIPE. A control byte written to a simulation
    // child that has just exited must fail with EPIPE, which the Python side expects, rather
    // than end the application.
    std::signal(SIGPIPE, SIG_IGN);
    // Initialisation leaves the lock with this thread; give it up so that every thread,
    // this one included, enters the same way.
    mainState = PyEval_SaveThread();
}

PythonEnvironment::~PythonEnvironment()
{
    finalize();
}

void PythonEnvironment::finalize()
{
    if (!ownsPython || !Py_IsInitialized())
        return;
    PyEval_RestoreThread(mainState);
    if (Py_FinalizeEx() < 0)
        qWarning("Flushing the Python interpreter's buffered output failed at exit");
    mainState = nullptr;
    QMutexLocker locker(&threadStatesMutex);
    threadStates.clear();
}

int PythonEnvironment::threadStateCount() const
{
    QMutexLocker locker(&threadStatesMutex);
    return int(threadStates.size());
}

void PythonEnvironment::addThreadState(PyThreadState *state)
{
    QMutexLocker locker(&threadStatesMutex);
    threadStates.append(state);
}

void PythonEnvironment::removeThreadState(PyThreadState *state)
{
    QMutexLocker locker(&threadStatesMutex);
    threadStates.removeOne(state);
}
