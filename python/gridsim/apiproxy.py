"""Proxy classes over `_sg_script_api`, used in the simulation child only when the
application's proxy module `sg_script_api` cannot be found on the module search path.

They follow SWIG's proxy conventions: each method calls the flat function Class_member with
the object first, and each class registers itself with Class_swigregister.
"""

import sys
import types


def build_module(flat):
    """A module named sg_script_api whose classes call the functions of `flat`."""
    module = types.ModuleType("sg_script_api")
    module._sg_script_api = flat

    def method(function_name):
        function = getattr(flat, function_name)
        return lambda self, *args: function(self, *args)

    def no_constructor(self, *args, **kwargs):
        raise AttributeError("No constructor defined")

    def proxy_class(name, members, extra=None):
        namespace = {"__init__": no_constructor, "__module__": "sg_script_api"}
        namespace.update({member: method(f"{name}_{member}") for member in members})
        namespace.update(extra or {})
        cls = type(name, (), namespace)
        getattr(flat, f"{name}_swigregister")(cls)
        setattr(module, name, cls)
        return cls

    proxy_class("SimgridSimulationInterface",
                ["setComponentMessage", "setComponentRedLevel", "incComponentRedLevel",
                 "decComponentRedLevel", "scriptStdoutMsg", "scriptStderrMsg", "createGraphic"],
                {"instance": staticmethod(flat.SimgridSimulationInterface_instance)})
    styles = {constant[len("SimulationGraphicCurve_"):]: getattr(flat, constant)
              for constant in dir(flat) if constant.startswith("SimulationGraphicCurve__")}
    proxy_class("SimulationGraphicCurve",
                ["addPoint", "removePoint", "setColor", "setStyle", "setWidth", "setText",
                 "text"], styles)
    proxy_class("SimulationGraphic",
                ["setTitle", "title", "createCurve", "curveCount", "curve", "setXText",
                 "xText", "setYText", "yText", "setMaxX", "maxX", "maxXSet", "setMaxY", "maxY",
                 "maxYSet", "setMinX", "minX", "minXSet", "setMinY", "minY", "minYSet"])
    module.SimgridSimulationInterface_instance = flat.SimgridSimulationInterface_instance
    for constant in dir(flat):
        if constant.startswith("SimulationGraphicCurve__"):
            setattr(module, constant, getattr(flat, constant))
    return module


def install(flat):
    sys.modules["sg_script_api"] = build_module(flat)
