#!/usr/bin/env python3
"""Slips in the files a configuration names for its tables and lists, on the
bundled examples that read them: each slip is read as the text meant (the
run's files are those of the clean run), or named in the debug log with the
table or list, the file and the line and counted on standard error, the
run's files being those of the text the reading takes, or it ends the run
before any loan with an Error that names the file, the line and the cell.
Never other figures with an OK log and nothing said.

- External tables: the German post-code maps (where a trailing blank or
  another letter case of a region read as region 1, and a header line ended
  the run with "invalid stoi argument"), the Australian house index (where
  "Sydney,2020.12,260,79" read 260), the French index and the US tables.
- List files: the Italian lstEmplType (where a name given twice or a
  trailing blank changed the figures, and a missing file ended the run in a
  CALC error naming no file), the German and French lstRegionIndex (the
  regions of the German post-code map and of the French aMVDTableRegion).

    tests/external_file_slips_test.py <source folder> <lumorun>

The examples' tapes come from the suite's prepared examples where there are
some, and the runs go side by side through tests/lumo_runs.py."""

import concurrent.futures
import itertools
import os
import re
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402
from lumo_runs import joined, lines_of, warnings  # noqa: E402

LOANS = "300"
GROUP = "Model/Assumptions/ModelAssumptions/AssumptionGroup"


def each_line(change):
    """An edit of a file that changes each of its lines."""
    return lambda text: joined(change(line) for line in lines_of(text))


def numbered(text, test):
    """The numbers (from 1) of the lines of `text` that `test` holds for."""
    return [n for n, line in enumerate(lines_of(text), 1) if test(line)]


def grouped(place, kind, entries):
    """The finding of config/file_line_findings.h: `entries` are the
    (line, text) of one kind, in order."""
    if len(entries) == 1:
        return f"{place}, line {entries[0][0]}: {entries[0][1]}"
    kinds = {"cells": "cells are not read as written", "lines": "lines do not hold the cells that are read of them",
             "repeats": "lines give a key of a line before them again",
             "items": "lines give the name of an item before them again"}
    named = "; ".join(f"line {line}: {text}" for line, text in entries[:5])
    more = f"; and {len(entries) - 5} more, the last on line {entries[-1][0]}" if len(entries) > 5 else ""
    return f"{place}: {len(entries)} {kinds[kind]}: {named}{more}"


class Case:
    """A slip: `edits` ({file: text -> text}, "config.xml" among them)
    make it. It is read as meant (`findings` and `error` empty: the run's
    files are those of the clean run), or named by `findings(inputs)` (a
    function of the example's clean files, giving the Warning texts), the
    run's files being those of `reads_as` (edits of the clean files), or
    refused with the Error `error`."""

    def __init__(self, example, what, edits, findings=None, reads_as=None, error=""):
        self.example, self.what, self.edits = example, what, edits
        self.findings, self.reads_as, self.error = findings, reads_as or {}, error


def table(example, name, path):
    group = f"Country {example.upper()}, {GROUP}"
    return f"{group}, assumption {name}, file {path}"


def as_list_file(code):
    """Edits that move the items of the List `code` into its list file,
    "<code>.csv" in the example folder."""
    pattern = re.compile(r"<List><Code>" + code + r"</Code><Items>(.*?)</Items></List>", re.S)

    def config(text):
        items = re.findall(r"<Item><Name>([^<]*)</Name><ID>([^<]*)</ID></Item>", pattern.search(text).group(1))
        config.items = items
        text = pattern.sub(f"<List><Code>{code}</Code><Items><ExternalSource><File>{code}.csv</File>"
                           "</ExternalSource></Items></List>", text, count=1)
        if "<LargeAssumptionFilesPath>" not in text:
            text = text.replace("<FilesPath>.</FilesPath>",
                                "<FilesPath>.</FilesPath><LargeAssumptionFilesPath>.</LargeAssumptionFilesPath>", 1)
        return text
    return config


