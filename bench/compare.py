#!/usr/bin/env python3
"""Times dlist against the walk limit at several list lengths.

Usage: bench/compare.py [BUILD_DIR] [--values N,N,...] [--runs N]
                        [--candidate NAME=PROGRAM ...] [--check]

For each length it generates the benchmark session (that many random 32-bit
values, about one in twenty of them -2) and checks that every program writes
the same bytes for it (the floor and the baseline at the lengths they are
timed at):
  - dlist;
  - limit (bench/limit.cpp): dlist's walks, with each node carrying its text
    already formatted, and one write call per flush point;
  - text_floor (bench/text_floor.cpp): dlist's walks over nodes as small as
    its own, with each value's text formatted once, when it is added, and
    kept in list order beside the list, and one write call per flush point;
  - floor (bench/floor.cpp): the values in an array, formatted with
    std::to_chars, and one write call per flush point;
  - baseline (bench/baseline.cpp): the dialogue written the plain way;
  - each --candidate: another build of dlist, say, to compare with this one.
Then it runs dlist, the candidates and the limit in turn, alternating, each
writing to /dev/null and into a pipe (to a reader that throws the bytes
away), and reports each one's time as a multiple of the limit's in the same
run, the median over the runs, and dlist's (and each candidate's) over the
text floor's in the same run, the median over the runs, to /dev/null and
into a pipe. The
floor and the baseline, which are slow on long lists, are timed at the
lengths up to 3,000 only. It also counts dlist's write calls (with strace,
where present) against the flush points, and measures the resident bytes
per held value: the peak of a program's own resident memory (its anonymous
pages, as bench/peak.cpp counts them) after a session that leaves the
length's number of values in the list, less the same after one that leaves
none, divided by that number. Exits 1 when a target is missed.

With --check, it only checks on a short session that the programs write the
same bytes, and times nothing.
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT_TARGET = 1.1     # dlist's time, at most, as a multiple of the limit's.
BASELINE_TARGET = 0.6  # dlist's time, at most, as a multiple of the baseline's,
BASELINE_FROM = 1000   # from this length on: shorter sessions are mostly process start-up.
TEXT_FLOOR_TARGET = 1.05  # dlist's time, at most, as a multiple of the text floor's,
TEXT_FLOOR_FROM = 1000    # from this length on, both ways.
BYTES_TARGET = 64      # Resident bytes, at most, per value held, at the longest length.
SLOW_REFERENCES_UP_TO = 3000  # The longest session the floor and baseline are timed on.
PEAK_RUNS = 3          # Runs whose median peak is taken: they agree to a page or two.
SAMPLE_SECONDS = 0.1   # A timed sample runs a short session this long at least, back to back.

REFERENCES = ("limit", "text_floor", "floor", "baseline")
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
    """The digest and size of what `program` writes on `session`, and its
    flush points: a prompt, a listing heading (each is followed by a listing
    line) and the closing wait. Read as it comes: a long session writes
    gigabytes."""
    patterns = (b"......", b"---List looking from the ")
    digest = hashlib.sha256()
    size = 0
    found = 1
    carries = [b""] * len(patterns)
    with open(session, "rb") as given, subprocess.Popen([program], stdin=given, stdout=subprocess.PIPE) as process:
        while chunk := process.stdout.read(1 << 20):
            digest.update(chunk)
            size += len(chunk)
            for i, pattern in enumerate(patterns):
                # A match cannot lie within the carry alone, which is shorter than the pattern.
                found += (carries[i] + chunk).count(pattern)
                carries[i] = chunk[-(len(pattern) - 1):]
        if process.wait() != 0:
            raise RuntimeError(f"{program} failed on {session}")
    return digest.hexdigest(), size, found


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


def peak_kib(build, program, session):
    """The peak of `program`'s own resident memory in KiB on `session`,
    writing to /dev/null, as bench/peak.cpp measures it."""
    with open(session, "rb") as given:
        done = subprocess.run([os.path.join(build, "bench", "dlist_peak"), program], stdin=given,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(done.stderr)


def bytes_per_value(build, program, folder, values):
    """Resident bytes per value held after a session that leaves `values`
    random values in the list, over one that leaves none."""
    draw = random.Random(values)
    held = os.path.join(folder, f"held-{values}")
    empty = os.path.join(folder, "held-0")
    with open(held, "wb") as out:
        numbers = (draw.randrange(-2**31, 2**31) for _ in range(values))
        out.write(b"".join(b"%d\n" % n for n in numbers if n not in (-1, -2)) + b"-1\nx\n")
    with open(empty, "wb") as out:
        out.write(b"-1\nx\n")
    def peak(session):
        return statistics.median(peak_kib(build, program, session) for _ in range(PEAK_RUNS))

    return (peak(held) - peak(empty)) * 1024 / values


def make_session(build, folder, values):
    session = os.path.join(folder, f"session-{values}")
    with open(session, "wb") as out:
        subprocess.run([os.path.join(build, "bench", "dlist_make_session"), str(values)], stdout=out, check=True)
    return session


def check_same_bytes(paths, names, session):
    """Exits unless each of `names` writes what dlist writes on `session`;
    returns the size of that output and its flush points."""
    digest, size, flush_points = output_of(paths["dlist"], session)
    for name in names:
        if output_of(paths[name], session)[0] != digest:
            sys.exit(f"{name} does not write the same bytes as dlist")
    return size, flush_points


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    parser.add_argument("--values", default="10,100,1000,3000,10000,20000",
                        help="the list lengths, comma-separated (default: 10,100,1000,3000,10000,20000)")
    parser.add_argument("--runs", type=int, default=7, help="runs of each program to each sink (at least 5)")
    parser.add_argument("--candidate", action="append", default=[], metavar="NAME=PROGRAM",
                        help="another program to time against the limit, as dlist is")
    parser.add_argument("--check", action="store_true", help="only check that the programs write the same bytes")
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("--runs must be at least 5")
    lengths = [int(n) for n in args.values.split(",")]

    paths = {"dlist": os.path.join(args.build, "dlist")}
    for candidate in args.candidate:
        name, _, program = candidate.partition("=")
        paths[name] = os.path.abspath(program)
    paths.update({name: os.path.join(args.build, "bench", f"dlist_{name}") for name in REFERENCES})
    timed = [name for name in paths if name not in REFERENCES]

    with tempfile.TemporaryDirectory() as folder:
        if args.check:
            check_same_bytes(paths, list(paths), make_session(args.build, folder, 200))
            print("The reference programs write the same bytes as dlist on a session of 200 values.")
            return 0

        rows = []
        met = True
        for values in lengths:
            session = make_session(args.build, folder, values)
            names = timed + ["limit", "text_floor"] + (["floor", "baseline"] if values <= SLOW_REFERENCES_UP_TO else [])
            size, flush_points = check_same_bytes(paths, names, session)
            times = {(name, sink): [] for name in names for sink in SINKS}
            # A session of a few values takes about a millisecond, mostly
            # starting the process; timed alone, the noise would swamp it.
            repeats = max(1, round(SAMPLE_SECONDS / wall_time(paths["limit"], session, "/dev/null")))
            for run in range(args.runs):
                for sink in SINKS:
                    # Each in turn, one session at a time, in the reverse
                    # order every other time, so that no program always runs
                    # first and all of them meet the same load.
                    sample = dict.fromkeys(names, 0.0)
                    for turn in range(repeats):
                        for name in names if (run + turn) % 2 == 0 else reversed(names):
                            sample[name] += wall_time(paths[name], session, sink)
                    for name in names:
                        times[name, sink].append(sample[name])
            median = {key: statistics.median(runs) for key, runs in times.items()}
            # Each run's time over the limit's in the same run: measured side
            # by side, these hold when the machine's speed drifts.
            by_run = {(name, sink): [t / limit for t, limit in zip(times[name, sink], times["limit", sink])]
                      for name, sink in times}
            calls = write_calls(paths["dlist"], session)
            per_value = {name: bytes_per_value(args.build, paths[name], folder, values) for name in timed + ["limit"]}
            # The same, over the text floor's in the same run.
            over_text = {name: [statistics.median(t / text for t, text in zip(times[name, sink], times["text_floor", sink]))
                                for sink in SINKS] for name in timed}
            for name in names:
                ratios = [statistics.median(by_run[name, sink]) for sink in SINKS]
                spreads = [(min(by_run[name, sink]), max(by_run[name, sink])) for sink in SINKS]
                rows.append((values, name, ratios, spreads, over_text.get(name),
                             calls if name == "dlist" else None, flush_points, per_value.get(name)))
                if name == "dlist":
                    met &= max(ratios) <= LIMIT_TARGET
                    if values >= TEXT_FLOOR_FROM:
                        met &= max(over_text[name]) <= TEXT_FLOOR_TARGET
                    if values == max(lengths):
                        met &= per_value[name] <= BYTES_TARGET
                    if "baseline" in names and values >= BASELINE_FROM:
                        met &= max(statistics.median(t / base for t, base in zip(times[name, s], times["baseline", s]))
                                   for s in SINKS) <= BASELINE_TARGET
            limit_ms = ", ".join(f"{median['limit', sink] / repeats * 1000:.1f} ms to {sink}" for sink in SINKS)
            print(f"{values:,} values: {size:,} bytes at {flush_points:,} flush points; the limit: {limit_ms}",
                  flush=True)

    print(f"\nTime as a multiple of the limit's in the same run, median of {args.runs} runs (min-max in brackets), "
          "the same over the text floor's (to /dev/null / into a pipe), write calls, and resident bytes per held value:\n")
    print("| values | program | to /dev/null | into a pipe | over the text floor | write calls / flush points "
          "| bytes per value |")
    print("|---:|---|---:|---:|---:|---:|---:|")
    for values, name, ratios, spreads, over_text, calls, flush_points, per_value in rows:
        cells = [f"{r:.2f} ({lo:.2f}-{hi:.2f})" for r, (lo, hi) in zip(ratios, spreads)]
        cells.append("" if over_text is None else " / ".join(f"{r:.3f}" for r in over_text))
        count = "" if name != "dlist" else ("no strace" if calls is None else f"{calls:,} / {flush_points:,}")
        held = "" if per_value is None else f"{per_value:.1f}"
        print(f"| {values:,} | {name} | {cells[0]} | {cells[1]} | {cells[2]} | {count} | {held} |")
    print(f"\nTargets: dlist at most {LIMIT_TARGET} times the limit at every length, at most {TEXT_FLOOR_TARGET} "
          f"times the text floor from {TEXT_FLOOR_FROM:,} values on, at most {BASELINE_TARGET} "
          f"times the baseline from {BASELINE_FROM:,} values on, and at most {BYTES_TARGET} bytes per value at {max(lengths):,} values: "
          f"{verdict(met)}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
