#!/usr/bin/env python3
"""Slips in what the configuration defines, on the bundled examples: each is
named in the debug log with both places and what the run takes, counted on
standard error, the run's files being those of the text the reading takes;
or it ends the run before any loan with an Error that names it. Never other
figures, or other files, with an OK log and nothing said.

- A fixed text the model compares renamed: the EDW interest cover band
  "Class -1" (every loan taken to have rental income), the UKP postcode item
  "Other".
- A run without RunOptions/CalculatedFields, or none visible: no result
  file, said, and the earlier run's result files gone at the commit.
- A List given twice under one Code, in one Lists or in a second: the later
  is read, named with both.
- The large-assumption cache and a deal's override of a cached table: the
  override is applied over the table read from the cache, and the cache
  written while a deal overrides the table holds the table without it.
- An assumption that DealAssumptions/AssumptionGroup defines again after
  ModelAssumptions: the deal's is read, named with both.
- KeyValues beside an ExternalSource: named with which are read and which
  the file's lines replace.
- A list item whose Name is empty (<Name/>, a comment alone), and a Code or
  Name holding an invisible character: refused.
- A report of one scenario reading a report of every scenario: refused
  naming what to change.

    tests/definition_slips_test.py <source folder> <lumorun>"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402
from lumo_runs import chain, lines_of, warnings  # noqa: E402
from config_source_slips_test import (GROUP, Case, Examples, cache_switches, check, country, edit,  # noqa: E402
                                      prepared, sub)

DEAL = "Model/Assumptions/DealAssumptions"
NBSP = "\u00a0"
ZWSP = "\u200b"
BOM = "\ufeff"
# The source folder, whose examples' table files the overrides copy.
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def fixed_text_cases():
    icr = r"(<Code>lstICRBuckets</Code><Items><Item><Name>)Class -1(</Name>)"
    place = "Country FRE, Lists/Spectrum lstICRBuckets: it has no band Class -1, which the model reads: no band is " \
            "that of no rental income, so every loan is taken to have some: a buy-to-let loan takes the interest " \
            "cover class and any other its debt-to-income class without the buy-to-let share"
    return [
        Case("edw", "the band Class -1 renamed Class 0", {"config.xml": sub(icr, r"\1Class 0\2")}, values=[place],
             compare=False),
        Case("edw", "the band Class -1 in small letters", {"config.xml": sub(icr, r"\1class -1\2")},
             values=[place + " (the band class -1 differs only in letter case)"], compare=False),
    ]


def without_other_case():
    """The UKP postcode item "Other" in capitals: named before the first
    loan, whatever the run then does with a loan whose postcode the list
    lacks."""
    case = Case("ukp", "the postcode item Other in capitals",
                {"config.xml": sub(r"(<Code>lstPostcode</Code><Items>(?:(?!</List>).)*?)<Name>Other</Name>",
                                   r"\1<Name>OTHER</Name>")})
    case.named_first = ("Country UKP, Lists/List lstPostcode: it has no item Other, which the model reads: a loan "
                        "without a postcode, or with one the list lacks, has no area, and the run ends at the first "
                        "such loan (the item OTHER differs only in letter case)")
    return case


def check_named_first(lumorun, examples, case):
    folder, _ = prepared(lumorun, examples, case, case.edits)
    _, _, log, _ = lumo_runs.run_with_files(lumorun, folder, True)
    if case.named_first not in warnings(log):
        return [f"its debug log does not name it: {warnings(log)}"]
    return []


def no_result_cases():
    found = []
    for example in ("uk", "ned"):
        where = country(example)
        found += [
            Case(example, "no CalculatedFields", {"config.xml": sub(r"<CalculatedFields>.*?</CalculatedFields>", "")}),
            Case(example, "no CalculatedFields visible",
                 {"config.xml": sub(r"<IsVisible>TRUE</IsVisible>", "<IsVisible>FALSE</IsVisible>", count=0)}),
        ]
        found[-2].why = f"{where}, RunOptions: it has no CalculatedFields"
        found[-1].why = f"{where}, RunOptions/CalculatedFields: no Field has <IsVisible>TRUE</IsVisible>"
    return found


def check_no_results(lumorun, examples, case):
    """The clean run writes its result files; the run of the edits in the
    same folder writes none, says so, and the clean run's are gone."""
    problems = []
    folder, _ = prepared(lumorun, examples, case, {})
    _, _, log, written = lumo_runs.run_with_files(lumorun, folder, False)
    earlier = sorted(name for name in written if name.endswith(".csv"))
    if not earlier or not log[-1].endswith("OK"):
        return [f"the clean run writes no result file: {log[-1:]}"]
    edit(folder, case.edits)
    _, streams, log, written = lumo_runs.run_with_files(lumorun, folder, False)
    if not log or not log[-1].endswith("OK"):
        return [f"does not end OK: {log[-1:]}"]
    # The result files: those of the clean run this one does not write.
    unwritten = [name for name in earlier if name not in written]
    left = [name for name in unwritten if os.path.exists(os.path.join(folder, name))]
    if left:
        problems.append(f"leaves the earlier run's {left} beside its OK log")
    if not any(name.endswith(".xml") for name in written):
        problems.append("writes no deal result XML")
    said = [line for line in streams.splitlines() if line.startswith(case.why + ": ")]
    pattern = (re.escape(case.why) + r": the loans' rows have no column, so no result file is written \(\./(\S+), "
               r"\./(\S+) and (\d+) more\), and an earlier run's files of these names go; give the columns to "
               r"write in RunOptions/CalculatedFields, each with <IsVisible>TRUE</IsVisible>")
    match = re.fullmatch(pattern, said[0]) if len(said) == 1 else None
    if not match:
        problems.append(f"standard error does not say so: {streams!r}")
    elif not {match.group(1), match.group(2)} <= set(unwritten) or int(match.group(3)) != len(unwritten) - 2:
        problems.append(f"standard error names other files than {unwritten}: {said[0]!r}")
    return problems


