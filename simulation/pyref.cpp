#include <Python.h>

#include "simulation/pyref.h"

PyRef PyRef::borrowed(PyObject *object)
{
    Py_XINCREF(object);
    return PyRef(object);
}

void PyRef::reset(PyObject *owned)
{
    // The old object may run arbitrary code when it goes (a __del__ that reads this handle):
    // the handle already holds its new value by then.
    Py_XDECREF(std::exchange(object, owned));
}
