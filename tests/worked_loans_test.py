#!/usr/bin/env python3
"""Checks the worked loans of every model page (docs/models/*.md) against
the page's own formulas and against lumorun's runs: the worked loan itself,
and every loan of the tapes, whose loans take every branch the formulas
describe, that the block names (`every-loan`), and against the branches
of the model's steps that a list beside them holds. Every model page works
at least one loan through and names at least one every-loan tape (a
`-configuration.md` companion need neither).

A page works a loan through in a section that holds a ```worked-loan block
and, after it, one table headed `| figure | formula | value |`:

    ```worked-loan
    folder: examples/ita        the configuration folder of the run (copied)
    tape: generate_tape.py 20   optional: a command run in the copy first
    loan: 3                     the loan's rowNumber (or several: 3, 7)
    scenario: AAA               the scenario whose result file holds its row
    branches: adjustable        where the model's list has sections: the block's
    every-loan: tests/fixtures/pages/ita/tape.py
    every-loan: tests/fixtures/pages/ita/tape.py --other   (as many as needed)
    ```

    | figure | formula | value |
    |---|---|---|
    | `cOLTV` | `loanBalOrig / propValueOrig` | 0.75 |

Each row binds its figure (a name in backticks) to the value of its formula
(a Python expression in backticks), in order; the value column is the
figure as the page prints it (a number, commas allowed, or a percentage,
or a text in backticks; a text ending in "..." is the start of the
figure's text, for a long one such as a projection's months). A block of
several loans has a value column for each, in the order of its `loan` line
(`| figure | formula | loan 3 | loan 7 |`). The names a formula may use and the helpers it
may call are those docs/models/README.md defines ("The formulas"); this
test holds its helpers to that list.

Every run shows, besides the result columns its configuration names, every
figure of the page that is a column of the model (its calculated columns,
as `tape_columns_dump --calculated` prints them, and its tape columns):
the run writes what the page works out, whether or not the example's
result files hold it.

Checked for the worked loan: each figure, as computed, rounds to the value
printed (to the printed digits); and where the figure is a column of the
run, the loan's row in the scenario's result file holds the computed value
(to nine significant digits; a date as its Julian day number).

Checked on every loan: each `every-loan` line names a script (and its
arguments), run with Python in a copy of the folder of its own after the
block's `tape` command, that writes the tape the configuration reads (and
may set assumptions of the copy's configuration); its loans, listed in it
with the branches each takes, are chosen to take every branch of the
formulas. Every row is worked out for every loan of each such tape and
each figure that is a column is held to the loan's row of the run in the
result file of every scenario the run writes, the formulas reading
`scenario` as each one's Value (a table read at one scenario's column
fails at another's): a
formula that is wrong for any loan, or that cannot be worked out for one,
fails. So does a branch that no loan of the runs takes: each arm of an
`x if test else y`; each argument of a `min` or `max` of several (taken
where it is strictly beyond the others); each operand of an `and` or `or`
(taken where it gives the value); both outcomes of a comparison used as a
value rather than as a test; and the branches of the texts that `total`
and `largest` work out (an f-string's text counted once, as written). A
row must feed a compared column: a figure that is a column, or one that a
row feeding one reads. Every loan has a row in the result file, unless the
block works out the inclusion mark `cLoanCount`: then a loan whose mark is
0 has none, and every other loan one.

Checked without a run: a formula that reads a table at a fixed column of
its scenario index (the page's table of the assumptions the model reads,
`| assumption | Datatype | indexes | ... |`, says which index is the
scenario's) fails, even where that column's cells are every column's: it
holds for one scenario's file alone. The base case's column ("7 the base
case") and a slot the table says is read in every scenario may be read
fixed.

Checked against the step: each model keeps beside its steps a list of
their branches (models/<code>/step_branches.txt or
families/<code>/step_branches.txt; a section a block, named by the block's
`branches:` line, where a page has several blocks), each cap, floor,
default and condition written as the page's formulas write it. A block's
formula of a figure has exactly the arms of branches of its figure's
entries, and a formula with branches has entries: a formula narrowed by a
branch fails, whether or not a tape would reach it. An entry may name an
arm the step cannot take ("never taken (why): <the arm as this test
describes it>"), which the page keeps and no loan may take; `domain`
entries bound the loans a block is written for, and every loan of its
every-loan tapes lies in them.

    tests/worked_loans_test.py <source folder> <lumorun> <tape_columns_dump> [page ...]"""

import ast
import contextlib
import copy
import csv
import datetime
import glob
import importlib.util
import math
import multiprocessing
import os
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_pages import table_rows as pages_table_rows  # noqa: E402

HEADER = "| figure | formula | value |"
# The head of a table that works several loans through, a value column each.
HEADER_START = "| figure | formula |"
# A date's Julian day number, what a date column of a result file holds, is
# its ordinal and this.
JULIAN_DAY = 1721425
# The first loans of a wrong formula that a report names.
NAMED_LOANS = 3
# The inclusion mark: a loan whose mark is 0 has no row in the result files.
INCLUSION = "cLoanCount"
# The end of a printed text that stands for the rest of a long value's text.
ELIDED = "..."
# The lines of a worked-loan block.
BLOCK_KEYS = {"folder", "tape", "loan", "scenario", "branches", "every-loan"}


