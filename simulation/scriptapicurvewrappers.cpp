/*
 * Python-callable wrappers for the curve methods of the script API. Each parses its argument
 * tuple, unwraps the first argument as a curve, converts the rest with the runtime helpers and
 * calls the curve. It then returns None, a value, or null with an error set. The part of the
 * format after ':' names the function both in PyArg_ParseTuple errors and in argumentError texts.
 * The overloaded setColor picks its form by first matching the shape of the tuple.
 */
#include "simulation/scriptapiwrappers.h"

#include "graphs/simulationgraphiccurve.h"
#include "simulation/scriptapiruntime.h"

#include <cstring>

using namespace ScriptApiRuntime;

namespace {

const char curveTypeName[] = "SimulationGraphicCurve *";
const char setColorName[] = "SimulationGraphicCurve_setColor";

SimulationGraphicCurve *curveArgument(PyObject *object, const char *function)
{
    // unwrap gives null when the object is not a curve proxy; argumentError then reports argument
    // 1 and the null is passed on, so the Python call fails.
    auto *self = static_cast<SimulationGraphicCurve *>(unwrap(object, curveType));
    if (!self)
        argumentError(function, 1, curveTypeName);
    return self;
}

// The point functions share their shape: a curve and two doubles.
bool pointArguments(PyObject *args, const char *format, SimulationGraphicCurve **self, double *x,
                    double *y)
{
    // Every format passed here holds a ':', and the name after it is the one the error texts use.
    const char *function = std::strchr(format, ':') + 1;
    PyObject *object = nullptr;
    PyObject *xObject = nullptr;
    PyObject *yObject = nullptr;
    // The three objects are taken unconverted so that each wrong argument can be reported by its
    // position: x is argument 2, y argument 3.
    if (!PyArg_ParseTuple(args, format, &object, &xObject, &yObject))
        return false;
    *self = curveArgument(object, function);
    if (!*self)
        return false;
    if (!toDouble(xObject, x)) {
        argumentError(function, 2, "double");
        return false;
    }
    if (!toDouble(yObject, y)) {
        argumentError(function, 3, "double");
        return false;
    }
    return true;
}

// The colour forms: the curve followed by three or four colour components.
PyObject *setColorForm(PyObject *args, const char *format, int components)
{
    // Five slots fit the four-component form; the three-component form leaves the last one null.
    PyObject *objects[5] = {};
    const bool parsed = components == 4
        ? PyArg_ParseTuple(args, format, &objects[0], &objects[1], &objects[2], &objects[3],
                           &objects[4])
        : PyArg_ParseTuple(args, format, &objects[0], &objects[1], &objects[2], &objects[3]);
    if (!parsed)
        return nullptr;
    SimulationGraphicCurve *self = curveArgument(objects[0], setColorName);
    if (!self)
        return nullptr;
    // Alpha defaults to 255, so setColor(curve, 10, 20, 30) sets 10, 20, 30, 255.
    int rgba[4] = {0, 0, 0, 255};
    for (int i = 0; i < components; ++i) {
        // Component i is argument i + 2, the curve being argument 1.
        if (!toInt(objects[i + 1], &rgba[i]))
            return argumentError(setColorName, i + 2, "int");
    }
    self->setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    Py_RETURN_NONE;
}

// Whether the tuple holds a curve followed by numbers that all convert to int.
bool matchesColorForm(PyObject *args, Py_ssize_t size)
{
    // The size test comes first, so the element reads never go past the end of the tuple.
    if (PyTuple_GET_SIZE(args) != size || !unwrap(PyTuple_GET_ITEM(args, 0), curveType))
        return false;
    for (Py_ssize_t i = 1; i < size; ++i) {
        int component = 0;
        if (!toInt(PyTuple_GET_ITEM(args, i), &component))
            return false;
    }
    return true;
}

} // namespace

