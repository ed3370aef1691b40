#include <Python.h>

#include "simulation/simgridsimulation.h"

#include <QDebug>
#include <QDir>

#include <climits>

#include "simulation/guithreadpython.h"
#include "simulation/pythonlock.h"
#include "simulation/pythonunlock.h"
#include "simulation/scriptapimodule.h"
#include "simulation/scriptmodulename.h"
#include "simulation/simgridsimulationinterface.h"

namespace {

const char capsuleName[] = "MsgInterceptor";
const char staleCapsuleName[] = "MsgInterceptor (destroyed)";

// A new reference to the function of that name in a module's dictionary, or null.
PyObject *functionOf(PyObject *dictionary, const char *name)
{
    PyObject *function = PyDict_GetItemString(dictionary, name);
    Py_XINCREF(function);
    return function;
}

// Prints the pending exception through sys.stderr. SystemExit is printed like any other
// exception: PyErr_Print would end the whole application on it.
void printPendingError()
{
    if (!PyErr_Occurred())
        return;
    if (!PyErr_ExceptionMatches(PyExc_SystemExit)) {
        PyErr_Print();
        return;
    }
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value)
        PyException_SetTraceback(value, traceback);
    PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

PyObject *pathString(const QString &path)
{
    const QByteArray bytes = path.toUtf8();
    return PyUnicode_DecodeFSDefaultAndSize(bytes.constData(), bytes.size());
}

} // namespace

SimgridSimulation::SimgridSimulation(SimgridSimulationInterface *implementation)
    : QThread(nullptr)
    , implementation(implementation)
{
    if (!Py_IsInitialized()) {
        qWarning("No Python interpreter: simulations cannot run");
        return;
    }
    GuiThreadPython python;
    if (PyRun_SimpleString("import sys\n"
                           "if '.' not in sys.path:\n"
                           "    sys.path.append('.')\n")
        < 0)
        qWarning("Cannot put the current directory on Python's module search path");
    // Initialises the compiled-in module.
    PyObject *module = PyImport_ImportModule("_sg_script_api");
    if (!module)
        printPendingError();
    Py_XDECREF(module);
}

SimgridSimulation::~SimgridSimulation()
{
    if (isRunning()) {
        stopSimulation();
        wait();
    }
    if (!Py_IsInitialized())
        return;
    GuiThreadPython python;
    if (interceptorCapsule) {
        PyCapsule_SetName(interceptorCapsule, staleCapsuleName);
        Py_CLEAR(interceptorCapsule);
    }
    Py_CLEAR(toolsModule);
    // The script API object outlives this object (Python may still hold it); it must no
    // longer reach the window that implemented it.
    if (apiObject && apiObject->implementation() == implementation)
        apiObject->setImplementation(nullptr);
}

void SimgridSimulation::reportPythonError(const QString &message)
{
    emitScriptError(message);
    printPendingError();
}

bool SimgridSimulation::initPython()
{
    if (initialized)
        return true;
    if (!Py_IsInitialized()) {
        emitScriptError(tr("Error importing module sgui-tools.py\n"));
        return false;
    }

    GuiThreadPython python;
    bool result = false;
    PyObject *redirect = nullptr;
    PyObject *apiWrapper = nullptr;
    do {
        PyObject *name = PyUnicode_FromString("sgui-tools");
        if (!name) {
            reportPythonError(tr("Error creating module sgui-tools.py\n"));
            break;
        }
        PyObject *module = PyImport_Import(name);
        Py_DECREF(name);
        if (!module) {
            reportPythonError(tr("Error importing module sgui-tools.py\n"));
            break;
        }
        Py_XSETREF(toolsModule, module);

        PyObject *dictionary = PyModule_GetDict(toolsModule); // borrowed
        if (!dictionary) {
            reportPythonError(tr("Error getting dictionary\n"));
            break;
        }
        redirect = functionOf(dictionary, "redirect");
        if (!redirect) {
            reportPythonError(tr("Cannot get redirect function\n"));
            break;
        }

        apiObject = SimgridSimulationInterface::instance();
        apiObject->setImplementation(implementation);
        apiWrapper = wrapScriptApiObject(apiObject);
        if (!apiWrapper) {
            reportPythonError(tr("Cannot create SimgridSimulationInterface\n"));
            break;
        }

        PyObject *redirected = PyObject_CallOneArg(redirect, apiWrapper);
        if (!redirected) {
            reportPythonError(tr("Error calling redirect function\n"));
            break;
        }
        Py_DECREF(redirected);
        result = true;
    } while (false);

    Py_XDECREF(redirect);
    Py_XDECREF(apiWrapper);
    initialized = result;
    return result;
}

