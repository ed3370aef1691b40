/*
 * Hand-written Python entry points for the script API object, one per member. Each unpacks the
 * argument tuple with PyArg_ParseTuple, turns the first item back into the C++ object through
 * unwrap, converts the remaining items to C values, calls the member, and returns None or a
 * wrapped result. Failures raise TypeError in SWIG's wording, naming the function and the
 * one-based position of the bad argument, with the object at position 1. The four members that
 * take a single text go through callWithText, which receives the member as a pointer-to-member.
 */
#include "simulation/scriptapiwrappers.h"

#include "simulation/scriptapiruntime.h"
#include "simulation/simgridsimulationinterface.h"

using namespace ScriptApiRuntime;

namespace {

// Type names quoted in the TypeError texts, spelled as SWIG spells the C++ types.
const char interfaceTypeName[] = "SimgridSimulationInterface *";
const char textTypeName[] = "char const *";

// Returns the object behind the first argument, or null with a TypeError set; unwrap leaves no
// Python error of its own, so the error has to be raised here.
SimgridSimulationInterface *interfaceArgument(PyObject *object, const char *function)
{
    auto *self = static_cast<SimgridSimulationInterface *>(unwrap(object, interfaceType));
    if (!self)
        argumentError(function, 1, interfaceTypeName);
    return self;
}

// The four requests that take only texts after the object share their shape.
using TextRequest = void (SimgridSimulationInterface::*)(const char *);

PyObject *callWithText(PyObject *args, const char *format, const char *function,
                       TextRequest request)
{
    PyObject *object = nullptr;
    PyObject *textObject = nullptr;
    // The "OO" of the format demands exactly two items; the part after the colon names the
    // function in PyArg_ParseTuple's own count error.
    if (!PyArg_ParseTuple(args, format, &object, &textObject))
        return nullptr;
    SimgridSimulationInterface *self = interfaceArgument(object, function);
    if (!self)
        return nullptr;
    const char *text = nullptr;
    // The text points into the string object's UTF-8 buffer, which the args tuple keeps alive
    // until the member returns.
    if (!toText(textObject, &text))
        return argumentError(function, 2, textTypeName);
    (self->*request)(text);
    Py_RETURN_NONE;
}

} // namespace

namespace ScriptApiWrappers {

PyObject *interfaceInstance(PyObject *, PyObject *args)
{
    if (!PyArg_ParseTuple(args, ":SimgridSimulationInterface_instance"))
        return nullptr;
    // A null instance comes back to the script as None.
    return wrap(SimgridSimulationInterface::instance(), interfaceType);
}

PyObject *deleteInterface(PyObject *, PyObject *args)
{
    // The script API object belongs to the application: only the wrapper lets go of it.
    const char function[] = "delete_SimgridSimulationInterface";
    PyObject *object = nullptr;
    if (!PyArg_ParseTuple(args, "O:delete_SimgridSimulationInterface", &object))
        return nullptr;
    // Whatever makes dropReference fail is reported as argument 1 not being an interface pointer.
    if (!dropReference(object, interfaceType))
        return argumentError(function, 1, interfaceTypeName);
    Py_RETURN_NONE;
}

PyObject *interfaceSetComponentMessage(PyObject *, PyObject *args)
{
    const char function[] = "SimgridSimulationInterface_setComponentMessage";
    PyObject *object = nullptr;
    PyObject *nameObject = nullptr;
    PyObject *messageObject = nullptr;
    if (!PyArg_ParseTuple(args, "OOO:SimgridSimulationInterface_setComponentMessage", &object,
                          &nameObject, &messageObject))
        return nullptr;
    SimgridSimulationInterface *self = interfaceArgument(object, function);
    if (!self)
        return nullptr;
    const char *name = nullptr;
    if (!toText(nameObject, &name))
        return argumentError(function, 2, textTypeName);
    const char *message = nullptr;
    if (!toText(messageObject, &message))
        return argumentError(function, 3, textTypeName);
    self->setComponentMessage(name, message);
    Py_RETURN_NONE;
}

PyObject *interfaceSetComponentRedLevel(PyObject *, PyObject *args)
{
    const char function[] = "SimgridSimulationInterface_setComponentRedLevel";
    PyObject *object = nullptr;
    PyObject *nameObject = nullptr;
    PyObject *levelObject = nullptr;
    if (!PyArg_ParseTuple(args, "OOO:SimgridSimulationInterface_setComponentRedLevel", &object,
                          &nameObject, &levelObject))
        return nullptr;
    SimgridSimulationInterface *self = interfaceArgument(object, function);
    if (!self)
        return nullptr;
    const char *name = nullptr;
    if (!toText(nameObject, &name))
        return argumentError(function, 2, textTypeName);
    int level = 0;
    // toInt takes Python ints only and refuses values outside int, so 2.5 or 2**31 both raise
    // "argument 3 of type 'int'".
    if (!toInt(levelObject, &level))
        return argumentError(function, 3, "int");
    self->setComponentRedLevel(name, level);
    Py_RETURN_NONE;
}

PyObject *interfaceIncComponentRedLevel(PyObject *, PyObject *args)
{
    // The flat name appears twice: in the format for PyArg_ParseTuple's count errors, and as the
    // function name for conversion errors.
    return callWithText(args, "OO:SimgridSimulationInterface_incComponentRedLevel",
                        "SimgridSimulationInterface_incComponentRedLevel",
                        &SimgridSimulationInterface::incComponentRedLevel);
}

PyObject *interfaceDecComponentRedLevel(PyObject *, PyObject *args)
{
    return callWithText(args, "OO:SimgridSimulationInterface_decComponentRedLevel",
                        "SimgridSimulationInterface_decComponentRedLevel",
                        &SimgridSimulationInterface::decComponentRedLevel);
}

PyObject *interfaceScriptStdoutMsg(PyObject *, PyObject *args)
{
    return callWithText(args, "OO:SimgridSimulationInterface_scriptStdoutMsg",
                        "SimgridSimulationInterface_scriptStdoutMsg",
                        &SimgridSimulationInterface::scriptStdoutMsg);
}

PyObject *interfaceScriptStderrMsg(PyObject *, PyObject *args)
{
    return callWithText(args, "OO:SimgridSimulationInterface_scriptStderrMsg",
                        "SimgridSimulationInterface_scriptStderrMsg",
                        &SimgridSimulationInterface::scriptStderrMsg);
}

PyObject *interfaceCreateGraphic(PyObject *, PyObject *args)
{
    PyObject *object = nullptr;
    if (!PyArg_ParseTuple(args, "O:SimgridSimulationInterface_createGraphic", &object))
        return nullptr;
    SimgridSimulationInterface *self =
        interfaceArgument(object, "SimgridSimulationInterface_createGraphic");
    if (!self)
        return nullptr;
    // The new graphic is wrapped with the graphic type, as an instance of its proxy class once one
    // is registered; a null result becomes None.
    return wrap(self->createGraphic(), graphicType);
}

PyObject *interfaceRegister(PyObject *, PyObject *args)
{
    // Keeps the proxy class that later wraps of the interface instantiate, replacing any class
    // registered before.
    return registerProxy(args, interfaceType);
}

} // namespace ScriptApiWrappers
