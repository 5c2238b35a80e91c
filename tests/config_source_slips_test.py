#!/usr/bin/env python3
"""Slips in where a run takes its loans, lists, override files, tables and
cached tables from, on the bundled examples: each slip is read as the text
meant (the run's files are those of the clean run), or named in the debug
log with its place and what the run takes instead and counted on standard
error, the run's files being those of the text the reading takes, or it
ends the run before any loan with an Error that names it. Never other
figures with an OK log and nothing said.

- The loan selection: a Country passed over whose AuditMode selected a
  loan (it ran that loan alone), LoansSelected texts that are not a line
  number (line 5 and #5 ran every loan, 2,50 ran line 2).
- Lists: an ExternalSource without File or an empty list file (an empty
  list), an empty ID (ID 0, named nowhere), an item given twice (the US
  months shifted the index tables), a list the model reads misspelt in
  Lists (the UK concentration hit lost), a LIST field without ListCode
  (every code 0), a LIST value by omission that names no item (the first
  item).
- Override files: OverriddenFields without the DataFile's file (the columns
  locked, nothing said), a Field whose Code is commented out (the later
  fields took other columns), a file separated by semicolons (nothing
  overridden).
- Tables: a map key that is not wholly a whole number (the US 200,702 read
  200), an ExternalSource without File or with an empty one (an empty
  table).
- Scenarios and data files: a StressScenario without Run, a Value of 2.5 or
  2nd, a run without DataFiles.
- The large-assumption cache: read after its table's file changed, its File
  renamed, its CellDatatype changed, or two of its files swapped.

    tests/config_source_slips_test.py <source folder> <lumorun>

The examples' tapes come from the suite's prepared examples where there are
some, and the runs go side by side through tests/lumo_runs.py."""

import concurrent.futures
import itertools
import os
import re
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402
from lumo_runs import chain, joined, lines_of, warnings  # noqa: E402

LOANS = "300"
GROUP = "Model/Assumptions/ModelAssumptions/AssumptionGroup"
# An edit that removes a file.
REMOVE = object()


class Case:
    """A slip: `edits` ({file: text -> text, or REMOVE}, "config.xml" among
    them) make it. It is read as meant (no `values`, `names` nor `error`:
    the run's files are those of the clean run), or named by the Warning
    texts `values` (counted as values not read as written) and `names`
    (counted as names that take no effect), the run's files being those of
    the edits `reads_as` (None: not compared), or refused with the Error
    `error`. `before`: runs of edits made before the slip's, each ending OK
    (a cache the slip then reads). `reads`: the Warning texts of what the
    loans then read (not counted with the configuration's names)."""

    def __init__(self, example, what, edits, values=(), names=(), reads_as=None, error="", before=(),
                 compare=True, reads=()):
        self.example, self.what, self.edits = example, what, edits
        self.values, self.names, self.error, self.before = list(values), list(names), error, list(before)
        self.reads = list(reads)
        self.reads_as = reads_as if reads_as is not None else ({} if compare else None)


def sub(pattern, replacement, count=1):
    """An edit that replaces the first `count` matches of `pattern`, which
    must match."""
    def edit(text):
        edited, made = re.subn(pattern, replacement, text, count=count, flags=re.S)
        if made == 0:
            raise AssertionError(f"no match for {pattern!r}")
        return edited
    return edit


def country(example):
    return "Country " + {"edw": "FRE"}.get(example, example.upper())


def audit(selected):
    return sub(r"<FilesPath>\.</FilesPath>",
               f"<FilesPath>.</FilesPath><AuditMode><LoansSelected>{selected}</LoansSelected></AuditMode>")


