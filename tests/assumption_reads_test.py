#!/usr/bin/env python3
"""Records which assumptions a model reads in a run of its example and holds
the model's list to them: every name the model's set takes from a
configuration that its list does not hold as read (not listed, listed as
read by no step, or as worked out by the model) is given a value of its own
in the configuration, and the run must write what it writes without them.
A name whose value changes what the run writes is read by a step: its list
must hold it as read. A name the model works out itself, given, is named in
the log under -dlog true.

    tests/assumption_reads_test.py <lumorun> <assumption_lists_dump> <folder> [loans]

<folder> holds config.xml and generate_tape.py (a bundled example): the tape
of `loans` loans, 300 by default, is generated. The names are given all at
once, and where that changes the outputs, in halves until each name that
does is found. LIST values and spectra are not given: their values name
items of lists that the configuration holds."""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from missing_assumptions_test import INPUTS, outputs, run, stage  # noqa: E402

GIVEN_TYPES = {"DECIMAL", "INTEGER", "DATE", "BOOLEAN", "MATRIX1D", "MATRIX2D", "MATRIX3D"}
# The shape a table is given at: far enough that a step reading it finds its
# cells, so that a value, not a read past the table, tells that it is read.
SHAPES = {"MATRIX1D": (31,), "MATRIX2D": (21, 13), "MATRIX3D": (5, 13, 9)}


def bound_names(dump, code):
    """(name, Datatype, held value, how the list holds it) of every name the set takes."""
    listed = subprocess.run([dump, "--bound", code], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split("\t")) for line in listed.splitlines()]


def own_value(datatype, current):
    """A value of the name's own, other than `current` (the text it has now)."""
    if datatype == "DECIMAL":
        return "0.8125" if current == "0.4375" else "0.4375"
    if datatype == "INTEGER":
        return "5" if current == "7" else "7"
    if datatype == "DATE":
        return "2001-03-15" if current == "2003-07-15" else "2003-07-15"
    return "FALSE" if current.strip().upper() == "TRUE" else "TRUE"


def element(name, datatype, current):
    """An "Assumption" element that gives `name` a value of its own."""
    node = ET.Element("Assumption")
    ET.SubElement(node, "Code").text = name
    ET.SubElement(node, "Datatype").text = datatype
    shape = SHAPES.get(datatype)
    if shape is None:
        ET.SubElement(node, "Value").text = own_value(datatype, current)
        return node
    table = ET.SubElement(node, "Matrix" + datatype[len("MATRIX"):])
    indexes = [[i] for i in range(shape[0])]
    for size in shape[1:]:
        indexes = [index + [j] for index in indexes for j in range(size)]
    for index in indexes:
        cell = ET.SubElement(table, "Cell")
        for dimension, i in enumerate(index, 1):
            ET.SubElement(cell, f"IDX{dimension}").text = str(i)
        ET.SubElement(cell, "Value").text = "0.75"
    return node


def running_country(tree):
    return next(c for c in tree.getroot().findall("Country")
                if any(s.findtext("Run") == "TRUE" for s in c.iter("StressScenario")))


def given_config(tree, names):
    """The configuration's text with `names` (name -> (Datatype, held value))
    given values of their own in the running country, in place of any
    element of theirs it holds."""
    copy = ET.ElementTree(ET.fromstring(ET.tostring(tree.getroot())))
    country = running_country(copy)
    current = {}
    for parent in country.iter():
        for child in list(parent):
            if child.tag == "Assumption" and child.findtext("Code") in names:
                current[child.findtext("Code")] = child.findtext("Value") or ""
                parent.remove(child)
    group = next(country.iter("AssumptionGroup"))
    for name, (datatype, held) in names.items():
        group.append(element(name, datatype, current.get(name, held)))
    return ET.tostring(copy.getroot(), encoding="unicode")


def main():
    lumorun, dump, folder = (os.path.abspath(path) for path in sys.argv[1:4])
    loans = sys.argv[4] if len(sys.argv) > 4 else "300"
    tree = ET.parse(os.path.join(folder, "config.xml"))
    code = (running_country(tree).findtext("Code") or "").strip()
    bound = bound_names(dump, code)
    candidates = {name: (datatype, held) for name, datatype, held, listed in bound
                  if listed != "read" and datatype in GIVEN_TYPES}
    # What the model works out, given: by this test, or by the example
    # itself (a LIST value the test does not give).
    given = {element.findtext("Code") for element in running_country(tree).iter("Assumption")}
    worked_out = [name for name, _, _, listed in bound
                  if listed == "modelsets" and (name in candidates or name in given)]
    work = tempfile.mkdtemp(prefix="lumo-reads-")
    try:
        base = os.path.join(work, "source")
        shutil.copytree(folder, base)
        subprocess.run([sys.executable, "generate_tape.py", loans], cwd=base, check=True, stdout=subprocess.DEVNULL)
        inputs = {os.path.relpath(os.path.join(root, name), base)
                  for root, _, files in os.walk(base) for name in files} - INPUTS
        whole = os.path.join(work, "whole")
        stage(base, inputs, whole, open(os.path.join(base, "config.xml"), encoding="utf-8").read())
        if not run(lumorun, whole).rstrip().endswith(",OK"):
            sys.exit(f"{folder}: the configuration as it is does not run OK")
        expected = outputs(whole, inputs)
        runs = [0]
        logs = {}

        def changes(names):
            """Whether giving `names` changes what the run writes."""
            runs[0] += 1
            target = os.path.join(work, f"given-{runs[0]}")
            stage(base, inputs, target, given_config(tree, {name: candidates[name] for name in names}))
            log = run(lumorun, target, ["-dlog", "true"])
            logs[tuple(names)] = log
            changed = not log.rstrip().endswith(",OK") or outputs(target, inputs) != expected
            shutil.rmtree(target, ignore_errors=True)
            return changed

        def read(names):
            """The names among `names` whose values the run reads."""
            if not names or not changes(names):
                return []
            if len(names) == 1:
                return names
            half = len(names) // 2
            found = read(names[:half]) + read(names[half:])
            # Read only together: the group stands for the finding.
            return found or names

        names = sorted(candidates)
        found = read(names)
        problems = [f"{name}: given, it changes what the run writes, and the list holds it as read by no step"
                    for name in found]
        first = logs.get(tuple(names), "")
        for name in worked_out:
            if f"assumption {name} is in the configuration, but the model works it out" not in first:
                problems.append(f"{name}: the model works it out, and the log does not name it given")
        if problems:
            print(f"{folder}: {len(problems)} problems among {len(names)} names given ({runs[0]} runs):")
            for problem in problems:
                print("  " + problem)
            sys.exit(1)
        print(f"{folder}: {len(names)} names the list holds as not read, given, change nothing"
              f" ({len(worked_out)} worked out by the model, named)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
