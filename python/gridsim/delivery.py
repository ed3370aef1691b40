"""Hands the child's records to the application, inside the embedded interpreter.

Trace events go to the interceptor callbacks of the compiled-in module `_sg_interceptor`,
printed lines to sys.stdout and sys.stderr (which the tools module has routed to the output
panel), script API calls to the proxy module `sg_script_api`, and the clock of each event to
the tools module.
"""

import sys

from .protocol import TRACE_EVENTS


def _tools():
    return sys.modules.get("sgui-tools")


def output_line(line):
    _write(sys.stdout, line)


def error_line(line):
    _write(sys.stderr, line)


def _write(stream, line):
    if stream is None:
        return
    stream.write(line + "\n")
    flush = getattr(stream, "flush", None)
    if flush is not None:
        flush()


def debug_mode():
    """The debug mode the application gave the tools module for this run."""
    reader = getattr(_tools(), "debugMode", None)
    return bool(reader()) if callable(reader) else False


class Delivery:
    def __init__(self):
        self._capsule = self._interceptor = None
        reader = getattr(_tools(), "interceptor", None)
        if callable(reader):
            self._capsule = reader()
        if self._capsule is not None:
            try:
                import _sg_interceptor
                self._interceptor = _sg_interceptor
            except ImportError as error:
                error_line(f"Trace events cannot be shown: {error}")
        self._api = ApiReplay()
        self._clock = None
        self._reported = set()

    def set_clock(self, t):
        if t == self._clock:
            return
        self._clock = t
        setter = getattr(_tools(), "setSimulationTime", None)
        if callable(setter):
            setter(t)

    def deliver(self, record):
        kind = record.get("k")
        if isinstance(record.get("t"), (int, float)):
            self.set_clock(float(record["t"]))
        if kind == "trace":
            self._trace(record.get("e"), record.get("a"))
        elif kind == "out":
            output_line(str(record.get("s", "")))
        elif kind == "err":
            error_line(str(record.get("s", "")))
        elif kind == "api":
            self._api.replay(record)
        else:
            self._report_once(kind, f"Unknown record from the simulation: {record!r}")

    def _trace(self, event, args):
        if event not in TRACE_EVENTS or not isinstance(args, list) \
                or len(args) != TRACE_EVENTS[event]:
            self._report_once(event, f"Malformed trace event from the simulation: {event!r}")
            return
        if self._interceptor is None:
            return
        try:
            getattr(self._interceptor, event)(self._capsule, *args)
        except Exception as error:  # noqa: B902 - a broken callback must not end the run
            self._report_once(event, f"The trace callback {event} failed: {error!r}")

    def _report_once(self, key, line):
        if key not in self._reported:
            self._reported.add(key)
            error_line(line)


class ApiReplay:
    """Replays the child's script API calls on the application's objects. Each object the
    child created is known here under the child's handle."""

    def __init__(self):
        self._module = None
        self._unavailable = False
        self._handles = {}
        self._reported = set()

    def replay(self, record):
        if self._unavailable:
            return
        if self._module is None:
            try:
                import sg_script_api
            except Exception as error:  # noqa: B902 - the proxy may fail in any way
                self._unavailable = True
                error_line(f"The script API is not available ({error}); component messages, "
                           "red levels and graphs of this run are not shown.")
                return
            self._module = sg_script_api
        function, args = record.get("f", ""), record.get("a", [])
        try:
            if function == "SimgridSimulationInterface_instance":
                result = self._module.SimgridSimulationInterface.instance()
            else:
                member = function.split("_", 1)[1]
                result = getattr(self._handles[record.get("o")], member)(*args)
        except Exception as error:  # noqa: B902 - report and go on with the run
            if function not in self._reported:
                self._reported.add(function)
                error_line(f"The script API call {function} failed: {error!r}")
            return
        if record.get("r") is not None:
            self._handles[record["r"]] = result