def lists_of(text, upto):
    """The number of List elements before offset `upto` of a configuration."""
    return len(re.findall(r"<List>", text[:upto]))


def list_twice_cases():
    def repeated(example, code, renumber, second_lists):
        """The List `code` again, with its items renumbered by `renumber`,
        after the last List (or in a Lists of its own after the first)."""
        def edit(text):
            match = re.search(r"<List><Code>" + code + r"</Code><Items>.*?</Items></List>", text, re.S)
            again = renumber(match.group(0))
            if second_lists:
                return text.replace("</Lists>", "</Lists><Lists>" + again + "</Lists>", 1)
            end = text.rindex("</List>") + len("</List>")
            return text[:end] + again + text[end:]
        return edit

    def later_only(example, code, renumber):
        def edit(text):
            return sub(r"<List><Code>" + code + r"</Code><Items>.*?</Items></List>",
                       lambda m: renumber(m.group(0)))(text)
        return edit

    def numbers(example, code):
        text = open(os.path.join(SOURCE, "examples", example, "config.xml"), encoding="utf-8").read()
        first = lists_of(text, re.search(r"<List><Code>" + code + r"</Code>", text).start()) + 1
        return first, len(re.findall(r"<List>", text)) + 1

    found = []
    for example, code, renumber, second in (
            ("uk", "lstCertificationType", lambda t: t.replace("<ID>1</ID>", "<ID>9</ID>", 1).replace(
                "<ID>3</ID>", "<ID>1</ID>", 1).replace("<ID>9</ID>", "<ID>3</ID>", 1), False),
            ("bra", "lstState", lambda t: t.replace("<ID>1</ID>", "<ID>9</ID>", 1).replace(
                "<ID>2</ID>", "<ID>1</ID>", 1).replace("<ID>9</ID>", "<ID>2</ID>", 1), True)):
        first, later = numbers(example, code)
        found.append(Case(example, f"{code} given twice{' in a second Lists' if second else ''}",
                          {"config.xml": repeated(example, code, renumber, second)},
                          values=[f"{country(example)}, Lists/List {code}: Lists gives the Code {code} to List {first} "
                                  f"and to List {later} (counted from 1 among its Lists): the later is read, and the "
                                  f"items of List {first} are ignored"],
                          reads_as={"config.xml": later_only(example, code, renumber)}))
    return found


def redefinition_cases():
    found = []
    for example, name, value in (("uk", "aFixedCostInflation", "0.05"), ("fra", "aIOHit", "1.7")):
        group = (f"<AssumptionGroup><Assumption><Code>{name}</Code><Datatype>DECIMAL</Datatype><Value>{value}"
                 "</Value></Assumption></AssumptionGroup>")

        def add(text, group=group):
            if "<DealAssumptions>" in text:
                return text.replace("<DealAssumptions>", "<DealAssumptions>" + group, 1)
            return text.replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions>" + group +
                                "</DealAssumptions>", 1)
        found.append(Case(
            example, f"{name} defined again in DealAssumptions", {"config.xml": add},
            values=[f"{country(example)}, {DEAL}/AssumptionGroup, assumption {name}: "
                    f"{GROUP} defines it too: this definition, "
                    f"the last, <Value>{value}</Value>, is read, and replaces the earlier"],
            reads_as={"config.xml": sub(r"(<Code>" + name + r"</Code><Datatype>DECIMAL</Datatype><Value>)[^<]*<",
                                        r"\g<1>" + value + "<")}))
    return found


