"""The script API as a template sees it inside the simulation child: the proxy module
sg_script_api over the stand-in for the compiled-in module. Getters answer from the local
copy; every change goes out as a record."""

import importlib
import sys
import unittest

import fakeapp  # noqa: F401 - puts gridsim on the module search path
from gridsim.apistub import ScriptApiStandIn


def import_proxy(flat):
    """A fresh import of the proxy module that templates import, over `flat`."""
    names = ("_sg_script_api", "sg_script_api")
    saved = {name: sys.modules.pop(name, None) for name in names}
    sys.modules["_sg_script_api"] = flat
    try:
        return importlib.import_module("sg_script_api")
    finally:
        for name in names:
            sys.modules.pop(name, None)
            if saved[name] is not None:
                sys.modules[name] = saved[name]


class StandInCase(unittest.TestCase):
    def setUp(self):
        self.records = []
        self.flat = ScriptApiStandIn(self.records.append).module
        self.api = import_proxy(self.flat)
        self.interface = self.api.SimgridSimulationInterface.instance()

    def sent(self):
        """The records sent since the last call, without the kind."""
        records, self.records[:] = list(self.records), []
        return [(r["f"], r["o"], r["a"], r.get("r")) for r in records]


class Relay(StandInCase):
    def test_calls_are_relayed_with_handles_of_the_objects(self):
        self.assertIs(self.api.SimgridSimulationInterface.instance().this, self.interface.this)
        graph = self.interface.createGraphic()
        graph.setTitle("Load")
        curve = graph.createCurve()
        curve.addPoint(1, 2.5)
        self.interface.setComponentRedLevel("Alpha", 10)
        self.interface.scriptStdoutMsg("hello\n")
        self.assertEqual(self.sent(), [
            ("SimgridSimulationInterface_instance", None, [], 1),
            ("SimgridSimulationInterface_createGraphic", 1, [], 2),
            ("SimulationGraphic_setTitle", 2, ["Load"], None),
            ("SimulationGraphic_createCurve", 2, [], 3),
            ("SimulationGraphicCurve_addPoint", 3, [1.0, 2.5], None),
            ("SimgridSimulationInterface_setComponentRedLevel", 1, ["Alpha", 10], None),
            ("SimgridSimulationInterface_scriptStdoutMsg", 1, ["hello\n"], None),
        ])

    def test_getters_answer_locally_without_records(self):
        graph = self.interface.createGraphic()
        graph.setXText("time")
        graph.setMaxX(5)
        first, second = graph.createCurve(), graph.createCurve()
        second.setText("second")
        self.sent()
        self.assertEqual((graph.title(), graph.xText(), graph.yText()), ("", "time", ""))
        self.assertEqual((graph.maxX(), graph.maxXSet()), (5.0, True))
        self.assertEqual([graph.maxYSet(), graph.minXSet(), graph.minYSet()], [False] * 3)
        self.assertEqual(graph.curveCount(), 2)
        self.assertIs(graph.curve(1).this, second.this)
        self.assertEqual((first.text(), graph.curve(1).text()), ("", "second"))
        for index in (-1, 2, 5):
            self.assertIsNone(graph.curve(index))
        self.assertEqual(self.sent(), [])


class CurveOperations(StandInCase):
    def setUp(self):
        super().setUp()
        self.curve = self.interface.createGraphic().createCurve()
        self.sent()

    def test_remove_point_removes_every_exact_match(self):
        for x, y in [(1, 2), (1, 2), (3, 4), (1, 2)]:
            self.curve.addPoint(x, y)
        self.assertTrue(self.curve.removePoint(1, 2))
        self.assertFalse(self.curve.removePoint(1, 2))
        self.assertEqual(self.curve.this.target.points, [(3.0, 4.0)])
        removals = [record for record in self.sent()
                    if record[0] == "SimulationGraphicCurve_removePoint"]
        self.assertEqual(len(removals), 2, "both calls are replayed, found or not")

    def test_set_color_overloads(self):
        self.curve.setColor(10, 20, 30)
        self.assertEqual(self.curve.this.target.color, (10, 20, 30, 255))
        self.curve.setColor(300, 0, 0, 255)
        self.assertEqual(self.curve.this.target.color, (10, 20, 30, 255))
        self.assertEqual([record[2] for record in self.sent()],
                         [[10, 20, 30], [300, 0, 0, 255]])
        for args in [(1, 2), (1, 2, 3, 4, 5), (1.5, 2, 3), (1, 2, 3, 2**40)]:
            with self.subTest(args=args), self.assertRaises(NotImplementedError) as caught:
                self.curve.setColor(*args)
            self.assertEqual(str(caught.exception),
                             "Wrong number of arguments for overloaded function "
                             "'SimulationGraphicCurve_setColor'.\n"
                             "  Possible C/C++ prototypes are:\n"
                             "    setColor(int,int,int,int)\n"
                             "    setColor(int,int,int)\n")
        self.assertEqual(self.sent(), [])


class ArgumentChecks(StandInCase):
    def test_wrong_arguments_raise_as_the_compiled_module_does_and_send_nothing(self):
        graph = self.interface.createGraphic()
        curve = graph.createCurve()
        self.sent()
        cases = [
            (lambda: self.interface.setComponentRedLevel("Alpha", 2.5), TypeError,
             "in method 'SimgridSimulationInterface_setComponentRedLevel', "
             "argument 3 of type 'int'"),
            (lambda: self.interface.setComponentMessage(7, "x"), TypeError,
             "in method 'SimgridSimulationInterface_setComponentMessage', "
             "argument 2 of type 'char const *'"),
            (lambda: curve.addPoint("1", 2), TypeError,
             "in method 'SimulationGraphicCurve_addPoint', argument 2 of type 'double'"),
            (lambda: curve.setStyle(None), TypeError,
             "in method 'SimulationGraphicCurve_setStyle', "
             "argument 2 of type 'SimulationGraphicCurve::LineStyle'"),
            (lambda: curve.setWidth(2**40), OverflowError,
             "in method 'SimulationGraphicCurve_setWidth', argument 2 of type 'int'"),
            (lambda: self.flat.SimulationGraphic_title(curve), TypeError,
             "in method 'SimulationGraphic_title', argument 1 of type "
             "'SimulationGraphic const *'"),
        ]
        for call, error, message in cases:
            with self.subTest(message), self.assertRaises(error) as caught:
                call()
            self.assertEqual(str(caught.exception), message)
        self.assertEqual(self.sent(), [])

    def test_line_style_constants(self):
        names = ["solid_line", "dash_line", "dot_line", "dash_dot_line", "dash_dot_dot_line"]
        curve = self.api.SimulationGraphicCurve
        for source in (lambda name: getattr(self.flat, f"SimulationGraphicCurve__{name}"),
                       lambda name: getattr(self.api, f"SimulationGraphicCurve__{name}"),
                       lambda name: getattr(curve, name),
                       lambda name: getattr(curve, f"_{name}")):
            self.assertEqual([source(name) for name in names], [1, 2, 3, 4, 5])


if __name__ == "__main__":
    unittest.main()
