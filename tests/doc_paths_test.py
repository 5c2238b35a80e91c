#!/usr/bin/env python3
"""Checks that every repository path the documents name exists: README.md,
every page of docs/ and every example README.

A path is named in two ways:

- in backticks, outside code blocks, when its first part is an entry of
  the repository's top folder (`core/codes.cpp`, `examples/uk/`,
  `scripts/demo.sh --help` by its first word, `README.md`); a path with a
  placeholder (`docs/models/<model>.md`, `$LUMO/...`, `...`) is a pattern,
  not a path, and one with `*` must match at least one file;
- as the target of a link, `[text](docs/lumorun.md#the-log)`, taken from the
  document's own folder (web addresses and anchors within the page aside).

Generated folders (build folders, demo-output) are not the repository's and
are not checked.

    tests/doc_paths_test.py <source folder>"""

import glob
import os
import re
import sys

# Top entries that are made, not committed.
GENERATED = re.compile(r"^(build.*|demo-output|Testing)$")
PLACEHOLDER = re.compile(r"[<>{}$]|\.\.\.")
SPAN = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")


def documents(source):
    pages = [os.path.join(source, "README.md")]
    pages += sorted(glob.glob(os.path.join(source, "docs", "**", "*.md"), recursive=True))
    pages += sorted(glob.glob(os.path.join(source, "examples", "*", "README.md")))
    return [p for p in pages if os.path.isfile(p)]


def prose_lines(text):
    """(line number, line) of the lines outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def exists(source, path):
    if "*" in path:
        return bool(glob.glob(os.path.join(source, path), recursive=True))
    return os.path.exists(os.path.join(source, path))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: doc_paths_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    top = {entry for entry in os.listdir(source) if not entry.startswith(".") and not GENERATED.match(entry)}
    problems, checked = [], 0
    for page in documents(source):
        name = os.path.relpath(page, source)
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for number, line in prose_lines(text):
            for span in SPAN.findall(line):
                path = span.split()[0]
                if PLACEHOLDER.search(path) or path.split("/")[0] not in top:
                    continue
                checked += 1
                if not exists(source, path):
                    problems.append(f"{name}:{number}: `{span}` names {path}, which the repository does not hold")
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                    continue
                path = os.path.normpath(os.path.join(os.path.dirname(name), target.split("#")[0]))
                checked += 1
                if path.startswith("..") or not exists(source, path):
                    problems.append(f"{name}:{number}: the link to {target} leads to {path}, which the repository "
                                    "does not hold")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"every one of the {checked} repository paths the documents name exists")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
