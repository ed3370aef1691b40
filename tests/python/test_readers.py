"""The platform and deployment readers, and the platform as SimGrid builds it from them."""

import json
import os
import subprocess
import tempfile
import unittest

import fakeapp
from fakeapp import write_file
from gridsim.deployment import (ActorSpec, DeploymentError, check_deployment,
                                read_deployment)
from gridsim.platform import PlatformError, read_platform

HEADER = """<?xml version='1.0'?>
<!DOCTYPE platform_description SYSTEM "surfxml.dtd">
<platform_description version="1">
"""


def platform_text(*elements):
    return HEADER + "\n".join(elements) + "\n</platform_description>"


# Two hosts joined twice: the generator lists a route per path, so A -> B comes twice.
TWO_PATHS = platform_text(
    '<cpu name="A" power="1e+09"/>', '<cpu name="B" power="2e+09"/>',
    '<network_link name="L1" bandwidth="1e+06" latency="0.001"/>',
    '<network_link name="L2" bandwidth="2e+06" latency="0.002"/>',
    '<network_link name="loopback" bandwidth="498000000" latency="1.5e-05"/>',
    '<route src="A" dst="A"><route_element name="loopback"/></route>',
    '<route src="B" dst="B"><route_element name="loopback"/></route>',
    '<route src="A" dst="B"><route_element name="L1"/></route>',
    '<route src="A" dst="B"><route_element name="L2"/></route>',
    '<route src="B" dst="A"><route_element name="L2"/></route>',
    '<route src="B" dst="A"><route_element name="L1"/></route>')


def simgrid_view(path):
    """What SimGrid knows after gridsim built the platform file (in a child process)."""
    command = ["/usr/bin/python3", os.path.join(fakeapp.DATA, "dump_platform.py"), path]
    environment = dict(os.environ, PYTHONPATH=fakeapp.PYTHON_DIR)
    done = subprocess.run(command, capture_output=True, text=True, env=environment, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"building {path} failed:\n{done.stderr}")
    return json.loads(done.stdout)


