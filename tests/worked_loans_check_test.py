#!/usr/bin/env python3
"""Tests the worked-loan check (tests/worked_loans_test.py) itself, on
snippets of model pages and no run: that it fails where a page narrows a
formula or works out a figure no run compares, and counts every kind of
branch.

- The adjustable-rate block of docs/models/us.md as it stood at 06ddb3f
  (tests/fixtures/pages/checker/us_adjustable_06ddb3f.md: the remaining
  term and the fixed months left without their bounds) against the US
  step's branches (models/us/step_branches.txt, section adjustable).
- The Brazilian page as it is, and with its frequency's cap at 1 dropped.
- The kinds of branches: `x or y`, a comparison used as a value, the
  branches inside the texts of `total` and `largest`, f-string texts.
- Rows that feed no compared column.
- The list's own entries: a "never taken" arm that a loan takes, a domain
  a loan lies outside of.
- The helper `position`: an item's place in its list, not its ID.
- A group whose rowNumbers run against the tape's order: its last loan is
  its last tape line (`tapeLine`), not its largest rowNumber.
- An empty list cell: no item (`item` gives 0), and a table read at row 0
  of a table numbered from 1 reads 0, as lumorun sizes it; a read outside
  the table fails.
- The calculated override file: an empty field and a loan beyond its last
  line supply nothing (`supplied` gives the value named instead), and a
  block that works out the inclusion mark `cLoanCount` says which loans
  have no row.
- `scenario`: the Value of the scenario of the file; every block holds its
  every-loan runs to every scenario's file, so a table read at the first
  scenario's column fails at another's; a block line the check does not
  read is named.
- A table the page's list of the assumptions the model reads gives a
  scenario index, read at a fixed column of it (not the base case's, nor a
  slot read in every scenario), is found without a run: the Belgian
  frequency read at AAA's column, as at e637380.
- The helper `rounded`: half away from zero after 0.50000000001 is added,
  as the models round, not Python's halves to even; a long value printed
  as the start of its text followed by "...".
- The helper `items`: a list's item count; the area of a region whose code
  is the count of "lstPropRegion" comes from the postcode's place in
  "lstPostcode" (not its ID), and an unknown postcode from the entry at the
  list's item count (not the table's last), as docs/models/edw.md works it
  out; 90a2382's formula fails on such lists.
- A property counted in the area of its latest valued loan, not of its
  first row (docs/models/ukp.md's `areaProperties`).

    tests/worked_loans_check_test.py <source folder>"""

import importlib.util
import os
import sys
import tempfile


