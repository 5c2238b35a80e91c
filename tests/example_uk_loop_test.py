#!/usr/bin/env python3
"""Runs the Tapevet-first loop of examples/uk/README.md on a generated UK
tape of 1,000 loans with faults planted, one case of the table after the
other: Tapevet, findings.py, drop_error_rows.py on the rows with Error
findings, Tapevet again until none is left, then lumorun on the normalised
tape. For every case the loop ends, the first findings name each planted
fault as the case expects, and lumorun's files (every result CSV and the
deal result XML) are byte for byte those of the clean tape cut to the loans
the loop kept: no planted fault reaches the figures.

    tests/example_uk_loop_test.py <source folder> <lumorun> <tapevet>"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

LOANS = 1000

# The README's five faults: loan 1's origination date day/month/year, loan 2
# redeemed at 0.00, row 5's maturity a day February lacks, row 7's
# employment type not in its list, row 9's balance negative.
README_FAULTS = [
    (1, ",2005-06-12,2030-06-12,", ",12/06/2005,2030-06-12,"),
    (2, ",88400,70121.83,", ",88400,0.00,"),
    (5, ",2044-05-01,", ",2044-02-30,"),
    (7, ",SELFEMPLOYED,", ",EMPLOYEE,"),
    (9, ",15367.64,", ",-15367.64,"),
]
# Values no UK loan can have, and faults of whole rows.
MARGIN = [(3, ",0.0228,0.0409,", ",2.28,0.0409,")]               # a percent where the tape holds fractions
LTV = [(16, ",East of England,407000,", ",East of England,40700,")]          # 234,100 on 40,700: an original LTV of 575 %
FLOOR = [(12, ",2006-01-10,128000,", ",2006-01-10,128,")]          # the latest valuation in thousands
COMPACT = [(14, ",2020-05-11,DRIVEBY,", ",20200511,DRIVEBY,")]     # the latest valuation's date without dashes
LONG_ROW = [(10, ",61500,20232.56,", ",61,500,20232.56,")]         # a thousands separator: a field more
# The latest automated valuation's confidence written as a percent on five
# rows (81 for 0.81): the AVM provider and confidence, original and latest.
CONFIDENCE = [(6, ",1,0.81,1,0.81,", ",1,0.81,1,81,"), (10, ",3,0.78,3,0.78,", ",3,0.78,3,78,"),
              (33, ",2,0.62,2,0.62,", ",2,0.62,2,62,"), (41, ",2,0.86,2,0.86,", ",2,0.86,2,86,"),
              (56, ",1,0.91,1,0.91,", ",1,0.91,1,91,")]

# Per case: the edits (row, text, replacement), whether the column names
# come first, and what the first findings must say.
CASES = [
    ("the README's five faults", README_FAULTS, False,
     ["loanMaturityDate         not DATE", "loanBalCurr              MinExclusive",
      "borrEmplType             not LIST (EMPLOYEE)"]),
    ("a margin in percent", MARGIN, False, ["error    loanIRMargin             MaxInclusive                 1  rows 3"]),
    ("an original LTV of 575 %", LTV, False,
     ["error    (business rule)          BRMaxRatio                   1  rows 16 (fields loanBalOrig, propValueOrig)"]),
    ("a valuation below the floor", FLOOR, False,
     ["error    propValueLatest          MinInclusive                 1  rows 12"]),
    ("a compact date", COMPACT, False,
     ["row 14: RuleDateDefaultNull emptied the propValueDateLatest value '20200511', which it does not read"]),
    ("a field more", LONG_ROW, False, ["row 10 has 126 fields; the definitions have 125"]),
    ("a confidence in percent", CONFIDENCE, False,
     ["error    propAVMValuationConfidLatest MaxInclusive                 5  rows 6 10 33 41 56"]),
    ("a header line", [], True,
     ["row 1 is a header line: its cells are the names of fields (rowNumber, loanID, loanPartID, ...); "
      "it is not checked and not written to the normalised tape"]),
    ("all of them", README_FAULTS + MARGIN + LTV + FLOOR + COMPACT + LONG_ROW, True,
     ["row 1 is a header line", "row 11 has 126 fields", "BRMaxRatio                   1  rows 17 ",
      "loanIRMargin             MaxInclusive                 1  rows 4"]),
]


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: exit code {result.returncode}\n{result.stderr.decode()}")
    return result.stdout.decode()


def script(path, arguments, cwd):
    """As run() of `python3 -B <path> <arguments>`, the script run in a
    Python process started once (tests/lumo_runs.py, run_script)."""
    result = lumo_runs.run_script(path, arguments, cwd)
    if result.returncode != 0:
        raise RuntimeError(f"{path} {' '.join(arguments)}: exit code {result.returncode}\n{result.stderr.decode()}")
    return result.stdout.decode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def plant(clean, edits, header, columns):
    """The clean tape with the edits made (each must hit its row once) and
    the column names first when `header`."""
    lines = clean.split(b"\n")
    for row, text, replacement in edits:
        line = lines[row - 1]
        if line.count(text.encode()) != 1:
            raise RuntimeError(f"row {row}: {text!r} is not in the line once")
        lines[row - 1] = line.replace(text.encode(), replacement.encode())
    tape = b"\n".join(lines)
    return (",".join(columns) + "\n").encode() + tape if header else tape


def lumorun_files(lumorun, folder, tape):
    """lumorun's result files on `tape` in a copy of the example at `folder`."""
    write(os.path.join(folder, "Pool_UKExample.csv"), tape)
    run([lumorun, "config.xml", "log.csv"], folder)
    log = read(os.path.join(folder, "log.csv"))
    if not log.rstrip().endswith(b",OK"):
        raise RuntimeError(f"lumorun in {folder}: {log.decode()}")
    return {name: read(os.path.join(folder, name)) for name in sorted(os.listdir(folder)) if name.startswith("Result_")}


