#!/usr/bin/env python3
"""Checks that every model page lists the tape columns its model reads
exactly as the model declares them (core/tape_columns_read.h).

A model page (docs/models/<name>.md) or its companion page
(docs/models/<name>-configuration.md) holds a section
"## Tape columns the model reads" with one table headed

    | column | read | when the field definitions leave it out |

whose rows are the model's declaration as tests/tape_columns_dump.cpp
prints it for the page's first model code, in its order: the column in
backticks, "every run" or the setting under which the model reads it, and
what the run does without it. On a difference the test prints the table
as the declaration makes it.

    tests/tape_column_pages_test.py <source folder> <tape_columns_dump>"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_pages import model_pages, section_body, table_rows  # noqa: E402

HEADER = "| column | read | when the field definitions leave it out |"
TITLE = "## Tape columns the model reads"


def expected_rows(dump, code):
    listed = subprocess.run([dump, code], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in listed.splitlines():
        name, when, without = line.split("\t")
        rows.append([f"`{name}`", when or "every run", without])
    return rows


def render(rows):
    return "\n".join([HEADER, "|---|---|---|"] + ["| " + " | ".join(row) + " |" for row in rows])


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    checked = 0
    for page, path, text, code in model_pages(source, problems):
        expected = expected_rows(dump, code)
        body, wrong = section_body(path, text, TITLE)
        if wrong:
            problems.append(f"{page}: {wrong}")
            continue
        rows = table_rows(body, HEADER)
        if rows != expected:
            shown = [row[0] for row in rows or []]
            declared = [row[0] for row in expected]
            for name in declared:
                if name not in shown:
                    problems.append(f"{page}: the model reads {name}; the page does not say so")
            for name in shown:
                if name not in declared:
                    problems.append(f"{page}: the page lists {name}; the model does not declare it")
            problems.append(f"{page}: its table is not the model's declaration, which reads:\n{render(expected)}")
        checked += 1
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} model pages list the tape columns their models read, as the models declare them")


if __name__ == "__main__":
    main()
