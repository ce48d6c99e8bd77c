"""End-to-end tests: the built dlist program driven through pipes.

Usage: end_to_end_test.py PATH_TO_DLIST [unittest options]
"""

import os
import select
import subprocess
import sys
import time
import unittest

DLIST = ""

GREETING = b"Begin\n"
PROMPT = b"Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......"
CONTENTS = b"\n\nThe list contents now: \n"
SEPARATOR = b"\n\n" + b"*" * 51 + b"\n"
CLOSING = b"And now the list contents: \n"
FAREWELL = b"\n\nInput any symbol and press'ENTER' to escape...\n"


def listing(values):
    """The two-way listing of a list holding `values`."""
    if not values:
        return b""
    forward = ", ".join(str(v) for v in values).encode()
    backward = ", ".join(str(v) for v in reversed(values)).encode()
    return (b"---List looking from the head-------\n" + forward + b"\n"
            + b"---List looking from the tail-------\n" + backward + b"\n")


def transcript(shown_after_each_pass):
    """The whole dialogue whose passes end with the given list contents."""
    out = GREETING
    for values in shown_after_each_pass:
        out += PROMPT + CONTENTS + listing(values) + SEPARATOR
    return out + SEPARATOR + CLOSING + listing(shown_after_each_pass[-1]) + FAREWELL


def run(data):
    """Runs dlist with `data` on standard input."""
    return subprocess.run([DLIST], input=data, capture_output=True, timeout=60, check=False)


class PipeTest(unittest.TestCase):
    def test_scripted_session_is_byte_exact(self):
        done = run(b"3\n4\n-2\n5\n-1\nx\n")
        self.assertEqual(done.stdout, transcript([[3], [3, 4], [4], [4, 5], [4, 5]]))
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.returncode, 0)

    def test_input_without_stop_still_ends_the_dialogue(self):
        done = run(b"1 2 3")
        self.assertEqual(done.stdout, transcript([[1], [1, 2], [1, 2, 3], [1, 2, 3]]))
        self.assertEqual(done.returncode, 0)

    def test_no_input_at_all(self):
        done = subprocess.run([DLIST], stdin=subprocess.DEVNULL, capture_output=True, timeout=60, check=False)
        self.assertEqual(done.stdout, transcript([[]]))
        self.assertEqual(done.returncode, 0)

    def test_bad_input_is_reported_on_standard_error_only(self):
        done = run(b"5\nfive 6\n7\n-1\n")
        self.assertEqual(done.stdout, transcript([[5], [5], [5, 7], [5, 7]]))
        self.assertEqual(done.stderr.count(b"\n"), 1)
        self.assertIn(b"not a number", done.stderr)
        self.assertEqual(done.returncode, 0)

    def test_first_prompt_arrives_before_any_input(self):
        # Standard input stays open and empty: the prompt must be flushed, not
        # left in a buffer until the program ends.
        with subprocess.Popen([DLIST], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            seen = b""
            deadline = time.monotonic() + 20
            while not seen.endswith(PROMPT) and time.monotonic() < deadline:
                ready, _, _ = select.select([process.stdout], [], [], 0.1)
                if ready:
                    chunk = os.read(process.stdout.fileno(), 4096)
                    if not chunk:
                        break
                    seen += chunk
            self.assertEqual(seen, GREETING + PROMPT)
            self.assertIsNone(process.poll(), "dlist ended without waiting for input")
            rest, _ = process.communicate(b"-1\nx\n", timeout=60)
            self.assertEqual(seen + rest, transcript([[]]))
            self.assertEqual(process.returncode, 0)


if __name__ == "__main__":
    DLIST = os.path.abspath(sys.argv.pop(1))
    unittest.main()
