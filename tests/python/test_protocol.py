"""The record stream between the simulation child and the application: how printed text is
gathered into records, cut into lines and shortened for display."""

import os
import tempfile
import threading
import time
import unittest

import fakeapp  # noqa: F401 - puts gridsim on the module search path
from gridsim import protocol


class TextRecords(unittest.TestCase):
    """RecordWriter on a file, read back as records."""

    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        path = os.path.join(directory.name, "records")
        write_end = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND)
        self.addCleanup(os.close, write_end)
        self.reader = open(path, "rb")
        self.addCleanup(self.reader.close)
        self.checkpoints = []
        self.writer = protocol.RecordWriter(write_end, clock=lambda: 2.5,
                                            checkpoint=lambda record, send:
                                            self.checkpoints.append(record["k"]))
        self.splitter = protocol.LineSplitter()

    def records(self):
        """The records written since the last call."""
        return [protocol.decode(line) for line in self.splitter.feed(self.reader.read())]

    def test_text_goes_out_by_complete_lines_and_before_any_other_record(self):
        self.writer.write_text("out", "one ")
        self.writer.write_text("out", "line\ntwo\nthree")
        self.writer.write_text("out", " more")
        self.assertEqual(self.records(), [{"k": "out", "s": "one line\ntwo\n", "t": 2.5}])
        self.writer.write_text("err", "oops")  # another kind: the pending text goes first
        self.writer.write(protocol.trace("functionEntry", ["f"], 3.0))
        self.writer.write_text("out", "tail")
        self.writer.flush()
        self.assertEqual(self.records(), [
            {"k": "out", "s": "three more", "t": 2.5},
            {"k": "err", "s": "oops", "t": 2.5},
            {"k": "trace", "e": "functionEntry", "a": ["f"], "t": 3.0},
            {"k": "out", "s": "tail", "t": 2.5}])
        self.assertEqual(self.checkpoints, ["out", "out", "err", "trace", "out"])

    def test_a_huge_write_goes_out_in_bounded_records(self):
        text = "x" * (5 * protocol.RecordWriter.TEXT_CHUNK + 7) + "\nend"
        self.writer.write_text("out", text)
        self.writer.flush()
        records = self.records()
        self.assertEqual("".join(record["s"] for record in records), text)
        self.assertLessEqual(max(len(record["s"]) for record in records),
                             2 * protocol.RecordWriter.TEXT_CHUNK)


class Batches(unittest.TestCase):
    """Trace events and script API calls go out together, in order, and none waits long."""

    def setUp(self):
        read_end, write_end = os.pipe()
        self.addCleanup(os.close, read_end)
        self.addCleanup(os.close, write_end)
        os.set_blocking(read_end, False)
        self.read_end = read_end
        self.holds = set()  # trace events after which the checkpoint holds
        self.writer = protocol.RecordWriter(write_end, clock=lambda: 1.0,
                                            checkpoint=self.checkpoint)
        self.writes = 0
        write = self.writer._write

        def counted(data):
            self.writes += 1
            write(data)
        self.writer._write = counted
        self.splitter = protocol.LineSplitter()

    def checkpoint(self, record, send):
        if record["k"] == "trace" and record["a"][0] in self.holds:
            send(protocol.held(1, 1.0))

    def records(self):
        try:
            data = os.read(self.read_end, 1 << 20)
        except BlockingIOError:
            data = b""
        return [protocol.decode(line) for line in self.splitter.feed(data)]

    def event(self, n):
        return protocol.trace("functionEntry", [n], float(n))

    def test_busy_run_goes_out_in_few_writes_and_in_order(self):
        for n in range(1000):
            self.writer.write(self.event(n))
        self.writer.flush()
        self.assertEqual(self.records(), [self.event(n) for n in range(1000)])
        # A batch goes out when it is full or old: on a slow machine, by time more often.
        self.assertLess(self.writes, 50)

    def test_events_go_out_before_what_comes_after_them(self):
        cases = [
            # label, what is written after two events, the records that arrive at once
            ("printed line", lambda: self.writer.write_text("out", "done\n"),
             [self.event(0), self.event(1), protocol.text("out", "done\n", 1.0)]),
            ("stage", lambda: self.writer.write(protocol.stage("main")),
             [self.event(0), self.event(1), protocol.stage("main")]),
            ("hold after an event", lambda: (self.holds.add(2), self.writer.write(self.event(2))),
             [self.event(0), self.event(1), self.event(2), protocol.held(1, 1.0)]),
        ]
        for label, then, expected in cases:
            with self.subTest(label):
                self.holds.clear()
                self.writer.write(self.event(0))
                self.writer.write(self.event(1))
                then()
                self.assertEqual(self.records(), expected)

    def test_a_lone_event_goes_out_by_itself(self):
        self.writer.write(self.event(7))
        deadline = time.monotonic() + 5
        arrived = []
        while not arrived and time.monotonic() < deadline:
            time.sleep(0.02)
            arrived = self.records()
        self.assertEqual(arrived, [self.event(7)])

    def test_fork_while_another_thread_writes_leaves_the_child_a_usable_writer(self):
        locked = threading.Event()

        def hold_the_writer():
            with self.writer._lock:
                locked.set()
                time.sleep(0.3)
        holder = threading.Thread(target=hold_the_writer)
        holder.start()
        locked.wait()
        pid = os.fork()
        if pid == 0:
            self.writer.write_text("out", "from the child\n")
            # The child's own fork must find the writer as usable.
            grandchild = os.fork()
            if grandchild == 0:
                self.writer.write_text("out", "from the grandchild\n")
                os._exit(0)
            os._exit(os.waitstatus_to_exitcode(os.waitpid(grandchild, 0)[1]))
        holder.join()
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                break
            time.sleep(0.02)
        else:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            self.fail("the forked child hangs on the writer")
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        self.assertEqual(self.records(), [protocol.text("out", "from the child\n", 1.0),
                                          protocol.text("out", "from the grandchild\n", 1.0)])


