#!/usr/bin/env python3
"""Checks the worked loan of every model page (docs/models/*.md) against the
page's own formulas and against lumorun's run of it. Every model page works
at least one loan through (a `-configuration.md` companion need not).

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
  dates (`(aDateRun - loanDateOrig).days`), flags as lumorun reads a tape
  cell (true when it begins with 1, Y, y, S or s: `Y` is true, `TRUE` is
  not), every other column as its text (the loan is the tape line whose
  `rowNumber` column, wherever the field definitions put it, holds the
  block's loan);
- the calculated columns that the calculated override file supplies for the
  loan (`FileNameCalculatedOverride`, the codes under
  `OverriddenFields`/`CalculatedFields`), as numbers;
- the assumptions of the configuration, by their codes, as lumorun reads the
  document (a later element of a name counts): a value as its Datatype reads
  (a LIST value as its text), a table as nested dictionaries by index
  (`aDefaultTable[2][3]`; a cell that holds a name, a servicer rating say,
  as its text), a map by key (a MAP2D by the first key, then the second),
  a MATRIX1DSPECTRUM as a dictionary of its bands, (lower bound, value)
  pairs; a map given by an `ExternalSource` is read from its file as
  lumorun reads it (`key,value` or `key1,key2,value` lines) in the run's
  large-assumption folder (`LargeAssumptionFilesPath`);
- the figures of the rows above;
- `band(code, x)`: the ID of the band of the spectrum `code` in which x
  lies (the band with the largest lower bound at or below x);
  `lower(code, x)`: that band's lower bound; `band_name(code, x)`: its name;
  `bound(code, id)`: the lower bound of the band `id` of the spectrum `code`;
  `banded(bands, x)`: the value of the band of a MATRIX1DSPECTRUM entry in
  which x lies; `item(code, name)`: the ID of a list's item;
  `shown(code, id)`: the display text (`Value`) of a list's item of that ID;
  `tape(n)`: the typed tape columns of the loan whose rowNumber is n, by
  their codes (`tape(13)['iCurr_bal']`: another loan of the borrower);
  `date(text)`; `number(text)`: the number a text starts with, as lumorun
  reads it (0 without one); `int`, `min`, `max`, `abs`, `round`, `floor`,
  `ceil`, `sqrt`, `exp`, `log`, `erf`;
- the tables read from files of the large-assumption folder: `external(code)`,
  the file as a dictionary (a map's first field to its value as its
  CellDatatype reads, a table's line number, from 1, to the value of its
  first field, "[value]" or "value"); `listed(code, first, second)`, the
  cell of such a table indexed by the items named first and second of its
  two lists, which lies on line (ID of first - 1) x (items of the second
  list) + ID of second;
- `total(formula)`: the sum over every loan of the tape of `formula` (a
  text), worked out for each loan with its tape columns and the rows above
  worked out again for it (a row above that takes a total itself keeps its
  value; one that cannot be worked out for a loan is left out for it): a
  pool's balance, or a part of it
  (`total("cExposure * (province == 'GP')")`).

Checked: each figure, as computed, rounds to the value printed (to the
printed digits); and where the figure's name is a result column of the run,
the loan's row in the scenario's result file holds the computed value (to
nine significant digits).

    tests/worked_loans_test.py <source folder> <lumorun> [page ...]"""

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
        self.lists, self.spectra = {}, {}
        self.shown_texts, self.band_names = {}, {}
        for element in self.country.iter("List"):
            self.lists[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID"))) for i in
                                                    element.iter("Item")]
            self.shown_texts[element.findtext("Code")] = {int(i.findtext("ID")): i.findtext("Value")
                                                          for i in element.iter("Item")}
        for element in self.country.iter("Spectrum"):
            self.spectra[element.findtext("Code")] = [(float(i.findtext("MinInclusive")), int(i.findtext("ID")))
                                                      for i in element.iter("Item")]
            self.band_names[element.findtext("Code")] = {int(i.findtext("ID")): i.findtext("Name")
                                                         for i in element.iter("Item")}
        # lumorun's large-assumption folder: the one the run names, else the
        # one beside its files.
        large = (self.country.findtext(".//LargeAssumptionFilesPath") or "").strip()
        files = (self.country.findtext(".//FilesPath") or ".").strip()
        self.large_folder = None if folder is None else os.path.join(
            folder, large if large else os.path.join(files, "..", "..", "xml", "LargeAssumptions"))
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
            table = {}
            for cell in element.iter("Cell"):
                indexes = [int(cell.findtext(tag)) for tag in ("IDX1", "IDX2", "IDX3") if cell.find(tag) is not None]
                place = table
                for index in indexes[:-1]:
                    place = place.setdefault(index, {})
                place[indexes[-1]] = number_or_name(cell.findtext("Value"))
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


