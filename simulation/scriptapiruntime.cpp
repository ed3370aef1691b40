/*
 * Implements the pointer objects and conversions that the script API functions share. A C++ object
 * reaches Python as a PointerObject holding its address and the ScriptApiType it was wrapped as.
 * When a proxy class is registered for that type, wrap instead returns an instance of that class
 * carrying the pointer object as its `this` attribute. unwrap accepts either form and matches the
 * type by the address of its ScriptApiType entry. ready has to succeed before any pointer object
 * is made: wrap calls it itself.
 */
#include "simulation/scriptapiruntime.h"

#include <climits>
#include <cstring>

namespace {

// A typed pointer to a C++ object owned by the application.
struct PointerObject
{
    PyObject_HEAD
    void *pointer;
    // Compared by address with the expected entry, so a different entry never matches, whatever
    // its name.
    ScriptApiType *type;
};

PyObject *pointerRepr(PyObject *self)
{
    const auto *object = reinterpret_cast<PointerObject *>(self);
    return PyUnicode_FromFormat("<Swig Object of type '%s *' at %p>", object->type->name,
                                object->pointer);
}

Py_hash_t pointerHash(PyObject *self)
{
    // Hashes by address only; objects that compare equal share their address, so they hash alike.
    return _Py_HashPointer(reinterpret_cast<PointerObject *>(self)->pointer);
}

PyObject *pointerAsInt(PyObject *self)
{
    // int() of a pointer object gives its address as a Python int.
    return PyLong_FromVoidPtr(reinterpret_cast<PointerObject *>(self)->pointer);
}

PyNumberMethods pointerNumberMethods = {};
// Only the header is set here; ready fills in the slots on first use.
PyTypeObject pointerType = {PyVarObject_HEAD_INIT(nullptr, 0)};

PyObject *pointerCompare(PyObject *self, PyObject *other, int op)
{
    // Orderings and comparisons with other types return NotImplemented, so == with a non-pointer
    // falls back to identity and < raises TypeError.
    if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, &pointerType))
        Py_RETURN_NOTIMPLEMENTED;
    const auto *a = reinterpret_cast<PointerObject *>(self);
    const auto *b = reinterpret_cast<PointerObject *>(other);
    // Two wrappers of one address are equal only when they were wrapped as the same type.
    const bool equal = a->pointer == b->pointer && a->type == b->type;
    return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

PointerObject *pointerObjectOf(PyObject *object, ScriptApiType &type)
{
    if (!object)
        return nullptr;
    PointerObject *found = nullptr;
    if (PyObject_TypeCheck(object, &pointerType)) {
        found = reinterpret_cast<PointerObject *>(object);
    } else {
        // A proxy instance carries its pointer object as `this`.
        PyObject *held = PyObject_GetAttrString(object, "this");
        if (!held) {
            // The AttributeError is cleared so that a failed unwrap leaves no Python error.
            PyErr_Clear();
            return nullptr;
        }
        if (PyObject_TypeCheck(held, &pointerType))
            found = reinterpret_cast<PointerObject *>(held);
        // The instance keeps its `this` alive for as long as the caller holds the instance.
        Py_DECREF(held);
    }
    // A pointer object of another ScriptApiType counts as not found.
    return found && found->type == &type ? found : nullptr;
}

} // namespace

