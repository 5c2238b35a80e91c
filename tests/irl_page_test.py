#!/usr/bin/env python3
"""Checks the "Configuration" section of docs/models/irl.md against the Irish
example's configuration (examples/irl/config.xml): every field type, list,
spectrum and assumption the page gives is the example's, with the same
values, and the example holds none that the page leaves out. A reader writes
a configuration from that page; this keeps it the example's.

The page gives the column order as the header line of the example's tape
generator; that too is checked. Values compare as the numbers lumorun reads (0.47 is not 0.47000000000000003),
texts (dates, switches) as written.

    tests/irl_page_test.py <source folder>"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CODE = re.compile(r"`([^`]+)`")


def number_or_text(text):
    try:
        return float(text)
    except ValueError:
        return text.strip()


def indexes(text):
    """The indexes of an index cell: "3" or "0 to 10"."""
    match = re.fullmatch(r"(\d+) to (\d+)", text)
    return range(int(match[1]), int(match[2]) + 1) if match else [int(text)]


def tables(section, header):
    """The rows (lists of cells) of every table of the section whose header
    line starts with `header`."""
    rows = []
    lines = section.splitlines()
    for number, line in enumerate(lines):
        if not line.startswith(header):
            continue
        for row in lines[number + 2:]:
            if not row.startswith("|"):
                break
            rows.append([cell.strip() for cell in row.strip().strip("|").split("|")])
    return rows


def page_configuration(section):
    """What the page gives: fields, lists, spectra and assumptions, each as
    a dictionary of comparable values."""
    fields, lists, spectra, assumptions = {}, {}, {}, {}

    def add(code, kind, cells):
        if code in assumptions:
            assumptions[code][1].update(cells)
        else:
            assumptions[code] = (kind, dict(cells))

    for datatype, columns in tables(section, "| `Datatype` | columns |"):
        for match in re.finditer(r"`(\w+)`(?: \(`(\w+)`\))?", columns):
            fields[match[1]] = (datatype.strip("`"), match[2])
    for code, items, _ in tables(section, "| list | items (name ID) |"):
        lists[code.strip("`")] = [(name, int(ident)) for name, ident in re.findall(r"`([^`]+)` (\d+)", items)]
    for code, bounds, *_ in tables(section, "| spectrum | lower bounds of bands"):
        name = code.strip("`")
        spectra[name] = [(name[3:] + str(n), n, float(b)) for n, b in enumerate(bounds.split(", "), 1)]
    for codes, datatype, values, _ in tables(section, "| assumption | `Datatype` | example |"):
        # One value for every name of the row, or one value per name.
        names = CODE.findall(codes)
        texts = values.split(", ") if len(names) > 1 else [values]
        if len(texts) == 1:
            texts *= len(names)
        for name, value in zip(names, texts, strict=True):
            add(name, datatype.strip("`"), {(): number_or_text(value)})
    for row in tables(section, "| assumption | B (1) | BBB (2) | AAA (3) |"):
        for name in CODE.findall(row[0]):
            add(name, "MATRIX1D", {(i,): float(v) for i, v in enumerate(row[1:4], 1)})
    for codes, entries, _ in tables(section, "| assumption | entries (IDX1: value) |"):
        add(CODE.findall(codes)[0], "MATRIX1D",
            {(int(i),): float(v) for i, v in re.findall(r"(\d+): ([^,]+)", entries)})
    for codes, first, values in tables(section, "| assumption | IDX1 | values at IDX2"):
        for name in CODE.findall(codes):
            add(name, "MATRIX2D", {(i, j): float(v) for i in indexes(first)
                                   for j, v in enumerate(values.split(", "), 1)})
    for codes, first, second, values in tables(section, "| assumption | IDX1 | IDX2 | values at IDX3"):
        add(CODE.findall(codes)[0], "MATRIX3D", {(i, j, k): float(v) for i in indexes(first) for j in indexes(second)
                                                 for k, v in enumerate(values.split(", "), 1)})
    for codes, first, bands in tables(section, "| assumption | IDX1 | bands (lower bound: class) |"):
        add(CODE.findall(codes)[0], "MATRIX1DSPECTRUM",
            {(i, float(bound)): float(value) for i in indexes(first) for bound, value in re.findall(r"(\d+): (\d+)", bands)})
    return fields, lists, spectra, assumptions


def example_configuration(path):
    """The same from the example's configuration."""
    country = ET.parse(path).getroot().find("Country")
    fields = {f.findtext("Code"): (f.findtext("Datatype"), f.findtext("ListCode"))
              for f in country.find("RezaDedi/FieldsAndBaseValidation")}
    lists, spectra = {}, {}
    for element in country.find("Lists"):
        items = element.findall("Items/Item")
        if element.tag == "List":
            lists[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID"))) for i in items]
        else:
            spectra[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID")),
                                                  float(i.findtext("MinInclusive"))) for i in items]
    assumptions = {}
    for assumption in country.iter("Assumption"):
        kind = assumption.findtext("Datatype")
        cells = {}
        if kind in ("DECIMAL", "INTEGER", "DATE", "BOOLEAN"):
            cells[()] = number_or_text(assumption.findtext("Value"))
        for cell in assumption.iter("Cell"):
            key = tuple(int(cell.findtext(tag)) for tag in ("IDX1", "IDX2", "IDX3") if cell.find(tag) is not None)
            if kind == "MATRIX1DSPECTRUM":
                key += (float(cell.findtext("MinInclusive")),)
            cells[key] = float(cell.findtext("Value"))
        assumptions[assumption.findtext("Code")] = (kind, cells)
    return fields, lists, spectra, assumptions


def compare(what, page, example, problems):
    for name in sorted(set(page) | set(example)):
        if name not in page:
            problems.append(f"{what} {name}: in the example, not on the page")
        elif name not in example:
            problems.append(f"{what} {name}: on the page, not in the example")
        elif page[name] != example[name]:
            problems.append(f"{what} {name}: the page gives {page[name]!r}, the example {example[name]!r}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: irl_page_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    text = open(os.path.join(source, "docs", "models", "irl.md"), encoding="utf-8").read()
    match = re.search(r"^## Configuration\n(.*?)(?=^## )", text, re.S | re.M)
    if match is None:
        sys.exit("docs/models/irl.md: no Configuration section")
    page = page_configuration(match.group(1))
    example = example_configuration(os.path.join(source, "examples", "irl", "config.xml"))
    problems = []
    for what, mine, theirs in zip(("field", "list", "spectrum", "assumption"), page, example):
        compare(what, mine, theirs, problems)
    with tempfile.TemporaryDirectory() as scratch:
        head = os.path.join(scratch, "head.csv")
        subprocess.run([sys.executable, "-B", os.path.join(source, "examples", "irl", "generate_tape.py"), "1", head,
                        "--header"], check=True, cwd=scratch, stdout=subprocess.DEVNULL)
        header = open(head, encoding="utf-8").readline().rstrip("\r\n").split(",")
    if header != list(example[0]):
        problems.append("the example's field definitions are not in the order of its tape generator's header line")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print("docs/models/irl.md: %d fields, %d lists, %d spectra, %d assumptions as the example has them"
          % tuple(len(part) for part in page))


if __name__ == "__main__":
    main()
