"""Templates run as the application runs them, against fake application modules, with the real
SimGrid in the simulation child: what arrives, in which order, and with which result."""

import os
import signal
import subprocess
import unittest

import fakeapp
from fakeapp import EXAMPLES, FakeApplication, FixtureCase, run_template
from gridsim.host import Outcome


def reference_clock(template, deployment, functions):
    """The final clock of the template's actors run by SimGrid alone on the same network."""
    command = ["/usr/bin/python3", os.path.join(fakeapp.DATA, "reference_run.py"), template,
               os.path.join(fakeapp.DATA, "grid_platform_v4.xml"), deployment, *functions]
    environment = dict(os.environ, PYTHONPATH=fakeapp.PYTHON_DIR)
    done = subprocess.run(command, capture_output=True, text=True, env=environment, timeout=60)
    return float(done.stdout.strip().splitlines()[-1])


class MasterWorkerRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.template = os.path.join(EXAMPLES, "master_worker.py")
        cls.outcome, cls.app = run_template(EXAMPLES, "master_worker", fakeapp.PLATFORM,
                                            fakeapp.MASTER_WORKER_DEPLOYMENT)

    def test_run_succeeds_without_error_lines(self):
        self.assertEqual(self.outcome, Outcome("returned", 0))
        self.assertEqual(self.app.lines("err"), [])

    def test_actors_are_created_and_started_with_hosts_names_and_pids(self):
        self.assertEqual(self.app.traces("processCreate"), [
            ("Alpha", "master", "Alpha"), ("Alpha", "worker", "Alpha"),
            ("Beta", "worker", "Beta"), ("Gamma", "worker", "Gamma")])
        self.assertEqual(self.app.traces("processStart"), [
            ("master", "Alpha", "master", 1), ("worker", "Alpha", "worker", 2),
            ("worker", "Beta", "worker", 3), ("worker", "Gamma", "worker", 4)])
        self.assertCountEqual(self.app.traces("processTerminate"), [
            ("master", "Alpha", "master", 1, 0), ("worker", "Alpha", "worker", 2, 0),
            ("worker", "Beta", "worker", 3, 0), ("worker", "Gamma", "worker", 4, 0)])

    def test_tasks_put_by_the_master_name_mailboxes_and_channels(self):
        puts = self.app.traces("taskPut")
        self.assertEqual(len(puts), 15)
        self.assertEqual(puts[:4], [("Alpha", "Alpha", "Task 0", 0),
                                    ("Alpha", "Beta", "Task 1", 1),
                                    ("Alpha", "Gamma", "Task 2", 2),
                                    ("Alpha", "Alpha", "Task 3", 0)])
        self.assertEqual(puts[-3:], [("Alpha", "Alpha", "Finalize", 0),
                                     ("Alpha", "Beta", "Finalize", 1),
                                     ("Alpha", "Gamma", "Finalize", 2)])

    def test_every_actor_event_lies_between_its_start_and_its_end(self):
        open_executions = {}
        running = set()
        finished = {}
        for kind, name, args in self.app.calls():
            if kind != "trace":
                continue
            if name == "processStart":
                running.add(args[3])
            elif name == "processTerminate":
                running.remove(args[3])
            elif name == "taskExecuteStart":
                self.assertIn(args[2], running)
                self.assertNotIn(args[2], open_executions)
                open_executions[args[2]] = args
            elif name == "taskExecuteFinish":
                host, actor, pid, task, code = args
                self.assertEqual(open_executions.pop(pid), (host, actor, pid, task))
                self.assertEqual(code, 0)
                finished[host] = finished.get(host, 0) + 1
        self.assertEqual(running, set())
        self.assertEqual(finished, {"Alpha": 4, "Beta": 4, "Gamma": 4})

    def test_printed_lines_arrive_in_order_with_the_trace_events(self):
        log = self.app.log
        printed = log.index(("out", "The worker on Beta computed 4 tasks."))
        last_execution = max(index for index, entry in enumerate(log)
                             if entry[:2] == ("trace", "taskExecuteFinish")
                             and entry[2][0] == "Beta")
        terminated = log.index(("trace", "processTerminate", ("worker", "Beta", "worker", 3, 0)))
        self.assertLess(last_execution, printed)
        self.assertLess(printed, terminated)
        self.assertIn(("out", "The master sent 12 tasks to 3 workers."), log)

    def test_clock_ends_where_simgrid_alone_ends(self):
        expected = reference_clock(self.template, fakeapp.MASTER_WORKER_DEPLOYMENT,
                                   ["master", "worker"])
        self.assertGreater(expected, 0)
        self.assertEqual(self.app.times[0], 0.0)
        self.assertEqual(self.app.times[-1], expected)
        self.assertEqual(self.app.times, sorted(self.app.times))

    def test_no_function_events_without_debug_mode(self):
        self.assertEqual(self.app.traces("functionEntry") + self.app.traces("functionExit"), [])


