#!/usr/bin/env python3
"""Tests the recorded-reads check (tests/assumption_reads_test.py) itself,
with a program of a few lines in place of lumorun and lists written here:
that it fails both ways.

- A name the list holds as not read that the program reads only above the
  highest bound of the configuration's bands, or only below the lowest:
  given values on each side of every bound, it is found.
- A name the list holds as read that no code reads and the program does
  not read: no value of its own changes what the run writes.
- The US model's code runs DeriveIndexEndDate: a list without that step's
  fragment fails, and with it passes.

    tests/assumption_reads_check_test.py <source folder>"""

import contextlib
import importlib.util
import io
import os
import stat
import sys
import tempfile

CONFIG = """<LumoConfig><Country><Code>US</Code>
<RunOptions><StressScenarios><StressScenario><Code>B</Code><Value>1</Value><Run>TRUE</Run></StressScenario>
</StressScenarios></RunOptions>
<Lists><Spectrum><Code>lstBands</Code><Items>
<Item><Code>1</Code><MinInclusive>0</MinInclusive></Item>
<Item><Code>2</Code><MinInclusive>0.5</MinInclusive></Item>
<Item><Code>3</Code><MinExclusive>5</MinExclusive></Item>
</Items></Spectrum></Lists>
<Model><Assumptions><ModelAssumptions><AssumptionGroup>
<Assumption><Code>aAboveBands</Code><Datatype>DECIMAL</Datatype><Value>1</Value></Assumption>
<Assumption><Code>aBelowBands</Code><Datatype>DECIMAL</Datatype><Value>1</Value></Assumption>
</AssumptionGroup></ModelAssumptions></Assumptions></Model></Country></LumoConfig>
"""

# A run, one process: the tape copied to the result, and a line for each
# name the program reads and whose value takes the branch the program looks
# for: aAboveBands above 5 (no value 0.4375 or 0.8125 takes it), aBelowBands
# below 0.
PROGRAM = r"""#!/usr/bin/awk -f
BEGIN {
    above = 1; below = 1
    while ((getline line < ARGV[1]) > 0) {
        if (match(line, /<Code>aAboveBands<\/Code><Datatype>[A-Z]*<\/Datatype><Value>[^<]*/))
            above = value(substr(line, RSTART, RLENGTH))
        if (match(line, /<Code>aBelowBands<\/Code><Datatype>[A-Z]*<\/Datatype><Value>[^<]*/))
            below = value(substr(line, RSTART, RLENGTH))
    }
    while ((getline line < "tape.csv") > 0) print line > "result.csv"
    if (above > 5) print "above" > "result.csv"
    if (below < 0) print "below" > "result.csv"
    print "Info,run" > ARGV[2]
    print "Info,done,OK" > ARGV[2]
    exit
}
function value(text) { sub(/.*<Value>/, "", text); return text + 0 }
"""

GENERATE = """import sys
with open("tape.csv", "w") as tape:
    tape.write("loans," + sys.argv[1] + "\\n")
"""


def load_checker(source):
    path = os.path.join(source, "tests", "assumption_reads_test.py")
    spec = importlib.util.spec_from_file_location("assumption_reads_test", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def executable(path, text):
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


class Example:
    """A folder named for the US model (the check reads models/us for the
    model's code), the program, and a list printer whose lines each case
    writes."""

    def __init__(self, work):
        self.folder = os.path.join(work, "us")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "config.xml"), "w", encoding="utf-8") as handle:
            handle.write(CONFIG)
        with open(os.path.join(self.folder, "generate_tape.py"), "w", encoding="utf-8") as handle:
            handle.write(GENERATE)
        self.program = os.path.join(work, "program")
        executable(self.program, PROGRAM)
        self.lines = os.path.join(work, "list.txt")
        self.dump = os.path.join(work, "dump")
        executable(self.dump, f"#!/bin/sh\ncat '{self.lines}'\n")

    def check(self, checker, lines):
        """(whether the check passes, what it printed) for a list of those lines."""
        with open(self.lines, "w", encoding="utf-8") as handle:
            handle.write("".join("\t".join(line) + "\n" for line in lines))
        saved = sys.argv
        sys.argv = ["assumption_reads_test.py", self.program, self.dump, self.folder, "3"]
        printed = io.StringIO()
        try:
            with contextlib.redirect_stdout(printed):
                checker.main()
            passed = True
        except SystemExit as end:
            passed = end.code in (None, 0)
            if isinstance(end.code, str):
                printed.write(end.code)
        finally:
            sys.argv = saved
        return passed, printed.getvalue()


