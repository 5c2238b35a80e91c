#!/usr/bin/env python3
"""Checks the "Configuration" section of every model page against the
configuration of the bundled example it describes: docs/models/<name>.md
against examples/<name>/config.xml. Every field type, list, spectrum,
assumption and deal override the section gives is the example's, with the
same values, and the example holds none that the section leaves out. A
reader writes a configuration from these pages; this keeps them the
examples'.

Every page whose example folder holds a config.xml must have the section.
Where the tables would make the page too long, they stand in a companion
page, docs/models/<name>-configuration.md, which is read with the section.
Every table of the section must be one of the forms below (a table this test
cannot read would go unchecked), and each scenario column of a table by
scenario must name a stress scenario of the example with its value.

The page gives the column order as the header line of the example's tape
generator (examples/<name>/generate_tape.py --header); that too is checked.

Every "Result" and "Assumption" element that a page (or its companion page)
shows in an ```xml block is the example's element of that code, element for
element and text for text (layout aside), and a page of AMORTISATION_PAGES
shows every report of its example that hands values to the amortisation
operators or reads their result sets: a reader writes those reports from the
page alone.
Values compare as the numbers lumorun reads (0.47 is not
0.47000000000000003), texts (dates, switches, names) as written.

    tests/model_config_pages_test.py <source folder>"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CODE = re.compile(r"`([^`]+)`")
# A value of a table cell: a number, a text in backticks, or "(empty)".
VALUE = re.compile(r"`([^`]*)`|\(empty\)|([^,`\s][^,]*)")
# A number as the pages write it: 0.6, -100000, 1e-06.
NUMBER = r"-?[\d.]+(?:e-?\d+)?"
# A month written as a key or a list item's name: yyyymm.
MONTH = r"(\d{4})(\d{2})"


def number_or_text(text):
    try:
        return float(text)
    except ValueError:
        return text.strip()


def values(text):
    """The values of a cell, separated by ", ": numbers, `texts` or (empty)."""
    found = []
    for match in VALUE.finditer(text):
        if match[1] is not None:
            found.append(match[1])
        elif match[2] is not None:
            found.append(number_or_text(match[2]))
        else:
            found.append("")
    return found


def indexes(text):
    """The indexes of an index cell: "3" or "0 to 10"."""
    match = re.fullmatch(r"(-?\d+) to (-?\d+)", text)
    return range(int(match[1]), int(match[2]) + 1) if match else [int(text)]


def months(first, last):
    """The months from first to last, both yyyymm, as yyyymm texts."""
    year, month = map(int, re.fullmatch(MONTH, first).groups())
    found = []
    while f"{year:04d}{month:02d}" <= last:
        found.append(f"{year:04d}{month:02d}")
        year, month = (year + 1, 1) if month == 12 else (year, month + 1)
    return found


def all_tables(section):
    """(header, rows) of every table of the section: its header line and its
    rows as lists of cells."""
    found = []
    lines = section.splitlines()
    number = 0
    while number < len(lines):
        line = lines[number]
        if line.startswith("|") and number + 1 < len(lines) and lines[number + 1].startswith("|---"):
            rows = []
            for row in lines[number + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([cell.strip() for cell in row.strip().strip("|").split("|")])
            found.append((line.strip(), rows))
            number += 2 + len(rows)
        else:
            number += 1
    return found


class Page:
    """What a section gives: fields, lists, spectra, assumptions and deal
    overrides, each as a dictionary of comparable values."""

    def __init__(self, section, scenarios, problems, name):
        self.fields, self.lists, self.spectra, self.assumptions, self.overrides = {}, {}, {}, {}, {}
        self.scenarios, self.problems, self.name = scenarios, problems, name
        forms = [
            ("| `Datatype` | columns |", self.field_types),
            ("| list | items (name ID) |", self.list_items),
            ("| spectrum | lower bounds of bands", self.numbered_spectra),
            ("| spectrum | bands (name ID from lower bound) |", self.named_spectra),
            ("| assumption | `Datatype` | example |", self.single_values),
            ("| assumption | entries (IDX1: value) |", self.vectors_by_code),
            ("| assumption | IDX1 | values at IDX2 = ", self.tables),
            ("| assumption | IDX1 | IDX2 | values at IDX3 = ", self.three_index_tables),
            ("| assumption | IDX1 | bands (lower bound: ", self.banded_tables),
            ("| assumption | `CellDatatype` | entries (key: value) |", self.maps),
            ("| assumption | `Datatype` | `CellDatatype` | `File` | indexes |", self.external_tables),
            ("| assumption | `IsOverridden` | value |", self.deal_overrides),
        ]
        for header, rows in all_tables(section):
            if re.fullmatch(r"\| assumption \|(?: [^|]+ \(\d+\) \|)+ what it does \|", header):
                self.vectors_by_scenario(header, rows)
                continue
            reader = next((read for start, read in forms if header.startswith(start)), None)
            if reader is None:
                problems.append(f"{name}: a table this test does not read: {header}")
            else:
                reader(header, rows)

    def add(self, code, kind, cells):
        if code in self.assumptions:
            if self.assumptions[code][0] != kind:
                self.problems.append(f"{self.name}: {code} given as {self.assumptions[code][0]} and as {kind}")
            self.assumptions[code][1].update(cells)
        else:
            self.assumptions[code] = (kind, dict(cells))

    def field_types(self, _, rows):
        for datatype, columns in rows:
            for match in re.finditer(r"`(\w+)`(?: \(`(\w+)`\))?", columns):
                self.fields[match[1]] = (datatype.strip("`"), match[2])

    def list_items(self, _, rows):
        item = re.compile(r"`([^`]*)` (-?\d+)(?: to `(\d{6})` (-?\d+) \(one a month\))?(?: \(shown as `([^`]*)`\))?")
        for code, items, _ in rows:
            found = []
            for match in item.finditer(items):
                if match[3] is None:
                    found.append((match[1], int(match[2]), match[5]))
                    continue
                names = months(match[1], match[3])
                if int(match[4]) - int(match[2]) != len(names) - 1:
                    self.problems.append(f"{self.name}: {code}: {match[0]} does not give one ID a month")
                found += [(n, int(match[2]) + i, None) for i, n in enumerate(names)]
            self.lists[code.strip("`")] = found

    def numbered_spectra(self, _, rows):
        for code, bounds, *_ in rows:
            name = code.strip("`")
            self.spectra[name] = [(name[3:] + str(n), n, float(b)) for n, b in enumerate(bounds.split(", "), 1)]

    def named_spectra(self, _, rows):
        for code, bands, *_ in rows:
            self.spectra[code.strip("`")] = [(name, int(ident), float(bound)) for name, ident, bound
                                             in re.findall(rf"`([^`]+)` (-?\d+) from ({NUMBER})", bands)]

    def single_values(self, _, rows):
        for codes, datatype, text, _ in rows:
            # One value for every name of the row, or one value per name.
            names = CODE.findall(codes)
            kind = " ".join(CODE.findall(datatype))
            texts = values(text) if len(names) > 1 else [number_or_text(text.strip("`"))]
            if len(texts) == 1:
                texts *= len(names)
            if len(texts) != len(names):
                self.problems.append(f"{self.name}: {codes}: {len(names)} names and {len(texts)} values")
                continue
            for name, value in zip(names, texts):
                self.add(name, kind, {(): value})

    def vectors_by_scenario(self, header, rows):
        columns = re.findall(r"\| ([^|]+) \((\d+)\)", header)
        for scenario, value in columns:
            if self.scenarios.get(scenario.strip()) != value:
                self.problems.append(f"{self.name}: the column {scenario.strip()} ({value}) of a table by scenario "
                                     "is not a stress scenario of the example with that value")
        for row in rows:
            cells = {(int(value),): values(text)[0] for (_, value), text in zip(columns, row[1:])}
            for name in CODE.findall(row[0]):
                self.add(name, "MATRIX1D", cells)

    def vectors_by_code(self, _, rows):
        for codes, entries, _ in rows:
            cells = {}
            # "3: 1.5" is one entry, "13 to 36: 1.1" one for each of those indexes.
            for first, last, text in re.findall(r"(-?\d+)(?: to (-?\d+))?: (`[^`]*`|\(empty\)|[^,]+)", entries):
                for index in range(int(first), int(last or first) + 1):
                    cells[(index,)] = values(text)[0]
            for name in CODE.findall(codes):
                self.add(name, "MATRIX1D", cells)

    def tables(self, header, rows):
        first = int(re.search(r"values at IDX2 = (-?\d+)", header)[1])
        for codes, rows_text, text, *_ in rows:
            for name in CODE.findall(codes):
                self.add(name, "MATRIX2D", {(i, j): v for i in indexes(rows_text)
                                            for j, v in enumerate(values(text), first)})

    def three_index_tables(self, header, rows):
        first = int(re.search(r"values at IDX3 = (-?\d+)", header)[1])
        for codes, one, two, text, *_ in rows:
            for name in CODE.findall(codes):
                self.add(name, "MATRIX3D", {(i, j, k): v for i in indexes(one) for j in indexes(two)
                                            for k, v in enumerate(values(text), first)})

    def banded_tables(self, _, rows):
        for codes, first, bands, *_ in rows:
            for name in CODE.findall(codes):
                self.add(name, "MATRIX1DSPECTRUM",
                         {(i, float(bound)): float(value) for i in indexes(first)
                          for bound, value in re.findall(rf"({NUMBER}): ({NUMBER})", bands)})

    def maps(self, _, rows):
        entry = re.compile(r"`([^`]*)`(?: to `(\d{6})`)?: (`[^`]*`|\(empty\)|[^,]+)")
        for codes, cell_type, entries, _ in rows:
            cells = {}
            for match in entry.finditer(entries):
                keys = [match[1]] if match[2] is None else months(match[1], match[2])
                for key in keys:
                    cells[(key,)] = values(match[3])[0]
            for name in CODE.findall(codes):
                self.add(name, "MAP1D " + cell_type.strip("`"), cells)

    def external_tables(self, _, rows):
        for codes, datatype, cell_type, file_name, dims, _ in rows:
            source = (cell_type.strip("`"), file_name.strip("`"), tuple(CODE.findall(dims)))
            for name in CODE.findall(codes):
                self.add(name, datatype.strip("`"), {"file": source})

    def deal_overrides(self, _, rows):
        for codes, overridden, value, _ in rows:
            # A table overridden cell by cell gives its cells: "1: 0.0075, 2: 0.02".
            cells = re.findall(rf"(-?\d+): ({NUMBER})", value)
            taken = tuple((int(i), float(v)) for i, v in cells) if cells else number_or_text(value.strip("`"))
            for name in CODE.findall(codes):
                self.overrides[name] = (overridden.strip("`"), taken)


class Example:
    """The same from the example's configuration."""

    def __init__(self, path):
        country = ET.parse(path).getroot().find("Country")
        self.scenarios = {s.findtext("Code"): s.findtext("Value") for s in country.iter("StressScenario")}
        self.fields = {f.findtext("Code"): (f.findtext("Datatype"), f.findtext("ListCode"))
                       for f in country.find("RezaDedi/FieldsAndBaseValidation")}
        self.lists, self.spectra = {}, {}
        for element in country.find("Lists"):
            items = element.findall("Items/Item")
            if element.tag == "List":
                self.lists[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID")),
                                                         i.findtext("Value")) for i in items]
            else:
                self.spectra[element.findtext("Code")] = [(i.findtext("Name"), int(i.findtext("ID")),
                                                           float(i.findtext("MinInclusive"))) for i in items]
        assumptions = country.find("Model/Assumptions")
        self.assumptions = {}
        for group in assumptions.iter("AssumptionGroup"):
            for assumption in group.findall("Assumption"):
                self.assumptions[assumption.findtext("Code")] = self.definition(assumption)
        self.overrides = {}
        for allowed in assumptions.iter("AllowedToOverrideAssumptions"):
            for assumption in allowed.findall("Assumption"):
                # A table overridden cell by cell: its cells, as the page
                # writes them ("1: 0.0075, 2: 0.02").
                cells = [(int(c.findtext("IDX1")), number_or_text(c.findtext("Value") or ""))
                         for c in assumption.iter("Cell")]
                value = tuple(cells) if cells else number_or_text(assumption.findtext("Value"))
                self.overrides[assumption.findtext("Code")] = (assumption.findtext("IsOverridden"), value)

    @staticmethod
    def definition(assumption):
        kind = assumption.findtext("Datatype")
        cells = {}
        if kind in ("DECIMAL", "INTEGER", "DATE", "BOOLEAN", "LIST"):
            cells[()] = number_or_text(assumption.findtext("Value"))
            if assumption.find("ListCode") is not None:
                kind += " " + assumption.findtext("ListCode")
        table = next((t for tag in ("Matrix1D", "Matrix2D", "Map1D", "Map2D") for t in assumption.findall(tag)),
                     None)
        if table is not None and table.find("ExternalSource") is not None:
            dims = tuple(d.findtext("ListCode") for d in table.findall("Indexes/*"))
            return kind, {"file": (table.findtext("CellDatatype"), table.findtext("ExternalSource/File"), dims)}
        if kind == "MAP1D":
            kind += " " + assumption.findtext("Map1D/CellDatatype")
            for entry in assumption.iter("KeyValue"):
                cells[(entry.findtext("Key1"),)] = number_or_text(entry.findtext("Value") or "")
        for cell in assumption.iter("Cell"):
            key = tuple(int(cell.findtext(tag)) for tag in ("IDX1", "IDX2", "IDX3") if cell.find(tag) is not None)
            if kind == "MATRIX1DSPECTRUM":
                key += (float(cell.findtext("MinInclusive")),)
            cells[key] = number_or_text(cell.findtext("Value") or "")
        return kind, cells


