#!/usr/bin/env python3
"""The tape tools' faults, one case each: Tapevet's lists, rules, numbers,
header file and tape reading; partell's header; lumorun reading Tapevet's
normalised tape and writing CSVs a reader reads back; the example scripts
reading what the programs read and write. Each case builds its small files,
runs the programs or scripts and says what is wrong, if anything.

    tests/tape_tools_faults_test.py <source folder> <tapevet> <partell> <lumorun>"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumo_runs import example_folder  # noqa: E402

SOURCE, TAPEVET, PARTELL, LUMORUN = (os.path.abspath(a) for a in sys.argv[1:5])
SCRIPTS = os.path.join(SOURCE, "examples", "tapevet")
WORK = tempfile.mkdtemp(prefix="tape_tools_faults_")


def folder(name):
    path = os.path.join(WORK, name)
    os.makedirs(path)
    return path


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w", **({} if isinstance(data, bytes) else
                                                                   {"encoding": "utf-8", "newline": ""})) as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True)


def config(sections, root="TapevetConfig"):
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<{root}>\n{sections}\n</{root.split()[0]}>\n'


def fields(*specs):
    """FieldsAndBaseValidation of (code, datatype, inner xml) fields."""
    inner = "".join(f"<Field><Code>{code}</Code><Datatype>{datatype}</Datatype>{rules}</Field>"
                    for code, datatype, rules in specs)
    return f"<FieldsAndBaseValidation>{inner}</FieldsAndBaseValidation>"


class Tapevet:
    """A Tapevet run in a folder of its own: its log's last line (the
    outcome), findings.py's output and the normalised tape."""

    def __init__(self, name, configuration, tape, header=None):
        self.dir = folder(name)
        write(os.path.join(self.dir, "config.xml"), configuration)
        write(os.path.join(self.dir, "tape.csv"), tape)
        args = [TAPEVET, "config.xml", "tape.csv", "result.xml", "log.csv"]
        if header is not None:
            write(os.path.join(self.dir, "header.csv"), header)
            args.append("header.csv")
        run(args, self.dir)
        self.log = read(os.path.join(self.dir, "log.csv")).decode("utf-8", "replace")
        self.outcome = self.log.rstrip("\n").split("\n")[-1].split(",", 1)[-1]
        self.findings = ""
        if os.path.exists(os.path.join(self.dir, "result.xml")):
            found = run([sys.executable, "-B", os.path.join(SCRIPTS, "findings.py"), "result.xml"], self.dir)
            self.findings = found.stdout.decode("utf-8", "replace") + found.stderr.decode("utf-8", "replace")
        norm = os.path.join(self.dir, "tapeNorm.csv")
        self.normalised = read(norm) if os.path.exists(norm) else None


def finding(severity, code, what, count, rows):
    return f"  {severity:<8} {code:<24} {what:<24} {count:>5}  rows {rows}"


def expect_lines(run_, lines):
    missing = [line for line in lines if line not in run_.findings.splitlines()]
    return f"findings.py lacks {missing!r}; it printed:\n{run_.findings}" if missing else None


def expect_refused(run_, text):
    """The run ended refusing the configuration with `text`, naming the
    element's line, and wrote no result document."""
    if text not in run_.outcome or "(line " not in run_.outcome:
        return f"the outcome is {run_.outcome!r}, not a refusal naming its line with {text!r}"
    if os.path.exists(os.path.join(run_.dir, "result.xml")):
        return "a result document was written"
    return None


LIST = ("<Lists><List><Code>lstType</Code><Items><Item><Name>IO</Name><ID>1</ID></Item>"
        "<Item><Name>REPAY</Name><ID>2</ID><Aliases><AliasName>REPAYMENT</AliasName>{alias}</Aliases></Item>"
        "</Items></List></Lists>")


def an_alias_that_is_another_items_name():
    # IsIn REPAY once let IO rows pass, IsIn IO let REPAY rows pass.
    run_ = Tapevet("alias", config(LIST.format(alias="<AliasName>IO</AliasName>") + fields(
        ("id", "TEXT", ""), ("type", "LIST", "<ListCode>lstType</ListCode><ValidationError><IsIn>"
                                            "<ItemName>IO</ItemName></IsIn></ValidationError>"))),
        "L1,IO\nL2,REPAY\n")
    return expect_refused(run_, "the alias IO of the item REPAY is the Name of the item IO")


