#!/usr/bin/env python3
"""Sweeps the tape columns a model reads a table, a list, a map or a
compared word by, one loan's cell at a time, and holds what every run says
to what moves: a figure that a written code, item, key or word moves is
said (a new line of standard error) or refused (an Error record naming the
cell's column), each loan counted
once (a line that counted other loans before counts one more at most);
nothing the loan readers say (slot 0, an item a list lacks) where no
figure moves.

The columns of a model are those its loan readers declare
(`assumption_lists_dump --leads`) and those its list of assumptions names
in its tables' indexes, that the bundled example's field definitions
define. Each is set, on the second loan of a six-loan tape, to 0, empty,
-1, 999 (past every table), its text in other letter case and its text
with blanks around it; the run is compared with the example's own: every
result file but the column's own cells, and the deal result XML.

The suite runs a sample, the first columns of every bundled example;
LUMO_SWEEP_ALL=1 runs every column of every bundled example;
LUMO_SWEEP_EXAMPLES=us,uk limits a run to those examples.

    tests/loan_reads_sweep_test.py <source folder> <lumorun> <assumption_lists_dump>"""

import collections
import csv
import io
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

LOANS = 6
LINE = 2
# The columns of a model the sample takes.
SAMPLE_COLUMNS = 4
READER_LINES = ("slot 0 of", "lead to an item or key", "leads to an item or key")

# `keyed`: the column leads to a table by a code, a list, a map or a word,
# and the value is written: a figure it moves is to be said. A column read
# only in bands, or named only by a step's prose, feeds the figures as a
# number (a term of 0 is a term), and an empty cell reads as the model reads
# an empty cell, unsaid: those may move figures without a word.
Case = collections.namedtuple("Case", "example what column value base keyed")

# Columns whose written value a step also compares with the model's own
# codes, so that a value outside them moves figures by the model's rule,
# not by a read that misses.
COMPARED_BY_THE_STEPS = {
    # A current valuation counts only of type 1 or 2; any other type leaves
    # the original valuation to value the property.
    "iCurr_val_type",
}

# What an example's configuration needs to run six loans: the US pool's
# minimum loan count.
EDITS = {"us": [("<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>100</Value>",
                 "<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>0</Value>")]}


def prepared(example, target):
    """The example with its tape of six loans and its edits, in `target`."""
    folder = lumo_runs.example_folder(os.path.join(SOURCE, "examples", example), LOANS, target)
    path = os.path.join(folder, "config.xml")
    config = open(path, encoding="utf-8").read()
    for old, new in EDITS.get(example, []):
        config = config.replace(old, new)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(config)
    return folder


def fields_of(config):
    start = config.index("<FieldsAndBaseValidation>")
    return re.findall(r"<Field><Code>([^<]*)</Code>", config[start:])


def country_code(config):
    return re.search(r"<Country>\s*<Code>([^<]*)</Code>", config).group(1)


def columns_of(example_dir, dump):
    config = open(os.path.join(example_dir, "config.xml"), encoding="utf-8").read()
    fields = fields_of(config)
    code = country_code(config)
    named, coded = set(), set()
    leads = subprocess.run([dump, "--leads", code], capture_output=True, text=True, check=True).stdout
    for line in leads.splitlines():
        column, kind, _, how = (line.split("\t") + [""] * 4)[:4]
        named.add(column)
        if not (kind == "table" and how == "band"):
            coded.add(column)
    listed = subprocess.run([dump, code], capture_output=True, text=True, check=True).stdout
    for line in listed.splitlines():
        parts = line.split("\t")
        if len(parts) > 2:
            named.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", parts[2]))
    skip = {"rowNumber", "loanID", "borrowerID", "propertyID"}
    return [f for f in fields if f in named and f not in skip], fields, coded


def tape_of(folder):
    return next(name for name in sorted(os.listdir(folder)) if name.startswith("Pool_") and name.endswith(".csv"))


def values_for(text):
    values = [("0", "0"), ("empty", ""), ("-1", "-1"), ("past the table", "999")]
    if any(c.isalpha() for c in text):
        other = text.swapcase()
        values.append(("other letter case", other))
    if text:
        values.append(("padded", f" {text} "))
    return values


def set_cell(folder, tape, fields, column, value):
    path = os.path.join(folder, tape)
    lines = open(path, encoding="utf-8").read().split("\n")
    cells = lines[LINE - 1].split(",")
    cells[fields.index(column)] = value
    lines[LINE - 1] = ",".join(cells)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))


