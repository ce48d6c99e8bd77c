"""dlist hands each flush point to the system in one write call, however long
its listing lines, as counted by strace.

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

# A write to standard output, as strace logs it, after the process id that -f adds.
WRITE = re.compile(r"^(\d+\s+)?writev?\(1,")


class WriteCallTest(unittest.TestCase):
    def test_one_write_call_per_flush_point(self):
        self.assertTrue(os.path.isfile(STRACE), "strace is needed for this test")
        # 1,500 ten-digit values: the last listing lines are 18 KB long, four
        # times stdio's usual buffer.
        session = b"".join(b"%d\n" % (1000000000 + 7919 * i) for i in range(1500)) + b"-1\nx\n"
        with tempfile.TemporaryDirectory() as folder:
            trace = os.path.join(folder, "trace")
            done = subprocess.run([STRACE, "-f", "-e", "trace=write,writev", "-o", trace, DLIST], input=session,
                                  capture_output=True, timeout=600, check=False)
            with open(trace, encoding="utf-8", errors="replace") as log:
                writes = sum(1 for line in log if WRITE.match(line))
        self.assertEqual(done.returncode, 0, done.stderr)

        # Before every read (each prompt, and the closing wait) and after every
        # listing line (one follows each heading).
        prompts = done.stdout.count(b"......")
        headings = done.stdout.count(b"---List looking from the ")
        self.assertEqual(prompts, 1501)
        self.assertEqual(writes, prompts + headings + 1)


if __name__ == "__main__":
    STRACE = sys.argv.pop(1)
    DLIST = os.path.abspath(sys.argv.pop(1))
    unittest.main()