def two_bounds_of_one_kind():
    # 600 fails MaxInclusive 480 first; 360 and 480 pass it and fail
    # MaxExclusive 300; 240 passes both. Two MaxInclusive in one element:
    # 600 fails 480, 450 fails only 400, each named by its bound.
    run_ = Tapevet("bounds", config(fields(("id", "TEXT", ""), (
        "term", "INTEGER", "<ValidationError><MaxInclusive>480</MaxInclusive><MaxExclusive>300</MaxExclusive>"
                           "</ValidationError>"))), "L1,600\nL2,360\nL3,240\nL4,480\n")
    first = expect_lines(run_, [finding("error", "term", "MaxInclusive", 1, "1"),
                                finding("error", "term", "MaxExclusive", 2, "2 4")])
    twice = Tapevet("twice-bounds", config(fields(("id", "TEXT", ""), (
        "term", "INTEGER", "<ValidationError><MaxInclusive>480</MaxInclusive><MaxInclusive>400</MaxInclusive>"
                           "</ValidationError>"))), "L1,600\nL2,450\nL3,240\n")
    second = expect_lines(twice, [finding("error", "term", "MaxInclusive 480", 1, "1"),
                                  finding("error", "term", "MaxInclusive 400", 1, "2")])
    return "; ".join(p for p in (first, second) if p) or None


def two_comparisons_against_two_fields():
    # Row 1: 150 above orig 100 (the first rule); row 2: not above orig 200,
    # above value 100 (the second); row 3: above neither.
    run_ = Tapevet("comparisons", config(fields(
        ("id", "TEXT", ""),
        ("bal", "DECIMAL", "<ValidationWarning><IsGreaterThan><FieldName>orig</FieldName></IsGreaterThan>"
                           "<IsGreaterThan><FieldName>value</FieldName></IsGreaterThan></ValidationWarning>"),
        ("orig", "DECIMAL", ""), ("value", "DECIMAL", ""))), "L1,150,100,200\nL2,150,200,100\nL3,50,100,100\n")
    return expect_lines(run_, [finding("warning", "bal", "IsGreaterThan orig", 1, "1"),
                               finding("warning", "bal", "IsGreaterThan value", 1, "2")])


BUSINESS = ("<BusinessValidationErrors><Rule><Code>{code}</Code><Fields>{fields}</Fields><ValueParameters>"
            "{parameters}</ValueParameters></Rule></BusinessValidationErrors>")


def parameter(code, datatype, value):
    return f"<Parameter><Code>{code}</Code><Datatype>{datatype}</Datatype><Value>{value}</Value></Parameter>"


def a_field_named_twice_in_a_rule():
    # MaxMissing 1 with a counted twice: a row whose a alone is empty became
    # an Error.
    run_ = Tapevet("twice", config(fields(("a", "TEXT", ""), ("b", "TEXT", ""), ("c", "TEXT", "")) + BUSINESS.format(
        code="BRFieldsMissing", fields="<FieldRef>a</FieldRef><FieldRef>b</FieldRef><FieldRef>a</FieldRef>",
        parameters=parameter("MaxMissing", "INTEGER", "1"))), ",x,y\n")
    return expect_refused(run_, "<FieldRef>a</FieldRef> names a field of the rule again")


def a_quote_no_quote_closes_loses_no_byte():
    run_ = Tapevet("unclosed", config(fields(("id", "TEXT", ""), ("bank", "TEXT", ""))), 'L1,"BANK\nL2,"BANK')
    if run_.normalised != b"L1,BANK\nL2,BANK\n":
        return f"the normalised tape is {run_.normalised!r}"
    return expect_lines(run_, ["Rows with Error findings: 1 2"])


