"""Proxy classes through which simulation scripts use the application.

    from sg_script_api import SimgridSimulationInterface, SimulationGraphicCurve

    api = SimgridSimulationInterface.instance()
    api.setComponentMessage("node-1", "busy")
    graph = api.createGraphic()
    graph.setTitle("Throughput")
    curve = graph.createCurve()
    curve.setStyle(SimulationGraphicCurve.dash_line)
    curve.addPoint(0.0, 1.5)

The objects belong to the application: dropping a Python reference never destroys them, and
they must not be used after the run that produced them is cleared. The members are those of
gridsim.apitable; each method calls the flat function Class_member of `_sg_script_api` with
the object first, as SWIG's proxy classes do.
"""

import _sg_script_api as _api
from gridsim import apitable


class _Proxy:
    """Base of the proxy classes: an instance holds the application's pointer as `this`."""

    def __init__(self, *args, **kwargs):
        raise AttributeError("No constructor defined")

    def __repr__(self):
        return "<%s.%s; proxy of %r >" % (self.__class__.__module__,
                                          self.__class__.__name__, self.this)

    def __eq__(self, other):
        return isinstance(other, _Proxy) and self.this == other.this

    def __ne__(self, other):
        return not self == other

    def __hash__(self):
        return hash(self.this)


def _method(class_name, member):
    function = getattr(_api, apitable.flat_name(class_name, member))

    def method(self, *args):
        return function(self, *args)

    method.__name__ = member
    method.__qualname__ = f"{class_name}.{member}"
    return method


def _proxy_class(class_name, doc, extra):
    namespace = {"__doc__": doc, "__module__": __name__, **extra}
    for member in apitable.MEMBERS[class_name]:
        namespace[member.name] = _method(class_name, member.name)
    cls = type(class_name, (_Proxy,), namespace)
    getattr(_api, apitable.flat_name(class_name, "swigregister"))(cls)
    return cls


_LINE_STYLES = {name: getattr(_api, constant) for name, constant in
                ((name, f"{apitable.CURVE}__{name}") for name in apitable.LINE_STYLES)}

SimgridSimulationInterface = _proxy_class(
    apitable.INTERFACE, "The application as a script sees it; get the one object with instance().",
    {"instance": staticmethod(_api.SimgridSimulationInterface_instance)})
SimulationGraphicCurve = _proxy_class(
    apitable.CURVE, "One curve of a result graph. setColor(r, g, b) or setColor(r, g, b, a), "
    "each component 0 to 255; setStyle takes one of the line style constants.",
    {**_LINE_STYLES, **{f"_{name}": value for name, value in _LINE_STYLES.items()}})
SimulationGraphic = _proxy_class(
    apitable.GRAPHIC, "A result graph: title, axis texts, optional fixed axis limits and curves.",
    {})

globals().update({f"{apitable.CURVE}__{name}": value for name, value in _LINE_STYLES.items()})
