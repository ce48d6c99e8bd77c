"""The README's sample session and the manual's examples are what the
program writes: each shell command the README shows after "$ " in a code
block (or the manual in an example, .EX to .EE), run with the built program
in place of build/dlist (or dlist), writes the lines shown after it.

Usage: readme_session_test.py --source=DIR PROGRAM [unittest options]
"""

import argparse
import os
import re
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


def examples():
    """Each command the manual's examples show, with the lines after it, as
    man shows them: with roff's escapes for a backslash and a minus read, and
    its zero-width mark (which keeps a trailing space) dropped."""
    with open(os.path.join(SOURCE, "man", "dlist.1.in"), encoding="utf-8") as manual:
        lines = manual.read().split("\n")
    found = []
    inside = False
    for line in lines:
        if line in (".EX", ".EE"):
            inside = line == ".EX"
            continue
        text = line.replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")
        if inside and text.startswith("$ "):
            found.append((text[2:], []))
        elif inside and found:
            found[-1][1].append(text)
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

    def test_the_manual_shows_an_example(self):
        self.assertTrue(examples())

    def test_each_example_of_the_manual_writes_what_it_shows(self):
        for command, shown in examples():
            with self.subTest(command=command):
                # Blank lines in an example: man's pager may squeeze them.
                self.assertNotIn("", shown)
                run = re.sub(r"(^|\|\s*)dlist\b", lambda m: m.group(1) + shlex.quote(PROGRAM), command)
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
