"""Trace records for a script that uses SimGrid as usual, without touching the script.

Before the script is imported, the SimGrid calls that matter are replaced by wrappers: the
script's own `from simgrid import this_actor, Mailbox, Actor` then gets the wrappers. Every actor
function runs inside a guard that reports its start and end and turns an uncaught exception into
error lines and the end of the run, where SimGrid itself would abort the process.
"""

import collections
import functools
import inspect
import os
import sys
import traceback

from . import protocol

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


def task_name(payload):
    """How a message shows in the trace: plain values (also tuples and lists of them) as
    themselves, shortened to 60 characters, objects by their name attribute when they have
    one, otherwise by their type."""
    plain = (str, int, float, bool, type(None))
    if isinstance(payload, plain) or (isinstance(payload, (tuple, list))
                                      and all(isinstance(item, plain) for item in payload)):
        text = str(payload)
        return text if len(text) <= 60 else text[:57] + "..."
    name = getattr(payload, "name", None)
    if isinstance(name, str):
        return name
    return type(payload).__name__


class Tracer:
    def __init__(self, writer, simgrid):
        self._writer = writer
        self._simgrid = simgrid
        self._channels = {}
        self._transfers = Transfers(self, simgrid)
        self.result = protocol.RESULT_OK   # first failure of the run, or OK
        self.hosts_unreachable = False        # some hosts are joined by no route at all

    # -- records --------------------------------------------------------------------------

    def clock(self):
        return self._simgrid.Engine.clock

    def emit(self, event, *args):
        self._writer.write(protocol.trace(event, args, self.clock()))

    def write(self, record):
        self._writer.write(record)

    def in_actor(self):
        return self._simgrid.this_actor.get_pid() != 0

    def whoami(self):
        """(host name, actor name, pid) of the running actor."""
        this_actor = self._simgrid.this_actor
        return (this_actor.get_host().name, self._simgrid.Actor.self().name,
                this_actor.get_pid())

    def channel(self, mailbox_name):
        """A small number per mailbox, in the order the mailboxes are first used."""
        return self._channels.setdefault(mailbox_name, len(self._channels))

    # -- wrappers ------------------------------------------------------------------------

    def install(self):
        simgrid = self._simgrid
        this_actor, Mailbox, Actor = simgrid.this_actor, simgrid.Mailbox, simgrid.Actor
        tracer = self

        execute = this_actor.execute

        def traced_execute(flops, priority=1.0):
            host, name, pid = tracer.whoami()
            task = f"{flops:g} flops"
            tracer.emit("taskExecuteStart", host, name, pid, task)
            tracer.until_executed(lambda: execute(flops, priority),
                                  lambda code: tracer.emit("taskExecuteFinish", host, name, pid, task, code))

        this_actor.execute = traced_execute

        Mailbox.put = self._transfers.traced_put(Mailbox.put)
        Mailbox.put_async = self._transfers.traced_put(Mailbox.put_async)
        Mailbox.put_init = self._transfers.traced_put(Mailbox.put_init, posted_at_start=True)
        self._transfers.install_receiving()
        self._install_executions()

        create = Actor.create

        def traced_create(name, host, function, *args):
            function_name = getattr(function, "__name__", type(function).__name__)
            creator = this_actor.get_host().name if tracer.in_actor() else host.name
            tracer.emit("processCreate", creator, function_name, host.name)
            return create(name, host, tracer.guard(function, function_name), *args)

        Actor.create = staticmethod(traced_create)

        suspend, resume = Actor.suspend, Actor.resume

        def traced_suspend(actor):
            tracer.emit("processSuspend", actor.host.name, actor.name, actor.pid)
            suspend(actor)

        def traced_resume(actor):
            tracer.emit("processResume", actor.host.name, actor.name, actor.pid)
            resume(actor)

        Actor.suspend, Actor.resume = traced_suspend, traced_resume

        suspend_self = this_actor.suspend

        def traced_suspend_self():
            tracer.emit("processSuspend", *tracer.whoami())
            suspend_self()

        this_actor.suspend = traced_suspend_self

        info = this_actor.info

        def traced_info(message):
            # SimGrid's own log line would reach the application as an error line.
            if not tracer.in_actor():
                return info(message)
            host, name, pid = tracer.whoami()
            line = f"[{host}:{name}:({pid}) {tracer.clock():f}] {message}\n"
            tracer._writer.write_text("out", line)

        this_actor.info = traced_info

    def until_executed(self, call, finished):
        """Calls call(), which waits for an execution, then finished(code) with how the
        execution ended, also when the wait raises."""
        simgrid = self._simgrid
        code = protocol.EXEC_FATAL
        try:
            result = call()
            code = protocol.EXEC_OK
            return result
        except simgrid.ActorKilled:
            code = protocol.EXEC_CANCELLED
            raise
        except simgrid.HostFailureException:
            code = protocol.EXEC_HOST_FAILURE
            raise
        finally:
            finished(code)

    def _install_executions(self):
        """Executions that do not block: exec_async shows its start at once, exec_init at
        start(); the end shows when wait() returns, test() sees it done, or it is cancelled."""
        simgrid = self._simgrid
        this_actor, Exec = simgrid.this_actor, simgrid.Exec
        tracer = self
        # Keyed by id(); the entries keep their execution alive, so an id is never reused
        # while it is listed.
        prepared = {}
        running = {}

        def describe(flops):
            return (*tracer.whoami(), f"{flops:g} flops")

        def begin(execution, where):
            running[id(execution)] = (execution, where)
            tracer.emit("taskExecuteStart", *where)

        def end(execution, code):
            entry = running.pop(id(execution), None)
            if entry is not None:
                tracer.emit("taskExecuteFinish", *entry[1], code)

        exec_async, exec_init = this_actor.exec_async, this_actor.exec_init

        def traced_exec_async(flops):
            execution = exec_async(flops)
            begin(execution, describe(flops))
            return execution

        def traced_exec_init(flops):
            execution = exec_init(flops)
            prepared[id(execution)] = (execution, describe(flops))
            return execution

        this_actor.exec_async = traced_exec_async
        this_actor.exec_init = traced_exec_init

        start, wait, test, cancel = Exec.start, Exec.wait, Exec.test, Exec.cancel

        def traced_start(execution):
            result = start(execution)
            entry = prepared.pop(id(execution), None)
            if entry is not None:
                begin(*entry)
            return result

        def traced_wait(execution):
            return tracer.until_executed(lambda: wait(execution), lambda code: end(execution, code))

        def traced_test(execution):
            done = test(execution)
            if done:
                end(execution, protocol.EXEC_OK)
            return done

        def traced_cancel(execution):
            result = cancel(execution)
            end(execution, protocol.EXEC_CANCELLED)
            return result

        Exec.start, Exec.wait, Exec.test, Exec.cancel = traced_start, traced_wait, traced_test, traced_cancel

    # -- actors --------------------------------------------------------------------------

    def guard(self, function, function_name):
        """The actor body that SimGrid runs in place of the script's function."""
        tracer = self
        simgrid = self._simgrid

        @functools.wraps(function)
        def actor_body(*args):
            host, name, pid = tracer.whoami()
            tracer.emit("processStart", function_name, host, name, pid)
            ret = 0
            try:
                result = function(*args)
                if isinstance(result, int) and not isinstance(result, bool):
                    ret = result
            except simgrid.ActorKilled:
                ret = -1
                raise
            except SystemExit as leave:
                ret = _exit_code(leave)
                tracer.end_run(ret)
            except BaseException as error:  # noqa: B902 - any failure of the script ends the run
                ret = protocol.RESULT_SCRIPT_ERROR
                tracer.report_exception(error, f"actor {name} on host {host}")
                tracer.end_run(protocol.RESULT_SCRIPT_ERROR)
            finally:
                tracer.emit("processTerminate", function_name, host, name, pid, ret)

        return actor_body

    def report_exception(self, error, where):
        lines = [f"Error in {where} at time {self.clock():g}:"]
        lines += script_traceback(error)
        if self.hosts_unreachable and isinstance(error, self._simgrid.NetworkFailureException):
            lines.append("(The platform has host pairs without a route; "
                         "see the warnings at the start of the run.)")
        self._writer.error_lines(lines)

    def end_run(self, code):
        if self.result == protocol.RESULT_OK:
            self.result = code
        self._simgrid.Actor.kill_all()


