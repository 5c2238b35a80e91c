#!/usr/bin/env python3
"""Checks that examples/tapevet/drop_error_rows.py keeps a tape's override
files in line with the tape it shortens: the same lines left out of each
(one with CR LF line ends, one shorter than the tape, kept byte for byte),
and a refusal that writes nothing where it cannot (a file of more lines than
the tape, CR line ends, a kept file that would replace an input or another
kept file). Then on the Belgian example: lumorun reads the kept tape and its
kept override file without a word on their lines.

    tests/drop_error_rows_overrides_test.py <source folder> <lumorun>"""

import os
import shutil
import subprocess
import sys
import tempfile

# Rows 2 and 4 of five have an Error finding.
RESULT = """<TapevetConfig><General><CountLoans>{rows}</CountLoans></General>
<FieldsAndBaseValidation><Field><Code>loanBalCurr</Code><Datatype>DECIMAL<Count>1</Count><RowNumber>{first}</RowNumber>
</Datatype><ValidationError><MinExclusive>0<Count>1</Count><RowNumber>{second}</RowNumber></MinExclusive>
</ValidationError></Field></FieldsAndBaseValidation></TapevetConfig>"""

TAPE = b"1,a,10\n2,b,x\n3,c,12\n4,d,-1\n5,e,14\n"


class Check:
    def __init__(self):
        self.failures = []

    def equal(self, what, got, expected):
        if got != expected:
            self.failures.append(f"{what}:\n    got      {got!r}\n    expected {expected!r}")


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def by_hand(drop, check, scratch):
    def case(name, files):
        folder = os.path.join(scratch, name)
        os.makedirs(folder)
        write(folder, "result.xml", RESULT.format(rows=5, first=2, second=4))
        write(folder, "tape.csv", TAPE)
        for file, data in files.items():
            write(folder, file, data)
        return folder

    def run(folder, args):
        return subprocess.run([sys.executable, "-B", drop] + args, cwd=folder, capture_output=True)

    # The same lines go: a CR LF file keeps its line ends, a file of two
    # lines loses row 2 alone, a blank line at the end is no line of text.
    folder = case("in line", {"input.csv": b"K1,1\r\nK2,2\r\nK3,3\r\nK4,4\r\nK5,5\r\n\r\n",
                              "calculated.csv": b"K1,0.1\nK2,0.2"})
    done = run(folder, ["result.xml", "tape.csv", "kept.csv", "input.csv", "keptInput.csv", "calculated.csv",
                        "keptCalculated.csv"])
    check.equal("in line: exit code", done.returncode, 0)
    check.equal("in line: message", done.stdout.decode(),
                "kept.csv: 3 of the 5 rows of tape.csv; left out the 2 with Error findings: 2 4\n"
                "keptInput.csv: 4 of the 6 lines of input.csv, in line with kept.csv\n"
                "keptCalculated.csv: 1 of the 2 lines of calculated.csv, in line with kept.csv\n")
    check.equal("in line: kept tape", read(os.path.join(folder, "kept.csv")), b"1,a,10\n3,c,12\n5,e,14\n")
    check.equal("in line: kept input override", read(os.path.join(folder, "keptInput.csv")),
                b"K1,1\r\nK3,3\r\nK5,5\r\n\r\n")
    check.equal("in line: kept calculated override", read(os.path.join(folder, "keptCalculated.csv")), b"K1,0.1\n")

    refusals = [
        ("more lines", {"input.csv": b"K1\nK2\nK3\nK4\nK5\nK6\n"}, ["input.csv", "keptInput.csv"],
         "drop_error_rows.py: input.csv has 6 lines, tape.csv 5: lumorun reads line n of an override file with "
         "line n of its tape, and these are not in line; write the override file for the tape first"),
        ("CR line ends", {"input.csv": b"K1,1\rK2,2\rK3,3\rK4,4\rK5,5\r"}, ["input.csv", "keptInput.csv"],
         "drop_error_rows.py: input.csv has lines ended by carriage returns alone, which lumorun does not read as "
         "line ends; save it with LF or CR LF line ends"),
        ("kept override is the tape", {"input.csv": b"K1\n"}, ["input.csv", "./tape.csv"],
         "drop_error_rows.py: the kept override file ./tape.csv would replace tape.csv; name another file"),
        ("kept override is the kept tape", {"input.csv": b"K1\n"}, ["input.csv", "kept.csv"],
         "drop_error_rows.py: the kept override file kept.csv would replace kept.csv; name another file"),
        ("kept override is its file", {"input.csv": b"K1\n"}, ["input.csv", "input.csv"],
         "drop_error_rows.py: the kept override file input.csv would replace input.csv; name another file"),
        ("an override without its kept name", {"input.csv": b"K1\n"}, ["input.csv"],
         "usage: drop_error_rows.py <result.xml> <tape.csv> <kept tape.csv> [<override.csv> <kept override.csv>]..."),
    ]
    for name, files, args, message in refusals:
        folder = case(name, files)
        before = sorted(os.listdir(folder))
        refused = run(folder, ["result.xml", "tape.csv", "kept.csv"] + args)
        check.equal(f"{name}: exit code", refused.returncode, 1)
        check.equal(f"{name}: message", refused.stderr.decode(), message + "\n")
        check.equal(f"{name}: files", sorted(os.listdir(folder)), before)


def belgian(source, drop, lumorun, check, scratch):
    """The Belgian example's tape without its line 5, and its override file
    without the same line: lumorun finds them in line."""
    folder = os.path.join(scratch, "bel")
    shutil.copytree(os.path.join(source, "examples", "bel"), folder)
    subprocess.run([sys.executable, "-B", "generate_tape.py", "6"], cwd=folder, capture_output=True, check=True)
    write(folder, "result.xml", RESULT.format(rows=6, first=5, second=5))
    done = subprocess.run([sys.executable, "-B", drop, "result.xml", "Pool_BelgianExample.csv", "kept.csv",
                           "Override_BelgianExample.csv", "keptOverride.csv"], cwd=folder, capture_output=True)
    check.equal("Belgian: drop exit code", done.returncode, 0)
    os.replace(os.path.join(folder, "kept.csv"), os.path.join(folder, "Pool_BelgianExample.csv"))
    os.replace(os.path.join(folder, "keptOverride.csv"), os.path.join(folder, "Override_BelgianExample.csv"))
    ran = subprocess.run([lumorun, "config.xml", "log.csv"], cwd=folder, capture_output=True)
    check.equal("Belgian: lumorun's standard error", ran.stderr.decode(), "")
    check.equal("Belgian: the log ends OK", read(os.path.join(folder, "log.csv")).decode().endswith(",OK"), True)


def main():
    source, lumorun = (os.path.abspath(path) for path in sys.argv[1:3])
    drop = os.path.join(source, "examples", "tapevet", "drop_error_rows.py")
    check = Check()
    with tempfile.TemporaryDirectory() as scratch:
        by_hand(drop, check, scratch)
        belgian(source, drop, lumorun, check, scratch)
    for failure in check.failures:
        print(failure)
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
