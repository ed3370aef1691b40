"""Stand-in for the compiled-in `_sg_script_api` module inside the simulation child.

It offers the same flat functions (Class_member, the object first) and constants as the module
compiled into the application, so the script API's proxy module works on top of it unchanged.
Graphs and curves are mirrored locally, so getters answer at once; every call that changes
something is relayed as an "api" record with handles, and the application replays it on its
real objects.
"""

import operator
import sys
import types

_INTERFACE = "SimgridSimulationInterface"
_GRAPHIC = "SimulationGraphic"
_CURVE = "SimulationGraphicCurve"

LINE_STYLES = {
    "SimulationGraphicCurve__solid_line": 1,
    "SimulationGraphicCurve__dash_line": 2,
    "SimulationGraphicCurve__dot_line": 3,
    "SimulationGraphicCurve__dash_dot_line": 4,
    "SimulationGraphicCurve__dash_dot_dot_line": 5,
}

_SET_COLOR_OVERLOAD_TEXT = (
    "Wrong number of arguments for overloaded function 'SimulationGraphicCurve_setColor'.\n"
    "  Possible C/C++ prototypes are:\n"
    "    setColor(int,int,int,int)\n"
    "    setColor(int,int,int)\n")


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


class _Curve:
    def __init__(self):
        self.points = []
        self.color = (128, 128, 128, 255)
        self.style = 1
        self.width = 1
        self.text = ""


class _Graphic:
    def __init__(self):
        self.curves = []
        self.title = self.x_text = self.y_text = ""
        self.limits = {}   # "MaxX" ... -> value, only for the limits that were set


def _type_error(function, position, declared):
    return TypeError(f"in method '{function}', argument {position} of type '{declared}'")


def _text(function, position, value):
    if isinstance(value, str):
        return value
    if isinstance(value, bytes):
        return value.decode("latin-1")
    raise _type_error(function, position, "char const *")


def _int(function, position, value, declared="int"):
    if not isinstance(value, int):
        raise _type_error(function, position, declared)
    if not -2**31 <= value < 2**31:
        raise OverflowError(f"in method '{function}', argument {position} of type '{declared}'")
    return int(value)


def _line_style(function, position, value):
    return _int(function, position, value, "SimulationGraphicCurve::LineStyle")