def a_line_end_inside_quotes_drops_both_parts():
    # The loan cut in two by the line end in its last column: both parts are
    # Errors, and drop_error_rows.py keeps only the loan after them.
    run_ = Tapevet("cut", config(fields(("id", "TEXT", ""), ("borrower", "TEXT", ""), ("bank", "TEXT", ""))),
                   'L1,B1,"BANK\nA"\nL2,B2,C\n')
    dropped = run([sys.executable, "-B", os.path.join(SCRIPTS, "drop_error_rows.py"), "result.xml", "tape.csv",
                   "kept.csv"], run_.dir)
    kept = os.path.join(run_.dir, "kept.csv")
    if not os.path.exists(kept) or read(kept) != b"L2,B2,C\n":
        return f"drop_error_rows.py kept {read(kept) if os.path.exists(kept) else None!r}: {dropped.stdout!r}"
    return None


def a_header_file_read_by_the_csv_rule():
    run_ = Tapevet("header", config(fields(("A", "TEXT", ""), ("B", "TEXT", ""), ("C", "TEXT", ""))),
                   "c1,a1,x\n", header='"C", A,\n')
    if run_.outcome != "OK" or run_.normalised != b"a1,,c1\n":
        return f"outcome {run_.outcome!r}, normalised tape {run_.normalised!r}"
    told = ["header file header.csv: it names no column for the field B: the tape lacks it, and every row is checked "
            "with an empty value there",
            "header file header.csv: column 3 has no code: the tape's values in that column are read into no field"]
    missing = [line for line in told if f",Warning,{line}" not in run_.log]
    return f"the log does not say {missing!r}: {run_.log!r}" if missing else None


RTM = ("<BusinessValidationErrors><Rule><Code>BRGermanRTM</Code><Fields><FieldRef>maturity</FieldRef></Fields>"
       "<ValueParameters>" + parameter("CutOffDate", "DATE", "2020-01-01") + "{}</ValueParameters></Rule>"
       "</BusinessValidationErrors>")


def numbers_read_by_one_rule():
    failures = []
    # 2e1 years is 20: a maturity ten years after the cut-off date is none
    # of them (the standard conversion read 2, and the rule fired).
    rtm = Tapevet("rtm", config(fields(("id", "TEXT", ""), ("maturity", "DATE", "")) +
                                RTM.format(parameter("MaxYearRTM", "INTEGER", "2e1"))), "L1,2030-01-01\n")
    if "Findings: none" not in rtm.findings or "<Value>2e1</Value> is not a whole number: it is read as 20" not in rtm.log:
        failures.append(f"MaxYearRTM 2e1: {rtm.log!r} {rtm.findings!r}")
    # 1e2 rows are listed, not 1: three rows of a finding, all listed.
    detail = Tapevet("detail", config("<General><MaxDetailErrors>1e2</MaxDetailErrors></General>" + fields(
        ("id", "TEXT", "<ValidationError><IsMandatory>TRUE</IsMandatory></ValidationError>"), ("x", "TEXT", ""))),
        ",x\n,x\n,x\n")
    if finding("error", "id", "IsMandatory", 3, "1 2 3") not in detail.findings.splitlines():
        failures.append(f"MaxDetailErrors 1e2: {detail.findings!r}")
    ratio = fields(("id", "TEXT", ""), ("a", "DECIMAL", ""), ("b", "DECIMAL", ""))
    refusals = [
        ("MaxRatio inf", ratio + BUSINESS.format(code="BRMaxRatio", fields="<FieldRef>a</FieldRef><FieldRef>b</FieldRef>",
                                                 parameters=parameter("MaxRatio", "DECIMAL", "inf")),
         "<Value>inf</Value> lies beyond the numbers the parameter takes"),
        ("MaxRatio 1e39", ratio + BUSINESS.format(code="BRMaxRatio", fields="<FieldRef>a</FieldRef><FieldRef>b</FieldRef>",
                                                  parameters=parameter("MaxRatio", "DECIMAL", "1e39")),
         "<Value>1e39</Value> lies beyond the numbers the parameter takes"),
        ("MaxMissing 99999999999", ratio + BUSINESS.format(
            code="BRFieldsMissing", fields="<FieldRef>a</FieldRef><FieldRef>b</FieldRef>",
            parameters=parameter("MaxMissing", "INTEGER", "99999999999")),
         "<Value>99999999999</Value> lies beyond the whole numbers the parameter takes"),
        ("MinExclusive 2147483647", fields(("n", "INTEGER", "<ValidationError><MinExclusive>2147483647</MinExclusive>"
                                                             "</ValidationError>")),
         "<MinExclusive>2147483647</MinExclusive> leaves no value of an INTEGER field"),
        ("SampleSize of no row", "<General><SampleSize>0.01</SampleSize></General>" + ratio,
         "<SampleSize>0.01</SampleSize> is a share of no row of the tape's 3 lines"),
        ("MaxDetailErrors 0", "<General><MaxDetailErrors>0</MaxDetailErrors></General>" + ratio,
         "<MaxDetailErrors>0</MaxDetailErrors> lies beyond the counts of rows a finding lists"),
        ("MaxDetailWarnings -1", "<General><MaxDetailWarnings>-1</MaxDetailWarnings></General>" + ratio,
         "<MaxDetailWarnings>-1</MaxDetailWarnings> lies beyond the counts of rows a finding lists"),
    ]
    for number, (name, sections, text) in enumerate(refusals):
        problem = expect_refused(Tapevet(f"number{number}", config(sections), "L1,1,2\nL2,3,4\nL3,5,6\n"), text)
        if problem:
            failures.append(f"{name}: {problem}")
    return "; ".join(failures) or None


