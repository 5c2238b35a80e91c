#!/usr/bin/env python3
"""Runs every tests/fixtures/*/make_fixtures.py in a copy of the fixtures and
of the shared writer (examples/config_xml.py) and checks that each file it
writes is the committed fixture byte for byte: a change to the writer that
would change a fixture, or a fixture edited by hand, shows here.

    tests/fixture_scripts_test.py <source folder>"""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fixture_scripts_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "examples"))
        shutil.copy(os.path.join(source, "examples", "config_xml.py"), os.path.join(scratch, "examples"))
        scripts = sorted(glob.glob(os.path.join(source, "tests", "fixtures", "*", "make_fixtures.py")))
        for script in scripts:
            name = os.path.basename(os.path.dirname(script))
            committed = os.path.dirname(script)
            copy = os.path.join(scratch, "tests", "fixtures", name)
            os.makedirs(copy)
            shutil.copy(script, copy)
            run = subprocess.run([sys.executable, "-B", os.path.join(copy, "make_fixtures.py")], capture_output=True,
                                 text=True)
            if run.returncode != 0:
                problems.append(f"{name}/make_fixtures.py failed:\n{run.stderr}")
                continue
            for folder, _, files in os.walk(copy):
                for file in files:
                    written = os.path.join(folder, file)
                    relative = os.path.relpath(written, copy)
                    if relative == "make_fixtures.py":
                        continue
                    if not os.path.exists(os.path.join(committed, relative)):
                        problems.append(f"{name}: writes {relative}, which is not committed")
                    elif not filecmp.cmp(written, os.path.join(committed, relative), shallow=False):
                        problems.append(f"{name}: writes {relative} other than the committed file")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"the {len(scripts)} fixture scripts write the committed fixtures")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
