/*
 * Runs simulation scripts through the embedded interpreter and turns their progress into Qt
 * signals. The constructor puts "." on sys.path and imports the compiled-in API module. initPython
 * then imports the tools module "sgui-tools", hands it the script API object through its redirect
 * function, and marks the object initialized. startSimulation records the files and the log path,
 * calls prepareRun and starts the thread. run() holds the interpreter lock, hands over the
 * interceptor capsule, calls runTemplate and turns its outcome tuple into an Ending and
 * simulationFinished. Control slots call tools functions by name through callTools. Trace
 * callbacks feed the optional TraceListener and re-emit their data as signals.
 */
#include <Python.h>

#include "simulation/simgridsimulation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <climits>

#include "platform/platformfolder.h"
#include "simulation/guithreadpython.h"
#include "simulation/pythonlock.h"
#include "simulation/pythonunlock.h"
#include "simulation/scriptapimodule.h"
#include "simulation/scriptmodulename.h"
#include "simulation/simgridsimulationinterface.h"
#include "simulation/traceevent.h"
#include "simulation/tracelistener.h"
#include "simulation/waitingchild.h"

namespace {

// The capsule is created under this name; the destructor renames it to staleCapsuleName.
const char capsuleName[] = "MsgInterceptor";
const char staleCapsuleName[] = "MsgInterceptor (destroyed)";

// Prints the pending exception through sys.stderr. SystemExit is printed like any other
// exception: PyErr_Print would end the whole application on it.
void printPendingError()
{
    // With nothing pending this prints nothing, so callers may call it after any failure, whether
    // or not Python set an error.
    if (!PyErr_Occurred())
        return;
    if (!PyErr_ExceptionMatches(PyExc_SystemExit)) {
        PyErr_Print();
        return;
    }
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    // PyErr_Fetch clears the error indicator and hands over owned references. Normalising turns a
    // raw value into an instance of the type, which PyErr_Display expects.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    // The PyRefs take the three fetched references and release them on return.
    const PyRef typeRef(type), valueRef(value), tracebackRef(traceback);
    // Attaching the traceback to the exception lets PyErr_Display print the frames along with the
    // message.
    if (traceback && value)
        PyException_SetTraceback(value, traceback);
    PyErr_Display(type, value, traceback);
}

PyRef pathString(const QString &path)
{
    // The path goes through UTF-8 and is decoded with the filesystem encoding. When decoding
    // fails, the result is null and a Python error is pending.
    const QByteArray bytes = path.toUtf8();
    return PyRef(PyUnicode_DecodeFSDefaultAndSize(bytes.constData(), bytes.size()));
}

// The callable `name` of a module, or null (without a Python error) when it has none.
PyRef functionOf(PyObject *module, const char *name)
{
    PyObject *dictionary = PyModule_GetDict(module); // borrowed
    return PyRef::borrowed(dictionary ? PyDict_GetItemString(dictionary, name) : nullptr);
}

} // namespace

SimgridSimulation::SimgridSimulation(SimgridSimulationInterface *implementation)
    : QThread(nullptr)
    , implementation(implementation)
{
    // Without an interpreter the object is still built; initPython and run() then report the
    // failure instead.
    if (!Py_IsInitialized()) {
        qWarning("No Python interpreter: simulations cannot run");
        return;
    }
    GuiThreadPython python;
    // "." is appended only when it is absent, so building a second object does not grow sys.path;
    // it is resolved against the process's current directory at import time.
    if (PyRun_SimpleString("import sys\n"
                           "if '.' not in sys.path:\n"
                           "    sys.path.append('.')\n")
        < 0)
        qWarning("Cannot put the current directory on Python's module search path");
    // Initialises the compiled-in module.
    if (!PyRef(PyImport_ImportModule("_sg_script_api")))
        printPendingError();
}

SimgridSimulation::~SimgridSimulation()
{
    // The thread is stopped first, so no run touches the Python objects or this object after they
    // go. If it is still alive after 5000 ms, the wait has no limit.
    if (isRunning() && !stopAndWait(5000)) {
        qWarning("The simulation thread does not end; waiting for it");
        wait();
    }
    // The log is removed only here; each run of the same process reuses the same path.
    if (!logPath.isEmpty())
        QFile::remove(logPath);
    if (!Py_IsInitialized())
        return;
    GuiThreadPython python;
    // The capsule is renamed before this reference is dropped, because Python may keep other
    // references to it.
    if (interceptorCapsule)
        PyCapsule_SetName(interceptorCapsule.get(), staleCapsuleName);
    interceptorCapsule.reset();
    toolsModule.reset();
    // The script API object outlives this object (Python may still hold it); it must no
    // longer reach the implementation, which may go with this object.
    if (apiObject && apiObject->implementation() == implementation)
        apiObject->setImplementation(nullptr);
}