def selection_cases(example, other_code, tape):
    place = f"{country(example)}, RunOptions/AuditMode: "
    return [
        # A Country of another model before the one that runs selects no
        # scenario: its AuditMode changes nothing.
        Case(example, "a Country passed over selects line 5",
             {"config.xml": sub(r"<Country>", f"<Country><Code>{other_code}</Code><RunOptions><StressScenarios>"
                                              "<StressScenario><Code>AAA</Code><Value>1</Value><Run>FALSE</Run>"
                                              "</StressScenario></StressScenarios><AuditMode><LoansSelected>5"
                                              "</LoansSelected></AuditMode></RunOptions></Country><Country>")}),
        Case(example, "line 5 written with blanks and a plus sign", {"config.xml": audit(" +05 ")},
             reads_as={"config.xml": audit("5")}),
        Case(example, "LoansSelected line 5", {"config.xml": audit("line 5")},
             error=f"CONFIG,{place}<LoansSelected>line 5</LoansSelected> is neither ALL nor a tape line number: the "
                   "run cannot tell which loans to run; write ALL to run every loan, or the number (from 1) of the "
                   "tape line to run"),
        Case(example, "LoansSelected #5", {"config.xml": audit("#5")},
             error=f"CONFIG,{place}<LoansSelected>#5</LoansSelected> is neither ALL nor a tape line number: the "
                   "run cannot tell which loans to run; write ALL to run every loan, or the number (from 1) of the "
                   "tape line to run"),
        Case(example, "LoansSelected -5", {"config.xml": audit("-5")},
             values=[f"{place}<LoansSelected>-5</LoansSelected> names no tape line (they are counted from 1): "
                     "every loan runs"]),
        Case(example, "LoansSelected 2,50", {"config.xml": audit("2,50")},
             values=[f"{place}<LoansSelected>2,50</LoansSelected> is not a whole number: it is read as 2: only tape "
                     "line 2 runs"],
             reads_as={"config.xml": audit("2")}),
        Case(example, "LoansSelected All", {"config.xml": audit("All")},
             values=[f"{place}<LoansSelected>All</LoansSelected> is read as ALL, which it differs from only in "
                     "letter case: every loan runs"]),
        Case(example, "LoansSelected beyond the tape", {"config.xml": audit("400")},
             values=[f"RunOptions/AuditMode: <LoansSelected>400</LoansSelected> names no line of ./{tape}, which "
                     f"has {LOANS} lines: every loan of it runs"]),
        Case(example, "LoansSelected a blank line",
             {"config.xml": audit("3"), tape: lambda text: joined(lines_of(text)[:2] + [""] + lines_of(text)[3:])},
             values=[f"RunOptions/AuditMode: <LoansSelected>3</LoansSelected> names line 3 of ./{tape}, which is "
                     "blank: no loan of it runs"],
             compare=False),
    ]


def scenario_cases(example, code, value, other_value_text):
    place = f"{country(example)}, RunOptions/StressScenarios/StressScenario {code}"
    scenario = f"<StressScenario><Code>{code}</Code><Value>{value}</Value><Run>TRUE</Run></StressScenario>"
    return [
        Case(example, f"scenario {code} without Run",
             {"config.xml": sub(re.escape(scenario), scenario.replace("<Run>TRUE</Run>", ""))},
             names=[f"{place}: it has no Run: it is read as FALSE, the scenario does not run"],
             reads_as={"config.xml": sub(re.escape(scenario), scenario.replace("TRUE", "FALSE"))}),
        Case(example, f"scenario {code} of Value {other_value_text}",
             {"config.xml": sub(re.escape(scenario), scenario.replace(f"<Value>{value}<",
                                                                       f"<Value>{other_value_text}<"))},
             values=[f"{place}: <Value>{other_value_text}</Value> is not a whole number: it is read as {value}"]),
    ]


def data_file_cases():
    found = []
    for example in ("uk", "ned"):
        place = country(example)
        found += [
            Case(example, "no DataFiles", {"config.xml": sub(r"<DataFiles>.*?</DataFiles>", "")},
                 error=f"CONFIG,{place}, RunOptions: it has no DataFiles: the run would read no loan and write no "
                       "result file; give a DataFile for each tape"),
            Case(example, "an empty DataFiles", {"config.xml": sub(r"<DataFiles>.*?</DataFiles>", "<DataFiles/>")},
                 error=f"CONFIG,{place}, RunOptions/DataFiles: it holds no DataFile: the run would read no loan and "
                       "write no result file; give a DataFile for each tape"),
        ]
    return found


def list_element(code):
    return r"<List><Code>" + code + r"</Code><Items>(.*?)</Items></List>"


def items_of(text, code):
    return re.findall(r"<Item><Name>([^<]*)</Name><ID>([^<]*)</ID></Item>", re.search(list_element(code), text,
                                                                                     re.S).group(1))


def to_file(code, source="<ExternalSource><File>x.csv</File></ExternalSource>"):
    """The config edit that moves the items of the List `code` to its file,
    the ExternalSource written `source`."""
    def config(text):
        text = re.sub(list_element(code), f"<List><Code>{code}</Code><Items>{source}</Items></List>", text,
                      count=1, flags=re.S)
        if "<LargeAssumptionFilesPath>" not in text:
            text = text.replace("<FilesPath>.</FilesPath>",
                                "<FilesPath>.</FilesPath><LargeAssumptionFilesPath>.</LargeAssumptionFilesPath>", 1)
        return text
    return config