def load_checker(source):
    path = os.path.join(source, "tests", "worked_loans_test.py")
    spec = importlib.util.spec_from_file_location("worked_loans_test", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Failures:
    def __init__(self):
        self.messages = []

    def expect(self, holds, message):
        if not holds:
            self.messages.append(message)


def block_of(checker, text):
    """(settings, rows) of the one worked-loan block of a page's text."""
    found = checker.blocks(text)
    assert len(found) == 1, f"{len(found)} blocks"
    return found[0]


def problems_of(checker, source, page, settings, rows):
    problems = []
    checker.block_problems(source, page, settings, rows, problems)
    return problems


def check_old_us_page(checker, source, failures):
    """06ddb3f's adjustable-rate block fails on its two dropped bounds."""
    path = os.path.join(source, "tests", "fixtures", "pages", "checker", "us_adjustable_06ddb3f.md")
    settings, rows = block_of(checker, open(path, encoding="utf-8").read())
    # The block as the page names it now: its every-loan tape's block.
    settings["branches"] = "adjustable"
    problems = problems_of(checker, source, "docs/models/us.md", settings, rows)
    for figure in ("cRemainingTermToMaturity", "fixedLeft"):
        failures.expect(any(f"the formula of {figure} has 0 arms of branches, the step's 2" in problem
                            for problem in problems),
                        f"06ddb3f's us.md: no problem names the bound dropped from {figure}: {problems}")


def check_narrowed_bra_page(checker, source, failures):
    """The Brazilian block holds its list; dropping a cap from one formula,
    or its whole branch, fails."""
    text = open(os.path.join(source, "docs", "models", "bra.md"), encoding="utf-8").read()
    settings, rows = block_of(checker, text)
    problems = problems_of(checker, source, "docs/models/bra.md", settings, rows)
    failures.expect(problems == [], f"bra.md as it is: {problems}")

    capped = "`min(aLtvFofFactor[band('lstLtvFoFClass', cOLTV)][cDtiClassSsc - 1] * aFofMultipleSce[scenario], 1) if"
    narrowed = "`aLtvFofFactor[band('lstLtvFoFClass', cOLTV)][cDtiClassSsc - 1] * aFofMultipleSce[scenario] if"
    failures.expect(capped in text, "bra.md: the frequency's cap is not where this test looks for it")
    settings, rows = block_of(checker, text.replace(capped, narrowed))
    problems = problems_of(checker, source, "docs/models/bra.md", settings, rows)
    failures.expect(any("the formula of cFofSsc has 4 arms of branches, the step's 6" in problem
                        for problem in problems), f"bra.md without the cap at 1: {problems}")

    # A branch of a formula that the list does not hold also fails: the
    # maturity year of a loan without origination date, moved into a row
    # that had none.
    plain = "| `cRptSeasoning` | `int(loanTermOrigDecim) - int(loanTermMaturityDecim)` |"
    branched = "| `cRptSeasoning` | `int(loanTermOrigDecim) - int(loanTermMaturityDecim) if loanDateOrig else 0` |"
    failures.expect(plain in text, "bra.md: the seasoning row is not where this test looks for it")
    settings, rows = block_of(checker, text.replace(plain, branched))
    problems = problems_of(checker, source, "docs/models/bra.md", settings, rows)
    failures.expect(any("the formula of cRptSeasoning has branches that models/bra/step_branches.txt does not list"
                        in problem for problem in problems), f"bra.md with a branch of its own: {problems}")


def check_branch_kinds(checker, failures):
    """Every kind of branch counts its arms."""
    cases = [
        ("x if c else y", 2),
        ("min(a, b, c)", 3),
        ("x or y", 2),
        ("x and y and z", 3),
        # A comparison that is a value, not a test.
        ("a * (b > 1)", 2),
        ("a > b", 2),
        # The test of a conditional is the conditional's branch alone, its
        # `and` one more.
        ("x if a > 1 else y", 2),
        ("x if a > 1 and b < 2 else y", 4),
        # The texts of the pool helpers.
        ("total('x if c else y', 'borrowerID')", 2),
        ("largest('max(a, b)')", 2),
        ("total(f'rowNumber == first and balance > {b}')", 4),
        # A text written twice counts once.
        ("total('a or b') + total('a or b')", 2),
        ("a + b * c", 0),
    ]
    for formula, arms in cases:
        got = checker.formula_arms(formula)
        failures.expect(got == arms, f"`{formula}`: {got} arms counted, {arms} written")


def check_unfed_rows(checker, failures):
    """A row that feeds no compared column is named, through any chain of
    rows and the texts of pool helpers."""
    rows = [("a", "x + 1", None), ("b", "a * 2", None), ("c", "total('b', 'borrowerID')", None),
            ("d", "y", None), ("cCompared", "c + 1", None)]
    unfed = checker.unfed_rows(rows, {"cCompared"})
    failures.expect(unfed == ["d"], f"rows feeding no compared column: {unfed}, written ['d']")
    unfed = checker.unfed_rows(rows, set())
    failures.expect(unfed == ["a", "b", "c", "d", "cCompared"], f"nothing compared: {unfed}")


class FakeConfiguration:
    spectra, lists, shown_texts, externals, large_folder = {}, {}, {}, {}, None


class FakeRun:
    """Two loans of a run that wrote column cX of figure x."""

    def __init__(self, values):
        self.configuration = FakeConfiguration()
        self.loans = [(loan, {"v": value}, {"v": str(value)}) for loan, value in values.items()]
        self.results = {loan: {"cX": str(abs(value))} for loan, value in values.items()}
        self.columns, self.misread, self.result_name = ["rowNumber", "cX"], [], "Result.csv"

    def names(self, loan):
        value = {number: columns for number, columns, _ in self.loans}[loan]["v"]
        return {"v": value, "given": lambda code: True}


def check_list_entries(checker, failures):
    """An arm the list holds as never taken that a loan takes fails, and so
    does a loan outside the block's domain; the every-loan check names a
    wrong figure."""
    rows = [("cX", "max(v, -v)", None)]
    branches, texts, problems = checker.Branches(), {}, []
    compiled = checker.compiled_rows(rows, branches, texts, "snippet", problems)
    run = FakeRun({1: 2.0, 2: -3.0})
    checker.check_every_loan(run, compiled, branches, texts, "snippet", problems, [("v > 0", "positive v only", 1)])
    failures.expect(any("loan 2 lies outside the block's domain `v > 0`" in problem for problem in problems),
                    f"a loan outside the domain: {problems}")
    never = {"cX": {"`-v` as the maximum of `max(v, -v)`"}}
    failures.expect(branches.untaken(never) == [], f"untaken arms: {branches.untaken(never)}")
    failures.expect(any("a loan takes `-v` as the maximum" in problem for problem in branches.never_problems(never)),
                    f"an arm held never taken that a loan takes: {branches.never_problems(never)}")
    wrong = [("cX", "v", None)]
    branches, texts, problems = checker.Branches(), {}, []
    compiled = checker.compiled_rows(wrong, branches, texts, "snippet", problems)
    checker.check_every_loan(run, compiled, branches, texts, "snippet", problems)
    failures.expect(any("cX = v is wrong for 1 loans: loan 2" in problem for problem in problems),
                    f"a formula wrong for one loan: {problems}")


def check_list_places(checker, failures):
    """`position` numbers an item by its place in the list as written, not
    by its ID: aliases stand for their item, an item the list does not take
    (no Name) takes no place, a name the list does not know is 1."""
    text = ("<Configuration><Country><StressScenario><Run>TRUE</Run></StressScenario><Lists>"
            "<List><Code>lstRegionIndex</Code><Items>"
            "<Item><Name>East Germany</Name><ID>7</ID><Aliases><AliasName>Ost</AliasName></Aliases></Item>"
            "<Item><Name>Berlin</Name><ID>1</ID></Item><Item><ID>3</ID></Item>"
            "<Item><Name>Hamburg</Name><ID>2</ID></Item></Items></List></Lists></Country></Configuration>")
    run = FakeRun({})
    run.configuration = checker.Configuration(text, {})
    helpers = checker.helpers(run)
    for name, place, identifier in [("East Germany", 1, 7), ("Ost", 1, 7), ("Berlin", 2, 1), ("Hamburg", 3, 2),
                                    ("Munich", 1, 7)]:
        got = helpers["position"]("lstRegionIndex", name), helpers["item"]("lstRegionIndex", name)
        failures.expect(got == (place, identifier), f"{name}: position and item {got}, written {(place, identifier)}")


LIST_CONFIGURATION = (
    "<Configuration><Country><RunOptions><StressScenarios>"
    "<StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run></StressScenario>"
    "<StressScenario><Code>BB</Code><Value>5</Value><Run>TRUE</Run></StressScenario></StressScenarios>"
    "</RunOptions><Lists><List><Code>lstOriginator</Code><Items><Item><Name>Fondo</Name><ID>1</ID></Item>"
    "<Item><Name>Banco</Name><ID>2</ID></Item></Items></List></Lists>"
    "<Assumption><Code>aOriginatorAdj</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
    "<Cell><IDX1>1</IDX1><Value>0.9</Value></Cell><Cell><IDX1>2</IDX1><Value>1.1</Value></Cell></Matrix1D>"
    "</Assumption><Assumption><Code>aGrid</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
    "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>5</Value></Cell><Cell><IDX2>2</IDX2><Value>6</Value></Cell>"
    "</Matrix2D></Assumption></Country></Configuration>")


def check_empty_list_cell(checker, failures):
    """An empty list cell is code 0, no item, as lumorun reads it (not the
    list's first item, which a name the list does not know gives), and
    reads row 0 of a table numbered from 1, which holds 0; a text a step
    looks up, empty or not, is a name."""
    failures.expect(checker.tape_reader("LIST")("") is None, "an empty list cell is not read as no name")
    failures.expect(checker.tape_reader("LIST")("Banco") == "Banco", "a list cell is not read as its name")
    run = FakeRun({})
    run.configuration = checker.Configuration(LIST_CONFIGURATION, {})
    helpers = checker.helpers(run)
    table, grid = run.configuration.assumptions["aOriginatorAdj"], run.configuration.assumptions["aGrid"]
    cases = [("item of an empty cell", lambda: helpers["item"]("lstOriginator", None), 0),
             ("item of an unknown name", lambda: helpers["item"]("lstOriginator", "Otro"), 1),
             ("item of an empty text", lambda: helpers["item"]("lstOriginator", ""), 1),
             ("item of a name", lambda: helpers["item"]("lstOriginator", "Banco"), 2),
             ("row 0 of a table numbered from 1", lambda: table[helpers["item"]("lstOriginator", None)], 0),
             ("a cell given", lambda: table[2], 1.1),
             ("a row and a column no Cell gives", lambda: grid[0][2], 0),
             ("an index carried over", lambda: grid[1][2], 6)]
    for what, read, expected in cases:
        try:
            got = read()
        except Exception as error:  # whatever the checker raises, it does not read the cell
            got = error
        failures.expect(got == expected, f"{what}: {got!r}, lumorun reads {expected}")
    for what, read in (("index 3 of a table of two indexes", lambda: table[3]),
                       ("column 3 of a table of two columns", lambda: grid[1][3])):
        try:
            read()
            failures.expect(False, f"{what} is read, where lumorun's table ends before it")
        except KeyError:
            pass
    failures.expect(table == {1: 0.9, 2: 1.1}, f"the table's cells as given: {table}")
    failures.expect(run.configuration.scenario_value("BB") == 5, "scenario BB is not value 5")


def check_override_and_inclusion(checker, failures):
    """A calculated override file shorter than the tape, with an empty
    field: what each loan is supplied, and the rows a block that works out
    cLoanCount holds the run to."""
    text = LIST_CONFIGURATION.replace(
        "<Lists>", "<Model><OverriddenFields><CalculatedFields><Field><Code>cLoanCount</Code></Field>"
        "<Field><Code>cHpd</Code></Field></CalculatedFields></OverriddenFields></Model>"
        "<FieldsAndBaseValidation><Field><Code>rowNumber</Code><Datatype>INTEGER</Datatype></Field>"
        "</FieldsAndBaseValidation><DataFiles><DataFile><FileNameInput>tape.csv</FileNameInput>"
        "<FileNameCalculatedOverride>override.csv</FileNameCalculatedOverride></DataFile></DataFiles><Lists>")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "tape.csv"), "w") as tape:
            tape.write("3\n1\n2\n")
        with open(os.path.join(folder, "override.csv"), "w") as override:
            override.write("k,1,0.4\nk,0,\n")
        configuration = checker.Configuration(text, {})
        supplied = checker.supplied_columns(configuration, folder, "tape.csv")
    failures.expect(supplied == {3: {"cLoanCount": 1, "cHpd": 0.4}, 1: {"cLoanCount": 0}},
                    f"a short file with an empty field supplies {supplied}")

    class InclusionRun(FakeRun):
        def __init__(self, written):
            super().__init__({})
            self.loans = [(loan, {}, {}) for loan in (3, 1, 2)]
            self.results = {loan: {"cLoanCount": "1"} for loan in written}
            self.columns = ["rowNumber", "cLoanCount"]

        def names(self, loan):
            given = supplied.get(loan, {})
            return {"supplied": lambda code, otherwise: given.get(code, otherwise)}

    # The run writes the rows of loans 3 and 2: the file leaves loan 1 out,
    # and loan 2, beyond its last line, keeps the mark 1.
    for formula, written, message in (("supplied('cLoanCount', 1)", (3, 2), None),
                                      ("supplied('cLoanCount', 0)", (3, 2), "loan 2 has a row in Result.csv"),
                                      ("1", (3, 2), "no row of loan 1 in Result.csv"),
                                      ("supplied('cLoanCount', 1)", (3, 1, 2), "loan 1 has a row in Result.csv")):
        branches, texts, problems = checker.Branches(), {}, []
        compiled = checker.compiled_rows([("cLoanCount", formula, None)], branches, texts, "snippet", problems)
        checker.check_every_loan(InclusionRun(written), compiled, branches, texts, "snippet", problems)
        if message is None:
            failures.expect(problems == [], f"`{formula}` with rows of loans {written}: {problems}")
        else:
            failures.expect(any(message in problem for problem in problems),
                            f"`{formula}` with rows of loans {written}: {problems}")


