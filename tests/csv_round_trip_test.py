#!/usr/bin/env python3
"""The one CSV rule of the three programs, round trip. For every bundled tape
(each example's generated tape, the Tapevet example's, the partell
example's) and for a tape of hostile values written by Python's csv module:

- Tapevet reads the tape (every column a TEXT field) and writes its
  normalised tape;
- Python's csv module reads the normalised tape to the cells Tapevet read
  from the tape, and so do Tapevet and lumorun reading the normalised tape
  (tests/tape_cells_dump.cpp prints the cells as each program's reader takes
  them);
- lumorun's lines of those cells in a scenario's result CSV (text columns in
  quotes), in the investor run's result CSV and in the investor CSV read back
  by Python's csv module to the cells.

Then a real run: the UK example on the normalised tape of its tape with
hostile postcodes, the postcode column written into every result CSV and the
investor CSV, each read back by Python's csv module to the postcodes the
tape holds; the loans' figures those of the tape with plain postcodes.

    tests/csv_round_trip_test.py <source folder> <tapevet> <tape_cells_dump> <lumorun>"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumo_runs import example_folder  # noqa: E402

# Texts of one cell that a reader could cut elsewhere, each a str of the
# bytes it stands for (latin-1: one character a byte). A line feed is none:
# a tape line ends at it.
HOSTILE = [
    'DE1 "1" XZ, Derby', '"q"', 'a""b', '12" pipe', 'x,y', ',', '"', '""', 'a"', 'BANK "A"', ' lead', 'trail ',
    'cr\rin', 'end\r', 'tab\tin', 'ctl\x01', 'nul\x00in', 'back\\slash', 'caf\xc3\xa9', 'caf\xe9', '\xff', '',
    '-9999', ';semi;colon;',
]


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: exit code {result.returncode}\n{result.stderr.decode()}")
    return result.stdout.decode("ascii")


def csv_rows(data):
    """The rows Python's csv module reads from the bytes (one character a
    byte)."""
    return list(csv.reader(io.StringIO(data.decode("latin-1"), newline="")))


def unhex(text):
    return bytes.fromhex(text).decode("latin-1")


def tapevet_cells(dump, tape, columns):
    return [[unhex(cell) for cell in line.split(",")] for line in run([dump, "tapevet", tape, str(columns)]).splitlines()]


def lumorun_reading(dump, tape, columns):
    """Per loan line: lumorun's cells, and its result, investor-run result and
    investor CSV lines of them."""
    read = []
    for line in run([dump, "lumorun", tape, str(columns)]).splitlines():
        cells, result, investor_result, investor = line.split(" ")
        read.append(([unhex(cell) for cell in cells.split(",")], unhex(result), unhex(investor_result), unhex(investor)))
    return read


def text_fields_config(columns):
    fields = "".join(f"<Field><Code>c{c}</Code><Datatype>TEXT</Datatype></Field>" for c in range(1, columns + 1))
    return f'<?xml version="1.0"?>\n<Config><FieldsAndBaseValidation>{fields}</FieldsAndBaseValidation></Config>\n'


def check_tape(name, tape, columns, tapevet, dump, work, expected=None):
    """What fails of the round trip of one tape; `expected`, where given, the
    cells Tapevet must read from the tape itself."""
    failures = []
    folder = tempfile.mkdtemp(dir=work)
    with open(os.path.join(folder, "config.xml"), "w") as f:
        f.write(text_fields_config(columns))
    shutil.copyfile(tape, os.path.join(folder, "tape.csv"))
    run([tapevet, "config.xml", "tape.csv", "result.xml", "log.csv"], folder)
    with open(os.path.join(folder, "log.csv"), "rb") as f:
        log = f.read()
    if not log.rstrip().endswith(b",OK"):
        return [f"{name}: Tapevet: {log!r}"]
    original = tapevet_cells(dump, os.path.join(folder, "tape.csv"), columns)
    if expected is not None and original != expected:
        failures.append(f"{name}: Tapevet read the tape as {original!r}, not {expected!r}")
    normalised = os.path.join(folder, "tapeNorm.csv")
    with open(normalised, "rb") as f:
        if csv_rows(f.read()) != original:
            failures.append(f"{name}: Python's csv module reads the normalised tape otherwise than Tapevet read the tape")
    if tapevet_cells(dump, normalised, columns) != original:
        failures.append(f"{name}: Tapevet reads its normalised tape otherwise than the tape")
    read = lumorun_reading(dump, normalised, columns)
    if [cells for cells, _, _, _ in read] != original:
        failures.append(f"{name}: lumorun reads the normalised tape otherwise than Tapevet read the tape")
    for number, (cells, result, investor_result, investor) in enumerate(read, 1):
        for what, line, want in (("result", result, ["1"] + cells), ("investor run's result", investor_result,
                                                                       ["1"] + cells), ("investor", investor, cells)):
            rows = csv_rows(line.encode("latin-1"))
            if rows != [want]:
                failures.append(f"{name} line {number}: lumorun's {what} line {line!r} reads back as {rows!r}, "
                                f"not {want!r}")
    return failures


def hostile_tape(path):
    """A tape of three columns, each hostile value in each column, written by
    Python's csv module; the cells Tapevet reads from it (a byte-order mark
    that starts a line is none of the cell, a last column's -9999 is empty)."""
    rows = []
    for value in HOSTILE:
        rows += [[value, "m", "z"], ["a", value, "z"], ["a", "m", value]]
    rows.append(["\xef\xbb\xbfmarked", "m", "z"])
    # Lines ended by CR LF: Python's csv module then encloses a carriage
    # return in quotes too, which it leaves bare at the end of a line ended
    # by a line feed alone (where it would be the line end's).
    with open(path, "w", encoding="latin-1", newline="") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)
    read = [list(row) for row in rows]
    read[-1][0] = "marked"
    for row in read:
        if row[2] == "-9999":
            row[2] = ""
    return read


