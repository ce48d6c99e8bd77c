"""The README's sample session is what the program writes: each shell
command the README shows after "$ " in a code block, run with the built
program in place of build/dlist, writes the lines the block shows after it.

Usage: readme_session_test.py --source=DIR PROGRAM [unittest options]
"""

import argparse
import os
import shlex
import subprocess
import sys
import unittest

SOURCE = ""
PROGRAM = ""


def sessions():
    """Each command the README shows in a code block, with the lines after it."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    found = []
    inside = False
    for line in lines:
        if line.startswith("```"):
            inside = not inside
            continue
        if inside and line.startswith("$ "):
            found.append((line[2:], []))
        elif inside and found:
            found[-1][1].append(line)
    return found


class ReadmeSessionTest(unittest.TestCase):
    def test_the_readme_shows_a_session(self):
        self.assertTrue(sessions())

    def test_each_command_writes_what_the_readme_shows(self):
        for command, shown in sessions():
            with self.subTest(command=command):
                run = command.replace("build/dlist", shlex.quote(PROGRAM))
                written = subprocess.run(["sh", "-c", run], capture_output=True, text=True, check=True).stdout
                self.assertEqual(written, "\n".join(shown) + "\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("program")
    arguments, rest = parser.parse_known_args()
    SOURCE = arguments.source
    PROGRAM = arguments.program
    unittest.main(argv=[sys.argv[0]] + rest)
