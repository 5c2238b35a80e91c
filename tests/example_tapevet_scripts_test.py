#!/usr/bin/env python3
"""Checks the two scripts of the Tapevet-first loop, examples/tapevet/
findings.py (its last line, the rows with an Error finding) and
examples/tapevet/drop_error_rows.py (the tape without those rows):

- on result documents written here by hand: which findings count as errors
  (a value not of its type, a ValidationError rule, a business error rule,
  the rows of a wrong number of fields, each fault of a whole row; never a
  warning), the kept lines byte
  for byte (a CR before the line feed, a last line without one), and every
  refusal: a finding whose rows the document lists only in part, a document
  of another number of rows, a kept tape that would replace its input. A
  refusal writes nothing and leaves no temporary file;
- on Tapevet's own result document of the example tape with a CRLF line, a
  blank line and no line feed at the end: the rows Tapevet numbers are the
  lines the script drops (the faulty rows of examples/tapevet/README.md,
  "The tape", one further down behind the blank line, which is a row too);
  and with the column names as first line and a field more in a row, both
  named as what they are.

    tests/example_tapevet_scripts_test.py <source folder> <tapevet>"""

import os
import shutil
import subprocess
import sys
import tempfile

HEAD = "<TapevetConfig><General><CountLoans>{rows}</CountLoans>{limit}</General>"

# A field with a value not of its type in row 2, an error rule in row 4 and a
# warning in row 3; a business error rule in rows 4 and 5; a business
# warning in row 1.
MIXED = HEAD + """
<FieldsAndBaseValidation>
  <Field><Code>loanBalCurr</Code><Datatype>DECIMAL<Count>1</Count><RowNumber>2</RowNumber></Datatype>
    <ValidationError><MinExclusive>0<Count>1</Count><RowNumber>4</RowNumber></MinExclusive></ValidationError>
    <ValidationWarning><MaxInclusive>9<Count>1</Count><RowNumber>3</RowNumber></MaxInclusive></ValidationWarning>
  </Field>
  <Field><Code>loanID</Code><Datatype>TEXT</Datatype></Field>
</FieldsAndBaseValidation>
<BusinessValidationErrors><Rule><Code>BRFieldsMissing</Code><Fields><FieldRef>loanID</FieldRef></Fields>
  <Count>2</Count><RowNumber>4</RowNumber><RowNumber>5</RowNumber></Rule></BusinessValidationErrors>
<BusinessValidationWarnings><Rule><Code>BRGermanRTM</Code><Count>1</Count><RowNumber>1</RowNumber></Rule>
</BusinessValidationWarnings></TapevetConfig>"""

WARNINGS_ONLY = HEAD + """<FieldsAndBaseValidation><Field><Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype>
  <ValidationWarning><MaxInclusive>9<Count>2</Count><RowNumber>1</RowNumber><RowNumber>3</RowNumber></MaxInclusive>
  </ValidationWarning></Field></FieldsAndBaseValidation></TapevetConfig>"""

# Three rows with an error, of which MaxDetailErrors let one be listed.
CUT = HEAD + """<FieldsAndBaseValidation><Field><Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype>
  <ValidationError><MinExclusive>0<Count>3</Count><RowNumber>1</RowNumber></MinExclusive></ValidationError>
  </Field></FieldsAndBaseValidation></TapevetConfig>"""

# Rows with a wrong number of fields: Tapevet lists at most one more than
# MaxDetailErrors, and gives no count.
WRONG_FIELD_COUNT = HEAD + """<FieldsAndBaseValidation><ExceptionMessage>INCORRECT NUMBER OF FIELDS</ExceptionMessage>
  {rows_listed}<Field><Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype></Field></FieldsAndBaseValidation>
  </TapevetConfig>"""

# The faults of whole rows: each text with its row, after the fields; a
# message without a row says how many more Tapevet did not list.
ROW_FINDINGS = HEAD + """<FieldsAndBaseValidation><Field><Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype></Field>
  <ExceptionMessage>row 1 is a header line: its cells are the names of fields (a, b, c); it is not checked and not
  written to the normalised tape</ExceptionMessage><ExceptionMessageRowNumber>1</ExceptionMessageRowNumber>
  <ExceptionMessage>row 3 has 4 fields; the definitions have 3</ExceptionMessage>
  <ExceptionMessageRowNumber>3</ExceptionMessageRowNumber>{more}</FieldsAndBaseValidation></TapevetConfig>"""