def load_pages_module(source):
    path = os.path.join(source, "tests", "model_pages_test.py")
    spec = importlib.util.spec_from_file_location("model_pages_test", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def date(text):
    """A date as the configuration and tapes write it: year-month-day."""
    match = re.fullmatch(r"\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*", text or "")
    if not match:
        return None
    try:
        return datetime.date(*map(int, match.groups()))
    except ValueError:
        return None


LEADING_NUMBER = re.compile(r"\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")


def number(text, whole=False):
    """A number as lumorun reads it from a text: the leading number, 0 without one."""
    match = LEADING_NUMBER.match(text or "")
    if not match:
        return 0
    value = float(match.group(0))
    return int(value) if whole else value


def typed(text, datatype):
    datatype = (datatype or "").upper()
    if datatype == "DECIMAL":
        return number(text)
    if datatype == "INTEGER":
        return number(text, whole=True)
    if datatype == "DATE":
        return date(text)
    if datatype == "BOOLEAN":
        return (text or "").strip().upper() == "TRUE"
    return text


def tape_reader(datatype):
    """A tape cell of a Datatype as lumorun reads it, as a function of the
    text: a flag by its first character (true for 1, Y, y, S or s, so
    "TRUE" is false), an empty list cell as None, every other type as
    typed()."""
    datatype = (datatype or "").upper()
    if datatype == "BOOLEAN":
        return lambda text: (text or "")[:1] in ("1", "Y", "y", "S", "s")
    if datatype == "DECIMAL":
        return number
    if datatype == "INTEGER":
        return lambda text: number(text, whole=True)
    if datatype == "DATE":
        return date
    if datatype == "LIST":
        # An empty list cell reads as code 0, which is no item: no name.
        return lambda text: text if text != "" else None
    return lambda text: text


def number_or_name(text):
    """A table cell: its number, or its text where it holds a name (the
    rating of a servicer code, say)."""
    return text.strip() if re.match(r"\s*[A-Za-z]", text or "") else number(text)


def result_number(text):
    """A result cell as a number ("inf", "-nan" and the like included)."""
    try:
        return float(text)
    except ValueError:
        return None


def result_text(cell):
    """A result cell that holds a text, as the result file quotes it."""
    return cell[1:-1] if len(cell) >= 2 and cell[0] == cell[-1] == '"' else cell


def same_number(written, computed):
    if math.isnan(written) or math.isnan(computed):
        return math.isnan(written) and math.isnan(computed)
    return math.isclose(written, computed, rel_tol=1e-9, abs_tol=1e-12)


class Spectrum:
    """A spectrum's bands as lumorun reads them: in the order written, each
    with a lower bound (inclusive for MinInclusive, exclusive for
    MinExclusive), an ID and a name; an item flagged IsNull (no bound) is
    the band of values below the first bound."""

    TOLERANCE = 1e-14

    def __init__(self, element):
        self.bounds, self.ids, self.names = [], [], []
        self.inclusive, self.null_band = True, False
        for item in element.iter("Item"):
            self.names.append(item.findtext("Name") or "")
            self.ids.append(number(item.findtext("ID"), whole=True))
            for tag in ("MinInclusive", "MinExclusive"):
                if item.find(tag) is not None:
                    self.bounds.append(number(item.findtext(tag)))
                    self.inclusive = tag == "MinInclusive"
            if item.findtext("IsNull") == "TRUE":
                self.null_band = True

    def entry(self, x):
        """The position of x's band: below every bound the first band (the
        null band where there is one)."""
        if self.inclusive:
            reached = sum(1 for _ in _leading(self.bounds, lambda b: not (b > x + self.TOLERANCE)))
        else:
            reached = sum(1 for _ in _leading(self.bounds, lambda b: not (b + self.TOLERANCE >= x)))
        if reached == 0:
            at = 0
        elif not self.null_band:
            at = reached - 1
        else:
            at = reached if reached < len(self.ids) else reached - 1
        return min(at, len(self.ids) - 1)

    def bound_at(self, at):
        """The lower bound of the band at a position (None for the null band)."""
        if self.null_band:
            return self.bounds[at - 1] if at > 0 else None
        return self.bounds[at]


class SizedTable(dict):
    """A table of the configuration, its cells by index as the Cells give
    them, sized as lumorun sizes it: each dimension runs from 0 up to the
    number of indexes its Cells give, and a cell within that no Cell fills
    (row 0 of a table numbered from 1) reads 0. A read outside fails."""

    def __init__(self, sizes):
        super().__init__()
        self.sizes = sizes

    def __missing__(self, index):
        whole = isinstance(index, int) or isinstance(index, float) and index.is_integer()
        if not whole or not 0 <= index < self.sizes[0]:
            raise KeyError(index)
        return SizedTable(self.sizes[1:]) if len(self.sizes) > 1 else 0


def _leading(values, holds):
    for value in values:
        if not holds(value):
            return
        yield value


class Configuration:
    """What a worked loan reads of a configuration: its running Country's
    field definitions, lists, spectra, assumptions and result files."""

    def __init__(self, text, codes, folder=None):
        root = ET.fromstring(text)
        self.country = None
        for country in root.findall("Country"):
            if any(s.findtext("Run") == "TRUE" for s in country.iter("StressScenario")):
                self.country = country
                break
        if self.country is None:
            raise ValueError("no Country selects a scenario")
        self.fields = [(f.findtext("Code"), f.findtext("Datatype")) for f in
                       self.country.iter("Field") if f.find("Datatype") is not None]
        self.set_folder(folder)
        # code -> [(name, ID)], aliases as names of their item; code -> {ID: display text};
        # code -> {name: place of its item from 0}, aliases as names of their item
        self.lists, self.shown_texts, self.places = {}, {}, {}
        # code -> the number of items lumorun counts: those it takes that
        # carry an ID (none for a list whose items have no IDs)
        self.item_counts = {}
        for element in self.country.iter("List"):
            code = element.findtext("Code")
            items = []
            # The items the list takes, in the order written: each needs its
            # Name, and its ID where the list's items have IDs.
            with_ids = any(item.find("ID") is not None for item in element.iter("Item"))
            places, taken = {}, 0
            self.places[code] = places
            for item in element.iter("Item"):
                identifier = number(item.findtext("ID"), whole=True)
                items.append((item.findtext("Name"), identifier))
                items.extend((alias.text or "", identifier) for alias in item.iter("AliasName"))
                if item.find("Name") is not None and (item.find("ID") is not None or not with_ids):
                    # A name written twice stands for its last item.
                    for name in [item.findtext("Name")] + [alias.text or "" for alias in item.iter("AliasName")]:
                        places[name] = taken
                    taken += 1
            self.item_counts[code] = taken if with_ids else 0
            if element.find(".//ExternalSource") is not None and self.large_folder is not None:
                path = os.path.join(self.large_folder, code + ".csv")
                if os.path.exists(path):
                    with open(path, encoding="utf-8", newline="") as lines:
                        read = [(fields[0], number(fields[1], whole=True))
                                for fields in csv.reader(lines) if len(fields) >= 2]
                    items.extend(read)
                    self.item_counts[code] += len(read)
            self.lists[code] = items
            # The text lumorun prints for a value: the display text where the
            # list has them, else the item's name.
            displayed = any(i.find("Value") is not None for i in element.iter("Item"))
            self.shown_texts[code] = [(number(i.findtext("ID"), whole=True),
                                       (i.findtext("Value") or "") if displayed else (i.findtext("Name") or ""))
                                      for i in element.iter("Item")]
        self.spectra = {element.findtext("Code"): Spectrum(element) for element in self.country.iter("Spectrum")}
        self.assumptions = {}
        # code -> (file, cell datatype, the lists of the two indexes) of an
        # assumption read from the large-assumption folder.
        self.externals = {}
        types = {}
        for element in self.country.iter("Assumption"):
            code = element.findtext("Code")
            datatype = element.findtext("Datatype") or types.get(code, "")
            types[code] = datatype
            self.assumptions[code] = self.assumption_value(element, datatype.upper())
            source = element.find(".//ExternalSource/File")
            if source is not None:
                self.externals[code] = (source.text.strip(), element.findtext(".//CellDatatype") or "DECIMAL",
                                        [d.findtext("ListCode") for d in element.findall(".//Indexes/*")])
        self.data_files = list(self.country.iter("DataFile"))
        self.supplied = [f.findtext("Code")
                         for f in self.country.findall("Model/OverriddenFields/CalculatedFields/Field")]

    def set_folder(self, folder):
        """The folder of the run: lumorun's large-assumption folder is the
        one the run names, else the one beside its files."""
        large = (self.country.findtext(".//LargeAssumptionFilesPath") or "").strip()
        files = (self.country.findtext(".//FilesPath") or ".").strip()
        self.large_relative = large if large else os.path.join(files, "..", "..", "xml", "LargeAssumptions")
        self.large_folder = None if folder is None else os.path.join(folder, self.large_relative)
        self.external_tables = {}

    def assumption_value(self, element, datatype):
        if datatype in ("MATRIX1D", "MATRIX2D", "MATRIX3D"):
            # Indexes carry over from one cell to the next, as lumorun reads
            # them; each dimension is sized by the indexes its Cells give.
            depth = {"MATRIX1D": 1, "MATRIX2D": 2, "MATRIX3D": 3}[datatype]
            cells, indexes, given = [], [0, 0, 0], [set(), set(), set()]
            for cell in element.iter("Cell"):
                for at, tag in enumerate(("IDX1", "IDX2", "IDX3")):
                    if cell.find(tag) is not None:
                        indexes[at] = number(cell.findtext(tag), whole=True)
                        given[at].add(indexes[at])
                cells.append((tuple(indexes[:depth]), number_or_name(cell.findtext("Value"))))
            sizes = [len(dimension) + 1 for dimension in given[:depth]]
            table = SizedTable(sizes)
            for key, value in cells:
                place = table
                for index in key[:-1]:
                    place = place.setdefault(index, SizedTable(place.sizes[1:]))
                place[key[-1]] = value
            return table
        if datatype == "MATRIX1DSPECTRUM":
            table, index = {}, 0
            for cell in element.iter("Cell"):
                if cell.find("IDX1") is not None:
                    index = number(cell.findtext("IDX1"), whole=True)
                table.setdefault(index, []).append(
                    (number(cell.findtext("MinInclusive")), number(cell.findtext("Value"))))
            return table
        if datatype in ("MAP1D", "MAP2D"):
            cell_type = element.findtext(".//CellDatatype") or "DECIMAL"
            table = {}
            source = element.findtext(".//ExternalSource/File")
            if source and self.large_folder is not None:
                # A map line's value is its third field where it has one
                # (a MAP1D), else its second.
                with open(os.path.join(self.large_folder, source.strip()), encoding="utf-8", newline="") as lines:
                    for fields in csv.reader(lines):
                        if datatype == "MAP1D" and len(fields) >= 2:
                            table[fields[0]] = typed(fields[2] if len(fields) > 2 else fields[1], cell_type)
                        elif datatype == "MAP2D" and len(fields) >= 3:
                            table.setdefault(fields[0], {})[fields[1]] = typed(fields[2], cell_type)
                return table
            key1 = key2 = None
            for entry in element.iter("KeyValue"):
                key1 = entry.findtext("Key1") if entry.find("Key1") is not None else key1
                key2 = entry.findtext("Key2") if entry.find("Key2") is not None else key2
                value = typed(entry.findtext("Value"), cell_type)
                if datatype == "MAP1D":
                    table[key1] = value
                else:
                    table.setdefault(key1, {})[key2] = value
            return table
        return typed(element.findtext("Value"), datatype)

    def result_file(self, scenario):
        for data_file in self.data_files:
            name = data_file.findtext(f"FileNameCalculatedResult{scenario}")
            if name:
                return name
        return None

    def scenario_value(self, scenario):
        """The Value of the StressScenario of a Code, as lumorun reads it."""
        for element in self.country.iter("StressScenario"):
            if (element.findtext("Code") or "").strip() == scenario:
                return number(element.findtext("Value"), whole=True)
        return None

    def scenarios_run(self):
        """The Codes of the scenarios the run takes and writes a result file
        for, in the order written."""
        return [code for code in ((element.findtext("Code") or "").strip()
                                  for element in self.country.iter("StressScenario")
                                  if (element.findtext("Run") or "").strip() == "TRUE")
                if self.result_file(code)]

    def tape_file(self):
        return self.data_files[0].findtext("FileNameInput") if self.data_files else None


def tape_loans(configuration, folder, tape_name):
    """(rowNumber, typed columns, cell texts) of every loan of a tape, in tape
    order; the rowNumber is read from the tape's own rowNumber column,
    wherever the field definitions put it."""
    codes = [code for code, _ in configuration.fields]
    at = codes.index("rowNumber") if "rowNumber" in codes else 0
    read_as = [tape_reader(datatype) for _, datatype in configuration.fields]
    loans = []
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        for line in tape:
            cells = line.rstrip("\r\n").split(",")
            if len(cells) <= at or not cells[at].strip().lstrip("-").isdigit():
                continue
            cells += [""] * (len(codes) - len(cells))
            loans.append((int(cells[at]), {code: read(cell) for code, read, cell in zip(codes, read_as, cells)},
                          dict(zip(codes, cells))))
    return loans


def tape_lines(loans):
    """rowNumber -> the loan's line among the tape's loans (tape_loans), from
    1: the tape's order, which its rowNumbers need not follow."""
    return {loan: line for line, (loan, _, _) in enumerate(loans, 1)}


def supplied_columns(configuration, folder, tape_name):
    """rowNumber -> the calculated columns that the calculated override file
    supplies for the loan, as numbers: line n of the file belongs to line n
    of the tape, its fields after the key are the columns listed under
    OverriddenFields/CalculatedFields, in order. An empty field supplies
    nothing, and neither does the file for a loan beyond its last line."""
    override = configuration.data_files[0].findtext("FileNameCalculatedOverride") if configuration.data_files \
        else None
    if not override or not configuration.supplied:
        return {}
    codes = [code for code, _ in configuration.fields]
    at_column = codes.index("rowNumber") if "rowNumber" in codes else 0
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        keys = [(line.split(",") + [""] * at_column)[at_column].strip() for line in tape]
    with open(os.path.join(folder, override), encoding="utf-8") as lines:
        overrides = [line.rstrip("\r\n").split(",") for line in lines]
    supplied = {}
    for key, fields in zip(keys, overrides):
        if key.lstrip("-").isdigit():
            supplied[int(key)] = {code: number(fields[i + 1]) for i, code in enumerate(configuration.supplied)
                                  if i + 1 < len(fields) and fields[i + 1].strip()}
    return supplied


def printed_value(cell):
    """(value, digits after the point) of a value cell; a text for `text`."""
    cell = cell.replace("**", "").strip()
    text = re.fullmatch(r"`([^`]*)`", cell)
    if text:
        return text.group(1), None
    percent = cell.endswith("%")
    digits_text = cell.rstrip("%").strip().replace(",", "")
    if not re.fullmatch(r"-?\d+(\.\d+)?", digits_text):
        raise ValueError(f"the value {cell!r} is neither a number nor a `text`")
    places = len(digits_text.split(".")[1]) if "." in digits_text else 0
    value = float(digits_text)
    if percent:
        return value / 100, places + 2
    return value, places


def blocks(text):
    """(settings, rows) of every worked loan of a page."""
    found = []
    for match in re.finditer(r"^```worked-loan\n(.*?)^```$", text, re.S | re.M):
        settings = {"every-loan": []}
        for line in match.group(1).splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                value = value.split("  ")[0].strip()
                if key.strip() == "every-loan":
                    settings["every-loan"].append(value)
                else:
                    settings[key.strip()] = value
        rest = text[match.end():].splitlines()
        rows = []
        at = next((i for i, line in enumerate(rest) if line.strip().startswith(HEADER_START)), None)
        if at is not None and not any(line.startswith("## ") or line.startswith("```worked-loan")
                                      for line in rest[:at]):
            for line in rest[at + 2:]:
                if not line.startswith("|"):
                    break
                rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        found.append((settings, rows))
    return found


def run_script(text, folder, source=None):
    """Runs a block's command in a run's folder: a Python script (found in
    the folder or, given a source, under it) in this process, with the
    folder as the working directory, its arguments as sys.argv and its
    output dropped; any other command as a program. Raises what the script
    raises, a SystemExit of its own that is not 0 included."""
    command = text.split()
    if not command[0].endswith(".py"):
        subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)
        return
    script = os.path.join(source, command[0]) if source is not None else os.path.join(folder, command[0])
    saved = os.getcwd(), sys.argv, list(sys.path), set(sys.modules)
    os.chdir(folder)
    sys.argv = [script] + command[1:]
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    try:
        with open(os.devnull, "w") as dropped, contextlib.redirect_stdout(dropped):
            runpy.run_path(script, run_name="__main__")
    except SystemExit as stop:
        if stop.code not in (None, 0):
            raise RuntimeError(f"{text} ended with {stop.code}") from None
    finally:
        os.chdir(saved[0])
        sys.argv, sys.path[:] = saved[1], saved[2]
        # Two examples' scripts may import helpers of one name: each run
        # imports its own.
        for name in set(sys.modules) - saved[3]:
            del sys.modules[name]