def list_cases(example, code, name, other_id):
    """The slips of a list file on one example: the List `code`, whose item
    `name` loans take."""
    place = f"Country {example.upper()}, Lists/List {code}"
    path = f"./{code}.csv"
    moved = as_list_file(code)

    def items(change=lambda lines: lines):
        def write(_):
            # The items of the List as the configuration gave them, one
            # "name,ID" a line.
            return joined(change([f"{n},{i}" for n, i in moved.items]))
        return write

    def make(change):
        return {"config.xml": moved, f"{code}.csv": items(change)}

    def at(lines, test):
        return next(k for k, line in enumerate(lines) if test(line))

    def blank(lines):
        k = at(lines, lambda line: line.startswith(name + ","))
        lines[k] = f" {name} ,\t{lines[k].split(',')[1]} "
        return lines

    def twice(lines):
        return lines + [f"{name},{other_id}"]

    def again(lines):
        k = at(lines, lambda line: line.startswith(name + ","))
        return lines + [lines[k]]

    def header(lines):
        return ["Name,ID"] + lines

    def line_of(lines, test):
        return at(lines, test) + 1

    return [
        # Against the clean example, whose List holds the items: the figures
        # of the items moved to the file as they were meant.
        Case(example, f"{code}: blanks around a name and an ID", make(blank)),
        Case(example, f"{code}: a name given again with its ID", make(again),
             findings=lambda inputs: [
                 f"{place}, file {path}, line {len(moved.items) + 1}: the item {name} of file {path} line "
                 f"{line_of([f'{n},{i}' for n, i in moved.items], lambda line: line.startswith(name + ','))} is "
                 f"given again, with the same ID {dict(moved.items)[name]}: it is read once"],
             reads_as={"config.xml": moved, f"{code}.csv": items()}),
        Case(example, f"{code}: a name given again with another ID", make(twice),
             error=lambda: f"CONFIG,{place}: two items are named {name}, of ID {dict(moved.items)[name]} (file {path} "
                           f"line {line_of([f'{n},{i}' for n, i in moved.items], lambda l: l.startswith(name + ','))}) "
                           f"and of ID {other_id} (file {path} line {len(moved.items) + 1}): a text of the list would "
                           "read as the later one only; give each item a name of its own"),
        Case(example, f"{code}: a header line", make(header),
             error=lambda: f"CONFIG,{place}, file {path}, line 1: the ID ID is not a whole number: a line of a list "
                           "file is an item's name and its ID, and the file has no header line"),
        Case(example, f"{code}: no file", {"config.xml": moved}, error=lambda: f"Cannot open file {path}"),
    ]


def ger_cases():
    hpi = table("ger", "aMapZipToHPI", "./zip_hpi.csv")
    ppi = table("ger", "aMapZipToPPI", "./zip_ppi.csv")
    wrong_case = each_line(lambda line: line.replace("Rest of West Germany", "Rest of west Germany"))

    def case_findings(inputs):
        lines = numbered(inputs["zip_hpi.csv"], lambda line: line.endswith(",Rest of West Germany"))
        return [grouped(hpi, "cells", [(n, "the value Rest of west Germany names no item of lstRegionIndex: it is "
                                           "read as its first item, Berlin (the item Rest of West Germany differs "
                                           "only in letter case)") for n in lines])]

    def repeat_findings(inputs):
        first = lines_of(inputs["zip_hpi.csv"])[0].split(",")[0]
        last = len(lines_of(inputs["zip_hpi.csv"])) + 1
        return [f"{hpi}, line {last}: the key {first} of line 1 is given again, with another value: the last line "
                "is read"]

    def ppi_findings(inputs):
        lines = numbered(inputs["zip_ppi.csv"], lambda line: line.endswith(",4"))
        return [grouped(ppi, "cells", [(n, "the value 4x is not a whole number: it is read as 4") for n in lines])]

    return [
        Case("ger", "zip_hpi.csv: blanks around every cell",
             {"zip_hpi.csv": each_line(lambda line: " " + line.replace(",", " , ") + " ")}),
        Case("ger", "zip_hpi.csv: a region in another letter case", {"zip_hpi.csv": wrong_case},
             findings=case_findings,
             reads_as={"zip_hpi.csv": each_line(lambda line: line.replace("Rest of West Germany", "Berlin"))}),
        Case("ger", "zip_hpi.csv: a header line", {"zip_hpi.csv": lambda text: "zip,region\n" + text},
             error=lambda: f"CONFIG,{hpi}, line 1: the key zip is not a whole number: aMapZipToHPI reads a whole "
                           "number there, and the file of a table has no header line"),
        Case("ger", "zip_ppi.csv: a header line", {"zip_ppi.csv": lambda text: "zip,ppi\n" + text},
             error=lambda: f"CONFIG,{ppi}, line 1: the key zip is not a whole number: aMapZipToPPI reads a whole "
                           "number there, and the file of a table has no header line"),
        Case("ger", "zip_hpi.csv: a post code given again",
             {"zip_hpi.csv": lambda text: text + lines_of(text)[0].split(",")[0] + ",Berlin\n"},
             findings=repeat_findings,
             reads_as={"zip_hpi.csv": lambda text: joined([lines_of(text)[0].split(",")[0] + ",Berlin"] +
                                                          lines_of(text)[1:])}),
        Case("ger", "zip_ppi.csv: a code that is not wholly a number",
             {"zip_ppi.csv": each_line(lambda line: line + "x" if line.endswith(",4") else line)},
             findings=ppi_findings, reads_as={}),
    ] + list_cases("ger", "lstRegionIndex", "Rest of West Germany", "8")


