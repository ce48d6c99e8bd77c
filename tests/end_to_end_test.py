"""End-to-end tests: the built dlist program driven through pipes.

Usage: end_to_end_test.py [--runner=WORD ...] [--windows]
                          DLIST DLIST_WITH_ALLOCATION_FAULT [unittest options]

DLIST_WITH_ALLOCATION_FAULT is dlist built so that the node allocation named
by DLIST_TEST_FAIL_NODE_ALLOCATION fails. The programs are started through the
command the --runner words make up, if any (Wine for a Windows build).

With --windows, the programs are Windows programs: standard output and
standard error end their lines with "\r\n", as Windows does in text mode,
and the tests compare them after turning each "\r\n" into "\n"; and there
are no POSIX signals.
"""

import argparse
import errno
import os
import random
try:
    import resource  # POSIX only.
except ImportError:
    resource = None
import select
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

DLIST = ""
DLIST_WITH_ALLOCATION_FAULT = ""
RUNNER = []      # The command that starts the programs, if any.
WINDOWS = False  # Whether the programs are Windows programs.
# Whether the programs write a coverage profile as they end (clang's
# runtime, told where by LLVM_PROFILE_FILE: scripts/coverage.sh).
COVERAGE = "LLVM_PROFILE_FILE" in os.environ

GREETING = b"Begin\n"
PROMPT = b"Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......"
CONTENTS = b"\n\nThe list contents now: \n"
SEPARATOR = b"\n\n" + b"*" * 51 + b"\n"
CLOSING = b"And now the list contents: \n"
FAREWELL = b"\n\nInput any symbol and press'ENTER' to escape...\n"
PATIENCE = 60  # Seconds to wait for a program that should end at once.