def list_cases(example, code):
    place = f"{country(example)}, Lists/List {code}"
    clean = {}

    def items(change=lambda lines: lines):
        return lambda _: joined(change([f"{name},{id}" for name, id in clean["items"]]))

    def remember(text):
        clean["items"] = items_of(text, code)
        return text
    return [
        Case(example, f"{code} in a file, its ExternalSource without File",
             {"config.xml": chain(remember, to_file(code, "<ExternalSource/>")), f"{code}.csv": items()},
             error=f"CONFIG,{place}/Items/ExternalSource: it has no File: no list file is read for it, and the list "
                   f"would lack the items of {code}.csv; give it a File (the file of a list is named after its Code, "
                   "whatever the File says)"),
        Case(example, f"{code} in an empty file",
             {"config.xml": chain(remember, to_file(code)), f"{code}.csv": lambda _: "\n \n"},
             error=f"CONFIG,{place}, file ./{code}.csv: the file holds no item: the list would lack the items of "
                   "its ExternalSource; a list file holds one item a line, its name and its ID"),
        # The items in the file, as meant: the clean run's figures.
        Case(example, f"{code} in a file", {"config.xml": chain(remember, to_file(code)), f"{code}.csv": items()}),
    ]


def item_cases(example, code, name, id):
    place = f"{country(example)}, Lists/List {code}/Items/Item {name}"
    item = f"<Item><Name>{name}</Name><ID>{id}</ID></Item>"
    return [
        Case(example, f"{code}: the item {name} given twice",
             {"config.xml": sub(re.escape(item), item + item)},
             values=[f"{place}: the item {name} is given again, with the same ID {id}: it is read once, where it "
                     "first stands"]),
    ]


def empty_id_case(example, code, name, id):
    item = f"<Item><Name>{name}</Name><ID>{id}</ID></Item>"
    return Case(example, f"{code}: the item {name} with an empty ID",
                {"config.xml": sub(re.escape(item), item.replace(f"<ID>{id}</ID>", "<ID></ID>"))},
                values=[f"{country(example)}, Lists/List {code}/Items/Item {name}: its ID is empty: it is read as 0"],
                reads_as={"config.xml": sub(re.escape(item), item.replace(f"<ID>{id}</ID>", "<ID>0</ID>"))})


def misspelt_list_case(example, code):
    return Case(example, f"{code} misspelt in Lists",
                {"config.xml": sub(r"<Code>" + code + r"</Code><Items>", f"<Code>{code}s</Code><Items>")},
                names=[f"{country(example)}, Lists: no List has the Code {code}, which a step of the model reads: "
                       "the step goes on without the list"],
                compare=False)


def list_field_case(example, field, list_code, reads=()):
    return Case(example, f"the LIST field {field} without ListCode",
                {"config.xml": sub(r"(<Field><Code>" + field + r"</Code><Datatype>LIST</Datatype>)<ListCode>" +
                                   list_code + r"</ListCode>", r"\1")},
                names=[f"{country(example)}, RezaDedi/FieldsAndBaseValidation/Field {field}: the LIST field has no "
                       "ListCode: the column reads its texts as value codes, a text that is no number as 0"],
                compare=False, reads=reads)


def omission_cases(example, field, list_code, item, first, item_id):
    """A value by omission of the LIST column `field`: `item` (not the first
    item, written in capitals) in small letters, and as its ID."""
    def by_omission(value):
        return sub(r"<Reports>", f"<ValuesByOmission><ValueByOmission><Code>{field}</Code><Value>{value}</Value>"
                                 "</ValueByOmission></ValuesByOmission><Reports>")
    place = f"{country(example)}, Model/ValuesByOmission, Code {field}"
    return [
        Case(example, f"{field}: a value by omission in small letters", {"config.xml": by_omission(item.lower())},
             values=[f"{place}: <Value>{item.lower()}</Value> names no item of {list_code}: it is read as its first "
                     f"item, {first} (the item {item} differs only in letter case), in each empty cell of the LIST "
                     "column"],
             reads_as={"config.xml": by_omission(first)}),
        Case(example, f"{field}: a value by omission as an ID", {"config.xml": by_omission(item_id)},
             values=[f"{place}: <Value>{item_id}</Value> names no item of {list_code}: it is read as its first "
                     f"item, {first} ({item_id} is the ID of the item {item}: a value by omission names its item), "
                     "in each empty cell of the LIST column"],
             reads_as={"config.xml": by_omission(first)}),
        Case(example, f"{field}: a value by omission", {"config.xml": by_omission(" " + item + " ")},
             reads_as={"config.xml": by_omission(item)}),
    ]