def a_byte_of_no_utf8_character_is_shown():
    run_ = Tapevet("latin1", config(LIST.format(alias="") + fields(("type", "LIST", "<ListCode>lstType</ListCode>"))),
                   b"REPAY\xffX\n")
    return expect_lines(run_, [finding("error", "type", "not LIST (REPAY\\xFFX)", 1, "1")])


def the_scripts_read_a_default_namespace():
    with open(os.path.join(SCRIPTS, "config.xml"), encoding="utf-8") as f:
        plain = f.read()
    tape = read(os.path.join(SCRIPTS, "tape.csv"))
    spaced = plain.replace("<TapevetConfig>", '<TapevetConfig xmlns="urn:lumo:tapevet">', 1)
    runs = [Tapevet(name, text, tape) for name, text in (("plain", plain), ("namespace", spaced))]
    if runs[1].outcome != "OK" or runs[1].findings != runs[0].findings:
        return f"findings.py on the namespaced document: {runs[1].outcome!r} {runs[1].findings!r}"
    dropped = [run([sys.executable, "-B", os.path.join(SCRIPTS, "drop_error_rows.py"), "result.xml", "tape.csv",
                    "kept.csv"], r.dir).stdout for r in runs]
    if dropped[0] != dropped[1] or not dropped[1]:
        return f"drop_error_rows.py on the namespaced document: {dropped[1]!r}"
    return None


def partells_header_message_names_the_quote_of_the_header():
    here = folder("partell")
    write(os.path.join(here, "tape.csv"), 'id,"name\nx",a,b,c,"f\ng",h\nL1\n')
    split = run([PARTELL, "tape.csv"], here)
    want = ("line 1 of 'tape.csv': unpaired double quote in field 2 of the header (the field it opens would end in "
            "line 2: a header is one line)")
    got = split.stderr.decode().strip()
    return None if got == want else f"partell said {got!r}"


# The UK example, 40 loans, whose configuration each case edits.
def uk_folder(name):
    return example_folder(os.path.join(SOURCE, "examples", "uk"), 40, os.path.join(WORK, name))


def lumorun(here, configuration):
    """Runs lumorun on the configuration; its standard error."""
    write(os.path.join(here, "config.xml"), configuration)
    ran = run([LUMORUN, "config.xml", "log.csv"], here)
    log = read(os.path.join(here, "log.csv")).decode("utf-8", "replace")
    if not log.rstrip().endswith(",OK"):
        raise RuntimeError(f"lumorun in {here}: {log}")
    return ran.stderr.decode("utf-8", "replace")


def uk_config(here):
    with open(os.path.join(here, "config.xml"), encoding="utf-8") as f:
        return f.read()


