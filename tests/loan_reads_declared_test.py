#!/usr/bin/env python3
"""Holds every read by a loan's value in the models and families to the loan
readers of engine/loan_reads.h, whose objects declare what they read.

A step that reads an assumption table, a list or a map, or compares a
loan's text with a word, does it through a reader (loan_read::SlotRead,
ItemRead, KeyRead, WordRead), never by hand: the reader says what the
configuration lacks and names the loan's cells, and its declaration tells
the pages and the checks before the first loan what the step reads. This
test finds what reads by hand in the source of models/, families/ and the
base steps of engine/ (the steps' own files, not their tests, testing/
support or the assumption sets, which see no loan), line by line:

- the table readers the loan readers replace: TableEntry, SubscriptEntry,
  table_read::Entry, and the US helpers over them (us::Entry, StemEntry,
  TextEntry, SubscriptTextEntry);
- a subscript of an assumption member, `aName[` (the configuration's
  tables are named a<Capital>...);
- a look-up of a list by a value: GetIndex, GetValueOrDefault, Names, the
  ID look-ups GetNameOfValue and GetDisplayNameOfValue, unless the key is
  a literal text of the model's (a fixed text, named before the first loan
  by config/fixed_texts.h) or a scenario's;
- a look-up of a map member, `aName.find(`, `.at(`, `.count(`, or the US
  ValueAt helper over one;
- a loan text compared with a word by hand: ItemTextIs, PrintedTextIs, or
  a text getter (GetText, InputText, GetTextRef, Get) compared with == or
  != to a literal.

    tests/loan_reads_declared_test.py <source folder>"""

import os
import re
import sys

# The files scanned outside models/ and families/: the base algorithm's steps.
ENGINE_STEPS = re.compile(r"^engine/algo_country_base[a-z_]*\.cpp$")

PATTERNS = [
    ("a table reader the loan readers replace",
     re.compile(r"(?<![\w:])(TableEntry|SubscriptEntry|StemEntry|TextEntry|SubscriptTextEntry)\s*\(|"
                r"table_read::Entry|us::Entry\s*\(")),
    ("a subscript of an assumption table", re.compile(r"(?<![\w])a[A-Z]\w*\s*\[")),
    ("a look-up of a list by a value",
     re.compile(r"(\.|->)(GetIndex|GetValueOrDefault|GetNameOfValue|GetDisplayNameOfValue)\s*\((?!\s*\")")),
    ("a look-up of a list by a value", re.compile(r"(\.|->)Names\s*\((?!\s*\))(?!\s*\")")),
    ("a look-up of a map", re.compile(r"(?<![\w])a[A-Z]\w*\s*(\.|->)(find|at|count|contains)\s*\(")),
    ("a look-up of a map", re.compile(r"(?<![\w])ValueAt\s*\(\s*(\w+(\.|->))?a[A-Z]")),
    ("a loan text compared by hand", re.compile(r"(?<![\w])(ItemTextIs|PrintedTextIs)\s*\(")),
    ("a loan text compared by hand",
     re.compile(r"(GetText|InputText|GetTextRef|\.Get)\s*\([^;]*\)\s*[!=]=\s*\"")),
]

# A statement may hold such a read where the key is not the loan's (a
# scenario's, a name of the configuration's): a comment on the line before
# it says why, starting "not a loan's value:"; it covers the statement to
# its end (a line ending in ";", "{" or "}").
EXEMPT = re.compile(r"^\s*//\s*not a loan's value:")

# What defines the readers themselves: the word readers of models/common
# that the steps call with a declaration beside them.
READER_FILES = {"models/common/cell_reads.h", "models/common/cell_reads.cpp",
                "models/common/column_text_match.h", "models/common/column_text_match.cpp"}


def scanned_files(source):
    for top in ("models", "families", "engine"):
        for folder, dirs, files in os.walk(os.path.join(source, top)):
            dirs[:] = [d for d in dirs if d != "testing"]
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")) or name.endswith("_test.cpp"):
                    continue
                path = os.path.relpath(os.path.join(folder, name), source).replace(os.sep, "/")
                if top == "engine" and not ENGINE_STEPS.match(path):
                    continue
                # An assumption set sees no loan: its derivations read its
                # tables by its own indexes.
                if path in READER_FILES or name.startswith("assumptions_"):
                    continue
                yield path


def code_of(line):
    """The line without its comment and the texts of its string literals."""
    code = line.split("//", 1)[0]
    return re.sub(r'"(\\.|[^"\\])*"', '""', code) if "==" not in code and "!=" not in code else code


def folder_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] in ("models", "families") else "engine"


def main():
    source = os.path.abspath(sys.argv[1])
    found = {}
    for path in scanned_files(source):
        with open(os.path.join(source, path), encoding="utf-8") as f:
            exempt = False
            for number, line in enumerate(f, 1):
                if EXEMPT.search(line):
                    exempt = True
                    continue
                if exempt:
                    exempt = not line.split("//", 1)[0].rstrip().endswith((";", "{", "}"))
                    continue
                code = code_of(line)
                for what, pattern in PATTERNS:
                    if pattern.search(code):
                        found.setdefault(folder_of(path), []).append(f"{path}:{number}: {what}: {line.strip()}")
                        break
    problems = [line for folder in sorted(found) for line in found[folder]]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} reads by a loan's value outside the loan readers (engine/loan_reads.h)")
        sys.exit(1)
    print("models/, families/ and the base steps read a loan's value only through the loan readers")


if __name__ == "__main__":
    main()
