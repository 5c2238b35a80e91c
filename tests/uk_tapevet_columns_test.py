#!/usr/bin/env python3
"""Checks that examples/uk/tapevet.xml checks every tape column the UK model
reads with the example's settings, or says in the column's Field why it
does not (a comment "Not checked: ...").

The columns are the UK model's declaration as tests/tape_columns_dump.cpp
prints it: those it reads in every run, and those it reads under a setting
that examples/uk/config.xml makes (aBOEFlag, aDrawnToMaxDrawAmt). A column
is checked when its Field carries a validation or transformation rule, or
is of a type whose every value Tapevet checks against a set: a LIST with
its ListCode, or a BOOLEAN. A DECIMAL, INTEGER, DATE or text column without
a rule lets any number, date or text through: a value written in the wrong
unit (a confidence of 81 for 0.81) moves the figures unseen.

    tests/uk_tapevet_columns_test.py <source folder> <tape_columns_dump>"""

import os
import re
import subprocess
import sys
import xml.dom.minidom
import xml.etree.ElementTree as ET

RULES = ("ValidationError", "ValidationWarning", "Transformation")


def settings(config):
    """The BOOLEAN assumptions of the UK example, as the model reads them."""
    values = {}
    for assumption in ET.parse(config).getroot().iter("Assumption"):
        if assumption.findtext("Datatype") == "BOOLEAN":
            values[assumption.findtext("Code")] = assumption.findtext("Value") in ("TRUE", "True", "true")
    return values


def read_in_example(when, values):
    if not when:
        return True
    match = re.fullmatch(r"with (\w+) (TRUE|FALSE)", when)
    if match is None:
        raise RuntimeError(f"a setting the test does not know: {when}")
    return values.get(match.group(1), False) == (match.group(2) == "TRUE")


def unchecked_reasons(path):
    """Per Field code, the "Not checked:" comments inside it."""
    reasons = {}
    for field in xml.dom.minidom.parse(path).getElementsByTagName("Field"):
        codes = field.getElementsByTagName("Code")
        if not codes or not codes[0].firstChild:
            continue
        notes = [n.data.strip() for n in field.childNodes if n.nodeType == n.COMMENT_NODE]
        reasons[codes[0].firstChild.data] = [n for n in notes if n.startswith("Not checked:")]
    return reasons


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    example = os.path.join(source, "examples", "uk")
    values = settings(os.path.join(example, "config.xml"))
    tapevet = os.path.join(example, "tapevet.xml")
    fields = {f.findtext("Code"): f for f in ET.parse(tapevet).getroot().iter("Field")}
    reasons = unchecked_reasons(tapevet)
    listed = subprocess.run([dump, "UK"], capture_output=True, text=True, check=True).stdout
    problems = []
    read = 0
    for line in listed.splitlines():
        name, when, _ = line.split("\t")
        if not read_in_example(when, values):
            continue
        read += 1
        field = fields.get(name)
        if field is None:
            problems.append(f"{name}: the UK model reads it; tapevet.xml has no Field of it")
            continue
        datatype = field.findtext("Datatype")
        checked = any(field.find(rule) is not None for rule in RULES) or datatype == "BOOLEAN" or (
            datatype == "LIST" and field.findtext("ListCode"))
        if not checked and not reasons.get(name):
            problems.append(f"{name}: the UK model reads it; tapevet.xml neither checks it ({datatype} without a "
                            "rule) nor says why not")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"examples/uk/tapevet.xml checks the {read} columns the UK model reads with the example's settings")


if __name__ == "__main__":
    main()
