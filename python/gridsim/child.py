"""The simulation child: runs one template in a process of its own and reports everything as
records (protocol.py).

Started by the application for every run (see host.py) as
    /usr/bin/python3 -E -u gridsim_child.py --records FD --control FD --lifeline FD
        --parent PID --directory DIR --module NAME --platform PATH [--deployment PATH] [--debug]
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
    parser.add_argument("--directory", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--platform", default="")
    parser.add_argument("--deployment", default="")
    parser.add_argument("--debug", action="store_true")
    # The application has named the hosts of the platform that cannot reach each other.
    parser.add_argument("--routes-announced", action="store_true")
    return parser.parse_args(argv)


def main(argv):
    options = parse_arguments(argv)
    lifeline.guard(options.lifeline, options.parent)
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
        end["t"] = clock()
        writer.write(end)
        os._exit(0)


def _run_template(options, writer, clock):
    simgrid = quiet.import_simgrid()
    clock.engine = simgrid.Engine
    tracer = Tracer(writer, simgrid)
    tracer.install()
    ScriptApiStandIn(writer.write).install()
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
    path (the template's own modules are found there too). A module of that name that the
    child already has (a standard module named like the template) does not hide it."""
    if sys.path[:1] != [directory]:
        sys.path.insert(0, directory)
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
