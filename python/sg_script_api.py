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
they must not be used after the run that produced them is cleared.
"""

import _sg_script_api as _api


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


class SimgridSimulationInterface(_Proxy):
    """The application as a script sees it; get the one object with instance()."""

    @staticmethod
    def instance():
        return _api.SimgridSimulationInterface_instance()

    def setComponentMessage(self, name, message):
        return _api.SimgridSimulationInterface_setComponentMessage(self, name, message)

    def setComponentRedLevel(self, name, level):
        return _api.SimgridSimulationInterface_setComponentRedLevel(self, name, level)

    def incComponentRedLevel(self, name):
        return _api.SimgridSimulationInterface_incComponentRedLevel(self, name)

    def decComponentRedLevel(self, name):
        return _api.SimgridSimulationInterface_decComponentRedLevel(self, name)

    def scriptStdoutMsg(self, msg):
        return _api.SimgridSimulationInterface_scriptStdoutMsg(self, msg)

    def scriptStderrMsg(self, msg):
        return _api.SimgridSimulationInterface_scriptStderrMsg(self, msg)

    def createGraphic(self):
        return _api.SimgridSimulationInterface_createGraphic(self)


class SimulationGraphicCurve(_Proxy):
    """One curve of a result graph."""

    _solid_line = _api.SimulationGraphicCurve__solid_line
    _dash_line = _api.SimulationGraphicCurve__dash_line
    _dot_line = _api.SimulationGraphicCurve__dot_line
    _dash_dot_line = _api.SimulationGraphicCurve__dash_dot_line
    _dash_dot_dot_line = _api.SimulationGraphicCurve__dash_dot_dot_line
    solid_line = _solid_line
    dash_line = _dash_line
    dot_line = _dot_line
    dash_dot_line = _dash_dot_line
    dash_dot_dot_line = _dash_dot_dot_line

    def addPoint(self, x, y):
        return _api.SimulationGraphicCurve_addPoint(self, x, y)

    def removePoint(self, x, y):
        return _api.SimulationGraphicCurve_removePoint(self, x, y)

    def setColor(self, *args):
        """setColor(r, g, b) or setColor(r, g, b, a), each component 0 to 255."""
        return _api.SimulationGraphicCurve_setColor(self, *args)

    def setStyle(self, style):
        return _api.SimulationGraphicCurve_setStyle(self, style)

    def setWidth(self, width):
        return _api.SimulationGraphicCurve_setWidth(self, width)

    def setText(self, text):
        return _api.SimulationGraphicCurve_setText(self, text)

    def text(self):
        return _api.SimulationGraphicCurve_text(self)


class SimulationGraphic(_Proxy):
    """A result graph: title, axis texts, optional fixed axis limits and curves."""

    def setTitle(self, title):
        return _api.SimulationGraphic_setTitle(self, title)

    def title(self):
        return _api.SimulationGraphic_title(self)

    def createCurve(self):
        return _api.SimulationGraphic_createCurve(self)

    def curveCount(self):
        return _api.SimulationGraphic_curveCount(self)

    def curve(self, index):
        return _api.SimulationGraphic_curve(self, index)

    def setXText(self, text):
        return _api.SimulationGraphic_setXText(self, text)

    def xText(self):
        return _api.SimulationGraphic_xText(self)

    def setYText(self, text):
        return _api.SimulationGraphic_setYText(self, text)

    def yText(self):
        return _api.SimulationGraphic_yText(self)

    def setMaxX(self, value):
        return _api.SimulationGraphic_setMaxX(self, value)

    def maxX(self):
        return _api.SimulationGraphic_maxX(self)

    def maxXSet(self):
        return _api.SimulationGraphic_maxXSet(self)

    def setMaxY(self, value):
        return _api.SimulationGraphic_setMaxY(self, value)

    def maxY(self):
        return _api.SimulationGraphic_maxY(self)

    def maxYSet(self):
        return _api.SimulationGraphic_maxYSet(self)

    def setMinX(self, value):
        return _api.SimulationGraphic_setMinX(self, value)

    def minX(self):
        return _api.SimulationGraphic_minX(self)

    def minXSet(self):
        return _api.SimulationGraphic_minXSet(self)

    def setMinY(self, value):
        return _api.SimulationGraphic_setMinY(self, value)

    def minY(self):
        return _api.SimulationGraphic_minY(self)

    def minYSet(self):
        return _api.SimulationGraphic_minYSet(self)


_api.SimgridSimulationInterface_swigregister(SimgridSimulationInterface)
_api.SimulationGraphicCurve_swigregister(SimulationGraphicCurve)
_api.SimulationGraphic_swigregister(SimulationGraphic)

SimulationGraphicCurve__solid_line = _api.SimulationGraphicCurve__solid_line
SimulationGraphicCurve__dash_line = _api.SimulationGraphicCurve__dash_line
SimulationGraphicCurve__dot_line = _api.SimulationGraphicCurve__dot_line
SimulationGraphicCurve__dash_dot_line = _api.SimulationGraphicCurve__dash_dot_line
SimulationGraphicCurve__dash_dot_dot_line = _api.SimulationGraphicCurve__dash_dot_dot_line
