#!/usr/bin/env python3
"""Holds a model's list of the assumptions it reads (models/*/assumption_list_*.cpp,
families/*/assumption_list_*.cpp) to what the model reads, both ways.

A name the list does not hold as read (not listed, listed as read by no
step, or as worked out by the model) must change nothing when given values
of its own. Every such name of a Datatype the test can give is given, in one
run, a value below every bound the example's bands hold (the bounds of its
spectra and of its banded tables) and, in a second, one above them all: a
value on each side of every bound (whole numbers for an INTEGER, days before
and after the example's dates for a DATE, the other value for a BOOLEAN; a
table's cells take, besides, the values from the gaps between two bounds, in
turn). The names take their values together, and a run whose outputs change
is split in halves until each name that changes them is found: the list
must hold it as read. A name the model works out itself, given, is named in
the log under -dlog true.

A name the list holds as read must be read. The model's code must read its
own entries (a member access of the name in the model's code, its folder's
or the shared steps of models/common or families/common), run the shared
step of an entry of a step's fragment (the step called, or a step of the
base algorithm the model does not replace with one that leaves it out), and
splice the fragment of every shared step it runs. A name the code does not
read so is given the values above, alone: a name that changes nothing is
listed as read but not read.

The configuration as it is and the two runs with values go side by side;
the list and the fragments come from one start of assumption_lists_dump.

    tests/assumption_reads_test.py <lumorun> <assumption_lists_dump> <folder> [loans]

<folder> holds config.xml and generate_tape.py (a bundled example): the tape
of `loans` loans, 300 by default, is generated, or taken from the suite's
prepared examples; the runs go through tests/lumo_runs.py. LIST values and spectra are
not given: their values name items of lists that the configuration holds."""

import concurrent.futures
import contextlib
import datetime
import glob
import os
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

GIVEN_TYPES = {"DECIMAL", "INTEGER", "DATE", "BOOLEAN", "MATRIX1D", "MATRIX2D", "MATRIX3D"}
# The shape a table is given at: far enough that a step reading it finds its
# cells, so that a value, not a read past the table, tells that it is read.
SHAPES = {"MATRIX1D": (31,), "MATRIX2D": (21, 13), "MATRIX3D": (5, 13, 9)}
# Files a run reads or writes that are not its outputs.
INPUTS = {"config.xml", "log.csv", "stdout.txt"}
# The runs go side by side, as many as tests/lumo_runs.py starts at once.
WORKERS = lumo_runs.parallel_runs()


# ---- Runs ----

def run(lumorun, folder, extra=()):
    """Runs lumorun on config.xml in `folder` (tests/lumo_runs.py); returns
    the log's text."""
    lumo_runs.run(lumorun, folder, ["config.xml", "log.csv", *extra])
    path = os.path.join(folder, "log.csv")
    return open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else ""


def outputs(folder, inputs):
    """Every file the run wrote, by its path in the folder, with its bytes."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), folder)
            if path not in inputs and path not in INPUTS:
                with open(os.path.join(root, name), "rb") as handle:
                    found[path] = handle.read()
    return found


def stage(source, inputs, target, config_text):
    """A folder of its own for one run: the inputs linked, the configuration written."""
    os.makedirs(target)
    for path in inputs:
        destination = os.path.join(target, path)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        os.link(os.path.join(source, path), destination)
    with open(os.path.join(target, "config.xml"), "w", encoding="utf-8") as handle:
        handle.write(config_text)


# ---- The list and the configuration ----

def generate_tape(folder, loans):
    """Runs the example's generate_tape.py in `folder` for `loans` loans, in
    this process: a start of the interpreter less."""
    saved = os.getcwd(), sys.argv, list(sys.path)
    os.chdir(folder)
    # As a script sees it: its folder first on the path.
    sys.argv, sys.path[:0] = ["generate_tape.py", loans], [folder]
    try:
        with open(os.devnull, "w") as quiet, contextlib.redirect_stdout(quiet):
            runpy.run_path("generate_tape.py", run_name="__main__")
    except SystemExit as end:
        if end.code not in (None, 0):
            raise
    finally:
        os.chdir(saved[0])
        sys.argv, sys.path[:] = saved[1], saved[2]


def dump_lines(dump, *arguments):
    listed = subprocess.run([dump, *arguments], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split("\t")) for line in listed.splitlines()]


def running_country(root):
    return next(c for c in root.findall("Country") if any(s.findtext("Run") == "TRUE" for s in c.iter("StressScenario")))


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def day(text):
    try:
        return datetime.date.fromisoformat((text or "").strip())
    except ValueError:
        return None


def band_bounds(country):
    """The bounds the configuration's bands hold: of its spectra and of its
    banded tables (MATRIX1DSPECTRUM), sorted, each once."""
    bounds = set()
    for element in list(country.iter("Spectrum")) + list(country.iter("Cell")):
        for tag in ("MinInclusive", "MinExclusive"):
            for bound in element.iter(tag):
                value = number(bound.text)
                if value is not None:
                    bounds.add(value)
    return sorted(bounds)


def example_days(country):
    """The dates the configuration's assumptions hold, sorted, each once."""
    days = set()
    for element in country.iter("Assumption"):
        if (element.findtext("Datatype") or "").upper() == "DATE":
            value = day(element.findtext("Value"))
            if value is not None:
                days.add(value)
    return sorted(days)