void SimgridSimulation::reportPythonError(const QString &message)
{
    // The message goes out as a signal first; then the Python error, if one is pending, is printed
    // to sys.stderr.
    emitScriptError(message);
    printPendingError();
}

PyRef SimgridSimulation::callTools(const char *name, std::initializer_list<PyObject *> arguments,
                                   const QString &missing, const QString &failed)
{
    // This guard catches the case where initPython never ran or failed before the module was
    // imported.
    if (!toolsModule || !PyModule_GetDict(toolsModule.get())) {
        reportPythonError(tr("Error getting dictionary\n"));
        return PyRef();
    }
    const PyRef function = functionOf(toolsModule.get(), name);
    if (!function) {
        reportPythonError(missing);
        return PyRef();
    }
    // The list elements are passed as positional arguments, with no flags; an empty list calls
    // with none, so controlRun("pause") calls pause().
    PyRef result(PyObject_Vectorcall(function.get(), arguments.begin(), arguments.size(), nullptr));
    // A function that returns None still gives a non-null result; only a raise counts as failure.
    if (!result)
        reportPythonError(failed);
    return result;
}

bool SimgridSimulation::initPython()
{
    // A failed attempt leaves initialized false, so the next call repeats every step, the import
    // included.
    if (initialized)
        return true;
    if (!Py_IsInitialized()) {
        emitScriptError(tr("Error importing module sgui-tools.py\n"));
        return false;
    }

    GuiThreadPython python;
    // A name with a hyphen cannot be written in an import statement, so the module is imported
    // from a str object.
    const PyRef name(PyUnicode_FromString("sgui-tools"));
    if (!name) {
        reportPythonError(tr("Error creating module sgui-tools.py\n"));
        return false;
    }
    // Kept even when a later step fails.
    toolsModule = PyRef(PyImport_Import(name.get()));
    if (!toolsModule) {
        reportPythonError(tr("Error importing module sgui-tools.py\n"));
        return false;
    }
    if (!PyModule_GetDict(toolsModule.get())) {
        reportPythonError(tr("Error getting dictionary\n"));
        return false;
    }
    const PyRef redirect = functionOf(toolsModule.get(), "redirect");
    if (!redirect) {
        reportPythonError(tr("Cannot get redirect function\n"));
        return false;
    }
    // instance() gives one object for the whole process. The implementation is set before
    // wrapping, so the first call the script makes already reaches it.
    apiObject = SimgridSimulationInterface::instance();
    apiObject->setImplementation(implementation);
    const PyRef apiWrapper(wrapScriptApiObject(apiObject));
    if (!apiWrapper) {
        reportPythonError(tr("Cannot create SimgridSimulationInterface\n"));
        return false;
    }
    // The result of redirect is dropped; only a raise counts.
    if (!PyRef(PyObject_CallOneArg(redirect.get(), apiWrapper.get()))) {
        reportPythonError(tr("Error calling redirect function\n"));
        return false;
    }
    // A child started ahead waits for the first run; without it, the run starts its own.
    WaitingChild::handTo(toolsModule.get());
    // Set only once every step above has succeeded.
    initialized = true;
    return true;
}

void SimgridSimulation::startSimulation(const QString &script, const QString &platform,
                                        const QString &deploy)
{
    if (isRunning()) {
        qWarning("A simulation is already running");
        return;
    }
    // These are stored before start(), so run() on the new thread reads them.
    scriptFile = script;
    platformFile = platform;
    deployFile = deploy;
    // One log per application, replaced by each run.
    const PlatformFolder folder;
    // When the folder cannot be prepared, the run has no log path. Otherwise the process id names
    // the file; with pid 4242 it is "<folder>/run-output-4242.log".
    logPath = folder.prepare() ? folder.path()
            + QStringLiteral("/run-output-%1.log").arg(QCoreApplication::applicationPid())
                               : QString();
    // Reset so that eventClock reads 0 until this run's first clockMoved.
    eventTime.store(0, std::memory_order_release);
    // When the script side is not prepared, prepareRun is skipped but the thread still starts.
    if (initialized) {
        // From now on the clock, stop and pause are about this run, even before it starts.
        GuiThreadPython python;
        callTools("prepareRun", {}, tr("Cannot get prepareRun function\n"),
                  tr("Error calling prepareRun function\n"));
    }
    start(QThread::InheritPriority);
}

