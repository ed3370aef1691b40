"""Stand-ins for the application's side of a run, for tests that run templates as the
application does: in a simulation child, delivered by gridsim.host.

FakeApplication puts three modules into sys.modules while it is active: the tools module
"sgui-tools" (interceptor capsule, simulated time, debug mode), the compiled-in interceptor
`_sg_interceptor` and the script API proxy `sg_script_api`. Everything they receive, and every
line printed to sys.stdout and sys.stderr, goes into one ordered log.
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import time
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXAMPLES = os.path.join(ROOT, "examples")
PYTHON_DIR = os.path.join(ROOT, "python")
DATA = os.path.join(HERE, "data")

# Tests run from CTest with PYTHONPATH set; this lets them run without it too.
if PYTHON_DIR not in sys.path:
    sys.path.insert(0, PYTHON_DIR)

from gridsim import host  # noqa: E402 - found through the path set above
from gridsim.protocol import TRACE_EVENTS  # noqa: E402

PLATFORM = os.path.join(EXAMPLES, "grid_platform.xml")
MASTER_WORKER_DEPLOYMENT = os.path.join(EXAMPLES, "master_worker_deployment.xml")
PING_PONG_DEPLOYMENT = os.path.join(EXAMPLES, "ping_pong_deployment.xml")

CALLBACKS = list(TRACE_EVENTS)


class _Lines:
    """A sys.stdout / sys.stderr replacement that logs each text written ("written", kind,
    text) and the complete lines (kind, line)."""

    def __init__(self, log, kind):
        self._log, self._kind, self._pending = log, kind, ""

    def write(self, text):
        self._log.append(("written", self._kind, text))
        *lines, self._pending = (self._pending + text).split("\n")
        self._log.extend((self._kind, line) for line in lines)
        return len(text)

    def flush(self):
        pass


class FakeCurve:
    def __init__(self, log):
        self._log = log
        self.points, self.text_value = [], ""
        self.color, self.style, self.width = None, 1, 1

    def addPoint(self, x, y):
        self._log.append(("api", "addPoint", (x, y)))
        self.points.append((x, y))

    def setColor(self, *rgba):
        self.color = tuple(rgba)

    def setStyle(self, style):
        self.style = style

    def setWidth(self, width):
        self.width = width

    def setText(self, text):
        self.text_value = text


class FakeGraph:
    def __init__(self, log):
        self._log = log
        self.curves, self.texts, self.limits = [], {}, {}

    def createCurve(self):
        curve = FakeCurve(self._log)
        self.curves.append(curve)
        return curve

    def __getattr__(self, member):
        # setTitle, setXText, setYText and the four limit setters.
        if member in ("setTitle", "setXText", "setYText"):
            return lambda text: self.texts.__setitem__(member[3:], text)
        if member in ("setMaxX", "setMaxY", "setMinX", "setMinY"):
            return lambda value: self.limits.__setitem__(member[3:], value)
        raise AttributeError(member)


class FakeInterface:
    def __init__(self, log):
        self._log = log
        self.graphs = []

    def createGraphic(self):
        graph = FakeGraph(self._log)
        self.graphs.append(graph)
        return graph

    def __getattr__(self, member):
        if member in ("setComponentMessage", "setComponentRedLevel", "incComponentRedLevel",
                      "decComponentRedLevel", "scriptStdoutMsg", "scriptStderrMsg"):
            return lambda *args: self._log.append(("api", member, args))
        raise AttributeError(member)


class FakeApplication:
    def __init__(self, debug=False, interceptor=True):
        self.log = []
        self.times = []
        self.timed = []        # (callback, args, simulated time when it was called)
        self.debug = debug
        self.on_trace = None   # called with (callback, args) after logging, if set
        self.interface = FakeInterface(self.log)
        self._capsule = object() if interceptor else None
        self._saved = {}

    def __enter__(self):
        tools = types.ModuleType("sgui-tools")
        tools.interceptor = lambda: self._capsule
        tools.setSimulationTime = self.times.append
        tools.debugMode = lambda: self.debug
        interceptor = types.ModuleType("_sg_interceptor")
        for name in CALLBACKS:
            setattr(interceptor, name, self._callback(name))
        api = types.ModuleType("sg_script_api")
        interface = self.interface
        api.SimgridSimulationInterface = type(
            "SimgridSimulationInterface", (), {"instance": staticmethod(lambda: interface)})
        modules = {"sgui-tools": tools, "_sg_interceptor": interceptor, "sg_script_api": api}
        for name, module in modules.items():
            self._saved[name] = sys.modules.get(name)
            sys.modules[name] = module
        self._saved_streams = sys.stdout, sys.stderr
        self._streams = {"out": _Lines(self.log, "out"), "err": _Lines(self.log, "err")}
        sys.stdout, sys.stderr = self._streams["out"], self._streams["err"]
        return self

    def __exit__(self, *exc):
        sys.stdout, sys.stderr = self._saved_streams
        for name, module in self._saved.items():
            if module is None:
                sys.modules.pop(name, None)
            else:
                sys.modules[name] = module
        return False

    def _callback(self, name):
        def callback(capsule, *args):
            assert capsule is self._capsule, "the interceptor got another capsule"
            self.log.append(("trace", name, args))
            self.timed.append((name, args, self.times[-1] if self.times else None))
            if self.on_trace is not None:
                self.on_trace(name, args)
        return callback

    # -- views of the log ------------------------------------------------------------------

    def traces(self, name=None):
        return [entry[2] if name else entry[1:] for entry in self.log
                if entry[0] == "trace" and (name is None or entry[1] == name)]

    def calls(self):
        """The trace events and script API calls, as (kind, name, args), in order."""
        return [entry for entry in self.log if entry[0] in ("trace", "api")]

    def lines(self, kind):
        return [entry[1] for entry in self.log if entry[0] == kind]

    def unfinished(self, kind):
        """The text written after the last line feed of that kind."""
        return self._streams[kind]._pending


def run_template(directory, name, platform, deployment, app=None, **options):
    """Runs a template as the application does, in a simulation child, with the fake
    application's modules in place; returns the Outcome and the fake application."""
    app = app or FakeApplication()
    with app:
        started = time.monotonic()
        outcome = host.run_template(directory, name, platform, deployment, **options)
        app.seconds = time.monotonic() - started
    return outcome, app


