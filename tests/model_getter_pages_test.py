#!/usr/bin/env python3
"""Checks the getters the model pages name against the getters a report's
AlgoMethod may name, as tests/algo_getters_dump.cpp prints them.

- Every getter a model page (docs/models/*.md) names is one by its full
  name: a name cut short ("getEDW_RemRecoveriesOutDefault...") or written
  as a pattern ("getUK_Vector_RR_*") names none.
- A family page, and the US page, lists its model's getters in one table
  headed

      | getter | read as | index | what it holds |

  each row naming getters in backticks; a row's "read as" is the form in
  which every getter of the row answers: `number` (read whole), `number
  [i]` (by index), `text`, `text [i]` or `adjusts a number` (the value
  ADJUST hands it). Every getter of the model (the names that start with
  the prefix below) stands in the table: the US page names each of
  getUS_rTopOrigAggrBalance, getUS_rTopOrigAggrLoanCnt,
  getUS_rTopOrigAggrHit and getUS_rTopOrigAggrNames, and says that
  getUS_rRptStressScenario gives a text.
- Every text getter of the table is named in a ```sh block of the page, so
  that the document tests (tests/example_readmes_test.sh) run the report
  form that reads it.

    tests/model_getter_pages_test.py <source folder> <algo_getters_dump>"""

import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_pages import table_rows  # noqa: E402

HEADER = "| getter | read as | index | what it holds |"
# The pages with a getter table and the prefix of their model's getters.
GETTER_TABLE_PAGES = {"edw.md": "getEDW", "ukp.md": "getUKP", "us.md": "getUS"}
# What a row's "read as" says of the forms that answer its getters.
READ_AS = {"number": {"whole"}, "number [i]": {"at"}, "text": {"text"}, "text [i]": {"textat"},
           "adjusts a number": {"adjust"}}
GETTER = re.compile(r"\bget[A-Z_][A-Za-z0-9_]*")


def catalogue(dump):
    """name -> the set of forms that answer it."""
    lines = subprocess.run([dump], capture_output=True, text=True, check=True).stdout.splitlines()
    forms = {}
    for line in lines:
        name, _, answered = line.partition("\t")
        forms[name] = set(answered.split(","))
    return forms


def getter_table(text):
    """[(names, read as)] of the page's getter table, or None."""
    rows = table_rows(text, HEADER)
    if rows is None:
        return None
    return [(re.findall(r"`([^`]*)`", cells[0]), cells[1] if len(cells) > 1 else "") for cells in rows]


def sh_blocks(text):
    return "\n".join(re.findall(r"^```sh\n(.*?)^```$", text, re.S | re.M))


def check_page(page, text, forms, problems):
    for name in sorted(set(GETTER.findall(text))):
        if name not in forms:
            problems.append(f"{page}: {name} is no getter's full name")
    prefix = GETTER_TABLE_PAGES.get(os.path.basename(page))
    if prefix is None:
        return
    rows = getter_table(text)
    if rows is None:
        problems.append(f"{page}: no one table headed {HEADER} lists the model's getters")
        return
    listed, texts = set(), []
    for names, read_as in rows:
        if read_as not in READ_AS:
            problems.append(f"{page}: {', '.join(names)} read as {read_as!r}, not one of {', '.join(READ_AS)}")
            continue
        for name in names:
            listed.add(name)
            if name not in forms:
                continue
            if not READ_AS[read_as] & forms[name]:
                problems.append(f"{page}: {name} is read as {read_as}, but it answers as "
                                f"{', '.join(sorted(forms[name]))}")
            if read_as.startswith("text"):
                texts.append(name)
    for name in sorted(name for name in forms if name.startswith(prefix) and name not in listed):
        problems.append(f"{page}: the model's getter {name} is not in the table")
    commands = sh_blocks(text)
    for name in texts:
        if not re.search(rf"\b{re.escape(name)}\b", commands):
            problems.append(f"{page}: no command of the page reports the text getter {name}")


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    forms = catalogue(dump)
    problems = []
    pages = sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
    for path in pages:
        page = os.path.relpath(path, source)
        check_page(page, open(path, encoding="utf-8").read(), forms, problems)
    found = {os.path.basename(path) for path in pages}
    for table_page in sorted(set(GETTER_TABLE_PAGES) - found):
        problems.append(f"docs/models/{table_page}: missing")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"the getters of {len(pages)} model pages are getters by their full names, the family pages and the US "
          "page list their models' getters with the form that reads each, and their commands report every text "
          "getter")


if __name__ == "__main__":
    main()