double SimgridSimulation::simulationTime()
{
    if (!initialized || !toolsModule)
        return 0;

    GuiThreadPython python;
    const PyRef time = callTools("simulationTime", {}, tr("Cannot get simulationTime function\n"),
                                 tr("Error calling simulationTime function\n"));
    // Any result that is not a float, such as None or the int 5, gives 0.
    return time && PyFloat_Check(time.get()) ? PyFloat_AsDouble(time.get()) : 0;
}

std::optional<double> SimgridSimulation::heldAt()
{
    // Once the thread has ended, there is no held time even if the child held last.
    if (!initialized || !isRunning())
        return std::nullopt;
    GuiThreadPython python;
    const PyRef time = callTools("heldAt", {}, tr("Cannot get heldAt function\n"),
                                 tr("Error calling heldAt function\n"));
    if (!time || !PyFloat_Check(time.get()))
        return std::nullopt;
    return PyFloat_AsDouble(time.get());
}

void SimgridSimulation::controlRun(const char *function)
{
    if (!initialized || !isRunning())
        return;
    GuiThreadPython python;
    // The function name is also used in the messages; "stop" gives "Cannot get stop function".
    const QString name = QString::fromLatin1(function);
    callTools(function, {}, tr("Cannot get %1 function\n").arg(name),
              tr("Error calling %1 function\n").arg(name));
}

void SimgridSimulation::stopSimulation()
{
    controlRun("stop");
}

void SimgridSimulation::pause()
{
    controlRun("pause");
}

void SimgridSimulation::resume()
{
    controlRun("resume");
}

void SimgridSimulation::step()
{
    controlRun("step");
}

bool SimgridSimulation::stopAndWait(int msecs)
{
    stopSimulation();
    // QThread::wait also returns true at once when the thread is not running.
    return wait(QDeadlineTimer(msecs));
}

void SimgridSimulation::emitScriptOutput(const QString &scriptMsg)
{
    // The interpreter lock is released for the emission, whichever thread calls and whatever the
    // slots do; it is taken back when unlock leaves scope.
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
    // The default is set first, so every early return or unknown outcome leaves CouldNotGoOn.
    setEnding(Ending::CouldNotGoOn);
    if (!Py_IsInitialized() || scriptFile.isEmpty()) {
        // No interpreter or no script: the run reports an error with return code -1 and never
        // touches Python.
        emitSimulationFinished(false, true, -1);
        return;
    }

    // The lock is held for the rest of run(), through the whole runTemplate call; each emit helper
    // releases it only while it emits.
    PythonLock lock;
    // A failure here only costs the debug mode.
    callTools("setDebugMode", {debugMode ? Py_True : Py_False},
              tr("Cannot get setDebugMode function\n"),
              tr("Error calling setDebugMode function\n"));
    bool stopped = false;
    // The return code stays -1 unless main returns an int that fits.
    int retCode = -1;
    const bool error = !runScript(&stopped, &retCode);
    emitSimulationFinished(stopped, error, retCode);
}

bool SimgridSimulation::handInterceptor()
{
    // The capsule is created once and reused by later runs, and it has no destructor, so Python
    // never frees this object. The cast stores the address of the MsgInterceptor base, which under
    // multiple inheritance need not equal this.
    if (!interceptorCapsule)
        interceptorCapsule =
            PyRef(PyCapsule_New(static_cast<MsgInterceptor *>(this), capsuleName, nullptr));
    if (!interceptorCapsule) {
        reportPythonError(tr("Cannot create interceptor function object\n"));
        return false;
    }
    return bool(callTools("setInterceptor", {interceptorCapsule.get()},
                          tr("Cannot get setInterceptor function\n"),
                          tr("Error calling interception function\n")));
}

