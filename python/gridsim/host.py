"""Runs a template in a fresh child process and delivers what it reports, as it comes.

SimGrid cannot run twice in one process and aborts the process on several script errors, so
the application's own interpreter never runs it: every run starts
`/usr/bin/python3 -E -u gridsim_child.py ...`, reads the child's records from a pipe, its raw
standard output and error from two more, and ends when all three are closed.
"""

import os
import selectors
import signal
import subprocess
import threading

from . import protocol
from .delivery import Delivery, debug_mode, error_line, output_line

# Debian's interpreter, which has SimGrid: never the application's own executable.
PYTHON = "/usr/bin/python3"
PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHILD = os.path.join(PYTHON_DIR, "gridsim_child.py")

# How long a child may take to end after it was asked to, before it is killed.
STOP_GRACE_SECONDS = 0.5

# Set in the simulation child, where a template's main must not start another run.
IN_CHILD = False

_current_lock = threading.Lock()
_current = None  # the _Run in progress, shared by the simulation and the stopping thread


class _Run:
    """One child process and its stop request; stop() may come from any thread."""

    def __init__(self):
        self._lock = threading.Lock()
        self._process = None
        self._timer = None
        self.stop_requested = False

    def started(self, process):
        with self._lock:
            self._process = process
            if self.stop_requested:
                self._terminate()

    def stop(self):
        with self._lock:
            if self.stop_requested:
                return
            self.stop_requested = True
            if self._process is not None:
                self._terminate()

    def finished(self):
        with self._lock:
            if self._timer is not None:
                self._timer.cancel()

    def _terminate(self):
        if self._process.poll() is not None:
            return
        self._process.terminate()
        self._timer = threading.Timer(STOP_GRACE_SECONDS, self._kill)
        self._timer.daemon = True
        self._timer.start()

    def _kill(self):
        if self._process.poll() is None:
            self._process.kill()


def run_module(module, platform, deployment, debug=None):
    """Runs the template `module` (a module or its globals) on the platform and deployment
    files; returns the run's result, 0 when it went through."""
    if IN_CHILD:
        raise RuntimeError("gridsim.run cannot start a run from inside a simulation")
    namespace = module if isinstance(module, dict) else vars(module)
    script = namespace.get("__file__")
    name = namespace.get("__name__", "template")
    if not script:
        error_line(f"The template {name} has no file; it cannot be run in a simulation.")
        return protocol.RESULT_SETUP_ERROR
    if not platform or not deployment:
        error_line("A simulation needs both a platform file and a deployment file.")
        return protocol.RESULT_SETUP_ERROR
    if name == "__main__":
        name = os.path.splitext(os.path.basename(script))[0]
    if debug is None:
        debug = debug_mode()
    return run_script(os.path.abspath(script), name, platform, deployment, debug)


def run_script(script, name, platform, deployment, debug=False):
    global _current
    delivery = Delivery()
    delivery.set_clock(0.0)
    run = _Run()
    with _current_lock:
        _current = run
    try:
        return _run_child(run, delivery, script, name, platform, deployment, debug)
    finally:
        run.finished()
        with _current_lock:
            if _current is run:
                _current = None


def stop():
    """Ends the run in progress, if any: asks the child to end, kills it soon after."""
    with _current_lock:
        run = _current
    if run is not None:
        run.stop()


def _run_child(run, delivery, script, name, platform, deployment, debug):
    record_read, record_write = os.pipe()
    command = [PYTHON, "-E", "-u", CHILD, "--records", str(record_write), "--script", script,
               "--module", name, "--platform", str(platform), "--deployment", str(deployment)]
    if debug:
        command.append("--debug")
    try:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, pass_fds=(record_write,))
    except OSError as error:
        os.close(record_read)
        error_line(f"Cannot start the simulation process {PYTHON}: {error}")
        return protocol.RESULT_SETUP_ERROR
    finally:
        os.close(record_write)
    run.started(process)
    end = pumped = None
    try:
        end = _pump(run, delivery, record_read, process)
        pumped = True
    finally:
        if not pumped:
            process.kill()  # delivery itself failed: the child must not outlive the run
        os.close(record_read)
        process.stdout.close()
        process.stderr.close()
        returncode = process.wait()
    if end is not None:
        if isinstance(end.get("t"), (int, float)):
            delivery.set_clock(float(end["t"]))
        code = end.get("code")
        return code if isinstance(code, int) else protocol.RESULT_SCRIPT_ERROR
    if returncode < 0:
        number = -returncode
        if not run.stop_requested:
            error_line(f"The simulation process ended abnormally: signal {number} "
                       f"({_signal_name(number)}).")
        return 128 + number
    if not run.stop_requested:
        error_line(f"The simulation process ended with exit code {returncode} "
                   "before the run was over.")
    return returncode or protocol.RESULT_SCRIPT_ERROR


def _signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return "unknown signal"


def _pump(run, delivery, record_read, process):
    """Delivers everything the child sends until it has closed all three pipes; returns its
    end record, if it sent one. After a stop request the rest is read and dropped."""
    sources = {
        record_read: ("record", protocol.LineSplitter()),
        process.stdout.fileno(): ("out", protocol.LineSplitter()),
        process.stderr.fileno(): ("err", protocol.LineSplitter()),
    }
    end = None
    with selectors.DefaultSelector() as selector:
        for fd in sources:
            selector.register(fd, selectors.EVENT_READ)
        while sources:
            for key, _ in selector.select():
                kind, splitter = sources[key.fd]
                data = os.read(key.fd, 65536)
                lines = splitter.feed(data) if data else splitter.rest()
                if not data:
                    selector.unregister(key.fd)
                    del sources[key.fd]
                for line in lines:
                    record = protocol.decode(line) if kind == "record" else None
                    if record is not None and record["k"] == "end":
                        end = record
                    elif run.stop_requested:
                        continue
                    elif kind == "out":
                        output_line(line)
                    elif kind == "err" or record is None:
                        error_line(line)
                    else:
                        delivery.deliver(record)
    return end