# A run's lumorun takes one thread: the runs of a page go side by side, and
# the figures do not depend on the number of threads.
ONE_THREAD = {**os.environ, "OMP_NUM_THREADS": "1"}


def prepare(task):
    """A worker's task: a copy of a block's configuration folder after the
    block's `tape` command. Returns the failure's text, or None."""
    source, folder, tape, target = task
    try:
        shutil.copytree(os.path.join(source, folder), target)
        if tape:
            run_script(tape, target)
    except Exception as error:  # the page's command is at fault, whatever the error
        return f"{tape or folder} failed in a copy of {folder}: {error!r}"
    return None


def show_columns(folder, columns):
    """Has the running Country's result files of the configuration in the
    folder write `columns` too (after its own, in the order given)."""
    path = os.path.join(folder, "config.xml")
    tree = ET.parse(path)
    country = running_country(tree.getroot())
    options = country.find("RunOptions")
    fields = options.find("CalculatedFields")
    if fields is None:
        fields = ET.SubElement(options, "CalculatedFields")
    for code in columns:
        field = ET.SubElement(fields, "Field")
        ET.SubElement(field, "Code").text = code
        ET.SubElement(field, "IsVisible").text = "TRUE"
    tree.write(path, encoding="utf-8", xml_declaration=True)


def execute(task):
    """A worker's task: a run of lumorun on a copy of a prepared folder,
    after the every-loan command (a script of the source) and with the
    columns to show. Returns the failure's text, or None."""
    prepared, target, command, source, columns, lumorun = task
    try:
        shutil.copytree(prepared, target)
        if command:
            run_script(command, target, source)
        if columns:
            show_columns(target, columns)
    except Exception as error:  # the page's tape is at fault, whatever the error
        return f"{command} failed: {error!r}"
    run = subprocess.run([lumorun, "config.xml", "log.csv"], cwd=target, capture_output=True, text=True,
                         env=ONE_THREAD)
    log_path = os.path.join(target, "log.csv")
    log = open(log_path, encoding="utf-8").read() if os.path.exists(log_path) else ""
    if not log.rstrip().endswith(",OK"):
        return f"the run did not end OK: {log[-300:]} {run.stderr[-300:]}"
    return None


def running_country(root):
    for country in root.findall("Country"):
        if any(s.findtext("Run") == "TRUE" for s in country.iter("StressScenario")):
            return country
    raise ValueError("no Country selects a scenario")


# The runs of a page share their configurations: a text is read once for
# the large-assumption files it reads (their copies keep their sizes and
# times), and each run's tables are looked up in its own folder.
_CONFIGURATIONS, _LARGE_FOLDERS, _OUTPUT_COLUMNS = {}, {}, {}


def configuration_of(text, codes, folder=None):
    relative, made = _LARGE_FOLDERS.get(text), None
    if relative is None:
        made = Configuration(text, codes, folder)
        relative = _LARGE_FOLDERS[text] = made.large_relative
    files = None
    if folder is not None and os.path.isdir(os.path.join(folder, relative)):
        files = tuple(sorted((entry.name, entry.stat().st_size, entry.stat().st_mtime_ns)
                             for entry in os.scandir(os.path.join(folder, relative)) if entry.is_file()))
    key = (text, folder is None, files)
    if key not in _CONFIGURATIONS:
        _CONFIGURATIONS[key] = made if made is not None else Configuration(text, codes, folder)
    configuration = copy.copy(_CONFIGURATIONS[key])
    configuration.set_folder(folder)
    return configuration


