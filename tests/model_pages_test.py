#!/usr/bin/env python3
"""Checks the model pages (docs/models/*.md) against what lumorun reads:

- every Country "Code" text of `kCountries` in core/codes.cpp is named, with
  its model code, on the "Model codes:" line of exactly one page, and no page
  names a text the table lacks;
- every page's "Result columns" section names a configuration of the
  repository and holds one table headed `| # | Column | Meaning | Unit |`
  whose rows, numbered 1, 2, ..., list `rowNumber` and then exactly the
  output columns that configuration makes visible, in their order, each with
  a meaning and a unit. A configuration with @NAME@ placeholders is taken as
  the page's own `fill_config.py` command fills it;
- every result row a page shows in the output of its "Running it" commands
  has one cell per row of its table;
- every page's "Tape columns" section has a "### Column order" part that
  names a configuration and lists, in a ```text block, the codes of its
  field definitions in their order (filled as for the result columns), with
  their number; for a bundled example's configuration they are also the
  header line its generate_tape.py writes with --header.

    tests/model_pages_test.py <source folder>"""

import csv
import glob
import importlib.util
import os
import re
import shlex
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TABLE_HEADER = "| # | Column | Meaning | Unit |"


def code_table(source):
    """Country "Code" text -> model code, from core/codes.cpp."""
    text = open(os.path.join(source, "core", "codes.cpp"), encoding="utf-8").read()
    table = re.search(r"kCountries\{\{(.*?)\}\};", text, re.S)
    if table is None:
        sys.exit("core/codes.cpp: no kCountries table")
    return {name: int(code) for name, code in re.findall(r'\{"([^"]*)",\s*(\d+)\}', table.group(1))}