def override_cases():
    bel_place = "Country BEL, RunOptions/DataFiles: DataFile 1 (FileNameInput ./Pool_BelgianExample.csv)"
    fields = ["cPropValueLatestAdj", "cOLTV", "cCLTV", "cCLTVIndexed", "cEffectiveLoanIR", "cLoanEADOnNHG",
              "cTotalConstructionDepositBorr", "cBorrBKRHit", "cSustitutionHit", "cPriorChargeIR", "cOTMNotCapped"]
    dropped = fields.index("cPriorChargeIR")

    def without_field(line):
        cells = line.split(",")
        return ",".join(cells[:dropped + 1] + cells[dropped + 2:]) if len(cells) > dropped + 1 else line

    def irl(fields_xml, file_text=None):
        edits = {"config.xml": chain(
            sub(r"</DataFile>", "<FileNameCalculatedOverride>over.csv</FileNameCalculatedOverride></DataFile>"),
            sub(r"<Reports>", f"<OverriddenFields><CalculatedFields>{fields_xml}</CalculatedFields>"
                              "</OverriddenFields><Reports>"))}
        if file_text:
            edits["over.csv"] = file_text
        return edits

    def irl_file(cells, separator=","):
        return lambda _: "".join(f"k{n}{separator}{cells}\n" for n in range(1, int(LOANS) + 1))

    irl_without_file = {"config.xml": sub(r"<Reports>", "<OverriddenFields><CalculatedFields><Field><Code>cDTIBorr"
                                                        "</Code></Field><Field><Code>cOLTV</Code></Field>"
                                                        "</CalculatedFields></OverriddenFields><Reports>")}
    return [
        # The loans read the overridden columns locked at their start
        # values, as past the end of an override file: the Belgian ones no
        # step writes, as without OverriddenFields.
        Case("bel", "the calculated override file left out",
             {"config.xml": sub(r"<FileNameCalculatedOverride>[^<]*</FileNameCalculatedOverride>", "")},
             names=[f"{bel_place} has no FileNameCalculatedOverride, but Model/OverriddenFields/CalculatedFields "
                    "names cPropValueLatestAdj, cOLTV, cCLTV and 8 more: its loans read those columns locked at their "
                    "start values, not as the model works them out, as a loan past the end of an override file "
                    "does"],
             reads_as={"config.xml": chain(sub(r"<FileNameCalculatedOverride>[^<]*</FileNameCalculatedOverride>", ""),
                                           sub(r"<OverriddenFields>.*?</OverriddenFields>", ""))}),
        Case("irl", "OverriddenFields without an override file", irl_without_file,
             names=["Country IRL, RunOptions/DataFiles: DataFile 1 (FileNameInput ./Pool_IrishExample.csv) has no "
                    "FileNameCalculatedOverride, but Model/OverriddenFields/CalculatedFields names cDTIBorr, cOLTV: its "
                    "loans read those columns locked at their start values, not as the model works them out, as a loan "
                    "past the end of an override file does"],
             reads_as=irl("<Field><Code>cDTIBorr</Code></Field><Field><Code>cOLTV</Code></Field>", lambda _: "")),
        Case("bel", "a field's Code commented out",
             {"config.xml": sub(r"<Field><Code>cPriorChargeIR</Code></Field>",
                                "<Field><!-- <Code>cPriorChargeIR</Code> --></Field>")},
             names=["Country BEL, Model/OverriddenFields/CalculatedFields/Field: the field has no Code: its field of "
                    "the calculated override file is skipped, and the later fields keep their places"],
             reads_as={"config.xml": sub(r"<Field><Code>cPriorChargeIR</Code></Field>", ""),
                       "Override_BelgianExample.csv": lambda text: joined(without_field(line)
                                                                          for line in lines_of(text))}),
        Case("irl", "a field's Code commented out",
             irl("<Field><!-- <Code>cDTIBorr</Code> --></Field><Field><Code>cOLTV</Code></Field>",
                 irl_file("0.11,0.5")),
             names=["Country IRL, Model/OverriddenFields/CalculatedFields/Field: the field has no Code: its field of "
                    "the calculated override file is skipped, and the later fields keep their places"],
             reads_as=irl("<Field><Code>cOLTV</Code></Field>", irl_file("0.5"))),
        Case("bel", "an override file separated by semicolons",
             {"Override_BelgianExample.csv": lambda text: text.replace(",", ";")},
             error="Calculated override file ./Override_BelgianExample.csv: no line of it holds a comma, so each is "
                   "one field, the key, and the file would override nothing (are its fields separated by semicolons "
                   "or tabs?); the fields of an override file are separated by commas, the key first"),
        Case("irl", "an override file separated by semicolons",
             irl("<Field><Code>cDTIBorr</Code></Field><Field><Code>cOLTV</Code></Field>", irl_file("0.11;0.5", ";")),
             error="Calculated override file ./over.csv: no line of it holds a comma, so each is one field, the key, "
                   "and the file would override nothing (are its fields separated by semicolons or tabs?); the "
                   "fields of an override file are separated by commas, the key first"),
        # The same file with its fields quoted and blanks around them.
        Case("irl", "an override file of quoted fields",
             irl("<Field><Code>cDTIBorr</Code></Field><Field><Code>cOLTV</Code></Field>",
                 lambda _: "".join(f"\"k{n}\",\"0.11\",\"0.5\"\n" for n in range(1, int(LOANS) + 1))),
             reads_as=irl("<Field><Code>cDTIBorr</Code></Field><Field><Code>cOLTV</Code></Field>",
                          irl_file("0.11,0.5"))),
    ]


