#!/usr/bin/env python3
"""Slips in the Reports, the Filters and the row filters of a configuration,
on the bundled examples where each was found and one more: each slip is read
as the text meant (the run's files are those of the text meant), or named in
the debug log with its place and counted on standard error, or it ends the
run before any loan with an Error that names it. Never other figures with an
OK log and nothing said.

- A report reads the calculation it names, by one rule in a report of every
  scenario and in one of one scenario (a misspelt SubResult, a chain, another
  order, a Code given twice read the first end-of-row calculation: UK rWAFoF
  was 1.0 in every scenario); a SUM without Trigger is named.
- A Result without Code (it took the figure of the Result before it).
- An AlgoMethod, Assumption, Spectrum or List that names nothing.
- Val by the one number rule of the configuration.
- Row filters and Filters that would filter every loan or none.
- Report cells without IDX1, with the IDX1 of another, without Value.
- A misspelt ResultRef named once; Reports written twice filled whole.

    tests/report_slips_test.py <source folder> <lumorun>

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
from lumo_runs import chain, warnings  # noqa: E402

LOANS = "300"
COUNTRY = {"uk": "UK", "ned": "NED", "esp": "ESP", "bel": "BEL"}
# The files of a run are compared whole, but for the figures of the deal
# result XML, which copies the configuration's Reports as written.
SELF = "the slip itself"


class Case:
    """A slip: `edit` (config text -> config text) makes it. It ends with the
    Error `error`, or OK with the Warning records `findings` (kind "name" or
    "value", text) added to the clean run's and the files of the run of
    `same_as` (an edit; None: the clean configuration; SELF: not compared)."""

    def __init__(self, example, what, edit, error="", findings=(), same_as=None):
        self.example, self.what, self.edit = example, what, edit
        self.error, self.findings, self.same_as = error, list(findings), same_as


def in_result(code, old, new, count=1):
    """An edit of the Result of Code `code`: `old` replaced by `new`."""
    def edit(text):
        match = re.search(r"<Result><Code>" + re.escape(code) + r"</Code>.*?</Result>", text, re.S)
        assert match and old in match.group(0), (code, old)
        return text[:match.start()] + match.group(0).replace(old, new, count) + text[match.end():]
    return edit


def replaced(old, new):
    def edit(text):
        assert old in text, old
        return text.replace(old, new, 1)
    return edit


def added_report(xml):
    """A Result added at the end of MainResults."""
    return replaced("</MainResults>", xml + "</MainResults>")


def filter_results(xml):
    return replaced("</Reports>", "<FilterResults>" + xml + "</FilterResults></Reports>")


def filters(xml):
    return replaced("<CalculatedFields>", "<Filters>" + xml + "</Filters><CalculatedFields>")


def cells(values, datatype="DECIMAL"):
    return f"<Matrix1D><CellDatatype>{datatype}</CellDatatype>" + "".join(
        f"<Cell>{cell}</Cell>" for cell in values) + "</Matrix1D>"


def report(code, execute_for, calculations, datatype="DECIMAL", after="<Value/>"):
    return (f"<Result><Code>{code}</Code><Run>TRUE</Run><Datatype>{datatype}</Datatype><Calculations><ExecuteFor>"
            f"{execute_for}</ExecuteFor>{calculations}</Calculations>{after}</Result>")


def calc(code, trigger, op, args):
    trigger = f"<Trigger>{trigger}</Trigger>" if trigger else ""
    return f"<Calculation><Code>{code}</Code>{trigger}<Operator>{op}</Operator><Args>{args}</Args></Calculation>"


def arg(kind, text):
    return f"<Arg><{kind}>{text}</{kind}></Arg>"


def nested(op, args):
    return f"<Arg><Operator>{op}</Operator><Args>{args}</Args></Arg>"


def row_filter(code, bound, execute_for="FirstScenario", after=""):
    """A row filter keeping the loans of a balance above `bound`."""
    return report(code, execute_for, calc("keep", "StartDatarow", "GT", arg("Var", "loanBalCurr") + arg("Val", bound))
                  + after)


def place(example, rest):
    return f"Country {COUNTRY[example]}, {rest}"


def result_place(example, code, rest=""):
    return place(example, f"Model/Reports/MainResults/Result {code}{rest}")


def sub_result_cases(example):
    """A report of every scenario reads the calculation it names, as one of
    one scenario does."""
    wafof = "rWAFoF"
    ratio = calc("value", "", "/", arg("SubResult", "num") + arg("SubResult", "den"))
    return [
        Case(example, "rWAFoF: a SubResult that names no calculation",
             in_result(wafof, "<SubResult>den</SubResult>", "<SubResult>Den</SubResult>"),
             error="REPORTCALCDEF,rWAFoF,SubResult Den names no Calculation before it in the report"),
        Case(example, "rWAFoF: the ratio between its sums",
             chain(in_result(wafof, ratio, ""),
                    in_result(wafof, "<Calculation><Code>den</Code>", ratio + "<Calculation><Code>den</Code>")),
             error="REPORTCALCDEF,rWAFoF,SubResult den names no Calculation before it in the report"),
        Case(example, "rWAFoF: a chain over a calculation without trigger",
             in_result(wafof, ratio, ratio.replace("<Code>value</Code>", "<Code>ratio</Code>") +
                       calc("value", "", "*", arg("SubResult", "ratio") + arg("Val", "1")))),
        Case(example, "rWAFoF: the sums in the other order",
             chain(in_result(wafof, "<Calculation><Code>num</Code>", "<Calculation><Code>numX</Code>"),
                    in_result(wafof, "<Calculation><Code>den</Code>", "<Calculation><Code>num</Code>"),
                    in_result(wafof, "<Calculation><Code>numX</Code>", "<Calculation><Code>den</Code>"),
                    in_result(wafof, ratio, calc("value", "", "/", arg("SubResult", "den") +
                                                  arg("SubResult", "num"))))),
        Case(example, "rWAFoF: the Code of the denominator given to both sums",
             in_result(wafof, "<Calculation><Code>den</Code>", "<Calculation><Code>num</Code>"),
             error="REPORTCALCDEF,rWAFoF,SubResult den names no Calculation before it in the report"),
    ]


def no_trigger_case(example):
    return Case(example, "rPoolBalance: a SUM without Trigger",
                in_result("rPoolBalance", "<Trigger>EndDatarow</Trigger>", ""),
                findings=[("name", result_place(example, "rPoolBalance", "/Calculations/Calculation value") +
                           ": it has no Trigger, and its SUM adds up loans only in a calculation evaluated for each "
                           "loan: it meets no loan, and the figure is that of none; give it "
                           "<Trigger>EndDatarow</Trigger>")],
                same_as=SELF)


def no_code_case(example, code, position):
    return Case(example, f"{code} without Code", replaced(f"<Result><Code>{code}</Code>", "<Result>"),
                error=f"CONFIG,{place(example, 'Model/Reports')}: MainResults/Result {position} (counted from 1 in "
                      "its set) has no Code: the run would compute a figure that no name writes into the deal "
                      "result XML and no Result can ask for; give it a Code")


def name_cases(example, getter_report, getter, getter_case):
    """Report arguments that name nothing."""
    spectrum_report = report("rBalanceByOLTV", "FirstScenario",
                             calc("value", "EndDatarow", "SPECTRUMSUM", arg("Var", "cOLTV") +
                                  arg("Spectrum", "lstOLTVClass") + arg("Var", "loanBalCurr")), "MATRIX1D",
                             cells([f"<IDX1>{i}</IDX1><Value/>" for i in (1, 2)]))
    date_report = report("rRunDate", "FirstScenario",
                         calc("value", "", "GETASSUMPTION", arg("Assumption", "aDateRun")), "DATE")
    spectrum = "lstOLTVClass"
    return [
        Case(example, f"{getter_report}: an AlgoMethod in another letter case",
             in_result(getter_report, getter, getter_case),
             error=f"REPORTCALCDEF,{getter_report},AlgoMethod {getter_case} names no pool result of a model's "
                   f"getters ({getter} differs only in letter case)"),
        Case(example, "a report of an Assumption that names none",
             added_report(date_report.replace("aDateRun", "aDateRn")),
             error="REPORTCALCDEF,rRunDate,Assumption aDateRn names no assumption or report value that a report "
                   "reads"),
        Case(example, "a report of a Spectrum that names none", added_report(spectrum_report.replace(
            f"<Spectrum>{spectrum}</Spectrum>", f"<Spectrum>{spectrum}X</Spectrum>")),
             error=f"REPORTCALCDEF,rBalanceByOLTV,Spectrum {spectrum}X names no spectrum of Lists"),
        # The same reports as meant.
        Case(example, "a report of an Assumption", added_report(date_report), same_as=SELF),
        Case(example, "a report of a Spectrum", added_report(spectrum_report), same_as=SELF),
    ]


def val_cases(example):
    count = "rLoanCount"
    val_place = result_place(example, count, "/Calculations/Calculation value/Args/Arg")
    big = result_place(example, "fBig", "/Calculations/Calculation keep/Args/Arg")
    return [
        Case(example, "rLoanCount: a Val of a decimal comma", in_result(count, "<Val>1</Val>", "<Val>1,0</Val>"),
             findings=[("value", val_place + ": <Val>1,0</Val> is not wholly a number: it is read as 1")]),
        Case(example, "rLoanCount: a Val of a per cent sign", in_result(count, "<Val>1</Val>", "<Val>1%</Val>"),
             findings=[("value", val_place + ": <Val>1%</Val> is not wholly a number: it is read as 1")]),
        Case(example, "rLoanCount: a Val of True", in_result(count, "<Val>1</Val>", "<Val>True</Val>"),
             findings=[("name", val_place + ": <Val>True</Val> is neither TRUE nor FALSE: it is read as FALSE, 0")],
             same_as=in_result(count, "<Val>1</Val>", "<Val>0</Val>")),
        Case(example, "a row filter of a bound with a thousands separator",
             added_report(row_filter("fBig", "150,000")),
             findings=[("value", big + ": <Val>150,000</Val> is not wholly a number: it is read as 150")],
             same_as=added_report(row_filter("fBig", "150"))),
        # As meant: blanks and a comment around the number.
        Case(example, "rLoanCount: a Val with blanks and a comment",
             in_result(count, "<Val>1</Val>", "<Val>\r\n 1 <!-- one loan --></Val>")),
    ]


def filter_cases(example):
    """Row filters and Filters that would filter every loan or none."""
    switch_on = "<Filter><Name>switch</Name><Run>FALSE</Run></Filter>"
    arrears = row_filter("fArrears", "150000")
    meant = added_report(arrears)
    filter_place = place(example, "RunOptions/Filters/Filter")
    every = place(example, "Model/Reports")
    return [
        # As meant: a row filter of FilterResults that the Filters switch on
        # is the same row filter in MainResults.
        Case(example, "a row filter that Filters switch on",
             chain(filters(switch_on + "<Filter><Name>big</Name><Run>TRUE</Run><ResultRef>fArrears</ResultRef>"
                               "</Filter>"), filter_results(arrears)),
             same_as=meant),
        Case(example, "a ResultRef that names no row filter",
             chain(filters(switch_on + "<Filter><Name>big</Name><Run>TRUE</Run><ResultRef>fArrear</ResultRef>"
                               "</Filter>"), filter_results(arrears)),
             findings=[("name", f"{filter_place} big: <ResultRef>fArrear</ResultRef> names no Result of "
                                "Model/Reports/FilterResults: it filters no loan")]),
        Case(example, "a row filter of FilterResults whose Run is FALSE",
             chain(filters(switch_on + "<Filter><Name>big</Name><Run>TRUE</Run><ResultRef>fArrears</ResultRef>"
                               "</Filter>"), filter_results(arrears.replace("<Run>TRUE</Run>", "<Run>FALSE</Run>"))),
             findings=[("name", f"{filter_place} big: <ResultRef>fArrears</ResultRef> names a Result of "
                                "FilterResults whose Run is not TRUE: it filters no loan")]),
        Case(example, "a row filter of FilterResults for every scenario",
             chain(filters(switch_on + "<Filter><Name>big</Name><Run>TRUE</Run><ResultRef>fArrears</ResultRef>"
                               "</Filter>"), filter_results(row_filter("fArrears", "150000", "AllScenarios"))),
             findings=[("name", place(example, "Model/Reports/FilterResults/Result fArrears/Calculations") +
                        ": Calculation keep has the Trigger StartDatarow, but the report is one of every scenario "
                        "(<ExecuteFor>AllScenarios</ExecuteFor>): it filters no loan, and its StartDatarow "
                        "calculations are never evaluated")]),
        Case(example, "a row filter switched off by the first Filter's Run",
             chain(filters("<Filter><Name>big</Name><Run>TRUE</Run><ResultRef>fArrears</ResultRef></Filter>"),
                    filter_results(arrears)),
             findings=[("name", f"{filter_place} big: <ResultRef>fArrears</ResultRef> names a row filter of "
                                "FilterResults, but the pre-loan filter switch is off (the first Filter's Run is "
                                "TRUE): it filters no loan")]),
        Case(example, "a row filter of MainResults for every scenario",
             added_report(row_filter("fArrears", "150000", "AllScenarios", )),
             findings=[("name", result_place(example, "fArrears", "/Calculations") +
                        ": Calculation keep has the Trigger StartDatarow, but the report is one of every scenario "
                        "(<ExecuteFor>AllScenarios</ExecuteFor>): it filters no loan, and its StartDatarow "
                        "calculations are never evaluated")]),
        Case(example, "a calculation after the StartDatarow one",
             added_report(row_filter("fArrears", "150000", after=calc("count", "EndDatarow", "SUM", arg("Val", "1")))),
             findings=[("name", f"{every}: the row filter fArrears (a report's last Calculation, not 0 for a loan it "
                                "includes) includes no loan of the run: the result files hold no row, and the deal "
                                "result XML no figure")],
             same_as=SELF),
        Case(example, "a misspelt ResultRef", filters(switch_on + "<Filter><Name>big</Name><Run>TRUE</Run>"
                                                      "<ResultREF>fArrears</ResultREF></Filter>"),
             findings=[("name", f"{filter_place}: element ResultREF is not read: it is ignored")]),
    ]


def cell_cases(example):
    cell3 = "<Cell><IDX1>3</IDX1><Value/></Cell>"
    matrix = result_place(example, "rWAFoF", "/Matrix1D")
    return [
        Case(example, "rWAFoF: a cell without IDX1", in_result("rWAFoF", cell3, "<Cell><Value/></Cell>"),
             error=f"CONFIG,{matrix}: Cell 3 (counted from 1) has no IDX1: no figure belongs to it, and the writer "
                   "would give it the figure of the Cell before it; give each Cell its IDX1"),
        Case(example, "rWAFoF: a cell of the IDX1 of another",
             in_result("rWAFoF", cell3, "<Cell><IDX1>2</IDX1><Value/></Cell>"),
             error=f"CONFIG,{matrix}: Cell 2 and Cell 3 (counted from 1) have the same IDX1 2: both would show one "
                   "figure; give each Cell an IDX1 of its own"),
        Case(example, "rWAFoF: a cell without Value", in_result("rWAFoF", cell3, "<Cell><IDX1>3</IDX1></Cell>"),
             error=f"CONFIG,{matrix}: Cell 3 (IDX1 3) has no Value: its figure would be written nowhere; give it a "
                   "<Value/>"),
        # As meant: the cells' children in another order, blanks and line
        # ends around the indexes.
        Case(example, "rWAFoF: cells written other ways",
             in_result("rWAFoF", cell3 + "<Cell><IDX1>4</IDX1><Value/></Cell>",
                       "<Cell><Value/><IDX1>3</IDX1></Cell><Cell><IDX1>\r\n  4 </IDX1><Value/></Cell>")),
    ]


def split_case(example, after):
    """The Reports split in two after the Result `after`: every Result is
    filled, the figures those of the Reports written once."""
    def edit(text):
        match = re.search(r"<Result><Code>" + re.escape(after) + r"</Code>.*?</Result>", text, re.S)
        return (text[:match.end()] + "</MainResults></Reports>\r\n<Reports><MainResults>" + text[match.end():])
    return Case(example, f"the Reports split in two after {after}", edit)


def cases():
    return (sub_result_cases("uk") + sub_result_cases("ned") + [no_trigger_case("bel"), no_trigger_case("uk")] +
            [no_code_case("ned", "rWAOLTV", 3), no_code_case("uk", "rWAMVD", 7)] +
            name_cases("ned", "rNHGFFReduction", "getNED_NHG_FF_Reduction", "getNED_NHG_FF_reduction") +
            name_cases("uk", "rGeoConcentrationHit", "getUK_GeoConc_Hit", "getUK_GeoConc_hit") +
            val_cases("uk") + val_cases("esp") + filter_cases("uk") + filter_cases("ned") + cell_cases("uk") +
            cell_cases("ned") + [split_case("uk", "rRRVectorAAA"), split_case("ned", "rWAFoF")])


class Examples:
    """The examples' folders, each copied once with its tape, and the runs of
    each clean example."""

    def __init__(self, source, scratch, lumorun):
        self.source, self.scratch, self.count = source, scratch, itertools.count(1)
        self.lumorun, self.clean, self.lock = lumorun, {}, threading.Lock()

    def clean_runs(self, example):
        """The runs of the example as it is, with the debug log and without."""
        with self.lock:
            runs = self.clean.get(example)
            if runs is None:
                runs = self.clean[example] = concurrent.futures.Future()
                mine = True
            else:
                mine = False
        if mine:
            try:
                runs.set_result((run(self.lumorun, self.folder(example, None), True),
                                 run(self.lumorun, self.folder(example, None), False)))
            except BaseException as error:  # noqa: B902 - handed to the waiting cases
                runs.set_exception(error)
        return runs.result()

    def folder(self, example, edit):
        """A copy of the example with its configuration edited."""
        target = os.path.join(self.scratch, f"{example}-{next(self.count)}")
        lumo_runs.example_folder(os.path.join(self.source, "examples", example), LOANS, target)
        path = os.path.join(target, "config.xml")
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        if edit:
            text = edit(text)
        with open(path, "w", encoding="utf-8", newline="") as handle:
            handle.write(text)
        return target


def run(lumorun, folder, debug):
    """The run's standard streams, its log lines without their time stamps,
    and the files it wrote."""
    return lumo_runs.run_with_files(lumorun, folder, debug)[1:]


def figures(xml):
    """The Value texts of every Result of a deal result XML, by its Code."""
    out = {}
    for result in re.findall(rb"<Result>.*?</Result>", xml, re.S):
        code = re.search(rb"<Code>(.*?)</Code>", result)
        values = re.findall(rb"<Value>(.*?)</Value>|<Value/>", result, re.S)
        out[code.group(1) if code else b""] = values
    return out


def ended_ok(log_lines):
    return bool(log_lines) and log_lines[-1].endswith(",OK")


def check(lumorun, examples, case):
    """The problems of one case."""
    (_, clean_log, clean_written), (clean_plain, _, _) = examples.clean_runs(case.example)
    folder = examples.folder(case.example, case.edit)
    _, log, written = run(lumorun, folder, True)
    if case.error:
        expected = "Error," + case.error
        problems = [] if log and log[-1] == expected else [
            f"ends with {log[-1] if log else 'no log'!r}, not {expected!r}"]
        if any(name.startswith("Result") for name in written):
            problems.append(f"writes {sorted(written)}")
        return problems
    if not ended_ok(log):
        return [f"does not end OK: {log[-1] if log else 'no log'}"]
    problems = []
    added = list(warnings(log))
    for text in warnings(clean_log):
        if text in added:
            added.remove(text)
    expected = [text for _, text in case.findings]
    if added != expected:
        problems.append(f"its debug log adds {added}, not {expected}")
    if case.same_as is not SELF:
        reference_written = (run(lumorun, examples.folder(case.example, case.same_as), True)[2] if case.same_as
                             else clean_written)
        for name in sorted(set(written) | set(reference_written)):
            mine, meant = written.get(name), reference_written.get(name)
            if name.endswith(".xml") and mine and meant:
                # The figures of the example's own reports: a report the
                # slip adds stands in another set in the text meant.
                ours, theirs = figures(mine), figures(meant)
                differing = [code.decode() for code in figures(clean_written[name])
                             if ours.get(code) != theirs.get(code)]
                if differing:
                    problems.append(f"{name}: the figures of {differing} differ from those of the text meant")
            elif mine != meant:
                problems.append(f"{name} differs from that of the text meant")
    # Without the debug log, standard error counts what it names.
    plain = examples.folder(case.example, case.edit)
    plain_streams, _, _ = run(lumorun, plain, False)
    kinds = {kind for kind, _ in case.findings}
    for kind, said in (("name", "took no effect"), ("value", "not read as written")):
        if (said in plain_streams) != (kind in kinds or said in clean_plain):
            problems.append(f"standard error does not count the {kind}s it names as it should: {plain_streams!r}")
    return problems


def main():
    source, lumorun = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        examples = Examples(source, scratch, lumorun)
        return lumo_runs.check_cases(cases(), lambda case: check(lumorun, examples, case))


if __name__ == "__main__":
    sys.exit(main())