def bound(name, held, datatype="DECIMAL", value="0"):
    return ("bound", name, datatype, value, held)


# The US code runs the index end date's step, and the check knows the step
# by its fragment.
FRAGMENT = ("fragment", "DeriveIndexEndDate")
SPLICED = ("origin", "aIndexEndDate", "read", "step", "DeriveIndexEndDate")

CASES = [
    # (what the case shows, the list's lines, passes, texts the check prints)
    ("names read as the list holds them", [bound("aAboveBands", "read"), bound("aBelowBands", "read"),
                                           ("origin", "aAboveBands", "read", "own"),
                                           ("origin", "aBelowBands", "read", "own"), FRAGMENT, SPLICED],
     True, []),
    ("a name read only above the highest bound, held not read",
     [bound("aAboveBands", "notread"), bound("aBelowBands", "read"), ("origin", "aBelowBands", "read", "own"),
      FRAGMENT, SPLICED],
     False, ["aAboveBands: given, it changes what the run writes, and the list holds it as read by no step"]),
    ("a name read only below the lowest bound, not listed",
     [bound("aAboveBands", "read"), bound("aBelowBands", "unlisted"), ("origin", "aAboveBands", "read", "own"),
      FRAGMENT, SPLICED],
     False, ["aBelowBands: given, it changes what the run writes, and the list holds it as read by no step"]),
    ("a name held read that nothing reads",
     [bound("aAboveBands", "read"), bound("aBelowBands", "read"), bound("aNeverReadHere", "read"),
      ("origin", "aAboveBands", "read", "own"), ("origin", "aBelowBands", "read", "own"),
      ("origin", "aNeverReadHere", "read", "own"), FRAGMENT, SPLICED],
     False, ["aNeverReadHere: the list holds it as read, no step of the model's code reads it, and no value of "
             "its own changes what the run writes"]),
    ("the US list without the fragment of DeriveIndexEndDate (06ddb3f's)",
     [bound("aAboveBands", "read"), bound("aBelowBands", "read"), ("origin", "aAboveBands", "read", "own"),
      ("origin", "aBelowBands", "read", "own"), FRAGMENT],
     False, ["the model's code runs DeriveIndexEndDate, whose fragment of the names it reads its list does not "
             "splice"]),
]


def main():
    source = os.path.abspath(sys.argv[1])
    checker = load_checker(source)
    failures = []
    # The values: each bound has one on each side; 0.4375 and 0.8125 alone
    # did not cross 5.
    values = checker.gap_values([0.0, 0.5, 5.0])
    if not (values[0] < 0 and values[-1] > 5):
        failures.append(f"the values given do not lie on each side of every bound: {values}")
    with tempfile.TemporaryDirectory(prefix="lumo-reads-check-") as work:
        example = Example(work)
        for shows, lines, passes, texts in CASES:
            passed, printed = example.check(checker, lines)
            if passed != passes or any(text not in printed for text in texts):
                failures.append(f"{shows}: the check {'passes' if passed else 'fails'}, printing:\n{printed}")
    if failures:
        print("\n\n".join(failures))
        sys.exit(1)
    print(f"the recorded-reads check: {len(CASES)} lists, each passing or failing as it should")


if __name__ == "__main__":
    main()
