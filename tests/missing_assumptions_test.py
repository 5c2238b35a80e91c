#!/usr/bin/env python3
"""Runs a configuration once without each of its assumptions, on a small
tape, and checks that every one whose absence changes what lumorun writes is
named in the log of that run under -dlog true: as an assumption that is not
in the configuration, or in the run's Error record. An assumption that
changes nothing may go unnamed.

    tests/missing_assumptions_test.py <lumorun> <assumption_lists_dump> <folder> [loans]

<folder> holds config.xml and either generate_tape.py (a bundled example:
the tape of `loans` loans, 300 by default, is generated, or taken from the
suite's prepared examples) or the tape the configuration names. Every run
works in a folder of its own, so the outputs of a run without an assumption
are compared whole with those of the configuration as it is. A run without
an assumption reads the configuration's own text with every element of that
assumption cut out, the rest byte for byte as written. The runs go side by
side, through one lumorun_forks process where $LUMORUN_FORKS names one
(tests/lumo_runs.py)."""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import xml.parsers.expat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

INPUTS = {"config.xml", "log.csv", "stdout.txt"}


def run(lumorun, folder, extra=()):
    """Runs lumorun on config.xml in `folder`; returns the log's text."""
    lumo_runs.run(lumorun, folder, ["config.xml", "log.csv", *extra])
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


def assumption_spans(text):
    """(Code, start, end) of every Assumption element of the document's
    bytes `text`: its bytes from the start tag's "<" to the end tag's ">";
    its Code is the text of its first Code child, as findtext("Code") reads it."""
    parser = xml.parsers.expat.ParserCreate()
    spans = []
    stack = []  # one dict an open element, from the document element down

    def start(tag, _attributes):
        parent = stack[-1] if stack else None
        collects = tag == "Code" and parent is not None and parent["tag"] == "Assumption" and parent["code"] is None
        if collects:
            parent["code"] = []
        stack.append({"tag": tag, "start": parser.CurrentByteIndex, "code": None, "collects": collects})

    def characters(data):
        if stack and stack[-1]["collects"]:
            stack[-2]["code"].append(data)

    def end(tag):
        element = stack.pop()
        if tag == "Assumption":
            closed = text.index(b">", parser.CurrentByteIndex) + 1
            spans.append(("".join(element["code"] or []), element["start"], closed))

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = characters
    parser.Parse(text, True)
    return spans


def without(text, spans, name):
    """The configuration's bytes without any Assumption element of `name`."""
    kept, at = [], 0
    for code, start, end in spans:
        if code == name:
            kept.append(text[at:start])
            at = end
    kept.append(text[at:])
    return b"".join(kept)


def stage(source, inputs, target, config_text):
    """A folder of its own for one run: the inputs linked, the configuration
    written (a text, or the bytes of one)."""
    os.makedirs(target)
    for path in inputs:
        destination = os.path.join(target, path)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        os.link(os.path.join(source, path), destination)
    if isinstance(config_text, bytes):
        with open(os.path.join(target, "config.xml"), "wb") as handle:
            handle.write(config_text)
    else:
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
        if os.path.exists(os.path.join(folder, "generate_tape.py")):
            lumo_runs.example_folder(folder, loans, base)
        else:
            shutil.copytree(folder, base)
        with open(os.path.join(base, "config.xml"), "rb") as handle:
            config = handle.read()
        tree = ET.ElementTree(ET.fromstring(config))
        spans = assumption_spans(config)
        inputs = set()
        for root, _, files in os.walk(base):
            for name in files:
                path = os.path.relpath(os.path.join(root, name), base)
                if path not in INPUTS:
                    inputs.add(path)
        whole = os.path.join(work, "whole")
        stage(base, inputs, whole, config)
        log = run(lumorun, whole)
        if not log.rstrip().endswith(",OK"):
            sys.exit(f"{folder}: the configuration as it is does not run OK:\n{log[-2000:]}")
        expected = outputs(whole, inputs)

        names = assumption_names(tree)
        found = {code for code, _, _ in spans if code}
        if set(names) != found:
            sys.exit(f"{folder}: the Assumption elements read as {sorted(found)} where the document holds"
                     f" {sorted(names)}")

        def check(index_name):
            index, name = index_name
            target = os.path.join(work, f"without-{index}")
            stage(base, inputs, target, without(config, spans, name))
            log = run(lumorun, target, ["-dlog", "true"])
            changed = not log.rstrip().endswith(",OK") or outputs(target, inputs) != expected
            problem = None
            if changed and not named(log, name):
                last = log.rstrip("\n").splitlines()[-1] if log.strip() else "(empty log)"
                problem = f"{name}: its absence changes the outputs, and the log does not name it ({last[:300]})"
            shutil.rmtree(target, ignore_errors=True)
            return problem

        # A few more checks under way than runs, so that a run's folder is
        # ready when another ends.
        with concurrent.futures.ThreadPoolExecutor(lumo_runs.parallel_runs() + 2) as pool:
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
