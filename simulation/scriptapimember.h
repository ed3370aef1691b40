#pragma once

#include <Python.h>

#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "simulation/scriptapiruntime.h"

// The rows of the script API module's function table, which scriptapigenerator.py writes from
// gridsim/apitable.py into scriptapitable.h. Each row is made by member<...>() from the C++
// member itself and from what the table declares of it (the object's class and constness, the
// class of the object it creates, the types of its arguments): where the two differ, the build
// stops. The module's functions are generic: they check and convert the arguments by the
// row's kinds, then call the row's forward function, which calls the member and converts its
// result by the member's own C++ types.

// One converted argument: the field that its kind fills.
struct ScriptApiArgument
{
    const char *text = nullptr;
    int integer = 0;
    double number = 0;
};

constexpr std::size_t scriptApiMaxArguments = 4;

struct ScriptApiMember
{
    const char *function; // the flat name, Class_member
    const char *kinds;    // the arguments after the object, a letter each (s, i, d, l)
    ScriptApiType *type;  // the object's class
    bool constObject;     // the member is const: error texts name "Class const *"
    // Overloaded members only: how many trailing arguments a call may leave out, their values
    // then (at their positions), and the text of the NotImplementedError for a call that fits
    // no form.
    std::size_t optional;
    ScriptApiArgument defaults[scriptApiMaxArguments];
    const char *overloadText;
    // Calls the member on the object with all its arguments; a new reference, or null with a
    // Python error set.
    PyObject *(*forward)(void *object, const ScriptApiArgument *arguments);
};

// A wrapped class with its module functions: Class_swigregister, and delete_Class for the
// classes that have one (else null).
struct ScriptApiClass
{
    ScriptApiType *type;
    const char *registerFunction;
    const char *deleteFunction;
};

// An integer constant of the module.
struct ScriptApiConstant
{
    const char *name;
    int value;
};

// The pointer type of each wrapped class; scriptapitable.h specialises it for the classes of
// the table, so that a member returning any other class does not compile.
template <class Class>
struct ScriptApiWrapped;

namespace ScriptApiMembers {

template <class Pointer>
struct Traits;

template <class Result, class Class, class... Arguments>
struct Traits<Result (Class::*)(Arguments...)>
{
    using Object = Class;
    using Returned = Result;
    using Parameters = std::tuple<Arguments...>;
};

template <class Result, class Class, class... Arguments>
struct Traits<Result (Class::*)(Arguments...) const>
    : Traits<Result (Class::*)(Arguments...)>
{
    using Object = const Class;
};

template <class T>
T argumentAs(const ScriptApiArgument &argument)
{
    if constexpr (std::is_same_v<T, const char *>)
        return argument.text;
    else if constexpr (std::is_same_v<T, double>)
        return argument.number;
    else {
        static_assert(std::is_same_v<T, int> || std::is_enum_v<T>, "no argument kind for this type");
        return static_cast<T>(argument.integer);
    }
}

inline PyObject *toPython(bool value) { return PyBool_FromLong(value); }
inline PyObject *toPython(int value) { return PyLong_FromLong(value); }
inline PyObject *toPython(double value) { return PyFloat_FromDouble(value); }
inline PyObject *toPython(const char *text) { return ScriptApiRuntime::fromText(text); }

template <class Class>
PyObject *toPython(Class *object)
{
    return ScriptApiRuntime::wrap(object, ScriptApiWrapped<Class>::type);
}

template <auto function, std::size_t... index>
PyObject *call(void *object, const ScriptApiArgument *arguments, std::index_sequence<index...>)
{
    using T = Traits<decltype(function)>;
    auto *self = static_cast<typename T::Object *>(object);
    if constexpr (std::is_void_v<typename T::Returned>) {
        (self->*function)(argumentAs<std::tuple_element_t<index, typename T::Parameters>>(
            arguments[index])...);
        Py_RETURN_NONE;
    } else {
        return toPython((self->*function)(
            argumentAs<std::tuple_element_t<index, typename T::Parameters>>(arguments[index])...));
    }
}

template <auto function>
PyObject *forward(void *object, const ScriptApiArgument *arguments)
{
    constexpr std::size_t count = std::tuple_size_v<typename Traits<decltype(function)>::Parameters>;
    return call<function>(object, arguments, std::make_index_sequence<count>());
}

// A row of the table: `function` is the C++ member; Object (const for a const member),
// Created (void when the member creates nothing) and Arguments are what the table declares.
// An overloaded member also gets the values of its trailing arguments that calls may leave out.
template <auto function, class Object, class Created, class... Arguments>
ScriptApiMember member(const char *name, const char *kinds, const char *overloadText = nullptr,
                       std::initializer_list<ScriptApiArgument> defaults = {})
{
    using T = Traits<decltype(function)>;
    static_assert(std::is_same_v<typename T::Object, Object>,
                  "the member's class or constness differs from gridsim/apitable.py");
    static_assert(std::is_same_v<typename T::Parameters, std::tuple<Arguments...>>,
                  "the member's arguments differ from gridsim/apitable.py");
    static_assert(std::is_void_v<Created> || std::is_same_v<typename T::Returned, Created *>,
                  "the member does not return the object gridsim/apitable.py says it creates");
    static_assert(sizeof...(Arguments) <= scriptApiMaxArguments, "raise scriptApiMaxArguments");
    ScriptApiMember row = {name,
                           kinds,
                           &ScriptApiWrapped<std::remove_const_t<Object>>::type,
                           std::is_const_v<Object>,
                           defaults.size(),
                           {},
                           overloadText,
                           &forward<function>};
    // Each value sits at the position of the argument it stands for.
    std::size_t index = sizeof...(Arguments) - defaults.size();
    for (const ScriptApiArgument &value : defaults)
        row.defaults[index++] = value;
    return row;
}

} // namespace ScriptApiMembers
