/*
 * Python-callable wrappers for the graph methods of the script API. Most are one line that passes
 * a format string and a member pointer to a shared helper. setText and setLimit parse the graph
 * plus one value, while getText, getLimit and getFlag take the graph alone through onlyGraphic.
 * Each helper unwraps argument 1 as a graph, converts the value, calls the member and returns
 * None, the converted result, or null after an argument error. Curves reached through a graph come
 * back as curve proxies made by wrap.
 */
#include "simulation/scriptapiwrappers.h"

#include <cstring>

#include "graphs/simulationgraphic.h"
#include "simulation/scriptapiruntime.h"

using namespace ScriptApiRuntime;

namespace {

const char graphicTypeName[] = "SimulationGraphic *";
const char constGraphicTypeName[] = "SimulationGraphic const *";

// Every format ends with ':' and the function's own name, which the error texts use.
const char *functionName(const char *format)
{
    // The name starts just past the colon: "O:SimulationGraphic_title" gives
    // "SimulationGraphic_title".
    return std::strchr(format, ':') + 1;
}

SimulationGraphic *graphicArgument(PyObject *object, const char *function,
                                   const char *typeName = graphicTypeName)
{
    // A null result, for an object that is not a graph proxy, is reported as argument 1 under
    // typeName and passed back so the caller fails.
    auto *self = static_cast<SimulationGraphic *>(unwrap(object, graphicType));
    if (!self)
        argumentError(function, 1, typeName);
    return self;
}

// A graph and nothing else: the getters.
SimulationGraphic *onlyGraphic(PyObject *args, const char *format,
                               const char *typeName = graphicTypeName)
{
    PyObject *object = nullptr;
    // A failed parse already has Python's error set, so null is returned without a second report.
    if (!PyArg_ParseTuple(args, format, &object))
        return nullptr;
    return graphicArgument(object, functionName(format), typeName);
}

using TextSetter = void (SimulationGraphic::*)(const char *);
using TextGetter = const char *(SimulationGraphic::*)() const;
using LimitSetter = void (SimulationGraphic::*)(double);
using LimitGetter = double (SimulationGraphic::*)();
using FlagGetter = bool (SimulationGraphic::*)();

// The member pointer lets every text setter share this sequence of parsing, checking and
// converting.
PyObject *setText(PyObject *args, const char *format, TextSetter setter)
{
    const char *function = functionName(format);
    PyObject *object = nullptr;
    PyObject *textObject = nullptr;
    if (!PyArg_ParseTuple(args, format, &object, &textObject))
        return nullptr;
    SimulationGraphic *self = graphicArgument(object, function);
    if (!self)
        return nullptr;
    const char *text = nullptr;
    // A value that toText cannot convert is reported as argument 2, the graph being argument 1.
    if (!toText(textObject, &text))
        return argumentError(function, 2, "char const *");
    (self->*setter)(text);
    Py_RETURN_NONE;
}

PyObject *getText(PyObject *args, const char *format, TextGetter getter)
{
    // The text getters report a wrong graph under the const type name, matching their const
    // members.
    SimulationGraphic *self = onlyGraphic(args, format, constGraphicTypeName);
    return self ? fromText((self->*getter)()) : nullptr;
}

PyObject *setLimit(PyObject *args, const char *format, LimitSetter setter)
{
    const char *function = functionName(format);
    PyObject *object = nullptr;
    PyObject *valueObject = nullptr;
    if (!PyArg_ParseTuple(args, format, &object, &valueObject))
        return nullptr;
    SimulationGraphic *self = graphicArgument(object, function);
    if (!self)
        return nullptr;
    double value = 0;
    if (!toDouble(valueObject, &value))
        return argumentError(function, 2, "double");
    (self->*setter)(value);
    Py_RETURN_NONE;
}

PyObject *getLimit(PyObject *args, const char *format, LimitGetter getter)
{
    // The limit and flag getters are not const members, so their errors name the plain graph type.
    SimulationGraphic *self = onlyGraphic(args, format);
    return self ? PyFloat_FromDouble((self->*getter)()) : nullptr;
}

PyObject *getFlag(PyObject *args, const char *format, FlagGetter getter)
{
    SimulationGraphic *self = onlyGraphic(args, format);
    return self ? PyBool_FromLong((self->*getter)()) : nullptr;
}

} // namespace