def table_cases():
    us = f"Country US, {GROUP}, assumption "
    ger = f"Country GER, {GROUP}, assumption "
    key = "<KeyValue><Key1>12</Key1><Value>AA</Value></KeyValue>"

    def ger_inline(change=lambda key: key):
        """aMapZipToState given by KeyValues, the lines of its file."""
        def config(text):
            lines = lines_of(open(os.path.join(config.folder, "zip_state.csv"), encoding="utf-8").read())
            pairs = "".join(f"<KeyValue><Key1>{change(line.split(',')[0])}</Key1><Value>{line.split(',')[1]}</Value>"
                            "</KeyValue>" for line in lines)
            return sub(r"<ExternalSource><File>zip_state\.csv</File></ExternalSource>", pairs)(text)
        return config

    first_zip = "01067"
    return [
        Case("us", "an issuer code with a digit group", {"config.xml": sub(re.escape(key), key.replace(
            "<Key1>12<", "<Key1>12,702<"))},
             values=[f"{us}aMapOrigIssuerQuality: <Key1>12,702</Key1> is not a whole number: it is read as 12"]),
        Case("ger", "aMapZipToState given by KeyValues", {"config.xml": ger_inline()}),
        Case("ger", "a post code of aMapZipToState with a decimal comma",
             {"config.xml": ger_inline(lambda zip: zip + ",0" if zip == first_zip else zip)},
             values=[f"{ger}aMapZipToState: <Key1>{first_zip},0</Key1> is not a whole number: it is read as "
                     f"{int(first_zip)}"],
             reads_as={"config.xml": ger_inline()}),
        Case("us", "aRttIndex with an ExternalSource without File",
             {"config.xml": sub(r"<ExternalSource><File>aRttIndex\.csv</File></ExternalSource>",
                                "<ExternalSource></ExternalSource>")},
             error=f"CONFIG,{us}aRttIndex: its ExternalSource names no File: no file is read, and aRttIndex would "
                   "be an empty table; give the name of its file in File"),
        Case("ger", "aMapZipToHPI with an empty File",
             {"config.xml": sub(r"<File>zip_hpi\.csv</File>", "<File/>")},
             error=f"CONFIG,{ger}aMapZipToHPI: its ExternalSource names no File: no file is read, and aMapZipToHPI "
                   "would be an empty table; give the name of its file in File"),
        Case("us", "aRttIndex of an empty file", {"tables/aRttIndex.csv": lambda _: ""},
             error=f"CONFIG,{us}aRttIndex, file tables/aRttIndex.csv: the file holds no line of the table: aRttIndex "
                   "would be empty; a file of a table holds one row a line"),
        Case("ger", "zip_ppi.csv of blank lines", {"zip_ppi.csv": lambda _: "\n\n"},
             error=f"CONFIG,{ger}aMapZipToPPI, file ./zip_ppi.csv: the file holds no line of the table: aMapZipToPPI "
                   "would be empty; a file of a table holds one row a line"),
    ]


