#!/usr/bin/env python3
"""Checks that every model page says which tables, lists, maps and words
each tape column leads to exactly as the model's loan readers declare it
(engine/loan_reads.h), not as anyone wrote it by hand.

A page (docs/models/<name>.md) of a model whose steps read a loan's value
only through the loan readers holds a section "## What a loan's cells lead
to" with one table headed

    | column | leads to | read as |

whose rows are `assumption_lists_dump --leads <first model code>`'s lines,
in their order: the column in backticks, what it leads to (a table's name
in backticks and its index, "IDX1"; a list's or map's Code in backticks; a
compared word's words in backticks, joined with "or"), and how the reader
takes the cell ("a code", "a band", "a place in the list", "an item's
name", "a key", "a word, as written").

    tests/loan_read_pages_test.py <source folder> <assumption_lists_dump>"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_pages import model_pages, section_body, table_rows  # noqa: E402

TITLE = "## What a loan's cells lead to"
HEADER = "| column | leads to | read as |"
HOW = {"code": "a code", "band": "a band", "place": "a place in the list"}


def expected_rows(line):
    column, kind, what, how = line.split("\t")
    if kind == "table":
        table, index = what.rsplit(" ", 1)
        return [f"`{column}`", f"`{table}` {index}", HOW[how]]
    if kind == "word":
        words = [w for w in what.lstrip("*").split("|") if w]
        return [f"`{column}`", " or ".join(f"`{w}`" for w in words), "a word, as written"]
    return [f"`{column}`", f"`{what}`", "an item's name" if kind == "list" else "a key"]


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    checked = 0
    for page, path, text, code in model_pages(source, problems):
        name = os.path.basename(path)[:-3]
        listed = subprocess.run([dump, "--leads", code], capture_output=True, text=True, check=True).stdout
        expected = [expected_rows(line) for line in listed.splitlines()]
        body, wrong = section_body(path, text, TITLE)
        if wrong:
            problems.append(f"{page}: {wrong}")
            continue
        rows = table_rows(body, HEADER)
        if rows is None:
            problems.append(f"{page}: its section \"{TITLE}\" has not one table headed {HEADER}")
            continue
        if rows != expected:
            for row in rows:
                if row not in expected:
                    problems.append(f"{page}: the page says {row}; the model's readers do not")
            for row in expected:
                if row not in rows:
                    problems.append(f"{page}: the model's readers declare {row}; the page does not say so")
            if sorted(map(tuple, rows)) == sorted(map(tuple, expected)):
                problems.append(f"{page}: its rows are not in the readers' order")
        checked += 1
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} model pages say what their columns lead to, as their loan readers declare it")


if __name__ == "__main__":
    main()
