#!/usr/bin/env python3
"""Checks the worked loan of every model page (docs/models/*.md) against the
page's own formulas and against lumorun's run of it.

A page works a loan through in a section that holds a ```worked-loan block
and, after it, one table headed `| figure | formula | value |`:

    ```worked-loan
    folder: examples/ita        the configuration folder of the run (copied)
    tape: generate_tape.py 20   optional: a command run in the copy first
    loan: 3                     the loan's rowNumber
    scenario: AAA               the scenario whose result file holds its row
    ```

    | figure | formula | value |
    |---|---|---|
    | `cOLTV` | `loanBalOrig / propValueOrig` | 0.75 |

Each row binds its figure (a name in backticks) to the value of its formula
(a Python expression in backticks), in order; the value column is the
figure as the page prints it (a number, commas allowed, or a percentage,
or a text in backticks). The names a formula may use:

- the loan's tape columns, by their codes: numbers as numbers, dates as
  dates (`(aDateRun - loanDateOrig).days`), a BOOLEAN column as lumorun
  reads a tape cell (true when it starts with 1, Y, y, S or s), every other
  column as its text (the loan is the tape line whose `rowNumber` column,
  wherever the field definitions put it, holds the block's loan);
- the assumptions of the configuration, by their codes, as lumorun reads the
  document (a later element of a name counts): a value as its Datatype reads
  (a LIST value as its text), a table as nested dictionaries by index
  (`aDefaultTable[2][3]`), a map by key, a MATRIX1DSPECTRUM as a dictionary
  of its bands, (lower bound, value) pairs;
- the figures of the rows above;
- `band(code, x)`: the ID of the band of the spectrum `code` in which x
  lies (the band with the largest lower bound at or below x);
  `lower(code, x)`: that band's lower bound;
  `banded(bands, x)`: the value of the band of a MATRIX1DSPECTRUM entry in
  which x lies; `item(code, name)`: the ID of a list's item;
  `tape(n)`: the typed tape columns of the loan whose rowNumber is n, by
  their codes (`tape(13)['iCurr_bal']`: another loan of the borrower);
  `date(text)`;
  `min`, `max`, `abs`, `round`, `floor`, `ceil`, `sqrt`, `exp`, `log`.

Checked: each figure, as computed, rounds to the value printed (to the
printed digits); and where the figure's name is a result column of the run,
the loan's row in the scenario's result file holds the computed value (to
nine significant digits).

    tests/worked_loans_test.py <source folder> <lumorun> [page ...]"""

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


class Configuration:
    """What a worked loan reads of a configuration: its running Country's
    field definitions, lists, spectra, assumptions and result files."""

    def __init__(self, text, codes):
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
        self.lists, self.spectra = {}, {}
        for element in self.country.iter("List"):
            self.lists[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID"))) for i in
                                                    element.iter("Item")]
        for element in self.country.iter("Spectrum"):
            self.spectra[element.findtext("Code")] = [(float(i.findtext("MinInclusive")), int(i.findtext("ID")))
                                                      for i in element.iter("Item")]
        self.assumptions = {}
        types = {}
        for element in self.country.iter("Assumption"):
            code = element.findtext("Code")
            datatype = element.findtext("Datatype") or types.get(code, "")
            types[code] = datatype
            self.assumptions[code] = self.assumption_value(element, datatype.upper())
        self.data_files = list(self.country.iter("DataFile"))

    @staticmethod
    def assumption_value(element, datatype):
        if datatype in ("MATRIX1D", "MATRIX2D", "MATRIX3D"):
            table = {}
            for cell in element.iter("Cell"):
                indexes = [int(cell.findtext(tag)) for tag in ("IDX1", "IDX2", "IDX3") if cell.find(tag) is not None]
                place = table
                for index in indexes[:-1]:
                    place = place.setdefault(index, {})
                place[indexes[-1]] = number(cell.findtext("Value"))
            return table
        if datatype == "MATRIX1DSPECTRUM":
            table = {}
            for cell in element.iter("Cell"):
                table.setdefault(int(cell.findtext("IDX1")), []).append(
                    (number(cell.findtext("MinInclusive")), number(cell.findtext("Value"))))
            return table
        if datatype in ("MAP1D", "MAP2D"):
            cell_type = element.findtext(".//CellDatatype") or "DECIMAL"
            table = {}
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


def tape_typed(text, datatype):
    """A tape cell as lumorun reads it: a BOOLEAN cell by its first character."""
    if (datatype or "").upper() == "BOOLEAN":
        return (text or " ")[0] in "1YySs"
    return typed(text, datatype)


def loan_columns(configuration, folder, tape_name, loan):
    """The tape columns of the loan whose rowNumber is `loan`, typed."""
    codes = [code for code, _ in configuration.fields]
    # The tape's own rowNumber column, wherever the field definitions put it.
    at = codes.index("rowNumber") if "rowNumber" in codes else 0
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        for line in tape:
            cells = line.rstrip("\r\n").split(",")
            if len(cells) <= at or not cells[at].strip().lstrip("-").isdigit() or int(cells[at]) != loan:
                continue
            return {code: tape_typed(cells[i] if i < len(cells) else "", datatype)
                    for i, (code, datatype) in enumerate(configuration.fields)}
    raise ValueError(f"the tape {tape_name} has no loan with rowNumber {loan}")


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
        settings = {}
        for line in match.group(1).splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                settings[key.strip()] = value.split("  ")[0].strip()
        rest = text[match.end():].splitlines()
        rows = []
        at = next((i for i, line in enumerate(rest) if line.strip() == HEADER), None)
        if at is not None and not any(line.startswith("## ") or line.startswith("```worked-loan")
                                      for line in rest[:at]):
            for line in rest[at + 2:]:
                if not line.startswith("|"):
                    break
                rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        found.append((settings, rows))
    return found