bool SimgridSimulation::runScript(bool *stopped, int *retCode)
{
    if (!handInterceptor())
        return false;
    // The module is looked up in the script's folder first, as when Python runs a script,
    // so that a script named like a standard module (test.py) is still the one imported; a
    // bare file name in the current directory.
    const ScriptModuleName module(scriptFile);
    // The script's folder is made absolute against the current directory; with "models/net.py" and
    // current directory /work it is "/work/models", and the name is "net".
    const PyRef directory = pathString(QDir::current().absoluteFilePath(module.directory));
    const PyRef name(PyUnicode_FromString(module.name.toUtf8().constData()));
    if (!directory || !name) {
        reportPythonError(tr("Error creating module\n"));
        return false;
    }
    const PyRef platform = pathString(platformFile);
    if (!platform) {
        reportPythonError(tr("Error creating platform file string\n"));
        return false;
    }
    const PyRef deployment = pathString(deployFile);
    if (!deployment) {
        reportPythonError(tr("Error creating deployment file string\n"));
        return false;
    }
    PyRef log = pathString(logPath);
    if (!log) {
        PyErr_Clear(); // the run goes on without its log
        // None is passed in place of the log path.
        log = PyRef::borrowed(Py_None);
    }
    const PyRef outcome = callTools(
        "runTemplate", {directory.get(), name.get(), platform.get(), deployment.get(), log.get()},
        tr("Cannot get runTemplate function\n"), tr("Error calling runTemplate function\n"));
    // A null outcome has already been reported by callTools.
    return outcome && reportOutcome(outcome.get(), stopped, retCode);
}

// Reports how the script's main ended, from the tools module's (status, main's int result
// or None, whether the simulation failed, traceback lines); false when the run failed.
bool SimgridSimulation::reportOutcome(PyObject *outcome, bool *stopped, int *retCode)
{
    const char *status = nullptr;
    PyObject *value = nullptr;
    int failed = 0;
    PyObject *traceback = nullptr;
    // The tuple must hold exactly a str, any object, a value read by its truth, and a list. Any
    // other shape raises TypeError and is reported as a runTemplate error. status points into the
    // tuple and stays valid while outcome lives.
    if (!PyArg_ParseTuple(outcome, "sOpO!", &status, &value, &failed, &PyList_Type, &traceback)) {
        reportPythonError(tr("Error calling runTemplate function\n"));
        return false;
    }
    // The traceback goes where Python prints errors, as when the script side printed it.
    const auto printTraceback = [traceback] {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(traceback); ++i) {
            PyObject *line = PyList_GET_ITEM(traceback, i); // borrowed
            PyObject *stream = PySys_GetObject("stderr");  // borrowed
            // A line that is not a str, or a failed write, is skipped and its error cleared, so
            // one bad line neither stops the rest nor leaves an error pending.
            if (!stream || !PyUnicode_Check(line)
                || PyFile_WriteObject(line, stream, Py_PRINT_RAW) < 0
                || PyFile_WriteString("\n", stream) < 0)
                PyErr_Clear();
        }
    };

    const QByteArray how(status);
    // A stopped run is not an error: run() then emits simulationFinished(true, false, -1).
    if (how == "stopped") {
        setEnding(Ending::Stopped);
        *stopped = true;
        return true;
    }
    if (how == "import") {
        setEnding(Ending::ImportFailed);
        emitScriptError(tr("Error importing module\n"));
        printTraceback();
        return false;
    }
    if (how == "no main") {
        setEnding(Ending::NoMain);
        emitScriptError(tr("Cannot get main function\n"));
        return false;
    }
    if (how == "raised") {
        setEnding(Ending::MainRaised);
        printTraceback();
        emitScriptError(tr("Error calling main function\n"));
        return false;
    }
    // An unknown status leaves CouldNotGoOn and sends no message; the run counts as failed.
    if (how != "returned")
        return false;
    // With status "returned" but a failed simulation, the Ending is SimulationFailed and an error
    // is reported, though an int result still sets the return code.
    setEnding(failed ? Ending::SimulationFailed : Ending::Returned);
    // bool is a subclass of int, so a main returning True gives return code 1.
    if (PyLong_Check(value)) {
        int overflow = 0;
        const long result = PyLong_AsLongAndOverflow(value, &overflow);
        // long may be wider than int. A result of 3000000000 sets no return code and prints
        // nothing, so the code stays -1.
        if (!overflow && result >= INT_MIN && result <= INT_MAX) {
            *retCode = int(result);
            emitScriptOutput(tr("Main function returned %1\n").arg(*retCode));
        }
        // Leaves no Python error pending, whatever the conversion did.
        PyErr_Clear();
    }
    // A result that is None or not an int still counts as success.
    return !failed;
}

// ---- Trace callbacks -----------------------------------------------------------------------

