/*
 * Builds the compiled-in module from the generated tables. moduleFunctions assembles the
 * PyMethodDef list once: the instance function, one generic function per member row, then each
 * class's register and delete functions. A member call goes through callMember, which checks the
 * argument count, unwraps the object, converts each argument by its kind letter and hands the
 * result to the row's forward function. init_sg_script_api readies the pointer type before
 * anything is wrapped, creates the module and adds the integer constants; freeModule drops the
 * registered proxy classes when the module goes away.
 */
#include <Python.h>

#include "simulation/scriptapimodule.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "graphs/simulationgraphic.h"
#include "simulation/pyref.h"
#include "simulation/simgridsimulationinterface.h"
// Written from gridsim/apitable.py at build time; needs the classes above.
#include "scriptapitable.h"

using namespace ScriptApiRuntime;

namespace {

// Kind 'l' is read as an int, the same as 'i'; a letter outside s, d, i and l fails the
// conversion.
bool convert(char kind, PyObject *object, ScriptApiArgument &argument)
{
    switch (kind) {
    case 's':
        return toText(object, &argument.text);
    case 'd':
        return toDouble(object, &argument.number);
    case 'i':
    case 'l':
        return toInt(object, &argument.integer);
    }
    return false;
}

// Checks the object and the arguments of a call, then makes it. An overloaded member refuses
// a call that fits none of its forms as a whole, naming the forms, where other members name
// the first argument that does not convert.
PyObject *callMember(const ScriptApiMember &member, PyObject *args)
{
    const bool overloaded = member.overloadText != nullptr;
    const auto refuse = [&member]() -> PyObject * {
        PyErr_SetString(PyExc_NotImplementedError, member.overloadText);
        return nullptr;
    };
    // For example, kinds "sid" with optional 1 give declared 3, and a tuple of 3 items gives given
    // 2, which an overloaded row accepts, since 2 lies between 3 - 1 and 3.
    const auto declared = Py_ssize_t(std::strlen(member.kinds));
    const Py_ssize_t given = PyTuple_GET_SIZE(args) - 1;
    if (overloaded && (given < declared - Py_ssize_t(member.optional) || given > declared))
        return refuse();
    // The count includes the object, so kinds "sd" need a tuple of exactly 3 items.
    if (!overloaded && !argumentCount(args, member.function, declared + 1))
        return nullptr;

    // Null also for a wrapper of another class and for a wrapper whose pointer was dropped.
    void *object = unwrap(PyTuple_GET_ITEM(args, 0), *member.type);
    if (!object)
        return overloaded ? refuse() : objectError(member.function, *member.type, member.constObject);
    ScriptApiArgument arguments[scriptApiMaxArguments];
    for (Py_ssize_t i = 0; i < declared; ++i) {
        // Arguments left out take the row's default for that position; only overloaded rows get
        // this far with fewer than declared.
        if (i >= given)
            arguments[i] = member.defaults[i];
        else if (!convert(member.kinds[i], PyTuple_GET_ITEM(args, i + 1), arguments[i]))
            return overloaded ? refuse()
                              : argumentError(member.function, int(i) + 2,
                                              ScriptApiTable::declaredType(member.kinds[i]));
    }
    return member.forward(object, arguments);
}

// The module's functions for the rows of the tables, one instance per row.
template <std::size_t row>
PyObject *memberFunction(PyObject *, PyObject *args)
{
    // A plain PyCFunction receives only the module and the arguments, so the row number is carried
    // in the template instance.
    return callMember(ScriptApiTable::members[row], args);
}

template <std::size_t row>
PyObject *registerFunction(PyObject *, PyObject *args)
{
    return registerProxy(args, *ScriptApiTable::classes[row].type);
}

template <std::size_t row>
PyObject *deleteFunction(PyObject *, PyObject *args)
{
    const ScriptApiClass &wrapped = ScriptApiTable::classes[row];
    return dropObject(args, wrapped.deleteFunction, *wrapped.type);
}

PyObject *instanceFunction(PyObject *, PyObject *args)
{
    // The instance function takes no arguments at all.
    if (!argumentCount(args, ScriptApiTable::instanceFunction, 0))
        return nullptr;
    return wrapScriptApiObject(ScriptApiTable::Interface::instance());
}

void add(std::vector<PyMethodDef> &functions, std::initializer_list<PyMethodDef> defined)
{
    for (const PyMethodDef &function : defined) {
        if (function.ml_name) // else a class without a delete function
            functions.push_back(function);
    }
}

template <std::size_t... row>
void addMemberFunctions(std::vector<PyMethodDef> &functions, std::index_sequence<row...>)
{
    // One entry per row, in the order of ScriptApiTable::members.
    add(functions, {PyMethodDef{ScriptApiTable::members[row].function, memberFunction<row>,
                                METH_VARARGS, nullptr}...});
}

template <std::size_t... row>
void addClassFunctions(std::vector<PyMethodDef> &functions, std::index_sequence<row...>)
{
    using ScriptApiTable::classes;
    // All register functions come first, then all delete functions; the null names of classes
    // without one are dropped by add.
    add(functions, {PyMethodDef{classes[row].registerFunction, registerFunction<row>,
                                METH_VARARGS, nullptr}...,
                    PyMethodDef{classes[row].deleteFunction, deleteFunction<row>,
                                METH_VARARGS, nullptr}...});
}

// The function table, null-terminated; it must outlive the module.
PyMethodDef *moduleFunctions()
{
    // Static, because the module definition keeps a pointer into this storage for as long as the
    // module exists.
    static std::vector<PyMethodDef> functions;
    // Filled only on the first call; later calls return the same table.
    if (functions.empty()) {
        functions.push_back({ScriptApiTable::instanceFunction, instanceFunction, METH_VARARGS,
                             nullptr});
        addMemberFunctions(functions,
                           std::make_index_sequence<std::size(ScriptApiTable::members)>());
        addClassFunctions(functions,
                          std::make_index_sequence<std::size(ScriptApiTable::classes)>());
        // The all-null entry ends the table for Python.
        functions.push_back({nullptr, nullptr, 0, nullptr});
    }
    return functions.data();
}

void freeModule(void *)
{
    // Py_CLEAR also resets each pointer, so wraps made afterwards return bare pointer objects.
    for (const ScriptApiClass &wrapped : ScriptApiTable::classes)
        Py_CLEAR(wrapped.type->proxyClass);
}

// m_size -1 means the module keeps its state in globals rather than in per-module storage.
PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT, "_sg_script_api", nullptr, -1, nullptr, nullptr, nullptr, nullptr,
    freeModule,
};

} // namespace

extern "C" PyObject *init_sg_script_api()
{
    // The pointer type must be ready before any wrap; on failure the Python error from
    // PyType_Ready is left set.
    if (!ready())
        return nullptr;
    moduleDefinition.m_methods = moduleFunctions();
    PyRef module(PyModule_Create(&moduleDefinition));
    if (!module)
        return nullptr;
    for (const ScriptApiConstant &constant : ScriptApiTable::constants) {
        // A constant that cannot be added stops the import with that function's error set.
        if (PyModule_AddIntConstant(module.get(), constant.name, constant.value) < 0)
            return nullptr;
    }
    // The caller receives the module's reference.
    return module.release();
}

PyObject *wrapScriptApiObject(SimgridSimulationInterface *object)
{
    // Uses the type entry that the generated table provides for the interface class.
    return wrap(object, ScriptApiWrapped<SimgridSimulationInterface>::type);
}
