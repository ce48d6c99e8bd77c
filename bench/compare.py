#!/usr/bin/env python3
"""Times dlist against a plain baseline and an output floor on one session.

Usage: bench/compare.py [BUILD_DIR] [--runs N] [--values N]

Generates the benchmark session (3,000 random values by default), checks that
dlist, bench/baseline.cpp and bench/floor.cpp write the same bytes for it,
then runs the three in turn, alternating, each writing to /dev/null, and
reports the median wall times and the ratios dlist/floor and dlist/baseline.
Also measures how much dlist's peak resident size grows per value it holds,
between sessions that leave 2,000 and 10,000 values in the list.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FAREWELL = b"Input any symbol and press'ENTER' to escape...\n"

FLOOR_TARGET = 1.2     # dlist's time, at most, as a multiple of the floor's.
BASELINE_TARGET = 0.6  # dlist's time, at most, as a multiple of the baseline's.
BYTES_TARGET = 40      # Peak resident bytes, at most, per value held.


def wall_time(program, session):
    with open(session, "rb") as given:
        start = time.perf_counter()
        subprocess.run([program], stdin=given, stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def output_of(program, session):
    with open(session, "rb") as given:
        return subprocess.run([program], stdin=given, capture_output=True, check=True).stdout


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=9, help="runs of each program (at least 5)")
    parser.add_argument("--values", type=int, default=3000, help="values in the session")
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("--runs must be at least 5")

    programs = {
        "dlist": os.path.join(args.build, "dlist"),
        "baseline": os.path.join(args.build, "bench", "dlist_baseline"),
        "floor": os.path.join(args.build, "bench", "dlist_floor"),
    }
    with tempfile.TemporaryDirectory() as folder:
        session = os.path.join(folder, "session")
        with open(session, "wb") as out:
            subprocess.run([os.path.join(args.build, "bench", "dlist_make_session"), str(args.values)],
                           stdout=out, check=True)

        expected = output_of(programs["dlist"], session)
        for name in ("baseline", "floor"):
            if output_of(programs[name], session) != expected:
                sys.exit(f"{name} does not write the same bytes as dlist")
        print(f"session: {args.values} values; each program writes {len(expected):,} bytes")

        times = {name: [] for name in programs}
        for _ in range(args.runs):
            for name, program in programs.items():
                times[name].append(wall_time(program, session))

    medians = {name: statistics.median(runs) for name, runs in times.items()}
    print(f"\n| program | median wall time (ms), {args.runs} runs |")
    print("|---|---|")
    for name, median in medians.items():
        print(f"| {name} | {median * 1000:.1f} |")

    to_floor = medians["dlist"] / medians["floor"]
    to_baseline = medians["dlist"] / medians["baseline"]
    few, many = 2000, 10000
    small = peak_at_closing_wait(programs["dlist"], few)
    large = peak_at_closing_wait(programs["dlist"], many)
    per_value = (large - small) * 1024 / (many - few)

    def verdict(ok):
        return "met" if ok else "MISSED"

    print()
    print(f"dlist / floor:    {to_floor:.2f}  (target at most {FLOOR_TARGET}: {verdict(to_floor <= FLOOR_TARGET)})")
    print(f"dlist / baseline: {to_baseline:.2f}  (target at most {BASELINE_TARGET}: "
          f"{verdict(to_baseline <= BASELINE_TARGET)})")
    print(f"peak resident size: {small} KiB holding {few} values, {large} KiB holding {many}: "
          f"{per_value:.1f} bytes per value (target at most {BYTES_TARGET}: {verdict(per_value <= BYTES_TARGET)})")
    return 0 if to_floor <= FLOOR_TARGET and to_baseline <= BASELINE_TARGET and per_value <= BYTES_TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