def gap_values(bounds):
    """A value below every bound, one in each gap between two, one above
    them all: a value on each side of every bound."""
    if not bounds:
        return [-1.0, 0.4375, 0.8125, 1e6]
    values = [bounds[0] - 1 - abs(bounds[0])]
    values += [(low + high) / 2 for low, high in zip(bounds, bounds[1:])]
    values.append(bounds[-1] + 1 + abs(bounds[-1]))
    return values


def whole_values(bounds):
    """Whole numbers on each side of every bound, each once: the whole
    number below each decimal of gap_values, or above it where that is a
    bound."""
    values = []
    for value in gap_values(bounds):
        whole = int(value // 1)
        if whole in bounds:
            whole += 1
        if whole not in values:
            values.append(whole)
    return values


def date_values(days):
    """A day before the example's dates, one in each gap between two, one
    after them."""
    if not days:
        return [datetime.date(2001, 3, 15), datetime.date(2003, 7, 15)]
    values = [days[0] - datetime.timedelta(days=400)]
    values += [low + (high - low) / 2 for low, high in zip(days, days[1:])]
    values.append(days[-1] + datetime.timedelta(days=400))
    return values


def format_number(value):
    return repr(float(value)) if isinstance(value, float) else str(value)


class Values:
    """The values each Datatype is given, run by run: in the first run a
    value below every bound the example's bands hold, in the second one
    above them all, so that each bound has a value on each side (whole
    numbers for an INTEGER, days before and after the example's dates for a
    DATE, the other value for a BOOLEAN); a table's cells take, besides,
    every value from the gaps between the bounds, in turn."""

    RUNS = 2

    def __init__(self, country):
        bounds = band_bounds(country)
        self.decimals = [format_number(value) for value in gap_values(bounds)]
        self.wholes = [str(value) for value in whole_values(bounds)]
        self.days = [value.isoformat() for value in date_values(example_days(country))]

    def of(self, datatype, current):
        """The values of a name of the Datatype: a table's cells, one value
        a run otherwise."""
        if datatype in SHAPES:
            return self.decimals
        listed = {"DECIMAL": self.decimals, "INTEGER": self.wholes, "DATE": self.days}.get(datatype)
        if listed is not None:
            return [listed[0], listed[-1]]
        return ["FALSE" if (current or "").strip().upper() == "TRUE" else "TRUE"] * self.RUNS


def element(name, datatype, value, shift):
    """An "Assumption" element that gives `name` its `shift`-th value; a
    table's cells take the values in turn, the other way round in the
    second run (a cell given the lowest value in one run takes the highest
    in the other)."""
    node = ET.Element("Assumption")
    ET.SubElement(node, "Code").text = name
    ET.SubElement(node, "Datatype").text = datatype
    shape = SHAPES.get(datatype)
    if shape is None:
        ET.SubElement(node, "Value").text = value[shift]
        return node
    table = ET.SubElement(node, "Matrix" + datatype[len("MATRIX"):])
    indexes = [[i] for i in range(shape[0])]
    for size in shape[1:]:
        indexes = [index + [j] for index in indexes for j in range(size)]
    for at, index in enumerate(indexes):
        cell = ET.SubElement(table, "Cell")
        for dimension, i in enumerate(index, 1):
            ET.SubElement(cell, f"IDX{dimension}").text = str(i)
        ET.SubElement(cell, "Value").text = value[at % len(value)] if shift % 2 == 0 else value[-1 - at % len(value)]
    return node


MARK = "<!--given-->"


class GivenConfigs:
    """The configuration's text with names given values of their own in
    the running country, in place of any element of theirs it holds: the
    text without the names' elements is made once per set of names."""

    def __init__(self, tree):
        self.tree, self.made = tree, {}

    def text(self, names, given, shift):
        """The text with `names` given their `shift`-th values
        (given: name -> (Datatype, values))."""
        key = frozenset(names)
        if key not in self.made:
            copy = ET.ElementTree(ET.fromstring(ET.tostring(self.tree.getroot())))
            country = running_country(copy.getroot())
            for parent in country.iter():
                for child in list(parent):
                    if child.tag == "Assumption" and child.findtext("Code") in key:
                        parent.remove(child)
            next(country.iter("AssumptionGroup")).append(ET.Comment("given"))
            self.made[key] = ET.tostring(copy.getroot(), encoding="unicode").split(MARK)
        before, after = self.made[key]
        return before + "".join(ET.tostring(element(name, *given[name], shift), encoding="unicode")
                                for name in names) + after


# ---- What the model's code reads ----

def code_files(source, example):
    """The model's code and the shared code (no tests, no lists): the
    model's folder under models/ or families/, then models/common,
    families/common and the engine's, results' and config's code (the run
    driver reads some names itself)."""
    own, shared = [], []
    for kind in ("models", "families"):
        folder = os.path.join(source, kind, example)
        if os.path.isdir(folder):
            own = [path for path in glob.glob(os.path.join(folder, "*.cpp")) + glob.glob(os.path.join(folder, "*.h"))]
        shared += glob.glob(os.path.join(source, kind, "common", "*.cpp")) + \
            glob.glob(os.path.join(source, kind, "common", "*.h"))
    for folder in ("engine", "results", "config"):
        shared += glob.glob(os.path.join(source, folder, "*.cpp")) + glob.glob(os.path.join(source, folder, "*.h"))

    def kept(path):
        name = os.path.basename(path)
        return not name.endswith("_test.cpp") and not name.startswith("assumption_list") and "_reads" not in name

    return ([without_comments(path) for path in own if kept(path)],
            [without_comments(path) for path in shared if kept(path)])


# A comment names what the code need not read; a text stays.
COMMENT_OR_TEXT = re.compile(r'''"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])+'|//[^\n]*|/\*.*?\*/''', re.S)


def without_comments(path):
    text = open(path, encoding="utf-8").read()
    return COMMENT_OR_TEXT.sub(lambda match: match.group(0) if match.group(0)[0] in "\"'" else " ", text)


# A line that declares or binds names rather than reading them.
BINDING = re.compile(r"^\s*(?:X\(|[A-Z_]+_BIND\(|#define|B\()")


class CodeReads:
    """What the code reads, gathered in one pass over each file: the names
    of member accesses (or pointers to members), of texts, of members a
    macro pastes a number to ("aCond##k"), and, in the model's own code,
    every name outside the lines that declare and bind the set's names."""

    ACCESS = re.compile(r"(?:\.|->|::|&)(\w+)(##\w)?")
    TEXT = re.compile(r'"(\w+)"')
    NAME = re.compile(r"\b\w+\b")

    def __init__(self, own, shared):
        self.accessed, self.pasted, self.named = set(), set(), set()
        self.own_texts = [set(self.TEXT.findall(text)) for text in own]
        for text in own + shared:
            for name, paste in self.ACCESS.findall(text):
                (self.pasted if paste else self.accessed).add(name)
            self.accessed.update(self.TEXT.findall(text))
        for text in own:
            for line in text.splitlines():
                if not BINDING.match(line):
                    self.named.update(self.NAME.findall(line))

    def reads(self, name):
        """Whether the code reads a name: a member access of it, its text (a
        hook of the set that takes it by name; or the name of a hit a
        country's set fills from the name less the country's suffix), a
        numbered name pasted, or the name itself in the model's own code."""
        if name in self.accessed or name in self.named:
            return True
        stem = name.rstrip("0123456789")
        if stem != name and stem in self.pasted:
            return True
        for cut in range(len(name) - 1, 2, -1):
            stem, suffix = name[:cut], name[cut:]
            if suffix.isupper() and any(stem in texts and suffix in texts for texts in self.own_texts):
                return True
        return False


def step_functions(step):
    """The functions a fragment's step names ("PerformedWell,
    SetGoodPerformanceAdj"; "family_steps::SetDTIClass")."""
    return [part.strip() for part in step.split(",") if part.strip()]


# What stands before the name of a function where it is defined or
# declared rather than called: its type, then the qualifiers of its name.
DEFINED = re.compile(r"^\s*(?:(?:inline|static|virtual|constexpr)\s+)*[\w:<>]+[\s*&]+(?:\w+::)*$")


def calls(texts, function):
    """Whether the code calls `function`: a function of a namespace by its
    qualified name ("benelux_steps::CalcServicerCredit"; a model's own
    member of the same last name is another function), or by its name
    within the namespace's own code."""
    last = function.split("::")[-1]
    qualified = function.count("::") == 1 and not function.startswith(("AlgoCountryBase::", "AlgoFamilyCountry::"))
    if qualified:
        space = function.split("::")[0]
        texts = [text for text in texts if f"namespace {space}" in text] + \
                [text.replace(function, last) for text in texts if f"namespace {space}" not in text and function in text]
    pattern = re.compile(r"\b" + re.escape(last) + r"\s*(?:<[^;(){}]*>\s*)?\(")
    for text in texts:
        for match in pattern.finditer(text):
            before = text[text.rfind("\n", 0, match.start()) + 1:match.start()]
            if not DEFINED.match(before):
                return True
    return False


def runs_base_step(own, function):
    """Whether a model runs the base algorithm's step: it does not replace
    it, or its replacement calls it."""
    name = function.split("::")[-1]
    replaced = any(re.search(r"\b" + re.escape(name) + r"\s*\([^)]*\)\s*(?:const\s*)?override", text) for text in own)
    return not replaced or any(function + "(" in text for text in own)


def unread_by_code(source, example, origins, fragments):
    """(names the list holds as read that the code does not read, problems
    of the fragments the code runs but the list does not splice)."""
    own, shared = code_files(source, example)
    code = CodeReads(own, shared)
    unread, problems = [], []
    spliced = {origin[3] for origin in origins if len(origin) > 3}
    for entry in origins:
        name, held, kind = entry[0], entry[1], entry[2]
        if held != "read":
            continue
        if kind in ("own", "otherwise"):
            if not code.reads(name):
                unread.append(name)
            continue
        functions = step_functions(entry[3])
        ran = any(runs_base_step(own, function) if function.startswith(("AlgoCountryBase::", "AlgoFamilyCountry::"))
                  else calls(own + shared, function) for function in functions)
        if not ran:
            unread.append(name)
    for step in fragments:
        functions = step_functions(step)
        if any(function.startswith(("AlgoCountryBase::", "AlgoFamilyCountry::")) for function in functions):
            continue
        if any(calls(own, function) for function in functions) and step not in spliced:
            problems.append(f"the model's code runs {step}, whose fragment of the names it reads its list does "
                            f"not splice")
    return unread, problems


# ---- The check ----

def main():
    lumorun, dump, folder = (os.path.abspath(path) for path in sys.argv[1:4])
    loans = sys.argv[4] if len(sys.argv) > 4 else "300"
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tree = ET.parse(os.path.join(folder, "config.xml"))
    country = running_country(tree.getroot())
    code = (country.findtext("Code") or "").strip()
    example = os.path.basename(folder.rstrip("/"))
    listed = dump_lines(dump, "--reads", code)
    bound = [line[1:] for line in listed if line[0] == "bound"]
    values = Values(country)
    given = {name: (datatype, values.of(datatype, held)) for name, datatype, held, _ in bound}
    candidates = sorted(name for name, datatype, _, held in bound if held != "read" and datatype in GIVEN_TYPES)
    # What the model works out, given: by this test, or by the example
    # itself (a LIST value the test does not give).
    in_example = {element.findtext("Code") for element in country.iter("Assumption")}
    worked_out = [name for name, _, _, held in bound
                  if held == "modelsets" and (name in candidates or name in in_example)]
    unread, problems = unread_by_code(source, example, [line[1:] for line in listed if line[0] == "origin"],
                                      [line[1] for line in listed if line[0] == "fragment"])
    work = tempfile.mkdtemp(prefix="lumo-reads-")
    try:
        base = os.path.join(work, "source")
        lumo_runs.example_folder(folder, loans, base, generate_tape)
        inputs = {os.path.relpath(os.path.join(root, name), base)
                  for root, _, files in os.walk(base) for name in files} - INPUTS
        runs = [0]
        logs = {}
        configs = GivenConfigs(tree)
        as_it_is = open(os.path.join(base, "config.xml"), encoding="utf-8").read()

        def written(job):
            """What a run writes (None for a run that does not end OK) with
            `names` given their `shift`-th values; none given for no names.
            The log of the first run with values says which names the model
            works out."""
            names, shift = list(job[0]), job[1]
            runs[0] += 1
            target = os.path.join(work, f"run-{runs[0]}")
            stage(base, inputs, target, configs.text(names, given, shift) if names else as_it_is)
            log = run(lumorun, target, ["-dlog", "true"] if names and shift == 0 else [])
            logs[(tuple(names), shift)] = log
            found = outputs(target, inputs) if log.rstrip().endswith(",OK") else None
            shutil.rmtree(target, ignore_errors=True)
            return found

        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            # The configuration as it is, and the names the list holds as
            # not read given their values, a run each, side by side.
            shifts = list(range(Values.RUNS)) if candidates else []
            first = list(pool.map(written, [((), 0)] + [(tuple(candidates), shift) for shift in shifts]))
            expected = first[0]
            if expected is None:
                sys.exit(f"{folder}: the configuration as it is does not run OK")

            def changes(job):
                return written(job) != expected

            def read(names, shift):
                """The names among `names` whose `shift`-th values the run reads."""
                if not names or not changes((tuple(names), shift)):
                    return []
                if len(names) == 1:
                    return names
                half = len(names) // 2
                found = read(names[:half], shift) + read(names[half:], shift)
                # Read only together: the group stands for the finding.
                return found or names

            found = []
            for shift, did in zip(shifts, first[1:]):
                if did != expected:
                    found += [name for name in read(candidates, shift) if name not in found]
            problems += [f"{name}: given, it changes what the run writes, and the list holds it as read by no step"
                         for name in found]
            # The names the code does not read, each alone, every value.
            jobs = [((name,), shift) for name in unread if given.get(name, ("", []))[0] in GIVEN_TYPES
                    for shift in range(Values.RUNS)]
            outcomes = dict(zip(jobs, pool.map(changes, jobs)))
        for name in unread:
            if given.get(name, ("", []))[0] not in GIVEN_TYPES:
                problems.append(f"{name}: the list holds it as read, and no step of the model's code reads it")
            elif not any(outcomes[((name,), shift)] for shift in range(Values.RUNS)):
                problems.append(f"{name}: the list holds it as read, no step of the model's code reads it, and "
                                f"no value of its own changes what the run writes")
        log = logs.get((tuple(candidates), 0), "")
        for name in worked_out:
            if f"assumption {name} is in the configuration, but the model works it out" not in log:
                problems.append(f"{name}: the model works it out, and the log does not name it given")
        if problems:
            print(f"{folder}: {len(problems)} problems among {len(candidates)} names given ({runs[0]} runs):")
            for problem in problems:
                print("  " + problem)
            sys.exit(1)
        print(f"{folder}: {len(candidates)} names the list holds as not read, each given {Values.RUNS} values, "
              f"change nothing ({len(worked_out)} worked out by the model, named); the {len(unread)} names held "
              f"read that the code does not read so change what the run writes ({runs[0]} runs)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
