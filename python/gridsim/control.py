"""Pause and step inside the simulation child.

The application writes one byte per command on the control pipe (protocol.HOLD, RESUME,
STEP). A thread of the child reads them; the record writer calls checkpoint() after every
record it writes, and that is where the child holds: it reports a "held" record and waits,
with the writer locked, until it may go on. SimGrid runs one actor at a time, so the whole
simulation then stands still, and so does every thread that prints.
"""

import os
import threading

from . import protocol


class Control:
    def __init__(self, fd, clock):
        self._clock = clock
        self._changed = threading.Condition()
        # Shared between the reader thread and the writing threads; guarded by _changed.
        self._hold = False
        self._step = False   # run until the next trace event, then hold
        self._commands = 0   # commands received, echoed in "held" records
        if fd is not None:
            threading.Thread(target=self._read, args=(fd,), name="control", daemon=True).start()

    def _read(self, fd):
        while True:
            try:
                data = os.read(fd, 64)
            except OSError:
                data = b""
            with self._changed:
                if not data:
                    # The application is done with this run: never hold again.
                    self._hold = self._step = False
                    self._changed.notify_all()
                    return
                for command in data:
                    self._commands += 1
                    command = bytes([command])
                    self._hold = command == protocol.HOLD
                    self._step = command == protocol.STEP
                self._changed.notify_all()

    def checkpoint(self, record, send):
        """Called after each record is written: holds here while the application asks."""
        if not (self._hold or self._step) or record["k"] == "held":
            return
        with self._changed:
            if self._step and record["k"] == "trace":
                self._step, self._hold = False, True
            if not self._hold:
                return
            send(protocol.held(self._commands, self._clock()))
            while self._hold:
                self._changed.wait()
