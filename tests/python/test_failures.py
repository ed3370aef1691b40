"""Runs that go wrong or are cut short: script exceptions, a dying child, stopping, and
platforms with missing routes. Each must end with error lines and a result, never hang."""

import os
import sys
import threading
import time
import unittest

import fakeapp
import gridsim
from fakeapp import TWO_ACTORS, FakeApplication, FixtureCase, write_file

class ScriptErrors(FixtureCase):
    def test_exception_in_an_actor_ends_the_run_with_its_traceback(self):
        result, app = self.run_template("""
            from simgrid import Mailbox, this_actor

            def divide(x):
                return 1 / x

            def master():
                this_actor.execute(1e9)
                divide(0)

            def worker():
                Mailbox.by_name("never").get()
            """)
        self.assertEqual(result, 1)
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

    def test_setup_errors_are_reported_before_any_actor_starts(self):
        # A module that only the application's interpreter finds: the child has its own path.
        elsewhere = os.path.join(self.directory, "elsewhere")
        os.mkdir(elsewhere)
        write_file(elsewhere, "host_only.py", "VALUE = 1\n")
        sys.path.append(elsewhere)
        self.addCleanup(sys.path.remove, elsewhere)
        cases = [
            ("unknown function", "def master(): pass\n",
             ["The deployment names the function worker, which the script"]),
            ("import error", "import host_only\ndef master(): pass\n",
             ["Error while importing the script", "No module named 'host_only'"]),
        ]
        for label, body, expected in cases:
            with self.subTest(label):
                result, app = self.run_template(body, name=label.replace(" ", "_"))
                self.assertNotEqual(result, 0)
                errors = "\n".join(app.lines("err"))
                for text in expected:
                    self.assertIn(text, errors)
                self.assertEqual(app.traces("processStart"), [])


class DyingChild(FixtureCase):
    def test_child_that_dies_gives_error_lines_and_a_failed_result(self):
        cases = [
            ("abort", "os.abort()", 134, "signal 6 (SIGABRT)"),
            ("segfault", "ctypes.string_at(0)", None, "Segmentation fault"),
            ("hard exit", "os._exit(3)", 3, "ended with exit code 3 before the run was over"),
            ("SimGrid abort", "Mailbox.by_name('m').put_async('x', 10).detach()", 134,
             "You cannot use detach() once your communication is STARTED"),
        ]
        for label, statement, code, expected in cases:
            with self.subTest(label):
                result, app = self.run_template(f"""
                    import ctypes, os
                    from simgrid import Mailbox, this_actor

                    def master():
                        this_actor.execute(1e9)
                        print("before the crash")
                        {statement}

                    def worker():
                        Mailbox.by_name("m").get()
                    """, name=label.replace(" ", "_"))
                self.assertNotEqual(result, 0)
                if code is not None:
                    self.assertEqual(result, code)
                self.assertIn(expected, "\n".join(app.lines("err")))
                self.assertIn("before the crash", app.lines("out"))
                self.assertLess(app.seconds, 10)


class Stopping(FixtureCase):
    def test_stop_ends_a_looping_script_within_a_second(self):
        cases = [
            ("busy loop", "spin()"),
            ("event flood", "while True: this_actor.execute(1)"),
            ("ignores SIGTERM", "ctypes.CDLL(None).signal(signal.SIGTERM, 1); spin()"),
        ]
        for label, loop in cases:
            with self.subTest(label):
                app = FakeApplication()
                started = threading.Event()
                app.on_trace = lambda name, args: name == "processStart" and started.set()
                outcome = {}

                def stop_when_started():
                    started.wait(10)
                    outcome["stop_at"] = time.monotonic()
                    gridsim.stop()

                stopper = threading.Thread(target=stop_when_started)
                stopper.start()
                result, app = self.run_template(f"""
                    import ctypes, signal
                    from simgrid import this_actor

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
                self.assertNotEqual(result, 0)
                self.assertEqual(app.lines("err"), [], "a stop is not an error")

    def test_stop_without_a_run_does_nothing(self):
        gridsim.stop()


class DebugMode(FixtureCase):
    def test_function_entry_and_exit_nest_around_the_calls(self):
        result, app = self.run_template("""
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
            """, app=FakeApplication(debug=True))
        self.assertEqual(result, 0)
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
                result, app = self.run_template(f"""
                    from simgrid import Mailbox

                    def master():
                        {master_statement}

                    def worker():
                        {worker_statement}
                    """, name=f"routes{len(label)}", platform=platform)
                self.assertEqual(result, code)
                self.assertEqual(app.log[:3], [("err", line) for line in self.WARNINGS])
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


if __name__ == "__main__":
    unittest.main()