def loop(source, tapevet, folder, tape):
    """The loop of the README: returns the first findings, the normalised
    tape of the last run and the number of Tapevet runs."""
    scripts = os.path.join(source, "examples", "tapevet")
    write(os.path.join(folder, "tape.csv"), tape)
    current, first = "tape.csv", None
    for runs in range(1, 6):
        run([tapevet, "tapevet.xml", current, "result.xml", "tapevet_log.csv"], folder)
        found = script(os.path.join(scripts, "findings.py"), ["result.xml"], folder)
        first = first or found
        if found.rstrip().endswith("Rows with Error findings: none"):
            return first, read(os.path.join(folder, current[:-4] + "Norm.csv")), runs
        kept = f"kept{runs}.csv"
        script(os.path.join(scripts, "drop_error_rows.py"), ["result.xml", current, kept], folder)
        current = kept
    raise RuntimeError("the loop did not end in five runs")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: example_uk_loop_test.py <source folder> <lumorun> <tapevet>")
    source = os.path.abspath(sys.argv[1])
    lumorun, tapevet = (os.path.abspath(p) for p in sys.argv[2:])
    example = os.path.join(source, "examples", "uk")
    sys.path.insert(0, example)
    sys.dont_write_bytecode = True
    from make_config import COLUMNS  # noqa: E402
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        base = os.path.join(scratch, "base")
        shutil.copytree(example, base)
        run([sys.executable, "-B", "generate_tape.py", str(LOANS), "clean.csv"], base)
        clean = read(os.path.join(base, "clean.csv"))
        by_number = {line.split(b",", 1)[0]: line for line in clean.split(b"\n") if line}
        for name, edits, header, expected in CASES:
            folder = os.path.join(scratch, name.replace(" ", "_").replace("'", "").replace("%", "pc"))
            shutil.copytree(example, folder)
            try:
                found, normalised, runs = loop(source, tapevet, folder, plant(clean, edits, header, COLUMNS))
                for text in expected:
                    if text not in found:
                        failures.append(f"{name}: the findings do not say {text!r}:\n{found}")
                kept = [line.split(b",", 1)[0] for line in normalised.split(b"\n") if line]
                cut = b"".join(by_number[number] + b"\n" for number in kept)
                if runs < 2:
                    failures.append(f"{name}: the loop ran Tapevet once: no Error finding")
                reference = os.path.join(folder, "reference")
                shutil.copytree(example, reference)
                looped = lumorun_files(lumorun, folder, normalised)
                if looped != lumorun_files(lumorun, reference, cut):
                    failures.append(f"{name}: lumorun's figures after the loop are not those of the clean tape "
                                    f"cut to the {len(kept)} loans kept")
            except RuntimeError as problem:
                failures.append(f"{name}: {problem}")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{len(CASES)} cases: the loop names every planted fault and none reaches lumorun's figures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
