"""Tools module of a simulation run, imported by the application as "sgui-tools".

The application calls redirect() once when it prepares the script side (and adoptChild() when
it started a simulation child ahead of its first run), then at each run
prepareRun(), setDebugMode(), setInterceptor() and runTemplate(), which runs the template in a
simulation child process (gridsim.host) and returns how the run ended. From the GUI thread it
polls simulationTime() and heldAt() while the run goes on, and calls stop(), pause(),
resume() and step(). The engine side reads the interceptor capsule through interceptor() and
hands trace events to the _sg_interceptor module with it; it moves the clock with
setSimulationTime().
"""

import functools
import sys

import _sg_script_api
import sg_script_api  # registers the proxy classes before the application wraps its object
from gridsim import host

_debug_mode = False
_interceptor = None
_clock = 0.0


class _TextWriter:
    """A text stream that hands what is written to the application as it comes; the
    application assembles the lines."""

    def __init__(self, send):
        self._send = send

    def write(self, text):
        if not isinstance(text, str):
            raise TypeError("write() argument must be str, not %s" % type(text).__name__)
        if text:
            self._send(text)
        return len(text)

    def flush(self):
        pass

    def isatty(self):
        return False

    def writable(self):
        return True

    @property
    def encoding(self):
        return "utf-8"


def redirect(api):
    """Routes printed text and tracebacks to the application's output panel."""
    sys.stdout = _TextWriter(
        functools.partial(_sg_script_api.SimgridSimulationInterface_scriptStdoutMsg, api))
    sys.stderr = _TextWriter(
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


def prepareRun():
    """Called when a run is started, before its thread runs: from now on the clock, stop(),
    pause() and heldAt() are about the new run."""
    global _clock
    _clock = 0.0
    host.prepare()


def adoptChild(pid, arguments, records, control, lifeline, stdout, stderr):
    """Takes the simulation child that the application started ahead of its next run, with
    the application's ends of the child's pipes (see gridsim.host.adopt)."""
    host.adopt(pid, arguments, records, control, lifeline, stdout, stderr)


def interceptor():
    return _interceptor


def setSimulationTime(t):
    global _clock
    _clock = float(t)


def simulationTime():
    return _clock


def runTemplate(directory, module, platform, deployment, log_path):
    """Runs the template `module` of `directory` and returns (status, main's int result or
    None, whether the simulation failed, traceback lines); see gridsim.host.Outcome."""
    # The application names the hosts that cannot reach each other when it writes the
    # platform, before the run.
    outcome = host.run_template(directory, module, platform, deployment, _debug_mode,
                                log_path or None, routes_announced=True)
    return (outcome.status, outcome.value, outcome.failed, list(outcome.traceback))


def stop():
    host.stop()


def pause():
    host.pause()


def resume():
    host.resume()


def step():
    host.step()


def heldAt():
    """The simulated time at which the paused run holds, or None while it runs."""
    return host.held_at()
