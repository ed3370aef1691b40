"""Transfers in the trace: when the data of a put starts to move (its get has come), over which
links, how much, and when it has arrived; with the real SimGrid in the simulation child."""

import unittest

import fakeapp
from fakeapp import EXAMPLES, FixtureCase, run_template, write_file
from gridsim.host import Outcome

ALPHA_TO_BETA = ["LA", "Backbone", "LB"]


def transfers(app):
    """Each transfer as a dict: its start and end records' arguments and times, and the
    taskPut that began it (the one before its start with the same task), by number."""
    found = {}
    puts = []
    for name, args, t in app.timed:
        if name == "taskPut":
            puts.append((args, t))
        elif name == "transferStart":
            number, host, dest, task, size, links = args
            put = next(p for p in reversed(puts) if p[0][0] == host and p[0][2] == task)
            found[number] = {"from": host, "to": dest, "task": task, "size": size,
                             "links": list(links), "start": t, "put": put[1], "end": None}
        elif name == "transferEnd":
            number, host = args
            entry = found[number]
            assert entry["end"] is None, f"transfer {number} ended twice"
            entry["end"], entry["received by"] = t, host
    return found


class MasterWorkerTransfers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.outcome, cls.app = run_template(EXAMPLES, "master_worker", fakeapp.PLATFORM,
                                            fakeapp.MASTER_WORKER_DEPLOYMENT)
        cls.transfers = transfers(cls.app)

    def test_every_put_is_one_transfer_that_ends_where_it_was_sent(self):
        self.assertEqual((self.outcome, self.app.lines("err")), (Outcome("returned", 0), []))
        self.assertEqual(sorted(self.transfers), list(range(15)))
        for number, transfer in self.transfers.items():
            with self.subTest(number=number):
                self.assertEqual(transfer["from"], "Alpha")
                # Each worker serves the mailbox named after its host.
                self.assertEqual(transfer["received by"], transfer["to"])
                self.assertLessEqual(transfer["put"], transfer["start"])
                self.assertLess(transfer["start"], transfer["end"])

    def test_sizes_and_routes_are_the_ones_simgrid_uses(self):
        routes = {"Alpha": ["loopback"], "Beta": ALPHA_TO_BETA,
                  "Gamma": ["LA", "Backbone", "LC"]}
        for transfer in self.transfers.values():
            with self.subTest(task=transfer["task"], to=transfer["to"]):
                self.assertEqual(transfer["size"],
                                 0.0 if transfer["task"] == "Finalize" else 1e6)
                self.assertEqual(transfer["links"], routes[transfer["to"]])

    def test_a_worker_computes_from_the_moment_its_task_has_arrived(self):
        starts = [(args[0], t) for name, args, t in self.app.timed if name == "taskExecuteStart"]
        arrivals = sorted((transfer["to"], transfer["end"]) for transfer in self.transfers.values()
                          if transfer["task"] != "Finalize")
        self.assertEqual(sorted(starts), arrivals)


class PingPongTransfers(unittest.TestCase):
    def test_receivers_are_found_on_mailboxes_not_named_after_hosts(self):
        outcome, app = run_template(EXAMPLES, "ping_pong", fakeapp.PLATFORM,
                                    fakeapp.PING_PONG_DEPLOYMENT)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        found = sorted((t["task"], t["from"], t["received by"], t["size"])
                       for t in transfers(app).values())
        self.assertEqual(found, sorted(
            [(f"ping {n}", "Beta", "Gamma", 2e6) for n in range(5)]
            + [(f"pong {n}", "Gamma", "Beta", 1000.0) for n in range(5)]
            + [("bye", "Beta", "Gamma", 0.0)]))


