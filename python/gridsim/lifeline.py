"""Ties the simulation child and everything it starts to the application's life.

The application keeps the write end of a lifeline pipe and writes nothing on it; when the
application ends, however it ends, the pipe reports end of file. A watchdog process, forked
by the child before anything else runs, waits for that and then kills the child's whole
process group, grandchildren included. The child itself also asks the kernel to kill it when
its parent thread goes.

A process the run starts may leave the group (a session of its own, setsid): every program
the child starts carries a mark in its environment (mark_descendants), by which the
application ends them all with the run (end_marked), and the watchdog with the application.
"""

import ctypes
import os
import signal

_PR_SET_PDEATHSIG = 1


def guard(lifeline_fd, parent_pid):
    """Starts the watchdog on `lifeline_fd` and ties the child to its parent. Ends the child
    at once when the parent is already gone."""
    if lifeline_fd is not None and os.fork() == 0:
        _watch(lifeline_fd)
    if lifeline_fd is not None:
        os.close(lifeline_fd)
    try:
        ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    except (OSError, AttributeError):
        pass
    if parent_pid is not None and os.getppid() != parent_pid:
        os._exit(1)


# The variable that marks the processes a run starts, with the child's process id.
MARK = "TARVELLO_RUN_CHILD"

# The watchdog's program: waits for the end of file on descriptor 3, then kills the processes
# that carry the mark of its parent, the child, and the group. A shell costs a fraction of the
# memory that a forked copy of the interpreter keeps.
_WATCHDOG = ("while read -r _ <&3; do :; done; "
             f"grep -lzx \"{MARK}=$PPID\" /proc/[0-9]*/environ 2>/dev/null | while read -r f; do "
             "p=${f#/proc/}; kill -KILL \"${p%/environ}\" 2>/dev/null; done; kill -KILL 0")


def _watch(fd):
    """The watchdog: lives until the group is killed, or kills it when the lifeline breaks."""
    try:
        # Stop asks the group to end with SIGTERM first; the watchdog waits for the SIGKILL
        # that follows, so that it still guards a child that ignores SIGTERM. Ignored signals
        # stay ignored in the program it becomes.
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        os.dup2(fd, 3)
        null = os.open(os.devnull, os.O_RDWR)
        for standard in (0, 1, 2):
            os.dup2(null, standard)
        os.closerange(4, os.sysconf("SC_OPEN_MAX"))
        os.execv("/bin/sh", ["sh", "-c", _WATCHDOG])
    finally:
        os._exit(0)


def mark_descendants():
    """Marks, from now on, every program this process starts, and all they start in turn."""
    os.environ[MARK] = str(os.getpid())


def end_marked(child_pid):
    """Ends with SIGKILL every process that carries the mark of the child `child_pid`: what a
    run started and left behind, in a session of its own or not."""
    mark = f"{MARK}={child_pid}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                marked = mark in environ.read().split(b"\0")
        except OSError:
            continue
        if marked:
            try:
                os.kill(int(entry), signal.SIGKILL)
            except OSError:
                pass