def index_cases(example, name, file):
    """The slips of a Map2D index file of key,key,value lines."""
    place = table(example, name, "./" + file)

    def comma(line):
        key1, key2, value = line.split(",")
        return f"{key1},{key2},{value.replace('.', ',')}"

    def comma_findings(inputs):
        lines = numbered(inputs[file], lambda line: "." in line.split(",")[2])
        return [grouped(place, "lines", [(n, "the line has 4 cells, and a line of a Map2D is key 1,key 2,value: "
                                             f"{lines_of(inputs[file])[n - 1].split(',')[2].split('.')[1]} is ignored")
                                         for n in lines])]

    def percent_findings(inputs):
        return [grouped(place, "cells", [(n, f"the value {line.split(',')[2]}% is not wholly a number: it is read as "
                                             f"{number_text(line.split(',')[2])}")
                                         for n, line in enumerate(lines_of(inputs[file]), 1)])]

    def repeat_findings(inputs):
        first = lines_of(inputs[file])[0].split(",")
        return [f"{place}, line {len(lines_of(inputs[file])) + 1}: the keys {first[0]},{first[1]} of line 1 are "
                "given again, with another value: the last line is read"]

    def repeated(text):
        first = lines_of(text)[0].split(",")
        return text + f"{first[0]},{first[1]},{float(first[2]) * 2}\n"

    def doubled_first(text):
        lines = lines_of(text)
        first = lines[0].split(",")
        return joined([f"{first[0]},{first[1]},{float(first[2]) * 2}"] + lines[1:])

    return [
        Case(example, f"{file}: blanks around every cell",
             {file: each_line(lambda line: "\t" + line.replace(",", " , ") + " ")}),
        Case(example, f"{file}: decimal commas", {file: each_line(comma)}, findings=comma_findings,
             reads_as={file: each_line(lambda line: comma(line).rsplit(",", 1)[0] if "." in line.split(",")[2]
                                       else line)}),
        Case(example, f"{file}: values with a percent sign", {file: each_line(lambda line: line + "%")},
             findings=percent_findings, reads_as={}),
        Case(example, f"{file}: a line given again with another value", {file: repeated},
             findings=repeat_findings, reads_as={file: doubled_first}),
    ]


def number_text(text):
    """The shortest text that reads back as the number `text` (as the run
    prints it: "100" for 100.0)."""
    try:
        value = float(text)
    except ValueError:
        return "0"
    return str(int(value)) if value == int(value) else repr(value)


def us_cases():
    rtt = "tables/aRttIndex.csv"
    haircut = table("us", "aMapOrigIssuerReservesHaircut", "tables/aMapOrigIssuerReservesHaircut.csv")
    cbsa = table("us", "aMapZipToCBSA", "tables/aMapZipToCBSA.csv")

    def bare(line):
        return line[1:-1]

    def bare_findings(inputs):
        place = table("us", "aRttIndex", rtt)
        return [grouped(place, "cells", [
            (n, f"the value {bare(line)} is read as {number_text(bare(line)[1:-1])}: a number of a matrix file "
                "stands between two characters, which are dropped, as in [0.25]")
            for n, line in enumerate(lines_of(inputs[rtt]), 1)])]

    def cbsa_findings(inputs):
        return [grouped(cbsa, "cells", [(n, f"the value {line.split(',')[1]}x is not a whole number: it is read as "
                                            f"{line.split(',')[1]}")
                                        for n, line in enumerate(lines_of(inputs["tables/aMapZipToCBSA.csv"]), 1)])]

    return [
        Case("us", "aRttIndex.csv: blanks around every cell", {rtt: each_line(lambda line: "  " + line + " ")}),
        Case("us", "aRttIndex.csv: numbers without their brackets", {rtt: each_line(bare)}, findings=bare_findings,
             reads_as={rtt: each_line(lambda line: "[" + bare(line)[1:-1] + "]")}),
        Case("us", "aMapOrigIssuerReservesHaircut.csv: a header line",
             {"tables/aMapOrigIssuerReservesHaircut.csv": lambda text: "grade,haircut\n" + text},
             error=lambda: f"CONFIG,{haircut}, line 1: the key grade is not a whole number: "
                           "aMapOrigIssuerReservesHaircut reads a whole number there, and the file of a table has no "
                           "header line"),
        Case("us", "aMapZipToCBSA.csv: codes that are not wholly numbers",
             {"tables/aMapZipToCBSA.csv": each_line(lambda line: line + "x")}, findings=cbsa_findings, reads_as={}),
    ]


