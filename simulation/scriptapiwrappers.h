/*
 * Declares the METH_VARARGS entry points of the script API, grouped by class: the interface,
 * curves and graphics. Each has the PyCFunction signature, receiving the module object and the
 * tuple of script arguments, and returns a new reference, or null with a Python error set.
 */
#pragma once

#include <Python.h>

// The flat functions of the script API module, one per class member, each taking the
// object as its first argument. Defined by class in scriptapi*wrappers.cpp; the module's
// function table lists them in scriptapimodule.cpp.
namespace ScriptApiWrappers {

// Takes no arguments and returns the interface instance wrapped for scripts, or None when there is
// none.
PyObject *interfaceInstance(PyObject *, PyObject *args);
// Makes the wrapper given as argument forget its pointer; the interface object itself lives on.
PyObject *deleteInterface(PyObject *, PyObject *args);
PyObject *interfaceSetComponentMessage(PyObject *, PyObject *args);
PyObject *interfaceSetComponentRedLevel(PyObject *, PyObject *args);
// Takes the object and one text, like the three declarations after it.
PyObject *interfaceIncComponentRedLevel(PyObject *, PyObject *args);
PyObject *interfaceDecComponentRedLevel(PyObject *, PyObject *args);
PyObject *interfaceScriptStdoutMsg(PyObject *, PyObject *args);
PyObject *interfaceScriptStderrMsg(PyObject *, PyObject *args);
// Returns the graphic that the interface creates, wrapped with the graphic type.
PyObject *interfaceCreateGraphic(PyObject *, PyObject *args);
// Takes exactly one argument, the proxy class to use for later wraps of the interface.
PyObject *interfaceRegister(PyObject *, PyObject *args);

PyObject *curveAddPoint(PyObject *, PyObject *args);
PyObject *curveRemovePoint(PyObject *, PyObject *args);
PyObject *curveSetColor(PyObject *, PyObject *args);
PyObject *curveSetStyle(PyObject *, PyObject *args);
PyObject *curveSetWidth(PyObject *, PyObject *args);
PyObject *curveSetText(PyObject *, PyObject *args);
PyObject *curveText(PyObject *, PyObject *args);
PyObject *deleteCurve(PyObject *, PyObject *args);
PyObject *curveRegister(PyObject *, PyObject *args);

PyObject *graphicSetTitle(PyObject *, PyObject *args);
PyObject *graphicTitle(PyObject *, PyObject *args);
PyObject *graphicCreateCurve(PyObject *, PyObject *args);
PyObject *graphicCurveCount(PyObject *, PyObject *args);
PyObject *graphicCurve(PyObject *, PyObject *args);
PyObject *graphicSetXText(PyObject *, PyObject *args);
PyObject *graphicSetYText(PyObject *, PyObject *args);
PyObject *graphicXText(PyObject *, PyObject *args);
PyObject *graphicYText(PyObject *, PyObject *args);
PyObject *graphicSetMaxX(PyObject *, PyObject *args);
PyObject *graphicSetMaxY(PyObject *, PyObject *args);
PyObject *graphicSetMinX(PyObject *, PyObject *args);
PyObject *graphicSetMinY(PyObject *, PyObject *args);
PyObject *graphicMaxX(PyObject *, PyObject *args);
PyObject *graphicMaxY(PyObject *, PyObject *args);
PyObject *graphicMinX(PyObject *, PyObject *args);
PyObject *graphicMinY(PyObject *, PyObject *args);
PyObject *graphicMaxXSet(PyObject *, PyObject *args);
PyObject *graphicMaxYSet(PyObject *, PyObject *args);
PyObject *graphicMinXSet(PyObject *, PyObject *args);
PyObject *graphicMinYSet(PyObject *, PyObject *args);
PyObject *graphicRegister(PyObject *, PyObject *args);

} // namespace ScriptApiWrappers
