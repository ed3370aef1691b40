#pragma once

#include <Python.h>

// A C++ class wrapped for scripts: its name and the proxy class that the proxy module
// registered for it (an owned reference, or none).
struct ScriptApiType
{
    const char *name;
    PyObject *proxyClass;
};

// The pointer objects and argument conversions of the compiled-in script API module, in the
// manner of SWIG's Python wrappers: C++ objects travel as typed pointer objects that Python
// never owns, or as instances of a registered proxy class holding such an object as `this`.
namespace ScriptApiRuntime {

// Readies the pointer object type; false with a Python error set when that fails.
bool ready();

// A new reference: None for a null pointer, an instance of the registered proxy class, or a
// bare pointer object. Python never deletes the object behind it.
PyObject *wrap(void *pointer, ScriptApiType &type);

// The C++ object behind a pointer object or proxy instance of that type; null (and no Python
// error) for anything else, and for a wrapper whose reference was dropped.
void *unwrap(PyObject *object, ScriptApiType &type);

// Argument conversions; each returns false, with no Python error pending, when the object
// does not convert. Texts are UTF-8 and valid while the object lives.
bool toInt(PyObject *object, int *value);
bool toDouble(PyObject *object, double *value);
bool toText(PyObject *object, const char **value);

// Raises TypeError "in method 'F', argument N of type 'T'" and returns null.
PyObject *argumentError(const char *function, int argument, const char *typeName);
// The same for the object a function is called on: 'Class *', or 'Class const *'.
PyObject *objectError(const char *function, const ScriptApiType &type, bool constObject = false);
// Raises the TypeError of a call with another number of arguments than `expected`, as
// PyArg_ParseTuple words it, and returns false; true when the number is right.
bool argumentCount(PyObject *args, const char *function, Py_ssize_t expected);

// Result conversions (new references).
PyObject *fromText(const char *text);

// Body of the Class_swigregister functions: keeps the class given in args as proxy class.
PyObject *registerProxy(PyObject *args, ScriptApiType &type);
// Body of the delete_Class functions: the wrapper lets go of its object, which lives on.
PyObject *dropObject(PyObject *args, const char *function, ScriptApiType &type);

} // namespace ScriptApiRuntime
