#pragma once

#include <QString>

struct _object;
typedef struct _object PyObject;

// Runs Python code on the calling thread under the interpreter lock, in a namespace of its
// own that lives as long as the object, and reports an exception as "Type: message".
class PythonSnippet
{
public:
    PythonSnippet();
    ~PythonSnippet();
    PythonSnippet(const PythonSnippet &) = delete;
    PythonSnippet &operator=(const PythonSnippet &) = delete;

    // Runs statements; empty on success, else the exception.
    QString run(const QString &code);
    // Evaluates an expression; its str(), else the exception prefixed with "raised ".
    QString eval(const QString &expression);

private:
    QString pendingException();

    PyObject *globals = nullptr;
};
