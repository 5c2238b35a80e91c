#!/usr/bin/env python3
"""Holds every model page's list of its model's calculated columns ("Every
calculated column") and docs/models/README.md's list of the base table's
("The base table's calculated columns") to the tables the program builds,
as scripts/model_columns.py writes them; and the generator to its job:

- the pages as they are hold the lists;
- a page whose list lacks a column, or whose section is gone, fails, and
  the generator writes the list back;
- the columns of each list, the model's and the base table's, are the
  names the model's table answers to (tape_columns_dump --calculated),
  each once.

    tests/model_column_pages_test.py <source folder> <tape_columns_dump>"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile


def load_generator(source):
    path = os.path.join(source, "scripts", "model_columns.py")
    spec = importlib.util.spec_from_file_location("model_columns", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(generator_path, dump, source, check=True):
    command = [sys.executable, generator_path] + (["--check"] if check else []) + [dump, source]
    return subprocess.run(command, capture_output=True, text=True)


def main():
    source, dump = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    generator_path = os.path.join(source, "scripts", "model_columns.py")
    generator = load_generator(source)
    problems = []

    checked = run(generator_path, dump, source)
    if checked.returncode != 0:
        problems.append(f"the pages and the models' tables differ:\n{checked.stdout}{checked.stderr}")

    # Every name a run can show is listed once, on the page of its model.
    for page in generator.model_pages(source):
        text = open(page, encoding="utf-8").read()
        code = text.split("Model codes: `", 1)[1].split("`", 1)[0] if "Model codes: `" in text else None
        if code is None:
            continue
        names = [name for name, _, _, _, _, hidden in generator.table_columns(dump, code) if not hidden]
        shown = subprocess.run([dump, "--calculated", code], capture_output=True, text=True, check=True).stdout
        if sorted(names) != sorted(shown.split()):
            problems.append(f"{os.path.relpath(page, source)}: the listed columns of {code} are not the names its "
                            f"table answers to")

    # A list that lost a column, and a page without its list, fail; the
    # generator writes them back.
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "source")
        shutil.copytree(os.path.join(source, "docs"), os.path.join(copy, "docs"))
        for kind in ("models", "families", "core"):
            shutil.copytree(os.path.join(source, kind), os.path.join(copy, kind),
                            ignore=shutil.ignore_patterns("testing", "*_test.cpp"))
        ltm = os.path.join(copy, "docs", "models", "ltm.md")
        text = open(ltm, encoding="utf-8").read()
        at = text.index(generator.TITLE)
        lost = text[:at] + text[at:].replace("`cNetProceedst`, ", "", 1)
        zaf = os.path.join(copy, "docs", "models", "zaf.md")
        zaf_text = open(zaf, encoding="utf-8").read()
        without = zaf_text.replace(generator.TITLE, "## Columns", 1)
        if lost == text or without == zaf_text:
            problems.append("the list of docs/models/ltm.md names no cNetProceedst, or zaf.md has no list: the test's cases "
                            "do not apply")
        open(ltm, "w", encoding="utf-8").write(lost)
        open(zaf, "w", encoding="utf-8").write(without)
        failed = run(generator_path, dump, copy)
        for page in ("docs/models/ltm.md", "docs/models/zaf.md"):
            if failed.returncode == 0 or f"{page}: its \"Every calculated column\"" not in failed.stdout:
                problems.append(f"a list changed on {page} is not named: {failed.stdout[-500:]}")
        written = run(generator_path, dump, copy, check=False)
        again = run(generator_path, dump, copy)
        if written.returncode != 0 or again.returncode != 0 or \
                open(ltm, encoding="utf-8").read() != text:
            problems.append(f"the generator does not write the lists back: {written.stdout[-300:]} {again.stdout[-300:]}")

    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print("every model page lists its model's calculated columns as its table creates them")


if __name__ == "__main__":
    main()