def cache_switches(serialize, use):
    """The switches of the large-assumption cache, set in General."""
    def edit(text):
        text = re.sub(r"<(SerializeLargeAssumptionsData|UseBinaryLargeAssumptionsData)>[^<]*</\1>", "", text)
        return sub(r"<General>", f"<General><SerializeLargeAssumptionsData>{serialize}</SerializeLargeAssumptionsData>"
                                 f"<UseBinaryLargeAssumptionsData>{use}</UseBinaryLargeAssumptionsData>")(text)
    return edit


WRITE_AGAIN = (": write the cache again (General/SerializeLargeAssumptionsData TRUE), or read the file "
               "(UseBinaryLargeAssumptionsData FALSE)")


def cache_cases():
    write = [{"config.xml": cache_switches("TRUE", "FALSE")}]
    read = cache_switches("FALSE", "TRUE")

    def us_cache(what):
        return f"Cannot read the large assumption cache file tables/{what}.dat: "

    def changed_digit(text):
        # One figure of the file changed, its size kept.
        return text.replace("1", "2", 1)

    def swapped(a, b):
        def edit(folder):
            pa, pb = os.path.join(folder, a), os.path.join(folder, b)
            os.rename(pa, pa + ".x")
            os.rename(pb, pa)
            os.rename(pa + ".x", pb)
        return edit

    us_rtt = "tables/aRttIndex.csv"
    added = "99999,Berlin\n"
    return [
        Case("us", "the cache read", {"config.xml": read}, before=write),
        Case("us", "the cache read after its files were touched",
             {"config.xml": read, "tables/aRttIndex.csv": lambda text: text}, before=write),
        Case("ger", "the cache read", {"config.xml": read}, before=write),
        Case("us", "the cache read after its table's file changed", {"config.xml": read, us_rtt: changed_digit},
             before=write,
             error=lambda inputs: us_cache("aRttIndex") + f"it was written from {us_rtt}, which holds other bytes now "
                                                          f"(of the same number, {len(inputs[us_rtt])})" + WRITE_AGAIN),
        Case("ger", "the cache read after a line was added to its table's file",
             {"config.xml": read, "zip_hpi.csv": lambda text: text + added}, before=write,
             error=lambda inputs: "Cannot read the large assumption cache file ./aMapZipToHPI.dat: it was written "
                                  f"from ./zip_hpi.csv when the file held {len(inputs['zip_hpi.csv'])} bytes, and it "
                                  f"holds {len(inputs['zip_hpi.csv']) + len(added)} now" + WRITE_AGAIN),
        Case("us", "the cache read with another File",
             {"config.xml": chain(read, sub(r"<File>aUfa_zip\.csv</File>", "<File>aUfa_state.csv</File>"))},
             before=write,
             error=us_cache("aUfa_zip") + "it was written from the file aUfa_zip.csv, and the configuration names "
                                          "aUfa_state.csv" + WRITE_AGAIN),
        Case("us", "the cache read with another CellDatatype",
             {"config.xml": chain(read, sub(r"(<Code>aMapZipToCBSA</Code><Datatype>MAP1D</Datatype><Map1D>"
                                            r"<CellDatatype>)INTEGER<", r"\1DECIMAL<"))},
             before=write,
             error=us_cache("aMapZipToCBSA") + "it was written with the CellDatatype INTEGER, and the configuration "
                                               "gives DECIMAL" + WRITE_AGAIN),
        Case("ger", "the cache read with another File",
             {"config.xml": chain(read, sub(r"<File>zip_state\.csv</File>", "<File>zip_ppi.csv</File>"))},
             before=write,
             error="Cannot read the large assumption cache file ./aMapZipToState.dat: it was written from the file "
                   "zip_state.csv, and the configuration names zip_ppi.csv" + WRITE_AGAIN),
        Case("ger", "the cache read with another CellDatatype",
             {"config.xml": chain(read, sub(r"(<Code>aMapZipToPPI</Code><Datatype>MAP1D</Datatype><Map1D>"
                                            r"<CellDatatype>)INTEGER<", r"\1DECIMAL<"))},
             before=write,
             error="Cannot read the large assumption cache file ./aMapZipToPPI.dat: it was written with the "
                   "CellDatatype INTEGER, and the configuration gives DECIMAL" + WRITE_AGAIN),
        Case("us", "the cache read with two of its files swapped",
             {"config.xml": read, swapped("tables/aMapZipToCBSA.dat", "tables/aMapZipToGeo.dat"): None},
             before=write,
             error=us_cache("aMapZipToCBSA") + "it holds the table aMapZipToGeo, not aMapZipToCBSA: it is the cache "
                                               "file of another table" + WRITE_AGAIN),
        Case("ger", "the cache read with two of its files swapped",
             {"config.xml": read, swapped("aMapZipToHPI.dat", "aMapZipToPPI.dat"): None}, before=write,
             error="Cannot read the large assumption cache file ./aMapZipToHPI.dat: it holds the table aMapZipToPPI, "
                   "not aMapZipToHPI: it is the cache file of another table" + WRITE_AGAIN),
    ]