def output_columns_of(pages, text, codes):
    if text not in _OUTPUT_COLUMNS:
        _OUTPUT_COLUMNS[text] = pages.output_columns(text, codes) or []
    return _OUTPUT_COLUMNS[text]


class Run:
    """What a finished run of lumorun wrote in its folder: its
    configuration, its tape's loans and the rows of a scenario's result
    file, each cell by its column."""

    def __init__(self, codes, pages, folder, scenario):
        self.folder, self.codes, self.pages = folder, codes, pages
        config_text = open(os.path.join(folder, "config.xml"), encoding="utf-8").read()
        self.configuration = configuration_of(config_text, codes, folder)
        tape_name = self.configuration.tape_file()
        self.loans = tape_loans(self.configuration, folder, tape_name)
        self.by_row = {loan: columns for loan, columns, _ in self.loans}
        self.lines = tape_lines(self.loans)
        self.texts = {loan: texts for loan, _, texts in self.loans}
        self.supplied = supplied_columns(self.configuration, folder, tape_name)
        self.columns = ["rowNumber"] + output_columns_of(pages, config_text, codes)
        self.read_results(scenario)

    def read_results(self, scenario):
        """Reads the result file of a scenario of the run."""
        self.result_name = self.configuration.result_file(scenario)
        self.scenario = self.configuration.scenario_value(scenario)
        self.scenario_code = scenario
        self.results = {}
        # A line with more or fewer cells than columns: a column shown that
        # the model does not write, or a cell that holds a comma.
        self.misread = []
        if self.result_name and os.path.exists(os.path.join(self.folder, self.result_name)):
            for line in open(os.path.join(self.folder, self.result_name), encoding="utf-8"):
                cells = line.rstrip("\r\n").split(",")
                if cells and cells[0].strip().lstrip("-").isdigit():
                    if len(cells) != len(self.columns):
                        self.misread.append(int(cells[0]))
                    self.results.setdefault(int(cells[0]), dict(zip(self.columns, cells)))

    def other_scenarios(self):
        """The result files of the run's other scenarios, in the order the
        configuration writes them: the same configuration, tape and tables
        (the large ones read once for them all), another result file."""
        others = []
        for scenario in self.configuration.scenarios_run():
            if scenario != self.scenario_code:
                other = copy.copy(self)
                other.read_results(scenario)
                others.append(other)
        return others

    def names(self, loan):
        """The names a formula reads for a loan, before the rows."""
        names = dict(self.configuration.assumptions)
        names.update(self.by_row[loan])
        supplied = self.supplied.get(loan, {})
        names.update(supplied)
        texts = self.texts[loan]
        names["given"] = lambda code: texts[code] != ""
        names["supplied"] = lambda code, otherwise: supplied.get(code, otherwise)
        names["tapeLine"] = self.lines[loan]
        names["scenario"] = self.scenario
        return names


def helpers(run):
    """The helpers of the formulas, as docs/models/README.md defines them
    (their names alone without a run)."""
    configuration = run.configuration if run else None

    def spectrum(code):
        return configuration.spectra[code]

    def band(code, x):
        bands = spectrum(code)
        return bands.ids[bands.entry(x)] if bands.ids else 0

    def lower(code, x):
        bands = spectrum(code)
        return bands.bound_at(bands.entry(x))

    def band_name(code, x):
        bands = spectrum(code)
        return bands.names[bands.entry(x)] if bands.names else ""

    def bound(code, identifier):
        bands = spectrum(code)
        return bands.bound_at(bands.ids.index(identifier))

    def banded(bands, x):
        reached = [value for lower_bound, value in _leading(bands, lambda band: not (band[0] > x + Spectrum.TOLERANCE))]
        return reached[-1] if reached else bands[0][1]

    def item(code, name):
        # An empty list cell is code 0, no item of the list.
        if name is None:
            return 0
        items = configuration.lists[code]
        return next((identifier for item_name, identifier in items if item_name == name),
                    items[0][1] if items else 0)

    def position(code, name):
        return configuration.places[code].get(name, 0) + 1

    def known(code, name):
        return any(item_name == name for item_name, _ in configuration.lists[code])

    def items(code):
        return configuration.item_counts[code]

    def shown(code, identifier):
        texts = configuration.shown_texts[code]
        return next((text for found, text in texts if found == identifier), texts[0][1] if texts else "")

    def external(code):
        # A large table is read once a configuration: every loan's formulas
        # look it up.
        if code in configuration.external_tables:
            return configuration.external_tables[code]
        file_name, cell_type, _ = configuration.externals[code]
        table = configuration.external_tables[code] = {}
        with open(os.path.join(configuration.large_folder, file_name), encoding="utf-8") as lines:
            for line_number, line in enumerate(lines, 1):
                fields = line.rstrip("\r\n").split(",")
                if len(fields) > 1:
                    table[fields[0]] = typed(fields[1], cell_type)
                else:
                    table[line_number] = number(fields[0].strip("[]"))
        return table

    def listed(code, first, second):
        _, _, (rows_list, columns_list) = configuration.externals[code]
        line = (item(rows_list, first) - 1) * len(configuration.lists[columns_list]) + item(columns_list, second)
        return external(code)[line]

    def tape(other):
        return run.by_row[other]

    def divide(a, b):
        if b:
            return a / b
        if a == 0 or a != a:
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1, b)

    def rounded(x, n):
        # Half away from zero, 0.50000000001 added before the cut toward 0;
        # a value beyond the 64-bit whole numbers (or no number) as it is.
        scale = 10.0 ** n
        cut = x * scale + 0.50000000001 if x >= 0 else x * scale - 0.50000000001
        if not -2.0 ** 63 < cut < 2.0 ** 63:
            return x
        return int(cut) / scale

    return {"band": band, "lower": lower, "bound": bound, "band_name": band_name, "banded": banded,
            "divide": divide, "rounded": rounded, "item": item, "position": position, "known": known, "items": items, "shown": shown, "tape": tape, "external": external, "listed": listed,
            "date": date, "number": number, "int": int, "min": min, "max": max, "abs": abs, "round": round,
            "sum": sum, "range": range, "floor": math.floor,
            "ceil": math.ceil, "sqrt": math.sqrt, "exp": math.exp, "log": math.log, "erf": math.erf, "nan": math.nan,
            "inf": math.inf}


class Branches:
    """The branches of a table's formulas and the loans that take them: each
    arm of a conditional expression; each argument of a min or max of
    several (taken where it is strictly beyond the others); each operand of
    an `and` or `or` (taken where it gives the value: the first that is
    false, or true, or the last); the two outcomes of a comparison that is a
    value, not a test (`x * (kind == 'B')`, a figure `a > b`). The formulas
    that a `total` or `largest` works out from its texts count as well."""

    def __init__(self):
        self.described = []  # (figure, what the branch is)
        self.arms = []  # the text of the arm, as the formula writes it
        self.taken = []  # the loans that take it

    def add(self, figure, description, arm=""):
        self.described.append((figure, description))
        self.arms.append(arm)
        self.taken.append(0)
        return len(self.described) - 1

    def took(self, branch, test):
        self.taken[branch + (0 if test else 1)] += 1
        return test

    def picked(self, branch, function, *values):
        chosen = function(*values)
        winners = [i for i, value in enumerate(values) if value == chosen]
        if len(winners) == 1:
            self.taken[branch + winners[0]] += 1
        return chosen

    def decided(self, branch, at, value, deciding):
        """An operand but the last of an `and` (`deciding` false) or `or`
        (true): it gives the value where its truth is the deciding one."""
        if bool(value) == deciding:
            self.taken[branch + at] += 1
        return value

    def last(self, branch, at, value):
        self.taken[branch + at] += 1
        return value

    def compared(self, branch, value):
        self.taken[branch + (0 if value else 1)] += 1
        return value

    def arm_counts(self):
        """figure -> the number of arms its formula's branches have."""
        counts = {}
        for figure, _ in self.described:
            counts[figure] = counts.get(figure, 0) + 1
        return counts

    def untaken(self, never=None):
        """(figure, description) of the branches no loan takes, but those
        `never` ({figure: descriptions}) holds as never taken."""
        never = never or {}
        return [self.described[i] for i, count in enumerate(self.taken)
                if count == 0 and self.described[i][1] not in never.get(self.described[i][0], ())]

    def never_problems(self, never):
        """What is wrong with `never`: an arm no formula of its figure has,
        or one a loan takes after all."""
        problems = []
        for figure, arms in never.items():
            for arm in arms:
                at = [i for i, described in enumerate(self.described) if described == (figure, arm)]
                if not at:
                    problems.append(f"{figure}: its formula has no arm {arm}, which the step's list holds as "
                                    f"never taken")
                elif any(self.taken[i] for i in at):
                    problems.append(f"{figure}: a loan takes {arm}, which the step's list holds as never taken")
        return problems

    def helpers(self):
        return {"__took": self.took, "__picked": self.picked, "__decided": self.decided, "__last": self.last,
                "__compared": self.compared}