def input_tapes(example_dir):
    with open(os.path.join(example_dir, "config.xml"), encoding="utf-8") as f:
        names = re.findall(r"<FileNameInput>\s*([^<]+?)\s*</FileNameInput>", f.read())
    return [os.path.join(example_dir, name) for name in dict.fromkeys(names)
            if os.path.isfile(os.path.join(example_dir, name))]


def columns_of(tape):
    with open(tape, "rb") as f:
        first = f.readline()
    return len(csv_rows(first.rstrip(b"\r\n") + b"\n")[0])


def bundled_tapes(source, work):
    """(name, path) of every bundled tape."""
    tapes = [("examples/tapevet/tape.csv", os.path.join(source, "examples", "tapevet", "tape.csv"))]
    partell = os.path.join(work, "partell")
    os.makedirs(partell)
    subprocess.run([sys.executable, os.path.join(source, "examples", "partell", "generate_tape.py"), "3000",
                    os.path.join(partell, "tape.csv")], check=True)
    tapes.append(("examples/partell tape", os.path.join(partell, "tape.csv")))
    examples = os.path.join(source, "examples")
    for example in sorted(os.listdir(examples)):
        folder = os.path.join(examples, example)
        if not (os.path.isfile(os.path.join(folder, "config.xml")) and
                os.path.isfile(os.path.join(folder, "generate_tape.py"))):
            continue
        copy = example_folder(folder, 300, os.path.join(work, example))
        tapes += [(f"examples/{example} {os.path.basename(tape)}", tape) for tape in input_tapes(copy)]
    return tapes