def index_override(example):
    """A deal override of the example's cached index table: every entry of
    the file, at another value."""
    def edit(text):
        folder = os.path.join(SOURCE, "examples", example)
        if example == "fra":
            rows = [line.split(",") for line in lines_of(open(os.path.join(folder, "index_regions.csv")).read())]
            pairs = "".join(f"<KeyValue><Key1>{a}</Key1><Key2>{b}</Key2><Value>300</Value></KeyValue>"
                            for a, b, _ in rows)
            table = f"<Map2D><CellDatatype>DECIMAL</CellDatatype>{pairs}</Map2D>"
            name = "aIndexTable"
        else:
            rows = [line.split(",") for line in lines_of(open(os.path.join(folder, "zip_hpi.csv")).read())]
            pairs = "".join(f"<KeyValue><Key1>{a}</Key1><Value>Munich</Value></KeyValue>" for a, _ in rows)
            table = f"<Map1D><CellDatatype>TEXT</CellDatatype>{pairs}</Map1D>"
            name = "aMapZipToHPI"
        override = (f"<AllowedToOverrideAssumptions><Assumption><Code>{name}</Code><IsOverridden>TRUE"
                    f"</IsOverridden>{table}</Assumption></AllowedToOverrideAssumptions>")
        if "<DealAssumptions>" in text:
            return text.replace("<DealAssumptions>", "<DealAssumptions>" + override, 1)
        return text.replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions>" + override +
                            "</DealAssumptions>", 1)
    return edit


def cache_override_cases():
    write = cache_switches("TRUE", "FALSE")
    read = cache_switches("FALSE", "TRUE")
    found = []
    without_override = sub(r"<AllowedToOverrideAssumptions><Assumption><Code>a(?:IndexTable|MapZipToHPI)</Code>.*?"
                           r"</AllowedToOverrideAssumptions>", "")
    for example in ("fra", "ger"):
        override = index_override(example)
        found += [
            # The override over the table read from the cache, as over the
            # table read from its file.
            Case(example, "an override of a cached table, the cache read", {"config.xml": chain(read, override)},
                 before=[{"config.xml": write}], reads_as={"config.xml": override}),
            # The cache written while the deal overrides the table holds the
            # table without the override: a run without it reads the file's.
            Case(example, "the cache written with an override, read without",
                 {"config.xml": chain(read, without_override)}, before=[{"config.xml": chain(write, override)}],
                 reads_as={"config.xml": without_override}),
        ]
    return found


def beside_file_cases():
    ger_at = f"Country GER, {GROUP}, assumption aMapZipToHPI: it holds 2 KeyValues beside its ExternalSource: " \
             "they are stored first and the lines of ./zip_hpi.csv after them, a line replacing the value of a key " \
             "it gives too: "
    fra_at = f"Country FRA, {GROUP}, assumption aIndexTable: it holds 1 KeyValue beside its ExternalSource: it is " \
             "stored first and the lines of ./index_regions.csv after it, a line replacing the value of a key it " \
             "gives too: "

    def before_source(pairs):
        return lambda text: text.replace("<ExternalSource><File>" + pairs[0], pairs[1] + "<ExternalSource><File>" +
                                         pairs[0], 1)
    return [
        Case("ger", "KeyValues beside the ExternalSource of aMapZipToHPI",
             {"config.xml": before_source(("zip_hpi.csv", "<KeyValue><Key1>1067</Key1><Value>Munich</Value>"
                                           "</KeyValue><KeyValue><Key1>99999</Key1><Value>Berlin</Value>"
                                           "</KeyValue>"))},
             values=[ger_at + "the file gives the key of KeyValue 1 (<Key1>1067</Key1>), which is ignored, and the "
                              "other 1 KeyValue is read"],
             # The post code 99999 of the tape's loans now has a house-price
             # region, and the maps that still lack it are said one by one.
             reads=["aMapZipToPPI has no key the loan's propPostCodeGer gives: the property is read in decline "
                    "region 3: tape rows 2, 134, 196 and 243",
                    "aMapZipToState has no key the loan's propPostCodeGer gives: the property is read in state 10: "
                    "tape rows 2, 134, 196 and 243"],
             reads_as={"config.xml": before_source(("zip_hpi.csv", "<KeyValue><Key1>99999</Key1><Value>Berlin</Value>"
                                                    "</KeyValue>"))}),
        Case("fra", "a KeyValue beside the ExternalSource of aIndexTable",
             {"config.xml": before_source(("index_regions.csv", "<KeyValue><Key1>1</Key1><Key2>1</Key2><Value>300"
                                           "</Value></KeyValue>"))},
             values=[fra_at + "the file gives the key of KeyValue 1 (<Key1>1</Key1><Key2>1</Key2>), which is "
                              "ignored"]),
    ]


