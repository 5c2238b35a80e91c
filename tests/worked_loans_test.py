#!/usr/bin/env python3
"""Checks the worked loans of every model page (docs/models/*.md) against
the page's own formulas and against lumorun's runs: the worked loan itself,
and every loan of the tapes, whose loans take every branch the formulas
describe, that the block names (`every-loan`). Every model page works at
least one loan through and names at least one every-loan tape (a
`-configuration.md` companion need neither).

A page works a loan through in a section that holds a ```worked-loan block
and, after it, one table headed `| figure | formula | value |`:

    ```worked-loan
    folder: examples/ita        the configuration folder of the run (copied)
    tape: generate_tape.py 20   optional: a command run in the copy first
    loan: 3                     the loan's rowNumber (or several: 3, 7)
    scenario: AAA               the scenario whose result file holds its row
    every-loan: tests/fixtures/pages/ita/tape.py
    every-loan: tests/fixtures/pages/ita/tape.py --other   (as many as needed)
    ```

    | figure | formula | value |
    |---|---|---|
    | `cOLTV` | `loanBalOrig / propValueOrig` | 0.75 |

Each row binds its figure (a name in backticks) to the value of its formula
(a Python expression in backticks), in order; the value column is the
figure as the page prints it (a number, commas allowed, or a percentage,
or a text in backticks). A block of several loans has a value column for
each, in the order of its `loan` line (`| figure | formula | loan 3 | loan
7 |`). The names a formula may use and the helpers it
may call are those docs/models/README.md defines ("The formulas"); this
test holds its helpers to that list.

Checked for the worked loan: each figure, as computed, rounds to the value
printed (to the printed digits); and where the figure's name is a result
column of the run, the loan's row in the scenario's result file holds the
computed value (to nine significant digits).

Checked on every loan: each `every-loan` line names a script (and its
arguments), run with Python in a copy of the folder of its own after the
block's `tape` command, that writes the tape the configuration reads (and
may set assumptions of the copy's configuration); its loans, listed in it
with the branches each takes, are chosen to take every branch of the
formulas. Every row is worked out for every loan of each such tape and
each figure that is a result column is held to the loan's row of the run
(to nine significant digits): a formula that is wrong for any loan, or
that cannot be worked out for one, fails. So does a branch that no loan of
the runs takes: each arm of an `x if test else y` and each argument of a
`min` or `max` of several must be taken (the arm, or the one argument
strictly beyond the others) by at least one loan.

    tests/worked_loans_test.py <source folder> <lumorun> [page ...]"""

import ast
import csv
import datetime
import glob
import importlib.util
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HEADER = "| figure | formula | value |"
# The head of a table that works several loans through, a value column each.
HEADER_START = "| figure | formula |"
# The first loans of a wrong formula that a report names.
NAMED_LOANS = 3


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


def number(text, whole=False):
    """A number as lumorun reads it from a text: the leading number, 0 without one."""
    match = re.match(r"\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", text or "")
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


