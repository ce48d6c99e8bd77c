"""The console program holds none of the web edition's broken copies of
the list's operations (src/web/variants.cpp), nor its bench: neither their
names in its bytes, nor their symbols where it keeps a symbol table.

Usage: variants_absent_test.py --source=DIR PROGRAM [unittest options]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest

SOURCE = ""
PROGRAM = ""


def copies():
    """The names of the copies, as variants.cpp defines them."""
    with open(os.path.join(SOURCE, "src", "web", "variants.cpp"), encoding="utf-8") as source:
        return re.findall(r"^void Variants::(\w+)\(", source.read(), re.MULTILINE)


class VariantsAbsentTest(unittest.TestCase):
    def test_the_copies_are_found_where_they_are_defined(self):
        self.assertGreaterEqual(len(copies()), 4)

    def test_no_name_of_a_copy_or_the_bench_is_in_the_program(self):
        with open(PROGRAM, "rb") as program:
            image = program.read()
        for name in copies() + ["Variants", "dlist_bench"]:
            self.assertNotIn(name.encode(), image, name)

    def test_no_symbol_of_a_copy_or_the_bench_is_in_the_program(self):
        nm = shutil.which("nm")
        if nm is None:
            self.skipTest("nm is not installed")
        symbols = subprocess.run([nm, "-C", PROGRAM], capture_output=True, text=True, check=False).stdout
        if "List::addToTail" not in symbols:
            self.skipTest("the program keeps no symbol table")
        self.assertNotIn("Variants", symbols)
        self.assertNotIn("dlist_bench", symbols)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("program")
    arguments, rest = parser.parse_known_args()
    SOURCE = arguments.source
    PROGRAM = arguments.program
    unittest.main(argv=[sys.argv[0]] + rest)
