"""Stand-in for the compiled-in `_sg_script_api` module inside the simulation child.

It offers the functions and constants of the module compiled into the application, generated
from gridsim.apitable, so the proxy module `sg_script_api` works on top of it unchanged.
Graphs and curves are mirrored locally, so getters answer at once; every call that changes
something is relayed as an "api" record with handles, and the application replays it on its
real objects.
"""

import sys
import types

from . import protocol
from .apitable import (DECLARED_TYPES, DELETABLE, GRAPHIC, INTERFACE, MEMBERS, flat_name,
                       line_style_constants, overload_text)


class Pointer:
    """A pointer object as SWIG hands them out: a type name and, here, a handle."""

    __slots__ = ("type_name", "handle", "target")

    def __init__(self, type_name, handle, target):
        self.type_name, self.handle, self.target = type_name, handle, target

    def __repr__(self):
        return f"<Swig Object of type '{self.type_name} *' at 0x{self.handle:08x}>"

    def __int__(self):
        return self.handle

    # SWIG proxies ask their pointer about ownership; objects are always the application's.
    def own(self, value=None):
        return False

    def disown(self):
        return None

    def acquire(self):
        return None


class Mirror:
    """The child's copy of a graph or curve: what its setters stored, its curves or points."""

    def __init__(self):
        self.values = {}   # "Title", "MaxX", ... -> the value last set
        self.curves = []   # Pointers of a graph's curves
        self.points = []   # (x, y) of a curve
        self.color = (128, 128, 128, 255)


def _type_error(function, position, declared):
    return TypeError(f"in method '{function}', argument {position} of type '{declared}'")


def _text(function, position, value):
    if isinstance(value, str):
        return value
    if isinstance(value, bytes):
        return value.decode("latin-1")
    raise _type_error(function, position, DECLARED_TYPES["s"])


def _int(function, position, value, kind="i"):
    if not isinstance(value, int):
        raise _type_error(function, position, DECLARED_TYPES[kind])
    if not -2**31 <= value < 2**31:
        raise OverflowError(f"in method '{function}', argument {position} of type "
                            f"'{DECLARED_TYPES[kind]}'")
    return int(value)


