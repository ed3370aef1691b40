"""Holds a long simulation's threads on one processor while SimGrid runs.

SimGrid runs each actor of a Python simulation in a thread of its own, one thread at a time,
and every step of the simulation hands over from one thread to the next. Spread over the
processors, each hand-over wakes a thread on an idle processor, which costs more than many a
step does (in a virtual machine more still); held on one processor, a long run takes about a
tenth less time. A run is held once it has gone on for HOLD_AFTER seconds (a short run would
gain nothing), on the processor its threads run on at that moment: the kernel's own choice.
Should other work keep that processor busy too (another simulation held there, the user's
programs), the hold ends for the rest of the run, and from then on the kernel places the
threads as it would have done without it. A process forked by a held thread (os.fork,
multiprocessing) may run anywhere; a program it starts through subprocess is held as the thread
was. The hold is a matter of speed only: whatever the system refuses leaves the run as it was.
"""

import os
import threading

# Seconds of a run before its threads are held.
HOLD_AFTER = 0.2
# Seconds between two looks at how busy the held processor is.
CHECK_EVERY = 0.5
# Share of the held processor's time that other work may take before the hold ends.
OTHERS_LIMIT = 0.3


def _processor_times(processor):
    """Busy and total seconds that /proc/stat counts for `processor` since the boot; time
    that the machine's host took away from it (steal) counts as neither."""
    prefix = f"cpu{processor} "
    with open("/proc/stat", encoding="ascii") as stat:
        for line in stat:
            if line.startswith(prefix):
                ticks = [int(field) for field in line.split()[1:9]]
                user, nice, system, idle, iowait, irq, softirq, _steal = ticks
                busy = user + nice + system + irq + softirq
                per_second = os.sysconf("SC_CLK_TCK")
                return busy / per_second, (busy + idle + iowait) / per_second
    raise OSError(f"/proc/stat does not list processor {processor}")


def _own_seconds():
    times = os.times()
    return times.user + times.system


def _threads():
    return [int(name) for name in os.listdir("/proc/self/task")]


def _running_processor(skip):
    """The processor that a running thread of this process is on (the simulation's, since one
    runs at a time), else the one the main thread ran on last; `skip` is the caller's thread."""
    last = None
    for thread in _threads():
        if thread == skip:
            continue
        try:
            with open(f"/proc/self/task/{thread}/stat", encoding="ascii") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        state, processor = fields[0], int(fields[36])
        if state == "R":
            return processor
        if thread == os.getpid():
            last = processor
    return last


def _others_share(before, after):
    """Share of a processor's time that other work took between two looks, each a tuple
    (busy seconds of the processor, total seconds of the processor, seconds of this process)."""
    total = after[1] - before[1]
    if total <= 0:
        return 0.0
    others = (after[0] - before[0]) - (after[2] - before[2])
    return max(0.0, others / total)


class ProcessorHold:
    """Holds the threads of this process on one processor from HOLD_AFTER seconds after
    start() until release(), or until other work crowds that processor."""

    def __init__(self):
        self._allowed = set()
        self._processor = None
        self._done = threading.Event()
        self._lock = threading.Lock()

    def start(self):
        try:
            self._allowed = os.sched_getaffinity(0)
        except OSError:
            return
        if len(self._allowed) < 2:
            return
        os.register_at_fork(after_in_child=self._forked)
        threading.Thread(target=self._watch, name="processor", daemon=True).start()

    def release(self):
        """Ends the hold; every thread may run anywhere again."""
        self._done.set()
        with self._lock:
            if self._processor is not None:
                self._pin_all(self._allowed, skip=None)
                self._processor = None

    def _forked(self):
        if self._processor is not None:
            try:
                os.sched_setaffinity(0, self._allowed)
            except OSError:
                pass

    def _watch(self):
        try:
            self._hold_and_watch()
        except (OSError, ValueError, IndexError):
            # /proc could not be read as expected: no hold, rather than a guess.
            self.release()

    def _hold_and_watch(self):
        if self._done.wait(HOLD_AFTER):
            return
        me = threading.get_native_id()
        with self._lock:
            if self._done.is_set():
                return
            processor = _running_processor(me)
            if processor not in self._allowed:
                return
            before = _processor_times(processor) + (_own_seconds(),)
            self._processor = processor
            self._pin_all({processor}, skip=me)
        while not self._done.wait(CHECK_EVERY):
            after = _processor_times(processor) + (_own_seconds(),)
            if _others_share(before, after) > OTHERS_LIMIT:
                self.release()
                return
            before = after

    def _pin_all(self, processors, skip):
        """Sets the processors of every thread but `skip`; threads made later by a held one
        are held as it is."""
        for thread in _threads():
            if thread == skip:
                continue
            try:
                os.sched_setaffinity(thread, processors)
            except OSError:
                # Gone meanwhile, or not allowed there: it runs where the kernel puts it.
                pass
