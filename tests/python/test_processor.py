"""A long run's threads are held on one processor while SimGrid runs, and let go when the run
ends, when other work crowds that processor, and in a process the run forks."""

import os
import textwrap
import unittest

import fakeapp
from fakeapp import FixtureCase, run_template, write_file
from gridsim import processor
from gridsim.host import Outcome

# Waits in real time (not simulated time) until the hold has begun.
ONCE_HELD = processor.HOLD_AFTER + 0.3


@unittest.skipIf(len(os.sched_getaffinity(0)) < 2, "needs two processors")
class ProcessorHold(FixtureCase):
    def run_fixture(self, actors):
        """Runs the actors; main prints the processors its thread may use after the run."""
        write_file(self.directory, "held.py", "import os, time\nimport gridsim\n" + textwrap.dedent(actors)
                   + textwrap.dedent("""
                       def main(platform, deployment):
                           result = gridsim.run(platform, deployment)
                           print("after", *sorted(os.sched_getaffinity(0)))
                           return result
                       """))
        outcome, app = run_template(self.directory, "held", fakeapp.PLATFORM, self.deployment)
        self.assertEqual(outcome, Outcome("returned", 0))
        self.assertEqual(app.lines("err"), [])
        return dict(line.split(" ", 1) for line in app.lines("out"))

    def test_long_run_is_held_on_one_processor_until_it_ends(self):
        seen = self.run_fixture(f"""
            from simgrid import Mailbox, this_actor

            def master():
                time.sleep({ONCE_HELD})
                print("master", *sorted(os.sched_getaffinity(0)))
                Mailbox.by_name("m").put("go", 1000)

            def worker():
                Mailbox.by_name("m").get()
                print("worker", *sorted(os.sched_getaffinity(0)))
                child = os.fork()
                if child == 0:
                    print("forked", *sorted(os.sched_getaffinity(0)))
                    os._exit(0)
                os.waitpid(child, 0)
            """)
        everywhere = " ".join(str(cpu) for cpu in sorted(os.sched_getaffinity(0)))
        held = seen["master"]
        self.assertEqual(len(held.split()), 1, f"the master may run on {held}")
        self.assertEqual(seen["worker"], held, "both actors are held on one processor")
        self.assertEqual(seen["forked"], everywhere)
        self.assertEqual(seen["after"], everywhere)

    def test_crowded_processor_is_let_go(self):
        # A busy process on the held processor takes far more of it than the limit allows.
        seen = self.run_fixture(f"""
            import subprocess, sys
            from simgrid import this_actor

            def master():
                time.sleep({ONCE_HELD})
                held = os.sched_getaffinity(0)
                print("held", *sorted(held))
                busy = subprocess.Popen([sys.executable, "-c", "while True: pass"])
                os.sched_setaffinity(busy.pid, held)
                time.sleep(3 * {processor.CHECK_EVERY})
                busy.kill()
                busy.wait()
                print("master", *sorted(os.sched_getaffinity(0)))

            def worker():
                this_actor.sleep_for(1)
            """)
        everywhere = " ".join(str(cpu) for cpu in sorted(os.sched_getaffinity(0)))
        self.assertEqual(len(seen["held"].split()), 1)
        self.assertEqual(seen["master"], everywhere)
        self.assertEqual(seen["after"], everywhere)


if __name__ == "__main__":
    unittest.main()
