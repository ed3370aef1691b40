"""Records that the simulation child sends to the application, one JSON object per line.

Records written while the simulation runs carry the simulated clock "t" at that moment:

    {"k": "trace", "e": <callback>, "a": [<arguments>], "t": 1.5}
        a trace event; "e" names the interceptor callback, "a" holds its arguments after the
        capsule, in the callback's order (see TRACE_EVENTS)
    {"k": "out", "s": <text>}          text the script printed, as it was printed: complete
                                       lines, or the start of one that is not finished yet
    {"k": "err", "s": <text>}          error text (tracebacks, warnings), in the same way
    {"k": "api", "f": <function>, "o": <handle or null>, "a": [<arguments>], "r": <handle>}
        a call of the script API: "f" is the flat function name (Class_member), "o" the handle
        of the object it was called on, "r" (only for calls that create an object) the handle
        that the child gave to the new object
    {"k": "stage", "s": <stage>}       what the child starts doing (see STAGES)
    {"k": "held", "n": <commands>, "t": <clock>}
        the child holds after the record before this one, as the application asked; "n" counts
        the control commands it had received then
    {"k": "end", "status": <status>, "value": <int or null>, "failed": <bool>,
     "traceback": [<lines>], "t": <clock>}
        the last record: how the template's main ended (see the statuses below), the int it
        returned, whether the simulation itself failed (an actor raised, the platform or the
        deployment was refused), and the traceback of a failed import or of main's exception

Handles are small integers chosen by the child; the application maps them to its own objects.
The application controls the child with one byte per command on a pipe of its own (HOLD,
RESUME, STEP).
"""

import json
import os
import threading
import time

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
    # A transfer's data starts to move: a put and a get have met on a mailbox. transfer is a
    # number of the run's own, which its end repeats; size is in bytes, -1 when not known;
    # links are the names of the links of the route, from the sender to the receiver.
    "transferStart": 6,      # transfer, host (the sender's), dest (the receiver's), task, size, links
    "transferEnd": 2,        # transfer, host (the receiver's): the data has arrived
}

# Error codes of taskExecuteFinish.
EXEC_OK = 0
EXEC_HOST_FAILURE = 3
EXEC_CANCELLED = 4
EXEC_FATAL = 5

# Results of gridsim.run, which a template's main usually returns.
RESULT_OK = 0
RESULT_SCRIPT_ERROR = 1
RESULT_SETUP_ERROR = 2

# How a run ended. The child reports the first five; the application adds STOPPED.
RETURNED = "returned"        # main returned ("value" holds its int result, if any)
RAISED = "raised"            # main raised
IMPORT_FAILED = "import"     # importing the template raised
NO_MAIN = "no main"          # the template has no main function
FAILED = "failed"            # the run could not go on; error text says why
STOPPED = "stopped"          # the user stopped the run

# Stages of the child, so that a child that dies can be reported in the user's terms.
STAGES = {
    "import": "while importing the template",
    "main": "while running the template's main function",
    "simulation": "during the simulation",
}

# Control commands, application to child.
HOLD = b"h"
RESUME = b"r"
STEP = b"s"


def trace(event, args, t):
    """A trace event: the interceptor callback `event` with its arguments."""
    return {"k": "trace", "e": event, "a": list(args), "t": t}


def transfer_start(transfer, host, dest, task, size, links, t):
    size = float(size) if isinstance(size, (int, float)) and size >= 0 else -1.0
    return trace("transferStart", (transfer, host, dest, task, size, list(links)), t)


def transfer_end(transfer, host, t):
    return trace("transferEnd", (transfer, host), t)


def text(kind, s, t=None):
    """Printed text ("out") or error text ("err")."""
    record = {"k": kind, "s": s}
    if t is not None:
        record["t"] = t
    return record


