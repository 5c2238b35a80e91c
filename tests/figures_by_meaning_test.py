#!/usr/bin/env python3
"""What a run computes follows from what its configuration means, not from
the order its elements are written in or the path the reading takes to
them; what cannot be read as meant is refused before the first loan, or
said. On the bundled examples where each fault was found:

- The order of the StressScenarios: every report sums its own scenario's
  loans, and a run's figures are those of the scenarios in the order of
  their Values, whatever order they are written in (the UK pool figures of
  AA written before AAA took both runs' loans; the UKP, EDW, German and US
  figures moved with the first scenario written). A report of a scenario
  that does not run is said, with the scenario whose loans it sums.
- The large-assumption cache: read only for the definitions of the table
  it was written from (a deal group's redefinition, KeyValues beside the
  file, taken up or out since, were ignored or carried on).
- The borrower key: the cell of the binding borrowerID definition, the one
  the field list's reading says it reads (the first was taken).
- A scenario switched off: an earlier run's result file of it goes at the
  commit, said.
- Report arguments by one rule: an empty Arg, another model's getter, a
  text getter through a SubResult, IN of one argument, SCALARTOMATRIX1D of
  none, a cell of a report of every scenario that stands for no scenario, a
  scenario Value the model's figures lack, the scenario list in other letter
  case: refused, or said, before the first loan.
- The deal result XML: an empty figure empties its cell; a text is written
  whole whatever stands inside it; a place names an element by the Code the
  reading takes.
- A Matrix1DSpectrum defined again alike is the same table, no error.

    tests/figures_by_meaning_test.py <source folder> <lumorun>

Each case runs the example edited beside the example as it is (the tapes of
the suite's prepared examples, the runs side by side through
tests/lumo_runs.py)."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402
from lumo_runs import chain, warnings  # noqa: E402
from config_source_slips_test import (GROUP, LOANS, WRITE_AGAIN, Case, Examples, cache_switches, check,  # noqa: E402
                                      country, edit, prepared, results, sub)

DEAL = "Model/Assumptions/DealAssumptions"


def scenario_of(code):
    return r"<StressScenario><Code>" + re.escape(code) + r"</Code>.*?</StressScenario>"


def moved_before(moved, before):
    """The StressScenario `moved` written before the StressScenario `before`."""
    def edit(text):
        element = re.search(scenario_of(moved), text).group(0)
        text = text.replace(element, "", 1)
        at = re.search(scenario_of(before), text).start()
        return text[:at] + element + text[at:]
    return edit


def switched(code, run):
    return sub(r"(<StressScenario><Code>" + re.escape(code) + r"</Code><Value>\d+</Value><Run>)[A-Z]+<",
               r"\g<1>" + run + "<")


def added_report(xml):
    return sub(r"</MainResults>", xml.replace("\\", "\\\\") + "</MainResults>")


def in_result(code, old, new):
    """`old` replaced by `new` in the Result of Code `code`."""
    def edit(text):
        match = re.search(r"<Result><Code>" + re.escape(code) + r"</Code>.*?</Result>", text, re.S)
        assert match and old in match.group(0), (code, old)
        return text[:match.start()] + match.group(0).replace(old, new, 1) + text[match.end():]
    return edit


def count_report(execute_for):
    return ("<Result><Code>rCount</Code><Run>TRUE</Run><Datatype>INTEGER</Datatype><Calculations><ExecuteFor>"
            f"{execute_for}</ExecuteFor><Calculation><Code>value</Code><Trigger>EndDatarow</Trigger><Operator>SUM"
            "</Operator><Args><Arg><Val>1</Val></Arg></Args></Calculation></Calculations><Value/></Result>")


def figures(xml):
    """The Value texts of each Result of a deal result XML, by Code."""
    found = {}
    for result in re.findall(rb"<Result>.*?</Result>", xml, re.S):
        code = re.search(rb"<Code>(.*?)</Code>", result, re.S)
        found[code.group(1).decode() if code else ""] = [
            value.decode().strip() for value in re.findall(rb"<Value>(.*?)</Value>|<Value/>", result, re.S)]
    return found


def deal_file(written):
    names = [name for name in written if name.endswith("_Deal.xml")]
    return written[names[0]] if names else None


def checking_figures(lumorun, examples, case):
    """The run of the edits ends OK and its deal result XML holds the
    figures `case.figures` gives (Code -> the texts of its Values)."""
    folder, _ = prepared(lumorun, examples, case, case.edits)
    _, _, log, written = lumo_runs.run_with_files(lumorun, folder, True)
    if not log or not log[-1].endswith("OK"):
        return [f"does not end OK: {log[-1] if log else 'no log'}"]
    xml = deal_file(written)
    if xml is None:
        return ["writes no deal result XML"]
    found = figures(xml)
    problems = [f"{code} holds {found.get(code)}: {what}" for code, what, holds in case.figures
                if not holds(found.get(code, []))]
    problems += [f"its debug log lacks {text!r}" for text in case.said if text not in warnings(log)]
    for text in case.written:
        if text.encode() not in xml:
            problems.append(f"its deal result XML lacks {text!r}")
    return problems


def figure_case(example, what, edits, figures_of, said=(), written=()):
    """A case whose deal result XML holds figures that `figures_of` says:
    (Code, what it should hold, a test of the texts of its Values)."""
    case = Case(example, what, edits)
    case.figures, case.said, case.written = list(figures_of), list(said), list(written)
    case.check = checking_figures
    return case


def order_cases():
    found = [Case(example, f"{moved} written before {before}", {"config.xml": moved_before(moved, before)})
             for example, moved, before in (("uk", "AA", "AAA"), ("ukp", "EXP", "AAA"), ("edw", "EXP", "AAA"),
                                            ("ger", "B", "AAA"), ("us", "BB", "AAA"), ("ned", "A", "AAA"),
                                            # The LTM scale is filled in the run of Value 17 from the runs before.
                                            ("ltm", "EXP", "BB"))]
    count = count_report("SecondScenario")
    # Each loan once: the loans of the report's own scenario alone.
    once = f"the {LOANS} loans once"
    found.append(figure_case("uk", "a loan count of SecondScenario", {"config.xml": added_report(count)},
                             [("rCount", once, lambda values: values == [LOANS])]))
    found.append(figure_case("uk", "a loan count of FirstScenario, AA written first",
                             {"config.xml": chain(added_report(count_report("FirstScenario")),
                                                  moved_before("AA", "AAA"))},
                             [("rCount", once, lambda values: values == [LOANS]),
                              ("rLoanCount", once, lambda values: values == [LOANS])]))
    not_run = ("Country UK, Model/Reports/MainResults/Result rCount/Calculations: <ExecuteFor>SecondScenario"
               "</ExecuteFor> names the scenario of Value 2, which the run does not run: the figure is that of the "
               "run's first scenario, AAA (Value 1)")
    found.append(Case("uk", "a report of a scenario that does not run",
                      {"config.xml": chain(added_report(count), switched("AA", "FALSE"))}, values=[not_run],
                      compare=False))
    return found


def cache_cases():
    write = cache_switches("TRUE", "FALSE")
    read = cache_switches("FALSE", "TRUE")
    redefinition = ("<Assumption><Code>aMapZipToHPI</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>TEXT"
                    "</CellDatatype><KeyValue><Key1>1067</Key1><Value>Berlin</Value></KeyValue><KeyValue><Key1>"
                    "10115</Key1><Value>Munich</Value></KeyValue></Map1D></Assumption>")
    redefined = sub(r"</ModelAssumptions>", "</ModelAssumptions><DealAssumptions><AssumptionGroup>" + redefinition +
                    "</AssumptionGroup></DealAssumptions>")
    beside = sub(r"<ExternalSource><File>zip_hpi\.csv",
                 "<KeyValue><Key1>99999</Key1><Value>Berlin</Value></KeyValue><ExternalSource><File>zip_hpi.csv")
    cannot = "Cannot read the large assumption cache file ./aMapZipToHPI.dat: it was written when the configuration " \
             "defined aMapZipToHPI as "
    # The edits of a case are made on the configuration as the runs before
    # it left it.
    unredefined = sub(r"<DealAssumptions><AssumptionGroup>.*?</AssumptionGroup></DealAssumptions>", "")
    unbeside = sub(r"<KeyValue><Key1>99999</Key1><Value>Berlin</Value></KeyValue>", "")
    return [
        Case("ger", "the cache read with a redefinition in a deal group", {"config.xml": chain(read, redefined)},
             before=[{"config.xml": write}],
             error=cannot + "an ExternalSource (zip_hpi.csv), and it defines it as an ExternalSource (zip_hpi.csv), "
                            "then 2 KeyValues now" + WRITE_AGAIN),
        Case("ger", "the cache written with a redefinition, read without", {"config.xml": chain(read, unredefined)},
             before=[{"config.xml": chain(write, redefined)}],
             error=cannot + "an ExternalSource (zip_hpi.csv), then 2 KeyValues, and it defines it as an "
                            "ExternalSource (zip_hpi.csv) now" + WRITE_AGAIN),
        Case("ger", "the cache written with a KeyValue beside its file, read without",
             {"config.xml": chain(read, unbeside)}, before=[{"config.xml": chain(write, beside)}],
             error=cannot + "1 KeyValue beside an ExternalSource (zip_hpi.csv), and it defines it as an "
                            "ExternalSource (zip_hpi.csv) now" + WRITE_AGAIN),
        # Written and read with the redefinition: the table the text makes,
        # as the run that wrote the cache read it from the file (the runs
        # compared both name the redefinition).
        Case("ger", "the cache written and read with a redefinition", {"config.xml": read},
             before=[{"config.xml": chain(write, redefined)}], reads_as={}),
    ]


def borrower_key_cases():
    """The IRL tape at chunks of 50 with borrowerID defined again as a last
    field, whose cell copies the first's: two tapes that differ only in the
    cells of the first definition, which the run says it does not read,
    give the same files."""
    def config(text):
        text = text.replace("</FieldsAndBaseValidation>",
                            "<Field><Code>borrowerID</Code><Datatype>TEXT</Datatype></Field></FieldsAndBaseValidation>",
                            1)
        return text.replace("<Country>", "<General><PoolSizeThresholdGUI>50</PoolSizeThresholdGUI></General><Country>",
                            1)

    def tape(scrambled):
        def edit(text):
            lines = []
            for number, line in enumerate(lumo_runs.lines_of(text)):
                cells = line.split(",")
                cells.append(cells[2])
                if scrambled:
                    cells[2] = f"Z{number % 7}"
                lines.append(",".join(cells))
            return lumo_runs.joined(lines)
        return edit
    case = Case("irl", "borrowerID defined again, the unread cells other",
                {"config.xml": config, "Pool_IrishExample.csv": tape(True)})
    case.same_as = {"config.xml": config, "Pool_IrishExample.csv": tape(False)}
    case.said = ["Country IRL, RezaDedi: the field borrowerID is defined twice, as FieldsAndBaseValidation Field 3 "
                 "(tape cell 3) and FieldsAndBaseValidation Field 128 (tape cell 128), counted from 1: the last binds "
                 "the Code, so the column reads tape cell 128, and tape cell 3 of the earlier is not read; define "
                 "each field once"]
    case.check = checking_same_files
    return [case]


def checking_same_files(lumorun, examples, case):
    """The runs of `case.edits` and of `case.same_as` end OK with the same
    result files, the first saying `case.said`."""
    runs = []
    for edits in (case.edits, case.same_as):
        folder, _ = prepared(lumorun, examples, case, edits)
        _, _, log, written = lumo_runs.run_with_files(lumorun, folder, True)
        if not log or not log[-1].endswith("OK"):
            return [f"does not end OK: {log[-1] if log else 'no log'}"]
        runs.append((log, results(written)))
    problems = [f"its debug log lacks {text!r}" for text in case.said if text not in warnings(runs[0][0])]
    (_, mine), (_, theirs) = runs
    differing = sorted(name for name in set(mine) | set(theirs) if mine.get(name) != theirs.get(name))
    if differing or not mine:
        problems.append(f"its files differ from those of the other tape: {differing}")
    return problems


def checking_switched_off(lumorun, examples, case):
    """The example run in a folder, then again with AA switched off: AA's
    result file of the first run goes, said; the others are this run's."""
    folder, _ = prepared(lumorun, examples, case, {})
    _, _, log, written = lumo_runs.run_with_files(lumorun, folder, False)
    if not log or not log[-1].endswith("OK") or "Result_UKExample_AA.csv" not in written:
        return [f"the clean run does not write Result_UKExample_AA.csv: {log[-1:]}"]
    edit(folder, case.edits)
    _, streams, log, written = lumo_runs.run_with_files(lumorun, folder, False)
    problems = []
    if not log or not log[-1].endswith("OK"):
        problems.append(f"does not end OK: {log[-1:]}")
    if os.path.exists(os.path.join(folder, "Result_UKExample_AA.csv")):
        problems.append("leaves the earlier run's Result_UKExample_AA.csv beside its OK log")
    said = ("Country UK, RunOptions/StressScenarios: 1 result file an earlier run wrote for a scenario that does not "
            "run goes: ./Result_UKExample_AA.csv of AA (Value 2)")
    if said not in streams.splitlines():
        problems.append(f"standard error does not say {said!r}: {streams!r}")
    if sorted(name for name in written if name.endswith(".csv")) != sorted(
            f"Result_UKExample_{code}.csv" for code in ("AAA", "A", "BBB", "BB", "B", "EXP")):
        problems.append(f"writes {sorted(written)}")
    return problems


