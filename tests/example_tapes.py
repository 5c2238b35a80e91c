#!/usr/bin/env python3
"""Copies every bundled example that has a configuration and a
generate_tape.py into <target>/<example>-<loans> and generates its tape of
`loans` loans there, for the script-driven tests that run the examples
(tests/lumo_runs.py, example_folder()). Each copy is marked complete last,
so that a test never takes a copy that is half written.

    tests/example_tapes.py <source folder> <target folder> <loans>"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumo_runs import prepared_name  # noqa: E402


def prepare(example, target, loans):
    folder = os.path.join(target, prepared_name(example, loans))
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(example, folder, ignore=shutil.ignore_patterns("__pycache__"))
    subprocess.run([sys.executable, "generate_tape.py", loans], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    open(os.path.join(folder, ".complete"), "w").close()
    return folder


def main():
    source, target, loans = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    examples_dir = os.path.join(source, "examples")
    examples = sorted(os.path.join(examples_dir, name) for name in os.listdir(examples_dir)
                      if os.path.isfile(os.path.join(examples_dir, name, "config.xml"))
                      and os.path.isfile(os.path.join(examples_dir, name, "generate_tape.py")))
    os.makedirs(target, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max(2, (os.cpu_count() or 2) // 2)) as pool:
        for folder in pool.map(lambda example: prepare(example, target, loans), examples):
            print(folder)
    return 0 if examples else 1


if __name__ == "__main__":
    sys.exit(main())