def cases():
    found = (selection_cases("uk", "NED", "Pool_UKExample.csv") + selection_cases("esp", "UK", "Pool_SpanishExample.csv") +
             scenario_cases("uk", "AA", 2, "2.5") + scenario_cases("irl", "BBB", 2, "2nd") + data_file_cases() +
             list_cases("uk", "lstTypeOfCollateral") + list_cases("esp", "lstMIRating") +
             list_cases("edw", "lstStressScenariosComplete") + list_cases("bra", "lstState") +
             item_cases("us", "lstIndexMonths", "200003", "3") + item_cases("uk", "lstTypeOfCollateral", "Sub-prime", "2") +
             [empty_id_case("uk", "lstTypeOfCollateral", "Sub-prime", "2"), empty_id_case("zaf", "lstYesNo", "No", "2"),
              misspelt_list_case("uk", "lstRegionPopulation"), misspelt_list_case("us", "lstMersID"),
              # Every employment text reads as the code 0, which no Cell of
              # the employment table gives: each loan is named.
              list_field_case("zaf", "borrEmplType", "lstEmployment",
                              reads=["IDX1 0 of aEmploymentTypeHit is a slot no Cell gives; the loan's IDX1 is its "
                                     "value code of borrEmplType (4 self-employed for the composition hit), and the "
                                     f"loan's code is 0: the slot reads 0: tape rows 1, 2, 3, 4, 5 and {int(LOANS) - 5} "
                                     "more"]),
              # The same in the UK: the loans whose employment text reads
              # as 0 (every text that is no number) are named.
              list_field_case("uk", "borrEmplType", "lstEmploymentType",
                              reads=["IDX1 0 of aEmplCertifHitUK is a slot no Cell gives; the loan's IDX1 is its "
                                     "employment type ID (lstEmploymentType), read from its borrEmplType, and the "
                                     "loan's code is 0: the slot reads 0: tape rows 1, 2, 3, 4, 5 and 260 more"])] +
             omission_cases("uk", "borrEmplType", "lstEmploymentType", "SELFEMPLOYED", "EMPLOYED", "2") +
             omission_cases("bra", "PropCountryState", "lstState", "SP", "RJ", "3") +
             override_cases() + table_cases() + cache_cases())
    return [case for case in found if case is not None]


class Examples:
    """The examples' folders, each copied with its tape, and the run of each
    clean example."""

    def __init__(self, source, scratch):
        self.source, self.scratch, self.count = source, scratch, itertools.count(1)
        self.clean, self.lock = {}, threading.Lock()

    def folder(self, example):
        target = os.path.join(self.scratch, f"{example}-{next(self.count)}")
        lumo_runs.example_folder(os.path.join(self.source, "examples", example), LOANS, target)
        return target

    def clean_run(self, lumorun, example):
        """run_with_files of the example as it is, with the debug log: one run
        for every case of the example that runs nothing before its slip."""
        with self.lock:
            run = self.clean.get(example)
            mine = run is None
            if mine:
                run = self.clean[example] = concurrent.futures.Future()
        if mine:
            try:
                run.set_result(lumo_runs.run_with_files(lumorun, self.folder(example), True))
            except BaseException as error:  # noqa: B902 - handed to the waiting cases
                run.set_exception(error)
        return run.result()


def edit(folder, edits):
    """Makes `edits` in `folder`; returns the files' texts before them."""
    inputs = {}
    for name, change in edits.items():
        if callable(name):
            name(folder)
            continue
        path = os.path.join(folder, name)
        text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        inputs[name] = text
        if change is REMOVE:
            os.remove(path)
            continue
        change.folder = folder  # for edits that read other files of the folder
        edited = change(text)
        with open(path, "w", encoding="utf-8", newline="") as handle:
            handle.write(edited)
        if name != "config.xml" and edited == text:
            # Written again unchanged: new times, the same bytes.
            os.utime(path)
    return inputs


