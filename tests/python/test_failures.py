"""Runs that go wrong or are cut short: script exceptions, a dying child, stopping, the
application dying under a run, and platforms with missing routes. Each must end with the
right outcome and error lines, never hang, and leave no process behind."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time
import unittest

import fakeapp
from fakeapp import (TWO_ACTORS, FakeApplication, FixtureCase, processes_mentioning,
                     run_template, write_file)
from gridsim import host
from gridsim.host import Outcome


class ScriptErrors(FixtureCase):
    def test_exception_in_an_actor_fails_the_run_with_its_traceback(self):
        outcome, app = self.run_template("""
            from simgrid import Mailbox, this_actor

            def divide(x):
                return 1 / x

            def master():
                this_actor.execute(1e9)
                divide(0)

            def worker():
                Mailbox.by_name("never").get()
            """)
        # main returned what gridsim.run returned, but the run failed all the same.
        self.assertEqual(outcome, Outcome("returned", 1, True))
        errors = app.lines("err")
        self.assertEqual(errors[0], "Error in actor master on host Alpha at time 1:")
        self.assertEqual(errors[1], "Traceback (most recent call last):")
        self.assertEqual(errors[-1], "ZeroDivisionError: division by zero")
        self.assertIn("in divide", "\n".join(errors))
        self.assertNotIn(os.path.join(fakeapp.PYTHON_DIR, "gridsim"), "\n".join(errors),
                         "the library's own frames are hidden")
        # The waiting worker is killed, not left to a deadlock report.
        self.assertIn(("worker", "Beta", "worker", 2, -1), app.traces("processTerminate"))
        self.assertIn(("master", "Alpha", "master", 1, 1), app.traces("processTerminate"))
        self.assertEqual(app.times[-1], 1.0)

    def test_template_failures_are_reported_by_kind(self):
        # A module that only the application's interpreter finds: the child has its own path.
        elsewhere = os.path.join(self.directory, "elsewhere")
        os.mkdir(elsewhere)
        write_file(elsewhere, "host_only.py", "VALUE = 1\n")
        sys.path.append(elsewhere)
        self.addCleanup(sys.path.remove, elsewhere)
        main = "def main(platform, deployment):\n"
        cases = [
            # label, template, status, text expected in the traceback or the error lines
            ("import error", "import host_only\n" + main + "    pass\n", "import",
             "ModuleNotFoundError: No module named 'host_only'"),
            ("no main", "x = 1\n", "no main", None),
            ("main raises", main + "    raise KeyError('gone')\n", "raised", "KeyError: 'gone'"),
            ("unknown function", "import gridsim\ndef master(): pass\n"
             + main + "    return gridsim.run(platform, deployment)\n", "returned",
             "deployment.xml, line 4: the actor function worker is not defined by the "
             "template unknown_function."),
        ]
        for label, source, status, text in cases:
            with self.subTest(label):
                name = label.replace(" ", "_")
                write_file(self.directory, f"{name}.py", source)
                outcome, app = run_template(self.directory, name, fakeapp.PLATFORM,
                                            self.deployment)
                self.assertEqual(outcome.status, status)
                self.assertTrue(outcome.failed or status != "returned")
                shown = "\n".join(outcome.traceback) + "\n".join(app.lines("err"))
                if text is not None:
                    self.assertIn(text, shown)
                self.assertEqual(app.traces("processStart"), [])

    def test_second_simulation_in_one_run_is_refused(self):
        write_file(self.directory, "twice.py", """
            import gridsim

            def master():
                pass

            def worker():
                pass

            def main(platform, deployment):
                gridsim.run(platform, deployment)
                return gridsim.run(platform, deployment)
            """)
        outcome, app = run_template(self.directory, "twice", fakeapp.PLATFORM, self.deployment)
        self.assertEqual(outcome, Outcome("returned", 2, True))
        self.assertEqual(app.lines("err"),
                         ["gridsim.run was called a second time; a run simulates once."])

    def test_template_whose_main_needs_a_deployment_is_told_so(self):
        write_file(self.directory, "master_worker.py",
                   "def main(platform, deployment):\n    pass\n")
        outcome, app = run_template(self.directory, "master_worker", fakeapp.PLATFORM, "")
        self.assertEqual(outcome, Outcome("failed", None, True))
        self.assertEqual(app.lines("err"), [
            "The template master_worker needs a deployment file: its main function takes the "
            "platform file and the deployment file. Choose a deployment file for it in the Run "
            "dialog."])


class DyingChild(FixtureCase):
    def test_child_that_dies_fails_the_run_saying_when(self):
        cases = [
            ("abort", "os.abort()", "ended abnormally during the simulation: signal 6 (SIGABRT)"),
            ("segfault", "ctypes.string_at(0)", "signal 11 (SIGSEGV)"),
            ("hard exit", "os._exit(3)",
             "ended with exit code 3 during the simulation, before the run was over"),
            ("SimGrid abort", "Mailbox.by_name('m').put_async('x', 10).detach()",
             "You cannot use detach() once your communication is STARTED"),
        ]
        for label, statement, expected in cases:
            with self.subTest(label):
                outcome, app = self.run_template(f"""
                    import ctypes, os
                    from simgrid import Mailbox, this_actor

                    def master():
                        this_actor.execute(1e9)
                        print("before the crash")
                        {statement}

                    def worker():
                        Mailbox.by_name("m").get()
                    """, name=label.replace(" ", "_"))
                self.assertEqual(outcome, Outcome("failed", None, True))
                self.assertIn(expected, "\n".join(app.lines("err")))
                self.assertIn("before the crash", app.lines("out"))
                self.assertLess(app.seconds, 10)

    def test_top_level_code_that_kills_the_child(self):
        write_file(self.directory, "dies.py", "import os\nos.abort()\n")
        outcome, app = run_template(self.directory, "dies", fakeapp.PLATFORM, "")
        self.assertEqual(outcome, Outcome("failed", None, True))
        self.assertEqual(app.lines("err"), [
            "The simulation process ended abnormally while importing the template: "
            "signal 6 (SIGABRT)."])


class Stopping(FixtureCase):
    def test_stop_ends_the_run_and_its_processes_within_a_second(self):
        grandchild = f"['/bin/sh', '-c', \"trap '' TERM; sleep 600; : {self.directory}\"]"
        cases = [
            ("busy loop", "spin()"),
            ("event flood", "while True: this_actor.execute(1)"),
            # Actors run on threads of their own, where signal.signal is refused.
            ("ignores SIGTERM", "ignore_sigterm(); spin()"),
            ("processes that ignore SIGTERM",
             f"subprocess.Popen({grandchild}); os.fork(); ignore_sigterm(); spin()"),
            # A session of its own takes it out of the child's process group.
            ("a process in a session of its own",
             f"subprocess.Popen({grandchild}, start_new_session=True); spin()"),
        ]
        for label, loop in cases:
            with self.subTest(label):
                app = FakeApplication()
                started = threading.Event()
                app.on_trace = lambda name, args: name == "processStart" and started.set()
                outcome = {}

                def stop_when_started():
                    started.wait(20)
                    outcome["stop_at"] = time.monotonic()
                    host.stop()

                stopper = threading.Thread(target=stop_when_started)
                stopper.start()
                result, app = self.run_template(f"""
                    import ctypes, os, signal, subprocess
                    from simgrid import this_actor

                    def ignore_sigterm():
                        ctypes.CDLL(None).signal(signal.SIGTERM, signal.SIG_IGN)

                    def spin():
                        while True:
                            pass

                    def master():
                        {loop}

                    def worker():
                        pass
                    """, name=label.replace(" ", "_"), app=app)
                ended = time.monotonic()
                stopper.join()
                self.assertTrue(started.is_set())
                self.assertLess(ended - outcome["stop_at"], 1.0)
                self.assertEqual(result, Outcome("stopped"))
                self.assertEqual(app.lines("err"), [], "a stop is not an error")
                self.assert_no_process_left()

    def test_stop_without_a_run_does_nothing(self):
        host.stop()

    def test_a_finished_run_leaves_no_process_behind(self):
        # Started in a session of its own, outside the child's process group, and left running.
        outcome, app = self.run_template(f"""
            import subprocess

            def master():
                subprocess.Popen(['/bin/sh', '-c', 'sleep 600; : {self.directory}'],
                                 start_new_session=True)

            def worker():
                pass
            """)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        self.assert_no_process_left()


class ApplicationDeath(FixtureCase):
    """The application killed with SIGKILL during a run: its child, and whatever the child
    started, go with it."""

    DRIVER = textwrap.dedent("""
        import sys
        sys.path.insert(0, sys.argv[1])
        from gridsim import host
        host.run_template(sys.argv[2], "endless", "", "")
        """)

    def test_run_dies_with_the_application(self):
        started = os.path.join(self.directory, "started")
        write_file(self.directory, "endless.py", f"""
            import os, signal, subprocess
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
            subprocess.Popen(['/bin/sh', '-c', "trap '' TERM HUP; sleep 600; : {self.directory}"])
            subprocess.Popen(['/bin/sh', '-c', "sleep 600; : {self.directory}"], start_new_session=True)
            if os.fork() == 0:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
                while True:
                    pass
            open({started!r}, 'w').close()
            while True:
                pass
            """)
        driver = subprocess.Popen([sys.executable, "-c", self.DRIVER, fakeapp.PYTHON_DIR,
                                   self.directory])
        self.addCleanup(driver.wait)
        deadline = time.monotonic() + 20
        while not os.path.exists(started) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(os.path.exists(started))
        # The child, the forked grandchild, the shells and their sleeps.
        self.assertGreaterEqual(len(processes_mentioning(self.directory)), 5)
        driver.send_signal(signal.SIGKILL)
        driver.wait()
        deadline = time.monotonic() + 2
        while processes_mentioning(self.directory) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(processes_mentioning(self.directory), [])


class DebugMode(FixtureCase):
    def test_function_entry_and_exit_nest_around_the_calls(self):
        outcome, app = self.run_template("""
            from simgrid import this_actor

            class Counter:
                def add(self, value):
                    return value + 1

            def twice(value):
                return Counter().add(Counter().add(value))

            def master():
                this_actor.execute(1e6)
                twice(1)

            def worker():
                pass
            """, debug=True)
        self.assertEqual(outcome, Outcome("returned", 0))
        events = [(name, args[0]) for kind, name, args in app.calls()
                  if name in ("functionEntry", "functionExit", "taskExecuteStart")]
        self.assertEqual(events, [
            ("functionEntry", "master"), ("taskExecuteStart", "Alpha"),
            ("functionEntry", "worker"), ("functionExit", "worker"),
            ("functionEntry", "twice"),
            ("functionEntry", "Counter.add"), ("functionExit", "Counter.add"),
            ("functionEntry", "Counter.add"), ("functionExit", "Counter.add"),
            ("functionExit", "twice"), ("functionExit", "master")])


class MissingRoutes(FixtureCase):
    # Beta reaches Alpha but not the other way round; Gamma is joined to nobody.
    PLATFORM = """
        <?xml version='1.0'?>
        <!DOCTYPE platform_description SYSTEM "surfxml.dtd">
        <platform_description version="1">
        <cpu name="Alpha" power="1e+09"/>
        <cpu name="Beta" power="1e+09"/>
        <cpu name="Gamma" power="1e+09"/>
        <network_link name="L" bandwidth="1e+06" latency="0.001"/>
        <network_link name="loopback" bandwidth="498000000" latency="1.5e-05"/>
        <route src="Alpha" dst="Alpha"><route_element name="loopback"/></route>
        <route src="Beta" dst="Beta"><route_element name="loopback"/></route>
        <route src="Gamma" dst="Gamma"><route_element name="loopback"/></route>
        <route src="Beta" dst="Alpha"><route_element name="L"/></route>
        </platform_description>"""

    WARNINGS = [
        "Warning: no route from Alpha to Beta; the route from Beta to Alpha is used in reverse.",
        "Warning: no route between Alpha and Gamma; a communication between them will fail.",
        "Warning: no route between Beta and Gamma; a communication between them will fail.",
    ]

    def test_missing_routes_are_warned_before_the_run_and_never_abort_it(self):
        platform = write_file(self.directory, "platform.xml", self.PLATFORM)
        put, get = "Mailbox.by_name('w').put('x', 1000000)", "Mailbox.by_name('w').get()"
        cases = [
            # label, worker host, what Alpha's master does, what the worker does, result
            ("Beta sends to Alpha over its route", "Beta", get, put, 0),
            ("Alpha sends to Beta over the reverse", "Beta", put, get, 0),
            ("Alpha sends to Gamma, which nothing joins", "Gamma", put, get, 1),
        ]
        final_clocks = []
        for label, worker_host, master_statement, worker_statement, code in cases:
            with self.subTest(label):
                self.deployment = write_file(self.directory, "deployment.xml",
                                             TWO_ACTORS.replace("Beta", worker_host))
                outcome, app = self.run_template(f"""
                    from simgrid import Mailbox

                    def master():
                        {master_statement}

                    def worker():
                        {worker_statement}
                    """, name=f"routes{len(label)}", platform=platform)
                self.assertEqual(outcome, Outcome("returned", code, code != 0))
                self.assertEqual(app.lines("err")[:3], self.WARNINGS)
                errors = app.lines("err")[3:]
                if code == 0:
                    self.assertEqual(errors, [])
                    final_clocks.append(app.times[-1])
                else:
                    self.assertIn("simgrid.NetworkFailureException", "\n".join(errors))
                    self.assertEqual(errors[-1], "(The platform has host pairs without a "
                                                 "route; see the warnings at the start of "
                                                 "the run.)")
        # One megabyte over the link L takes the same time both ways.
        self.assertGreater(final_clocks[0], 1.0)
        self.assertEqual(final_clocks[0], final_clocks[1])

    def test_hosts_the_application_named_already_are_not_named_again(self):
        platform = write_file(self.directory, "platform.xml", self.PLATFORM)
        self.deployment = write_file(self.directory, "deployment.xml", TWO_ACTORS)
        outcome, app = self.run_template("""
            def master():
                pass

            def worker():
                pass
            """, name="announced", platform=platform, routes_announced=True)
        self.assertEqual(outcome, Outcome("returned", 0, False))
        self.assertEqual(app.lines("err"), self.WARNINGS[:1])


if __name__ == "__main__":
    unittest.main()