def _double(function, position, value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise _type_error(function, position, "double")
    return float(value)


class ScriptApiStandIn:
    """Builds the stand-in module; `relay` receives every record to send."""

    def __init__(self, relay):
        self._relay = relay
        self._proxies = {}
        self._next_handle = 1
        self._interface = None
        self.module = types.ModuleType("_sg_script_api")
        self.module.__dict__.update(LINE_STYLES)
        self._define_functions()

    def install(self):
        sys.modules["_sg_script_api"] = self.module

    # -- objects and handles --------------------------------------------------------------

    def _new_pointer(self, type_name, target):
        pointer = Pointer(type_name, self._next_handle, target)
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

    def _unwrap(self, function, obj, type_name, declared=None):
        pointer = obj if isinstance(obj, Pointer) else getattr(obj, "this", None)
        if not isinstance(pointer, Pointer) or pointer.type_name != type_name:
            raise _type_error(function, 1, declared or f"{type_name} *")
        return pointer

    def _send(self, function, pointer, args, created=None):
        record = {"k": "api", "f": function, "o": pointer.handle if pointer else None,
                  "a": list(args)}
        if created is not None:
            record["r"] = created.handle
        self._relay(record)

    # -- the module's functions -----------------------------------------------------------

    def _define_functions(self):
        functions = {}

        def define(function):
            functions[function.__name__] = function
            return function

        for type_name in (_INTERFACE, _GRAPHIC, _CURVE):
            functions[f"{type_name}_swigregister"] = self._registrar(type_name)
        functions["delete_SimgridSimulationInterface"] = lambda obj: None
        functions["delete_SimulationGraphicCurve"] = lambda obj: None

        @define
        def SimgridSimulationInterface_instance():
            if self._interface is None:
                self._interface = self._new_pointer(_INTERFACE, None)
                self._send("SimgridSimulationInterface_instance", None, [], self._interface)
            return self._wrap(self._interface)

        for member, kinds in (("setComponentMessage", "ss"), ("setComponentRedLevel", "si"),
                              ("incComponentRedLevel", "s"), ("decComponentRedLevel", "s"),
                              ("scriptStdoutMsg", "s"), ("scriptStderrMsg", "s")):
            functions[f"{_INTERFACE}_{member}"] = self._relayed(_INTERFACE, member, kinds)

        @define
        def SimgridSimulationInterface_createGraphic(obj):
            interface = self._unwrap("SimgridSimulationInterface_createGraphic", obj, _INTERFACE)
            graphic = self._new_pointer(_GRAPHIC, _Graphic())
            self._send("SimgridSimulationInterface_createGraphic", interface, [], graphic)
            return self._wrap(graphic)

        self._define_graphic(define, functions)
        self._define_curve(define, functions)
        self.module.__dict__.update(functions)

    def _registrar(self, type_name):
        def swigregister(cls):
            self._proxies[type_name] = cls
        swigregister.__name__ = f"{type_name}_swigregister"
        return swigregister

    def _relayed(self, type_name, member, kinds, apply=None):
        """A function that checks its arguments (s text, i int, d double, l line style),
        applies the call to the local mirror and relays it."""
        function = f"{type_name}_{member}"
        converters = {"s": _text, "i": _int, "d": _double, "l": _line_style}

        def call(obj, *args):
            if len(args) != len(kinds):
                raise TypeError(f"{function} expected {len(kinds) + 1} arguments, "
                                f"got {len(args) + 1}")
            pointer = self._unwrap(function, obj, type_name)
            values = [converters[kind](function, position, value)
                      for position, (kind, value) in enumerate(zip(kinds, args), start=2)]
            result = apply(pointer.target, *values) if apply else None
            self._send(function, pointer, values)
            return result

        call.__name__ = function
        return call

    def _getter(self, type_name, member, read, const=False):
        function = f"{type_name}_{member}"
        declared = f"{type_name} const *" if const else f"{type_name} *"

        def call(obj):
            return read(self._unwrap(function, obj, type_name, declared).target)

        call.__name__ = function
        return call

    def _define_graphic(self, define, functions):
        def set_attribute(attribute):
            return lambda graphic, value: setattr(graphic, attribute, value)

        for member, attribute in (("Title", "title"), ("XText", "x_text"), ("YText", "y_text")):
            functions[f"{_GRAPHIC}_set{member}"] = self._relayed(
                _GRAPHIC, f"set{member}", "s", set_attribute(attribute))
            getter = member[0].lower() + member[1:]
            functions[f"{_GRAPHIC}_{getter}"] = self._getter(
                _GRAPHIC, getter, operator.attrgetter(attribute), const=True)

        for limit in ("MaxX", "MaxY", "MinX", "MinY"):
            functions[f"{_GRAPHIC}_set{limit}"] = self._relayed(
                _GRAPHIC, f"set{limit}", "d",
                lambda graphic, value, l=limit: graphic.limits.__setitem__(l, value))
            getter = limit[0].lower() + limit[1:]
            functions[f"{_GRAPHIC}_{getter}"] = self._getter(
                _GRAPHIC, getter, lambda graphic, l=limit: graphic.limits.get(l, 0.0))
            functions[f"{_GRAPHIC}_{getter}Set"] = self._getter(
                _GRAPHIC, f"{getter}Set", lambda graphic, l=limit: l in graphic.limits)

        functions[f"{_GRAPHIC}_curveCount"] = self._getter(
            _GRAPHIC, "curveCount", lambda graphic: len(graphic.curves), const=True)

        @define
        def SimulationGraphic_createCurve(obj):
            graphic = self._unwrap("SimulationGraphic_createCurve", obj, _GRAPHIC)
            curve = self._new_pointer(_CURVE, _Curve())
            graphic.target.curves.append(curve)
            self._send("SimulationGraphic_createCurve", graphic, [], curve)
            return self._wrap(curve)

        @define
        def SimulationGraphic_curve(obj, index):
            graphic = self._unwrap("SimulationGraphic_curve", obj, _GRAPHIC).target
            index = _int("SimulationGraphic_curve", 2, index)
            if 0 <= index < len(graphic.curves):
                return self._wrap(graphic.curves[index])
            return None

    def _define_curve(self, define, functions):
        def add_point(curve, x, y):
            curve.points.append((x, y))

        def remove_point(curve, x, y):
            kept = [point for point in curve.points if point != (x, y)]
            removed = len(kept) != len(curve.points)
            curve.points = kept
            return removed

        def set_style(curve, style):
            curve.style = style

        def set_width(curve, width):
            curve.width = width

        def set_text(curve, text):
            curve.text = text

        functions[f"{_CURVE}_addPoint"] = self._relayed(_CURVE, "addPoint", "dd", add_point)
        functions[f"{_CURVE}_removePoint"] = self._relayed(
            _CURVE, "removePoint", "dd", remove_point)
        functions[f"{_CURVE}_setStyle"] = self._relayed(_CURVE, "setStyle", "l", set_style)
        functions[f"{_CURVE}_setWidth"] = self._relayed(_CURVE, "setWidth", "i", set_width)
        functions[f"{_CURVE}_setText"] = self._relayed(_CURVE, "setText", "s", set_text)
        functions[f"{_CURVE}_text"] = self._getter(_CURVE, "text", lambda curve: curve.text)

        @define
        def SimulationGraphicCurve_setColor(*args):
            function = "SimulationGraphicCurve_setColor"
            pointer = getattr(args[0], "this", args[0]) if args else None
            if (len(args) not in (4, 5) or not isinstance(pointer, Pointer)
                    or pointer.type_name != _CURVE
                    or not all(isinstance(value, int) for value in args[1:])):
                raise NotImplementedError(_SET_COLOR_OVERLOAD_TEXT)
            rgba = [_int(function, position, value)
                    for position, value in enumerate(args[1:], start=2)]
            if all(0 <= value <= 255 for value in rgba):
                pointer.target.color = tuple(rgba + [255])[:4]
            self._send(function, pointer, rgba)
