#!/usr/bin/env python3
"""Runs a configuration once without each of its assumptions, on a small
tape, and checks that every one whose absence changes what lumorun writes is
named in the log of that run under -dlog true: as an assumption that is not
in the configuration, or in the run's Error record. An assumption that
changes nothing may go unnamed.

    tests/missing_assumptions_test.py <lumorun> <assumption_lists_dump> <folder> [loans]

<folder> holds config.xml and either generate_tape.py (a bundled example:
the tape of `loans` loans, 300 by default, is generated) or the tape the
configuration names. Every run works in a folder of its own, so the outputs
of a run without an assumption are compared whole with those of the
configuration as it is."""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

INPUTS = {"config.xml", "log.csv", "stdout.txt"}


# The runs go side by side and their outputs do not depend on the number of
# threads: one thread each spares the cores the waiting of idle ones.
ONE_THREAD = {**os.environ, "OMP_NUM_THREADS": "1"}


def run(lumorun, folder, extra=()):
    """Runs lumorun on config.xml in `folder`; returns the log's text."""
    with open(os.path.join(folder, "stdout.txt"), "w") as out:
        subprocess.run([lumorun, "config.xml", "log.csv", *extra], cwd=folder, stdout=out,
                       stderr=subprocess.STDOUT, timeout=600, check=False, env=ONE_THREAD)
    with open(os.path.join(folder, "log.csv"), encoding="utf-8", errors="replace") as log:
        return log.read()


def outputs(folder, inputs):
    """Every file the run wrote, by its path in the folder, with its bytes."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), folder)
            if path in inputs or path in INPUTS:
                continue
            with open(os.path.join(root, name), "rb") as handle:
                found[path] = handle.read()
    return found


def assumption_names(tree):
    """The Code of every Assumption element, once each, in document order."""
    names = []
    for element in tree.iter("Assumption"):
        code = element.findtext("Code")
        if code and code not in names:
            names.append(code)
    return names


def without(tree, name):
    """The configuration's text without any Assumption element of `name`."""
    copy = ET.ElementTree(ET.fromstring(ET.tostring(tree.getroot())))
    for parent in copy.iter():
        for child in list(parent):
            if child.tag == "Assumption" and child.findtext("Code") == name:
                parent.remove(child)
    return ET.tostring(copy.getroot(), encoding="unicode")


def stage(source, inputs, target, config_text):
    """A folder of its own for one run: the inputs linked, the configuration written."""
    os.makedirs(target)
    for path in inputs:
        destination = os.path.join(target, path)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        os.link(os.path.join(source, path), destination)
    with open(os.path.join(target, "config.xml"), "w", encoding="utf-8") as handle:
        handle.write(config_text)


def named(log, name):
    """Whether the log names the assumption `name` as missing or in its Error record."""
    if f"assumption {name} is not in the configuration" in log:
        return True
    last = log.rstrip("\n").splitlines()[-1] if log.strip() else ""
    return ",Error," in last and re.search(rf"\b{re.escape(name)}\b", last) is not None


def main():
    lumorun, dump, folder = (os.path.abspath(path) for path in sys.argv[1:4])
    loans = sys.argv[4] if len(sys.argv) > 4 else "300"
    running = next((c for c in ET.parse(os.path.join(folder, "config.xml")).getroot().findall("Country")
                    if any(s.findtext("Run") == "TRUE" for s in c.iter("StressScenario"))), None)
    code = (running.findtext("Code") or "").strip() if running is not None else ""
    listed = subprocess.run([dump, code], capture_output=True, text=True).stdout
    if not listed.strip():
        print(f"{folder}: the model of {code} lists no assumptions")
        sys.exit(1)
    work = tempfile.mkdtemp(prefix="lumo-missing-")
    try:
        base = os.path.join(work, "source")
        shutil.copytree(folder, base)
        if os.path.exists(os.path.join(base, "generate_tape.py")):
            subprocess.run([sys.executable, "generate_tape.py", loans], cwd=base, check=True,
                           stdout=subprocess.DEVNULL)
        tree = ET.parse(os.path.join(base, "config.xml"))
        inputs = set()
        for root, _, files in os.walk(base):
            for name in files:
                path = os.path.relpath(os.path.join(root, name), base)
                if path not in INPUTS:
                    inputs.add(path)
        whole = os.path.join(work, "whole")
        stage(base, inputs, whole, open(os.path.join(base, "config.xml"), encoding="utf-8").read())
        log = run(lumorun, whole)
        if not log.rstrip().endswith(",OK"):
            sys.exit(f"{folder}: the configuration as it is does not run OK:\n{log[-2000:]}")
        expected = outputs(whole, inputs)

        names = assumption_names(tree)

        def check(index_name):
            index, name = index_name
            target = os.path.join(work, f"without-{index}")
            stage(base, inputs, target, without(tree, name))
            log = run(lumorun, target, ["-dlog", "true"])
            changed = not log.rstrip().endswith(",OK") or outputs(target, inputs) != expected
            problem = None
            if changed and not named(log, name):
                last = log.rstrip("\n").splitlines()[-1] if log.strip() else "(empty log)"
                problem = f"{name}: its absence changes the outputs, and the log does not name it ({last[:300]})"
            shutil.rmtree(target, ignore_errors=True)
            return problem

        workers = max(2, (os.cpu_count() or 2) // 2)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            problems = [p for p in pool.map(check, enumerate(names)) if p]
        if problems:
            print(f"{folder}: {len(problems)} of {len(names)} assumptions change the outputs unnamed:")
            for problem in problems:
                print("  " + problem)
            sys.exit(1)
        print(f"{folder}: each of {len(names)} assumptions is named where its absence changes the outputs")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