namespace ScriptApiRuntime {

bool ready()
{
    // PyType_Ready sets Py_TPFLAGS_READY, so later calls return at once and the slots are filled
    // only once.
    if (pointerType.tp_flags & Py_TPFLAGS_READY)
        return true;
    pointerNumberMethods.nb_int = pointerAsInt;
    pointerType.tp_name = "SwigPyObject";
    pointerType.tp_basicsize = sizeof(PointerObject);
    pointerType.tp_flags = Py_TPFLAGS_DEFAULT;
    pointerType.tp_doc = "Pointer to an object owned by the application";
    pointerType.tp_repr = pointerRepr;
    pointerType.tp_str = pointerRepr;
    pointerType.tp_hash = pointerHash;
    pointerType.tp_richcompare = pointerCompare;
    pointerType.tp_as_number = &pointerNumberMethods;
    return PyType_Ready(&pointerType) == 0;
}

PyObject *wrap(void *pointer, ScriptApiType &type)
{
    // A null pointer becomes None rather than a pointer object.
    if (!pointer)
        Py_RETURN_NONE;
    if (!ready())
        return nullptr;
    auto *object = PyObject_New(PointerObject, &pointerType);
    if (!object)
        return nullptr;
    object->pointer = pointer;
    object->type = &type;
    auto *pointerObject = reinterpret_cast<PyObject *>(object);
    // Without a registered class, or when the registered object is not a type, the bare pointer
    // object is returned.
    if (!type.proxyClass || !PyType_Check(type.proxyClass))
        return pointerObject;

    // As SWIG does: make the instance without running __init__, then give it its pointer.
    auto *proxyType = reinterpret_cast<PyTypeObject *>(type.proxyClass);
    PyObject *noArguments = PyTuple_New(0);
    PyObject *instance = noArguments ? proxyType->tp_new(proxyType, noArguments, nullptr) : nullptr;
    Py_XDECREF(noArguments);
    // If `this` cannot be set, the half-made instance is released and null is returned with the
    // error set.
    if (instance && PyObject_SetAttrString(instance, "this", pointerObject) < 0)
        Py_CLEAR(instance);
    // The instance holds its own reference to the pointer object through `this`, so the reference
    // from PyObject_New is dropped; when making the instance failed, this frees the pointer
    // object.
    Py_DECREF(pointerObject);
    return instance;
}

void *unwrap(PyObject *object, ScriptApiType &type)
{
    PointerObject *found = pointerObjectOf(object, type);
    // A dropped wrapper holds a null pointer, which callers see as no object.
    return found ? found->pointer : nullptr;
}

bool toInt(PyObject *object, int *value)
{
    // bool passes, being an int subclass, so True converts to 1; floats are refused.
    if (!PyLong_Check(object))
        return false;
    int overflow = 0;
    const long number = PyLong_AsLongAndOverflow(object, &overflow);
    // Values that overflow long or lie outside int fail: 2**31 exceeds INT_MAX. Any pending error
    // is cleared, as the header promises.
    if (overflow || (number == -1 && PyErr_Occurred()) || number < INT_MIN || number > INT_MAX) {
        PyErr_Clear();
        return false;
    }
    *value = int(number);
    return true;
}

bool toDouble(PyObject *object, double *value)
{
    // Floats convert directly, and ints convert too: 3 becomes 3.0.
    if (PyFloat_Check(object)) {
        *value = PyFloat_AsDouble(object);
        return true;
    }
    if (!PyLong_Check(object))
        return false;
    const double number = PyLong_AsDouble(object);
    // An int too large for a double, such as 10**400, raises OverflowError, which is cleared here.
    if (number == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    *value = number;
    return true;
}

bool toText(PyObject *object, const char **value)
{
    if (!PyUnicode_Check(object))
        return false;
    // The UTF-8 buffer is cached inside the str object, which is why the text lives as long as the
    // object does.
    const char *text = PyUnicode_AsUTF8(object);
    if (!text) {
        // Lone surrogates cannot be encoded.
        PyErr_Clear();
        return false;
    }
    *value = text;
    return true;
}

PyObject *argumentError(const char *function, int argument, const char *typeName)
{
    // Function F, argument 2 and type 'char const *' give "in method 'F', argument 2 of type 'char
    // const *'".
    PyErr_Format(PyExc_TypeError, "in method '%s', argument %d of type '%s'", function, argument,
                 typeName);
    return nullptr;
}

PyObject *objectError(const char *function, const ScriptApiType &type, bool constObject)
{
    PyErr_Format(PyExc_TypeError, "in method '%s', argument 1 of type '%s%s'", function, type.name,
                 constObject ? " const *" : " *");
    return nullptr;
}

bool argumentCount(PyObject *args, const char *function, Py_ssize_t expected)
{
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (given == expected)
        return true;
    // With expected 1 and 3 given: "F() takes exactly 1 argument (3 given)". Names longer than 150
    // characters are cut.
    PyErr_Format(PyExc_TypeError, "%.150s() takes exactly %zd argument%s (%zd given)", function,
                 expected, expected == 1 ? "" : "s", given);
    return false;
}

PyObject *fromText(const char *text)
{
    if (!text)
        Py_RETURN_NONE;
    // surrogateescape turns bytes that are not valid UTF-8 into lone surrogates instead of
    // failing.
    return PyUnicode_DecodeUTF8(text, Py_ssize_t(std::strlen(text)), "surrogateescape");
}

PyObject *registerProxy(PyObject *args, ScriptApiType &type)
{
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (given != 1) {
        // Worded as SWIG's PyArg_ParseTuple(args, "O|swigregister", ...) words a call without
        // the class; a second argument is refused rather than read.
        PyErr_Format(PyExc_TypeError, "function takes %s 1 argument (%zd given)",
                     given < 1 ? "at least" : "at most", given);
        return nullptr;
    }
    PyObject *proxyClass = PyTuple_GET_ITEM(args, 0);
    // The type keeps its own reference, and Py_XSETREF releases any class registered before.
    // Nothing checks that it is a class: wrap ignores whatever is not a type.
    Py_INCREF(proxyClass);
    Py_XSETREF(type.proxyClass, proxyClass);
    Py_RETURN_NONE;
}

PyObject *dropObject(PyObject *args, const char *function, ScriptApiType &type)
{
    if (!argumentCount(args, function, 1))
        return nullptr;
    PointerObject *found = pointerObjectOf(PyTuple_GET_ITEM(args, 0), type);
    // A second delete of the same wrapper fails here, since its pointer is already null.
    if (!found || !found->pointer)
        return objectError(function, type);
    // Only this pointer object forgets the address. The C++ object is not deleted, and other
    // wrappers of it, each made by its own wrap call, still reach it.
    found->pointer = nullptr;
    Py_RETURN_NONE;
}

} // namespace ScriptApiRuntime
