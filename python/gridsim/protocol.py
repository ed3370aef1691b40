"""Records that the simulation child sends to the application, one JSON object per line.

Every record has a kind "k" and, when it was written while the engine existed, the simulated
clock "t" at that moment:

    {"k": "trace", "e": <callback>, "a": [<arguments>], "t": 1.5}
        a trace event; "e" names the interceptor callback, "a" holds its arguments after the
        capsule, in the callback's order (see TRACE_EVENTS)
    {"k": "out", "s": <line>}          a line the script printed
    {"k": "err", "s": <line>}          an error or warning line (tracebacks, platform warnings)
    {"k": "api", "f": <function>, "o": <handle or null>, "a": [<arguments>], "r": <handle>}
        a call of the script API: "f" is the flat function name (Class_member), "o" the handle
        of the object it was called on, "r" (only for calls that create an object) the handle
        that the child gave to the new object
    {"k": "end", "code": <int>, "t": <clock>}
        the last record of a run that ended by itself; "code" is the run's result

Handles are small integers chosen by the child; the application maps them to its own objects.
"""

import json
import os
import threading

# Interceptor callbacks and their number of arguments after the capsule.
TRACE_EVENTS = {
    "taskPut": 4,            # who (host), dest, task, channel
    "taskExecuteStart": 4,   # host, procName, procId, task
    "taskExecuteFinish": 5,  # host, procName, procId, task, errorCode
    "processCreate": 3,      # whoHost, fncName, destHost
    "processStart": 4,       # fncName, host, procName, procId
    "processTerminate": 5,   # fncName, host, procName, procId, retCode
    "processSuspend": 3,     # host, procName, procId
    "processResume": 3,      # host, procName, procId
    "functionEntry": 1,      # fncName
    "functionExit": 1,       # fncName
}

# Error codes of taskExecuteFinish.
EXEC_OK = 0
EXEC_HOST_FAILURE = 3
EXEC_CANCELLED = 4
EXEC_FATAL = 5

# Results of a run (the child's exit code and the "code" of its end record).
RESULT_OK = 0
RESULT_SCRIPT_ERROR = 1
RESULT_SETUP_ERROR = 2


def trace(event, args, t):
    """A trace event: the interceptor callback `event` with its arguments."""
    return {"k": "trace", "e": event, "a": list(args), "t": t}


def text(kind, line, t=None):
    """A printed line ("out") or an error line ("err")."""
    record = {"k": kind, "s": line}
    if t is not None:
        record["t"] = t
    return record


def api_call(function, handle, args, created=None):
    """A script API call on the object `handle` (None for the static instance())."""
    record = {"k": "api", "f": function, "o": handle, "a": list(args)}
    if created is not None:
        record["r"] = created
    return record


def end(code, t):
    """The last record of a run that ended by itself."""
    return {"k": "end", "code": code, "t": t}


def encode(record):
    """One record as the bytes of one line."""
    return (json.dumps(record, separators=(",", ":")) + "\n").encode("ascii")


def decode(line):
    """The record of one line, or None when the line is not a record."""
    try:
        record = json.loads(line)
    except ValueError:
        return None
    if not isinstance(record, dict) or not isinstance(record.get("k"), str):
        return None
    return record


class RecordWriter:
    """Writes records to a file descriptor; safe to call from every actor thread."""

    def __init__(self, fd):
        self._fd = fd
        self._lock = threading.Lock()

    def write(self, record):
        data = encode(record)
        with self._lock:
            while data:
                written = os.write(self._fd, data)
                data = data[written:]


class LineSplitter:
    """Cuts a byte stream into text lines; a partial line waits for the rest."""

    def __init__(self):
        self._pending = b""

    def feed(self, data):
        self._pending += data
        *lines, self._pending = self._pending.split(b"\n")
        return [self._text(line) for line in lines]

    def rest(self):
        """What is left after the stream ended, as a list of at most one line."""
        rest, self._pending = self._pending, b""
        return [self._text(rest)] if rest else []

    @staticmethod
    def _text(line):
        return line.rstrip(b"\r").decode("utf-8", errors="replace")