def results(files):
    """The result files, the Lists of a deal result XML left out (it copies
    them as the configuration writes them)."""
    return {name: re.sub(rb"<Lists>.*?</Lists>", b"", text, flags=re.S) if name.endswith(".xml") else text
            for name, text in files.items() if name.endswith((".csv", ".xml"))}


def summary(names, values):
    clauses = []
    if names:
        clauses.append(f"{names} {'name' if names == 1 else 'names'} in config.xml took no effect")
    if values:
        clauses.append(f"{values} {'value' if values == 1 else 'values'}" + ("" if names else " in config.xml") +
                       (" is" if values == 1 else " are") + " not read as written")
    return " and ".join(clauses) + f": run with -dlog true to list {'it' if names + values == 1 else 'them'}"


def prepared(lumorun, examples, case, edits):
    """A folder of the case's example with its runs before made and `edits`
    made; the files' texts before the edits."""
    folder = examples.folder(case.example)
    for step in case.before:
        edit(folder, step)
        _, _, log, _ = lumo_runs.run_with_files(lumorun, folder, False)
        if not log or not log[-1].endswith("OK"):
            raise AssertionError(f"a run before ends with {log[-1] if log else 'no log'}")
    return folder, edit(folder, edits)


def check(lumorun, examples, case):
    """The problems of one case."""
    problems = []
    folder, inputs = prepared(lumorun, examples, case, case.edits)
    _, _, log, written = lumo_runs.run_with_files(lumorun, folder, True)
    if case.error:
        expected = "Error," + (case.error(inputs) if callable(case.error) else case.error)
        if not log or log[-1] != expected:
            problems.append(f"ends with {log[-1] if log else 'no log'!r}, not {expected!r}")
        if results(written):
            problems.append(f"writes {sorted(results(written))}")
        return problems
    if not log or not log[-1].endswith("OK"):
        return [f"does not end OK: {log[-1] if log else 'no log'}"]
    # The run of the example as it is: the same for every case of the
    # example that runs nothing before its slip.
    if case.before:
        clean_folder, _ = prepared(lumorun, examples, case, {})
        clean = lumo_runs.run_with_files(lumorun, clean_folder, True)
    else:
        clean = examples.clean_run(lumorun, case.example)
    _, _, clean_log, _ = clean
    added = list(warnings(log))
    for text in warnings(clean_log):
        if text in added:
            added.remove(text)
    expected = case.values + case.names
    if sorted(added) != sorted(expected + case.reads):
        problems.append(f"its debug log adds {added}, not {expected + case.reads}")
    if case.reads_as is not None:
        if case.reads_as or case.before:
            reference, _ = prepared(lumorun, examples, case, {"config.xml": lambda text: text, **case.reads_as})
            _, _, reference_log, reference_written = lumo_runs.run_with_files(lumorun, reference, True)
        else:
            # The text meant is the clean example, whose run is at hand.
            _, _, reference_log, reference_written = clean
        if not reference_log or not reference_log[-1].endswith("OK"):
            problems.append(f"the run of the text read does not end OK: {reference_log[-1:]}")
        if results(written) != results(reference_written):
            differing = sorted(name for name in set(results(written)) | set(results(reference_written))
                               if results(written).get(name) != results(reference_written).get(name))
            problems.append(f"its files differ from those of the text {'read' if expected else 'meant'}: "
                            f"{differing}")
    if expected:
        plain, _ = prepared(lumorun, examples, case, case.edits)
        _, streams, _, _ = lumo_runs.run_with_files(lumorun, plain, False)
        line = summary(len(case.names), len(case.values))
        if line not in streams.splitlines():
            problems.append(f"standard error does not say {line!r}: {streams!r}")
    return problems


def main():
    source, lumorun = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = 0
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(lumo_runs.parallel_runs()) as pool:
        examples = Examples(source, scratch)
        all_cases = cases()
        results_of = [pool.submit(check, lumorun, examples, case) for case in all_cases]
        for case, result in zip(all_cases, results_of):
            try:
                problems = result.result()
            except AssertionError as error:
                problems = [f"cannot be made: {error}"]
            if problems:
                failures += 1
                for problem in problems:
                    print(f"examples/{case.example}: {case.what}: {problem}")
    print(f"{len(all_cases) - failures} of {len(all_cases)} cases as they should be")
    shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