POOLED = ("total", "largest")


def _call(name, *arguments):
    return ast.Call(ast.Name(name, ast.Load()), list(arguments), [])


class Instrumented(ast.NodeTransformer):
    """Rewrites a formula so that each branch it takes is counted; the texts
    of its `total` and `largest` calls are formulas of their own, rewritten
    too and kept in `texts` (text -> code)."""

    def __init__(self, text, figure, branches, texts, within=""):
        self.text, self.figure, self.branches, self.texts, self.within = text, figure, branches, texts, within
        # The comparisons that are tests (of a conditional, of an operand
        # of `and` or `or` that is one, under `not`), not values.
        self.tests = set()

    def segment(self, node):
        return ast.get_source_segment(self.text, node)

    def describe(self, text):
        return f"{text}{self.within}"

    def mark_test(self, node):
        self.tests.add(id(node))
        if isinstance(node, ast.BoolOp):
            self.mark_test(node.values[-1])
        elif isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.Not):
            self.mark_test(node.operand)

    def visit_IfExp(self, node):
        test, body, orelse = self.segment(node.test), self.segment(node.body), self.segment(node.orelse)
        branch = self.branches.add(self.figure, self.describe(f"`{body}` where `{test}` holds"), body)
        self.branches.add(self.figure, self.describe(f"`{orelse}` where `{test}` does not hold"), orelse)
        self.mark_test(node.test)
        self.generic_visit(node)
        node.test = _call("__took", ast.Constant(branch), node.test)
        return node

    def visit_comprehension(self, node):
        for condition in node.ifs:
            self.mark_test(condition)
        self.generic_visit(node)
        return node

    def visit_BoolOp(self, node):
        # Every operand but the last is a test; the last gives the value.
        for value in node.values[:-1]:
            self.mark_test(value)
        whole = self.segment(node)
        word = "or" if isinstance(node.op, ast.Or) else "and"
        branch = None
        for at, value in enumerate(node.values):
            if at < len(node.values) - 1:
                what = f"`{self.segment(value)}` as the value of `{whole}` (it is {'true' if word == 'or' else 'false'})"
            else:
                what = f"`{self.segment(value)}` as the value of `{whole}` (every operand before it " \
                       f"{'false' if word == 'or' else 'true'})"
            at_branch = self.branches.add(self.figure, self.describe(what), self.segment(value))
            branch = at_branch if branch is None else branch
        self.generic_visit(node)
        values = []
        for at, value in enumerate(node.values):
            if at < len(node.values) - 1:
                values.append(_call("__decided", ast.Constant(branch), ast.Constant(at), value,
                                    ast.Constant(word == "or")))
            else:
                values.append(_call("__last", ast.Constant(branch), ast.Constant(at), value))
        node.values = values
        return node

    def visit_UnaryOp(self, node):
        if isinstance(node.op, ast.Not) and id(node) in self.tests:
            self.mark_test(node.operand)
        self.generic_visit(node)
        return node

    def visit_Compare(self, node):
        if id(node) in self.tests:
            self.generic_visit(node)
            return node
        whole = self.segment(node)
        branch = self.branches.add(self.figure, self.describe(f"`{whole}` true"), f"{whole} true")
        self.branches.add(self.figure, self.describe(f"`{whole}` false"), f"{whole} false")
        self.generic_visit(node)
        return _call("__compared", ast.Constant(branch), node)

    def visit_Call(self, node):
        name = node.func.id if isinstance(node.func, ast.Name) else None
        if name in POOLED:
            for at, argument in enumerate(node.args):
                if isinstance(argument, ast.Constant) and isinstance(argument.value, str):
                    self.pooled_text(name, argument.value)
                elif isinstance(argument, ast.JoinedStr):
                    node.args[at] = self.pooled_template(name, argument)
        several = len(node.args) >= 2 and not node.keywords and not any(isinstance(a, ast.Starred) for a in node.args)
        if name not in ("min", "max") or not several:
            self.generic_visit(node)
            return node
        whole = self.segment(node)
        branch = None
        for argument in node.args:
            at = self.branches.add(self.figure,
                                   self.describe(f"`{self.segment(argument)}` as the {name}imum of `{whole}`"),
                                   self.segment(argument))
            branch = at if branch is None else branch
        self.generic_visit(node)
        return _call("__picked", ast.Constant(branch), node.func, *node.args)

    def pooled_template(self, helper, joined):
        """A text of a pool helper that a formula builds for each loan (an
        f-string): its branches are counted once, on the text with a name
        in place of each value put in; each text a loan builds counts its
        branches as those of that text. Returns the call that hands the
        built text on."""
        parts = []
        for value in joined.values:
            if isinstance(value, ast.Constant):
                parts.append(str(value.value))
            else:
                parts.append(f"__value{len(parts)}")
        template = "".join(parts)
        start = len(self.branches.described)
        try:
            instrumented(template, self.figure, self.branches, {}, f" in {helper}(f'{template}')")
        except SyntaxError:
            return joined
        templates = self.texts.setdefault(TEMPLATES, [])
        templates.append((start, len(self.branches.described)))
        return _call("__built", ast.Constant(len(templates) - 1), joined)

    def pooled_text(self, helper, text):
        """A text of a pool helper: a formula whose branches the loans of
        the pool take, counted once however often the text is written."""
        if text in self.texts:
            return
        try:
            self.texts[text] = instrumented(text, self.figure, self.branches, self.texts,
                                            f" in {helper}('{text}')")
        except SyntaxError:
            self.texts[text] = None


# The key of `texts` under which the f-string texts of pool helpers keep the
# range of their branches.
TEMPLATES = "f-strings"


class Renumbered:
    """Counts a built text's branches as those of the text it was built
    from: the n-th branch added is the template's n-th."""

    def __init__(self, branches, start, end):
        self.branches, self.next, self.end = branches, start, end

    def add(self, figure, description, arm=""):
        at = self.next
        self.next += 1
        if at >= self.end:
            raise SyntaxError("a built text with more branches than its template")
        return at


def built_text(branches, texts):
    """The helper `__built(template, text)` of the formulas: compiles the
    text a loan built, counting its branches, and hands it on."""

    def built(number, text):
        if text not in texts:
            start, end = texts[TEMPLATES][number]
            texts[text] = instrumented(text, "", Renumbered(branches, start, end), {})
        return text

    return built


def instrumented(text, figure, branches, texts, within=""):
    tree = ast.parse(text, mode="eval")
    tree = ast.fix_missing_locations(Instrumented(text, figure, branches, texts, within).visit(tree))
    return compile(tree, figure, "eval")


def read_names(text):
    """The names a formula reads, those of the texts of its pool helpers
    included."""
    try:
        tree = ast.parse(text, mode="eval")
    except SyntaxError:
        return set()
    names = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.Name):
            names.add(node.id)
        elif isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in POOLED:
            for argument in node.args:
                if isinstance(argument, ast.Constant) and isinstance(argument.value, str):
                    names |= read_names(argument.value)
                elif isinstance(argument, ast.JoinedStr):
                    names |= read_names("".join(str(value.value) if isinstance(value, ast.Constant) else " 0 "
                                                for value in argument.values))
    return names


def parse_rows(rows, values, where, problems):
    """(figure, formula, printed values) of a table's rows, each problem of a
    row named; a row has a value for each of the `values` loans."""
    parsed = []
    for row in rows:
        if len(row) != 2 + values:
            problems.append(f"{where}: a row that is not | figure | formula | and {values} values: {row}")
            continue
        figure = re.fullmatch(r"`([A-Za-z_]\w*)`", row[0])
        formula = re.fullmatch(r"`([^`]+)`", row[1])
        if not figure or not formula:
            problems.append(f"{where}: a row without a `figure` and a `formula`: {row}")
            continue
        parsed.append((figure.group(1), formula.group(1), row[2:]))
    return parsed