void SimgridSimulation::startSimulation(const QString &script, const QString &platform,
                                        const QString &deploy)
{
    if (isRunning()) {
        qWarning("A simulation is already running");
        return;
    }
    scriptFile = script;
    platformFile = platform;
    deployFile = deploy;
    start(QThread::InheritPriority);
}

double SimgridSimulation::simulationTime()
{
    if (!initialized || !toolsModule)
        return 0;

    GuiThreadPython python;
    PyObject *dictionary = PyModule_GetDict(toolsModule); // borrowed
    if (!dictionary) {
        reportPythonError(tr("Error getting dictionary\n"));
        return 0;
    }
    PyObject *function = functionOf(dictionary, "simulationTime");
    if (!function) {
        reportPythonError(tr("Cannot get simulationTime function\n"));
        return 0;
    }
    PyObject *time = PyObject_CallNoArgs(function);
    Py_DECREF(function);
    if (!time) {
        reportPythonError(tr("Error calling simulationTime function\n"));
        return 0;
    }
    const double value = PyFloat_Check(time) ? PyFloat_AsDouble(time) : 0;
    Py_DECREF(time);
    return value;
}

void SimgridSimulation::stopSimulation()
{
    if (!initialized || !Py_IsInitialized())
        return;
    GuiThreadPython python;
    if (!scriptModule)
        return;
    PyObject *dictionary = PyModule_GetDict(scriptModule); // borrowed
    if (!dictionary) {
        reportPythonError(tr("Error getting dictionary\n"));
        return;
    }
    PyObject *stop = functionOf(dictionary, "stop");
    if (!stop)
        return;
    PyObject *result = PyObject_CallNoArgs(stop);
    Py_DECREF(stop);
    if (!result) {
        printPendingError();
        return;
    }
    Py_DECREF(result);
    stopped = true;
}

void SimgridSimulation::emitScriptOutput(const QString &scriptMsg)
{
    PythonUnlock unlock;
    Q_EMIT scriptOutput(scriptMsg);
}

void SimgridSimulation::emitScriptError(const QString &scriptMsg)
{
    PythonUnlock unlock;
    Q_EMIT scriptError(scriptMsg);
}

void SimgridSimulation::emitSimulationFinished(bool stopped, bool error, int retCode)
{
    PythonUnlock unlock;
    Q_EMIT simulationFinished(stopped, error, retCode);
}

void SimgridSimulation::run()
{
    if (!Py_IsInitialized() || scriptFile.isEmpty()) {
        emitSimulationFinished(false, true, -1);
        return;
    }

    PythonLock lock;
    stopped = false;
    callSetDebugMode();
    int retCode = -1;
    const bool error = !runScript(&retCode);
    Py_CLEAR(scriptModule);
    emitSimulationFinished(stopped, error, retCode);
}