def switched_off_case():
    case = Case("uk", "AA switched off after a run of it", {"config.xml": switched("AA", "FALSE")})
    case.check = checking_switched_off
    return case


def argument_cases():
    years = "rIOTopConcentrationYears"
    first_text = "<Arg><AlgoMethod>getUKIoTopConcentrationFirstText</AlgoMethod></Arg>"
    arg_place = (f"CONFIG,Country UK, Model/Reports/MainResults/Result {years}/Calculations/Calculation value/Args/Arg "
                 "1 (counted from 1): the Arg holds no argument (no Var, Val, ValText, Assumption, AlgoMethod, List, "
                 "Spectrum, SubResult, Result or Args): the arguments after it would take its place; give it its "
                 "argument, or take it out")
    all_text = (first_text + "<Arg><AlgoMethod>getUKIoTopConcentrationSecondText</AlgoMethod></Arg>"
                "<Arg><AlgoMethod>getUKIoTopConcentrationThirdText</AlgoMethod></Arg>")
    through = ("<Result><Code>rT</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Calculations><ExecuteFor>"
               "FirstScenario</ExecuteFor><Calculation><Code>t</Code><Operator>GETASSUMPTION</Operator><Args>"
               + first_text + "</Args></Calculation><Calculation><Code>value</Code><Operator>+</Operator><Args><Arg>"
               "<SubResult>t</SubResult></Arg><Arg><Val>0</Val></Arg></Args></Calculation></Calculations><Value/>"
               "</Result>")
    one_in = count_report("FirstScenario").replace(
        "<Arg><Val>1</Val></Arg>", "<Arg><Operator>IN</Operator><Args><Arg><Var>borrEmplType</Var></Arg></Args></Arg>")
    cell = (r"<Result><Code>rWAFoF</Code>", "<Cell><IDX1>7</IDX1>")
    matrix = "CONFIG,Country UK, Model/Reports/MainResults/Result rWAFoF/Matrix1D: Cell 7 (counted from 1) has the "
    because = (", which is no scenario's: the report is one of every scenario (<ExecuteFor>AllScenarios</ExecuteFor>), "
               "whose IDX1 is a scenario Value, and {}; its figure could not be written once every loan is through: "
               "give each Cell the IDX1 of a scenario")
    from_list = "the scenarios are the Values 1 to 7, the items of lstStressScenarios"
    return [
        Case("uk", f"{years}: its first Arg left empty",
             {"config.xml": in_result(years, first_text, "<Arg/>")}, error=arg_place),
        Case("uk", f"{years}: its first Arg commented out",
             {"config.xml": in_result(years, first_text, "<Arg><!-- " + first_text + " --></Arg>")}, error=arg_place),
        Case("uk", f"{years}: SCALARTOMATRIX1D of no argument", {"config.xml": in_result(years, all_text, "")},
             error=f"REPORTCALCDEF,{years},Calculation value: the operator SCALARTOMATRIX1D takes 1 argument or more, "
                   "and its Args give 0"),
        Case("ned", "rNHGCreditEnhancement: a getter of the EDW family",
             {"config.xml": in_result("rNHGCreditEnhancement", "getNED_NHG_CE", "getEDW_WAFF")},
             error="REPORTCALCDEF,rNHGCreditEnhancement,AlgoMethod getEDW_WAFF is a getter of another model: the model "
                   "that runs answers it with 0, or an empty text; its own getters are getNED*"),
        Case("uk", "a text getter read as a number through a SubResult", {"config.xml": added_report(through)},
             error="REPORTCALCDEF,rT,Calculation value: SubResult t (AlgoMethod getUKIoTopConcentrationFirstText "
                   "through GETASSUMPTION) gives a text (whole and by index), and the operator + reads it as a "
                   "number: it would read 0: a text getter is written through GETASSUMPTION, in a Result of Datatype "
                   "TEXT (the text whole) or of a Matrix1D of CellDatatype TEXT (the text of each cell's IDX1), or "
                   "through SCALARTOMATRIX1D in a Matrix1D of CellDatatype TEXT (each argument whole, a cell)"),
        Case("uk", "IN of one argument", {"config.xml": added_report(one_in)},
             error="REPORTCALCDEF,rCount,Calculation value: the operator IN takes 2 arguments or more, and its Args "
                   "give 1"),
        Case("uk", "rWAFoF: a cell of IDX1 8", {"config.xml": in_result("rWAFoF", cell[1], "<Cell><IDX1>8</IDX1>")},
             error=matrix + "<IDX1>8</IDX1>" + because.format(from_list)),
        Case("uk", "rWAFoF: a cell of IDX1 0", {"config.xml": in_result("rWAFoF", cell[1], "<Cell><IDX1>0</IDX1>")},
             error=matrix + "<IDX1>0</IDX1>" + because.format(from_list)),
        Case("uk", "rWAFoF: a cell of a full-width 7",
             {"config.xml": in_result("rWAFoF", cell[1], "<Cell><IDX1>\uff17</IDX1>")},
             error=matrix + "<IDX1>\uff17</IDX1> (read as 0)" + because.format(from_list)),
        Case("uk", "a scenario of Value 8, which the UK figures lack",
             {"config.xml": chain(switched("AA_PLS", "TRUE"),
                                  sub(r"<Item><Name>EXP</Name><ID>7</ID></Item>",
                                      "<Item><Name>EXP</Name><ID>7</ID></Item><Item><Name>AA_PLS</Name><ID>8</ID>"
                                      "</Item>"))},
             error="CONFIG,Country UK, RunOptions/StressScenarios/StressScenario AA_PLS: Value 8 has no figures in the "
                   "model, whose per-scenario figures hold the Values up to 7: the run would stop at it once every "
                   "loan is through; set that StressScenario's Run to FALSE"),
        Case("uk", "lstStressScenarios in other letter case",
             {"config.xml": sub(r"<List><Code>lstStressScenarios</Code>", "<List><Code>LstStressScenarios</Code>")},
             error="CONFIG,Country UK, Model/Reports/MainResults/Result rWAFoF/Matrix1D: Cell 1 (counted from 1) has "
                   "the <IDX1>1</IDX1>" + because.format(
                       "the configuration has no List lstStressScenarios, so the run has no scenario of such a Value "
                       "(Lists/List LstStressScenarios differs from it only in letter case)")),
    ]


