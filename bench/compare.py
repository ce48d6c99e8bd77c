#!/usr/bin/env python3
"""Times dlist against the walk limit, an output floor and a plain baseline.

Usage: bench/compare.py [BUILD_DIR] [--runs N] [--values N]

Generates the benchmark session (3,000 random values by default) and checks
that the four programs write the same bytes for it:
  - dlist;
  - limit (bench/limit.cpp): dlist's walks, with each node carrying its text
    already formatted, and one write call per flush point;
  - floor (bench/floor.cpp): the values in an array, formatted with
    std::to_chars, and one write call per flush point;
  - baseline (bench/baseline.cpp): the dialogue written the plain way.
Then it runs them in turn, alternating, each writing to /dev/null and into a
pipe (to a reader that throws the bytes away), and reports each program's
median time as a multiple of the limit's, and its write calls (counted with
strace, where present). Last, it measures how much dlist's peak resident size
grows per value it holds, between sessions that leave 2,000 and 10,000 values
in the list. Exits 1 when a target is missed.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FAREWELL = b"Input any symbol and press'ENTER' to escape...\n"

LIMIT_TARGET = 1.2     # dlist's time, at most, as a multiple of the limit's.
BASELINE_TARGET = 0.6  # dlist's time, at most, as a multiple of the baseline's.
BYTES_TARGET = 48      # Peak resident bytes, at most, per value held.

PROGRAMS = ("dlist", "limit", "floor", "baseline")
SINKS = ("/dev/null", "a pipe")


def reader_command():
    """A process that reads its standard input and throws it away."""
    cat = shutil.which("cat")
    if cat:
        return [cat]
    return [sys.executable, "-c", "import sys\nwhile sys.stdin.buffer.read1(1 << 20): pass"]


def wall_time(program, session, sink):
    """Seconds `program` takes on `session`, writing to `sink`; into a pipe,
    until the reader has read everything."""
    with open(session, "rb") as given:
        if sink == "/dev/null":
            start = time.perf_counter()
            subprocess.run([program], stdin=given, stdout=subprocess.DEVNULL, check=True)
            return time.perf_counter() - start
        with subprocess.Popen(reader_command(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL) as reader:
            start = time.perf_counter()
            subprocess.run([program], stdin=given, stdout=reader.stdin, check=True)
            reader.stdin.close()
            reader.wait()
            return time.perf_counter() - start


def output_of(program, session):
    with open(session, "rb") as given:
        return subprocess.run([program], stdin=given, capture_output=True, check=True).stdout


def write_calls(program, session):
    """The write and writev calls `program` makes on `session`, counted by
    strace; None without strace."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    with tempfile.TemporaryDirectory() as folder, open(session, "rb") as given:
        summary = os.path.join(folder, "summary")
        subprocess.run([strace, "-f", "-c", "-e", "trace=write,writev", "-o", summary, program],
                       stdin=given, stdout=subprocess.DEVNULL, check=True)
        with open(summary, encoding="utf-8") as lines:
            # Rows of the summary: % time, seconds, usecs/call, calls, [errors,] syscall.
            return sum(int(fields[3]) for fields in (line.split() for line in lines)
                       if fields and fields[-1] in ("write", "writev") and re.fullmatch(r"\d+", fields[3]))


def peak_at_closing_wait(program, values):
    """dlist's peak resident size in KiB, read while it waits for the closing
    character after a session that leaves `values` in the list."""
    session = b"".join(b"%d\n" % (1000000 + i) for i in range(values)) + b"-1\n"
    with subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as process:
        def write_session():
            process.stdin.write(session)
            process.stdin.flush()

        writer = threading.Thread(target=write_session)
        writer.start()
        tail = b""
        while not tail.endswith(FAREWELL):
            chunk = process.stdout.read1(1 << 20)
            if not chunk:
                raise RuntimeError("dlist ended before its closing wait")
            tail = (tail + chunk)[-len(FAREWELL):]
        writer.join()
        with open(f"/proc/{process.pid}/status", encoding="ascii") as status:
            peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
        process.stdin.write(b"x\n")
        process.stdin.close()
        process.stdout.read()
        return peak


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=11, help="runs of each program to each sink (at least 5)")
    parser.add_argument("--values", type=int, default=3000, help="values in the session")
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("--runs must be at least 5")

    paths = {name: os.path.join(args.build, "bench", f"dlist_{name}") for name in PROGRAMS}
    paths["dlist"] = os.path.join(args.build, "dlist")
    with tempfile.TemporaryDirectory() as folder:
        session = os.path.join(folder, "session")
        with open(session, "wb") as out:
            subprocess.run([os.path.join(args.build, "bench", "dlist_make_session"), str(args.values)],
                           stdout=out, check=True)

        expected = output_of(paths["dlist"], session)
        for name in PROGRAMS[1:]:
            if output_of(paths[name], session) != expected:
                sys.exit(f"{name} does not write the same bytes as dlist")
        flush_points = expected.count(b"......") + expected.count(b"---List looking from the ") + 1
        print(f"session: {args.values:,} values; each program writes {len(expected):,} bytes "
              f"at {flush_points:,} flush points")

        times = {(name, sink): [] for name in PROGRAMS for sink in SINKS}
        for _ in range(args.runs):
            for sink in SINKS:
                for name in PROGRAMS:
                    times[name, sink].append(wall_time(paths[name], session, sink))
        calls = {name: write_calls(paths[name], session) for name in PROGRAMS}

    median = {key: statistics.median(runs) for key, runs in times.items()}
    ratio = {key: median[key] / median["limit", key[1]] for key in median}
    print(f"\nMedian time of {args.runs} runs as a multiple of the limit's, and write calls:\n")
    print("| program | to /dev/null | into a pipe | write calls |")
    print("|---|---:|---:|---:|")
    for name in PROGRAMS:
        count = "no strace" if calls[name] is None else f"{calls[name]:,}"
        print(f"| {name} | {ratio[name, SINKS[0]]:.2f} | {ratio[name, SINKS[1]]:.2f} | {count} |")
    print("\nThe limit's median times: " + ", ".join(
        f"{median['limit', sink] * 1000:.1f} ms to {sink}" for sink in SINKS))

    to_limit = max(ratio["dlist", sink] for sink in SINKS)
    to_baseline = max(median["dlist", sink] / median["baseline", sink] for sink in SINKS)
    few, many = 2000, 10000
    small = peak_at_closing_wait(paths["dlist"], few)
    large = peak_at_closing_wait(paths["dlist"], many)
    per_value = (large - small) * 1024 / (many - few)

    print()
    print(f"dlist / limit, the larger of the two:    {to_limit:.2f}  "
          f"(target at most {LIMIT_TARGET}: {verdict(to_limit <= LIMIT_TARGET)})")
    print(f"dlist / baseline, the larger of the two: {to_baseline:.2f}  "
          f"(target at most {BASELINE_TARGET}: {verdict(to_baseline <= BASELINE_TARGET)})")
    print(f"peak resident size: {small} KiB holding {few:,} values, {large} KiB holding {many:,}: "
          f"{per_value:.1f} bytes per value (target at most {BYTES_TARGET}: {verdict(per_value <= BYTES_TARGET)})")
    met = to_limit <= LIMIT_TARGET and to_baseline <= BASELINE_TARGET and per_value <= BYTES_TARGET
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
