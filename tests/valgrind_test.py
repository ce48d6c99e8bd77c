"""dlist under valgrind: a session that ends with nodes still in the list
makes no memory error, leaks nothing and leaves no block allocated at exit,
but for the standard streams' buffers, which the library keeps for the life
of the process (tests/valgrind.supp).

Usage: valgrind_test.py VALGRIND DLIST [unittest options]
"""

import os
import subprocess
import sys
import unittest

VALGRIND = ""
DLIST = ""
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")

SESSION = b"-2\n1 2 3\nnot a number\n-2 4 0x7fffffff 99999999999 -5\n-1\nx\n"


class ValgrindTest(unittest.TestCase):
    def test_session_is_clean_and_frees_every_block(self):
        self.assertTrue(os.path.isfile(VALGRIND), "valgrind is needed for this test")
        done = subprocess.run(
            [VALGRIND, "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=all",
             "--errors-for-leak-kinds=all", "--suppressions=" + SUPPRESSIONS, DLIST],
            input=SESSION, capture_output=True, timeout=600, check=False)
        report = done.stderr.decode(errors="replace")
        self.assertEqual(done.returncode, 0, report)
        self.assertIn("ERROR SUMMARY: 0 errors", report)
        for kind in ("definitely lost", "indirectly lost", "possibly lost", "still reachable"):
            self.assertRegex(report, kind + r": 0 bytes in 0 blocks|All heap blocks were freed", kind)
        self.assertIn(b"2, 3, 4, 2147483647, 2147483647, -5\n", done.stdout)


if __name__ == "__main__":
    VALGRIND = sys.argv.pop(1)
    DLIST = os.path.abspath(sys.argv.pop(1))
    unittest.main()