def writer_cases():
    maximum = ("<Result><Code>rMaxFoF</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype><Calculations><ExecuteFor>"
               "AllScenarios</ExecuteFor><Calculation><Code>value</Code><Trigger>EndDatarow</Trigger><Operator>MAX"
               "</Operator><Args><Arg><Var>cFoFAdjperLoan</Var></Arg></Args></Calculation></Calculations><Matrix1D>"
               "<CellDatatype>DECIMAL</CellDatatype><Cell><IDX1>1</IDX1><Value/></Cell><Cell><IDX1>2</IDX1><Value>"
               "0.1234567890</Value></Cell></Matrix1D></Result>")
    two_codes = ("Country UK, Model/Reports/MainResults/Result rWAFoF: it holds 2 Codes: the last, <Code>rWAFoF</Code>, "
                 "is read")
    return [
        # AA does not run: its cell has no figure, and keeps no placeholder.
        figure_case("uk", "rMaxFoF with AA off and a placeholder in its cell",
                    {"config.xml": chain(added_report(maximum), switched("AA", "FALSE"))},
                    [("rMaxFoF", "AAA's figure, and AA's cell empty",
                      lambda values: len(values) == 2 and values[0] != "" and values[1] == "")]),
        figure_case("uk", "rPoolBalance's Code holding a processing instruction",
                    {"config.xml": sub(r"<Result><Code>rPoolBalance</Code>",
                                       "<Result><Code>rPool<?note?>Balance</Code>")},
                    [("rPoolBalance", "a figure", lambda values: len(values) == 1 and values[0] != "")],
                    written=["<Code>rPoolBalance</Code>"]),
        Case("uk", "rWAFoF named by its second Code",
             {"config.xml": sub(r"<Result><Code>rWAFoF</Code>", "<Result><Code>rOld</Code><Code>rWAFoF</Code>")},
             values=[two_codes], compare=False),
    ]