def results(here):
    """The run's result CSVs."""
    return {name: read(os.path.join(here, name)) for name in sorted(os.listdir(here))
            if name.startswith("Result_") and name.endswith(".csv")}


def postcode_column(here):
    with open(os.path.join(here, "tapevet.xml"), encoding="utf-8") as f:
        return re.findall(r"<Field>\s*<Code>([^<]+)</Code>", f.read()).index("propPostCode")


def set_postcode(tape, loan, postcode_at, text):
    """The tape with loan `loan`'s postcode `text`, written by Python's csv
    module (quoted and doubled as it must be)."""
    rows = list(csv.reader(io.StringIO(tape.decode("latin-1"), newline="")))
    rows[loan - 1][postcode_at] = text
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    return out.getvalue().encode("latin-1")


def lumorun_reads_tapevets_normalised_tape_as_tapevet():
    # Loan 2's postcode holds quotes and a comma; through Tapevet, lumorun's
    # figures are those of the tape with a plain postcode, and the postcode,
    # a column of the result CSVs, reads back as written.
    here = uk_folder("uk-postcode")
    at = postcode_column(here)
    clean = read(os.path.join(here, "Pool_UKExample.csv"))
    write(os.path.join(here, "tape.csv"), set_postcode(clean, 2, at, 'DE1 "1" XZ, Derby'))
    tapevet = run([TAPEVET, "tapevet.xml", "tape.csv", "result.xml", "tapevet_log.csv"], here)
    if tapevet.returncode != 0:
        return f"Tapevet: {tapevet.stderr!r}"
    visible = ("<CalculatedFields><Field><Code>propPostCode</Code><Datatype>TEXT</Datatype><IsVisible>TRUE"
               "</IsVisible></Field>")
    base = uk_config(here).replace("<CalculatedFields>", visible, 1)
    lumorun(here, base.replace("Pool_UKExample.csv", "tapeNorm.csv"))
    hostile = results(here)
    lumorun(here, base)
    plain = results(here)
    failures = []
    for name, data in hostile.items():
        rows = list(csv.reader(io.StringIO(data.decode("latin-1"), newline="")))
        twin = list(csv.reader(io.StringIO(plain[name].decode("latin-1"), newline="")))
        if rows[1][1] != 'DE1 "1" XZ, Derby':
            failures.append(f"{name}: loan 2's postcode reads back as {rows[1][1]!r}")
        if [r[:1] + r[2:] for r in rows] != [r[:1] + r[2:] for r in twin]:
            failures.append(f"{name}: the figures differ from those of the tape with a plain postcode")
    return "; ".join(failures) or None


def lumorun_tells_a_quote_no_quote_closes():
    here = uk_folder("uk-unclosed")
    at = postcode_column(here)
    lines = read(os.path.join(here, "Pool_UKExample.csv")).split(b"\n")
    cells = lines[3].split(b",")
    cells[at] = b'"' + cells[at]
    lines[3] = b",".join(cells)
    write(os.path.join(here, "Pool_UKExample.csv"), b"\n".join(lines))
    said = "./Pool_UKExample.csv: 1 line holds a quote that opens a field and that no quote closes on the line"
    told = lumorun(here, uk_config(here))
    return None if said in told else f"lumorun did not say {said!r}: {told!r}"


def pool_figures(here, *args):
    printed = run([sys.executable, "-B", os.path.join(SOURCE, "examples", "pool_figures.py"), *args], here)
    return printed.stdout.decode("utf-8", "replace") + printed.stderr.decode("utf-8", "replace")