def uk_run(source, lumorun, tapevet, work):
    """The UK example on its tape with hostile postcodes, the postcode a
    column of every result CSV and of the investor CSV."""
    failures = []
    folder = example_folder(os.path.join(source, "examples", "uk"), 40, os.path.join(work, "uk-run"))
    with open(os.path.join(folder, "Pool_UKExample.csv"), encoding="latin-1", newline="") as f:
        rows = list(csv.reader(f))
    with open(os.path.join(folder, "tapevet.xml"), encoding="utf-8") as f:
        codes = re.findall(r"<Field>\s*<Code>([^<]+)</Code>", f.read())
    postcode = codes.index("propPostCode")
    plain = [row[postcode] for row in rows]
    postcodes = [HOSTILE[k % len(HOSTILE)] if k % 3 == 1 else plain[k] for k in range(len(rows))]
    # A value of no list or number: only an empty text reads otherwise (as
    # missing), and -9999 as a value is one.
    postcodes = [p if p not in ("", "-9999") else plain[k] for k, p in enumerate(postcodes)]
    for row, text in zip(rows, postcodes):
        row[postcode] = text
    with open(os.path.join(folder, "tape.csv"), "w", encoding="latin-1", newline="") as f:
        csv.writer(f, lineterminator="\n").writerows(rows)
    run([tapevet, "tapevet.xml", "tape.csv", "result.xml", "tapevet_log.csv"], folder)
    with open(os.path.join(folder, "config.xml"), encoding="utf-8") as f:
        config = f.read()
    visible = ("<CalculatedFields><Field><Code>propPostCode</Code><Datatype>TEXT</Datatype><IsVisible>TRUE"
               "</IsVisible></Field>")
    config = config.replace("<CalculatedFields>", visible, 1)
    investor = config.replace("<RunOptions>", "<RunOptions><RunMode>BaseRunLumoInvestor</RunMode>", 1)

    def lumorun_files(configuration, tape):
        """The result CSVs (in the standard run) or the investor CSV (in the
        investor's) of a run on `tape`, as Python's csv module reads them."""
        with open(os.path.join(folder, "config.xml"), "w", encoding="utf-8") as f:
            f.write(configuration.replace("Pool_UKExample.csv", tape))
        for name in os.listdir(folder):
            if name.startswith("Result_") or name.endswith("_lumoInv.csv"):
                os.unlink(os.path.join(folder, name))
        run([lumorun, "config.xml", "log.csv"], folder)
        with open(os.path.join(folder, "log.csv"), "rb") as f:
            log = f.read()
        if not log.rstrip().endswith(b",OK"):
            raise RuntimeError(f"lumorun on {tape}: {log!r}")
        files = {}
        for name in sorted(os.listdir(folder)):
            wanted = name.endswith("_lumoInv.csv") if configuration is investor else name.startswith("Result_")
            if wanted and name.endswith(".csv"):
                with open(os.path.join(folder, name), "rb") as f:
                    files[name.replace("tapeNorm", "Pool_UKExample")] = csv_rows(f.read())
        return files

    for configuration, at, what in ((config, 1, "result CSV"), (investor, postcode, "investor CSV")):
        hostile = lumorun_files(configuration, "tapeNorm.csv")
        clean = lumorun_files(configuration, "Pool_UKExample.csv")
        if not hostile:
            failures.append(f"the UK run wrote no {what}")
        # The postcode: the first column after the row number in a result
        # CSV (the first visible one), its own place in the investor CSV.
        for name, rows in hostile.items():
            if [row[at] for row in rows] != postcodes:
                failures.append(f"UK run: {name} reads back with the postcodes {[row[at] for row in rows]!r}, "
                                f"not {postcodes!r}")
            if [row[:at] + row[at + 1:] for row in rows] != [row[:at] + row[at + 1:] for row in clean[name]]:
                failures.append(f"UK run: {name}: the loans' other cells differ from those of the tape with plain "
                                f"postcodes")
    return failures


def main():
    source, tapevet, dump, lumorun = (os.path.abspath(a) for a in sys.argv[1:5])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        hostile = os.path.join(work, "hostile.csv")
        expected = hostile_tape(hostile)
        failures += check_tape("hostile values", hostile, 3, tapevet, dump, work, expected)
        tapes = bundled_tapes(source, work)
        for name, tape in tapes:
            failures += check_tape(name, tape, columns_of(tape), tapevet, dump, work)
        print(f"{len(tapes)} bundled tapes: {', '.join(name for name, _ in tapes)}")
        failures += uk_run(source, lumorun, tapevet, work)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
