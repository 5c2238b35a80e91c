#!/usr/bin/env python3
"""Checks that every model page says what its model reads of the
configuration's assumptions exactly as the model's own list does.

A model page (docs/models/<name>.md) or its companion page
(docs/models/<name>-configuration.md) holds a section
"## Assumptions the model reads" with one table headed

    | assumption | Datatype | indexes | when the configuration leaves it out |

whose rows are the model's list as tests/assumption_lists_dump.cpp prints it
for the page's first model code, in the list's order: the name and the
Datatype in backticks (the Datatype cell empty where the list has none), how
a table is indexed (empty for a value), and what the run takes when the
configuration does not give it.

    tests/assumption_list_pages_test.py <source folder> <assumption_lists_dump>"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_pages import model_pages, section_body, table_rows  # noqa: E402

HEADER = "| assumption | Datatype | indexes | when the configuration leaves it out |"
TITLE = "## Assumptions the model reads"


def unquoted(cell):
    match = re.fullmatch(r"`([^`]*)`", cell)
    return match.group(1) if match else None if cell else ""


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    checked = 0
    for page, path, text, code in model_pages(source, problems):
        listed = subprocess.run([dump, code], capture_output=True, text=True, check=True).stdout
        expected = [line.split("\t") for line in listed.splitlines()]
        if not expected:
            # A model that lists nothing yet has nothing to hold its page to.
            continue
        body, wrong = section_body(path, text, TITLE)
        if wrong:
            problems.append(f"{page}: {wrong}")
            continue
        rows = table_rows(body, HEADER)
        if rows is None:
            problems.append(f"{page}: its section \"{TITLE}\" has not one table headed {HEADER}")
            continue
        shown = []
        for row in rows:
            if len(row) != 4 or unquoted(row[0]) is None or unquoted(row[1]) is None:
                problems.append(f"{page}: a row that is not | `name` | `Datatype` | indexes | text |: {row}")
                continue
            shown.append([unquoted(row[0]), unquoted(row[1]), row[2], row[3]])
        if shown != expected:
            names_shown = [row[0] for row in shown]
            names_listed = [row[0] for row in expected]
            for name in names_listed:
                if name not in names_shown:
                    problems.append(f"{page}: the model reads {name}; the page does not say so")
            for name in names_shown:
                if name not in names_listed:
                    problems.append(f"{page}: the page lists {name}; the model's list does not")
            for row in shown:
                match = next((e for e in expected if e[0] == row[0]), None)
                if match is not None and match != row:
                    problems.append(f"{page}: {row[0]} is {match[1:]} in the model's list, {row[1:]} on the page")
            if names_shown != names_listed and set(names_shown) == set(names_listed):
                problems.append(f"{page}: its rows are not in the order of the model's list")
        checked += 1
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} model pages say what their models read, as the models' lists do")


if __name__ == "__main__":
    main()