class ScriptApiRuns(unittest.TestCase):
    def test_graph_built_in_the_child_is_replayed(self):
        outcome, app = run_template(EXAMPLES, "graphs", fakeapp.PLATFORM,
                                    fakeapp.MASTER_WORKER_DEPLOYMENT)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        self.assertEqual(len(app.interface.graphs), 1)
        graph = app.interface.graphs[0]
        self.assertEqual(graph.texts, {"Title": "Task progress", "XText": "task",
                                       "YText": "simulated time (s)"})
        self.assertEqual(graph.limits, {"MinX": 0.0, "MinY": 0.0})
        started, back = graph.curves
        self.assertEqual((started.text_value, started.color), ("started", (0, 0, 255)))
        self.assertEqual((back.text_value, back.color, back.style, back.width),
                         ("result back", (200, 0, 0), 2, 2))
        self.assertEqual(sorted(x for x, _ in started.points), [float(n) for n in range(12)])
        start_of = dict(started.points)
        for task, arrival in back.points:
            self.assertLess(start_of[task], arrival)
        # Getters answered in the child from its own copy of the graph.
        self.assertIn("Task progress: result back has 12 points.", app.lines("out"))

    def test_component_calls_interleave_with_the_trace_events(self):
        outcome, app = run_template(EXAMPLES, "components", fakeapp.PLATFORM,
                                    fakeapp.MASTER_WORKER_DEPLOYMENT)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        for host in ("Alpha", "Beta", "Gamma"):
            with self.subTest(host=host):
                steps = []
                for kind, name, args in app.calls():
                    if kind == "api" and args[0] == host and name.endswith("ComponentRedLevel"):
                        steps.append(name)
                    elif kind == "trace" and name.startswith("taskExecute") and args[0] == host:
                        steps.append(name)
                self.assertEqual(steps, ["setComponentRedLevel"] + [
                    "incComponentRedLevel", "taskExecuteStart", "taskExecuteFinish",
                    "decComponentRedLevel"] * 4 + ["setComponentRedLevel"])
                last_message = [args for kind, name, args in app.calls()
                                if kind == "api" and name == "setComponentMessage"
                                and args[0] == host][-1]
                self.assertEqual(last_message, (host, "idle"))
        self.assertEqual([args for kind, name, args in app.calls()
                          if kind == "api" and args[0] == "Backbone"],
                         [("Backbone", "carrying tasks"), ("Backbone", "")])