def compare(where, what, page, example, problems):
    for name in sorted(set(page) | set(example), key=str):
        if name not in page:
            problems.append(f"{where}: {what} {name}: in the example, not on the page")
        elif name not in example:
            problems.append(f"{where}: {what} {name}: on the page, not in the example")
        elif page[name] != example[name]:
            problems.append(f"{where}: {what} {name}: the page gives {page[name]!r}, the example {example[name]!r}")


def configuration_section(path):
    """The page's "Configuration" section, with its companion page if it has
    one; None without the section."""
    text = open(path, encoding="utf-8").read()
    match = re.search(r"^## Configuration\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if match is None:
        return None
    section = match.group(1)
    companion = path[:-len(".md")] + "-configuration.md"
    if os.path.isfile(companion):
        section += "\n" + open(companion, encoding="utf-8").read()
    # The table of what the model reads is the model's own list, not the
    # example's: tests/assumption_list_pages_test.py holds it to the list.
    return re.sub(r"^## Assumptions the model reads\n.*?(?=^## |\Z)", "", section, flags=re.S | re.M)


# Pages that must show the amortisation reports of their example in full.
AMORTISATION_PAGES = {"ger"}


def canonical(element):
    """An element as lumorun reads it: tag, text without the layout's blanks,
    children in order."""
    return element.tag, (element.text or "").strip(), [canonical(child) for child in element]


def shown_elements(path, problems):
    """(tag, code) -> element of every Result and Assumption in the ```xml
    blocks of the page and of its companion page."""
    shown = {}
    for page in (path, path[:-len(".md")] + "-configuration.md"):
        if not os.path.isfile(page):
            continue
        text = open(page, encoding="utf-8").read()
        for block in re.findall(r"^```xml\n(.*?)^```$", text, re.S | re.M):
            try:
                root = ET.fromstring(f"<shown>{block}</shown>")
            except ET.ParseError as problem:
                problems.append(f"{os.path.basename(page)}: an xml block that does not parse: {problem}")
                continue
            for element in root.iter():
                if element.tag in ("Result", "Assumption") and element.findtext("Code"):
                    shown[(element.tag, element.findtext("Code"))] = element
    return shown


def amortisation_reports(reports):
    """The codes of the reports that use AMORTSET or AMORTSETCOMMON or read
    a getter of their result sets (the getters ending in _AM)."""
    found = []
    for report in reports:
        operators = {e.text for e in report.iter("Operator")}
        methods = [e.text or "" for e in report.iter("AlgoMethod")]
        if operators & {"AMORTSET", "AMORTSETCOMMON"} or any(m.endswith("_AM") for m in methods):
            found.append(report.findtext("Code"))
    return found


def check_shown_xml(source, name, path, problems):
    page_name = f"docs/models/{name}.md"
    country = ET.parse(os.path.join(source, "examples", name, "config.xml")).getroot().find("Country")
    reports = list(country.iter("Result"))
    known = {("Result", r.findtext("Code")): r for r in reports}
    known.update({("Assumption", a.findtext("Code")): a for a in country.iter("Assumption")})
    shown = shown_elements(path, problems)
    for key, element in shown.items():
        if key not in known:
            problems.append(f"{page_name}: its xml shows the {key[0]} {key[1]}, which the example does not have")
        elif canonical(element) != canonical(known[key]):
            problems.append(f"{page_name}: its xml of the {key[0]} {key[1]} is not the example's")
    if name in AMORTISATION_PAGES:
        for code in amortisation_reports(reports):
            if ("Result", code) not in shown:
                problems.append(f"{page_name}: its xml does not show the amortisation report {code}")


def header_line(source, name, scratch):
    """The column names the example's tape generator writes as its header."""
    head = os.path.join(scratch, f"{name}.csv")
    subprocess.run([sys.executable, "-B", os.path.join(source, "examples", name, "generate_tape.py"), "1", head,
                    "--header"], check=True, cwd=scratch, stdout=subprocess.DEVNULL)
    with open(head, encoding="utf-8") as f:
        return f.readline().rstrip("\r\n").split(",")


def check(source, name, section, scratch, problems):
    page_name = f"docs/models/{name}.md"
    example = Example(os.path.join(source, "examples", name, "config.xml"))
    page = Page(section, example.scenarios, problems, page_name)
    for what in ("fields", "lists", "spectra", "assumptions", "overrides"):
        compare(page_name, what[:-1] if what != "spectra" else "spectrum", getattr(page, what),
                getattr(example, what), problems)
    check_shown_xml(source, name, os.path.join(source, "docs", "models", f"{name}.md"), problems)
    if header_line(source, name, scratch) != list(example.fields):
        problems.append(f"{page_name}: the example's field definitions are not in the order of its tape generator's "
                        "header line")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: model_config_pages_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    problems, checked = [], []
    with tempfile.TemporaryDirectory() as scratch:
        for path in sorted(glob.glob(os.path.join(source, "docs", "models", "*.md"))):
            name = os.path.basename(path)[:-len(".md")]
            if name.endswith("-configuration"):
                continue
            section = configuration_section(path)
            has_example = os.path.isfile(os.path.join(source, "examples", name, "config.xml"))
            if section is None:
                if has_example:
                    problems.append(f"docs/models/{name}.md: no Configuration section for examples/{name}/config.xml")
                continue
            if not has_example:
                problems.append(f"docs/models/{name}.md: a Configuration section, but no examples/{name}/config.xml")
                continue
            check(source, name, section, scratch, problems)
            checked.append(name)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print("the Configuration sections of " + ", ".join(f"docs/models/{n}.md" for n in checked)
          + " give their examples' configurations")


if __name__ == "__main__":
    main()