class GroupRun:
    """A group of three loans whose rowNumbers run against the tape's order
    (3, 1, 2): the run holds the group's figure on its last tape line, the
    loan of rowNumber 2, and 0 on the others."""

    def __init__(self, checker):
        self.configuration = FakeConfiguration()
        self.loans = [(number, {"g": "G"}, {"g": "G"}) for number in (3, 1, 2)]
        self.lines = checker.tape_lines(self.loans)
        self.results = {3: {"cLast": "0"}, 1: {"cLast": "0"}, 2: {"cLast": "1"}}
        self.columns, self.misread, self.result_name = ["rowNumber", "cLast"], [], "Result.csv"

    def names(self, loan):
        return {"g": "G", "rowNumber": loan, "tapeLine": self.lines[loan], "given": lambda code: True}


def check_group_order(checker, failures):
    """The group's last loan is its last tape line: a formula that takes it
    by the largest rowNumber is wrong where the rowNumbers run against the
    tape's order."""
    run = GroupRun(checker)
    for formula, holds in (("1 if tapeLine == largest('tapeLine', 'g') else 0", True),
                           ("1 if rowNumber == largest('rowNumber', 'g') else 0", False)):
        branches, texts, problems = checker.Branches(), {}, []
        compiled = checker.compiled_rows([("cLast", formula, None)], branches, texts, "snippet", problems)
        checker.check_every_loan(run, compiled, branches, texts, "snippet", problems)
        if holds:
            failures.expect(problems == [], f"`{formula}` on a group against the tape's order: {problems}")
        else:
            failures.expect(any("is wrong for 2 loans: loan 3" in problem for problem in problems),
                            f"`{formula}` holds on a group against the tape's order: {problems}")


