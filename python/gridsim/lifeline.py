"""Ties the simulation child and everything it starts to the application's life.

The application keeps the write end of a lifeline pipe and writes nothing on it; when the
application ends, however it ends, the pipe reports end of file. A watchdog process, forked
by the child before anything else runs, waits for that and then kills the child's whole
process group, grandchildren included. The child itself also asks the kernel to kill it when
its parent thread goes.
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


def _watch(fd):
    """The watchdog: lives until the group is killed, or kills it when the lifeline breaks."""
    try:
        # Stop asks the group to end with SIGTERM first; the watchdog waits for the SIGKILL
        # that follows, so that it still guards a child that ignores SIGTERM.
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        os.closerange(0, fd)
        os.closerange(fd + 1, os.sysconf("SC_OPEN_MAX"))
        while os.read(fd, 1):
            pass
        os.killpg(0, signal.SIGKILL)
    finally:
        os._exit(0)