class _Put:
    """A put posted on a mailbox: the transfer it begins."""
    __slots__ = ("number", "host", "task", "size")

    def __init__(self, number, host, task, size):
        self.number, self.host, self.task, self.size = number, host, task, size


class _Get:
    """A get posted on a mailbox, and the put it met once it met one."""
    __slots__ = ("host", "put", "ended")

    def __init__(self, host):
        self.host, self.put, self.ended = host, None, False


class Transfers:
    """Follows which put meets which get on each mailbox, so that a transfer shows when its
    data starts to move (both ends are there, and so its route is known) and when it has
    arrived. SimGrid pairs the puts and gets of a mailbox first come, first served; so does
    this. Only the actor that runs touches it: SimGrid runs one actor at a time."""

    def __init__(self, tracer, simgrid):
        self._tracer, self._simgrid = tracer, simgrid
        self._puts = collections.defaultdict(collections.deque)  # mailbox name: waiting _Put
        self._gets = collections.defaultdict(collections.deque)  # mailbox name: waiting _Get
        self._count = 0
        self._routes = {}  # (sender, receiver) host names: link names of the route
        self._prepared = {}  # put_init communications not started yet, by id()

    # -- pairing -------------------------------------------------------------------------

    def post_put(self, mailbox, host, task, size):
        sent = _Put(self._count, host, task, size)
        self._count += 1
        if self._gets[mailbox]:
            self._start(sent, self._gets[mailbox].popleft())
        else:
            self._puts[mailbox].append(sent)
        return sent

    def post_get(self, mailbox, host):
        got = _Get(host)
        if self._puts[mailbox]:
            self._start(self._puts[mailbox].popleft(), got)
        else:
            self._gets[mailbox].append(got)
        return got

    def withdraw_put(self, mailbox, sent):
        """A put that failed (a timeout, a killed actor) leaves the mailbox if nothing met it."""
        try:
            self._puts[mailbox].remove(sent)
        except ValueError:
            pass

    def withdraw_get(self, mailbox, got):
        """A get that failed leaves the mailbox; the transfer it met, if any, is over."""
        try:
            self._gets[mailbox].remove(got)
        except ValueError:
            self.arrived(got)

    def arrived(self, got):
        if got.put is not None and not got.ended:
            got.ended = True
            self._tracer.write(protocol.transfer_end(got.put.number, got.host.name,
                                                     self._tracer.clock()))

    def _start(self, sent, got):
        got.put = sent
        self._tracer.write(protocol.transfer_start(
            sent.number, sent.host.name, got.host.name, sent.task, sent.size,
            self._route(sent.host, got.host), self._tracer.clock()))

    def _route(self, source, destination):
        key = (source.name, destination.name)
        if key not in self._routes:
            try:
                links = [link.name for link in source.route_to(destination)[0]]
            except Exception:  # noqa: B902 - no route: the transfer itself will fail and say so
                links = []
            self._routes[key] = links
        return self._routes[key]

    # -- wrappers ------------------------------------------------------------------------

    def traced_put(self, original, posted_at_start=False):
        """Mailbox.put, put_async or put_init: the application's taskPut, then the put is
        posted (for put_init, when its communication is started)."""
        transfers, tracer, this_actor = self, self._tracer, self._simgrid.this_actor

        def put(mailbox, payload, size, *rest):
            host = this_actor.get_host()
            task = task_name(payload)
            tracer.emit("taskPut", host.name, mailbox.name, task, tracer.channel(mailbox.name))
            if posted_at_start:
                comm = original(mailbox, payload, size, *rest)
                transfers._prepared[id(comm)] = (comm, mailbox.name, host, task, size)
                return comm
            sent = transfers.post_put(mailbox.name, host, task, size)
            try:
                return original(mailbox, payload, size, *rest)
            except BaseException:
                transfers.withdraw_put(mailbox.name, sent)
                raise

        put.__name__ = original.__name__
        return put

    def install_receiving(self):
        """Mailbox.get and get_async post a get; the data has arrived when get returns, or
        when wait, test, wait_all or wait_any see the communication of get_async done.
        Comm.start posts the put of put_init."""
        simgrid = self._simgrid
        Mailbox, Comm, this_actor = simgrid.Mailbox, simgrid.Comm, simgrid.this_actor
        transfers = self
        receiving = {}        # get_async communications not seen done yet, by id()
        get, get_async = Mailbox.get, Mailbox.get_async
        start, wait, test = Comm.start, Comm.wait, Comm.test
        wait_all, wait_any = Comm.wait_all, Comm.wait_any

        def traced_get(mailbox):
            got = transfers.post_get(mailbox.name, this_actor.get_host())
            try:
                payload = get(mailbox)
            except BaseException:
                transfers.withdraw_get(mailbox.name, got)
                raise
            transfers.arrived(got)
            return payload

        def traced_get_async(mailbox):
            got = transfers.post_get(mailbox.name, this_actor.get_host())
            comm, data = get_async(mailbox)
            # The entry keeps the communication alive, so its id is not reused meanwhile.
            receiving[id(comm)] = (comm, mailbox.name, got)
            return comm, data

        def done(comm, failed=False):
            entry = receiving.pop(id(comm), None)
            if entry is None:
                return
            if failed:
                transfers.withdraw_get(entry[1], entry[2])
            else:
                transfers.arrived(entry[2])

        def traced_start(comm):
            result = start(comm)
            entry = transfers._prepared.pop(id(comm), None)
            if entry is not None:
                transfers.post_put(*entry[1:])
            return result

        def traced_wait(comm):
            try:
                result = wait(comm)
            except BaseException:
                done(comm, failed=True)
                raise
            done(comm)
            return result

        def traced_test(comm):
            finished = test(comm)
            if finished:
                done(comm)
            return finished

        def traced_wait_all(comms):
            result = wait_all(comms)
            for comm in comms:
                done(comm)
            return result

        def traced_wait_any(comms):
            index = wait_any(comms)
            if 0 <= index < len(comms):
                done(comms[index])
            return index

        Mailbox.get, Mailbox.get_async = traced_get, traced_get_async
        Comm.start, Comm.wait, Comm.test = traced_start, traced_wait, traced_test
        Comm.wait_all = staticmethod(traced_wait_all)
        Comm.wait_any = staticmethod(traced_wait_any)