def tape_typed(text, datatype):
    """A tape cell as lumorun reads it: a flag by its first character (true
    for 1, Y, y, S or s, so "TRUE" is false), every other type as typed()."""
    if (datatype or "").upper() == "BOOLEAN":
        return (text or "")[:1] in ("1", "Y", "y", "S", "s")
    return typed(text, datatype)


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
        # lumorun's large-assumption folder: the one the run names, else the
        # one beside its files.
        large = (self.country.findtext(".//LargeAssumptionFilesPath") or "").strip()
        files = (self.country.findtext(".//FilesPath") or ".").strip()
        self.large_folder = None if folder is None else os.path.join(
            folder, large if large else os.path.join(files, "..", "..", "xml", "LargeAssumptions"))
        # code -> [(name, ID)], aliases as names of their item; code -> {ID: display text}
        self.lists, self.shown_texts = {}, {}
        for element in self.country.iter("List"):
            code = element.findtext("Code")
            items = []
            for item in element.iter("Item"):
                identifier = number(item.findtext("ID"), whole=True)
                items.append((item.findtext("Name"), identifier))
                items.extend((alias.text or "", identifier) for alias in item.iter("AliasName"))
            if element.find(".//ExternalSource") is not None and self.large_folder is not None:
                path = os.path.join(self.large_folder, code + ".csv")
                if os.path.exists(path):
                    with open(path, encoding="utf-8", newline="") as lines:
                        items.extend((fields[0], number(fields[1], whole=True))
                                     for fields in csv.reader(lines) if len(fields) >= 2)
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

    def assumption_value(self, element, datatype):
        if datatype in ("MATRIX1D", "MATRIX2D", "MATRIX3D"):
            # Indexes carry over from one cell to the next, as lumorun reads them.
            depth = {"MATRIX1D": 1, "MATRIX2D": 2, "MATRIX3D": 3}[datatype]
            table, indexes = {}, [0, 0, 0]
            for cell in element.iter("Cell"):
                for at, tag in enumerate(("IDX1", "IDX2", "IDX3")):
                    if cell.find(tag) is not None:
                        indexes[at] = number(cell.findtext(tag), whole=True)
                place = table
                for index in indexes[:depth - 1]:
                    place = place.setdefault(index, {})
                place[indexes[depth - 1]] = number_or_name(cell.findtext("Value"))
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

    def tape_file(self):
        return self.data_files[0].findtext("FileNameInput") if self.data_files else None


def tape_loans(configuration, folder, tape_name):
    """(rowNumber, typed columns, cell texts) of every loan of a tape, in tape
    order; the rowNumber is read from the tape's own rowNumber column,
    wherever the field definitions put it."""
    codes = [code for code, _ in configuration.fields]
    at = codes.index("rowNumber") if "rowNumber" in codes else 0
    loans = []
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        for line in tape:
            cells = line.rstrip("\r\n").split(",")
            if len(cells) <= at or not cells[at].strip().lstrip("-").isdigit():
                continue
            texts = {code: cells[i] if i < len(cells) else "" for i, (code, _) in enumerate(configuration.fields)}
            loans.append((int(cells[at]), {code: tape_typed(texts[code], datatype)
                                           for code, datatype in configuration.fields}, texts))
    return loans


def supplied_columns(configuration, folder, tape_name):
    """rowNumber -> the calculated columns that the calculated override file
    supplies for the loan, as numbers: line n of the file belongs to line n
    of the tape, its fields after the key are the columns listed under
    OverriddenFields/CalculatedFields, in order."""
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
                                  if i + 1 < len(fields)}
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


def run_command(text, folder, source=None):
    """Runs a block's command in a run's folder: a Python script with the
    interpreter that runs this test, found in the folder or, given a source,
    under it."""
    command = text.split()
    if command[0].endswith(".py"):
        if source is not None:
            command[0] = os.path.join(source, command[0])
        command = [sys.executable] + command
    subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)


