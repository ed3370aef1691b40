#pragma once

#include <utility>

struct _object;
typedef struct _object PyObject;

// An owned reference to a Python object: released when the handle goes out of scope, handed
// over with release(). Null stands for "no object", as in the C API. Like any reference, it
// is only created, assigned and destroyed with the interpreter lock held. The header needs no
// Python.h, so that classes can keep handles as members.
class PyRef
{
public:
    PyRef() = default;
    // Takes over a new reference (or null).
    explicit PyRef(PyObject *owned) : object(owned) {}
    // A new reference to a borrowed object (or null).
    static PyRef borrowed(PyObject *object);
    ~PyRef() { reset(); }

    PyRef(PyRef &&other) noexcept : object(other.release()) {}
    PyRef &operator=(PyRef &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    PyRef(const PyRef &) = delete;
    PyRef &operator=(const PyRef &) = delete;

    PyObject *get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    // Gives the reference to the caller, who must release it.
    PyObject *release() { return std::exchange(object, nullptr); }
    // Takes over another new reference (or none), releasing the one held.
    void reset(PyObject *owned = nullptr);

private:
    PyObject *object = nullptr;
};