namespace ScriptApiWrappers {

PyObject *graphicSetTitle(PyObject *, PyObject *args)
{
    // The title goes through the shared text setter; the graph is argument 1 and the text argument
    // 2.
    return setText(args, "OO:SimulationGraphic_setTitle", &SimulationGraphic::setTitle);
}

PyObject *graphicTitle(PyObject *, PyObject *args)
{
    return getText(args, "O:SimulationGraphic_title", &SimulationGraphic::title);
}

PyObject *graphicCreateCurve(PyObject *, PyObject *args)
{
    SimulationGraphic *self = onlyGraphic(args, "O:SimulationGraphic_createCurve");
    // The new curve comes back as a curve proxy; dropping that proxy through deleteCurve never
    // frees the curve.
    return self ? wrap(self->createCurve(), curveType) : nullptr;
}

PyObject *graphicCurveCount(PyObject *, PyObject *args)
{
    SimulationGraphic *self =
        onlyGraphic(args, "O:SimulationGraphic_curveCount", constGraphicTypeName);
    return self ? PyLong_FromLong(self->curveCount()) : nullptr;
}

PyObject *graphicCurve(PyObject *, PyObject *args)
{
    // Spelled out in full because this function needs the index as well as the graph.
    const char function[] = "SimulationGraphic_curve";
    PyObject *object = nullptr;
    PyObject *indexObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO:SimulationGraphic_curve", &object, &indexObject))
        return nullptr;
    SimulationGraphic *self = graphicArgument(object, function);
    if (!self)
        return nullptr;
    int index = 0;
    if (!toInt(indexObject, &index))
        return argumentError(function, 2, "int");
    // The index is passed as given; wrap turns the curve found there into a curve proxy.
    return wrap(self->curve(index), curveType);
}

PyObject *graphicSetXText(PyObject *, PyObject *args)
{
    return setText(args, "OO:SimulationGraphic_setXText", &SimulationGraphic::setXText);
}

PyObject *graphicSetYText(PyObject *, PyObject *args)
{
    return setText(args, "OO:SimulationGraphic_setYText", &SimulationGraphic::setYText);
}

PyObject *graphicXText(PyObject *, PyObject *args)
{
    return getText(args, "O:SimulationGraphic_xText", &SimulationGraphic::xText);
}

PyObject *graphicYText(PyObject *, PyObject *args)
{
    return getText(args, "O:SimulationGraphic_yText", &SimulationGraphic::yText);
}

PyObject *graphicSetMaxX(PyObject *, PyObject *args)
{
    return setLimit(args, "OO:SimulationGraphic_setMaxX", &SimulationGraphic::setMaxX);
}

PyObject *graphicSetMaxY(PyObject *, PyObject *args)
{
    return setLimit(args, "OO:SimulationGraphic_setMaxY", &SimulationGraphic::setMaxY);
}

PyObject *graphicSetMinX(PyObject *, PyObject *args)
{
    return setLimit(args, "OO:SimulationGraphic_setMinX", &SimulationGraphic::setMinX);
}

PyObject *graphicSetMinY(PyObject *, PyObject *args)
{
    return setLimit(args, "OO:SimulationGraphic_setMinY", &SimulationGraphic::setMinY);
}

PyObject *graphicMaxX(PyObject *, PyObject *args)
{
    return getLimit(args, "O:SimulationGraphic_maxX", &SimulationGraphic::maxX);
}

PyObject *graphicMaxY(PyObject *, PyObject *args)
{
    return getLimit(args, "O:SimulationGraphic_maxY", &SimulationGraphic::maxY);
}

PyObject *graphicMinX(PyObject *, PyObject *args)
{
    return getLimit(args, "O:SimulationGraphic_minX", &SimulationGraphic::minX);
}

PyObject *graphicMinY(PyObject *, PyObject *args)
{
    return getLimit(args, "O:SimulationGraphic_minY", &SimulationGraphic::minY);
}

PyObject *graphicMaxXSet(PyObject *, PyObject *args)
{
    // The flags come back as Python bools through getFlag.
    return getFlag(args, "O:SimulationGraphic_maxXSet", &SimulationGraphic::maxXSet);
}

PyObject *graphicMaxYSet(PyObject *, PyObject *args)
{
    return getFlag(args, "O:SimulationGraphic_maxYSet", &SimulationGraphic::maxYSet);
}

PyObject *graphicMinXSet(PyObject *, PyObject *args)
{
    return getFlag(args, "O:SimulationGraphic_minXSet", &SimulationGraphic::minXSet);
}

PyObject *graphicMinYSet(PyObject *, PyObject *args)
{
    return getFlag(args, "O:SimulationGraphic_minYSet", &SimulationGraphic::minYSet);
}

PyObject *graphicRegister(PyObject *, PyObject *args)
{
    // The same registration as curveRegister, for the graph type.
    return registerProxy(args, graphicType);
}

} // namespace ScriptApiWrappers