class Run:
    """One lumorun run of a copy of a block's configuration folder: its
    configuration, its tape's loans and the rows of a scenario's result
    file."""

    def __init__(self, source, lumorun, codes, pages, settings, folder, fixture=None):
        self.folder = folder
        self.failure = None
        shutil.copytree(os.path.join(source, settings["folder"]), folder)
        if settings.get("tape"):
            run_command(settings["tape"], folder)
        if fixture:
            run_command(fixture, folder, source)
        config_text = open(os.path.join(folder, "config.xml"), encoding="utf-8").read()
        self.configuration = Configuration(config_text, codes, folder)
        run = subprocess.run([lumorun, "config.xml", "log.csv"], cwd=folder, capture_output=True, text=True)
        log_path = os.path.join(folder, "log.csv")
        log = open(log_path, encoding="utf-8").read() if os.path.exists(log_path) else ""
        if not log.rstrip().endswith(",OK"):
            self.failure = f"the run did not end OK: {log[-300:]} {run.stderr[-300:]}"
            return
        tape_name = self.configuration.tape_file()
        self.loans = tape_loans(self.configuration, folder, tape_name)
        self.by_row = {loan: columns for loan, columns, _ in self.loans}
        self.texts = {loan: texts for loan, _, texts in self.loans}
        self.supplied = supplied_columns(self.configuration, folder, tape_name)
        columns = ["rowNumber"] + (pages.output_columns(config_text, codes) or [])
        self.result_name = self.configuration.result_file(settings["scenario"])
        self.results = {}
        if self.result_name and os.path.exists(os.path.join(folder, self.result_name)):
            for line in open(os.path.join(folder, self.result_name), encoding="utf-8"):
                cells = line.rstrip("\r\n").split(",")
                if cells and cells[0].strip().lstrip("-").isdigit():
                    self.results.setdefault(int(cells[0]), dict(zip(columns, cells)))

    def names(self, loan):
        """The names a formula reads for a loan, before the rows."""
        names = dict(self.configuration.assumptions)
        names.update(self.by_row[loan])
        names.update(self.supplied.get(loan, {}))
        texts = self.texts[loan]
        names["given"] = lambda code: texts[code] != ""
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
        items = configuration.lists[code]
        return next((identifier for item_name, identifier in items if item_name == name),
                    items[0][1] if items else 0)

    def known(code, name):
        return any(item_name == name for item_name, _ in configuration.lists[code])

    def shown(code, identifier):
        texts = configuration.shown_texts[code]
        return next((text for found, text in texts if found == identifier), texts[0][1] if texts else "")

    def external(code):
        file_name, cell_type, _ = configuration.externals[code]
        table = {}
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

    return {"band": band, "lower": lower, "bound": bound, "band_name": band_name, "banded": banded,
            "item": item, "known": known, "shown": shown, "tape": tape, "external": external, "listed": listed,
            "date": date, "number": number, "int": int, "min": min, "max": max, "abs": abs, "round": round, "floor": math.floor,
            "ceil": math.ceil, "sqrt": math.sqrt, "exp": math.exp, "log": math.log, "erf": math.erf, "nan": math.nan,
            "inf": math.inf}


class Branches:
    """The branches of a table's formulas and the loans that take them: each
    arm of a conditional expression, each argument of a min or max of
    several (taken where it is strictly beyond the others)."""

    def __init__(self):
        self.described = []  # (figure, what the branch is)
        self.taken = []  # the loans that take it

    def add(self, figure, description):
        self.described.append((figure, description))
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

    def untaken(self):
        return [self.described[i] for i, count in enumerate(self.taken) if count == 0]


class Instrumented(ast.NodeTransformer):
    """Rewrites a formula so that each branch it takes is counted."""

    def __init__(self, text, figure, branches):
        self.text, self.figure, self.branches = text, figure, branches

    def segment(self, node):
        return ast.get_source_segment(self.text, node)

    def visit_IfExp(self, node):
        test, body, orelse = self.segment(node.test), self.segment(node.body), self.segment(node.orelse)
        branch = self.branches.add(self.figure, f"`{body}` where `{test}` holds")
        self.branches.add(self.figure, f"`{orelse}` where `{test}` does not hold")
        self.generic_visit(node)
        node.test = ast.Call(ast.Name("__took", ast.Load()), [ast.Constant(branch), node.test], [])
        return node

    def visit_Call(self, node):
        name = node.func.id if isinstance(node.func, ast.Name) else None
        several = len(node.args) >= 2 and not node.keywords and not any(isinstance(a, ast.Starred) for a in node.args)
        if name not in ("min", "max") or not several:
            self.generic_visit(node)
            return node
        whole = self.segment(node)
        branch = None
        for argument in node.args:
            at = self.branches.add(self.figure, f"`{self.segment(argument)}` as the {name}imum of `{whole}`")
            branch = at if branch is None else branch
        self.generic_visit(node)
        return ast.Call(ast.Name("__picked", ast.Load()), [ast.Constant(branch), node.func] + node.args, [])


