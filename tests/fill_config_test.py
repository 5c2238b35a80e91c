#!/usr/bin/env python3
"""Checks tests/fixtures/fill_config.py, which the model pages' commands use
to fill a fixture's configuration template: every placeholder takes its
value (a text, a file's text, or the entries that make columns visible), and
a placeholder left without a value, a name the template lacks, a name given
twice or a malformed setting is refused rather than written.

    tests/fill_config_test.py <source folder>"""

import importlib.util
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fill_config_test.py <source folder>")
    script = os.path.join(sys.argv[1], "tests", "fixtures", "fill_config.py")
    spec = importlib.util.spec_from_file_location("fill_config", script)
    fill_config = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(fill_config)
    problems = []

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "piece.xml"), "w", encoding="utf-8") as piece:
            piece.write("<List><Code>lstA</Code></List>")
        template = "<C>@CHUNK@</C>@LIST@<F>@FIELDS@</F><T>@TAPE@</T>"
        filled = ("<C>100</C><List><Code>lstA</Code></List><F><Field><Code>cA</Code><IsVisible>TRUE</IsVisible>"
                  "</Field><Field><Code>cB</Code><IsVisible>TRUE</IsVisible></Field></F><T>a @B@ c</T>")
        accepted = [
            # A value that holds a placeholder's form is written as it is.
            (["CHUNK=100", "LIST=file:piece.xml", "FIELDS=visible:cA,cB", "TAPE=a @B@ c"], filled),
            (["CHUNK=", "LIST=", "FIELDS=visible:", "TAPE=x=y"], "<C></C><F></F><T>x=y</T>"),
        ]
        for arguments, expected in accepted:
            try:
                text = fill_config.fill(template, arguments, folder)
                if text != expected:
                    problems.append(f"{arguments}: wrote {text!r}, not {expected!r}")
            except ValueError as problem:
                problems.append(f"{arguments}: refused ({problem})")

        refused = [
            (["CHUNK=1", "LIST=", "FIELDS="], "no value for TAPE"),
            (["CHUNK=1", "LIST=", "FIELDS=", "TAPE=", "TAPES=t"], "no placeholder for TAPES"),
            (["CHUNK=1", "CHUNK=2", "LIST=", "FIELDS=", "TAPE="], "CHUNK is given twice"),
            (["CHUNK", "LIST=", "FIELDS=", "TAPE="], "not a NAME=value setting: CHUNK"),
            (["chunk=1", "CHUNK=1", "LIST=", "FIELDS=", "TAPE="], "not a NAME=value setting: chunk=1"),
        ]
        for arguments, reason in refused:
            try:
                fill_config.fill(template, arguments, folder)
                problems.append(f"{arguments}: accepted, not refused for {reason}")
            except ValueError as problem:
                if reason not in str(problem):
                    problems.append(f"{arguments}: refused with {problem!r}, not for {reason}")

        # From the command line: the configuration is written only when every
        # placeholder is filled, and a refusal ends with a non-zero status.
        source = os.path.join(folder, "config.xml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(template)
        target = os.path.join(folder, "run.xml")
        run = subprocess.run([sys.executable, script, source, target, "CHUNK=100"], capture_output=True, text=True)
        if run.returncode == 0 or os.path.exists(target) or "no value for FIELDS, LIST, TAPE" not in run.stderr:
            problems.append(f"an unfilled template: status {run.returncode}, {run.stderr.strip()!r}, "
                            f"written {os.path.exists(target)}")
        run = subprocess.run([sys.executable, script, source, target, "CHUNK=100", "LIST=file:piece.xml",
                              "FIELDS=visible:cA,cB", "TAPE=a @B@ c"], capture_output=True, text=True)
        written = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if run.returncode != 0 or written != filled:
            problems.append(f"a filled template: status {run.returncode}, {run.stderr.strip()!r}, wrote {written!r}")

    for problem in problems:
        print(problem)
    if not problems:
        print("fill_config.py fills every placeholder and refuses what it cannot fill")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