# Five lines: the first ends with CR LF, the last has no line feed.
TAPE = b"1,a,10\r\n2,b,x\n3,c,12\n4,d,-1\n5,,14"


class Check:
    def __init__(self):
        self.failures = []

    def equal(self, what, got, expected):
        if got != expected:
            self.failures.append(f"{what}:\n    got      {got!r}\n    expected {expected!r}")


# The clone whose examples/lumorun_reading.py the scripts read with when
# they run from a copy of the example's folder, as its README runs them.
CLONE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)


def run(script, args, cwd):
    return subprocess.run([sys.executable, "-B", script] + args, cwd=cwd, capture_output=True,
                          env={**os.environ, "LUMO": CLONE})


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    return path


def read(path):
    """The file's bytes; None when there is no such file."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def last_line(process):
    return process.stdout.decode().splitlines()[-1]


def by_hand(scripts, check, scratch):
    findings = os.path.join(scripts, "findings.py")
    drop = os.path.join(scripts, "drop_error_rows.py")

    def case(name, document, tape=TAPE):
        folder = os.path.join(scratch, name)
        os.makedirs(folder)
        write(folder, "result.xml", document)
        write(folder, "tape.csv", tape)
        return folder

    # Errors of every kind, warnings left alone: rows 2, 4 and 5 go, the kept
    # lines keep their own ends.
    folder = case("mixed", MIXED.format(rows=5, limit=""))
    check.equal("findings.py, errors of every kind", last_line(run(findings, ["result.xml"], folder)),
                "Rows with Error findings: 2 4 5")
    dropped = run(drop, ["result.xml", "tape.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py, errors of every kind: exit code", dropped.returncode, 0)
    check.equal("drop_error_rows.py, errors of every kind: message", dropped.stdout.decode(),
                "kept.csv: 2 of the 5 rows of tape.csv; left out the 3 with Error findings: 2 4 5\n")
    check.equal("drop_error_rows.py, errors of every kind: kept tape", read(os.path.join(folder, "kept.csv")),
                b"1,a,10\r\n3,c,12\n")

    # A last line without a line feed that stays, stays so.
    folder = case("last line kept", MIXED.format(rows=5, limit="").replace("<RowNumber>5</RowNumber>",
                                                                           "<RowNumber>3</RowNumber>"))
    run(drop, ["result.xml", "tape.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py, last line kept", read(os.path.join(folder, "kept.csv")),
                b"1,a,10\r\n5,,14")

    # No error: the tape as it is.
    folder = case("warnings only", WARNINGS_ONLY.format(rows=5, limit=""))
    check.equal("findings.py, warnings only", last_line(run(findings, ["result.xml"], folder)),
                "Rows with Error findings: none")
    dropped = run(drop, ["result.xml", "tape.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py, warnings only: message", dropped.stdout.decode(),
                "kept.csv: 5 of the 5 rows of tape.csv; no row has an Error finding\n")
    check.equal("drop_error_rows.py, warnings only: kept tape", read(os.path.join(folder, "kept.csv")), TAPE)

    # The rows of a wrong number of fields are errors; a list as long as
    # Tapevet's cap may have been cut.
    folder = case("wrong field count", WRONG_FIELD_COUNT.format(
        rows=5, limit="<MaxDetailErrors>2</MaxDetailErrors>",
        rows_listed="<ExceptionMessageRowNumber>1</ExceptionMessageRowNumber>"
                    "<ExceptionMessageRowNumber>3</ExceptionMessageRowNumber>"))
    run(drop, ["result.xml", "tape.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py, wrong field count", read(os.path.join(folder, "kept.csv")),
                b"2,b,x\n4,d,-1\n5,,14")

    # Each row finding is an error of its row.
    folder = case("row findings", ROW_FINDINGS.format(rows=5, limit="", more=""))
    found = run(findings, ["result.xml"], folder).stdout.decode()
    check.equal("findings.py, row findings", last_line(run(findings, ["result.xml"], folder)),
                "Rows with Error findings: 1 3")
    check.equal("findings.py, row findings: the text of a row",
                "row 3 has 4 fields; the definitions have 3     1  rows 3" in found, True)
    run(drop, ["result.xml", "tape.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py, row findings", read(os.path.join(folder, "kept.csv")), b"2,b,x\n4,d,-1\n5,,14")
    folder = case("row findings cut", ROW_FINDINGS.format(
        rows=5, limit="", more="<ExceptionMessage>2 more row findings not listed (MaxDetailErrors 2)</ExceptionMessage>"))
    check.equal("findings.py, row findings cut", last_line(run(findings, ["result.xml"], folder)),
                "Rows with Error findings: 1 3 and more: the document lists only some rows of a finding "
                "(MaxDetailErrors)")

    refusals = [
        ("row findings not all listed", ROW_FINDINGS.format(
            rows=5, limit="", more="<ExceptionMessage>2 more row findings not listed (MaxDetailErrors 2)"
                                   "</ExceptionMessage>"),
         ["result.xml", "tape.csv", "kept.csv"],
         "drop_error_rows.py: result.xml does not list every row finding (2 more row findings not listed "
         "(MaxDetailErrors 2)); raise MaxDetailErrors in the Tapevet configuration and run it again"),
        ("a finding listed in part", CUT.format(rows=5, limit=""), ["result.xml", "tape.csv", "kept.csv"],
         "drop_error_rows.py: result.xml lists 1 of the rows of the error MinExclusive of loanBalCurr; "
         "raise MaxDetailErrors in the Tapevet configuration and run it again"),
        ("wrong field count at the cap", WRONG_FIELD_COUNT.format(
            rows=5, limit="<MaxDetailErrors>1</MaxDetailErrors>",
            rows_listed="<ExceptionMessageRowNumber>1</ExceptionMessageRowNumber>"
                        "<ExceptionMessageRowNumber>3</ExceptionMessageRowNumber>"),
         ["result.xml", "tape.csv", "kept.csv"],
         "drop_error_rows.py: result.xml lists 2 of the rows of the error INCORRECT NUMBER OF FIELDS of (rows); "
         "raise MaxDetailErrors in the Tapevet configuration and run it again"),
        ("another number of rows", MIXED.format(rows=6, limit=""), ["result.xml", "tape.csv", "kept.csv"],
         "drop_error_rows.py: result.xml counts 6 rows read, tape.csv has 5 lines: it is not the result of "
         "this tape, or its SampleSize left rows unchecked"),
        ("kept tape is the tape", MIXED.format(rows=5, limit=""), ["result.xml", "tape.csv", "./tape.csv"],
         "drop_error_rows.py: the kept tape ./tape.csv would replace tape.csv; name another file"),
        ("kept tape is the result", MIXED.format(rows=5, limit=""), ["result.xml", "tape.csv", "result.xml"],
         "drop_error_rows.py: the kept tape result.xml would replace result.xml; name another file"),
    ]
    folder = case("cut list", CUT.format(rows=5, limit=""))
    check.equal("findings.py, a finding listed in part", last_line(run(findings, ["result.xml"], folder)),
                "Rows with Error findings: 1 and more: the document lists only some rows of a finding "
                "(MaxDetailErrors)")

    for name, document, args, message in refusals:
        folder = case(name, document)
        before = sorted(os.listdir(folder)), read(os.path.join(folder, "tape.csv"))
        dropped = run(drop, args, folder)
        check.equal(f"drop_error_rows.py, {name}: exit code", dropped.returncode, 1)
        check.equal(f"drop_error_rows.py, {name}: message", dropped.stderr.decode(), message + "\n")
        check.equal(f"drop_error_rows.py, {name}: files", (sorted(os.listdir(folder)),
                                                           read(os.path.join(folder, "tape.csv"))), before)


def with_tapevet(source, tapevet, check, scratch):
    folder = os.path.join(scratch, "tapevet")
    shutil.copytree(os.path.join(source, "examples", "tapevet"), folder)
    lines = read(os.path.join(folder, "tape.csv")).split(b"\n")[:-1]
    # Row 1 ends with CR LF, row 3 is blank, the last row has no line feed.
    tape = [lines[0] + b"\r\n", lines[1] + b"\n", b"\n"] + [line + b"\n" for line in lines[2:]]
    tape[-1] = tape[-1][:-1]
    write(folder, "odd.csv", b"".join(tape))
    run_tapevet = subprocess.run([tapevet, "config.xml", "odd.csv", "result.xml", "log.csv"], cwd=folder,
                                 capture_output=True)
    check.equal("tapevet on the odd tape: exit code", run_tapevet.returncode, 0)
    # The faulty rows of the README's table (6 7 8 9 10 12 13 16 17 18 19 21),
    # each one line further down, and the blank row 3.
    faulty = [3] + [row + 1 for row in (6, 7, 8, 9, 10, 12, 13, 16, 17, 18, 19, 21)]
    check.equal("findings.py on tapevet's result", last_line(run(os.path.join(folder, "findings.py"),
                                                                 ["result.xml"], folder)),
                "Rows with Error findings: " + " ".join(map(str, faulty)))
    run(os.path.join(folder, "drop_error_rows.py"), ["result.xml", "odd.csv", "kept.csv"], folder)
    check.equal("drop_error_rows.py on tapevet's result: kept tape", read(os.path.join(folder, "kept.csv")),
                b"".join(line for row, line in enumerate(tape, 1) if row not in faulty))


def header_and_long_row(source, tapevet, check, scratch):
    """The example tape with its column names as first line and a field more
    in a row: Tapevet names both rows, the scripts drop them."""
    folder = os.path.join(scratch, "header")
    shutil.copytree(os.path.join(source, "examples", "tapevet"), folder)
    lines = read(os.path.join(folder, "tape.csv")).split(b"\n")[:-1]
    header = (b"loanID,borrowerID,loanDateOrig,loanMaturityDate,loanTermOrig,loanBalOrig,loanBalCurr,"
              b"loanMortgageType,loanFlagFTB,loanIRMargin,loanArrsMonths,propPostCode,geoRegion,propValueLatest,"
              b"propValuationTypeLatest,propPropertyType,borrPrimaryGrossIncome,borrEmplType,borrCertificationType,"
              b"loanOriginator")
    # Row 2 (the tape's first loan) with its balance written 250,000.
    tape = [header + b"\n", lines[0].replace(b",250000,", b",250,000,") + b"\n"] + [line + b"\n" for line in lines[1:]]
    write(folder, "named.csv", b"".join(tape))
    subprocess.run([tapevet, "config.xml", "named.csv", "result.xml", "log.csv"], cwd=folder, capture_output=True)
    found = run(os.path.join(folder, "findings.py"), ["result.xml"], folder).stdout.decode()
    check.equal("findings.py names the header line", "row 1 is a header line: its cells are the names of fields "
                "(loanID, borrowerID, loanDateOrig, ...)" in found, True)
    check.equal("findings.py names the long row", "row 2 has 21 fields; the definitions have 20" in found, True)
    faulty = [1, 2] + [row + 1 for row in (6, 7, 8, 9, 10, 12, 13, 16, 17, 18, 19, 21)]
    check.equal("findings.py on the named tape", last_line(run(os.path.join(folder, "findings.py"), ["result.xml"],
                                                               folder)),
                "Rows with Error findings: " + " ".join(map(str, faulty)))
    # The long row is named although the removal rule took it out: its
    # balances shifted, 000 came to stand in loanBalCurr.
    check.equal("the header line is no row of the normalised tape",
                read(os.path.join(folder, "namedNorm.csv")).split(b"\n")[0].startswith(b"L0002,"), True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: example_tapevet_scripts_test.py <source folder> <tapevet>")
    source, tapevet = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    check = Check()
    with tempfile.TemporaryDirectory() as scratch:
        by_hand(os.path.join(source, "examples", "tapevet"), check, scratch)
        with_tapevet(source, tapevet, check, scratch)
        header_and_long_row(source, tapevet, check, scratch)
    for failure in check.failures:
        print(failure)
    if not check.failures:
        print("findings.py and drop_error_rows.py name and drop the rows with Error findings, and refuse what they should")
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