def start_child_ahead():
    """Starts a simulation child before its run is known, as tarvello-run does, and hands it
    to gridsim.host for the next run; returns the child's process id."""
    pipes = {name: os.pipe() for name in ("arguments", "control", "lifeline", "records",
                                          "stdout", "stderr")}
    # The child reads the first three pipes and writes the others.
    theirs = {name: pipes[name][0 if name in ("arguments", "control", "lifeline") else 1]
              for name in pipes}
    ours = {name: pipes[name][1 if name in ("arguments", "control", "lifeline") else 0]
            for name in pipes}
    command = [host.PYTHON, "-E", "-u", host.CHILD, "--records", str(theirs["records"]),
               "--control", str(theirs["control"]), "--lifeline", str(theirs["lifeline"]),
               "--parent", str(os.getpid()), "--arguments", str(theirs["arguments"])]
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=theirs["stdout"],
                             stderr=theirs["stderr"], start_new_session=True,
                             pass_fds=[theirs[name] for name in ("arguments", "control",
                                                                 "lifeline", "records")])
    for fd in theirs.values():
        os.close(fd)
    # gridsim.host reaps the child itself.
    child.returncode = 0
    host.adopt(child.pid, ours["arguments"], ours["records"], ours["control"],
               ours["lifeline"], ours["stdout"], ours["stderr"])
    return child.pid


def process_exists(pid):
    """Whether a process of that id runs (or waits to be reaped)."""
    return os.path.exists(f"/proc/{pid}")


def write_template(directory, name, body):
    """A template file made of the given actor code and the usual main."""
    path = os.path.join(directory, f"{name}.py")
    with open(path, "w") as file:
        file.write("import gridsim\n" + textwrap.dedent(body) + textwrap.dedent("""
            def main(platform, deployment):
                return gridsim.run(platform, deployment)
            """))
    return path


def write_file(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w") as file:
        file.write(textwrap.dedent(text).lstrip())
    return path


def processes_mentioning(text):
    """Command lines of the processes, this one excepted, that mention `text`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                command = file.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if text in command:
            found.append(f"{pid} {command}")
    return found


# One master on Alpha and one worker on Beta, for small fixture templates.
TWO_ACTORS = """
    <?xml version='1.0'?>
    <platform version="4.1">
        <actor host="Alpha" function="master"/>
        <actor host="Beta" function="worker"/>
    </platform>
    """


class FixtureCase(unittest.TestCase):
    """Runs fixture templates written into a temporary directory, and checks that no process
    of theirs outlives the test."""

    def setUp(self):
        directory = tempfile.TemporaryDirectory(prefix="engine-test-")
        self.addCleanup(directory.cleanup)
        self.directory = directory.name
        self.deployment = write_file(self.directory, "deployment.xml", TWO_ACTORS)
        self.addCleanup(self.assert_no_process_left)

    def assert_no_process_left(self):
        deadline = time.monotonic() + 5
        while processes_mentioning(self.directory) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(processes_mentioning(self.directory), [])

    def run_template(self, body, name="fixture", platform=PLATFORM, app=None, **options):
        write_template(self.directory, name, body)
        return run_template(self.directory, name, platform, self.deployment, app, **options)