QString SimgridSimulation::errorCodeText(int errorCode)
{
    // Codes 0 to 5 have a text; any other code gives an empty string.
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

// Each callback converts its strings once, gives the event to the listener synchronously on the
// simulation thread, and then emits the signal with the same strings.
void SimgridSimulation::taskPut(const char *who, const char *dest, const char *task, int channel)
{
    const QString w = QString::fromUtf8(who), d = QString::fromUtf8(dest), t = QString::fromUtf8(task);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::taskPut(w, d, t));
    Q_EMIT taskPut(w, d, t, channel);
}

void SimgridSimulation::taskExecuteStart(const char *host, const char *procName, int procId,
                                         const char *task)
{
    const QString h = QString::fromUtf8(host), p = QString::fromUtf8(procName), t = QString::fromUtf8(task);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::executeStart(h, p, procId, t));
    Q_EMIT taskExecuteStart(h, p, procId, t);
}

void SimgridSimulation::taskExecuteFinish(const char *host, const char *procName, int procId,
                                          const char *task, int errorCode)
{
    const QString h = QString::fromUtf8(host), p = QString::fromUtf8(procName), t = QString::fromUtf8(task);
    // The record keeps the code; the signal carries its text.
    if (traceListener)
        traceListener->traceEvent(TraceEvent::executeFinish(h, p, procId, t, errorCode));
    Q_EMIT taskExecuteFinish(h, p, procId, t, errorCodeText(errorCode));
}

void SimgridSimulation::processCreate(const char *whoHost, const char *fncName,
                                      const char *destHost)
{
    const QString w = QString::fromUtf8(whoHost), f = QString::fromUtf8(fncName), d = QString::fromUtf8(destHost);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::actorCreate(w, f, d));
    Q_EMIT processCreate(w, f, d);
}

void SimgridSimulation::processStart(const char *fncName, const char *host, const char *procName,
                                     int procId)
{
    const QString f = QString::fromUtf8(fncName), h = QString::fromUtf8(host), p = QString::fromUtf8(procName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::actorEvent(TraceEvent::ProcessStart, h, p, procId));
    Q_EMIT processStart(f, h, p, procId);
}

void SimgridSimulation::processTerminate(const char *fncName, const char *host,
                                         const char *procName, int procId, int retCode)
{
    const QString f = QString::fromUtf8(fncName), h = QString::fromUtf8(host), p = QString::fromUtf8(procName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::actorEvent(TraceEvent::ProcessTerminate, h, p, procId));
    Q_EMIT processTerminate(f, h, p, procId, retCode);
}

void SimgridSimulation::processSuspend(const char *host, const char *procName, int procId)
{
    const QString h = QString::fromUtf8(host), p = QString::fromUtf8(procName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::actorEvent(TraceEvent::ProcessSuspend, h, p, procId));
    Q_EMIT processSuspend(h, p, procId);
}

void SimgridSimulation::processResume(const char *host, const char *procName, int procId)
{
    const QString h = QString::fromUtf8(host), p = QString::fromUtf8(procName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::actorEvent(TraceEvent::ProcessResume, h, p, procId));
    Q_EMIT processResume(h, p, procId);
}

void SimgridSimulation::functionEntry(const char *fncName)
{
    const QString f = QString::fromUtf8(fncName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::functionCall(TraceEvent::FunctionEntry, f));
    Q_EMIT functionEntry(f);
}

void SimgridSimulation::functionExit(const char *fncName)
{
    const QString f = QString::fromUtf8(fncName);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::functionCall(TraceEvent::FunctionExit, f));
    Q_EMIT functionExit(f);
}

void SimgridSimulation::transferStart(int transfer, const char *host, const char *dest,
                                      const char *task, double size, const char *const *links,
                                      int linkCount)
{
    QStringList names;
    names.reserve(linkCount);
    // links must hold at least linkCount entries; a count of 0 gives an empty list and never reads
    // links.
    for (int i = 0; i < linkCount; ++i)
        names << QString::fromUtf8(links[i]);
    const QString h = QString::fromUtf8(host), d = QString::fromUtf8(dest), t = QString::fromUtf8(task);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::transferStart(transfer, h, d, t, size, names));
    Q_EMIT transferStart(transfer, h, d, t, size, names);
}

void SimgridSimulation::transferEnd(int transfer, const char *host)
{
    const QString h = QString::fromUtf8(host);
    if (traceListener)
        traceListener->traceEvent(TraceEvent::transferEnd(transfer, h));
    Q_EMIT transferEnd(transfer, h);
}