def api_call(function, handle, args, created=None):
    """A script API call on the object `handle` (None for the static instance())."""
    record = {"k": "api", "f": function, "o": handle, "a": list(args)}
    if created is not None:
        record["r"] = created
    return record


def stage(name):
    return {"k": "stage", "s": name}


def held(commands, t):
    return {"k": "held", "n": commands, "t": t}


def end(status, value=None, failed=False, traceback=(), t=0.0):
    return {"k": "end", "status": status, "value": value, "failed": failed,
            "traceback": list(traceback), "t": t}


def encode(record):
    """One record as the bytes of one line."""
    return (json.dumps(record, separators=(",", ":")) + "\n").encode("ascii")


_DECODER = json.JSONDecoder()


def decode(line):
    """The record of one line, or None when the line is not a record."""
    try:
        record = json.loads(line)
    except ValueError:
        return None
    return record if _is_record(record) else None


def decode_lines(lines):
    """The records of `lines` in order; a line that is not a record comes as an "err" text
    record of itself. A line that holds one record and nothing else, as the child writes
    them, goes straight to the decoder's scanner (a busy run sends thousands); any other
    line is decoded as decode() does it."""
    records = []
    for line in lines:
        try:
            record, end = _DECODER.raw_decode(line)
        except ValueError:
            record, end = None, -1
        if end != len(line) or not _is_record(record):
            record = decode(line) or text("err", line + "\n")
        records.append(record)
    return records


def _is_record(value):
    return isinstance(value, dict) and isinstance(value.get("k"), str)


class RecordWriter:
    """Writes records to a file descriptor; safe to call from every thread of the child.

    Trace events and script API calls, which come by the thousand, are gathered and go out
    together: up to BATCH_RECORDS of them, for at most BATCH_SECONDS (a thread of the writer
    sends what a pause leaves waiting, looking four times a second). Any other record takes the
    waiting ones with it, so the order stays as written. Printed text is passed on as it was
    printed, but gathered too: complete lines go out together, the start of an unfinished line
    waits for its end, for any other record (so that the order stays as printed) or for the end
    of the run, and goes out as it is. After every record, `checkpoint(record, send)` may hold
    the calling thread (see control.py); it runs with the writer locked, so no other thread
    writes meanwhile, and what `send` sends takes the waiting records with it."""

    # Text kept before it goes out even without a line feed.
    TEXT_CHUNK = 65536
    # Trace events and script API calls gathered before they go out.
    BATCH_RECORDS = 256
    BATCH_SECONDS = 0.005
    # How often the writer's thread looks for records that a pause in the run left waiting.
    IDLE_CHECK_SECONDS = 0.25

    def __init__(self, fd, clock=lambda: None, checkpoint=None):
        self._fd = fd
        self._clock = clock
        self._checkpoint = checkpoint
        self._lock = threading.Lock()
        self._kind = None  # kind of the pending text
        self._pending = []
        self._size = 0
        self._batch = []          # encoded records waiting to go out
        self._batch_since = 0.0   # when the first of them came
        # A template that forks must not leave its child a writer locked by another thread,
        # nor records that the parent sends already: the fork waits for the lock, and both
        # sides let it go after.
        os.register_at_fork(before=self._lock.acquire, after_in_parent=self._lock.release,
                            after_in_child=self._forked)
        threading.Thread(target=self._send_idle_batches, name="records", daemon=True).start()

    def write(self, record):
        with self._lock:
            self._send_pending()
            if record.get("k") in ("trace", "api"):
                self._add_to_batch(record)
            else:
                self._send(record)

    def write_text(self, kind, s):
        with self._lock:
            # In slices, so that no record grows beyond about two slices of text.
            for start in range(0, len(s), self.TEXT_CHUNK):
                self._add_text(kind, s[start:start + self.TEXT_CHUNK])

    def _add_text(self, kind, s):
        if kind != self._kind:
            self._send_pending()
            self._kind = kind
        self._pending.append(s)
        self._size += len(s)
        if self._size > self.TEXT_CHUNK:
            self._send_pending()
        elif "\n" in s:
            lines, newline, rest = "".join(self._pending).rpartition("\n")
            self._pending, self._size = ([rest], len(rest)) if rest else ([], 0)
            self._send(text(kind, lines + newline, self._clock()))

    def error_lines(self, lines):
        for line in lines:
            self.write_text("err", line + "\n")

    def flush(self):
        with self._lock:
            self._send_pending()
            self._send_batch()

    def _send_pending(self):
        if self._pending:
            s = "".join(self._pending)
            self._pending, self._size = [], 0
            self._send(text(self._kind, s, self._clock()))

    def _add_to_batch(self, record):
        now = time.monotonic()
        if not self._batch:
            self._batch_since = now
        self._batch.append(encode(record))
        if len(self._batch) >= self.BATCH_RECORDS or now - self._batch_since >= self.BATCH_SECONDS:
            self._send_batch()
        if self._checkpoint is not None:
            self._checkpoint(record, self._send)

    def _send_batch(self):
        if self._batch:
            data, self._batch = b"".join(self._batch), []
            self._write(data)

    def _send(self, record):
        """Sends the record now, after the records waiting in the batch."""
        data = encode(record)
        if self._batch:
            data, self._batch = b"".join(self._batch) + data, []
        self._write(data)
        if self._checkpoint is not None:
            self._checkpoint(record, self._send)

    def _write(self, data):
        while data:
            written = os.write(self._fd, data)
            data = data[written:]

    def _send_idle_batches(self):
        while True:
            time.sleep(self.IDLE_CHECK_SECONDS)
            with self._lock:
                if self._batch and time.monotonic() - self._batch_since >= self.BATCH_SECONDS:
                    try:
                        self._send_batch()
                    except OSError:
                        return  # the application has gone

    def _forked(self):
        self._batch = []
        self._lock.release()