def check_block(source, lumorun, codes, pages, page, settings, rows, problems):
    where = f"{page}, worked loan {settings.get('loan')} ({settings.get('scenario')})"
    for key in ("folder", "loan", "scenario"):
        if key not in settings:
            problems.append(f"{where}: its worked-loan block has no {key}")
            return
    if not rows:
        problems.append(f"{where}: no table headed {HEADER} follows its block")
        return
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "run")
        shutil.copytree(os.path.join(source, settings["folder"]), folder)
        if settings.get("tape"):
            command = settings["tape"].split()
            if command[0].endswith(".py"):
                command = [sys.executable] + command
            subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)
        config_text = open(os.path.join(folder, "config.xml"), encoding="utf-8").read()
        configuration = Configuration(config_text, codes)
        run = subprocess.run([lumorun, "config.xml", "log.csv"], cwd=folder, capture_output=True, text=True)
        log = open(os.path.join(folder, "log.csv"), encoding="utf-8").read() if os.path.exists(
            os.path.join(folder, "log.csv")) else ""
        if not log.rstrip().endswith(",OK"):
            problems.append(f"{where}: the run did not end OK: {log[-300:]} {run.stderr[-300:]}")
            return
        loan = int(settings["loan"])
        columns = ["rowNumber"] + (pages.output_columns(config_text, codes) or [])
        result_name = configuration.result_file(settings["scenario"])
        result = {}
        if result_name and os.path.exists(os.path.join(folder, result_name)):
            for line in open(os.path.join(folder, result_name), encoding="utf-8"):
                cells = line.rstrip("\r\n").split(",")
                if cells and cells[0] == str(loan):
                    result = dict(zip(columns, cells))
                    break
        if not result:
            problems.append(f"{where}: no row of loan {loan} in {result_name}")
            return
        names = dict(configuration.assumptions)
        names.update(loan_columns(configuration, folder, configuration.tape_file(), loan))

        def band(code, x):
            bands = sorted(configuration.spectra[code])
            found = None
            for lower, identifier in bands:
                if x >= lower:
                    found = identifier
            return found

        def lower(code, x):
            found = None
            for bound, _ in sorted(configuration.spectra[code]):
                if x >= bound:
                    found = bound
            return found

        def banded(bands, x):
            found = None
            for lower, value in sorted(bands):
                if x >= lower:
                    found = value
            return found

        def item(code, name):
            return next(identifier for item_name, identifier in configuration.lists[code] if item_name == name)

        def tape(other):
            return loan_columns(configuration, folder, configuration.tape_file(), other)

        helpers = {"band": band, "lower": lower, "banded": banded, "item": item, "tape": tape, "date": date,
                   "min": min, "max": max, "abs": abs, "round": round, "floor": math.floor, "ceil": math.ceil,
                   "sqrt": math.sqrt, "exp": math.exp, "log": math.log}
        for row in rows:
            if len(row) != 3:
                problems.append(f"{where}: a row that is not | figure | formula | value |: {row}")
                continue
            figure = re.fullmatch(r"`([A-Za-z_]\w*)`", row[0])
            formula = re.fullmatch(r"`([^`]+)`", row[1])
            if not figure or not formula:
                problems.append(f"{where}: a row without a `figure` and a `formula`: {row}")
                continue
            name = figure.group(1)
            try:
                value = eval(formula.group(1), {"__builtins__": {}}, {**helpers, **names})
            except Exception as error:  # the page's formula is at fault, whatever the error
                problems.append(f"{where}: {name} = {formula.group(1)} cannot be worked out: {error!r}")
                continue
            names[name] = value
            try:
                shown, places = printed_value(row[2])
            except ValueError as error:
                problems.append(f"{where}: {name}: {error}")
                continue
            if places is None:
                if str(value) != shown:
                    problems.append(f"{where}: {name} is {value!r}, the page prints `{shown}`")
            elif isinstance(value, bool) or not isinstance(value, (int, float)):
                problems.append(f"{where}: {name} is {value!r}, the page prints {row[2]}")
            elif abs(value - shown) > 0.5 * 10 ** -places * (1 + 1e-9) + 1e-12:
                problems.append(f"{where}: {name} = {formula.group(1)} is {value!r}, the page prints {row[2]}")
            if name in result and places is not None:
                written = float(result[name])
                if not math.isclose(written, float(value), rel_tol=1e-9, abs_tol=1e-12):
                    problems.append(f"{where}: {name} is {value!r} by the page's formula, the run writes {written!r}")


def main():
    source, lumorun = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    pages_module = load_pages_module(source)
    codes = pages_module.code_table(source)
    pages = sys.argv[3:] or sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
    problems = []
    checked = 0
    for path in pages:
        text = open(path, encoding="utf-8").read()
        page = os.path.relpath(path, source)
        for settings, rows in blocks(text):
            check_block(source, lumorun, codes, pages_module, page, settings, rows, problems)
            checked += 1
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} worked loans hold their pages' formulas and the runs' figures")


if __name__ == "__main__":
    main()