def _double(function, position, value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise _type_error(function, position, DECLARED_TYPES["d"])
    return float(value)


_CONVERTERS = {"s": _text, "i": _int, "d": _double,
               "l": lambda function, position, value: _int(function, position, value, "l")}


def _key(member):
    """The value a setter or getter is about: setMaxX, maxX and maxXSet are about "MaxX"."""
    if member.startswith("set"):
        member = member[3:]
    elif member.endswith("Set"):
        member = member[:-3]
    return member[0].upper() + member[1:]


def _add_point(target, x, y):
    target.points.append((x, y))


def _remove_point(target, x, y):
    kept = [point for point in target.points if point != (x, y)]
    removed = len(kept) != len(target.points)
    target.points = kept
    return removed


def _set_color(target, *rgba):
    if all(0 <= value <= 255 for value in rgba):
        target.color = tuple(rgba)


# What a change does to the mirror, where it is more than storing its one value.
_CHANGES = {"addPoint": _add_point, "removePoint": _remove_point, "setColor": _set_color}


class ScriptApiStandIn:
    """Builds the stand-in module; `relay` receives every record to send."""

    def __init__(self, relay):
        self._relay = relay
        self._proxies = {}
        self._next_handle = 1
        self._interface = None
        self.module = types.ModuleType("_sg_script_api")
        self.module.__dict__.update(line_style_constants())
        self._define_functions()

    def install(self):
        sys.modules["_sg_script_api"] = self.module

    # -- objects and handles --------------------------------------------------------------

    def _new_pointer(self, type_name):
        pointer = Pointer(type_name, self._next_handle, Mirror())
        self._next_handle += 1
        return pointer

    def _wrap(self, pointer):
        """A result as SWIG returns it: an instance of the registered proxy class holding the
        pointer, or the bare pointer when no proxy class was registered."""
        if pointer is None:
            return None
        proxy = self._proxies.get(pointer.type_name)
        if proxy is None:
            return pointer
        instance = proxy.__new__(proxy)
        object.__setattr__(instance, "this", pointer)
        return instance

    def _unwrap(self, function, obj, type_name, const=False):
        pointer = obj if isinstance(obj, Pointer) else getattr(obj, "this", None)
        if not isinstance(pointer, Pointer) or pointer.type_name != type_name:
            raise _type_error(function, 1, f"{type_name} const *" if const else f"{type_name} *")
        return pointer

    def _send(self, function, pointer, args, created=None):
        self._relay(protocol.api_call(function, pointer.handle if pointer else None, args,
                                      created.handle if created else None))

    # -- the module's functions -----------------------------------------------------------

    def _define_functions(self):
        functions = {flat_name(INTERFACE, "instance"): self._instance}
        for class_name, members in MEMBERS.items():
            functions[flat_name(class_name, "swigregister")] = self._registrar(class_name)
            for member in members:
                function = flat_name(class_name, member.name)
                if member.creates:
                    call = self._creator(function, class_name, member.creates)
                elif member.name == "curve":
                    call = self._curve
                elif member.changes:
                    call = self._relayed(function, class_name, member)
                else:
                    call = self._getter(function, class_name, member)
                functions[function] = call
        for class_name in DELETABLE:
            # The objects belong to the application; deleting one from a script does nothing.
            functions[f"delete_{class_name}"] = lambda obj: None
        self.module.__dict__.update(functions)

    def _instance(self):
        if self._interface is None:
            self._interface = self._new_pointer(INTERFACE)
            self._send(flat_name(INTERFACE, "instance"), None, [], self._interface)
        return self._wrap(self._interface)

    def _registrar(self, type_name):
        def swigregister(cls):
            self._proxies[type_name] = cls
        return swigregister

    def _arguments(self, function, member, args):
        if len(args) != len(member.args):
            raise TypeError(f"{function} expected {len(member.args) + 1} arguments, "
                            f"got {len(args) + 1}")
        return [_CONVERTERS[kind](function, position, value)
                for position, (kind, value) in enumerate(zip(member.args, args), start=2)]

    def _checked(self, function, class_name, member, obj, args):
        """The object's pointer and the converted arguments, as the script gave them."""
        if not member.optional:
            return self._unwrap(function, obj, class_name), self._arguments(function, member, args)
        # An overloaded function: a call that fits none of its forms is refused as a whole.
        try:
            if len(args) < len(member.args) - len(member.optional):
                raise TypeError(function)
            given = member._replace(args=member.args[:len(args)])
            return self._unwrap(function, obj, class_name), self._arguments(function, given, args)
        except (TypeError, OverflowError):
            raise NotImplementedError(overload_text(class_name, member)) from None

    def _creator(self, function, class_name, created_class):
        def call(obj):
            owner = self._unwrap(function, obj, class_name)
            created = self._new_pointer(created_class)
            if class_name == GRAPHIC:
                owner.target.curves.append(created)
            self._send(function, owner, [], created)
            return self._wrap(created)
        return call

    def _relayed(self, function, class_name, member):
        """Checks the arguments, applies the change to the mirror and relays it."""
        apply = _CHANGES.get(member.name)
        if apply is None and member.name.startswith("set") and len(member.args) == 1:
            key = _key(member.name)

            def apply(target, value):
                target.values[key] = value

        def call(obj=None, *args):
            pointer, values = self._checked(function, class_name, member, obj, args)
            # The values of the arguments left out complete the change, not the record.
            left_out = member.optional[len(member.optional) + len(values) - len(member.args):]
            result = apply(pointer.target, *values, *left_out) if apply else None
            self._send(function, pointer, values)
            return result
        return call

    def _getter(self, function, class_name, member):
        key = _key(member.name)
        if member.name == "curveCount":
            def read(target):
                return len(target.curves)
        elif member.name.endswith("Set"):
            def read(target):
                return key in target.values
        else:
            setter = next(m for m in MEMBERS[class_name] if m.name == f"set{key}")
            default = "" if setter.args == "s" else 0.0

            def read(target):
                return target.values.get(key, default)

        def call(obj):
            return read(self._unwrap(function, obj, class_name, member.const).target)
        return call

    def _curve(self, obj, index):
        function = flat_name(GRAPHIC, "curve")
        curves = self._unwrap(function, obj, GRAPHIC).target.curves
        index = _int(function, 2, index)
        return self._wrap(curves[index]) if 0 <= index < len(curves) else None
