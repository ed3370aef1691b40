/*
 * Runs Python text under the interpreter lock, which PythonLock takes in each method. One
 * dictionary serves as both globals and locals, so names that one run defines stay visible to
 * later runs and evals while the object lives. Failures become text through pendingException,
 * which also clears the Python error.
 */
#include <Python.h>

#include "support/pythonsnippet.h"

#include "simulation/pythonlock.h"

PythonSnippet::PythonSnippet()
{
    PythonLock lock;
    globals = PyDict_New();
    // Without __builtins__ in the globals, snippets could not reach print, len or the other
    // built-ins.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
}

PythonSnippet::~PythonSnippet()
{
    PythonLock lock;
    Py_CLEAR(globals);
}

QString PythonSnippet::pendingException()
{
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // Normalizing makes value an exception instance, so its str() is the message: raising
    // ValueError('bad') gives "ValueError: bad".
    PyErr_NormalizeException(&type, &value, &traceback);
    QString text = QString::fromUtf8(reinterpret_cast<PyTypeObject *>(type)->tp_name);
    PyObject *message = value ? PyObject_Str(value) : nullptr;
    if (message)
        text += QStringLiteral(": ") + QString::fromUtf8(PyUnicode_AsUTF8(message));
    PyErr_Clear();
    Py_XDECREF(message);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

QString PythonSnippet::run(const QString &code)
{
    PythonLock lock;
    PyObject *result = PyRun_String(code.toUtf8().constData(), Py_file_input, globals, globals);
    if (!result)
        return pendingException();
    Py_DECREF(result);
    return QString();
}

QString PythonSnippet::eval(const QString &expression)
{
    PythonLock lock;
    PyObject *result =
        PyRun_String(expression.toUtf8().constData(), Py_eval_input, globals, globals);
    if (!result)
        return QStringLiteral("raised ") + pendingException();
    PyObject *text = PyObject_Str(result);
    Py_DECREF(result);
    if (!text)
        return QStringLiteral("raised ") + pendingException();
    const QString value = QString::fromUtf8(PyUnicode_AsUTF8(text));
    Py_DECREF(text);
    return value;
}