class TableRun:
    """A finished run given by hand: each loan's names (tape columns and
    figures the rows read) and the cells its result file writes."""

    def __init__(self, loans, written, configuration=None, scenario=1, code="AAA", others=()):
        self.configuration = configuration or FakeConfiguration()
        self.loans = [(loan, names, {}) for loan, names in loans.items()]
        self.by_row = dict(loans)
        self.results = written
        self.columns = ["rowNumber"] + sorted({column for cells in written.values() for column in cells})
        self.misread, self.result_name = [], f"Result_{code}.csv"
        self.scenario, self.scenario_code, self.others = scenario, code, list(others)

    def names(self, loan):
        return {**self.by_row[loan], "given": lambda code: self.by_row[loan].get(code) not in (None, ""),
                "scenario": self.scenario}

    def other_scenarios(self):
        return self.others


def every_loan_problems(checker, rows, run):
    branches, texts, problems = checker.Branches(), {}, []
    compiled = checker.compiled_rows(rows, branches, texts, "snippet", problems)
    checker.check_every_loan(run, compiled, branches, texts, "snippet", problems)
    return problems


def check_every_scenario(checker, failures):
    """A cap read at the first scenario's column holds for the AAA file and
    fails at the BB file, where the run caps at the BB column (0.96, not
    0.9: loan 1's rr of 1.2 is capped to each): every block's every-loan
    runs are held to every scenario's file, whatever the block's scenario.
    A block line the check does not read (the opt-in line of earlier
    pages) is named, not passed over."""
    configuration = checker.Configuration(LIST_CONFIGURATION.replace(
        "</Country>", "<Assumption><Code>aRRCap</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
        "<Cell><IDX1>1</IDX1><Value>0.9</Value></Cell><Cell><IDX1>5</IDX1><Value>0.96</Value></Cell>"
        "</Matrix1D></Assumption></Country>"), {})
    loans = {1: {"rr": 1.2}, 2: {"rr": 0.5}}
    cap = configuration.assumptions["aRRCap"]
    second = TableRun(loans, {1: {"cRR": "0.96"}, 2: {"cRR": "0.5"}}, configuration, 5, "BB")
    first = TableRun(loans, {1: {"cRR": "0.9"}, 2: {"cRR": "0.5"}}, configuration, 1, "AAA", [second])
    for loan in loans:
        loans[loan]["aRRCap"] = cap
    for formula, wrong_in in (("min(aRRCap[scenario], rr)", ()),
                              ("min(aRRCap[1], rr)", ("BB",)),
                              ("min(aRRCap[5], rr)", ("AAA",))):
        settings = {"folder": "f", "scenario": "AAA", "loan": "1", "every-loan": ["tape.py"]}
        branches, texts, problems = checker.Branches(), {}, []
        parsed = [("cRR", formula, ["0.9"])]
        compiled = checker.compiled_rows(parsed, branches, texts, "snippet", problems)
        runs = {("worked", "f", "", "AAA"): "not run", ("every", "f", "", "tape.py", "AAA"): first}
        checker.check_block(runs, "page.md", settings, (parsed, compiled, branches, texts, {}, []), problems)
        problems = [problem for problem in problems if "not run" not in problem]
        named = [code for code in ("AAA", "BB")
                 if any(f"every loan of tape.py ({code}): cRR = {formula} is wrong for 1 loans: loan 1" in problem
                        for problem in problems)]
        failures.expect(tuple(named) == wrong_in and len(problems) == len(wrong_in),
                        f"`{formula}`: wrong in {named}, by hand in {list(wrong_in)}: {problems}")
    text = ("```worked-loan\nfolder: f\nloan: 1\nscenario: AAA\nevery-loan-scenarios: all\nevery-loan: tape.py\n```\n")
    settings, _ = block_of(checker, text)
    unread = checker.unread_lines(settings)
    failures.expect(unread == ["every-loan-scenarios"], f"the block lines the check does not read: {unread}")