class Lines(unittest.TestCase):
    def test_splitter_joins_lines_across_reads(self):
        splitter = protocol.LineSplitter()
        self.assertEqual(splitter.feed(b"a" * 70000), [])
        self.assertEqual(splitter.feed(b"a" * 70000 + b"\nb\r\nc"), ["a" * 140000, "b"])
        self.assertEqual(splitter.feed(b"\xc3"), [])
        self.assertEqual(splitter.feed(b"\xa9\n"), ["c\u00e9"])
        self.assertEqual(splitter.feed(b"rest"), [])
        self.assertEqual(splitter.rest(), ["rest"])
        self.assertEqual(splitter.rest(), [])

    def test_lines_of_one_read_decode_as_each_line_alone(self):
        event = '{"k":"trace","e":"taskPut","a":["Alpha","Beta","t, 1",0],"t":1.5}'
        text = '{"k":"out","s":"a, b\\n"}'
        cases = [
            # label, lines, what comes out
            ("records only", [event, text],
             [protocol.decode(event), protocol.decode(text)]),
            ("a line that is not JSON", [event, "Segmentation fault", text],
             [protocol.decode(event), protocol.text("err", "Segmentation fault\n"),
              protocol.decode(text)]),
            ("JSON that is not a record", ["5", event],
             [protocol.text("err", "5\n"), protocol.decode(event)]),
            ("two records on one line", [event + "," + text],
             [protocol.text("err", event + "," + text + "\n")]),
            ("an empty line", [event, ""], [protocol.decode(event), protocol.text("err", "\n")]),
            ("a record cut over two lines", ['{"k":"out","n":[1', '2]}', event + "," + text],
             [protocol.text("err", '{"k":"out","n":[1\n'), protocol.text("err", "2]}\n"),
              protocol.text("err", event + "," + text + "\n")]),
            ("spaces around a record", [" " + event + " "], [protocol.decode(event)]),
            ("no lines", [], []),
        ]
        for label, lines, records in cases:
            with self.subTest(label):
                self.assertEqual(protocol.decode_lines(lines), records)

    def test_cutter_keeps_the_start_of_long_lines(self):
        cases = [
            # label, pieces fed, text passed on (joined), marker at the end
            ("short lines pass as they are", ["ab", "c\nd\n", "e"], "abc\nd\ne", ""),
            ("a line of the limit exactly", ["x" * 10, "\n"], "x" * 10 + "\n", ""),
            ("one character over", ["x" * 11 + "\n"],
             "x" * 10 + "… (1 more characters)\n", ""),
            ("cut across pieces", ["x" * 6, "y" * 6, "z" * 6 + "\nnext\n"],
             "x" * 6 + "y" * 4 + "… (8 more characters)\nnext\n", ""),
            ("several long lines in one piece", ["a" * 12 + "\n" + "b" * 15 + "\n"],
             "a" * 10 + "… (2 more characters)\n" + "b" * 10 + "… (5 more characters)\n", ""),
            ("a long line that never ends", ["q" * 25], "q" * 10, "… (15 more characters)"),
        ]
        for label, pieces, passed, marker in cases:
            with self.subTest(label):
                cutter = protocol.LongLineCutter(limit=10)
                self.assertEqual("".join(cutter.feed(piece) for piece in pieces), passed)
                self.assertEqual(cutter.finish(), marker)


if __name__ == "__main__":
    unittest.main()
