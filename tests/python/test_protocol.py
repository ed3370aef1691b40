"""The record stream between the simulation child and the application: how printed text is
gathered into records, cut into lines and shortened for display."""

import os
import tempfile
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