def work_out(run, rows, loans=None, extra=None, texts=None):
    """Works the rows (figure, formula, code to evaluate) out row by row for
    every loan of the run, so that a pool helper of a row reads the rows
    above it as every loan has them: `total(formula, by)` sums a formula (a
    text) over every loan of the tape, or, given `by`, over the loans for
    which the formula `by` gives what it gives for this loan;
    `largest(formula, by)` takes their largest value. A loan for which the
    formula or `by` cannot be worked out is left out of the pool. Returns
    {loan: names} and {loan: {figure: error}}; only the `loans` given, when
    no row takes a pool helper. `extra` names join the helpers; `texts`
    gives the code of a pool helper's text (counting its branches) in place
    of the text's own."""
    texts = texts or {}
    base = {**helpers(run), **(extra or {})}
    pooled = any(helper + "(" in formula for _, formula, _ in rows for helper in POOLED)
    every = [loan for loan, _, _ in run.loans]
    worked = every if pooled or loans is None else loans
    names = {loan: {**base, **run.names(loan)} for loan in worked}
    errors = {loan: {} for loan in worked}
    groups = {}

    def pool(kind, formula, by, row, mine):
        key = (kind, formula, by, row)
        if key not in groups:
            code = texts.get(formula) or compile(formula, formula, "eval")
            by_code = texts.get(by) or compile(by or "None", by or "None", "eval")
            found = {}
            for other in every:
                local = names[other]
                try:
                    value, group = eval(code, local), eval(by_code, local)
                except Exception:  # a loan whose figures cannot be worked out is left out
                    continue
                # A group is a value (8 and 8.0 are one group), or the text
                # of one that cannot key a dictionary.
                group = group if group.__hash__ else repr(group)
                if group not in found:
                    found[group] = value
                elif kind == "total":
                    found[group] += value
                else:
                    found[group] = max(found[group], value)
            groups[key] = found
        return groups[key].get(mine if mine.__hash__ else repr(mine), 0)

    for loan in worked:
        local = names[loan]

        def total(formula, by=None, local=local):
            return pool("total", formula, by, local["__row"], None if by is None else eval(by, local))

        def largest(formula, by=None, local=local):
            return pool("largest", formula, by, local["__row"], None if by is None else eval(by, local))

        # The names are the formulas' globals, so that a comprehension in a
        # formula sees them too; no builtins beyond the helpers.
        local.update({"total": total, "largest": largest, "__builtins__": {}})
    for row, (name, formula, code) in enumerate(rows):
        for loan in worked:
            local = names[loan]
            local["__row"] = row
            try:
                local[name] = eval(code, local)
            except Exception as error:  # the page's formula is at fault, whatever the error
                errors[loan][name] = error
                local.pop(name, None)
    return names, errors


def same_value(value, cell):
    """Whether a figure's value is what the run writes in a result cell: a
    text as the cell's text, a flag as 1 or 0, a date as its Julian day
    number (the number a date column writes), a number to nine significant
    digits."""
    if isinstance(value, str):
        return value == result_text(cell)
    if isinstance(value, bool):
        written = result_number(cell)
        return written is not None and written == (1 if value else 0)
    if isinstance(value, datetime.date):
        return result_number(cell) == value.toordinal() + JULIAN_DAY
    if isinstance(value, (int, float)):
        written = result_number(cell)
        return written is not None and same_number(written, float(value))
    return False


def check_worked_loan(run, loan, rows, where, problems):
    """The loan's figures against the values printed (rows of figure,
    formula and the printed value) and against the run."""
    result = run.results.get(loan)
    if result is None:
        problems.append(f"{where}: no row of loan {loan} in {run.result_name}")
        return
    worked, errors = work_out(run, [(name, formula, compile(formula, name, "eval")) for name, formula, _ in rows],
                              [loan])
    names, errors = worked[loan], errors[loan]
    for name, formula, printed in rows:
        if name in errors:
            problems.append(f"{where}: {name} = {formula} cannot be worked out: {errors[name]!r}")
            continue
        value = names[name]
        try:
            shown, places = printed_value(printed)
        except ValueError as error:
            problems.append(f"{where}: {name}: {error}")
            continue
        if places is None:
            # A text ending in "..." is the start of a long value's text (the
            # months of a projection).
            if shown.endswith(ELIDED) and shown != ELIDED:
                if not str(value).startswith(shown[:-len(ELIDED)]):
                    problems.append(f"{where}: {name} is {value!r}, the page prints `{shown}`")
            elif str(value) != shown:
                problems.append(f"{where}: {name} is {value!r}, the page prints `{shown}`")
        elif isinstance(value, bool) or not isinstance(value, (int, float)):
            problems.append(f"{where}: {name} is {value!r}, the page prints {printed}")
        elif abs(value - shown) > 0.5 * 10 ** -places * (1 + 1e-9) + 1e-12:
            problems.append(f"{where}: {name} = {formula} is {value!r}, the page prints {printed}")
        if name in result and not same_value(value, result[name]):
            problems.append(f"{where}: {name} is {value!r} by the page's formula, the run writes {result[name]}")


def compiled_rows(rows, branches, texts, where, problems):
    """(figure, formula, code counting its branches) of each row; `texts`
    gathers the code of the texts of the rows' pool helpers."""
    compiled = []
    for name, formula, _ in rows:
        try:
            compiled.append((name, formula, instrumented(formula, name, branches, texts)))
        except SyntaxError as error:
            problems.append(f"{where}: {name} = {formula} is no formula: {error}")
    return compiled


def check_every_loan(run, compiled, branches, texts, where, problems, domain=()):
    """Works every row out for every loan of the run's tape and holds each
    result column to the run; the rows count the branches each loan takes.
    Each loan lies in the block's `domain` ((formula, what it leaves out)
    pairs that the step's list gives)."""
    wrong = {}  # figure -> [(loan, computed, written)]
    unworkable = {}  # figure -> [(loan, error)]
    if run.misread:
        problems.append(f"{where}: the rows of loans {run.misread[:NAMED_LOANS]} of {run.result_name} do not have "
                        f"the {len(run.columns)} columns {', '.join(run.columns)}")
    worked, errors = work_out(run, compiled, extra={**branches.helpers(), "__built": built_text(branches, texts)},
                              texts=texts)
    # A block that works out the inclusion mark says which loans have a row.
    marked = any(name == INCLUSION for name, _, _ in compiled)
    domain_codes = [(formula, outside, compile(formula, DOMAIN, "eval")) for formula, outside, _ in domain]
    for loan, _, _ in run.loans:
        left_out = marked and INCLUSION not in errors[loan] and worked[loan][INCLUSION] == 0
        if left_out and loan in run.results:
            problems.append(f"{where}: loan {loan} has a row in {run.result_name}, where the page's {INCLUSION} "
                            f"of 0 leaves it out")
        elif not left_out and loan not in run.results:
            problems.append(f"{where}: no row of loan {loan} in {run.result_name}")
    for loan, _, _ in run.loans:
        result = run.results.get(loan)
        if result is None:
            continue
        for name, formula, _ in compiled:
            if name in errors[loan]:
                unworkable.setdefault(name, []).append((loan, repr(errors[loan][name])))
                continue
            if name in result and not same_value(worked[loan][name], result[name]):
                wrong.setdefault(name, []).append((loan, worked[loan][name], result[name]))
        for formula, outside, code in domain_codes:
            try:
                inside = eval(code, worked[loan])
            except Exception as error:  # the list's domain is at fault, whatever the error
                inside = error
            if inside is not True:
                problems.append(f"{where}: loan {loan} lies outside the block's domain `{formula}` ({outside}): "
                                f"{inside!r}")
    formulas = {name: formula for name, formula, _ in compiled}
    for name, failures in unworkable.items():
        named = ", ".join(f"loan {loan} ({error})" for loan, error in failures[:NAMED_LOANS])
        problems.append(f"{where}: {name} = {formulas[name]} cannot be worked out for {len(failures)} loans: {named}")
    for name, failures in wrong.items():
        named = ", ".join(f"loan {loan}: {value!r} by the formula, {written} by the run"
                          for loan, value, written in failures[:NAMED_LOANS])
        problems.append(f"{where}: {name} = {formulas[name]} is wrong for {len(failures)} loans: {named}")


# ---- The step's branches: the list beside the model's steps ----

STEP_BRANCHES = "step_branches.txt"


def step_branches_path(source, page):
    """The list of the step's branches of a model page: step_branches.txt
    in the folder of the model's code (models/<code>/ or families/<code>/)."""
    code = os.path.basename(page)[:-len(".md")]
    for kind in ("models", "families"):
        path = os.path.join(source, kind, code, STEP_BRANCHES)
        if os.path.exists(path):
            return path
    return None


def formula_arms(text):
    """The arms of the branches of a formula, as the every-loan check counts
    them."""
    branches = Branches()
    instrumented(text, "", branches, {})
    return len(branches.described)


