"""Includes in the sources name their header by folder and never climb out of a folder.

The build publishes each folder to the folders above it only, so that an include that runs
up a floor does not compile; a quoted include with ".." would get around that, since a
compiler looks for quoted names beside the including file first."""

import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE_FOLDERS = ("model", "graphs", "settings", "platform", "editor", "simulation", "batch",
                  "rundisplay", "app", "programs", "tests", "bench")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def sources():
    for folder in SOURCE_FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                yield path


def climbing_includes(text):
    return [name for name in QUOTED_INCLUDE.findall(text)
            if ".." in pathlib.PurePosixPath(name).parts]


class IncludeTest(unittest.TestCase):
    def test_the_rule_finds_climbing_includes(self):
        self.assertEqual(climbing_includes('#include "../app/netsmith.h"\n'), ["../app/netsmith.h"])
        self.assertEqual(climbing_includes('  # include "editor/../app/x.h"\n'), ["editor/../app/x.h"])
        self.assertEqual(climbing_includes('#include "editor/selection.h"\n#include <QString>\n'), [])

    def test_no_include_climbs(self):
        found = []
        for path in sources():
            for name in climbing_includes(path.read_text(encoding="utf-8", errors="replace")):
                found.append(f"{path.relative_to(ROOT)}: #include \"{name}\"")
        self.assertEqual(found, [], "includes that climb out of their folder (name the folder "
                                    "instead, as in #include \"editor/selection.h\")")


if __name__ == "__main__":
    unittest.main()
