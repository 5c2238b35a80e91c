"""A run configuration and the deal result XML of its run, read by the rules
lumorun reads them by, for the scripts that print what a run computed
(examples/pool_figures.py and the examples' own): which scenarios ran, which
Result of a report's code the run filled, and its figures.

The rules (docs/configuration.md):

- a text is the element's text without the comments in it and without the
  white space around it; a leaf that holds nothing but one element of a text
  reads that text (<Run><Value>TRUE</Value></Run> reads TRUE);
- a leaf written twice is read once, the last; a section written twice is
  read whole, its children taken from every copy in document order (a
  Matrix1D written in parts has the cells of every part);
- a switch is on only for the text TRUE;
- the run takes the first Country with a StressScenario whose Run is TRUE,
  and every such scenario of it; a StressScenario without its own Code or
  Value takes those of the one before it;
- the run fills the Results of the report sets its RunMode reads, whose Run
  is TRUE or absent, with Calculations; any other Result keeps the
  placeholders the configuration gave it (a report set the run mode does not
  read may hold another Result of the same code);
- a filled Result's figure goes into its Matrix1D, else its Matrix2D, else
  its Value: a Value beside a matrix stays as the configuration wrote it;
- an element is known by its name as written: a default namespace
  (<LumoConfig xmlns="urn:lumo:config">) changes no name, and a prefixed
  name (<x:Code>) is no name the run reads.

The report sets of each run mode are those of the programs' own table,
core/run_modes.csv of the clone beside this script."""

import csv
import os
import re
import xml.etree.ElementTree as ET
import xml.sax
import xml.sax.handler

STANDARD_MODEL = "StandardModel"
_SPACE = " \t\r\n"
_WHOLE_NUMBER = re.compile(r"[ \t\r\n\f\v]*([+-]?\d+)")
_RUN_MODES_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "core", "run_modes.csv")


def read_run_modes(path=_RUN_MODES_TABLE):
    """The report sets each run mode fills, by RunMode, from the programs'
    table: a run mode a line, TRUE in the column of each set it fills."""
    with open(path, newline="", encoding="utf-8") as table:
        rows = list(csv.reader(table))
    sets = rows[0][1:]
    return {row[0]: tuple(name for name, fills in zip(sets, row[1:]) if fills == "TRUE") for row in rows[1:]}


# Any other text of RunMode runs the standard model.
RUN_MODES = read_run_modes()


class Unreadable(Exception):
    """A file that is missing, cannot be read or is no XML document."""


class _AsWritten(xml.sax.handler.ContentHandler):
    """Builds an ElementTree whose tags are the names as written, prefix and
    all, and which knows no namespace: the programs read their documents so."""

    def __init__(self):
        super().__init__()
        self.builder = ET.TreeBuilder()

    def startElement(self, name, attrs):
        self.builder.start(name, dict(attrs))

    def endElement(self, name):
        self.builder.end(name)

    def characters(self, content):
        self.builder.data(content)


def parse_as_written(path):
    """The document element of the XML file `path`, its elements known by
    their names as written (a default namespace is no part of them); no
    external entity is read. Raises OSError or xml.sax.SAXException."""
    handler = _AsWritten()
    parser = xml.sax.make_parser()
    parser.setFeature(xml.sax.handler.feature_namespaces, False)
    parser.setFeature(xml.sax.handler.feature_external_ges, False)
    parser.setFeature(xml.sax.handler.feature_external_pes, False)
    parser.setContentHandler(handler)
    with open(path, "rb") as document:
        parser.parse(document)
    return handler.builder.close()


def parse(path, what):
    """The document element of the XML file `path`, as the programs read it
    (parse_as_written); `what` names the file in the message of Unreadable."""
    try:
        return parse_as_written(path)
    except OSError as error:
        raise Unreadable(f"cannot read the {what} {path}: {error.strerror or error}")
    except xml.sax.SAXException as error:
        raise Unreadable(f"cannot read the {what} {path}: not an XML document ({error})")


def _own_text(element):
    return ((element.text or "") + "".join(child.tail or "" for child in element)).strip(_SPACE)


def whole_number(text):
    """The whole number a text starts with, as lumorun reads an index or a
    scenario's Value; None when it starts with none."""
    match = _WHOLE_NUMBER.match(text or "")
    return int(match.group(1)) if match else None


