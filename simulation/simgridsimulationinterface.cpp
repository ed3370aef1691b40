/*
 * Forwards script API calls to the implementation given by setImplementation, releasing the
 * interpreter lock around each forward except createGraphic. With no implementation set, the calls
 * do nothing and createGraphic gives null. instance() creates one shared object on its first call
 * and returns that same object on every later call.
 */
#include "simulation/simgridsimulationinterface.h"

#include <QMutex>
#include <QMutexLocker>

#include "simulation/pythonunlock.h"

void SimgridSimulationInterface::setComponentMessage(const char *name, const char *message)
{
    PythonUnlock unlock;
    if (impl)
        impl->setComponentMessage(name, message);
}

void SimgridSimulationInterface::setComponentRedLevel(const char *name, int level)
{
    PythonUnlock unlock;
    if (impl)
        impl->setComponentRedLevel(name, level);
}

void SimgridSimulationInterface::incComponentRedLevel(const char *name)
{
    PythonUnlock unlock;
    if (impl)
        impl->incComponentRedLevel(name);
}

void SimgridSimulationInterface::decComponentRedLevel(const char *name)
{
    PythonUnlock unlock;
    if (impl)
        impl->decComponentRedLevel(name);
}

void SimgridSimulationInterface::scriptStdoutMsg(const char *msg)
{
    PythonUnlock unlock;
    if (impl)
        impl->scriptStdoutMsg(msg);
}

void SimgridSimulationInterface::scriptStderrMsg(const char *msg)
{
    PythonUnlock unlock;
    if (impl)
        impl->scriptStderrMsg(msg);
}

SimulationGraphic *SimgridSimulationInterface::createGraphic()
{
    // Creating a graph never waits for the GUI, so the lock is kept.
    return impl ? impl->createGraphic() : nullptr;
}

SimgridSimulationInterface *SimgridSimulationInterface::instance()
{
    // The interpreter lock is released before the mutex is taken, so no thread waits on the mutex
    // while holding the interpreter lock.
    PythonUnlock unlock;
    // The GUI thread and a script on the simulation thread may both ask for it first.
    static QMutex creationMutex;
    static SimgridSimulationInterface *object = nullptr; // guarded by creationMutex
    QMutexLocker locker(&creationMutex);
    if (!object)
        object = new SimgridSimulationInterface;
    return object;
}

void SimgridSimulationInterface::setImplementation(SimgridSimulationInterface *implementation)
{
    // A null implementation turns every forward into a no-op.
    impl = implementation;
}