class TransferPairing(FixtureCase):
    """A master on Alpha and a worker on Beta meet on the mailbox "box"."""

    CASES = [
        # label, master's lines, worker's lines, transfers expected as (task, start time)
        ("the receiver comes late: the data moves from its get on",
         ['Mailbox.by_name("box").put("late", 1000)'],
         ["this_actor.sleep_for(2)", 'Mailbox.by_name("box").get()'],
         [("late", 2.0)]),
        ("the sender comes late: the data moves from its put on",
         ["this_actor.sleep_for(1)", 'Mailbox.by_name("box").put("later", 1000)'],
         ['Mailbox.by_name("box").get()'],
         [("later", 1.0)]),
        ("a put that timed out met nobody: the next put is the one received",
         ["try:", '    Mailbox.by_name("box").put("lost", 1000, 0.5)',
          "except TimeoutException:", "    pass",
          'Mailbox.by_name("box").put("kept", 1000)'],
         ["this_actor.sleep_for(1)", 'Mailbox.by_name("box").get()'],
         [("kept", 1.0)]),
        ("a communication made by put_init is posted when it is started",
         ['comm = Mailbox.by_name("box").put_init("prepared", 1000)',
          "this_actor.sleep_for(1)", "comm.start()", "comm.wait()"],
         ['Mailbox.by_name("box").get()'],
         [("prepared", 1.0)]),
        ("get_async ends when its wait returns",
         ['Mailbox.by_name("box").put("async", 1000)'],
         ['comm, data = Mailbox.by_name("box").get_async()', "comm.wait()",
          'assert data.get() == "async"'],
         [("async", 0.0)]),
        ("wait_any sees the get that ended",
         ["this_actor.sleep_for(1)", 'Mailbox.by_name("box").put("any", 1000)'],
         ['comm, data = Mailbox.by_name("box").get_async()', "Comm.wait_any([comm])"],
         [("any", 1.0)]),
    ]

    def test_transfers_start_when_both_ends_are_there(self):
        for label, master, worker, expected in self.CASES:
            with self.subTest(label):
                outcome, app = self.run_template(
                    "from simgrid import Comm, Mailbox, TimeoutException, this_actor\n\n"
                    + actor("master", master) + actor("worker", worker))
                self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
                found = transfers(app)
                self.assertEqual([(t["task"], t["start"]) for t in found.values()], expected)
                for transfer in found.values():
                    self.assertEqual((transfer["from"], transfer["to"], transfer["received by"]),
                                     ("Alpha", "Beta", "Beta"))
                    self.assertEqual(transfer["links"], ALPHA_TO_BETA)
                    self.assertGreater(transfer["end"], transfer["start"])


class LocalCopies(FixtureCase):
    """A copy from a host to itself crosses the loopback, which hosts do not share: it is a fat
    pipe, as SimGrid's own loopback is."""

    TEMPLATE = """
        from simgrid import Engine, Mailbox, this_actor

        def sender():
            Mailbox.by_name(this_actor.get_host().name).put("copy", 498000000)

        def receiver():
            Mailbox.by_name(this_actor.get_host().name).get()
            print(f"{this_actor.get_host().name} {Engine.clock!r}")
        """

    def copy_times(self, hosts):
        self.deployment = write_file(self.directory, "local.xml", "<?xml version='1.0'?>\n"
                                     "<platform version=\"4.1\">\n" + "".join(
                                         f'<actor host="{host}" function="sender"/>'
                                         f'<actor host="{host}" function="receiver"/>\n'
                                         for host in hosts) + "</platform>\n")
        outcome, app = self.run_template(self.TEMPLATE)
        self.assertEqual((outcome, app.lines("err")), (Outcome("returned", 0), []))
        return dict(line.split() for line in app.lines("out"))

    def test_copies_on_two_hosts_take_as_long_as_one(self):
        alone = self.copy_times(["Alpha"])
        together = self.copy_times(["Alpha", "Beta"])
        self.assertGreater(float(alone["Alpha"]), 1.0)
        self.assertEqual(together, {"Alpha": alone["Alpha"], "Beta": alone["Alpha"]})


def actor(name, lines):
    return f"def {name}():\n" + "".join(f"    {line}\n" for line in lines) + "\n"


if __name__ == "__main__":
    unittest.main()
