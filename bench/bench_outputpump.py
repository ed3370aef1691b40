"""Times the application's side of a run's output against the simulation child alone.

Two templates print a lot: one line of 50 MB, and 10^6 short lines. Each runs twice: once as
the application runs it (gridsim.host pumps the child's pipes, cuts long lines, keeps the log
file, hands the text on to a sink standing in for the application), once in the simulation
child alone, its records written to /dev/null: the physical limit of the job. The ratio of the
two is the cost of the pump; its goal is at most 2. The peak of the Python memory that the
pump allocates meanwhile (tracemalloc) shows that it stays bounded whatever the output.

Usage: /usr/bin/python3 bench/bench_outputpump.py [short lines] (default 1000000)
"""

import os
import subprocess
import sys
import tempfile
import time
import tracemalloc
import types

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON_DIR = os.path.join(os.path.dirname(HERE), "python")
sys.path.insert(0, PYTHON_DIR)

from gridsim import host  # noqa: E402 - found through the path set above

GOAL = 2.0

TEMPLATES = {
    "one line of 50 MB": "def main():\n    print('x' * 50_000_000)\n",
    "short lines": "def main():\n    for i in range(COUNT):\n        print('line', i)\n",
}


class Sink:
    """sys.stdout for the run: counts what reaches the application."""

    def __init__(self):
        self.characters = 0
        self.longest = 0
        self._line = 0

    def write(self, text):
        self.characters += len(text)
        *complete, rest = text.split("\n")
        for piece in complete:
            self.longest = max(self.longest, self._line + len(piece))
            self._line = 0
        self._line += len(rest)
        return len(text)

    def flush(self):
        pass


def pumped(directory, name, trace_memory=False):
    """Seconds of a run through the host (and the peak of the Python memory it allocated, when
    traced: tracing slows it down), the outcome and what reached the sink."""
    sink = Sink()
    saved = sys.stdout, sys.modules.get("sgui-tools")
    sys.modules["sgui-tools"] = types.ModuleType("sgui-tools")  # no interceptor, no clock
    sys.stdout = sink
    if trace_memory:
        tracemalloc.start()
    try:
        started = time.perf_counter()
        outcome = host.run_template(directory, name, "", "",
                                    log_path=os.path.join(directory, name + ".log"))
        seconds = time.perf_counter() - started
        peak = tracemalloc.get_traced_memory()[1] if trace_memory else None
    finally:
        tracemalloc.stop()
        sys.stdout, tools = saved
        sys.modules.pop("sgui-tools")
        if tools is not None:
            sys.modules["sgui-tools"] = tools
    return seconds, peak, outcome, sink


def alone(directory, name):
    """Seconds of the same run in the child alone, its records written to /dev/null."""
    with open(os.devnull, "wb") as null:
        started = time.perf_counter()
        subprocess.run([host.PYTHON, "-E", "-u", host.CHILD, "--records", "1",
                        "--directory", directory, "--module", name], stdout=null, check=True)
        return time.perf_counter() - started


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    worst = 0.0
    with tempfile.TemporaryDirectory() as directory:
        for label, source in TEMPLATES.items():
            name = label.replace(" ", "_").replace("50", "fifty")
            with open(os.path.join(directory, name + ".py"), "w") as file:
                file.write(source.replace("COUNT", str(count)))
            seconds, _, outcome, sink = min((pumped(directory, name) for _ in range(2)),
                                           key=lambda result: result[0])
            peak = pumped(directory, name, trace_memory=True)[1]
            baseline = min(alone(directory, name) for _ in range(2))
            logged = os.path.getsize(os.path.join(directory, name + ".log"))
            ratio = seconds / baseline
            worst = max(worst, ratio)
            print(f"{label}: {outcome.status}, {logged / 1e6:.1f} MB kept in the log, "
                  f"{sink.characters / 1e6:.1f} M characters shown, longest line shown "
                  f"{sink.longest} characters")
            print(f"    pumped {seconds:.2f} s, child alone {baseline:.2f} s: ratio {ratio:.2f}; "
                  f"peak Python memory of the pump {peak / 1e6:.1f} MB")
    print(f"worst ratio {worst:.2f} (goal: at most {GOAL})" + ("" if worst <= GOAL else
                                                              "  (above the goal)"))
    return 0 if worst <= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
