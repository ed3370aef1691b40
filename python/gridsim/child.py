"""The simulation child: runs one template script on SimGrid and reports everything as records.

Started by the application for every run (see host.py) as
    /usr/bin/python3 -E -u gridsim_child.py --records FD --script PATH --module NAME
                     --platform PATH --deployment PATH [--debug]
It never returns: it ends with os._exit after its last record, because SimGrid may abort at
interpreter exit after a run.
"""

import argparse
import importlib.util
import io
import os
import sys

from . import protocol, quiet
from .apistub import ScriptApiStandIn
from .deployment import DeploymentError, check_deployment, read_deployment
from .platform import PlatformError, build_platform, read_platform
from .tracing import Tracer, script_traceback, trace_functions

# SimGrid options: no configuration chatter, no unit warnings from the platform parser.
_ENGINE_OPTIONS = ["--log=xbt_cfg.thres:warning", "--log=parse.thres:error"]


class RecordStream(io.TextIOBase):
    """sys.stdout or sys.stderr of the child: each complete line becomes one record."""

    def __init__(self, writer, kind, clock):
        super().__init__()
        self._writer, self._kind, self._clock = writer, kind, clock
        self._pending = ""

    @property
    def encoding(self):
        return "utf-8"

    def writable(self):
        return True

    def write(self, text):
        if not isinstance(text, str):
            raise TypeError(f"write() argument must be str, not {type(text).__name__}")
        *lines, self._pending = (self._pending + text).split("\n")
        for line in lines:
            self._emit(line)
        return len(text)

    def finish(self):
        if self._pending:
            line, self._pending = self._pending, ""
            self._emit(line)

    def _emit(self, line):
        self._writer.write(protocol.text(self._kind, line, self._clock()))


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="gridsim_child")
    parser.add_argument("--records", type=int, required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--platform", required=True)
    parser.add_argument("--deployment", required=True)
    parser.add_argument("--debug", action="store_true")
    return parser.parse_args(argv)


def main(argv):
    options = parse_arguments(argv)
    writer = protocol.RecordWriter(options.records)
    clock = _Clock()
    streams = (RecordStream(writer, "out", clock), RecordStream(writer, "err", clock))
    sys.stdout, sys.stderr = streams
    code = protocol.RESULT_SCRIPT_ERROR
    try:
        code = _run(options, writer, clock)
    except SystemExit as leave:
        code = leave.code if isinstance(leave.code, int) else protocol.RESULT_SCRIPT_ERROR
    except BaseException as error:  # noqa: B902 - the child must always end with a record
        _error_lines(writer, ["Internal error of the simulation:"] + script_traceback(error))
    finally:
        for stream in streams:
            stream.finish()
        writer.write(protocol.end(code, clock()))
        os._exit(code & 0xFF)


class _Clock:
    """The simulated time once SimGrid is loaded, 0 before."""

    def __init__(self):
        self.engine = None

    def __call__(self):
        return self.engine.clock if self.engine is not None else 0.0


def _error_lines(writer, lines):
    for line in lines:
        writer.write(protocol.text("err", line))


def _run(options, writer, clock):
    try:
        platform = read_platform(options.platform)
        deployment = read_deployment(options.deployment)
    except (PlatformError, DeploymentError) as error:
        _error_lines(writer, [str(error)])
        return protocol.RESULT_SETUP_ERROR
    _error_lines(writer, platform.warnings() + deployment.warnings)

    simgrid = quiet.import_simgrid()
    engine = simgrid.Engine([sys.argv[0]] + _ENGINE_OPTIONS)
    clock.engine = simgrid.Engine

    stand_in = ScriptApiStandIn(writer.write)
    stand_in.install()
    tracer = Tracer(writer, simgrid)
    tracer.hosts_unreachable = platform.unreachable()
    tracer.install()

    try:
        module = _import_script(options.script, options.module)
    except BaseException as error:  # noqa: B902 - whatever the script raises is its error
        _error_lines(writer, [f"Error while importing the script {options.script}:"]
                     + script_traceback(error))
        return protocol.RESULT_SCRIPT_ERROR
    if options.debug:
        trace_functions(module, tracer)

    try:
        functions = check_deployment(deployment, platform.hosts, module)
    except DeploymentError as error:
        _error_lines(writer, [str(error)])
        return protocol.RESULT_SETUP_ERROR

    hosts = build_platform(platform)
    for entry, function in zip(deployment.actors, functions):
        simgrid.Actor.create(entry.function, hosts[entry.host], function, *entry.args)
    engine.run()
    return tracer.result


def _import_script(path, name):
    """Imports the template from its file under the name it has in the application, without
    running what it keeps for `__main__`."""
    directory = os.path.dirname(os.path.abspath(path))
    if directory not in sys.path:
        sys.path.append(directory)
    module_spec = importlib.util.spec_from_file_location(name, path)
    if module_spec is None:
        raise ImportError(f"{path} is not a Python file")
    module = importlib.util.module_from_spec(module_spec)
    sys.modules[name] = module
    try:
        module_spec.loader.exec_module(module)
    except BaseException:
        del sys.modules[name]
        raise
    return module