def instrumented(text, figure, branches):
    tree = ast.parse(text, mode="eval")
    tree = ast.fix_missing_locations(Instrumented(text, figure, branches).visit(tree))
    return compile(tree, figure, "eval")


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


POOLED = ("total", "largest")


def work_out(run, rows, loans=None, extra=None):
    """Works the rows (figure, formula, code to evaluate) out row by row for
    every loan of the run, so that a pool helper of a row reads the rows
    above it as every loan has them: `total(formula, by)` sums a formula (a
    text) over every loan of the tape, or, given `by`, over the loans for
    which the formula `by` gives what it gives for this loan;
    `largest(formula, by)` takes their largest value. A loan for which the
    formula or `by` cannot be worked out is left out of the pool. Returns
    {loan: names} and {loan: {figure: error}}; only the `loans` given, when
    no row takes a pool helper. `extra` names join the helpers."""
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
            code, by_code = compile(formula, formula, "eval"), compile(by or "None", by or "None", "eval")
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
            if str(value) != shown:
                problems.append(f"{where}: {name} is {value!r}, the page prints `{shown}`")
            if name in result and isinstance(value, str) and value != result_text(result[name]):
                problems.append(f"{where}: {name} is {value!r} by the page's formula, the run writes {result[name]}")
        elif isinstance(value, bool) or not isinstance(value, (int, float)):
            problems.append(f"{where}: {name} is {value!r}, the page prints {printed}")
        elif abs(value - shown) > 0.5 * 10 ** -places * (1 + 1e-9) + 1e-12:
            problems.append(f"{where}: {name} = {formula} is {value!r}, the page prints {printed}")
        if name in result and places is not None:
            written = result_number(result[name])
            if written is None or not same_number(written, float(value)):
                problems.append(f"{where}: {name} is {value!r} by the page's formula, the run writes {result[name]}")


def compiled_rows(rows, branches, where, problems):
    """(figure, formula, code counting its branches) of each row."""
    compiled = []
    for name, formula, _ in rows:
        try:
            compiled.append((name, formula, instrumented(formula, name, branches)))
        except SyntaxError as error:
            problems.append(f"{where}: {name} = {formula} is no formula: {error}")
    return compiled


def check_every_loan(run, compiled, branches, where, problems):
    """Works every row out for every loan of the run's tape and holds each
    result column to the run; the rows count the branches each loan takes."""
    wrong = {}  # figure -> [(loan, computed, written)]
    unworkable = {}  # figure -> [(loan, error)]
    for loan, _, _ in run.loans:
        if loan not in run.results:
            problems.append(f"{where}: no row of loan {loan} in {run.result_name}")
    worked, errors = work_out(run, compiled, extra={"__took": branches.took, "__picked": branches.picked})
    for loan, _, _ in run.loans:
        result = run.results.get(loan)
        if result is None:
            continue
        for name, formula, _ in compiled:
            if name in errors[loan]:
                unworkable.setdefault(name, []).append((loan, repr(errors[loan][name])))
                continue
            if name not in result:
                continue
            value = worked[loan][name]
            if isinstance(value, str):
                right = value == result_text(result[name])
            else:
                written = result_number(result[name])
                numeric = isinstance(value, (int, float)) and not isinstance(value, bool)
                right = written is not None and numeric and same_number(written, float(value))
            if not right:
                wrong.setdefault(name, []).append((loan, value, result[name]))
    formulas = {name: formula for name, formula, _ in compiled}
    for name, failures in unworkable.items():
        named = ", ".join(f"loan {loan} ({error})" for loan, error in failures[:NAMED_LOANS])
        problems.append(f"{where}: {name} = {formulas[name]} cannot be worked out for {len(failures)} loans: {named}")
    for name, failures in wrong.items():
        named = ", ".join(f"loan {loan}: {value!r} by the formula, {written} by the run"
                          for loan, value, written in failures[:NAMED_LOANS])
        problems.append(f"{where}: {name} = {formulas[name]} is wrong for {len(failures)} loans: {named}")


