#pragma once

class SimulationGraphic;

// What a simulation script can ask of the application: messages and red levels on
// components, output lines and result graphs. The main window implements it. One instance
// of the class itself is the script API object handed to scripts: it forwards every request
// to its implementation, giving up the interpreter lock around those that may wait for the
// GUI. Strings are UTF-8.
class SimgridSimulationInterface
{
public:
    SimgridSimulationInterface() = default;
    virtual ~SimgridSimulationInterface() = default;
    SimgridSimulationInterface(const SimgridSimulationInterface &) = delete;
    SimgridSimulationInterface &operator=(const SimgridSimulationInterface &) = delete;

    virtual void setComponentMessage(const char *name, const char *message);
    virtual void setComponentRedLevel(const char *name, int level);
    virtual void incComponentRedLevel(const char *name);
    virtual void decComponentRedLevel(const char *name);
    virtual void scriptStdoutMsg(const char *msg);
    virtual void scriptStderrMsg(const char *msg);
    virtual SimulationGraphic *createGraphic();

    // The script API object, created on first use with no implementation. It lives until
    // the process ends: Python code (the redirected output streams, a script's globals) may
    // hold it long after the window that implemented it is gone.
    static SimgridSimulationInterface *instance();

    // Written by the GUI thread only while no run is in progress; read by the simulation
    // thread during a run. With no implementation every request does nothing.
    void setImplementation(SimgridSimulationInterface *implementation);
    SimgridSimulationInterface *implementation() const { return impl; }

private:
    SimgridSimulationInterface *impl = nullptr;
};