class ScriptBehaviour(FixtureCase):
    def test_template_imports_modules_of_the_users_pythonpath(self):
        # A module of the user's own, in a folder named by PYTHONPATH, and one of the same
        # name beside the template: the template's folder comes first.
        own = os.path.join(self.directory, "own")
        os.mkdir(own)
        for folder, word in ((own, "pythonpath"), (self.directory, "template")):
            with open(os.path.join(folder, "helper.py" if folder == own else "local.py"), "w") as file:
                file.write(f"WHERE = {word!r}\n")
        with open(os.path.join(own, "local.py"), "w") as file:
            file.write("WHERE = 'pythonpath'\n")
        saved = os.environ.get("PYTHONPATH")
        os.environ["PYTHONPATH"] = own + (os.pathsep + saved if saved else "")
        try:
            outcome, app = self.run_template("""
                import helper
                import local

                def master():
                    print(helper.WHERE, local.WHERE)

                def worker():
                    pass
                """)
        finally:
            if saved is None:
                del os.environ["PYTHONPATH"]
            else:
                os.environ["PYTHONPATH"] = saved
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        self.assertEqual(app.lines("out"), ["pythonpath template"])

    def test_actor_created_by_an_actor_is_suspended_and_resumed(self):
        outcome, app = self.run_template("""
            from simgrid import Actor, Host, this_actor

            def sleeper():
                this_actor.execute(1e9)

            def master():
                other = Actor.create("sleeper", Host.by_name("Beta"), sleeper)
                this_actor.sleep_for(1)
                other.suspend()
                this_actor.sleep_for(1)
                other.resume()

            def worker():
                pass
            """)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        sleeper = [(name, args, t) for name, args, t in app.timed
                   if "sleeper" in args or name == "processCreate" and args[1] == "sleeper"]
        # Beta computes 5e8 flops a second: two seconds of work, one second suspended.
        self.assertEqual(sleeper, [
            ("processCreate", ("Alpha", "sleeper", "Beta"), 0.0),
            ("processStart", ("sleeper", "Beta", "sleeper", 3), 0.0),
            ("taskExecuteStart", ("Beta", "sleeper", 3, "1e+09 flops"), 0.0),
            ("processSuspend", ("Beta", "sleeper", 3), 1.0),
            ("processResume", ("Beta", "sleeper", 3), 2.0),
            ("taskExecuteFinish", ("Beta", "sleeper", 3, "1e+09 flops", 0), 3.0),
            ("processTerminate", ("sleeper", "Beta", "sleeper", 3, 0), 3.0)])

    def test_executions_and_puts_that_do_not_block_are_traced(self):
        outcome, app = self.run_template("""
            from simgrid import Mailbox, this_actor

            def master():
                first = this_actor.exec_async(1e9)
                later = this_actor.exec_init(2e9)
                sent = Mailbox.by_name("Beta").put_init("hello", 0)
                sent.start()
                first.wait()
                later.start()
                later.wait()
                later.test()  # already ended: no second end
                dropped = this_actor.exec_async(1e9)
                this_actor.sleep_for(0.25)
                dropped.cancel()
                polled = this_actor.exec_async(5e8)
                this_actor.sleep_for(1)
                assert polled.test()
                sent.wait()

            def worker():
                Mailbox.by_name("Beta").get()
            """)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        master = [(name, args, t) for name, args, t in app.timed
                  if name in ("taskPut", "taskExecuteStart", "taskExecuteFinish") and args[0] == "Alpha"]
        # Alpha computes 1e9 flops a second.
        self.assertEqual(master, [
            ("taskExecuteStart", ("Alpha", "master", 1, "1e+09 flops"), 0.0),
            ("taskPut", ("Alpha", "Beta", "hello", 0), 0.0),
            ("taskExecuteFinish", ("Alpha", "master", 1, "1e+09 flops", 0), 1.0),
            ("taskExecuteStart", ("Alpha", "master", 1, "2e+09 flops"), 1.0),
            ("taskExecuteFinish", ("Alpha", "master", 1, "2e+09 flops", 0), 3.0),
            ("taskExecuteStart", ("Alpha", "master", 1, "1e+09 flops"), 3.0),
            ("taskExecuteFinish", ("Alpha", "master", 1, "1e+09 flops", 4), 3.25),
            ("taskExecuteStart", ("Alpha", "master", 1, "5e+08 flops"), 3.25),
            ("taskExecuteFinish", ("Alpha", "master", 1, "5e+08 flops", 0), 4.25)])

    def test_everything_the_child_writes_arrives_as_written(self):
        outcome, app = self.run_template("""
            import os, sys
            from simgrid import this_actor

            def master():
                print("one", end="")
                print(" line")
                print("two\\nlines")
                print("to stderr", file=sys.stderr)
                this_actor.info("logged")
                os.write(1, b"raw out\\n")
                os.write(2, b"raw err\\n")

            def worker():
                pass
            """)
        self.assertEqual(outcome, Outcome("returned", 0))
        # Raw writes to file descriptors 1 and 2 come over pipes of their own, so their place
        # among the printed lines is not fixed.
        out, err = app.lines("out"), app.lines("err")
        self.assertIn("raw out", out)
        self.assertIn("raw err", err)
        self.assertEqual([line for line in out if line != "raw out"],
                         ["one line", "two", "lines", "[Alpha:master:(1) 0.000000] logged"])
        self.assertEqual([line for line in err if line != "raw err"], ["to stderr"])

    def test_unfinished_line_reaches_the_application_as_it_is(self):
        outcome, app = self.run_template("""
            import sys
            from simgrid import this_actor

            def master():
                print("started", end="")
                this_actor.execute(1e9)
                print(" and went on", end="")
                print("no line feed", end="", file=sys.stderr)

            def worker():
                pass
            """)
        self.assertEqual(outcome, Outcome("returned", 0))
        self.assertEqual((app.lines("out"), app.lines("err")), ([], []))
        # The start of the line went out before the next trace event, as it was.
        written = [entry[:2] if entry[0] == "trace" else entry for entry in app.log
                   if entry[0] == "written" or entry[1] == "taskExecuteStart"]
        self.assertEqual(written[:2], [("written", "out", "started"),
                                       ("trace", "taskExecuteStart")])
        self.assertEqual(app.unfinished("out"), "started and went on")
        self.assertEqual(app.unfinished("err"), "no line feed")