def cases():
    return (ger_cases() + index_cases("aus", "aIndexTableAustraliaH", "index_house.csv") +
            index_cases("fra", "aIndexTable", "index_regions.csv") + us_cases() +
            list_cases("ita", "lstEmplType", "SELFEMPLOYED", "4") +
            list_cases("fra", "lstRegionIndex", "Provence", "9"))


class Examples:
    """The examples' folders, each copied once with its tape, and the run of
    each clean example."""

    def __init__(self, source, scratch):
        self.source, self.scratch, self.count = source, scratch, itertools.count(1)
        self.clean, self.lock = {}, threading.Lock()

    def clean_run(self, lumorun, example):
        """run_with_files of the example as it is, with the debug log: one run
        for every case whose text meant is the clean example."""
        with self.lock:
            run = self.clean.get(example)
            mine = run is None
            if mine:
                run = self.clean[example] = concurrent.futures.Future()
        if mine:
            try:
                run.set_result(lumo_runs.run_with_files(lumorun, self.folder(example, {})[0], True))
            except BaseException as error:  # noqa: B902 - handed to the waiting cases
                run.set_exception(error)
        return run.result()

    def folder(self, example, edits):
        """A copy of the example with `edits` made, and its clean inputs."""
        target = os.path.join(self.scratch, f"{example}-{next(self.count)}")
        lumo_runs.example_folder(os.path.join(self.source, "examples", example), LOANS, target)
        inputs = {}
        for name, edit in edits.items():
            path = os.path.join(target, name)
            text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            inputs[name] = text
            with open(path, "w", encoding="utf-8", newline="") as handle:
                handle.write(edit(text))
        return target, inputs


def without_lists(files):
    """The files with the Lists of a deal result XML left out."""
    return {name: re.sub(rb"<Lists>.*?</Lists>", b"", text, flags=re.S) if name.endswith(".xml") else text
            for name, text in files.items()}


def check(lumorun, examples, case):
    """The problems of one case."""
    problems = []
    folder, inputs = examples.folder(case.example, case.edits)
    code, streams, log, written = lumo_runs.run_with_files(lumorun, folder, True)
    if case.error:
        expected = "Error," + case.error()
        if not log or log[-1] != expected:
            problems.append(f"ends with {log[-1] if log else 'no log'!r}, not {expected!r}")
        if any(name.startswith("Result") or name.endswith(".xml") for name in written):
            problems.append(f"writes {sorted(written)}")
        return problems
    if not log or not (log[-1] == "OK" or log[-1].endswith(",OK")):
        return [f"does not end OK: {log[-1] if log else 'no log'}"]
    # The run of the text meant is the clean example's; that of the text
    # read, the example with the edits that write it.
    if case.findings:
        reference, _ = examples.folder(case.example, case.reads_as)
        _, _, reference_log, reference_written = lumo_runs.run_with_files(lumorun, reference, True)
    else:
        _, _, reference_log, reference_written = examples.clean_run(lumorun, case.example)
    if "config.xml" in case.edits and "config.xml" not in (case.reads_as if case.findings else {}):
        # The deal result XML copies the Lists as the configuration writes
        # them: its figures are compared.
        written, reference_written = without_lists(written), without_lists(reference_written)
    if written != reference_written:
        differing = sorted(name for name in set(written) | set(reference_written)
                           if written.get(name) != reference_written.get(name))
        problems.append(f"its files differ from those of the text {'read' if case.findings else 'meant'}: {differing}")
    added = list(warnings(log))
    for text in warnings(reference_log):
        if text in added:
            added.remove(text)
    expected = case.findings(inputs) if case.findings else []
    if added != expected:
        problems.append(f"its debug log adds {added}, not {expected}")
    # Without the debug log, standard error counts what it names.
    plain, _ = examples.folder(case.example, case.edits)
    _, plain_streams, _, plain_written = lumo_runs.run_with_files(lumorun, plain, False)
    if "config.xml" in case.edits and "config.xml" not in (case.reads_as if case.findings else {}):
        plain_written = without_lists(plain_written)
    if plain_written != written:
        problems.append("the run without the debug log writes other files")
    if expected:
        counted = (f"1 value in config.xml is not read as written: run with -dlog true to list it" if len(expected) == 1
                   else f"{len(expected)} values in config.xml are not read as written: run with -dlog true to list "
                        "them")
        if counted not in plain_streams.splitlines():
            problems.append(f"standard error does not say {counted!r}: {plain_streams!r}")
    return problems


def main():
    source, lumorun = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        examples = Examples(source, scratch)
        return lumo_runs.check_cases(cases(), lambda case: check(lumorun, examples, case))


if __name__ == "__main__":
    sys.exit(main())
