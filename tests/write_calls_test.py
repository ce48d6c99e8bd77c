"""dlist hands each flush point to the system in one write call, however long
its listing lines, and each notice on standard error in one write call, so
that no other output can split it; as counted by strace.

Usage: write_calls_test.py STRACE DLIST [unittest options]
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

STRACE = ""
DLIST = ""



def traced(session, stdin=None):
    """Runs dlist under strace on `session`, or with the given standard input;
    returns its outcome and the write calls it made to each descriptor."""
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "trace")
        done = subprocess.run([STRACE, "-f", "-e", "trace=write,writev", "-o", trace, DLIST], input=session,
                              stdin=stdin, capture_output=True, timeout=600, check=False)
        with open(trace, encoding="utf-8", errors="replace") as log:
            # A write as strace logs it, after the process id that -f adds.
            calls = [re.match(r"^(?:\d+\s+)?writev?\((\d+),", line) for line in log]
        writes = {}
        for call in filter(None, calls):
            writes[int(call[1])] = writes.get(int(call[1]), 0) + 1
        return done, writes


class WriteCallTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.path.isfile(STRACE), "strace is needed for this test")

    def test_one_write_call_per_flush_point(self):
        # Listing lines of up to 18 KB and 25 KB, four and six times stdio's
        # usual buffer: ten-digit values, and values of the longest form
        # there is (a sign and ten digits), which the listing's room must
        # be counted for.
        for name, count, value in [
            ("ten digits", 1500, lambda i: 1000000000 + 7919 * i),
            ("a sign and ten digits", 2100, lambda i: -1000000000 - 7919 * i),
        ]:
            with self.subTest(name):
                session = b"".join(b"%d\n" % value(i) for i in range(count)) + b"-1\nx\n"
                done, calls = traced(session)
                writes = calls.get(1, 0)
                self.assertEqual(done.returncode, 0, done.stderr)

                # Before every read (each prompt, and the closing wait) and
                # after every listing line (one follows each heading).
                prompts = done.stdout.count(b"......")
                headings = done.stdout.count(b"---List looking from the ")
                self.assertEqual(prompts, count + 1)
                self.assertEqual(writes, prompts + headings + 1)

    def test_one_write_call_per_notice(self):
        with self.subTest("input that is not a number"):
            done, calls = traced(b"x\n1 y\n-1\n")
            self.assertEqual(done.stderr.count(b"\n"), 2, done.stderr)
            self.assertEqual(calls.get(2, 0), 2)
        with self.subTest("input that cannot be read"), tempfile.TemporaryDirectory() as folder:
            directory = os.open(folder, os.O_RDONLY)
            try:
                done, calls = traced(None, stdin=directory)
            finally:
                os.close(directory)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
            self.assertEqual(calls.get(2, 0), 1)


if __name__ == "__main__":
    STRACE = sys.argv.pop(1)
    DLIST = os.path.abspath(sys.argv.pop(1))
    unittest.main()
