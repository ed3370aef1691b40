#pragma once

// The trace callbacks of a simulation run. The engine side calls them on the simulation
// thread without the interpreter lock; an implementation may block until the GUI has shown
// the event. Strings are UTF-8.
class MsgInterceptor
{
public:
    virtual ~MsgInterceptor() = default;

    virtual void taskPut(const char *who, const char *dest, const char *task, int channel) {}
    virtual void taskExecuteStart(const char *host, const char *procName, int procId,
                                  const char *task) {}
    // errorCode: 0 Ok, 1 Almost Ok, 2 Transfer Failure, 3 Host Failure, 4 Task Cancelled,
    // 5 Fatal Error.
    virtual void taskExecuteFinish(const char *host, const char *procName, int procId,
                                   const char *task, int errorCode) {}
    virtual void processCreate(const char *whoHost, const char *fncName, const char *destHost) {}
    virtual void processStart(const char *fncName, const char *host, const char *procName,
                              int procId) {}
    virtual void processTerminate(const char *fncName, const char *host, const char *procName,
                                  int procId, int retCode) {}
    virtual void processSuspend(const char *host, const char *procName, int procId) {}
    virtual void processResume(const char *host, const char *procName, int procId) {}
    virtual void functionEntry(const char *fncName) {}
    virtual void functionExit(const char *fncName) {}

    // A transfer's data starts to move: its put has met its get. transfer numbers it within
    // the run; size is in bytes, negative when not known; links are the names of the route's
    // linkCount links, from host to dest.
    virtual void transferStart(int transfer, const char *host, const char *dest, const char *task,
                               double size, const char *const *links, int linkCount) {}
    // The transfer's data has arrived at host.
    virtual void transferEnd(int transfer, const char *host) {}

    // The run's simulated clock has moved to t; called with the interpreter lock held, before
    // the events that happened at t.
    virtual void clockMoved(double t) {}
};
