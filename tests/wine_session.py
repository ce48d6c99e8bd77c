"""Starts or stops the Wine session that the tests of a Windows build share.

Usage: wine_session.py start|stop WINE64

The prefix and the debug channels come from the environment (WINEPREFIX,
WINEDEBUG). Wine's server and its background services are started once, with
no pipe of the tests attached, and kept until "stop": a server or service
started by a test's own program would keep that test's output pipes open
after the program has ended.
"""

import os
import subprocess
import sys


def main():
    action, wine64 = sys.argv[1], sys.argv[2]
    server = os.path.join(os.path.dirname(wine64), "wineserver")
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    if action == "start":
        # A server left from the build (which ran the tests to list them) would
        # end a few seconds after its last program: end it now, and wait.
        subprocess.run([server, "-k"], check=False, timeout=600, **quiet)
        subprocess.run([server, "-w"], check=False, timeout=600, **quiet)
        # Persistent for at most an hour, should "stop" never come.
        subprocess.run([server, "-p3600"], check=True, timeout=600, **quiet)
        subprocess.run([wine64, "wineboot", "--init"], check=True, timeout=600, **quiet)
    elif action == "stop":
        subprocess.run([server, "-k"], check=False, timeout=600, **quiet)
        subprocess.run([server, "-w"], check=False, timeout=600, **quiet)
    else:
        sys.exit(f"unknown action {action!r}: start or stop")


if __name__ == "__main__":
    main()