def pool_figures_reads_what_lumorun_reads():
    here = uk_folder("uk-scripts")
    configuration = uk_config(here)
    lumorun(here, configuration)
    deal = "Result_UKExample_Deal.xml"
    plain = pool_figures(here, deal, "config.xml")
    failures = []
    if "not run" in plain or "AAA" not in plain:
        return f"pool_figures.py on the example: {plain!r}"
    # A default namespace: lumorun runs it alike, and so reads the script.
    write(os.path.join(here, "spaced.xml"),
          configuration.replace("<LumoConfig>", '<LumoConfig xmlns="urn:lumo:config">', 1))
    if pool_figures(here, deal, "spaced.xml") != plain:
        failures.append(f"a default namespace: {pool_figures(here, deal, 'spaced.xml')!r}")
    # The scenarios of a list file: the deal result XML names them as the
    # run read them.
    names = re.search(r"<List><Code>lstStressScenarios</Code><Items>(.*?)</Items></List>", configuration).group(1)
    items = re.findall(r"<Item><Name>([^<]+)</Name><ID>(\d+)</ID></Item>", names)
    write(os.path.join(here, "lstStressScenarios.csv"), "".join(f"{name},{value}\n" for name, value in items))
    listed = configuration.replace(names, "<ExternalSource><File>lstStressScenarios.csv</File></ExternalSource>", 1)
    listed = listed.replace("<FilesPath>.</FilesPath>",
                            "<FilesPath>.</FilesPath><LargeAssumptionFilesPath>.</LargeAssumptionFilesPath>", 1)
    lumorun(here, listed)
    if pool_figures(here, deal, "config.xml") != plain:
        failures.append(f"scenarios of a list file: {pool_figures(here, deal, 'config.xml')!r}")
    return "; ".join(failures) or None


def pool_figures_reads_the_matrix_lumorun_fills():
    here = folder("matrix")
    result = ("<Result><Code>rLoanCount</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Value/>"
              "<Matrix1D><CellDatatype>DECIMAL</CellDatatype><Cell><IDX1>1</IDX1><Value>{}</Value></Cell></Matrix1D>"
              "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>c</Code><Trigger>EndDatarow"
              "</Trigger><Operator>SUM</Operator><Args><Arg><Val>1</Val></Arg></Args></Calculation></Calculations>"
              "</Result>")
    write(os.path.join(here, "deal.xml"), "<Reports><MainResults>" + result.format("12.0000000000") +
          "</MainResults></Reports>")
    write(os.path.join(here, "config.xml"),
          "<LumoConfig><Country><RunOptions><StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value>"
          "<Run>TRUE</Run></StressScenario></StressScenarios></RunOptions><Model><Reports><MainResults>" +
          result.format("") + "</MainResults></Reports></Model></Country></LumoConfig>")
    printed = pool_figures(here, "deal.xml", "config.xml")
    return None if printed.startswith("Pool: loans 12\n") else f"pool_figures.py printed {printed!r}"


def the_run_modes_are_the_programs_table():
    sys.path.insert(0, os.path.join(SOURCE, "examples"))
    import lumorun_reading  # noqa: E402
    with open(os.path.join(SOURCE, "core", "run_modes.csv"), newline="") as f:
        rows = list(csv.reader(f))
    table = {row[0]: tuple(s for s, fills in zip(rows[0][1:], row[1:]) if fills == "TRUE") for row in rows[1:]}
    return None if lumorun_reading.RUN_MODES == table else f"lumorun_reading.py's run modes: {lumorun_reading.RUN_MODES}"


CASES = [
    an_alias_that_is_another_items_name,
    two_bounds_of_one_kind,
    two_comparisons_against_two_fields,
    a_field_named_twice_in_a_rule,
    a_quote_no_quote_closes_loses_no_byte,
    a_line_end_inside_quotes_drops_both_parts,
    a_header_file_read_by_the_csv_rule,
    numbers_read_by_one_rule,
    a_byte_of_no_utf8_character_is_shown,
    the_scripts_read_a_default_namespace,
    partells_header_message_names_the_quote_of_the_header,
    lumorun_reads_tapevets_normalised_tape_as_tapevet,
    lumorun_tells_a_quote_no_quote_closes,
    pool_figures_reads_what_lumorun_reads,
    pool_figures_reads_the_matrix_lumorun_fills,
    the_run_modes_are_the_programs_table,
]


def main():
    failed = 0
    try:
        for case in CASES:
            try:
                problem = case()
            except Exception as error:  # a case that cannot run is a failure of its own
                problem = f"{type(error).__name__}: {error}"
            if problem:
                failed += 1
                print(f"FAIL {case.__name__}: {problem}")
            else:
                print(f"ok   {case.__name__}")
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
