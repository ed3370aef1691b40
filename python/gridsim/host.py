"""Runs a template in a simulation child process and delivers what it reports, as it comes.

The application's interpreter runs none of the template's code. Every run starts
`/usr/bin/python3 -E -u gridsim_child.py ...` as the leader of a process group and session
of its own, or takes the child that the application started ahead of it, waiting for its
run's arguments (adopt); the child imports the template and calls its main (child.py). The
host reads the child's records from one pipe and its raw standard output and error from two
more, until the child has exited, whatever grandchildren still hold the pipes; then it kills
the whole group and reads what is left. A watchdog in the group kills it when the application
dies, however it dies (lifeline.py). Stop ends the group: SIGTERM, then SIGKILL after a short
grace. Pause, resume and step are one-byte commands on a control pipe (control.py).
"""

import codecs
import collections
import json
import os
import selectors
import signal
import threading

from . import lifeline, protocol
from .delivery import Delivery, debug_mode

# Debian's interpreter, which has SimGrid: never the application's own executable.
PYTHON = "/usr/bin/python3"
PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHILD = os.path.join(PYTHON_DIR, "gridsim_child.py")

# How long a child may take to end after it was asked to, before it is killed.
STOP_GRACE_SECONDS = 0.5

_current_lock = threading.Lock()
# The run in progress, or the one about to start, or the last one. Shared by the simulation
# thread and the GUI thread; guarded by _current_lock.
_current = None


# How a run ended: a status of protocol.py, main's int result (or None), whether the simulation
# failed, and the traceback of a failed import or of main's exception.
Outcome = collections.namedtuple("Outcome", ("status", "value", "failed", "traceback"),
                                 defaults=(None, False, ()))


class _Run:
    """One child process group with its control pipe. stop(), pause(), resume() and step()
    may come from any thread; the group is signalled only while the child has not been
    reaped, so that its number cannot belong to another group meanwhile."""

    def __init__(self):
        self._lock = threading.Lock()
        self.claimed = False   # run_template has taken this run
        self._process = None
        self._control = None   # write end of the control pipe
        self._exited = False
        self._timer = None
        self._holding = False  # the last command asked the child to hold (pause or step)
        self._commands = 0     # control commands sent
        self.stop_requested = False
        self.held_at = None    # simulated time at which the child holds, None when it runs

    def started(self, process, control):
        with self._lock:
            self._process, self._control = process, control
            if self._holding:
                self._command(protocol.HOLD)
            if self.stop_requested:
                self._terminate()

    def stop(self):
        with self._lock:
            if self.stop_requested:
                return
            self.stop_requested = True
            if self._process is not None and not self._exited:
                self._terminate()

    def pause(self):
        self._send(protocol.HOLD, holding=True)

    def resume(self):
        self._send(protocol.RESUME, holding=False)

    def step(self):
        self._send(protocol.STEP, holding=True)

    def held(self, record):
        """The child reports that it holds; stale reports (a command came after) are dropped."""
        with self._lock:
            if self._holding and record.get("n") == self._commands:
                self.held_at = record.get("t")

    def exited(self):
        """The child has exited (it is not reaped yet): ends what is left of its group."""
        with self._lock:
            self._exited = True
            self.held_at = None
            if self._timer is not None:
                self._timer.cancel()
            self._signal(signal.SIGKILL)
            if self._control is not None:
                os.close(self._control)
                self._control = None

    def _send(self, command, holding):
        with self._lock:
            if self._exited:
                return
            self._holding = holding
            self.held_at = None
            if self._control is not None:
                self._command(command)

    def _command(self, command):
        self._commands += 1
        try:
            os.write(self._control, command)
        except OSError:
            pass  # the child has gone; the pump sees it

    def _terminate(self):
        if self._holding:
            # A held child can do nothing before it goes: no grace.
            self._signal(signal.SIGKILL)
            return
        self._signal(signal.SIGTERM)
        self._timer = threading.Timer(STOP_GRACE_SECONDS, self._kill)
        self._timer.daemon = True
        self._timer.start()

    def _kill(self):
        with self._lock:
            if not self._exited:
                self._signal(signal.SIGKILL)

    def _signal(self, number):
        try:
            os.killpg(self._process.pid, number)
        except (ProcessLookupError, PermissionError):
            pass


def prepare():
    """Makes the run that run_template starts next, so that a stop or a pause that comes
    before the child is started is not lost."""
    global _current
    with _current_lock:
        _current = _Run()


def run_template(directory, module, platform, deployment, debug=None, log_path=None,
                 routes_announced=False):
    """Runs the template `module` of `directory` in a simulation child: main(platform,
    deployment), or main() when `deployment` is empty. Delivers what the child reports while
    it runs, keeps all of its output in `log_path` when given, and returns the Outcome. With
    `routes_announced`, the caller has told the user which hosts of `platform` cannot reach
    each other, and the child does not say it again."""
    global _current
    with _current_lock:
        if _current is None or _current.claimed:
            _current = _Run()
        run = _current
        run.claimed = True
    delivery = Delivery(log_path)
    delivery.set_clock(0.0)
    arguments = {"directory": directory, "module": module, "platform": platform,
                 "deployment": deployment or "",
                 "debug": bool(debug_mode() if debug is None else debug),
                 "routes_announced": bool(routes_announced)}
    try:
        return _run_child(run, delivery, arguments)
    finally:
        delivery.close()