def every_loan(configuration, folder, tape_name):
    """The tape columns of every loan of the tape, typed, in tape order."""
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        return [{code: tape_typed(cells[i] if i < len(cells) else "", datatype)
                 for i, (code, datatype) in enumerate(configuration.fields)}
                for cells in (line.rstrip("\r\n").split(",") for line in tape) if cells and cells[0].strip()]


def supplied_columns(configuration, folder, tape_name, loan):
    """The calculated columns that the calculated override file supplies for
    the loan whose rowNumber is `loan`, as numbers: line n of the file
    belongs to line n of the tape, its fields after the key are the
    columns listed under OverriddenFields/CalculatedFields, in order."""
    override = configuration.data_files[0].findtext("FileNameCalculatedOverride") if configuration.data_files \
        else None
    if not override or not configuration.supplied:
        return {}
    codes = [code for code, _ in configuration.fields]
    at_column = codes.index("rowNumber") if "rowNumber" in codes else 0
    with open(os.path.join(folder, tape_name), encoding="utf-8") as tape:
        at = next((n for n, line in enumerate(tape)
                   if (line.split(",") + [""] * at_column)[at_column].strip() == str(loan)), None)
    with open(os.path.join(folder, override), encoding="utf-8") as lines:
        fields = next((line.rstrip("\r\n").split(",") for n, line in enumerate(lines) if n == at), [])
    return {code: number(fields[i + 1]) for i, code in enumerate(configuration.supplied) if i + 1 < len(fields)}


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
        configuration = Configuration(config_text, codes, folder)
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
        names.update(supplied_columns(configuration, folder, configuration.tape_file(), loan))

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

        def bound(code, identifier):
            return next(lower for lower, band_id in configuration.spectra[code] if band_id == identifier)

        def band_name(code, x):
            return configuration.band_names[code].get(band(code, x))

        def shown_text(code, identifier):
            return configuration.shown_texts[code].get(identifier)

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
            return loan_columns(configuration, folder, configuration.tape_file(), other)

        loans = []
        above = []  # (name, formula) of the rows worked out so far

        def total(formula):
            if not loans:
                loans.extend(every_loan(configuration, folder, configuration.tape_file()))
            rows_above = [(name, compile(text, name, "eval"), "total(" in text) for name, text in above]
            summed = 0
            for loan_cells in loans:
                local = {**helpers, **configuration.assumptions, **loan_cells}
                for name, code, pooled in rows_above:
                    if pooled:
                        local[name] = names[name]
                        continue
                    try:
                        local[name] = eval(code, {"__builtins__": {}}, local)
                    except Exception:  # a row this loan cannot take is left out for it
                        local.pop(name, None)
                summed += eval(formula, {"__builtins__": {}}, local)
            return summed

        helpers = {"band": band, "lower": lower, "bound": bound, "band_name": band_name, "banded": banded,
                   "item": item, "shown": shown_text, "tape": tape, "date": date, "number": number, "int": int, "min": min,
                   "max": max, "abs": abs, "round": round, "floor": math.floor, "ceil": math.ceil, "sqrt": math.sqrt,
                   "exp": math.exp, "log": math.log, "erf": math.erf, "external": external, "listed": listed,
                   "total": total}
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
            above.append((name, formula.group(1)))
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
        found = blocks(text)
        if not found and not path.endswith("-configuration.md"):
            problems.append(f"{page}: the model page works no loan through")
        for settings, rows in found:
            check_block(source, lumorun, codes, pages_module, page, settings, rows, problems)
            checked += 1
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} worked loans hold their pages' formulas and the runs' figures")


if __name__ == "__main__":
    main()