def check_block(source, lumorun, codes, pages, page, settings, rows, problems):
    where = f"{page}, worked loan {settings.get('loan')} ({settings.get('scenario')})"
    for key in ("folder", "loan", "scenario"):
        if key not in settings:
            problems.append(f"{where}: its worked-loan block has no {key}")
            return
    if not rows:
        problems.append(f"{where}: no table headed {HEADER} follows its block")
        return
    loans = [int(loan) for loan in settings["loan"].split(",")]
    parsed = parse_rows(rows, len(loans), where, problems)
    with tempfile.TemporaryDirectory() as scratch:
        run = Run(source, lumorun, codes, pages, settings, os.path.join(scratch, "run"))
        if run.failure:
            problems.append(f"{where}: {run.failure}")
        else:
            for at, loan in enumerate(loans):
                check_worked_loan(run, loan, [(name, formula, printed[at]) for name, formula, printed in parsed],
                                  f"{page}, worked loan {loan} ({settings['scenario']})", problems)
        if not settings["every-loan"]:
            return
        # The branches are counted over the loans of every tape.
        branches = Branches()
        compiled = compiled_rows(parsed, branches, where, problems)
        for number, command in enumerate(settings["every-loan"]):
            every = f"{page}, every loan of {command} ({settings['scenario']})"
            run = Run(source, lumorun, codes, pages, settings, os.path.join(scratch, f"every{number}"), command)
            if run.failure:
                problems.append(f"{every}: {run.failure}")
                continue
            check_every_loan(run, compiled, branches, every, problems)
        for name, description in branches.untaken():
            problems.append(f"{page}, every loan ({settings['scenario']}): {name}: no loan takes {description}")


def defined_helpers(source):
    """The helpers docs/models/README.md defines: the names of its helper
    table's rows."""
    text = open(os.path.join(source, "docs", "models", "README.md"), encoding="utf-8").read()
    return set(re.findall(r"^\| `([a-z_]+)\(", text, re.M))


def main():
    source, lumorun = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    pages_module = load_pages_module(source)
    codes = pages_module.code_table(source)
    pages = sys.argv[3:] or sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
    problems = []
    # The helpers the formulas may call are the ones the README defines.
    builtin = {"int", "min", "max", "abs", "round", "floor", "ceil", "sqrt", "exp", "log", "erf", "nan", "inf"}
    offered = set(helpers(None)) | {"total", "largest", "given"}
    documented = defined_helpers(source)
    for name in sorted(offered - builtin - documented):
        problems.append(f"docs/models/README.md defines no helper `{name}()` that the formulas may call")
    for name in sorted(documented - offered):
        problems.append(f"docs/models/README.md defines `{name}()`, which this test does not offer")
    checked = 0
    for path in pages:
        if os.path.basename(path) == "README.md":
            continue
        text = open(path, encoding="utf-8").read()
        page = os.path.relpath(path, source)
        found = blocks(text)
        if not found and not path.endswith("-configuration.md"):
            problems.append(f"{page}: the model page works no loan through")
        # One loan shows a formula on one branch: a model page's formulas are
        # also worked on every loan of a tape that takes their branches.
        elif found and not any(settings["every-loan"] for settings, _ in found) \
                and not path.endswith("-configuration.md"):
            problems.append(f"{page}: no worked-loan block names an every-loan tape")
        for settings, rows in found:
            check_block(source, lumorun, codes, pages_module, page, settings, rows, problems)
            checked += len(settings.get("loan", "").split(","))
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} worked loans hold their pages' formulas and the runs' figures")


if __name__ == "__main__":
    main()