def without_debug_information(path):
    """The bytes of the program at `path`: of an ELF file, its sections but
    those of debug information; of any other, the whole file."""
    with open(path, "rb") as program:
        data = program.read()
    if data[:6] != b"\x7fELF\x02\x01":  # Other than 64-bit little-endian ELF.
        return data
    table, = struct.unpack_from("<Q", data, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", data, 0x3A)
    sections = [struct.unpack_from("<IIQQQQ", data, table + i * entry_size) for i in range(count)]
    names_at = sections[names_index][4]
    kept = []
    for name, kind, _, _, offset, size in sections:
        label = data[names_at + name:data.index(b"\0", names_at + name)]
        if kind != 8 and not label.startswith(b".debug"):  # 8: no bits in the file.
            kept.append(data[offset:offset + size])
    return b"".join(kept)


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


def as_written(output):
    """`output` with the platform's line ends turned into "\n"."""
    return output.replace(b"\r\n", b"\n") if WINDOWS else output


def command(program=None, redirections="", ignore_sigpipe=False, arguments=()):
    """The command that starts dlist, or `program`, with `arguments`, through
    the runner. With shell `redirections`, or SIGPIPE ignored, a shell starts
    it."""
    started = RUNNER + [program or DLIST, *arguments]
    if not redirections and not ignore_sigpipe:
        return started
    script = ("trap '' PIPE; " if ignore_sigpipe else "") + 'exec "$@" ' + redirections
    return ["sh", "-c", script, "sh"] + started


def run(data, program=None, env=None, redirections="", arguments=(), **streams):
    """Runs dlist, or `program`, with `arguments` and `data` on standard
    input, or with the given `streams` and shell `redirections`; returns the
    outcome with its output as written."""
    if data is not None:
        streams["input"] = data
    streams.setdefault("stdout", subprocess.PIPE)
    streams.setdefault("stderr", subprocess.PIPE)
    done = subprocess.run(command(program, redirections, arguments=arguments), timeout=600, check=False, env=env,
                          **streams)
    done.stdout = as_written(done.stdout or b"")
    done.stderr = as_written(done.stderr or b"")
    return done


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
        done = run(None, stdin=subprocess.DEVNULL)
        self.assertEqual(done.stdout, transcript([[]]))
        self.assertEqual(done.returncode, 0)

    def test_bad_input_is_reported_on_standard_error_only(self):
        done = run(b"5\nfive 6\n7\n-1\n")
        self.assertEqual(done.stdout, transcript([[5], [5], [5, 7], [5, 7]]))
        self.assertEqual(done.stderr.count(b"\n"), 1)
        self.assertIn(b"not a number", done.stderr)
        self.assertEqual(done.returncode, 0)

    def test_the_console_program_holds_nothing_of_step_mode(self):
        # The marks of steps.h are discarded outside the web edition: no
        # names of their kinds, nor the hook they would call, are in the
        # program (its debug information, which names every type the
        # sources mention, aside).
        code = without_debug_information(DLIST)
        for name in (b"walkHop\0", b"listingForwardHop\0", b"dlist_set_stepping", b"7setHook", b"10registered"):
            self.assertNotIn(name, code)

    def test_help_version_and_other_arguments(self):
        usage = (b"Usage: dlist [--help | --version]\n"
                 b"Builds a doubly linked list of the whole numbers typed on standard input and,\n"
                 b"after each, lists it read from its head and from its tail. A number is\n"
                 b"appended, -2 deletes the first node, and -1 (or the end of the input) ends\n"
                 b"the input; the list is shown a last time, and dlist waits for one more\n"
                 b"character. See dlist(1).\n")
        for arguments, status, stdout, stderr in [
            (["--help"], 0, usage, b""),
            (["--version"], 0, b"dlist ", b""),
            (["-h"], 2, b"", b"dlist: unknown argument: -h\n" + usage),
            (["--help", "--version"], 2, b"", b"dlist: --help takes no other argument, not --version\n" + usage),
        ]:
            with self.subTest(arguments=arguments):
                # What is typed is never read: no dialogue runs.
                done = run(b"5\n-1\nx\n", arguments=arguments)
                self.assertEqual(done.returncode, status)
                self.assertTrue(done.stdout.startswith(stdout), done.stdout)
                self.assertTrue(done.stderr.startswith(stderr), done.stderr)
                self.assertNotIn(b"Begin", done.stdout)
        self.assertRegex(run(None, arguments=["--version"]).stdout, rb"^dlist \d+\.\d+\.\d+\n$")

    def test_ctrl_z(self):
        done = run(b"5\x1a6\n-1\nx\n")
        self.assertEqual(done.returncode, 0)
        if WINDOWS:
            # Standard input is read in text mode, where Ctrl-Z ends it.
            self.assertEqual(done.stdout, transcript([[5], [5]]))
            self.assertEqual(done.stderr, b"")
        else:
            # An ordinary byte, and no number can start with it.
            self.assertEqual(done.stdout, transcript([[5], [5], [5]]))
            self.assertEqual(done.stderr.count(b"not a number"), 1)

    def test_first_prompt_arrives_before_any_input(self):
        # Standard input stays open and empty: the prompt must be flushed, not
        # left in a buffer until the program ends.
        with subprocess.Popen(command(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            seen = b""
            deadline = time.monotonic() + 20
            while not seen.endswith(PROMPT) and time.monotonic() < deadline:
                ready, _, _ = select.select([process.stdout], [], [], 0.1)
                if ready:
                    chunk = os.read(process.stdout.fileno(), 4096)
                    if not chunk:
                        break
                    seen = as_written(seen + chunk)
            self.assertEqual(seen, GREETING + PROMPT)
            self.assertIsNone(process.poll(), "dlist ended without waiting for input")
            rest, _ = process.communicate(b"-1\nx\n", timeout=60)
            self.assertEqual(as_written(seen + rest), transcript([[]]))
            self.assertEqual(process.returncode, 0)


class ConsoleFailureTest(unittest.TestCase):
    """A console that fails is reported and ends the program with status 1:
    it is never taken for a normal end, and the program never waits for a
    reply to a prompt that could not be shown."""

    def assertReported(self, done, notice):
        """Checks the exit status and the one line that says what failed and why."""
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
        self.assertTrue(done.stderr.startswith(b"dlist: " + notice + b": "), done.stderr)
        self.assertTrue(done.stderr.endswith(b"\n"))

    def run_silent(self, stdout=None, redirections="", ignore_sigpipe=False):
        """Runs dlist with its standard input open but silent, and standard
        output going to `stdout` or redirected; fails if dlist waits instead
        of ending, and returns its outcome."""
        with subprocess.Popen(command(None, redirections, ignore_sigpipe), stdin=subprocess.PIPE,
                              stdout=stdout, stderr=subprocess.PIPE) as process:
            try:
                code = process.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                process.kill()
                self.fail("dlist waits for input, although its output is dead")
            return subprocess.CompletedProcess(process.args, code, b"", as_written(process.stderr.read()))

    def test_input_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            cases = {
                "a directory": "< " + shlex.quote(folder),
                "closed": "<&-",
                "opened for writing only": "0>" + os.devnull,
            }
            for name, redirections in cases.items():
                with self.subTest(name):
                    done = run(None, redirections=redirections)
                    self.assertEqual(done.stdout, transcript([[]]), "the dialogue ends as at the end of the input")
                    self.assertReported(done, b"the input could not be read")

    def test_output_that_cannot_be_written_ends_the_program_at_once(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("this system has no /dev/full")
        with open("/dev/full", "wb") as full:
            with self.subTest("a full device"):
                self.assertReported(self.run_silent(stdout=full), b"the output could not be written")
            with self.subTest("a full device, with input"):
                self.assertReported(run(b"1 2\n-1\nx\n", stdout=full), b"the output could not be written")
            for arguments in (["--help"], ["--version"]):
                with self.subTest("a full device", arguments=arguments):
                    self.assertReported(run(None, arguments=arguments, stdout=full), b"the output could not be written")
        with self.subTest("closed"):
            self.assertReported(self.run_silent(redirections=">&-"), b"the output could not be written")

    def test_input_and_output_failing_each_for_its_own_reason(self):
        if WINDOWS or resource is None:
            self.skipTest("POSIX resource limits")

        def limit_output_files():
            # A write past 200 bytes fails with EFBIG, rather than ending dlist by SIGXFSZ.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (200, 200))

        with tempfile.TemporaryDirectory() as folder:
            cases = {
                "a directory": ("< " + shlex.quote(folder), errno.EISDIR),
                "closed": ("<&-", errno.EBADF),
            }
            for name, (redirections, read_error) in cases.items():
                with self.subTest(name), open(os.path.join(folder, "out"), "wb") as out:
                    # The first prompt fits in the limit, and is shown before the read fails.
                    done = run(None, redirections=redirections, stdout=out, preexec_fn=limit_output_files)
                    self.assertEqual(done.returncode, 1)
                    # A coverage build's runtime (scripts/coverage.sh) cannot
                    # write its profile under the limit either, and says so.
                    notices = [line for line in done.stderr.decode().splitlines()
                               if not (COVERAGE and line.startswith("LLVM Profile"))]
                    self.assertEqual(notices, [
                        "dlist: the input could not be read: " + os.strerror(read_error),
                        "dlist: the output could not be written: " + os.strerror(errno.EFBIG)])

    def test_broken_pipe(self):
        if WINDOWS:
            self.skipTest("POSIX signals")
        reader, writer = os.pipe()
        os.close(reader)
        try:
            with self.subTest("SIGPIPE ignored"):
                done = self.run_silent(stdout=writer, ignore_sigpipe=True)
                self.assertReported(done, b"the output could not be written")
            with self.subTest("SIGPIPE at its default, as for Unix filters"):
                done = self.run_silent(stdout=writer)
                self.assertEqual(done.returncode, -signal.SIGPIPE)
                self.assertEqual(done.stderr, b"")
        finally:
            os.close(writer)


class AllocationFailureTest(unittest.TestCase):
    def test_value_whose_node_cannot_be_allocated_is_left_out(self):
        env = dict(os.environ, DLIST_TEST_FAIL_NODE_ALLOCATION="2")
        done = run(b"1 2 3\n-1\n", program=DLIST_WITH_ALLOCATION_FAULT, env=env)
        self.assertEqual(done.stdout, transcript([[1], [1], [1, 3], [1, 3]]))
        self.assertEqual(done.stderr, b"dlist: out of memory; the value 2 was not added\n")
        self.assertEqual(done.returncode, 0)


class HostileInputTest(unittest.TestCase):
    """Any bytes at all end the dialogue or go on with it by the rules."""

    def check(self, data, shown=None, notices=None):
        """Runs `data`; checks the dialogue ends well and, where given, the
        lists shown after each pass and the number of notices."""
        done = run(data)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith(GREETING + PROMPT))
        self.assertTrue(done.stdout.endswith(FAREWELL))
        if shown is not None:
            self.assertEqual(done.stdout, transcript(shown))
        if notices is not None:
            self.assertEqual(done.stderr.count(b"\n"), notices)
            self.assertEqual(len(done.stderr.splitlines()), notices)

    def test_line_ends_and_white_space_of_every_kind(self):
        self.check(b"1\r\n2\r\n-1\r\nx\r\n", [[1], [1, 2], [1, 2]], 0)
        self.check(b"\v1\f2\t\v-1", [[1], [1, 2], [1, 2]], 0)

    def test_bytes_that_cannot_start_a_number(self):
        self.check(b"\x00\x00 1\n2\n\x80\xff 3\n-1\n", [[], [2], [2], [2]], 2)

    def test_lone_signs_and_unfinished_prefixes(self):
        self.check(b"+\n-\n+-\n5\n0x\n-0xg\n-1\n", [[], [], [], [5], [5], [5], [5]], 5)
        self.check(b"1 0x", [[1], [1], [1]], 1)
        self.check(b"1 -", [[1], [1], [1]], 1)
        self.check(b"1 +", [[1], [1], [1]], 1)

    def test_thousands_of_digits_are_read_fifteen_at_a_time(self):
        biggest = 2147483647
        shown = [[biggest] * count for count in range(1, 201)]
        self.check(b"1" * 3000 + b"\n-1\n", shown + [shown[-1]], 0)

    def test_random_bytes(self):
        noise = random.Random(20261215).randbytes(1 << 20)
        self.check(noise)


# Starts a program and reports its exit code and peak resident size in KiB.
# It runs in a fresh, small interpreter: the peak a child reports includes the
# memory of the process it was started from.
MEASURE = """
import os, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
with open(sys.argv[1], "w") as report:
    report.write(f"{os.waitstatus_to_exitcode(status)} {usage.ru_maxrss}")
"""


class HugeLineTest(unittest.TestCase):
    """Reading is streamed: a line of many megabytes does not make dlist grow."""

    LINE = 64 << 20

    @staticmethod
    def run_measured(pieces):
        """Runs dlist on the concatenated `pieces`, each (bytes, repeat);
        returns its output, notices, exit code and peak resident size in KiB."""
        with tempfile.TemporaryDirectory() as folder:
            paths = {name: os.path.join(folder, name) for name in ("in", "out", "err", "report")}
            with open(paths["in"], "wb") as given:
                for piece, repeat in pieces:
                    for _ in range(repeat):
                        given.write(piece)
            with open(paths["in"], "rb") as given, open(paths["out"], "wb") as out, \
                    open(paths["err"], "wb") as err:
                subprocess.run([sys.executable, "-I", "-S", "-c", MEASURE, paths["report"]] + command(),
                               stdin=given, stdout=out, stderr=err, timeout=600, check=True)
            with open(paths["out"], "rb") as out, open(paths["err"], "rb") as err, \
                    open(paths["report"], encoding="ascii") as report:
                code, peak = (int(field) for field in report.read().split())
                return as_written(out.read()), as_written(err.read()), code, peak

    def check_flat(self, pieces, shown, notices):
        _, _, _, baseline = self.run_measured([(b"1\n2\n-1\n", 1)])
        out, err, code, peak = self.run_measured(pieces)
        self.assertEqual(code, 0)
        self.assertEqual(out, transcript(shown))
        self.assertEqual(err.count(b"\n"), notices)
        self.assertLess(peak, baseline + 16 * 1024, "peak resident size in KiB")

    def test_huge_line_that_is_not_a_number(self):
        self.check_flat([(b"1\n", 1), (b"x" * 4096, self.LINE // 4096), (b"\n2\n-1\n", 1)],
                        [[1], [1], [1, 2], [1, 2]], 1)

    def test_huge_run_of_white_space(self):
        self.check_flat([(b"1", 1), (b" " * 4096, self.LINE // 4096), (b"2\n-1\n", 1)],
                        [[1], [1, 2], [1, 2]], 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--runner", action="append", default=[])
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("dlist")
    parser.add_argument("dlist_with_allocation_fault")
    options, rest = parser.parse_known_args()
    RUNNER = options.runner
    WINDOWS = options.windows
    DLIST = os.path.abspath(options.dlist)
    DLIST_WITH_ALLOCATION_FAULT = os.path.abspath(options.dlist_with_allocation_fault)
    unittest.main(argv=sys.argv[:1] + rest)
