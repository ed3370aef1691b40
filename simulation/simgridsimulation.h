#pragma once

#include <atomic>

#include <QString>
#include <QStringList>
#include <QThread>

#include <initializer_list>
#include <optional>

#include "simulation/msginterceptor.h"

#include "simulation/pyref.h"

class SimgridSimulationInterface;
class TraceListener;

// Runs the user's simulation script from a background thread and turns what happens in the
// run (trace callbacks, output, the end of the run) into signals. The embedded interpreter
// runs only the application's own Python code: the tools module starts a simulation child
// process for each run, which imports the script and calls its main, and reports back.
// The application creates one for its whole life, with the implementation of the script
// API that scripts reach. The script side (the tools module "sgui-tools" and the script API
// object) is prepared once, by initPython.
class SimgridSimulation : public QThread, public MsgInterceptor
{
    Q_OBJECT

public:
    explicit SimgridSimulation(SimgridSimulationInterface *implementation);
    ~SimgridSimulation() override;

    // GUI thread. True when the script side is, or already was, prepared.
    bool initPython();
    bool isInitialized() const { return initialized; }

    // Starts a run of the script's main on this thread; does nothing while a run goes on.
    void startSimulation(const QString &scriptFile, const QString &platformFile,
                         const QString &deployFile);
    // GUI thread: the simulated time reported by the tools module, 0 when unknown.
    double simulationTime();
    // Any thread, without the interpreter: the simulated time of the last event delivered in
    // the current or last run, 0 before its first.
    double eventClock() const { return eventTime.load(std::memory_order_acquire); }
    // GUI thread: the simulated time at which the paused run's child holds; none while it
    // runs, also between pause() and the moment it holds.
    std::optional<double> heldAt();
    // The file that keeps the whole output of the current or last run, uncut; empty when
    // the private temporary folder cannot be used.
    QString outputLogPath() const { return logPath; }

    // GUI thread: asks the run to end, as stopSimulation, and waits at most `msecs` for this
    // thread. True when the thread has ended.
    bool stopAndWait(int msecs);

    // Set by the run sequence before each run.
    void setDebugMode(bool on) { debugMode = on; }
    // Takes every trace event of the runs, beside the signals; set before a run starts.
    void setTraceListener(TraceListener *listener) { traceListener = listener; }

    // How the template of the last run ended; read once simulationFinished has been emitted.
    enum class Ending { Returned, SimulationFailed, MainRaised, ImportFailed, NoMain, CouldNotGoOn, Stopped };
    Ending ending() const { return lastEnding.load(std::memory_order_acquire); }

    // The trace callbacks, entered on the simulation thread without the interpreter lock;
    // each emits the signal of the same name. Strings are UTF-8.
    void taskPut(const char *who, const char *dest, const char *task, int channel) override;
    void taskExecuteStart(const char *host, const char *procName, int procId,
                          const char *task) override;
    void taskExecuteFinish(const char *host, const char *procName, int procId, const char *task,
                           int errorCode) override;
    void processCreate(const char *whoHost, const char *fncName, const char *destHost) override;
    void processStart(const char *fncName, const char *host, const char *procName,
                      int procId) override;
    void processTerminate(const char *fncName, const char *host, const char *procName, int procId,
                          int retCode) override;
    void processSuspend(const char *host, const char *procName, int procId) override;
    void processResume(const char *host, const char *procName, int procId) override;
    void functionEntry(const char *fncName) override;
    void functionExit(const char *fncName) override;
    void transferStart(int transfer, const char *host, const char *dest, const char *task,
                       double size, const char *const *links, int linkCount) override;
    void transferEnd(int transfer, const char *host) override;
    void clockMoved(double t) override { eventTime.store(t, std::memory_order_release); }

    // The text shown for a task's error code; empty for an unknown code.
    static QString errorCodeText(int errorCode);

Q_SIGNALS:
    void scriptOutput(const QString &scriptMsg);
    void scriptError(const QString &scriptMsg);
    void simulationFinished(bool stopped, bool error, int retCode);
    void taskPut(const QString &who, const QString &dest, const QString &task, int channel);
    void taskExecuteStart(const QString &host, const QString &procName, int procId,
                          const QString &task);
    void taskExecuteFinish(const QString &host, const QString &procName, int procId,
                           const QString &task, const QString &errorStr);
    void processCreate(const QString &whoHost, const QString &fncName, const QString &destHost);
    void processStart(const QString &fncName, const QString &host, const QString &procName,
                      int procId);
    void processTerminate(const QString &fncName, const QString &host, const QString &procName,
                          int procId, int retCode);
    void processSuspend(const QString &host, const QString &procName, int procId);
    void processResume(const QString &host, const QString &procName, int procId);
    void functionEntry(const QString &fncName);
    void functionExit(const QString &fncName);
    void transferStart(int transfer, const QString &host, const QString &dest, const QString &task,
                       double size, const QStringList &links);
    void transferEnd(int transfer, const QString &host);

public Q_SLOTS:
    // GUI thread: ends the run, whatever the script does: the child's process group gets
    // SIGTERM, then SIGKILL after a short grace. Returns at once; the run then ends with
    // simulationFinished(true, false, -1) unless it had finished already.
    void stopSimulation();
    // GUI thread: the child holds at its next record (output, trace event, script API call)
    // and makes no progress until resume() or step(); heldAt() tells when it holds.
    void pause();
    void resume();
    // GUI thread: the child goes on to its next trace event and holds again.
    void step();
    // Emit their signal without the interpreter lock, whatever the connected slots do.
    void emitScriptOutput(const QString &scriptMsg);
    void emitScriptError(const QString &scriptMsg);
    void emitSimulationFinished(bool stopped, bool error, int retCode);

protected:
    void run() override;

private:
    // Calls the tools module's function `name` with the arguments. When the function is
    // missing or raises, sends `missing` or `failed` as a script error, prints the Python
    // error and answers null. Needs the lock.
    PyRef callTools(const char *name, std::initializer_list<PyObject *> arguments,
                    const QString &missing, const QString &failed);
    // GUI thread: calls the tools module's run control function (stop, pause, ...) while a
    // run goes on.
    void controlRun(const char *function);
    // Runs the script in its child; false when the run failed.
    bool runScript(bool *stopped, int *retCode);
    bool reportOutcome(PyObject *outcome, bool *stopped, int *retCode);
    void setEnding(Ending ending) { lastEnding.store(ending, std::memory_order_release); }
    bool handInterceptor();
    // The clock of the events delivered, kept here so that it can be read without the lock.
    std::atomic<double> eventTime{0};
    // Written by the simulation thread before simulationFinished, read after it.
    std::atomic<Ending> lastEnding{Ending::CouldNotGoOn};
    TraceListener *traceListener = nullptr; // not owned; written only between runs
    void reportPythonError(const QString &message);

    // Every Python object below is touched only with the interpreter lock.
    PyRef toolsModule;
    // The capsule with this object's address handed to the tools module; renamed when this
    // object goes, so that a stale copy raises instead of reaching freed memory.
    PyRef interceptorCapsule;

    SimgridSimulationInterface *implementation = nullptr;
    bool initialized = false; // GUI thread only

    // Written by the GUI thread before the thread starts, read by the run.
    QString scriptFile;
    QString platformFile;
    QString deployFile;
    bool debugMode = false;
    // Set on the GUI thread when a run starts; read by the run and by the GUI thread.
    QString logPath;

    SimgridSimulationInterface *apiObject = nullptr;
};
