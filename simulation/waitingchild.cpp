/*
 * Holds one early-started simulation child at a time and passes its pid and descriptors to the
 * Python tools module when a run asks for it.
 */
#include <Python.h>

#include "simulation/waitingchild.h"

#include "simulation/pyref.h"

EarlyChild WaitingChild::child;

void WaitingChild::adopt(const EarlyChild &started)
{
    child.letGo(); // one that no run took
    child = started;
}

bool WaitingChild::handTo(PyObject *tools)
{
    // A pid of zero or below means no child is waiting, as after a hand-over.
    if (child.pid <= 0)
        return false;
    const auto &ends = child.ends;
    const PyRef adoptChild(PyObject_GetAttrString(tools, "adoptChild"));
    const PyRef done(adoptChild ? PyObject_CallFunction(adoptChild.get(), "iiiiiii", int(child.pid),
                                                        ends[EarlyChild::Arguments], ends[EarlyChild::Records],
                                                        ends[EarlyChild::Control], ends[EarlyChild::Lifeline],
                                                        ends[EarlyChild::Output], ends[EarlyChild::Errors])
                                : nullptr);
    // This covers both a missing adoptChild and a failed call. The Python error is cleared so that
    // no exception is left pending for the caller.
    if (!done) {
        PyErr_Clear();
        child.letGo();
        return false;
    }
    // The tools module owns the child and the descriptors now.
    child = EarlyChild();
    return true;
}
