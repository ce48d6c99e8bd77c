"""The program's three parts and the way their dependencies run: the core
(src/core/) includes only its own headers; the console front end
(src/console/) and the web front end (src/web/) include their own and the
core's, never each other's.

Usage: parts_test.py --source=DIR [unittest options]
"""

import argparse
import os
import re
import sys
import unittest

SOURCE = ""

# Each part, by its folder, and the parts whose headers it may include.
PARTS = {
    "src/core": ["src/core"],
    "src/console": ["src/console", "src/core"],
    "src/web": ["src/web", "src/core"],
}

# The headers the build makes for a part, from its sources.
GENERATED = {"faults.h": "src/web"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def files_of(part):
    """The C++ files of the part in the folder `part`, not of its subfolders."""
    folder = os.path.join(SOURCE, part)
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith((".cpp", ".h")))


def part_of(header):
    """The folder of the part that holds `header`, or None."""
    if header in GENERATED:
        return GENERATED[header]
    holders = [part for part in PARTS if os.path.exists(os.path.join(SOURCE, part, header))]
    return holders[0] if len(holders) == 1 else None


class PartsTest(unittest.TestCase):
    def test_each_part_includes_only_the_parts_it_builds_on(self):
        for part, allowed in PARTS.items():
            files = files_of(part)
            self.assertTrue(files, part)
            for path in files:
                with open(path, encoding="utf-8") as source:
                    for header in INCLUDE.findall(source.read()):
                        with self.subTest(file=os.path.relpath(path, SOURCE), header=header):
                            self.assertIn(part_of(header), allowed)

    def test_no_header_name_is_in_two_parts(self):
        names = {}
        for part in PARTS:
            for path in files_of(part):
                names.setdefault(os.path.basename(path), []).append(part)
        self.assertEqual({name: parts for name, parts in names.items() if len(parts) > 1}, {})


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--source", required=True)
    options, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(options.source)
    unittest.main(argv=sys.argv[:1] + rest)
