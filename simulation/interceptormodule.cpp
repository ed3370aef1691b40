/*
 * Defines the _sg_interceptor extension module, whose functions the Python side of a run calls for
 * each trace event. Each function takes a capsule wrapping a MsgInterceptor, parses the other
 * arguments with PyArg_ParseTuple and forwards them to the MsgInterceptor method of the same name,
 * in most cases with the interpreter lock released, so other Python threads can run while the
 * handler works. Functions of the same shape share a helper that takes a member pointer.
 * init_sg_interceptor creates the module from the method table.
 */
#include <Python.h>

#include "simulation/interceptormodule.h"

#include <vector>

#include "simulation/msginterceptor.h"

namespace {

// Must equal the name the capsule was created with, since PyCapsule_GetPointer compares the two.
const char capsuleName[] = "MsgInterceptor";

MsgInterceptor *interceptorOf(PyObject *capsule)
{
    // Raises ValueError for anything but a capsule of that name.
    return static_cast<MsgInterceptor *>(PyCapsule_GetPointer(capsule, capsuleName));
}

// The strings of the parsed arguments belong to the argument tuple, which the caller keeps
// alive, so they stay valid while the lock is given up around the call.

PyObject *taskPut(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *who = nullptr;
    const char *dest = nullptr;
    const char *task = nullptr;
    int channel = 0;
    // Osssi means the capsule as any object, three strings as UTF-8 pointers and an int; a wrong
    // count or type raises TypeError and null is returned to Python.
    if (!PyArg_ParseTuple(args, "Osssi:taskPut", &capsule, &who, &dest, &task, &channel))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    // Null means PyCapsule_GetPointer has already set the exception, so returning null raises it
    // in the caller.
    if (!interceptor)
        return nullptr;
    // The lock is released only around the interceptor call; no Python object may be touched
    // inside this block.
    Py_BEGIN_ALLOW_THREADS
    interceptor->taskPut(who, dest, task, channel);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *taskExecuteStart(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *host = nullptr;
    const char *procName = nullptr;
    int procId = 0;
    const char *task = nullptr;
    // Parsing is positional, so the Python caller must pass procId before task, the reverse of
    // taskPut's string-then-int order.
    if (!PyArg_ParseTuple(args, "Ossis:taskExecuteStart", &capsule, &host, &procName, &procId,
                          &task))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->taskExecuteStart(host, procName, procId, task);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *taskExecuteFinish(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *host = nullptr;
    const char *procName = nullptr;
    int procId = 0;
    const char *task = nullptr;
    int errorCode = 0;
    // Same arguments as taskExecuteStart with a trailing int error code.
    if (!PyArg_ParseTuple(args, "Ossisi:taskExecuteFinish", &capsule, &host, &procName, &procId,
                          &task, &errorCode))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->taskExecuteFinish(host, procName, procId, task, errorCode);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *processCreate(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *whoHost = nullptr;
    const char *fncName = nullptr;
    const char *destHost = nullptr;
    // The s format rejects None and strings with embedded null characters, so every name reaching
    // the interceptor is a complete C string.
    if (!PyArg_ParseTuple(args, "Osss:processCreate", &capsule, &whoHost, &fncName, &destHost))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->processCreate(whoHost, fncName, destHost);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *processStart(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *fncName = nullptr;
    const char *host = nullptr;
    const char *procName = nullptr;
    int procId = 0;
    if (!PyArg_ParseTuple(args, "Osssi:processStart", &capsule, &fncName, &host, &procName,
                          &procId))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->processStart(fncName, host, procName, procId);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *processTerminate(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    const char *fncName = nullptr;
    const char *host = nullptr;
    const char *procName = nullptr;
    int procId = 0;
    int retCode = 0;
    if (!PyArg_ParseTuple(args, "Osssii:processTerminate", &capsule, &fncName, &host, &procName,
                          &procId, &retCode))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->processTerminate(fncName, host, procName, procId, retCode);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

// processSuspend and processResume share their arguments.
using ProcessCallback = void (MsgInterceptor::*)(const char *, const char *, int);

// Shared body for processSuspend and processResume: the format names the Python function in
// argument errors, and the member pointer picks which interceptor method is called.
PyObject *processChange(PyObject *args, const char *format, ProcessCallback callback)
{
    PyObject *capsule = nullptr;
    const char *host = nullptr;
    const char *procName = nullptr;
    int procId = 0;
    // format must describe exactly an object, two strings and an int, matching the four pointers
    // passed.
    if (!PyArg_ParseTuple(args, format, &capsule, &host, &procName, &procId))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    (interceptor->*callback)(host, procName, procId);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *processSuspend(PyObject *, PyObject *args)
{
    return processChange(args, "Ossi:processSuspend", &MsgInterceptor::processSuspend);
}

PyObject *processResume(PyObject *, PyObject *args)
{
    return processChange(args, "Ossi:processResume", &MsgInterceptor::processResume);
}

// functionEntry and functionExit share theirs.
using FunctionCallback = void (MsgInterceptor::*)(const char *);

// Shared body for the two functions that take only a function name, dispatched through the member
// pointer like processChange.
PyObject *functionEvent(PyObject *args, const char *format, FunctionCallback callback)
{
    PyObject *capsule = nullptr;
    const char *fncName = nullptr;
    if (!PyArg_ParseTuple(args, format, &capsule, &fncName))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    (interceptor->*callback)(fncName);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *functionEntry(PyObject *, PyObject *args)
{
    return functionEvent(args, "Os:functionEntry", &MsgInterceptor::functionEntry);
}

PyObject *functionExit(PyObject *, PyObject *args)
{
    return functionEvent(args, "Os:functionExit", &MsgInterceptor::functionExit);
}

PyObject *transferStart(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    int transfer = 0;
    const char *host = nullptr;
    const char *dest = nullptr;
    const char *task = nullptr;
    double size = 0;
    PyObject *linkList = nullptr;
    // O! accepts only a list, so a tuple or other sequence raises TypeError, and the unchecked
    // PyList_GET_SIZE and PyList_GET_ITEM below can rely on it.
    if (!PyArg_ParseTuple(args, "OisssdO!:transferStart", &capsule, &transfer, &host, &dest,
                          &task, &size, &PyList_Type, &linkList))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    // The names belong to the list's strings, which the argument tuple keeps alive.
    const Py_ssize_t count = PyList_GET_SIZE(linkList);
    // One pointer per link; an empty list gives an empty vector and a count of 0.
    std::vector<const char *> links(size_t(count), nullptr);
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *name = PyList_GET_ITEM(linkList, i); // borrowed
        // Any item that is not a string aborts the whole call with TypeError before the
        // interceptor sees any link.
        if (!PyUnicode_Check(name)) {
            PyErr_SetString(PyExc_TypeError, "transferStart: links must be names");
            return nullptr;
        }
        // Null here means the string could not be encoded to UTF-8 and an exception is already
        // set, so the call fails before reaching the interceptor.
        links[size_t(i)] = PyUnicode_AsUTF8(name);
        if (!links[size_t(i)])
            return nullptr;
    }
    Py_BEGIN_ALLOW_THREADS
    interceptor->transferStart(transfer, host, dest, task, size, links.data(), int(count));
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *transferEnd(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    int transfer = 0;
    const char *host = nullptr;
    if (!PyArg_ParseTuple(args, "Ois:transferEnd", &capsule, &transfer, &host))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    Py_BEGIN_ALLOW_THREADS
    interceptor->transferEnd(transfer, host);
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

PyObject *setClock(PyObject *, PyObject *args)
{
    PyObject *capsule = nullptr;
    double t = 0;
    if (!PyArg_ParseTuple(args, "Od:setClock", &capsule, &t))
        return nullptr;
    MsgInterceptor *interceptor = interceptorOf(capsule);
    if (!interceptor)
        return nullptr;
    // clockMoved runs with the interpreter lock still held, unlike every other callback in this
    // module.
    interceptor->clockMoved(t);
    Py_RETURN_NONE;
}

// Each entry maps a Python name to its C function taking a positional argument tuple, with the
// argument order in its docstring; the all-null entry ends the table.
PyMethodDef functions[] = {
    {"taskPut", taskPut, METH_VARARGS, "taskPut(capsule, who, dest, task, channel)"},
    {"taskExecuteStart", taskExecuteStart, METH_VARARGS,
     "taskExecuteStart(capsule, host, procName, procId, task)"},
    {"taskExecuteFinish", taskExecuteFinish, METH_VARARGS,
     "taskExecuteFinish(capsule, host, procName, procId, task, errorCode)"},
    {"processCreate", processCreate, METH_VARARGS,
     "processCreate(capsule, whoHost, fncName, destHost)"},
    {"processStart", processStart, METH_VARARGS,
     "processStart(capsule, fncName, host, procName, procId)"},
    {"processTerminate", processTerminate, METH_VARARGS,
     "processTerminate(capsule, fncName, host, procName, procId, retCode)"},
    {"processSuspend", processSuspend, METH_VARARGS, "processSuspend(capsule, host, procName, procId)"},
    {"processResume", processResume, METH_VARARGS, "processResume(capsule, host, procName, procId)"},
    {"functionEntry", functionEntry, METH_VARARGS, "functionEntry(capsule, fncName)"},
    {"functionExit", functionExit, METH_VARARGS, "functionExit(capsule, fncName)"},
    {"transferStart", transferStart, METH_VARARGS,
     "transferStart(capsule, transfer, host, dest, task, size, links)"},
    {"transferEnd", transferEnd, METH_VARARGS, "transferEnd(capsule, transfer, host)"},
    {"setClock", setClock, METH_VARARGS, "setClock(capsule, t)"},
    {nullptr, nullptr, 0, nullptr},
};

// A size of -1 declares no per-module state, which in the C API marks the module as not supporting
// sub-interpreters.
PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "_sg_interceptor",
    "Trace callbacks of a simulation run, called on the application's MsgInterceptor.",
    -1,
    functions,
};

} // namespace

// extern "C" keeps the name unmangled so it can be registered by that name; returns the new
// module, or null with an exception set when creation fails.
extern "C" PyObject *init_sg_interceptor()
{
    return PyModule_Create(&moduleDefinition);
}