class Element:
    """An element as lumorun reads it: every copy of a section written more
    than once as one (a view of the ElementTree elements)."""

    def __init__(self, elements):
        self.elements = [e for e in elements if e is not None]

    def __bool__(self):
        return bool(self.elements)

    def child(self, tag):
        """The child that stands once: every copy of a section, the last of
        a leaf (text() reads the last)."""
        return Element([c for e in self.elements for c in e if c.tag == tag])

    def children(self, tag=None):
        """Every child (of that tag), of every copy, in document order."""
        return [Element([c]) for e in self.elements for c in e if tag is None or c.tag == tag]

    def has(self, tag):
        return bool(self.child(tag))

    @property
    def tag(self):
        return self.elements[-1].tag if self.elements else ""

    def text(self):
        """The value of the element (the last copy of a leaf)."""
        if not self.elements:
            return ""
        leaf = self.elements[-1]
        own = _own_text(leaf)
        inner = list(leaf)
        if not own and len(inner) == 1 and len(inner[0]) == 0 and _own_text(inner[0]):
            return _own_text(inner[0])
        return own

    def child_text(self, tag):
        return self.child(tag).text()

    def switch(self, tag):
        return self.child_text(tag) == "TRUE"


class RunSelection:
    """What a configuration runs: the RunMode, and the Value of each
    scenario that runs with its Code."""

    def __init__(self, mode, scenarios):
        self.mode = mode
        self.scenarios = scenarios


def run_selection(config):
    """The run of a configuration (its document element); no scenario when
    none runs."""
    for country in Element([config]).children("Country"):
        options = country.child("RunOptions")
        code, value = "", None
        scenarios = {}
        for scenario in options.child("StressScenarios").children("StressScenario"):
            if scenario.has("Code"):
                code = scenario.child_text("Code")
            if scenario.has("Value"):
                value = whole_number(scenario.child_text("Value"))
            if scenario.has("Run") and scenario.switch("Run") and value is not None:
                scenarios.setdefault(value, code)
        if scenarios:
            mode = options.child_text("RunMode") if options.has("RunMode") else STANDARD_MODEL
            return RunSelection(mode if mode in RUN_MODES else STANDARD_MODEL, scenarios)
    return RunSelection(STANDARD_MODEL, {})


class DealResults:
    """The figures of a deal result XML (its document element) that a run of
    the run mode `mode` filled."""

    def __init__(self, deal, mode=STANDARD_MODEL):
        root = Element([deal])
        filled_sets = RUN_MODES.get(mode, RUN_MODES[STANDARD_MODEL])
        self.results = {}
        for section in root.children():
            if section.tag not in filled_sets:
                continue
            for result in section.children("Result"):
                if result.has("Run") and not result.switch("Run"):
                    continue
                if not result.child("Calculations").children("Calculation"):
                    continue
                self.results.setdefault(result.child_text("Code"), result)
        self.names = {}
        for lst in root.child("Lists").children("List"):
            if lst.child_text("Code") != "lstStressScenarios":
                continue
            self.names = {}
            for item in lst.child("Items").children("Item"):
                name, value = item.child_text("Name"), whole_number(item.child_text("ID"))
                if name and value is not None:
                    self.names.setdefault(value, name)

    def __contains__(self, code):
        return code in self.results

    def target(self, code):
        """Where the run wrote a report's figure: "Matrix1D", "Matrix2D" or
        "Value", as lumorun chooses among what the Result holds."""
        result = self.results[code]
        return next((tag for tag in ("Matrix1D", "Matrix2D") if result.has(tag)), "Value")

    def value(self, code):
        """The text of a report of one figure where the run wrote it: its
        Value, or, when its Result holds a matrix, the Value of the Matrix1D
        cell of the lowest IDX1 (the Value beside the matrix keeps the
        configuration's placeholder); None for a Matrix2D."""
        target = self.target(code)
        if target == "Value":
            return self.results[code].child_text("Value")
        cells = self.cells(code) if target == "Matrix1D" else {}
        return cells[min(cells)] if cells else None

    def cells(self, code):
        """A report's Matrix1D cells, of every part of it: IDX1 -> the text
        of the Value."""
        cells = {}
        for cell in self.results[code].child("Matrix1D").children("Cell"):
            index = whole_number(cell.child_text("IDX1"))
            if index is not None:
                cells[index] = cell.child_text("Value")
        return cells


def read_run(deal_path, config_path=None):
    """The Results a run filled in the deal result XML `deal_path` and the
    run of its configuration: `config_path`, else config.xml beside the deal
    result XML when there is one. (DealResults, RunSelection or None without
    a configuration; the Results are then those of the standard run mode.)
    Raises Unreadable for a file it cannot read."""
    deal = parse(deal_path, "deal result XML")
    if config_path is None:
        beside = os.path.join(os.path.dirname(deal_path) or ".", "config.xml")
        config_path = beside if os.path.exists(beside) else None
    run = None if config_path is None else run_selection(parse(config_path, "run configuration"))
    return DealResults(deal, STANDARD_MODEL if run is None else run.mode), run