SCENARIO_TABLES_PAGE = """## Assumptions the model reads

| assumption | Datatype | indexes | when the configuration leaves it out |
|---|---|---|---|
| `aDefaultScen` | `MATRIX1D` | IDX1 scenario value | it is an empty table |
| `aDefaultScenSub` | `MATRIX1D` | IDX1 scenario value | it is an empty table |
| `aUnderwriterHit` | `MATRIX2D` | IDX1 originator (loanOriginator), IDX2 scenario value | it is an empty table |
| `aFoFRatingStresses` | `MATRIX2D` | IDX1 figure (row 1 to 13), IDX2 scenario value (7 the base case) | it is an empty table |
| `aMaxMVD` | `MATRIX1D` | IDX1 scenario slot (1 AAA to 6 B) | it is an empty table, the B slot 6 is read in every scenario |
| `aUnread` | `MATRIX1D` | IDX1 scenario value (not read) | nothing |
| `aRegionHit` | `MATRIX1D` | IDX1 region | it is an empty table |
"""

COMPANION_PAGE = """## Assumptions the model reads

| assumption | Datatype | indexes | when the configuration leaves it out |
|---|---|---|---|
| `aTableNew` | `MATRIX3D` | IDX1 region, IDX2 type, IDX3 scenario value | it is an empty table |
| `aTableOld` | `MATRIX3D` | IDX1 type, IDX2 region, IDX3 scenario value | it is an empty table |
"""


