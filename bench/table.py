#!/usr/bin/env python3
"""The speed table of the main window: tonnel-bench run several times on
cellars of several sizes, each figure's median and range.

    python3 bench/table.py [--build build] [--work DIR] [--runs 5]
                           [--sizes 2000,20000,100000] [--lock FILE]

Missing cellars are generated in WORK (one data folder per size, three bottle
lines per wine and twenty pictures). --lock takes that file's lock around
each run, so that no build on the machine disturbs the figures."""

import argparse
import fcntl
import json
import os
import statistics
import subprocess
import sys

# Figure, measurement, field, unit.
FIGURES = [
    ("open_dossier against the raw statement", "open_dossier", "ratio", "×"),
    ("refresh_card", "refresh_card", "ms", " ms"),
    ("cold_start against a bare Qt window", "cold_start", "ratio", "×"),
    ("resident memory", "cold_start", "rss_mb", " MB"),
    ("restore against gcab -x", "restore", "ratio", "×"),
]


def run(command, lock):
    if not lock:
        return subprocess.run(command, check=True, capture_output=True, text=True).stdout
    with open(lock, "a") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--work", default="/tmp/tonnel-bench-table")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="2000,20000,100000")
    parser.add_argument("--lock")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bin", "tonnel-bench")
    sizes = [int(s) for s in args.sizes.split(",")]
    names = sorted({measure for _, measure, _, _ in FIGURES})
    values = {}  # (measure, field, size) -> [value per run]
    for size in sizes:
        data = os.path.join(args.work, "w%d" % size)
        if not os.path.isdir(data):
            subprocess.run([bench, "generate", "--data", data, "--wines", str(size), "--lines", "3",
                            "--pictures", "20"], check=True, capture_output=True)
    for n in range(args.runs):
        for size in sizes:
            data = os.path.join(args.work, "w%d" % size)
            for line in run([bench, "run", "--data", data] + names, args.lock).splitlines():
                if line.startswith("{"):
                    row = json.loads(line)
                    for field in ("ms", "ratio", "rss_mb"):
                        values.setdefault((row["name"], field, size), []).append(row[field])
        print("run %d of %d done" % (n + 1, args.runs), file=sys.stderr)
    print("| Figure | " + " | ".join("{:,} wines".format(s) for s in sizes) + " |")
    print("|---|" + "---|" * len(sizes))
    for title, measure, field, unit in FIGURES:
        cells = []
        for size in sizes:
            got = [v for v in values.get((measure, field, size), []) if v is not None]
            if not got:
                cells.append("–")
                continue
            cells.append("%.2f%s (%.2f–%.2f)" % (statistics.median(got), unit, min(got), max(got)))
        print("| %s | %s |" % (title, " | ".join(cells)))


if __name__ == "__main__":
    main()