def spectrum_cases():
    found = []
    for example in ("uk", "irl", "ned", "esp", "nor"):
        def repeated(text):
            element = re.search(r"<Assumption><Code>\w+</Code><Datatype>MATRIX1DSPECTRUM</Datatype>.*?</Assumption>",
                                text, re.S).group(0)
            group = "<AssumptionGroup>" + element + "</AssumptionGroup>"
            if "<DealAssumptions>" in text:
                return text.replace("<DealAssumptions>", "<DealAssumptions>" + group, 1)
            return text.replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions>" + group +
                                "</DealAssumptions>", 1)
        source = open(os.path.join(SOURCE, "examples", example, "config.xml"), encoding="utf-8").read()
        name = re.search(r"<Assumption><Code>(\w+)</Code><Datatype>MATRIX1DSPECTRUM</Datatype>", source).group(1)
        found.append(Case(example, f"{name} defined again alike in a deal group", {"config.xml": repeated},
                          values=[f"{country(example)}, {DEAL}/AssumptionGroup, assumption {name}: {GROUP} defines "
                                  "it too: this definition, the last, is read, and replaces the earlier"]))
    return found


SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def cases():
    return (order_cases() + cache_cases() + borrower_key_cases() + [switched_off_case()] + argument_cases() +
            writer_cases() + spectrum_cases())


def main():
    global SOURCE
    SOURCE = sys.argv[1]
    return lumo_runs.check_example_cases(SOURCE, os.path.abspath(sys.argv[2]), cases(),
                                         Examples, lambda lumorun, examples, case:
                                         getattr(case, "check", check)(lumorun, examples, case))


if __name__ == "__main__":
    sys.exit(main())