def check_fixed_scenario_reads(checker, source, failures):
    """A table the page says is read by scenario, read at a fixed column of
    the scenario's index, is found without a run, even where that column
    holds what every column does (a hit of 1.1 in each): only the base
    case's column and a slot read in every scenario, as the table says, may
    be read fixed. The Belgian page's frequency, read at AAA's column as it
    was at e637380, is found."""
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "docs", "models"))
        for name, text in (("xyz.md", SCENARIO_TABLES_PAGE), ("xyz-configuration.md", COMPANION_PAGE)):
            with open(os.path.join(folder, "docs", "models", name), "w", encoding="utf-8") as page:
                page.write(text)
        tables = checker.scenario_tables(folder, "docs/models/xyz.md")
    expected = {"aDefaultScen": (1, set()), "aDefaultScenSub": (1, set()), "aUnderwriterHit": (2, set()),
                "aFoFRatingStresses": (2, {7}), "aMaxMVD": (1, {6}), "aTableNew": (3, set()),
                "aTableOld": (3, set())}
    failures.expect(tables == expected, f"the scenario tables of the page: {tables}")
    cases = [
        ("aDefaultScen[scenario]", []),
        ("aDefaultScen[1]", [("aDefaultScen", 1)]),
        # The originator's row 1 is no scenario column; column 1 is.
        ("aUnderwriterHit[1][scenario]", []),
        ("aUnderwriterHit[loanOriginator][1]", [("aUnderwriterHit", 1)]),
        # The base case's column of a variant's table, and another fixed one.
        ("aFoFRatingStresses_P[8][7] + aFoFRatingStresses_P[8][scenario]", []),
        ("aFoFRatingStresses_NP[11][4]", [("aFoFRatingStresses_NP", 4)]),
        ("min(aMaxMVD[6], aMaxMVD[scenario])", []),
        ("aMaxMVD[1]", [("aMaxMVD", 1)]),
        ("aUnread[1] + aRegionHit[1]", []),
        ("(aDefaultScen if prime else aDefaultScenSub)[2]", [("aDefaultScen", 2), ("aDefaultScenSub", 2)]),
        ("total('aUnderwriterHit[o][1] * balance', 'borrowerID')", [("aUnderwriterHit", 1)]),
        ("max(table[kind][jumbo][1] for table in [aTableNew if new else aTableOld] for kind in table "
         "for jumbo in table[kind])", [("aTableNew", 1), ("aTableOld", 1)]),
        ("aTableNew[region][aUnderwriterHit[1][scenario]][scenario]", []),
    ]
    for formula, found in cases:
        got = checker.fixed_scenario_reads(formula, tables)
        failures.expect(got == found, f"`{formula}`: fixed scenario reads {got}, by hand {found}")
    text = open(os.path.join(source, "docs", "models", "bel.md"), encoding="utf-8").read()
    row = "| `cBaseFoF` | `aDefaultTable[cOLTVBand][cDTIClass] * aDefaultScen[scenario]` |"
    failures.expect(row in text, "bel.md: the frequency row is not where this test looks for it")
    for settings, rows in checker.blocks(text.replace(row, row.replace("[scenario]", "[1]"))):
        problems = problems_of(checker, source, "docs/models/bel.md", settings, rows)
        failures.expect(any("cBaseFoF reads aDefaultScen, a table of the scenario, at the fixed column 1" in problem
                            for problem in problems), f"bel.md read at AAA's column: {problems}")