NEVER_TAKEN = re.compile(r"never taken \(([^)]*)\): (.+?)(?=; never taken \(|$)")
# The entry of a block's domain: the loans its formulas are written for.
DOMAIN = "domain"


def read_step_branches(text, where, problems):
    """{section: ({figure: [(branch, arms, line number)]}, {figure: arms
    never taken}, [(domain formula, what it leaves out, line number)])} of
    a list of a step's branches: `[section]` lines, the one section ''
    before any; each entry `figure | a branch, written as a formula |
    where in the code`, the last part ending, for an arm the step cannot
    take, in "never taken (the reason): " and the arm as this test
    describes it ("`0` as the maximum of `max(x, 0)`"); a `domain |
    formula | what it leaves out` entry
    bounds the loans the section's block is written for (a formula of the
    block's names that holds for each); `#` starts a comment."""
    sections = {"": ({}, {}, [])}
    section = ""
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("|") else line.strip()
        if not line:
            continue
        heading = re.fullmatch(r"\[([\w-]+)\]", line)
        if heading:
            section = heading.group(1)
            sections.setdefault(section, ({}, {}, []))
            continue
        parts = [part.strip() for part in line.split(" | ")]
        if len(parts) != 3 or not re.fullmatch(r"[A-Za-z_]\w*", parts[0]) or not parts[2]:
            problems.append(f"{where}:{number}: not `figure | branch | where in the code`: {line}")
            continue
        if parts[0] == DOMAIN:
            try:
                compile(parts[1], DOMAIN, "eval")
            except SyntaxError:
                problems.append(f"{where}:{number}: `{parts[1]}` is no formula")
                continue
            sections[section][2].append((parts[1], parts[2], number))
            continue
        try:
            arms = formula_arms(parts[1])
        except SyntaxError:
            problems.append(f"{where}:{number}: `{parts[1]}` is no formula")
            continue
        if arms == 0:
            problems.append(f"{where}:{number}: `{parts[1]}` has no branch")
            continue
        sections[section][0].setdefault(parts[0], []).append((parts[1], arms, number))
        for never in NEVER_TAKEN.finditer(parts[2]):
            sections[section][1].setdefault(parts[0], set()).add(never.group(2).strip())
    return sections


def check_step_branches(listed, where_list, arms, rows, where, problems):
    """A block's formulas against the step's branches listed for it: each
    figure the list names is a row whose formula has as many arms of
    branches as the list's branches of the figure, and every row whose
    formula has branches is in the list: a formula narrowed by a branch, or
    a branch the list does not hold, fails."""
    figures = [name for name, _, _ in rows]
    for figure, entries in listed.items():
        wanted = sum(count for _, count, _ in entries)
        lines = ", ".join(str(line) for _, _, line in entries)
        if figure not in figures:
            problems.append(f"{where}: no row works out {figure}, whose step takes "
                            f"{'; '.join(branch for branch, _, _ in entries)} ({where_list}:{lines})")
        elif arms.get(figure, 0) != wanted:
            problems.append(f"{where}: the formula of {figure} has {arms.get(figure, 0)} arms of branches, the "
                            f"step's {wanted}: {'; '.join(branch for branch, _, _ in entries)} ({where_list}:{lines})")
    for figure in figures:
        if arms.get(figure, 0) and figure not in listed:
            problems.append(f"{where}: the formula of {figure} has branches that {where_list} does not list")


def unfed_rows(rows, compared):
    """The figures of the rows that feed no compared column: neither
    compared themselves nor read by a row that is or that feeds one."""
    reads = {name: read_names(formula) for name, formula, _ in rows}
    fed = set(name for name, _, _ in rows if name in compared)
    for name, _, _ in reversed(rows):
        if name in fed:
            fed |= reads[name]
    return [name for name, _, _ in rows if name not in fed]


# The head of a page's table of the assumptions its model reads, whose
# indexes say which of a table's indexes is the scenario's.
ASSUMPTIONS_HEADER = "| assumption | Datatype | indexes | when the configuration leaves it out |"
SCENARIO_INDEX = re.compile(r"\bIDX(\d) scenario (?:value|slot)\b(?! \(not read\))")
# A fixed scenario column that a step reads on purpose, as the table says:
# the base case's ("IDX2 scenario value (7 the base case)"), or a slot read
# in every scenario ("the B slot 6 is read in every scenario").
FIXED_SCENARIO = re.compile(r"\b(\d+) the base case\b|\bslot (\d+) is read in every scenario\b")


def scenario_tables(source, page):
    """code -> (the index of the scenario, counted from 1; the fixed columns
    a formula may read) of every table the page's model reads by scenario,
    as the page's (or its companion's) table of the assumptions the model
    reads gives them."""
    path = os.path.join(source, page)
    texts = [open(path, encoding="utf-8").read()]
    companion = path[:-len(".md")] + "-configuration.md"
    if os.path.exists(companion):
        texts.append(open(companion, encoding="utf-8").read())
    tables = {}
    for text in texts:
        for cells in pages_table_rows(text, ASSUMPTIONS_HEADER) or []:
            found = SCENARIO_INDEX.search(cells[2]) if len(cells) > 2 else None
            if found:
                fixed = {int(a or b) for a, b in FIXED_SCENARIO.findall(" ".join(cells[2:]))}
                tables[cells[0].strip("`")] = (int(found.group(1)), fixed)
    return tables


def _tables_read(node):
    """The names a chain of reads starts from: a table's, or each arm's of a
    choice of tables (`(aDefaultScen if prime else aDefaultScenSub)[1]`)."""
    if isinstance(node, ast.Name):
        return [node.id]
    if isinstance(node, ast.IfExp):
        return _tables_read(node.body) + _tables_read(node.orelse)
    return []


def _subscripts(node):
    """([names], [index nodes, outermost last]) of a chain `name[i][j]...`."""
    indexes = []
    while isinstance(node, ast.Subscript):
        indexes.append(node.slice)
        node = node.value
    return _tables_read(node), indexes[::-1]


def fixed_scenario_reads(text, tables):
    """(table, column) of each read of a scenario table at a fixed column of
    the scenario's index, in a formula or the texts of its pool helpers: a
    formula that holds for one scenario's file alone."""
    try:
        tree = ast.parse(text, mode="eval")
    except SyntaxError:
        return []
    found = []
    # The inner reads of a chain `a[i][j]` are the chain's.
    inner = {id(node.value) for node in ast.walk(tree) if isinstance(node, ast.Subscript)}
    # A name that a comprehension takes from a list of tables stands for
    # them (`table[kind][1] for table in [aTableNew if new else aTableOld]`).
    aliases = {}
    for node in ast.walk(tree):
        if isinstance(node, ast.comprehension) and isinstance(node.target, ast.Name) \
                and isinstance(node.iter, (ast.List, ast.Tuple)):
            aliases[node.target.id] = [name for element in node.iter.elts for name in _tables_read(element)]
    for node in ast.walk(tree):
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in POOLED:
            for argument in node.args:
                if isinstance(argument, ast.Constant) and isinstance(argument.value, str):
                    found += fixed_scenario_reads(argument.value, tables)
        if not isinstance(node, ast.Subscript) or id(node) in inner:
            continue
        names, indexes = _subscripts(node)
        for name in [table for name in names for table in aliases.get(name, [name])]:
            # A name of a product variant stands for its stem (aFoFRatingStresses_P).
            table = name if name in tables else re.sub(r"_[A-Za-z]+$", "", name)
            if table not in tables:
                continue
            at, fixed = tables[table]
            if len(indexes) < at:
                continue
            index = indexes[at - 1]
            if isinstance(index, ast.Constant) and isinstance(index.value, (int, float)) \
                    and not isinstance(index.value, bool) and index.value not in fixed:
                found.append((name, index.value))
    return sorted(set(found))


