#!/usr/bin/env python3
"""Compares the runs of scripts/edge_pools.sh at two builds byte for byte:

    tests/edge_pools/compare_runs.py <runs of A> <runs of B>

Both folders hold <code>/<pool>/ run folders. Prints each file that differs
(model code, pool, file, how many lines differ) with its first differing
line: in a table the first differing cell and its column (the row number,
then the visible calculated columns of the run's configuration), in an XML
document the code of the element it belongs to; then a count. Exits with 1
when any file differs."""

import os
import re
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


def visible_columns(run):
    """The row number and the visible calculated columns of a run's
    configuration, in order."""
    try:
        with open(os.path.join(run, "config.xml"), encoding="utf-8", errors="replace") as f:
            config = f.read()
    except OSError:
        return []
    columns = ["rowNumber"]
    for block in re.findall(r"<CalculatedFields>(.*?)</CalculatedFields>", config, re.S):
        columns += re.findall(r"<Code>([^<]+)</Code>\s*<IsVisible>TRUE</IsVisible>", block)
    return columns


def describe(name, lines_a, n, x, y, run):
    """Where in the file the first differing line stands."""
    if name.endswith(".xml"):
        for line in reversed(lines_a[:n]):
            code = re.search(rb"<Code>([^<]*)</Code>", line)
            if code:
                return f" (in {code.group(1).decode('utf-8', 'replace')})", cut(x), cut(y)
        return "", cut(x), cut(y)
    if name.endswith(".csv") and b"," in x and b"," in y:
        cells_a, cells_b = x.split(b","), y.split(b",")
        for k, (p, q) in enumerate(zip(cells_a, cells_b)):
            if p != q:
                columns = visible_columns(run) if len(cells_a) == len(cells_b) else []
                column = f" {columns[k]}" if len(columns) == len(cells_a) else ""
                return f", cell {k + 1}{column}", cut(p), cut(q)
    return "", cut(x), cut(y)


def first_difference(a, b, name, run):
    """The number of differing lines, the number of the first and where it
    stands, and both its texts."""
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    count = sum(x != y for x, y in zip(lines_a, lines_b)) + abs(len(lines_a) - len(lines_b))
    for n, (x, y) in enumerate(zip(lines_a, lines_b), start=1):
        if x != y:
            return (count, n) + describe(name, lines_a, n, x, y, run)
    n = min(len(lines_a), len(lines_b)) + 1
    more_a = lines_a[n - 1] if len(lines_a) >= n else b"(end)"
    more_b = lines_b[n - 1] if len(lines_b) >= n else b"(end)"
    return count, n, "", cut(more_a), cut(more_b)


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
                count, n, where, x, y = first_difference(a, b, name, a_dir)
                print(f"{code} {pool} {name}: {count} lines differ; line {n}{where}\n    A: {x}\n    B: {y}")
            differs = True
            differing_files += 1
        differing_runs += differs
    print(f"{len(all_runs)} runs compared: {differing_runs} differ, in {differing_files} files")
    return 1 if differing_files else 0


if __name__ == "__main__":
    sys.exit(main())