void SimgridSimulation::callSetDebugMode()
{
    PyObject *dictionary = toolsModule ? PyModule_GetDict(toolsModule) : nullptr;
    if (!dictionary) {
        reportPythonError(tr("Error getting dictionary\n"));
        return;
    }
    PyObject *function = functionOf(dictionary, "setDebugMode");
    if (!function) {
        reportPythonError(tr("Cannot get setDebugMode function\n"));
        return;
    }
    PyObject *flag = PyBool_FromLong(debugMode);
    if (!flag) {
        reportPythonError(tr("Error creating python argument for setDebugMode\n"));
        Py_DECREF(function);
        return;
    }
    PyObject *result = PyObject_CallOneArg(function, flag);
    Py_DECREF(flag);
    Py_DECREF(function);
    if (!result) {
        reportPythonError(tr("Error calling setDebugMode function\n"));
        return;
    }
    Py_DECREF(result);
}

bool SimgridSimulation::handInterceptor(PyObject *dictionary)
{
    PyObject *setInterceptor = functionOf(dictionary, "setInterceptor");
    if (!setInterceptor) {
        reportPythonError(tr("Cannot get setInterceptor function\n"));
        return false;
    }
    if (!interceptorCapsule) {
        interceptorCapsule =
            PyCapsule_New(static_cast<MsgInterceptor *>(this), capsuleName, nullptr);
    }
    if (!interceptorCapsule) {
        Py_DECREF(setInterceptor);
        reportPythonError(tr("Cannot create interceptor function object\n"));
        return false;
    }
    PyObject *result = PyObject_CallOneArg(setInterceptor, interceptorCapsule);
    Py_DECREF(setInterceptor);
    if (!result) {
        reportPythonError(tr("Error calling interception function\n"));
        return false;
    }
    Py_DECREF(result);
    return true;
}

// Imports the script as a module and calls its main; true when main returned.
bool SimgridSimulation::runScript(int *retCode)
{
    const ScriptModuleName module(scriptFile);
    // The script's folder goes in front, as when Python runs a script, so that a script
    // named like a standard module (test.py) is still the one imported. A bare file name is
    // looked up in the current directory of now: Python ties '.' to the directory current
    // when it first searched it.
    PyObject *directory = pathString(module.directory.isEmpty() ? QDir::currentPath()
                                                                : module.directory);
    PyObject *path = PySys_GetObject("path"); // borrowed
    if (directory && path && PyList_Check(path)) {
        const bool inFront = PyList_GET_SIZE(path) > 0
            && PyObject_RichCompareBool(PyList_GET_ITEM(path, 0), directory, Py_EQ) == 1;
        if (!inFront && PyList_Insert(path, 0, directory) < 0)
            printPendingError();
    }
    PyErr_Clear();
    Py_XDECREF(directory);

    PyObject *toolsDictionary = toolsModule ? PyModule_GetDict(toolsModule) : nullptr;
    if (!toolsDictionary) {
        reportPythonError(tr("Error getting dictionary\n"));
        return false;
    }
    if (!handInterceptor(toolsDictionary))
        return false;

    PyObject *name = PyUnicode_FromString(module.name.toUtf8().constData());
    if (!name) {
        reportPythonError(tr("Error creating module\n"));
        return false;
    }
    scriptModule = PyImport_Import(name);
    Py_DECREF(name);
    if (!scriptModule) {
        reportPythonError(tr("Error importing module\n"));
        return false;
    }

    PyObject *dictionary = PyModule_GetDict(scriptModule); // borrowed
    if (!dictionary) {
        reportPythonError(tr("Error getting dictionary\n"));
        return false;
    }
    PyObject *mainFunction = functionOf(dictionary, "main");
    if (!mainFunction) {
        reportPythonError(tr("Cannot get main function\n"));
        return false;
    }

    PyObject *arguments = nullptr;
    if (deployFile.isEmpty()) {
        arguments = PyTuple_New(0);
    } else {
        PyObject *platform = pathString(platformFile);
        if (!platform) {
            Py_DECREF(mainFunction);
            reportPythonError(tr("Error creating platform file string\n"));
            return false;
        }
        PyObject *deployment = pathString(deployFile);
        if (!deployment) {
            Py_DECREF(platform);
            Py_DECREF(mainFunction);
            reportPythonError(tr("Error creating deployment file string\n"));
            return false;
        }
        arguments = PyTuple_Pack(2, platform, deployment);
        Py_DECREF(platform);
        Py_DECREF(deployment);
    }
    PyObject *result = arguments ? PyObject_Call(mainFunction, arguments, nullptr) : nullptr;
    Py_XDECREF(arguments);
    Py_DECREF(mainFunction);
    if (!result) {
        printPendingError();
        emitScriptError(tr("Error calling main function\n"));
        return false;
    }

    if (PyLong_Check(result)) {
        int overflow = 0;
        const long value = PyLong_AsLongAndOverflow(result, &overflow);
        if (!overflow && value >= INT_MIN && value <= INT_MAX) {
            *retCode = int(value);
            emitScriptOutput(tr("Main function returned %1\n").arg(*retCode));
        }
        PyErr_Clear();
    }
    Py_DECREF(result);
    return true;
}

