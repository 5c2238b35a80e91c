#!/usr/bin/env python3
"""Keeps test support out of the production code.

Test support, the headers and sources that only tests use, lives in a
testing/ folder of the area it serves (models/aus/testing/aus_test_support.h)
or in tests/, bench/ or fuzz/. No library compiles a testing/ folder: a
library takes the sources of its own folder only. The check fails when

- a production source includes test support: a file of a testing/ folder,
  of tests/, bench/ or fuzz/, a *_test_support.h, GoogleTest or Google Mock;
- a *_test_support.h lies outside those places.

A production source is every C++ file below the source folder that is not a
unit test (*_test.cpp), not test support and not in tests/, bench/ or fuzz/.

    tests/test_support_places_test.py <source folder>"""

import os
import re
import sys

# Folders of test code as a whole, below the source folder.
TEST_TREES = ("tests", "bench", "fuzz")
# Folders that hold no sources of the project.
SKIPPED = re.compile(r"^(build.*|\..*|examples|docs|scripts|cmake)$")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)

# Test support that still lives beside the production code of its area,
# until it moves into a testing/ folder there. Nothing may be added here.
NOT_YET_MOVED = set()


def in_test_tree(path):
    return path.split("/")[0] in TEST_TREES


def is_support(path):
    """A file that only tests may include."""
    return (in_test_tree(path) or "testing" in path.split("/")[:-1] or path.endswith("_test_support.h")
            or path in NOT_YET_MOVED)


def is_production(path):
    return not (in_test_tree(path) or is_support(path) or path.endswith("_test.cpp"))


def sources(root):
    for folder, children, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            children[:] = [c for c in children if not SKIPPED.match(c)]
        for name in files:
            if SOURCE.search(name):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def problems_of(root):
    problems = []
    for path in sorted(sources(root)):
        if path.endswith("_test_support.h") and not in_test_tree(path) and "testing" not in path.split("/") \
                and path not in NOT_YET_MOVED:
            problems.append(f"{path}: test support outside a testing/ folder")
        if not is_production(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            if included.startswith(("gtest/", "gmock/")) or is_support(included):
                problems.append(f"{path}: includes the test support {included}")
    for path in sorted(NOT_YET_MOVED):
        if not os.path.exists(os.path.join(root, path)):
            problems.append(f"{path}: listed as not yet moved, but not there (take it off the list)")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    problems = problems_of(sys.argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