def _current_run():
    with _current_lock:
        return _current


def stop():
    """Ends the run in progress, if any: asks its group to end, kills it soon after."""
    run = _current_run()
    if run is not None:
        run.stop()


def pause():
    """Holds the child of the run in progress at its next record."""
    run = _current_run()
    if run is not None:
        run.pause()


def resume():
    run = _current_run()
    if run is not None:
        run.resume()


def step():
    """Lets a held child go on to its next trace event, where it holds again."""
    run = _current_run()
    if run is not None:
        run.step()


def held_at():
    """The simulated time at which the child of the run in progress holds; None while it runs
    (also between a pause request and the moment the child holds)."""
    run = _current_run()
    return run.held_at if run is not None else None


class _Child:
    """A simulation child with the application's ends of its pipes: records, control,
    lifeline, raw standard output and error, and, for a child started ahead of its run, the
    arguments pipe on which start() sends the run's arguments."""

    def __init__(self, pid, arguments, records, control, lifeline, stdout, stderr,
                 process=None):
        self.pid = pid
        self.records, self.control, self.lifeline = records, control, lifeline
        self.stdout, self.stderr = stdout, stderr
        self._arguments = arguments
        self._process = process  # the Popen object, when this module started the child

    def start(self, run_arguments):
        """Sends the run's arguments to a child that waits for them; a child that has died
        meanwhile is seen by the pump."""
        if self._arguments is None:
            return
        data = json.dumps(run_arguments).encode("utf-8")
        try:
            while data:
                data = data[os.write(self._arguments, data):]
        except OSError:
            pass
        finally:
            os.close(self._arguments)
            self._arguments = None

    def wait(self):
        """Reaps the child; its exit code, or minus the signal that ended it."""
        if self._process is not None:
            return self._process.wait()
        while True:
            try:
                _, status = os.waitpid(self.pid, 0)
            except ChildProcessError:
                return 0  # reaped elsewhere: nothing more is known of it
            except InterruptedError:
                continue
            return os.waitstatus_to_exitcode(status)

    def discard(self):
        """Lets a child that will get no run go: closing its arguments pipe ends it."""
        if self._arguments is not None:
            os.close(self._arguments)
            self._arguments = None
        for fd in (self.records, self.control, self.stdout, self.stderr, self.lifeline):
            os.close(fd)
        self.wait()


_waiting_lock = threading.Lock()
# A child started ahead of its run (see adopt), taken by the next run; guarded by _waiting_lock.
_waiting = None


def adopt(pid, arguments, records, control, lifeline, stdout, stderr):
    """Takes a child that the application started ahead of its run, as this module starts one
    (_start_child), with the application's ends of its pipes; the next run uses it instead of
    starting its own. A child adopted earlier that no run has taken yet is let go."""
    global _waiting
    child = _Child(pid, arguments, records, control, lifeline, stdout, stderr)
    with _waiting_lock:
        previous, _waiting = _waiting, child
    if previous is not None:
        previous.discard()


def _take_waiting_child():
    global _waiting
    with _waiting_lock:
        child, _waiting = _waiting, None
    return child


def _start_child(arguments):
    """Starts a child for the run of `arguments`, given on its command line; the child, or
    the OSError."""
    # Imported here: a program whose runs take children started ahead never needs it.
    import subprocess
    control_read, control_write = os.pipe()
    lifeline_read, lifeline_write = os.pipe()
    records_read, records_write = os.pipe()
    stdout_read, stdout_write = os.pipe()
    stderr_read, stderr_write = os.pipe()
    child_ends = (control_read, lifeline_read, records_write)
    command = [PYTHON, "-E", "-u", CHILD, "--records", str(records_write),
               "--control", str(control_read), "--lifeline", str(lifeline_read),
               "--parent", str(os.getpid()), "--directory", arguments["directory"],
               "--module", arguments["module"], "--platform", arguments["platform"]]
    if arguments["deployment"]:
        command += ["--deployment", arguments["deployment"]]
    if arguments["debug"]:
        command.append("--debug")
    if arguments["routes_announced"]:
        command.append("--routes-announced")
    try:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout_write,
                                   stderr=stderr_write, pass_fds=child_ends,
                                   start_new_session=True)
    except OSError:
        for fd in (control_write, lifeline_write, records_read, stdout_read, stderr_read):
            os.close(fd)
        raise
    finally:
        for fd in child_ends + (stdout_write, stderr_write):
            os.close(fd)
    return _Child(process.pid, None, records_read, control_write, lifeline_write,
                  stdout_read, stderr_read, process)