def check_rounding_and_long_values(checker, failures):
    """`rounded` rounds as the models do, half away from zero after adding
    0.50000000001: 2.675 (2.67499999999999982... in binary) is 2.68, where
    Python's round gives 2.67; 124.5 is 125 (Python's 124, halves to even);
    -2.5 is -3; a value beyond the 64-bit whole numbers once scaled, or no
    number, stays as it is. A value printed as the start of its text,
    ending in "...", holds where the text starts so, and fails where it
    does not."""
    rounded = checker.helpers(None)["rounded"]
    for x, n, expected in ((2.675, 2, 2.68), (124.5, 0, 125.0), (-2.5, 0, -3.0), (-0.004, 2, 0.0),
                           (-0.006, 2, -0.01), (0.0000015, 6, 0.000002), (1e300, 2, 1e300)):
        got = rounded(x, n)
        failures.expect(got == expected, f"rounded({x}, {n}) is {got!r}, the models' {expected!r}")
    failures.expect(rounded(float("nan"), 2) != rounded(float("nan"), 2), "rounded(nan) is a number")

    class ListRun:
        configuration = FakeConfiguration()
        result_name = "Result.csv"
        results = {1: {"rowNumber": "1"}}
        loans = [(1, {}, {})]

        def names(self, loan):
            return {"given": lambda code: True}

    for printed, holds in (("`[0, 1, 2, ...`", True), ("`[0, 1, 3, ...`", False), ("`[0, 1, 2]`", False),
                           ("`...`", False)):
        problems = []
        checker.check_worked_loan(ListRun(), 1, [("months", "[0, 1, 2, 3, 4]", printed)], "snippet", problems)
        failures.expect((problems == []) == holds, f"months [0, 1, 2, 3, 4] printed {printed}: {problems}")


REGION_CONFIGURATION = (
    "<Configuration><Country><RunOptions><StressScenarios>"
    "<StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run></StressScenario></StressScenarios>"
    "</RunOptions><Lists>"
    "<List><Code>lstPropRegion</Code><Items><Item><Name>North</Name><ID>1</ID></Item>"
    "<Item><Name>South</Name><ID>2</ID></Item><Item><Name>Other</Name><ID>3</ID></Item></Items></List>"
    "<List><Code>lstPostcode</Code><Items><Item><Name>75</Name><ID>75</ID></Item>"
    "<Item><Name>13</Name><ID>13</ID></Item><Item><Name>69</Name><ID>69</ID></Item></Items></List></Lists>"
    "<Assumption><Code>aGeoRegionToGeoArea</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
    "<Cell><IDX1>1</IDX1><Value>1</Value></Cell><Cell><IDX1>2</IDX1><Value>2</Value></Cell>"
    "<Cell><IDX1>3</IDX1><Value>6</Value></Cell></Matrix1D></Assumption>"
    "<Assumption><Code>aPostcodeToGeoRegion</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
    "<Cell><IDX1>0</IDX1><Value>4</Value></Cell><Cell><IDX1>1</IDX1><Value>5</Value></Cell>"
    "<Cell><IDX1>2</IDX1><Value>2</Value></Cell><Cell><IDX1>3</IDX1><Value>3</Value></Cell>"
    "<Cell><IDX1>4</IDX1><Value>7</Value></Cell></Matrix1D></Assumption></Country></Configuration>")


