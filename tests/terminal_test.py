"""dlist on a real pseudo-terminal, typed at as a person would.

Usage: terminal_test.py DLIST [unittest options]
"""

import os
import pty
import select
import sys
import time
import unittest

DLIST = ""

PROMPT = b"Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......"
FAREWELL = b"Input any symbol and press'ENTER' to escape...\n"
PATIENCE = 30  # Seconds to wait for output that should come at once.


class Terminal:
    """dlist started on a pseudo-terminal; output is seen with "\\n" line ends."""

    def __init__(self):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execv(DLIST, [DLIST])
        self.seen = b""
        self.status = None

    def type(self, text):
        os.write(self.fd, text)

    def read_until(self, ending):
        """Reads new output until it ends with `ending`; returns whether it did."""
        start = len(self.seen)
        deadline = time.monotonic() + PATIENCE
        while not self.seen[start:].endswith(ending) and time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:  # The program has ended and the terminal closed.
                    chunk = b""
                if not chunk:
                    break
                self.seen = (self.seen + chunk).replace(b"\r\n", b"\n")
        return self.seen[start:].endswith(ending)

    def running(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                self.status = status
        return self.status is None

    def exit_code(self):
        """Waits for the program to end; returns its exit code, or None."""
        deadline = time.monotonic() + PATIENCE
        while self.running() and time.monotonic() < deadline:
            time.sleep(0.05)
        return None if self.status is None else os.waitstatus_to_exitcode(self.status)

    def close(self):
        if self.running():
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


class TerminalTest(unittest.TestCase):
    def setUp(self):
        self.terminal = Terminal()
        self.addCleanup(self.terminal.close)

    def test_typed_session(self):
        t = self.terminal
        self.assertTrue(t.read_until(PROMPT), "the first prompt shows before anything is typed")
        t.type(b"5\n")
        self.assertTrue(t.read_until(PROMPT), "the second prompt shows after a value")
        self.assertIn(b"---List looking from the head-------\n5\n", t.seen)
        t.type(b"-1\n")
        self.assertTrue(t.read_until(FAREWELL))

        t.type(b"\n")
        time.sleep(1)
        self.assertTrue(t.running(), "a blank line does not end the closing wait")

        t.type(b"x\n")
        self.assertEqual(t.exit_code(), 0)

    def test_stop_and_symbol_on_one_line_end_without_waiting(self):
        t = self.terminal
        self.assertTrue(t.read_until(PROMPT))
        t.type(b"-1 x\n")
        self.assertTrue(t.read_until(FAREWELL))
        self.assertEqual(t.exit_code(), 0)


if __name__ == "__main__":
    DLIST = os.path.abspath(sys.argv.pop(1))
    unittest.main()