def section(text, title):
    """The body of the `## title` section, or None."""
    match = re.search(rf"^## {re.escape(title)}\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    return match.group(1) if match else None


def fenced_blocks(text, kind):
    """The bodies of the ```kind blocks, in order."""
    return re.findall(rf"^```{kind}\n(.*?)^```$", text, re.S | re.M)


def load_filler(source):
    """tests/fixtures/fill_config.py as a module."""
    path = os.path.join(source, "tests", "fixtures", "fill_config.py")
    spec = importlib.util.spec_from_file_location("fill_config", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def filled_configuration(source, page, text, config_path, problems):
    """The configuration's text, its placeholders filled as the page's
    fill_config.py command fills them; None after a problem."""
    template = open(config_path, encoding="utf-8").read()
    commands = []
    for block in fenced_blocks(text, "sh"):
        for line in block.replace("\\\n", "").splitlines():
            words = shlex.split(line, comments=True)
            for at, word in enumerate(words):
                if word.endswith("fill_config.py"):
                    commands.append(words[at + 1:])
    if not commands:
        if re.search(r"@[A-Z][A-Z0-9_]*@", template):
            problems.append(f"{page}: {os.path.relpath(config_path, source)} has placeholders the page does not fill")
            return None
        return template
    if len(commands) > 1:
        problems.append(f"{page}: more than one fill_config.py command")
        return None
    arguments = commands[0]
    if len(arguments) < 2 or os.path.basename(arguments[0]) != os.path.basename(config_path):
        problems.append(f"{page}: its fill_config.py command does not fill {os.path.basename(config_path)}")
        return None
    try:
        return load_filler(source).fill(template, arguments[2:], os.path.dirname(config_path))
    except (ValueError, OSError) as problem:
        problems.append(f"{page}: its fill_config.py command fails: {problem}")
        return None


def output_columns(config_text, codes):
    """The output columns of a configuration as lumorun reads them: the
    visible "CalculatedFields" entries of the "RunOptions" of every Country
    of the run's model code, the code being that of the first Country that
    runs a scenario."""
    root = ET.fromstring(config_text)
    countries = root.findall("Country")

    def runs_a_scenario(country):
        return any(s.findtext("Run") == "TRUE"
                   for options in country.findall("RunOptions")
                   for scenarios in options.findall("StressScenarios")
                   for s in scenarios.findall("StressScenario"))

    running = next((c for c in countries if runs_a_scenario(c)), None)
    if running is None:
        return None
    model = codes.get((running.findtext("Code") or "").strip(), 255)
    columns = []
    for country in countries:
        selected = False
        for child in country:
            if child.tag == "Code":
                selected = codes.get((child.text or "").strip(), 255) == model
            elif selected and child.tag == "RunOptions":
                for fields in child.findall("CalculatedFields"):
                    code = ""
                    for entry in fields:
                        for part in entry:
                            if part.tag == "Code":
                                code = part.text or ""
                            elif part.tag == "IsVisible" and part.text == "TRUE":
                                columns.append(code)
    return columns


def table_rows(body, page, problems):
    """(number, column, meaning, unit) of the result-column table."""
    lines = body.splitlines()
    starts = [i for i, line in enumerate(lines) if line.strip() == TABLE_HEADER]
    if len(starts) != 1:
        problems.append(f"{page}: {len(starts)} tables headed {TABLE_HEADER} in its Result columns section")
        return None
    rows = []
    for line in lines[starts[0] + 2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        match = re.fullmatch(r"`([^`]+)`", cells[1]) if len(cells) == 4 else None
        if match is None or not cells[0].isdigit():
            problems.append(f"{page}: a table row that is not | number | `column` | meaning | unit |: {line}")
            return None
        rows.append((int(cells[0]), match.group(1), cells[2], cells[3]))
    return rows


def running_country(root, codes):
    """The Country a run takes: the first that selects a scenario."""
    for country in root.findall("Country"):
        if any(s.findtext("Run") == "TRUE" for s in country.iter("StressScenario")):
            return country
    return None


def generator_header(source, example):
    """The header line examples/<example>/generate_tape.py writes, as names."""
    with tempfile.TemporaryDirectory() as scratch:
        head = os.path.join(scratch, "head.csv")
        subprocess.run([sys.executable, "-B", os.path.join(source, "examples", example, "generate_tape.py"), "1",
                        head, "--header"], check=True, cwd=scratch, stdout=subprocess.DEVNULL)
        with open(head, encoding="utf-8") as f:
            return f.readline().rstrip("\r\n").split(",")


def check_column_order(source, page, text, codes, problems):
    """The page's column order against the field definitions it names."""
    body = section(text, "Tape columns")
    if body is None:
        problems.append(f"{page}: no \"## Tape columns\" section")
        return
    match = re.search(r"^### Column order\n(.*)", body, re.S | re.M)
    if match is None:
        problems.append(f"{page}: its Tape columns section has no \"### Column order\"")
        return
    part = match.group(1)
    blocks = fenced_blocks(part, "text")
    intro = part.split("```text", 1)[0]
    configs = re.findall(r"`([^`\s]+\.xml)`", intro)
    if len(blocks) != 1 or not configs:
        problems.append(f"{page}: its Column order names no configuration or has not one text block")
        return
    listed = [name.strip() for name in blocks[0].split(",") if name.strip()]
    config_path = os.path.join(source, configs[0])
    if not os.path.isfile(config_path):
        problems.append(f"{page}: {configs[0]} does not exist")
        return
    config_text = filled_configuration(source, page, text, config_path, problems)
    if config_text is None:
        return
    country = running_country(ET.fromstring(config_text), codes)
    fields = country.find("RezaDedi/FieldsAndBaseValidation") if country is not None else None
    if fields is None:
        problems.append(f"{page}: {configs[0]} has no field definitions in the Country that runs")
        return
    expected = [field.findtext("Code") for field in fields]
    if listed != expected:
        first = next((i for i, (a, b) in enumerate(zip(listed, expected)) if a != b), min(len(listed), len(expected)))
        problems.append(f"{page}: its column order differs from the field definitions of {configs[0]} at column "
                        f"{first + 1}: {listed[first:first + 1]} against {expected[first:first + 1]}")
    counted = re.search(r"(\d+) names", intro)
    if counted is None or int(counted.group(1)) != len(expected):
        problems.append(f"{page}: its column order does not give the number of columns, {len(expected)}")
    example = re.fullmatch(r"examples/([^/]+)/config\.xml", configs[0])
    if example and generator_header(source, example.group(1)) != expected:
        problems.append(f"{page}: the field definitions of {configs[0]} are not the header line of its "
                        "generate_tape.py")


def check_page(source, path, codes, problems):
    """The page's result-column table against its configuration; returns
    the code texts its "Model codes:" line names."""
    page = os.path.relpath(path, source)
    text = open(path, encoding="utf-8").read()
    check_column_order(source, page, text, codes, problems)

    named = {}
    code_lines = re.findall(r"^Model codes: (.*)$", text, re.M)
    if len(code_lines) != 1:
        problems.append(f"{page}: {len(code_lines)} \"Model codes:\" lines")
    else:
        named = {name: int(code) for name, code in re.findall(r"`([^`]+)` \((\d+)\)", code_lines[0])}
        if not named:
            problems.append(f"{page}: its \"Model codes:\" line names no `text` (code)")

    body = section(text, "Result columns")
    if body is None:
        problems.append(f"{page}: no \"## Result columns\" section")
        return named
    configs = re.findall(r"`([^`\s]+\.xml)`", body)
    if not configs:
        problems.append(f"{page}: its Result columns section names no configuration")
        return named
    config_path = os.path.join(source, configs[0])
    if not os.path.isfile(config_path):
        problems.append(f"{page}: {configs[0]} does not exist")
        return named
    config_text = filled_configuration(source, page, text, config_path, problems)
    rows = table_rows(body, page, problems)
    if config_text is None or rows is None:
        return named
    try:
        visible = output_columns(config_text, codes)
    except ET.ParseError as problem:
        problems.append(f"{page}: {configs[0]} does not parse: {problem}")
        return named
    if visible is None:
        problems.append(f"{page}: {configs[0]} runs no scenario")
        return named

    expected = ["rowNumber"] + visible
    listed = [column for _, column, _, _ in rows]
    if [number for number, _, _, _ in rows] != list(range(1, len(rows) + 1)):
        problems.append(f"{page}: the table's rows are not numbered 1 to {len(rows)}")
    if listed != expected:
        missing = [c for c in expected if c not in listed]
        extra = [c for c in listed if c not in expected]
        detail = []
        if missing:
            detail.append("lacks " + ", ".join(missing))
        if extra:
            detail.append("has " + ", ".join(extra) + " that the configuration does not output")
        if not detail:
            first = next(i for i, (a, b) in enumerate(zip(listed, expected)) if a != b)
            detail.append(f"row {first + 1} is {listed[first]}, the configuration's column {expected[first]}")
        problems.append(f"{page}: its column table and {configs[0]} differ: {'; '.join(detail)}")
    for number, column, meaning, unit in rows:
        if not meaning or not unit:
            problems.append(f"{page}: column {number} ({column}) has no meaning or no unit")

    running = section(text, "Running it") or ""
    for block in fenced_blocks(running, "output"):
        for line in block.splitlines():
            if re.match(r"\d+,", line):
                cells = next(csv.reader([line]))
                if len(cells) != len(rows):
                    problems.append(f"{page}: a result row it shows has {len(cells)} cells, "
                                    f"its table {len(rows)} columns: {line[:60]}")
    return named


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: model_pages_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    codes = code_table(source)
    pages = sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
    problems = []
    if not pages:
        problems.append("docs/models holds no page")
    served = {}
    for path in pages:
        # A companion page holds the tables of its model page's
        # configuration, not a model of its own.
        if os.path.basename(path) == "README.md" or path.endswith("-configuration.md"):
            continue
        for name, code in check_page(source, path, codes, problems).items():
            served.setdefault(name, []).append((os.path.relpath(path, source), code))
    for name, code in codes.items():
        on = served.get(name, [])
        if len(on) != 1:
            problems.append(f"Country Code {name} (model code {code}) is on {len(on)} model pages")
        elif on[0][1] != code:
            problems.append(f"{on[0][0]}: names {name} model code {on[0][1]}, core/codes.cpp {code}")
    problems += [f"{pages_of[0][0]}: names {name}, which core/codes.cpp does not know"
                 for name, pages_of in served.items() if name not in codes]
    for problem in problems:
        print(problem)
    if not problems:
        print(f"every model page's column table and column order match its configuration; the pages name all "
              f"{len(codes)} Country Code texts")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