def check_region_lists(checker, failures):
    """The area of a loan as the EDW steps take it, worked out by hand on
    lists whose IDs are not places and whose item counts are not the
    example's: a region that is the item count of "lstPropRegion" (3) and a
    missing one take the postcode's place (75 is place 0, 69 place 2), an
    unknown or missing postcode the entry at the item count of "lstPostcode"
    (3, not the table's last, 4); any other region the region table."""
    configuration = checker.Configuration(REGION_CONFIGURATION, {})
    tables = {code: configuration.assumptions[code] for code in ("aGeoRegionToGeoArea", "aPostcodeToGeoRegion")}
    loans = {1: {"iGeo_region": 3, "iProp_postcode": "75001"}, 2: {"iGeo_region": 2, "iProp_postcode": "75001"},
             3: {"iGeo_region": None, "iProp_postcode": "69100"}, 4: {"iGeo_region": 3, "iProp_postcode": "99000"},
             5: {"iGeo_region": None, "iProp_postcode": ""}}
    for names in loans.values():
        names.update(tables)
    written = {1: {"cArea": "4"}, 2: {"cArea": "2"}, 3: {"cArea": "2"}, 4: {"cArea": "3"}, 5: {"cArea": "3"}}
    postcode = ("postcodeNumber", "f'{int(number(iProp_postcode[:2]))}'", None)
    mended = ("aGeoRegionToGeoArea[iGeo_region] if given('iGeo_region') and iGeo_region != items('lstPropRegion') "
              "else aPostcodeToGeoRegion[position('lstPostcode', postcodeNumber) - 1 "
              "if known('lstPostcode', postcodeNumber) else items('lstPostcode')]")
    problems = every_loan_problems(checker, [postcode, ("cArea", mended, None)],
                                   TableRun(loans, written, configuration))
    failures.expect(problems == [], f"the area by the lists' counts and places: {problems}")
    # 90a2382's formula, and each of its three readings alone.
    for wrong, faulty in (("iGeo_region != items('lstPropRegion')", "iGeo_region != 14"),
                          ("position('lstPostcode', postcodeNumber) - 1", "item('lstPostcode', postcodeNumber) - 1"),
                          ("else items('lstPostcode')]", "else max(aPostcodeToGeoRegion)]")):
        problems = every_loan_problems(checker, [postcode, ("cArea", mended.replace(wrong, faulty), None)],
                                       TableRun(loans, written, configuration))
        failures.expect(any("cArea = " in problem for problem in problems),
                        f"the area with {faulty} holds on lists that are not the example's: {problems}")


def check_latest_valued_area(checker, failures):
    """Three properties of borrowers not in default: P1's first row lies in
    area 1, its latest valued loan (row 2) in area 2; P2 in area 2, P3 in
    area 1. Counted in the area of its latest valued loan, area 2 holds P1
    and P2 and area 1 holds P3 (each loan's cell the count of its
    property's area); counted by its first row, P1 would stand in area 1."""
    loans = {1: {"unique": True, "regionNumber": 1, "pGeoRegion_BP": 2},
             2: {"unique": False, "regionNumber": 2, "pGeoRegion_BP": 2},
             3: {"unique": True, "regionNumber": 2, "pGeoRegion_BP": 2},
             4: {"unique": True, "regionNumber": 1, "pGeoRegion_BP": 1}}
    written = {1: {"cAreaProperties": "2"}, 2: {"cAreaProperties": "2"}, 3: {"cAreaProperties": "2"},
               4: {"cAreaProperties": "1"}}
    for by, holds in (("pGeoRegion_BP", True), ("regionNumber", False)):
        rows = [("counted", "unique", None), ("cAreaProperties", f"total('1 * counted', '{by}')", None)]
        problems = every_loan_problems(checker, rows, TableRun(loans, written))
        if holds:
            failures.expect(problems == [], f"the properties counted by {by}: {problems}")
        else:
            failures.expect(any("cAreaProperties = " in problem and "is wrong for" in problem for problem in problems),
                            f"the properties counted by their first row's {by} hold: {problems}")


def main():
    source = os.path.abspath(sys.argv[1])
    checker = load_checker(source)
    failures = Failures()
    check_old_us_page(checker, source, failures)
    check_narrowed_bra_page(checker, source, failures)
    check_branch_kinds(checker, failures)
    check_unfed_rows(checker, failures)
    check_list_entries(checker, failures)
    check_list_places(checker, failures)
    check_group_order(checker, failures)
    check_empty_list_cell(checker, failures)
    check_override_and_inclusion(checker, failures)
    check_every_scenario(checker, failures)
    check_fixed_scenario_reads(checker, source, failures)
    check_rounding_and_long_values(checker, failures)
    check_region_lists(checker, failures)
    check_latest_valued_area(checker, failures)
    for message in failures.messages:
        print(message)
    if failures.messages:
        sys.exit(1)
    print("the worked-loan check fails where a page narrows a formula, works out a figure no run compares, or "
          "lists an arm a loan takes")


if __name__ == "__main__":
    main()