namespace ScriptApiWrappers {

PyObject *curveAddPoint(PyObject *, PyObject *args)
{
    SimulationGraphicCurve *self = nullptr;
    double x = 0;
    double y = 0;
    if (!pointArguments(args, "OOO:SimulationGraphicCurve_addPoint", &self, &x, &y))
        return nullptr;
    self->addPoint(x, y);
    Py_RETURN_NONE;
}

PyObject *curveRemovePoint(PyObject *, PyObject *args)
{
    SimulationGraphicCurve *self = nullptr;
    double x = 0;
    double y = 0;
    if (!pointArguments(args, "OOO:SimulationGraphicCurve_removePoint", &self, &x, &y))
        return nullptr;
    // The curve's answer to removing that point becomes a Python bool.
    return PyBool_FromLong(self->removePoint(x, y));
}

PyObject *curveSetColor(PyObject *, PyObject *args)
{
    // The unchecked tuple macros in matchesColorForm need a real tuple.
    if (!PyTuple_Check(args))
        return nullptr;
    // The four-item form is tried first; a tuple matching neither form, such as one with a string
    // component, falls through to the error below.
    if (matchesColorForm(args, 4))
        return setColorForm(args, "OOOO:SimulationGraphicCurve_setColor", 3);
    if (matchesColorForm(args, 5))
        return setColorForm(args, "OOOOO:SimulationGraphicCurve_setColor", 4);
    PyErr_SetString(PyExc_NotImplementedError,
                    "Wrong number of arguments for overloaded function "
                    "'SimulationGraphicCurve_setColor'.\n"
                    "  Possible C/C++ prototypes are:\n"
                    "    setColor(int,int,int,int)\n"
                    "    setColor(int,int,int)\n");
    return nullptr;
}

PyObject *curveSetStyle(PyObject *, PyObject *args)
{
    const char function[] = "SimulationGraphicCurve_setStyle";
    PyObject *object = nullptr;
    PyObject *styleObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO:SimulationGraphicCurve_setStyle", &object, &styleObject))
        return nullptr;
    SimulationGraphicCurve *self = curveArgument(object, function);
    if (!self)
        return nullptr;
    int style = 0;
    if (!toInt(styleObject, &style))
        return argumentError(function, 2, "SimulationGraphicCurve::LineStyle");
    // The integer is cast straight to LineStyle.
    self->setStyle(static_cast<SimulationGraphicCurve::LineStyle>(style));
    Py_RETURN_NONE;
}

PyObject *curveSetWidth(PyObject *, PyObject *args)
{
    const char function[] = "SimulationGraphicCurve_setWidth";
    PyObject *object = nullptr;
    PyObject *widthObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO:SimulationGraphicCurve_setWidth", &object, &widthObject))
        return nullptr;
    SimulationGraphicCurve *self = curveArgument(object, function);
    if (!self)
        return nullptr;
    int width = 0;
    if (!toInt(widthObject, &width))
        return argumentError(function, 2, "int");
    self->setWidth(width);
    Py_RETURN_NONE;
}

PyObject *curveSetText(PyObject *, PyObject *args)
{
    const char function[] = "SimulationGraphicCurve_setText";
    PyObject *object = nullptr;
    PyObject *textObject = nullptr;
    if (!PyArg_ParseTuple(args, "OO:SimulationGraphicCurve_setText", &object, &textObject))
        return nullptr;
    SimulationGraphicCurve *self = curveArgument(object, function);
    if (!self)
        return nullptr;
    const char *text = nullptr;
    if (!toText(textObject, &text))
        return argumentError(function, 2, "char const *");
    self->setText(text);
    Py_RETURN_NONE;
}

PyObject *curveText(PyObject *, PyObject *args)
{
    PyObject *object = nullptr;
    if (!PyArg_ParseTuple(args, "O:SimulationGraphicCurve_text", &object))
        return nullptr;
    SimulationGraphicCurve *self = curveArgument(object, "SimulationGraphicCurve_text");
    if (!self)
        return nullptr;
    return fromText(self->text());
}

PyObject *deleteCurve(PyObject *, PyObject *args)
{
    // A curve belongs to its graph for the graph's whole life: only the wrapper lets go.
    PyObject *object = nullptr;
    if (!PyArg_ParseTuple(args, "O:delete_SimulationGraphicCurve", &object))
        return nullptr;
    // dropReference fails when the object is not a curve proxy, which is reported as argument 1.
    if (!dropReference(object, curveType))
        return argumentError("delete_SimulationGraphicCurve", 1, curveTypeName);
    Py_RETURN_NONE;
}

PyObject *curveRegister(PyObject *, PyObject *args)
{
    // Registration is shared with the graph wrappers; only the type differs.
    return registerProxy(args, curveType);
}

} // namespace ScriptApiWrappers
