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
result file but the column's own cells, and the deal result XML. What is
to be said follows the declarations and the example's configuration: a
value outside a column's compared words or bands is read by the model's
rule, and a code some Cell of its tables gives is priced; the few columns
they cannot tell are listed below, each with its reason.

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

# Columns whose value a step reads as a number or as a list of months, not
# as a code: a value the sweep writes is a figure of the loan (0 months of
# arrears are not an empty cell), so the figures move by the model's rule.
# The declarations name these reads by code (the months lead to a table's
# row), so they cannot tell it; each entry says why, by example.
READ_AS_NUMBERS = {
    # Whole months of arrears: a written 0 is a loan with arrears of 0
    # months, which drops the seasoning hit an empty cell keeps.
    ("aus", "loanArrsMonthsList"),
    # Months of arrears, six and more counted as seven: 999 is many months.
    ("bra", "loanArrsMonthsList"),
    # Twelve months of payment history read month by month: another text
    # is another count of clean months, its last month the status.
    ("us", "borrMostRecent12MthPayHist"),
    # The postcode is read in the bands of lstPostcode*IntermClass, whose
    # band names lead to the lists; a postcode outside them is a band below
    # the first or above the last.
    ("aus", "propPostCodeInt"),
}

# Codes a step compares before it reads a table by them, taking them for
# "none" by the model's rule (the table is read only for another code), by
# example and column; the example's own tapes write them.
TAKEN_AS_NONE = {
    # Provider 0 is a loan no automated valuation values: no haircut.
    ("zaf", "propAVMProviderLatest"): {"0"},
    # A guarantee type not above 0 is a loan without a guarantee provider:
    # no hit, and not a guaranteed type (7, 9, 10).
    ("edw", "iType_of_gurantee_provider"): {"0", "-1"},
}

# Columns whose miss the run rightly says though no figure of the example's
# six loans moves: what the loan reads instead equals what its own code reads
# in the example's configuration, or the figure that moves is a report
# column the example does not write. A loan of another code, or a
# configuration that prices the codes apart, moves the figures.
SAID_WHERE_THE_EXAMPLE_MOVES_NOTHING = {
    # The valuation haircuts of type 1 are 0, what slot 0 reads; loans of
    # type 2 or 3 move (0.05, 0.1).
    ("irl", "propValuationTypeLatest"),
    # Every loan is a house (types 1 to 3), whose QSA haircut 0.0 is entry
    # 0's; a flat's 0.05 would move.
    ("uk", "propPropertyType"),
    # Every loan is of type 1, of quarn code 1 whose coefficient 0.0 is slot
    # 0's; cRptPropPropertyType moves but is not written.
    ("us", "propPropertyType"),
    # The second loan's document score stays at most 1.5, no hit with either
    # code; the first loan's moves.
    ("us", "borrCertificationType"),
    ("us", "borrPrimAssetVerif"),
    ("us", "borrPrimEmploymentVerif"),
    # Read only into cRptpropValuationTypeOrig, which the example does not
    # write.
    ("us", "propValuationTypeLatest"),
    ("us", "propValuationTypeOrig"),
    # The example's aRWAdj is the same for every rating of a tier, the
    # unrated column 22 too.
    ("us", "rw_Counterparty_Rtg"),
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


def given_slots(config):
    """The slots the configuration's Cells give, by table and dimension:
    {(table, 1): {0, 1, ...}, ...}."""
    given = collections.defaultdict(set)
    for table, body in re.findall(r"<Assumption><Code>([^<]*)</Code>(.*?)</Assumption>", config, re.S):
        for dimension, slot in re.findall(r"<IDX(\d)>\s*(-?\d+)\s*</IDX\d>", body):
            given[(table, int(dimension))].add(int(slot))
    return given


def columns_of(example_dir, dump):
    """The columns the sweep writes, the example's fields, and how each
    column of the model leads: {column: [(kind, what, how), ...]}."""
    config = open(os.path.join(example_dir, "config.xml"), encoding="utf-8").read()
    fields = fields_of(config)
    code = country_code(config)
    named = set()
    leads = collections.defaultdict(list)
    output = subprocess.run([dump, "--leads", code], capture_output=True, text=True, check=True).stdout
    for line in output.splitlines():
        column, kind, what, how = (line.split("\t") + [""] * 4)[:4]
        named.add(column)
        leads[column].append((kind, what, how))
    listed = subprocess.run([dump, code], capture_output=True, text=True, check=True).stdout
    for line in listed.splitlines():
        parts = line.split("\t")
        if len(parts) > 2:
            named.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", parts[2]))
    skip = {"rowNumber", "loanID", "borrowerID", "propertyID"}
    return [f for f in fields if f in named and f not in skip], fields, leads


def slot_given(leads, given, value):
    """Whether the written `value` is a code the example's configuration
    prices: the column leads only to tables by code, and a Cell of one of
    them gives the slot (slot 0 of a table whose Cells start at 0 is no
    miss). A table that lacks the slot and is read by it says so itself;
    one the column reaches only through another table's value (a region's
    jumbo region) is not read by it. A variant's table (a stem's "_P")
    counts with its stem."""
    if not re.fullmatch(r"-?\d+", value) or not leads:
        return False
    slot = int(value)
    priced = False
    for kind, what, how in leads:
        if kind != "table" or how != "code":
            return False
        stem, _, dimension = what.rpartition(" IDX")
        priced = priced or any(d == int(dimension) and (t == stem or t.startswith(stem + "_")) and slot in slots
                               for (t, d), slots in given.items())
    return priced


def keyed(example, column, what, value, leads, given):
    """Whether a figure the written `value` moves is to be said: the column
    leads to a table by a code, a list, a map or a word, and the value is
    written. A column whose only leads are compared words reads a value
    outside them by the model's rule (it is another word): only its words
    in other letter case or padded are to be said; so is a column read in
    bands whose other leads are lists or maps the band leads to."""
    if column in COMPARED_BY_THE_STEPS or (example, column) in READ_AS_NUMBERS:
        return False
    if value in TAKEN_AS_NONE.get((example, column), ()):
        return False
    banded = [lead for lead in leads.get(column, []) if lead[2] == "band"]
    keys = [lead for lead in leads.get(column, []) if lead[2] != "band"]
    if what == "empty" or not keys:
        return False
    if all(kind == "word" for kind, _, _ in keys):
        return what in ("other letter case", "padded")
    if banded and not any(kind == "table" for kind, _, _ in keys):
        # Read in bands, its lists and maps by what the band leads to (a
        # region's name): a number outside the bands is a band below the
        # first or above the last.
        return what in ("other letter case", "padded")
    return not slot_given(keys, given, value)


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
        if not moved and reader and (case.example, case.column) not in SAID_WHERE_THE_EXAMPLE_MOVES_NOTHING:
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
        columns, fields, leads = columns_of(base_folder, dump)
        given = given_slots(open(os.path.join(base_folder, "config.xml"), encoding="utf-8").read())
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
                                  keyed(example, column, what, value, leads, given)))
    code = lumo_runs.check_cases(cases, check(lumorun))
    kept.cleanup()
    sys.exit(code)


if __name__ == "__main__":
    main()