def _run_child(run, delivery, arguments):
    child = _take_waiting_child()
    if child is None:
        try:
            child = _start_child(arguments)
        except OSError as error:
            delivery.error(f"Cannot start the simulation process {PYTHON}: {error}")
            return Outcome(protocol.FAILED, failed=True)
    # Commands come from the GUI thread, which must never wait on the child.
    os.set_blocking(child.control, False)
    run.started(child, child.control)
    child.start(arguments)
    pump = _Pump(run, delivery, child)
    try:
        pump.run()
    finally:
        run.exited()  # the group goes, also when delivering failed
        try:
            pump.close()
        finally:
            returncode = child.wait()
            os.close(child.lifeline)
            # What the run started and left outside the child's group goes with it.
            lifeline.end_marked(child.pid)
    return _outcome(run, delivery, pump.end, pump.stage, returncode)


def _outcome(run, delivery, end, stage, returncode):
    if end is not None:
        delivery.set_clock(end.get("t", 0.0))
        status = end.get("status", protocol.FAILED)
        value = end.get("value")
        return Outcome(status, value if isinstance(value, int) else None,
                       bool(end.get("failed")) or status == protocol.FAILED,
                       tuple(end.get("traceback", ())))
    if run.stop_requested:
        return Outcome(protocol.STOPPED)
    when = f" {protocol.STAGES[stage]}" if stage in protocol.STAGES else ""
    if returncode < 0:
        delivery.error(f"The simulation process ended abnormally{when}: signal {-returncode} "
                       f"({_signal_name(-returncode)}).")
    else:
        delivery.error(f"The simulation process ended with exit code {returncode}{when}, "
                       "before the run was over.")
    return Outcome(protocol.FAILED, failed=True)


def _signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return "unknown signal"


class _Pump:
    """Reads the child's three pipes and delivers what comes until the child has exited."""

    def __init__(self, run, delivery, child):
        self._run, self._delivery = run, delivery
        self._child = child
        self._records = protocol.LineSplitter()
        self._fds = {child.records: None,
                     child.stdout: _RawText("out"),
                     child.stderr: _RawText("err")}
        self.end = None
        self.stage = None

    def run(self):
        pidfd = os.pidfd_open(self._child.pid)
        try:
            with selectors.DefaultSelector() as selector:
                selector.register(pidfd, selectors.EVENT_READ)
                for fd in self._fds:
                    selector.register(fd, selectors.EVENT_READ)
                exited = False
                while not exited:
                    for key, _ in selector.select():
                        if key.fd == pidfd:
                            exited = True
                        elif not self._read(key.fd):
                            selector.unregister(key.fd)
        finally:
            os.close(pidfd)

    def close(self):
        """Reads what the pipes still hold (the group is dead by now) and closes them."""
        try:
            for fd in self._fds:
                os.set_blocking(fd, False)
                try:
                    while self._read(fd):
                        pass
                except BlockingIOError:
                    pass
            self._handle_lines(self._records.rest())
            for source in self._fds.values():
                if source is not None:
                    self._delivery.text(source.kind, source.finish(), source.stream)
        finally:
            for fd in self._fds:
                os.close(fd)

    def _read(self, fd):
        """Reads once from fd and delivers it; False at end of file."""
        data = os.read(fd, 65536)
        source = self._fds[fd]
        if source is None:
            self._handle_lines(self._records.feed(data))
        elif not self._run.stop_requested:
            self._delivery.text(source.kind, source.decode(data), source.stream)
        return bool(data)

    def _handle_lines(self, lines):
        # Texts that follow each other go to the application in one piece.
        kind, texts = None, []
        for record in protocol.decode_lines(lines):
            if record["k"] in ("out", "err") and isinstance(record.get("s"), str):
                self._delivery.set_clock(record.get("t"))
                if record["k"] != kind:
                    self._deliver_texts(kind, texts)
                    kind, texts = record["k"], []
                texts.append(record["s"])
                continue
            self._deliver_texts(kind, texts)
            kind, texts = None, []
            self._handle(record)
        self._deliver_texts(kind, texts)

    def _deliver_texts(self, kind, texts):
        if texts and not self._run.stop_requested:
            self._delivery.text(kind, "".join(texts), kind)

    def _handle(self, record):
        kind = record["k"]
        if kind == "end":
            self.end = record
        elif kind == "stage":
            self.stage = record.get("s")
        elif kind == "held":
            self._run.held(record)
        elif not self._run.stop_requested:
            self._delivery.deliver(record)


class _RawText:
    """What the child writes on its standard output or error without going through records
    (a C library, os.write): decoded as UTF-8 as it comes."""

    def __init__(self, kind):
        self.kind = kind
        self.stream = "raw " + kind  # its lines are cut apart from those of the records
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")

    def decode(self, data):
        return self._decoder.decode(data, final=not data)

    def finish(self):
        return self._decoder.decode(b"", final=True)
