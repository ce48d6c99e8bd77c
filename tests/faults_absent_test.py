"""The console program holds none of the web edition's copies of the list
with a fault (made from src/web/faults.json), nor its bench: neither the
names of the faults' kinds of mark in its bytes, nor their symbols where it
keeps a symbol table.

Usage: faults_absent_test.py --source=DIR PROGRAM [unittest options]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import unittest

SOURCE = ""
PROGRAM = ""


def kinds():
    """The names of the kinds of mark the faults declare, as faults.json has them."""
    with open(os.path.join(SOURCE, "src", "web", "faults.json"), encoding="utf-8") as table:
        faults = json.load(table)["faults"]
    return [kind["name"] for fault in faults for kind in fault.get("kinds", [])]


class FaultsAbsentTest(unittest.TestCase):
    def test_the_kinds_are_found_where_they_are_declared(self):
        self.assertGreaterEqual(len(kinds()), 3)

    def test_no_name_of_a_fault_or_the_bench_is_in_the_program(self):
        with open(PROGRAM, "rb") as program:
            image = program.read()
        for name in kinds() + ["faults::", "dlist_bench"]:
            self.assertNotIn(name.encode(), image, name)

    def test_no_symbol_of_a_copy_or_the_bench_is_in_the_program(self):
        nm = shutil.which("nm")
        if nm is None:
            self.skipTest("nm is not installed")
        symbols = subprocess.run([nm, "-C", PROGRAM], capture_output=True, text=True, check=False).stdout
        if "List::addToTail" not in symbols:
            self.skipTest("the program keeps no symbol table")
        self.assertNotIn("faults::", symbols)
        self.assertNotIn("dlist_bench", symbols)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("program")
    arguments, rest = parser.parse_known_args()
    SOURCE = arguments.source
    PROGRAM = arguments.program
    unittest.main(argv=[sys.argv[0]] + rest)
