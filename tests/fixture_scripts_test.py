#!/usr/bin/env python3
"""Runs every tests/fixtures/*/make_fixtures.py and examples/*/make_config.py
in a copy of the scripts and of the Python they share (examples/*.py,
tests/fixtures/*.py and the example modules a fixture takes its field
definitions from), from a working folder of its own, and checks that each
file a script writes is the committed file byte for byte and that it writes
beside itself, never into the working folder: a change to the writer that would change a fixture
or an example configuration, a file edited by hand, or a script that only
works from its own folder shows here.

    tests/fixture_scripts_test.py <source folder>"""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile

# The scripts, by the pattern of their paths under the source folder.
SCRIPTS = [os.path.join("tests", "fixtures", "*", "make_fixtures.py"), os.path.join("examples", "*", "make_config.py")]


def run_script(source, scratch, script, elsewhere, problems):
    """Runs a copy of the script (with the other Python files of its folder,
    which it may import) from `elsewhere`; compares what it writes with the
    committed files."""
    committed = os.path.dirname(script)
    relative = os.path.relpath(committed, source)
    copy = os.path.join(scratch, relative)
    os.makedirs(copy, exist_ok=True)
    inputs = set()
    for module in glob.glob(os.path.join(committed, "*.py")):
        shutil.copy(module, copy)
        inputs.add(os.path.basename(module))
    run = subprocess.run([sys.executable, "-B", os.path.join(copy, os.path.basename(script))], cwd=elsewhere,
                         capture_output=True, text=True)
    name = os.path.join(relative, os.path.basename(script))
    if run.returncode != 0:
        problems.append(f"{name} failed:\n{run.stderr}")
        return
    for folder, _, files in os.walk(copy):
        for file in files:
            written = os.path.join(folder, file)
            path = os.path.relpath(written, copy)
            if path in inputs:
                continue
            if not os.path.exists(os.path.join(committed, path)):
                problems.append(f"{name}: writes {path}, which is not committed")
            elif not filecmp.cmp(written, os.path.join(committed, path), shallow=False):
                problems.append(f"{name}: writes {path} other than the committed file")
    strays = os.listdir(elsewhere)
    if strays:
        problems.append(f"{name}: writes {', '.join(sorted(strays))} into the working folder, not beside itself")
        for stray in strays:
            path = os.path.join(elsewhere, stray)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.remove(path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fixture_scripts_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    problems = []
    scripts = sorted(script for pattern in SCRIPTS for script in glob.glob(os.path.join(source, pattern)))
    with tempfile.TemporaryDirectory() as scratch:
        for module in (glob.glob(os.path.join(source, "examples", "**", "*.py"), recursive=True)
                       + glob.glob(os.path.join(source, "tests", "fixtures", "*.py"))):
            copy = os.path.join(scratch, os.path.relpath(module, source))
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copy(module, copy)
        elsewhere = os.path.join(scratch, "elsewhere")
        os.makedirs(elsewhere)
        for script in scripts:
            run_script(source, scratch, script, elsewhere, problems)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"the {len(scripts)} fixture and example scripts write the committed files")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
