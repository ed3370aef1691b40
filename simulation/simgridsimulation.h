#pragma once

#include <QString>
#include <QThread>

#include <initializer_list>

#include "simulation/msginterceptor.h"

#include "simulation/pyref.h"

class SimgridSimulationInterface;

// Runs the user's simulation script on a background thread inside the embedded interpreter
// and turns what happens there (trace callbacks, output, the end of the run) into signals.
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

    // Set by the run sequence before each run.
    void setDebugMode(bool on) { debugMode = on; }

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

public Q_SLOTS:
    // GUI thread: calls the script's stop, when it has one.
    void stopSimulation();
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
    bool runScript(int *retCode);
    bool handInterceptor();
    void reportPythonError(const QString &message);

    // Every Python object below is touched only with the interpreter lock.
    PyRef toolsModule;
    // Shared between the simulation thread (import, release) and the GUI thread
    // (stopSimulation); guarded by the interpreter lock.
    PyRef scriptModule;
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

    SimgridSimulationInterface *apiObject = nullptr;
    // Shared between the GUI thread (stopSimulation sets it) and the simulation thread;
    // guarded by the interpreter lock.
    bool stopped = false;
};
