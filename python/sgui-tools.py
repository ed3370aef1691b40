"""Tools module of a simulation run, imported by the application as "sgui-tools".

The application calls redirect() once when it prepares the script side, then at each run
setDebugMode() and setInterceptor() before it imports the user's script, and polls
simulationTime() from the GUI thread while the run goes on. The engine side reads the
interceptor capsule through interceptor() and hands trace events to the _sg_interceptor
module with it; it moves the clock with setSimulationTime().
"""

import functools
import sys
import threading

import _sg_script_api
import sg_script_api  # registers the proxy classes before the application wraps its object

_debug_mode = False
_interceptor = None
_clock = 0.0


class _LineWriter:
    """A text stream that hands whole lines to the application."""

    def __init__(self, send):
        self._send = send
        self._buffer = ""
        self._lock = threading.Lock()

    def write(self, text):
        if not isinstance(text, str):
            raise TypeError("write() argument must be str, not %s" % type(text).__name__)
        with self._lock:
            self._buffer += text
            lines = []
            while "\n" in self._buffer:
                line, _, self._buffer = self._buffer.partition("\n")
                lines.append(line + "\n")
        for line in lines:
            self._send(line)
        return len(text)

    def flush(self):
        with self._lock:
            rest, self._buffer = self._buffer, ""
        if rest:
            self._send(rest)

    def isatty(self):
        return False

    def writable(self):
        return True

    @property
    def encoding(self):
        return "utf-8"


def redirect(api):
    """Routes print() output and tracebacks to the application's output panel."""
    sys.stdout = _LineWriter(
        functools.partial(_sg_script_api.SimgridSimulationInterface_scriptStdoutMsg, api))
    sys.stderr = _LineWriter(
        functools.partial(_sg_script_api.SimgridSimulationInterface_scriptStderrMsg, api))


def setDebugMode(on):
    global _debug_mode
    _debug_mode = bool(on)


def debugMode():
    return _debug_mode


def setInterceptor(capsule):
    """Keeps the capsule of the run's MsgInterceptor; a new run starts at time 0."""
    global _interceptor, _clock
    _interceptor = capsule
    _clock = 0.0


def interceptor():
    return _interceptor


def setSimulationTime(t):
    global _clock
    _clock = float(t)


def simulationTime():
    return _clock