def refusal_cases():
    def invisible(place, tag, shown, character):
        return (f"CONFIG,{place}: <{tag}>{shown}</{tag}> holds the invisible character {character} (shown here as "
                f"[{character}]): what is read or written under this {'Code' if tag == 'Code' else 'name'} would "
                "look like another that it is not; write it without the character")
    def empty(place):
        return (f"CONFIG,{place}: its Name is empty: the texts meant for the item (a tape's cells, a table's keys) "
                "would read another item; give the item its name, or leave the item out")
    year = empty("Country BRA, Lists/List lstYearPropValueIndexator/Items/Item 15")
    return [
        Case("bra", "an index year's Name left empty",
             {"config.xml": sub(r"<Name>2022</Name><ID>15</ID>", "<Name/><ID>15</ID>")}, error=year),
        Case("bra", "an index year's Name commented out",
             {"config.xml": sub(r"<Name>2022</Name><ID>15</ID>", "<Name><!-- 2022 --></Name><ID>15</ID>")},
             error=year),
        Case("uk", "a certification type's Name of blanks and a comment",
             {"config.xml": sub(r"<Name>SELFCERT</Name><ID>2</ID>", "<Name> <!-- SELFCERT --> </Name><ID>2</ID>")},
             error=empty("Country UK, Lists/List lstCertificationType/Items/Item 2")),
        Case("uk", "a no-break space in a region's name",
             {"config.xml": sub(r"<Name>INVALID POSTCODE</Name>", f"<Name>INVALID{NBSP}POSTCODE</Name>")},
             error=invisible("Country UK, Lists/List lstRegionIndex/Items/Item/Name", "Name",
                             "INVALID[U+00A0]POSTCODE", "U+00A0")),
        Case("uk", "a zero-width space after a scenario's Code",
             {"config.xml": sub(r"<StressScenario><Code>AAA</Code>", f"<StressScenario><Code>AAA{ZWSP}</Code>")},
             error=invisible(f"Country UK, RunOptions/StressScenarios/StressScenario AAA[U+200B]/Code", "Code",
                             "AAA[U+200B]", "U+200B")),
        Case("bra", "a byte-order mark before a Result's Code",
             {"config.xml": sub(r"<Result><Code>rPoolBalance</Code>", f"<Result><Code>{BOM}rPoolBalance</Code>")},
             error=invisible("Country BRA, Model/Reports/MainResults/Result [U+FEFF]rPoolBalance/Code", "Code",
                             "[U+FEFF]rPoolBalance", "U+FEFF")),
    ]


def report_cases():
    found = []
    for example in ("uk", "ned"):
        reading = ("<Result><Code>rOfAll</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Calculations>"
                   "<ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>value</Code><Operator>+</Operator>"
                   "<Args><Arg><Result>rWAFoF</Result></Arg><Arg><Val>0</Val></Arg></Args></Calculation>"
                   "</Calculations><Value/></Result>")
        found.append(Case(example, "a report of one scenario reading rWAFoF",
                          {"config.xml": sub(r"</MainResults>", reading + "</MainResults>")},
                          error="REPORTCALCDEF,rOfAll,Result rWAFoF is a report of every scenario (<ExecuteFor>"
                                "AllScenarios</ExecuteFor>), and this report is of one scenario: it has no scenario "
                                "to read of it; give this report <ExecuteFor>AllScenarios</ExecuteFor> too, or read a "
                                "report of one scenario"))
    return found


def cases():
    return (fixed_text_cases() + [without_other_case()] + no_result_cases() + list_twice_cases() +
            redefinition_cases() + cache_override_cases() + beside_file_cases() + refusal_cases() + report_cases())


def check_case(lumorun, examples, case):
    if hasattr(case, "why"):
        return check_no_results(lumorun, examples, case)
    if hasattr(case, "named_first"):
        return check_named_first(lumorun, examples, case)
    return check(lumorun, examples, case)


def main():
    global SOURCE
    SOURCE = sys.argv[1]
    return lumo_runs.check_example_cases(SOURCE, os.path.abspath(sys.argv[2]), cases(), Examples, check_case)


if __name__ == "__main__":
    sys.exit(main())
