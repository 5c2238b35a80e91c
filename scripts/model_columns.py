#!/usr/bin/env python3
"""Writes into each model page (docs/models/<code>.md) the list of every
calculated column its model's loan table creates, and into
docs/models/README.md the list of the base table's, from the table the
program builds (tests/tape_columns_dump --calculated-columns, in
build/tests/ after scripts/build.sh), so that a page cannot drift from its
model's column list. With --check it writes nothing and names each page
whose list differs (tests/model_column_pages_test.py runs it so).

    scripts/model_columns.py [--check] <tape_columns_dump> [source folder]"""

import glob
import os
import re
import subprocess
import sys
import textwrap

TITLE = "## Every calculated column"
BASE_TITLE = "## The base table's calculated columns"
# The section a model page's list follows.
AFTER = "## Result columns"
BASE_HEADER = "core/data_container_fields.h"
WIDTH = 78


def table_columns(dump, code):
    """(name, origin, type, start, reset, hidden) of every calculated column
    of the model of a Country code, in the order its table creates them."""
    listed = subprocess.run([dump, "--calculated-columns", code], capture_output=True, text=True, check=True)
    columns = []
    for line in listed.stdout.splitlines():
        name, origin, kind, start, reset, hidden = line.split("\t")
        columns.append((name, origin, kind, start, reset, hidden == "hidden"))
    return columns


def reads(kind, value):
    """What a cell of a type holds, in words."""
    if kind == "text":
        return "an empty text" if value == "" else f'"{value}"'
    if kind == "date":
        return f"day {value}"
    return value


def groups(columns):
    """The columns by type and by what a row reads before a step writes
    them, each group in creation order, the groups in the order of their
    first column."""
    grouped = {}
    for name, _, kind, start, reset, _ in columns:
        grouped.setdefault((kind, start, reset), []).append(name)
    lines = []
    for (kind, start, reset), names in grouped.items():
        value = reads(kind, start)
        if reset != start:
            value += f", {reads(kind, reset)} once reset between scenarios"
        text = f"- {kind}, {value} ({len(names)}): " + ", ".join(f"`{name}`" for name in names)
        lines.extend(textwrap.wrap(text, WIDTH, subsequent_indent="  ", break_long_words=False,
                                   break_on_hyphens=False))
    return lines


def declaring_file(source, folder, code):
    """The file of the model's folder that declares its calculated columns."""
    for name in (f"data_container_{code}_fields.h", f"data_container_{code}.h", f"data_container_{code}.cpp"):
        path = os.path.join(source, folder, name)
        if os.path.exists(path) and re.search(r"CALC_FIELDS|AddCalculatedField", open(path, encoding="utf-8").read()):
            return f"{folder}/{name}"
    return None


def model_section(source, page, dump):
    """The section of a model page, or None for a page that names no model."""
    text = open(page, encoding="utf-8").read()
    codes = re.search(r"^Model codes: `([^`]+)`", text, re.M)
    if codes is None:
        return None, "its \"Model codes:\" line names no code"
    code = os.path.basename(page)[:-len(".md")]
    folder = next((f"{kind}/{code}" for kind in ("models", "families")
                   if os.path.isdir(os.path.join(source, kind, code))), None)
    declared = declaring_file(source, folder, code) if folder else None
    if declared is None:
        return None, f"no data_container file of models/{code} or families/{code} declares its columns"
    columns = table_columns(dump, codes.group(1))
    own = [column for column in columns if column[1] == "model"]
    base = [column for column in columns if column[1] == "base"]
    lines = [TITLE, "",
             "Every calculated column a result file of the model can carry (`CalculatedFields`,",
             "`docs/configuration.md`), as the model's loan table creates them, by type and by",
             "what a row reads before a step writes it (a column no step of a run writes keeps",
             "it), each group in the order of creation. The list is the program's:",
             "`scripts/model_columns.py` writes it from the table, and a document test",
             "(`tests/model_column_pages_test.py`) keeps it so.", "",
             f"The model's own {len(own)} columns (`{declared}`):", ""]
    lines += groups(own)
    if base:
        hidden = [name for name, origin, _, _, _, is_hidden in base if is_hidden]
        lines += ["", f"Before them, the {len(base)} columns of the base loan table (`{BASE_HEADER}`), listed in",
                  "`docs/models/README.md` (\"The base table's calculated columns\")."]
        if hidden:
            named = " and ".join(f"`{name}`" for name in hidden)
            lines += [f"{named} {'are names' if len(hidden) > 1 else 'is a name'} of both tables: the name "
                      f"reaches the model's column (reports, the result files, override files), and a base "
                      f"step that writes the column writes the base table's."]
    else:
        lines += ["", "The table has none of the base loan table's columns."]
    return wrapped(lines), None


