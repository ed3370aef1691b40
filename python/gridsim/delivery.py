"""Hands the child's records to the application, inside the embedded interpreter.

Trace events go to the interceptor callbacks of the compiled-in module `_sg_interceptor`,
printed text to sys.stdout and sys.stderr (which the tools module has routed to the output
panel), script API calls to the proxy module `sg_script_api`, and the clock of each event to
the tools module. Text goes on as it comes, without waiting for line ends, but no line
longer than LINE_LIMIT characters reaches the application whole; the log file of the run, if
any, keeps everything.
"""

import sys

from .protocol import TRACE_EVENTS, LongLineCutter

# Characters of one line that the application is shown; the rest is counted.
LINE_LIMIT = 10000


def _tools():
    return sys.modules.get("sgui-tools")


def debug_mode():
    """The debug mode the application gave the tools module for this run."""
    reader = getattr(_tools(), "debugMode", None)
    return bool(reader()) if callable(reader) else False


class Delivery:
    def __init__(self, log_path=None):
        self._capsule = self._interceptor = None
        self._log = None
        # Kind and cutter by stream: each source of text keeps its own unfinished line.
        self._cutters = {}
        if log_path:
            try:
                self._log = open(log_path, "wb")
            except OSError as error:
                self.error(f"The output of this run cannot be kept in {log_path}: "
                           f"{error.strerror or error}.")
        reader = getattr(_tools(), "interceptor", None)
        if callable(reader):
            self._capsule = reader()
        if self._capsule is not None:
            try:
                import _sg_interceptor
                self._interceptor = _sg_interceptor
            except ImportError as error:
                self.error(f"Trace events cannot be shown: {error}")
        self._api = ApiReplay(self.error)
        self._clock = None
        self._reported = set()
        # Looked up once: a busy run delivers thousands of events.
        self._set_time = getattr(_tools(), "setSimulationTime", None)
        self._set_event_clock = getattr(self._interceptor, "setClock", None)
        self._callbacks = {}  # trace event -> the interceptor's callback

    def close(self):
        for kind, cutter in self._cutters.values():
            self._write(kind, cutter.finish())
        if self._log is not None:
            self._log.close()

    def set_clock(self, t):
        if t == self._clock or not isinstance(t, (int, float)):
            return
        self._clock = t
        if callable(self._set_time):
            self._set_time(float(t))
        # The application reads the clock of each event without the interpreter.
        if callable(self._set_event_clock):
            self._set_event_clock(self._capsule, float(t))

    def text(self, kind, s, stream):
        """Text of kind "out" or "err" from one of the child's streams."""
        if not s:
            return
        if self._log is not None:
            self._log.write(s.encode("utf-8", "replace"))
        if stream not in self._cutters:
            self._cutters[stream] = (kind, LongLineCutter(LINE_LIMIT))
        self._write(kind, self._cutters[stream][1].feed(s))

    def error(self, line):
        """An error line of the application's own."""
        self.text("err", line + "\n", "host")

    def deliver(self, record):
        kind = record.get("k")
        self.set_clock(record.get("t"))
        if kind == "trace":
            self._trace(record.get("e"), record.get("a"))
        elif kind == "api":
            self._api.replay(record)
        else:
            self._report_once(kind, f"Unknown record from the simulation: {record!r}")

    @staticmethod
    def _write(kind, s):
        stream = sys.stdout if kind == "out" else sys.stderr
        if not s or stream is None:
            return
        stream.write(s)
        flush = getattr(stream, "flush", None)
        if flush is not None:
            flush()

    def _trace(self, event, args):
        if event not in TRACE_EVENTS or not isinstance(args, list) \
                or len(args) != TRACE_EVENTS[event]:
            self._report_once(event, f"Malformed trace event from the simulation: {event!r}")
            return
        if self._interceptor is None:
            return
        try:
            callback = self._callbacks.get(event)
            if callback is None:
                callback = self._callbacks[event] = getattr(self._interceptor, event)
            callback(self._capsule, *args)
        except Exception as error:  # noqa: B902 - a broken callback must not end the run
            self._report_once(event, f"The trace callback {event} failed: {error!r}")

    def _report_once(self, key, line):
        if key not in self._reported:
            self._reported.add(key)
            self.error(line)


class ApiReplay:
    """Replays the child's script API calls on the application's objects. Each object the
    child created is known here under the child's handle."""

    def __init__(self, report):
        self._report = report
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
                self._report(f"The script API is not available ({error}); component "
                             "messages, red levels and graphs of this run are not shown.")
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
                self._report(f"The script API call {function} failed: {error!r}")
            return
        if record.get("r") is not None:
            self._handles[record["r"]] = result