class RepeatedRuns(unittest.TestCase):
    def test_second_run_starts_from_clock_zero(self):
        runs = [run_template(EXAMPLES, "ping_pong", fakeapp.PLATFORM,
                             fakeapp.PING_PONG_DEPLOYMENT) for _ in range(2)]
        (first_outcome, first), (second_outcome, second) = runs
        self.assertEqual((first_outcome, second_outcome), (Outcome("returned", 0),) * 2)
        self.assertEqual(second.times[0], 0.0)
        self.assertGreater(first.times[-1], 0.0)
        self.assertEqual(second.times, first.times)
        self.assertEqual(second.traces(), first.traces())
        self.assertEqual(len(first.lines("out")), 6)

    def test_run_without_interceptor_still_shows_output(self):
        outcome, app = run_template(EXAMPLES, "ping_pong", fakeapp.PLATFORM,
                                    fakeapp.PING_PONG_DEPLOYMENT,
                                    FakeApplication(interceptor=False))
        self.assertEqual(outcome, Outcome("returned", 0))
        self.assertEqual(app.traces(), [])
        self.assertIn("Pong on Gamma is done.", app.lines("out"))


class ChildStartedAhead(FixtureCase):
    """A child started before its run is known waits, ready, for the run's arguments; the
    run it gets is the run a child started for it would make."""

    def test_run_in_a_child_started_ahead_equals_a_run_in_its_own(self):
        own_outcome, own = run_template(EXAMPLES, "master_worker", fakeapp.PLATFORM,
                                        fakeapp.MASTER_WORKER_DEPLOYMENT)
        pid = fakeapp.start_child_ahead()
        outcome, ahead = run_template(EXAMPLES, "master_worker", fakeapp.PLATFORM,
                                      fakeapp.MASTER_WORKER_DEPLOYMENT)
        self.assertEqual(outcome, own_outcome)
        self.assertEqual(ahead.calls(), own.calls())
        self.assertEqual(ahead.times, own.times)
        self.assertEqual((ahead.lines("out"), ahead.lines("err")),
                         (own.lines("out"), own.lines("err")))
        # The run took the waiting child and reaped it.
        self.assertFalse(fakeapp.process_exists(pid))

    def test_waiting_child_gets_the_run_options(self):
        fakeapp.start_child_ahead()
        outcome, app = self.run_template("""
            from simgrid import this_actor

            def master():
                this_actor.execute(1e6)

            def worker():
                pass
            """, debug=True)
        self.assertEqual(outcome, Outcome("returned", 0))
        self.assertIn(("functionEntry", ("master",)), app.traces())

    def test_child_that_gets_no_run_ends(self):
        first = fakeapp.start_child_ahead()
        # A second child replaces the first, which is let go; the run takes the second.
        second = fakeapp.start_child_ahead()
        self.assertFalse(fakeapp.process_exists(first))
        outcome, _ = run_template(EXAMPLES, "ping_pong", fakeapp.PLATFORM,
                                  fakeapp.PING_PONG_DEPLOYMENT)
        self.assertEqual(outcome, Outcome("returned", 0))
        self.assertFalse(fakeapp.process_exists(second))

    def test_child_killed_while_it_waits_fails_the_run(self):
        pid = fakeapp.start_child_ahead()
        os.kill(pid, signal.SIGKILL)
        outcome, app = run_template(EXAMPLES, "ping_pong", fakeapp.PLATFORM,
                                    fakeapp.PING_PONG_DEPLOYMENT)
        self.assertEqual(outcome, Outcome("failed", failed=True))
        self.assertEqual(app.lines("err"),
                         ["The simulation process ended abnormally: signal 9 (SIGKILL)."])


if __name__ == "__main__":
    unittest.main()