def wrapped(lines):
    """The section's text: prose lines joined into paragraphs and wrapped,
    list items as they are."""
    out, paragraph = [], []

    def flush():
        if paragraph:
            out.extend(textwrap.wrap(" ".join(paragraph), WIDTH, break_long_words=False, break_on_hyphens=False))
            paragraph.clear()

    for line in lines:
        if line == "" or line.startswith("#") or line.startswith("- ") or line.startswith("  "):
            flush()
            out.append(line)
        else:
            paragraph.append(line)
    flush()
    return "\n".join(out) + "\n"


def base_section(dump, source):
    """The README's section: the base table's columns, the same in every
    model that keeps them."""
    lists = set()
    chosen = None
    for page in model_pages(source):
        text = open(page, encoding="utf-8").read()
        codes = re.search(r"^Model codes: `([^`]+)`", text, re.M)
        if codes is None:
            continue
        base = tuple(column[:5] for column in table_columns(dump, codes.group(1)) if column[1] == "base")
        if base:
            lists.add(base)
            chosen = base
    if len(lists) != 1:
        return None, f"the models keep {len(lists)} different base lists"
    lines = [BASE_TITLE, "",
             f"The {len(chosen)} calculated columns of the base loan table (`{BASE_HEADER}`), which",
             "every model's table creates before its own, but for the US model's and the three",
             "families' (each model page's \"Every calculated column\" says which), by type and",
             "by what a row reads before a step writes it, in the order of creation. `cLoanCount`",
             "is the inclusion mark: the run sets it to 1 for every loan it includes and 0 for",
             "the others (a calculated override file may give it), and writes a result row",
             "only for a loan whose mark is above 0. Written by `scripts/model_columns.py`,",
             "kept so by `tests/model_column_pages_test.py`.", ""]
    lines += groups([(name, origin, kind, start, reset, False) for name, origin, kind, start, reset in chosen])
    return wrapped(lines), None


def model_pages(source):
    return [path for path in sorted(glob.glob(os.path.join(source, "docs", "models", "*.md")))
            if not path.endswith("-configuration.md") and os.path.basename(path) != "README.md"]


def placed(text, section, title, after):
    """The page with the section in place of its own, or after the section
    `after` where it has none."""
    own = re.search(rf"^{re.escape(title)}\n.*?(?=^## |\Z)", text, re.S | re.M)
    if own:
        return text[:own.start()] + section + ("\n" if own.end() < len(text) else "") + text[own.end():]
    anchor = re.search(rf"^{re.escape(after)}\n.*?(?=^## |\Z)", text, re.S | re.M)
    end = anchor.end() if anchor else len(text)
    rest = text[end:]
    return text[:end].rstrip("\n") + "\n\n" + section + ("\n" if rest else "") + rest


def sections(dump, source):
    """(path, title, section, heading it follows) of every page the lists go
    to, and the problems that keep one from being made."""
    made, problems = [], []
    for page in model_pages(source):
        section, problem = model_section(source, page, dump)
        if problem:
            problems.append(f"{os.path.relpath(page, source)}: {problem}")
        else:
            made.append((page, TITLE, section, AFTER))
    section, problem = base_section(dump, source)
    if problem:
        problems.append(f"docs/models/README.md: {problem}")
    else:
        made.append((os.path.join(source, "docs", "models", "README.md"), BASE_TITLE, section, "## The formulas"))
    return made, problems


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != "--check"]
    check = "--check" in sys.argv[1:]
    if not 1 <= len(arguments) <= 2:
        sys.exit("usage: model_columns.py [--check] <tape_columns_dump> [source folder]")
    dump = os.path.abspath(arguments[0])
    source = os.path.abspath(arguments[1]) if len(arguments) == 2 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    made, problems = sections(dump, source)
    for path, title, section, after in made:
        text = open(path, encoding="utf-8").read()
        wanted = placed(text, section, title, after)
        if wanted == text:
            continue
        page = os.path.relpath(path, source)
        if check:
            problems.append(f"{page}: its \"{title[3:]}\" is not the model's list, which reads:\n{section}")
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(wanted)
            print(f"wrote {page}")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    if check:
        print(f"{len(made)} pages list every calculated column as the models' tables create them")


if __name__ == "__main__":
    main()