def block_problems(source, page, settings, rows, problems):
    """The checks of a block that need no run: its rows, their formulas and
    the step's branches listed for them. Returns (rows, compiled rows,
    branches, texts, the arms the list holds as never taken, the block's
    domain) for the runs' checks."""
    where = f"{page}, worked loan {settings.get('loan')} ({settings.get('scenario')})"
    loans = [loan for loan in settings.get("loan", "").split(",") if loan.strip()]
    parsed = parse_rows(rows, len(loans), where, problems)
    # A table of the scenario read at one column holds for one scenario's
    # file: found here even where that column's cells are every column's.
    tables = scenario_tables(source, page)
    for name, formula, _ in parsed:
        for table, column in fixed_scenario_reads(formula, tables):
            problems.append(f"{where}: {name} reads {table}, a table of the scenario, at the fixed column {column}: "
                            f"read at `scenario`, it holds in every scenario's file")
    branches, texts = Branches(), {}
    compiled = compiled_rows(parsed, branches, texts, where, problems)
    never, domain = {}, []
    path = step_branches_path(source, page)
    if path is None:
        problems.append(f"{where}: no {STEP_BRANCHES} beside the model's steps lists their branches")
    else:
        where_list = os.path.relpath(path, source)
        sections = read_step_branches(open(path, encoding="utf-8").read(), where_list, problems)
        section = settings.get("branches", "")
        if section not in sections:
            problems.append(f"{where}: {where_list} has no section [{section}] of the block's branches")
        else:
            listed, never, domain = sections[section]
            check_step_branches(listed, where_list, branches.arm_counts(), parsed, where, problems)
    return parsed, compiled, branches, texts, never, domain


def check_block(runs, page, settings, checked_rows, problems):
    """The runs' checks of a block: its worked loans and every loan of its
    every-loan runs; the branches no loan takes; the rows that feed no
    compared column."""
    parsed, compiled, branches, texts, never, domain = checked_rows
    scenario = settings["scenario"]
    run = runs.get(("worked", settings["folder"], settings.get("tape", ""), scenario))
    if isinstance(run, str):
        problems.append(f"{page}, worked loan {settings['loan']} ({scenario}): {run}")
    else:
        for at, loan in enumerate(int(loan) for loan in settings["loan"].split(",")):
            check_worked_loan(run, loan, [(name, formula, printed[at]) for name, formula, printed in parsed],
                              f"{page}, worked loan {loan} ({scenario})", problems)
    compared, failed = set(), False
    for command in settings["every-loan"]:
        run = runs.get(("every", settings["folder"], settings.get("tape", ""), command, scenario))
        if isinstance(run, str):
            problems.append(f"{page}, every loan of {command} ({scenario}): {run}")
            failed = True
            continue
        # A formula that reads the scenario's tables at `scenario` holds for
        # every scenario's file; one written for the block's alone does not.
        for each in [run] + run.other_scenarios():
            compared |= set(each.columns)
            check_every_loan(each, compiled, branches, texts, f"{page}, every loan of {command} ({each.scenario_code})",
                             problems, domain)
    if failed:
        # Without every run, neither the branches nor the columns are known.
        return
    block = f"{page}, the loans of worked loan {settings['loan']} ({scenario})"
    for name, description in branches.untaken(never):
        problems.append(f"{block}: {name}: no loan takes {description}")
    for problem in branches.never_problems(never):
        problems.append(f"{block}: {problem}")
    if settings["every-loan"]:
        for name in unfed_rows(parsed, compared):
            problems.append(f"{page}, worked loan {settings['loan']} ({scenario}): {name} feeds no result column "
                            f"the every-loan runs compare")


def model_columns(dump, code, cache={}):
    """The calculated columns of the model of a Country code."""
    if code not in cache:
        listed = subprocess.run([dump, "--calculated", code], capture_output=True, text=True)
        cache[code] = set(listed.stdout.split()) if listed.returncode == 0 else set()
    return cache[code]


WORKERS = max(1, min(4, os.cpu_count() or 1))


def run_pages(source, lumorun, dump, codes, pages_module, found, scratch):
    """Every run the blocks of the pages need, side by side: each block's
    folder prepared once per tape command, then its worked-loan run and
    its every-loan runs, each on a copy of it, showing the figures of the
    page that are columns of the model. Returns {key: Run or failure}."""
    prepared = {}
    for page, settings, _ in found:
        key = (settings["folder"], settings.get("tape", ""))
        if key not in prepared:
            prepared[key] = os.path.join(scratch, f"prepared{len(prepared)}")
    context = multiprocessing.get_context("fork")
    with context.Pool(WORKERS) as pool:
        failures = dict(zip(prepared, pool.map(prepare, [(source, folder, tape, target) for (folder, tape), target
                                                         in prepared.items()])))
        figures = {}
        for page, settings, rows in found:
            figures.setdefault(page, set()).update(row[0].strip("`") for row in rows if row)
        tasks, keys = [], []
        for page, settings, _ in found:
            key = (settings["folder"], settings.get("tape", ""))
            if failures[key]:
                continue
            target = prepared[key]
            text = open(os.path.join(target, "config.xml"), encoding="utf-8").read()
            configuration = configuration_of(text, codes)
            code = (configuration.country.findtext("Code") or "").strip()
            known = model_columns(dump, code) | {field for field, _ in configuration.fields}
            shown = set(output_columns_of(pages_module, text, codes))
            columns = sorted((figures[page] & known) - shown)
            wanted = [("worked", None)] + [("every", command) for command in settings["every-loan"]]
            for kind, command in wanted:
                run_key = (kind, *key, *((command,) if command else ()), settings["scenario"])
                if run_key in keys:
                    continue
                keys.append(run_key)
                tasks.append((target, os.path.join(scratch, f"run{len(tasks)}"), command, source, columns, lumorun))
        outcomes = pool.map(execute, tasks)
    runs = {}
    for (page, settings, _) in found:
        key = (settings["folder"], settings.get("tape", ""))
        if failures[key]:
            runs[("worked", *key, settings["scenario"])] = failures[key]
            for command in settings["every-loan"]:
                runs[("every", *key, command, settings["scenario"])] = failures[key]
    for run_key, task, failure in zip(keys, tasks, outcomes):
        runs[run_key] = failure if failure else Run(codes, pages_module, task[1], run_key[-1])
    return runs


def unread_lines(settings):
    """The lines of a worked-loan block this test does not read, by key."""
    return sorted(set(settings) - BLOCK_KEYS)


def defined_helpers(source):
    """The helpers docs/models/README.md defines: the names of its helper
    table's rows."""
    text = open(os.path.join(source, "docs", "models", "README.md"), encoding="utf-8").read()
    return set(re.findall(r"^\| `([a-z_]+)\(", text, re.M))


def main():
    source, lumorun, dump = (os.path.abspath(path) for path in sys.argv[1:4])
    pages_module = load_pages_module(source)
    codes = pages_module.code_table(source)
    pages = sys.argv[4:] or sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
    problems = []
    # The helpers the formulas may call are the ones the README defines.
    builtin = {"int", "min", "max", "abs", "round", "sum", "range", "floor", "ceil", "sqrt", "exp", "log", "erf", "nan",
               "inf"}
    offered = set(helpers(None)) | {"total", "largest", "given", "supplied"}
    documented = defined_helpers(source)
    for name in sorted(offered - builtin - documented):
        problems.append(f"docs/models/README.md defines no helper `{name}()` that the formulas may call")
    for name in sorted(documented - offered):
        problems.append(f"docs/models/README.md defines `{name}()`, which this test does not offer")
    found = []  # (page, settings, rows, checked rows)
    for path in pages:
        if os.path.basename(path) == "README.md":
            continue
        text = open(path, encoding="utf-8").read()
        page = os.path.relpath(path, source)
        page_blocks = blocks(text)
        if not page_blocks and not path.endswith("-configuration.md"):
            problems.append(f"{page}: the model page works no loan through")
        # One loan shows a formula on one branch: a model page's formulas are
        # also worked on every loan of a tape that takes their branches.
        elif page_blocks and not any(settings["every-loan"] for settings, _ in page_blocks) \
                and not path.endswith("-configuration.md"):
            problems.append(f"{page}: no worked-loan block names an every-loan tape")
        for settings, rows in page_blocks:
            where = f"{page}, worked loan {settings.get('loan')} ({settings.get('scenario')})"
            missing = [key for key in ("folder", "loan", "scenario") if key not in settings]
            unknown = unread_lines(settings)
            if unknown:
                # A line the test does not read would hold the page to nothing.
                problems.append(f"{where}: its worked-loan block has lines this test does not read: "
                                f"{', '.join(unknown)}")
            if missing:
                problems.append(f"{where}: its worked-loan block has no {', '.join(missing)}")
            elif not rows:
                problems.append(f"{where}: no table headed {HEADER} follows its block")
            else:
                found.append((page, settings, rows, block_problems(source, page, settings, rows, problems)))
    with tempfile.TemporaryDirectory() as scratch:
        runs = run_pages(source, lumorun, dump, codes, pages_module, [(page, settings, rows)
                                                                        for page, settings, rows, _ in found], scratch)
        for page, settings, _, checked_rows in found:
            check_block(runs, page, settings, checked_rows, problems)
    checked = sum(len(settings["loan"].split(",")) for _, settings, _, _ in found)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} worked loans hold their pages' formulas and the runs' figures")


if __name__ == "__main__":
    main()
