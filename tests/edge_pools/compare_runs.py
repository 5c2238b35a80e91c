#!/usr/bin/env python3
"""Compares the runs of scripts/edge_pools.sh at two builds byte for byte:

    tests/edge_pools/compare_runs.py <runs of A> <runs of B>

Both folders hold <code>/<pool>/ run folders. Prints one line a file that
differs (model code, pool, file, first differing line and both its texts)
and a count; exits with 1 when any file differs."""

import os
import sys

# Texts longer than this are cut in the summary.
WIDTH = 150


def runs(folder):
    found = set()
    for code in os.listdir(folder):
        for pool in os.listdir(os.path.join(folder, code)):
            found.add((code, pool))
    return found


def files(folder):
    found = set()
    for parent, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(parent, name), folder))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def cut(line):
    text = line.decode("utf-8", "replace")
    return text if len(text) <= WIDTH else text[:WIDTH] + "..."


def first_difference(a, b):
    """The number of the first line that differs and both its texts."""
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    for n, (x, y) in enumerate(zip(lines_a, lines_b), start=1):
        if x != y:
            return n, cut(x), cut(y)
    n = min(len(lines_a), len(lines_b)) + 1
    more_a = lines_a[n - 1] if len(lines_a) >= n else b"(end)"
    more_b = lines_b[n - 1] if len(lines_b) >= n else b"(end)"
    return n, cut(more_a), cut(more_b)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare_runs.py <runs of A> <runs of B>")
    a_root, b_root = sys.argv[1], sys.argv[2]
    all_runs = sorted(runs(a_root) | runs(b_root))
    differing_runs = 0
    differing_files = 0
    for code, pool in all_runs:
        a_dir, b_dir = os.path.join(a_root, code, pool), os.path.join(b_root, code, pool)
        a_files = files(a_dir) if os.path.isdir(a_dir) else set()
        b_files = files(b_dir) if os.path.isdir(b_dir) else set()
        differs = False
        for name in sorted(a_files | b_files):
            if name not in b_files:
                print(f"{code} {pool} {name}: only in A")
            elif name not in a_files:
                print(f"{code} {pool} {name}: only in B")
            else:
                a, b = read(os.path.join(a_dir, name)), read(os.path.join(b_dir, name))
                if a == b:
                    continue
                n, x, y = first_difference(a, b)
                print(f"{code} {pool} {name}: line {n}\n    A: {x}\n    B: {y}")
            differs = True
            differing_files += 1
        differing_runs += differs
    print(f"{len(all_runs)} runs compared: {differing_runs} differ, in {differing_files} files")
    return 1 if differing_files else 0


if __name__ == "__main__":
    sys.exit(main())
