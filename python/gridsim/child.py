"""The simulation child: runs one template in a process of its own and reports everything as
records (protocol.py).

Started by the application for every run (see host.py) as
    /usr/bin/python3 -E -u gridsim_child.py --records FD --control FD --lifeline FD
        --parent PID --arguments FD
It loads SimGrid and prepares its tracing, then reads the run's arguments from the arguments
pipe: one JSON object {"directory", "module", "platform", "deployment", "debug",
"routes_announced"}; a pipe closed without them ends the child quietly, having run nothing. So
a child can be started before its run is known, and be ready when it is. The same arguments
may also be given on the command line (--directory DIR --module NAME --platform PATH
[--deployment PATH] [--debug] [--routes-announced]) instead of --arguments.
It imports the template from DIR under NAME and calls its main: with the platform and the
deployment file when a deployment file is given, else without arguments. The template's
main usually calls gridsim.run, which runs the simulation here (simulation.py). Every line of
the template runs in this process, never in the application. The child ends with os._exit
after its last record, because SimGrid may abort at interpreter exit after a run.
"""

import argparse
import importlib
import importlib.machinery
import importlib.util
import inspect
import io
import json
import os
import sys

from . import lifeline, protocol, quiet, simulation
from .apistub import ScriptApiStandIn
from .control import Control
from .tracing import Tracer, script_traceback, trace_functions


class RecordStream(io.TextIOBase):
    """sys.stdout or sys.stderr of the child: what is printed goes out as text records."""

    def __init__(self, writer, kind):
        super().__init__()
        self._writer, self._kind = writer, kind

    @property
    def encoding(self):
        return "utf-8"

    def writable(self):
        return True

    def write(self, s):
        if not isinstance(s, str):
            raise TypeError(f"write() argument must be str, not {type(s).__name__}")
        self._writer.write_text(self._kind, s)
        return len(s)


class _Clock:
    """The simulated time once SimGrid is loaded, 0 before."""

    def __init__(self):
        self.engine = None

    def __call__(self):
        return self.engine.clock if self.engine is not None else 0.0


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="gridsim_child")
    parser.add_argument("--records", type=int, required=True)
    parser.add_argument("--control", type=int)
    parser.add_argument("--lifeline", type=int)
    parser.add_argument("--parent", type=int)
    # The run's arguments come on this pipe once the child is ready, instead of below.
    parser.add_argument("--arguments", type=int)
    parser.add_argument("--directory")
    parser.add_argument("--module")
    parser.add_argument("--platform", default="")
    parser.add_argument("--deployment", default="")
    parser.add_argument("--debug", action="store_true")
    # The application has named the hosts of the platform that cannot reach each other.
    parser.add_argument("--routes-announced", action="store_true")
    options = parser.parse_args(argv)
    if (options.arguments is None) == (options.module is None):
        parser.error("give either --arguments or --directory and --module")
    if options.module is not None and options.directory is None:
        parser.error("--module goes with --directory")
    return options


def read_run_arguments(fd, options):
    """Reads the run's arguments from the pipe `fd` into `options`; False when the pipe was
    closed without them (the application had no run for this child)."""
    chunks = []
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(fd)
    if not chunks:
        return False
    values = json.loads(b"".join(chunks).decode("utf-8"))
    options.directory = str(values["directory"])
    options.module = str(values["module"])
    options.platform = str(values.get("platform") or "")
    options.deployment = str(values.get("deployment") or "")
    options.debug = bool(values.get("debug"))
    options.routes_announced = bool(values.get("routes_announced"))
    return True


def main(argv):
    options = parse_arguments(argv)
    lifeline.guard(options.lifeline, options.parent)
    lifeline.mark_descendants()
    clock = _Clock()
    control = Control(options.control, clock)
    writer = protocol.RecordWriter(options.records, clock, control.checkpoint)
    sys.stdout, sys.stderr = RecordStream(writer, "out"), RecordStream(writer, "err")
    end = protocol.end(protocol.FAILED)
    try:
        end = _run_template(options, writer, clock)
    except BaseException as error:  # noqa: B902 - the child must always end with a record
        writer.error_lines(["Internal error of the simulation:"] + script_traceback(error))
    finally:
        if end is not None:
            end["t"] = clock()
            writer.write(end)
        os._exit(0)


def _run_template(options, writer, clock):
    """Runs the run; its end record, or None when the child got no run."""
    simgrid = quiet.import_simgrid()
    clock.engine = simgrid.Engine
    tracer = Tracer(writer, simgrid)
    tracer.install()
    ScriptApiStandIn(writer.write).install()
    if options.arguments is not None and not read_run_arguments(options.arguments, options):
        return None
    simulation.current = simulation.Simulation(
        writer, tracer, simgrid, options.platform if options.routes_announced else "")

    writer.write(protocol.stage("import"))
    try:
        module = _import_template(options.directory, options.module)
    except BaseException as error:  # noqa: B902 - whatever the template raises is its error
        return protocol.end(protocol.IMPORT_FAILED, traceback=script_traceback(error))
    main_function = getattr(module, "main", None)
    if not callable(main_function):
        return protocol.end(protocol.NO_MAIN)
    if options.debug:
        trace_functions(module, tracer)

    arguments = (options.platform, options.deployment) if options.deployment else ()
    if not arguments and _needs_arguments(main_function):
        writer.error_lines([
            f"The template {options.module} needs a deployment file: its main function takes "
            "the platform file and the deployment file. Choose a deployment file for it in "
            "the Run dialog."])
        return protocol.end(protocol.FAILED)

    writer.write(protocol.stage("main"))
    try:
        result = main_function(*arguments)
    except BaseException as error:  # noqa: B902 - SystemExit included: main raised
        return protocol.end(protocol.RAISED, failed=simulation.current.failed,
                            traceback=script_traceback(error))
    value = int(result) if isinstance(result, int) else None
    return protocol.end(protocol.RETURNED, value, simulation.current.failed)


def _needs_arguments(function):
    try:
        inspect.signature(function).bind()
    except TypeError:
        return True
    except ValueError:  # no signature to read: let the call tell
        pass
    return False


def _import_template(directory, name):
    """Imports the template `name` from `directory`, which goes first on the module search
    path (the template's own modules are found there too), then the folders of the user's
    PYTHONPATH: the child starts Python with -E, free of the rest of the environment, but a
    template may import modules of the user's own. A module of that name that the child
    already has (a standard module named like the template) does not hide it."""
    if sys.path[:1] != [directory]:
        sys.path.insert(0, directory)
    user_paths = [path for path in os.environ.get("PYTHONPATH", "").split(os.pathsep)
                  if path and path not in sys.path]
    sys.path[1:1] = user_paths
    found = importlib.machinery.PathFinder.find_spec(name, [directory])
    if found is None:
        return importlib.import_module(name)
    module = importlib.util.module_from_spec(found)
    sys.modules[name] = module
    try:
        found.loader.exec_module(module)
    except BaseException:
        del sys.modules[name]
        raise
    return module