class TemporaryFiles(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory(prefix="engine-test-")
        self.addCleanup(directory.cleanup)
        self.directory = directory.name


class PlatformReader(TemporaryFiles):
    EXPECTED_ROUTES = {
        ("Alpha", "Alpha"): ["loopback"], ("Beta", "Beta"): ["loopback"],
        ("Gamma", "Gamma"): ["loopback"],
        ("Alpha", "Beta"): ["LA", "Backbone", "LB"], ("Alpha", "Gamma"): ["LA", "Backbone", "LC"],
        ("Beta", "Alpha"): ["LB", "Backbone", "LA"], ("Beta", "Gamma"): ["LB", "Backbone", "LC"],
        ("Gamma", "Alpha"): ["LC", "Backbone", "LA"], ("Gamma", "Beta"): ["LC", "Backbone", "LB"],
    }

    def test_example_platform_is_read_completely(self):
        platform = read_platform(fakeapp.PLATFORM)
        self.assertEqual(platform.hosts, {"Alpha": 1e9, "Beta": 5e8, "Gamma": 2e9})
        self.assertEqual(platform.links, {
            "LA": (1.25e7, 1e-4), "LB": (1.25e7, 1e-4), "LC": (2.5e7, 2e-4),
            "Backbone": (1.25e8, 5e-4), "loopback": (498000000, 1.5e-5)})
        self.assertEqual(platform.routes, self.EXPECTED_ROUTES)
        self.assertEqual((platform.duplicated, platform.warnings()), ([], []))

    def test_example_platform_as_simgrid_builds_it(self):
        view = simgrid_view(fakeapp.PLATFORM)
        self.assertEqual(view["hosts"], {"Alpha": 1e9, "Beta": 5e8, "Gamma": 2e9})
        declared = {name: tuple(values) for name, values in view["links"].items()
                    if not name.startswith("__")}
        self.assertEqual(declared, read_platform(fakeapp.PLATFORM).links)
        self.assertEqual(view["routes"], {f"{src} -> {dst}": links
                                          for (src, dst), links in self.EXPECTED_ROUTES.items()})

    def test_first_of_duplicated_routes_is_kept_and_reported_once(self):
        path = write_file(self.directory, "two_paths.xml", TWO_PATHS)
        platform = read_platform(path)
        self.assertEqual(platform.routes[("A", "B")], ["L1"])
        self.assertEqual(platform.routes[("B", "A")], ["L2"])
        self.assertEqual(platform.warnings(), [
            "Warning: the platform lists several routes for A -> B, B -> A; "
            "the first route listed is used."])
        # SimGrid aborts on a second route for a pair; built from the reader it does not.
        self.assertEqual(simgrid_view(path)["routes"]["A -> B"], ["L1"])

    def test_pairs_without_route_fall_back_to_the_reverse_or_to_nothing(self):
        path = write_file(self.directory, "chain.xml", platform_text(
            '<cpu name="A" power="1"/>', '<cpu name="B" power="1"/>', '<cpu name="C" power="1"/>',
            '<network_link name="L1" bandwidth="1" latency="0"/>',
            '<network_link name="L2" bandwidth="1" latency="0"/>',
            '<route src="A" dst="A"><route_element name="L1"/></route>',
            '<route src="A" dst="B"><route_element name="L1"/><route_element name="L2"/></route>'))
        platform = read_platform(path)
        self.assertEqual(platform.fallback_routes(), {
            ("A", "C"): None, ("B", "A"): ["L2", "L1"], ("B", "B"): None, ("B", "C"): None,
            ("C", "A"): None, ("C", "B"): None, ("C", "C"): None})
        self.assertEqual(platform.warnings(), [
            "Warning: no route from B to A; the route from A to B is used in reverse.",
            "Warning: no route between A and C; a communication between them will fail.",
            "Warning: no route between B and itself, C; "
            "a communication between them will fail.",
            "Warning: no route between C and itself; a communication between them will fail."])
        routes = simgrid_view(path)["routes"]
        self.assertEqual(routes["B -> A"], ["L2", "L1"])
        self.assertEqual(routes["A -> C"], ["(no route)"])

    def test_unusable_platforms_are_refused_naming_the_culprit(self):
        cases = [
            ("not XML", HEADER + "<cpu name='A'", "Cannot read the platform file"),
            ("other root", "<platform version='4.1'/>", "its root element is <platform>"),
            ("host twice", platform_text('<cpu name="A" power="1"/>', '<cpu name="A" power="2"/>'),
             "two grid nodes are named A; each grid node needs a name of its own"),
            ("link twice", platform_text(
                '<network_link name="L" bandwidth="1" latency="0"/>',
                '<network_link name="L" bandwidth="2" latency="0"/>'),
             "two links are named L; each link needs a name of its own"),
            ("power zero", platform_text('<cpu name="A" power="0"/>'),
             "the grid node A has a power of 0.0"),
            ("power not a number", platform_text('<cpu name="A" power="fast"/>'),
             "the grid node A has no usable power ('fast')"),
            ("power NaN", platform_text('<cpu name="A" power="nan"/>'),
             "the grid node A has no usable power ('nan')"),
            ("infinite bandwidth", platform_text(
                '<network_link name="L" bandwidth="1e400" latency="0"/>'),
             "the link L has no usable bandwidth ('1e400')"),
            ("negative latency", platform_text(
                '<network_link name="L" bandwidth="1" latency="-1"/>'), "negative latency"),
            ("unknown link", platform_text(
                '<cpu name="A" power="1"/>',
                '<route src="A" dst="A"><route_element name="L9"/></route>'),
             "crosses 'L9', which is not a link"),
            ("unknown host", platform_text(
                '<cpu name="A" power="1"/>', '<route src="A" dst="Z"></route>'),
             "names 'Z', which is not a grid node"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                path = write_file(self.directory, "bad.xml", text)
                with self.assertRaises(PlatformError) as caught:
                    read_platform(path)
                self.assertIn(message, str(caught.exception))


class DeploymentReader(TemporaryFiles):
    def test_actor_and_process_forms_give_the_same_actors(self):
        actors = [ActorSpec("Alpha", "master", ["12", "Beta"], 3),
                  ActorSpec("Beta", "worker", [], 6)]
        cases = {
            "actor": """
                <?xml version='1.0'?>
                <platform version="4.1">
                    <actor host="Alpha" function="master">
                        <argument value="12"/><argument value="Beta"/>
                    </actor>
                    <actor host="Beta" function="worker"/>
                </platform>""",
            "process": """
                <?xml version='1.0'?>
                <platform_description version="1">
                    <process host="Alpha" function="master">
                        <argument value="12"/><argument value="Beta"/>
                    </process>
                    <process host="Beta" function="worker"></process>
                </platform_description>""",
        }
        for label, text in cases.items():
            with self.subTest(label):
                deployment = read_deployment(write_file(self.directory, "d.xml", text))
                self.assertEqual(deployment.actors, actors)
                self.assertEqual(deployment.warnings, [])

    def test_attributes_without_effect_are_reported(self):
        deployment = read_deployment(write_file(self.directory, "d.xml", """
            <platform version="4.1">
                <actor host="A" function="f" start_time="3" kill_time="9"/>
            </platform>"""))
        self.assertEqual(deployment.warnings,
                         ["Warning: the deployment attributes kill_time, start_time are ignored."])

    def test_unusable_deployments_are_refused_naming_the_line(self):
        template = {"__name__": "template", "master": lambda: None, "not_a_function": 3}
        hosts = {"Alpha": 1.0}
        cases = [
            ("no function", '<platform>\n<actor host="Alpha"/></platform>',
             "d.xml, line 2: an <actor> element lacks its host or its function."),
            ("unknown host", '<platform>\n\n<actor host="Omega" function="master"/></platform>',
             "d.xml, line 3: the actor master is placed on Omega, which is not a grid node "
             "of the network."),
            ("unknown function", '<platform><actor host="Alpha" function="gone"/></platform>',
             "d.xml, line 1: the actor function gone is not defined by the template template."),
            ("not callable",
             '<platform><actor host="Alpha" function="master"/>\n'
             '<actor host="Alpha" function="not_a_function"/></platform>',
             "d.xml, line 2: the actor function not_a_function is not defined"),
            ("not XML", '<platform><actor host="Alpha" function="master"></platform>',
             "Cannot read the deployment file"),
            ("missing file", None, "Cannot read the deployment file"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                path = (write_file(self.directory, "d.xml", text) if text is not None
                        else os.path.join(self.directory, "missing.xml"))
                with self.assertRaises(DeploymentError) as caught:
                    check_deployment(read_deployment(path), hosts, template)
                self.assertIn(message, str(caught.exception))



class TaskNames(unittest.TestCase):
    def test_messages_show_as_their_values_names_or_types(self):
        from gridsim.tracing import task_name

        class Named:
            name = "Task 7"

        cases = [
            ("Task 1", "Task 1"),
            (42, "42"),
            (("task", 3, 5e7), "('task', 3, 50000000.0)"),
            ([1, None, True], "[1, None, True]"),
            ("x" * 80, "x" * 57 + "..."),
            (tuple(range(40)), str(tuple(range(40)))[:57] + "..."),
            (Named(), "Task 7"),
            (("nested", ("tuple",)), "tuple"),
            ({"a": 1}, "dict"),
        ]
        for payload, shown in cases:
            with self.subTest(payload=payload):
                self.assertEqual(task_name(payload), shown)


if __name__ == "__main__":
    unittest.main()