// ---- Trace callbacks -----------------------------------------------------------------------

QString SimgridSimulation::errorCodeText(int errorCode)
{
    switch (errorCode) {
    case 0:
        return tr("Ok");
    case 1:
        return tr("Almost Ok");
    case 2:
        return tr("Transfer Failure");
    case 3:
        return tr("Host Failure");
    case 4:
        return tr("Task Cancelled");
    case 5:
        return tr("Fatal Error");
    default:
        return QString();
    }
}

void SimgridSimulation::taskPut(const char *who, const char *dest, const char *task, int channel)
{
    Q_EMIT taskPut(QString::fromUtf8(who), QString::fromUtf8(dest), QString::fromUtf8(task),
                   channel);
}

void SimgridSimulation::taskExecuteStart(const char *host, const char *procName, int procId,
                                         const char *task)
{
    Q_EMIT taskExecuteStart(QString::fromUtf8(host), QString::fromUtf8(procName), procId,
                            QString::fromUtf8(task));
}

void SimgridSimulation::taskExecuteFinish(const char *host, const char *procName, int procId,
                                          const char *task, int errorCode)
{
    Q_EMIT taskExecuteFinish(QString::fromUtf8(host), QString::fromUtf8(procName), procId,
                             QString::fromUtf8(task), errorCodeText(errorCode));
}

void SimgridSimulation::processCreate(const char *whoHost, const char *fncName,
                                      const char *destHost)
{
    Q_EMIT processCreate(QString::fromUtf8(whoHost), QString::fromUtf8(fncName),
                         QString::fromUtf8(destHost));
}

void SimgridSimulation::processStart(const char *fncName, const char *host, const char *procName,
                                     int procId)
{
    Q_EMIT processStart(QString::fromUtf8(fncName), QString::fromUtf8(host),
                        QString::fromUtf8(procName), procId);
}

void SimgridSimulation::processTerminate(const char *fncName, const char *host,
                                         const char *procName, int procId, int retCode)
{
    Q_EMIT processTerminate(QString::fromUtf8(fncName), QString::fromUtf8(host),
                            QString::fromUtf8(procName), procId, retCode);
}

void SimgridSimulation::processSuspend(const char *host, const char *procName, int procId)
{
    Q_EMIT processSuspend(QString::fromUtf8(host), QString::fromUtf8(procName), procId);
}

void SimgridSimulation::processResume(const char *host, const char *procName, int procId)
{
    Q_EMIT processResume(QString::fromUtf8(host), QString::fromUtf8(procName), procId);
}

void SimgridSimulation::functionEntry(const char *fncName)
{
    Q_EMIT functionEntry(QString::fromUtf8(fncName));
}

void SimgridSimulation::functionExit(const char *fncName)
{
    Q_EMIT functionExit(QString::fromUtf8(fncName));
}