def results_without(written, column):
    """The written result files, each CSV without the cells of `column`."""
    kept = {}
    for name, data in written.items():
        if not name.startswith("Result_"):
            continue
        if name.endswith(".csv"):
            rows = list(csv.reader(io.StringIO(data.decode("utf-8", errors="replace"))))
            if rows and column in rows[0]:
                at = rows[0].index(column)
                rows = [row[:at] + row[at + 1:] for row in rows]
            kept[name] = rows
        else:
            kept[name] = data
    return kept


# What a run prints whatever it reads: its seconds, and its outcome after the
# time it ended, which differs between two runs that end in different seconds.
RUN_NOISE = re.compile(r"^\d[\d.]*$|^\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2},")


def new_lines(streams, base_streams):
    base = base_streams.splitlines()
    return [line for line in streams.splitlines() if line not in base and not RUN_NOISE.match(line)]


COUNT = re.compile(r"^(\d+)( loans? )|( in )(\d+)( loans?: )")


def count_of(line):
    """The number of loans a line of standard error counts; 0 for none."""
    if line is None:
        return 0
    match = COUNT.search(line)
    return int(match.group(1) or match.group(4)) if match else 0


def shape_of(line):
    """A line without its numbers, its words in the singular."""
    singular = {"loans": "loan", "lead": "leads", "have": "has", "are": "is", "them": "it", "tables": "table"}
    words = re.sub(r"\d+", "#", line).split(" ")
    return " ".join(singular.get(word, word) for word in words)


def same_line(line, streams):
    """The line of `streams` that says what `line` says of another number of
    loans; None when there is none."""
    shape = shape_of(line)
    return next((other for other in streams.splitlines() if shape_of(other) == shape), None)


def check(lumorun):
    def run_case(case):
        base_code, base_streams, base_log, base_written, fields, tape = case.base
        with tempfile.TemporaryDirectory() as scratch:
            folder = prepared(case.example, os.path.join(scratch, case.example))
            set_cell(folder, tape, fields, case.column, case.value)
            code, streams, log, written = lumo_runs.run_with_files(lumorun, folder, False)
        outcome = log[-1] if log else ""
        problems = []
        if outcome != "OK":
            if case.column not in outcome:
                problems.append(f"refused without naming {case.column}: {outcome[:300]}")
            return problems
        said = new_lines(streams, base_streams)
        moved = results_without(written, case.column) != results_without(base_written, case.column)
        reader = [line for line in said if any(mark in line for mark in READER_LINES)]
        if moved and not said and case.keyed:
            problems.append("figures move, nothing is said")
        if not moved and reader:
            problems.append(f"no figure moves, and the run says: {reader}")
        for line in said:
            if count_of(line) - count_of(same_line(line, base_streams)) > 1:
                problems.append(f"the loan is counted more than once: {line}")
        return problems
    return run_case


def main():
    global SOURCE
    SOURCE = os.path.abspath(sys.argv[1])
    lumorun, dump = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    whole = os.environ.get("LUMO_SWEEP_ALL") == "1"
    cases = []
    kept = tempfile.TemporaryDirectory(prefix="lumo_sweep_")
    scratch = kept.name
    examples = sorted(d for d in os.listdir(os.path.join(SOURCE, "examples"))
                      if os.path.isfile(os.path.join(SOURCE, "examples", d, "generate_tape.py"))
                      and os.path.isfile(os.path.join(SOURCE, "examples", d, "config.xml")))
    only = [e for e in os.environ.get("LUMO_SWEEP_EXAMPLES", "").split(",") if e]
    for example in examples:
        if only and example not in only:
            continue
        base_folder = prepared(example, os.path.join(scratch, example))
        columns, fields, coded = columns_of(base_folder, dump)
        tape = tape_of(base_folder)
        base = lumo_runs.run_with_files(lumorun, base_folder, False) + (fields, tape)
        if base[2][-1:] != ["OK"]:
            print(f"examples/{example}: its own run does not end OK: {base[2][-1:]}")
            sys.exit(1)
        cells = open(os.path.join(base_folder, tape), encoding="utf-8").read().split("\n")[LINE - 1].split(",")
        if not whole:
            columns = columns[:SAMPLE_COLUMNS]
        for column in columns:
            for what, value in values_for(cells[fields.index(column)]):
                cases.append(Case(example, f"{column} {what}", column, value, base,
                                  column in coded and column not in COMPARED_BY_THE_STEPS and what != "empty"))
    code = lumo_runs.check_cases(cases, check(lumorun))
    kept.cleanup()
    sys.exit(code)


if __name__ == "__main__":
    main()