def _exit_code(leave):
    if leave.code is None:
        return 0
    if isinstance(leave.code, int):
        return leave.code
    print(leave.code, file=sys.stderr)
    return protocol.RESULT_SCRIPT_ERROR


def script_traceback(error):
    """The traceback lines of an exception without the frames of this package and of the
    import machinery."""
    summary = traceback.TracebackException.from_exception(error)
    _drop_own_frames(summary, set())
    return "".join(summary.format()).rstrip("\n").split("\n")


def _drop_own_frames(summary, seen):
    if summary is None or id(summary) in seen:
        return
    seen.add(id(summary))
    kept = [frame for frame in summary.stack
            if not frame.filename.startswith((_PACKAGE_DIR, "<frozen importlib"))]
    summary.stack = traceback.StackSummary.from_list(kept)
    _drop_own_frames(summary.__cause__, seen)
    _drop_own_frames(summary.__context__, seen)


def trace_functions(module, tracer):
    """Wraps the module's own functions, and the methods of its own classes, so that each call
    gives a function entry and a function exit record."""
    def traced(function):
        label = function.__qualname__

        @functools.wraps(function)
        def wrapper(*args, **kwargs):
            tracer.emit("functionEntry", label)
            try:
                return function(*args, **kwargs)
            finally:
                tracer.emit("functionExit", label)
        return wrapper

    def own(obj):
        return getattr(obj, "__module__", None) == module.__name__

    for attribute, value in list(vars(module).items()):
        if inspect.isfunction(value) and own(value):
            setattr(module, attribute, traced(value))
        elif inspect.isclass(value) and own(value):
            for member, function in list(vars(value).items()):
                if inspect.isfunction(function) and not member.startswith("__"):
                    setattr(value, member, traced(function))