class LineSplitter:
    """Cuts a byte stream into text lines; a partial line waits for the rest. The work is
    linear in the bytes fed, however long a line is."""

    def __init__(self):
        self._parts = []  # pieces of the unfinished line

    def feed(self, data):
        lines = []
        start = 0
        while True:
            end = data.find(b"\n", start)
            if end < 0:
                break
            piece = data[start:end]
            if self._parts:
                self._parts.append(piece)
                piece = b"".join(self._parts)
                self._parts = []
            lines.append(self._text(piece))
            start = end + 1
        if start < len(data):
            self._parts.append(data[start:])
        return lines

    def rest(self):
        """What is left after the stream ended, as a list of at most one line."""
        rest, self._parts = b"".join(self._parts), []
        return [self._text(rest)] if rest else []

    @staticmethod
    def _text(line):
        return line.rstrip(b"\r").decode("utf-8", errors="replace")


class LongLineCutter:
    """Passes text on as it comes, but at most `limit` characters of any one line: the rest of
    a longer line is counted, and replaced by "… (N more characters)" where the line ends."""

    def __init__(self, limit=10000):
        self._limit = limit
        self._length = 0   # characters of the current line passed on
        self._dropped = 0  # characters of the current line held back

    def feed(self, s):
        out = []
        start = 0
        while start < len(s):
            end = s.find("\n", start)
            stop = len(s) if end < 0 else end
            room = self._limit - self._length
            if stop - start <= room:
                out.append(s[start:stop])
                self._length += stop - start
            else:
                out.append(s[start:start + room])
                self._length = self._limit
                self._dropped += stop - start - room
            if end < 0:
                break
            out.append(self._marker() + "\n")
            self._length = self._dropped = 0
            start = end + 1
        return "".join(out)

    def finish(self):
        """The marker of a cut line that never ended, if any."""
        marker = self._marker()
        self._length = self._dropped = 0
        return marker

    def _marker(self):
        return f"… ({self._dropped} more characters)" if self._dropped else ""
