#!/usr/bin/env python3
"""Checks that every configuration of the repository computes the standard
pool figures as docs/results.md ("The standard pool figures") and
`pool_reports` in examples/config_xml.py define them: every
tests/fixtures/**/*.xml (a fixture's template, its placeholders left as they
are: none stands in a report; a file of reports alone is read as a list of
reports) and every examples/*/config.xml.

A report is a standard pool figure by its code. Its calculations are read
into one formula (a calculation's SubResult replaced by that calculation)
and compared with the figure's form, in which only the columns may differ
from model to model, the structure may not:

    rLoanCount                        SUM(1)                 once for the pool
    rPoolBalance                      SUM(B)                 once for the pool
    rWAOLTV, rWACLTVIndexed, rWADTI   SUM(X * B) / SUM(B)    once for the pool
    rWAFoF, rWAFF                     SUM(F * B) / SUM(B)    per scenario
    rWAMVD                            SUM(M * B) / SUM(B)    per scenario
    rWARR                             SUM(R * W) / SUM(W)    per scenario
    rWALS                             SUM(L) / SUM(F * B)    per scenario
    rExpectedLoss                     SUM(L) / SUM(B)        per scenario
    rExpectedLossAmount               SUM(L)                 per scenario

B is the configuration's balance column, F its frequency (rWAFF is the name
several deals give rWAFoF), W the defaulting balance: F * B, or the model's
own frequency times balance where its recovery is a borrower's (a product
of two columns); L a loan's expected loss as an amount: a loss column, or a
product that takes the frequency (F, or the frequency of W). X, and F where
the model keeps its frequency in no column of its own, may be an operator
argument over columns (`pool_reports` in examples/config_xml.py takes such a
figure); B is a column. Within one configuration every figure takes the
same B, F, W and L. A SUM runs at the end of each loan's row ("EndDatarow");
a figure once for the pool is worked out for the first scenario, one per
scenario for every scenario (a MATRIX1D).

Some models keep a product of these in a column of their own; the test
reads such a column as the product the model's step writes into it
(PRODUCT_COLUMNS), so that a figure over it is checked as the product. A
model's column that counts a loan it keeps (COUNT_COLUMNS) may stand for
the 1 of rLoanCount.

A report of a standard code whose value is one of the model's own pool
results (it reads an AlgoMethod and sums no loan's row) is the model's
figure, defined on the model's page: it is named, not checked.

    tests/pool_figure_formulas_test.py <source folder>"""

import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

POOL = "FirstScenario"
PER_SCENARIO = "AllScenarios"

# code -> (when it is worked out, its form). In a form, "B", "F", "W", "L"
# and "X" stand for the configuration's columns (X any column).
FORMS = {
    "rLoanCount": (POOL, ("SUM", ("val", 1.0))),
    "rPoolBalance": (POOL, ("SUM", "B")),
    "rWAOLTV": (POOL, ("/", ("SUM", ("*", "X", "B")), ("SUM", "B"))),
    "rWACLTVIndexed": (POOL, ("/", ("SUM", ("*", "X", "B")), ("SUM", "B"))),
    "rWADTI": (POOL, ("/", ("SUM", ("*", "X", "B")), ("SUM", "B"))),
    "rWAFoF": (PER_SCENARIO, ("/", ("SUM", ("*", "F", "B")), ("SUM", "B"))),
    "rWAFF": (PER_SCENARIO, ("/", ("SUM", ("*", "F", "B")), ("SUM", "B"))),
    "rWAMVD": (PER_SCENARIO, ("/", ("SUM", ("*", "X", "B")), ("SUM", "B"))),
    "rWARR": (PER_SCENARIO, ("/", ("SUM", ("*", "X", "W")), ("SUM", "W"))),
    "rWALS": (PER_SCENARIO, ("/", ("SUM", "L"), ("SUM", ("*", "F", "B")))),
    "rExpectedLoss": (PER_SCENARIO, ("/", ("SUM", "L"), ("SUM", "B"))),
    "rExpectedLossAmount": (PER_SCENARIO, ("SUM", "L")),
}
LEAVES = ("Var", "Val", "Assumption", "AlgoMethod", "Result")

# Columns a model fills with a product of the figures' columns, read as that
# product: (the product, where the model writes it).
PRODUCT_COLUMNS = {
    # France: the current balance times the frequency, and times the
    # borrower's recovery rate (models/fra/algo_fra_recovery.cpp).
    "cBorrTotalForRecDenominator": (("*", ("var", "cLoanAdjustedFoF"), ("var", "cLoanCurrentBalance")),
                                    "models/fra/algo_fra_recovery.cpp"),
    "cBorrRecoveriesPerBorrowerWeighted": (
        ("*", ("var", "cBorrRecoveriesPerBorrower"),
         ("*", ("var", "cLoanAdjustedFoF"), ("var", "cLoanCurrentBalance"))),
        "models/fra/algo_fra_recovery.cpp"),
    # South Africa: the loss severity times the final default probability
    # (models/zaf/algo_zaf_recovery.cpp).
    "cLoanLossPerc": (("*", ("var", "cLoanLS"), ("var", "cRatingSceFinalDefProb")), "models/zaf/algo_zaf_recovery.cpp"),
    # Every model of the shared steps: the frequency times the loan's balance
    # with its associated loans, cTotalBalCurrLoan, which is not loanBalCurr
    # (engine/algo_country_base_fof.cpp, models/ger/algo_ger_fof.cpp).
    "cFoFAmtperLoan": (("*", ("var", "cFoFAdjperLoan"), ("var", "cTotalBalCurrLoan")),
                       "engine/algo_country_base_fof.cpp"),
}

# Columns that hold 1 for each loan the model keeps: the US model writes 0
# for a loan its exclusion rules drop, whose row holds only the diagnostics
# (models/us/algo_us_checks.cpp), so their sum is the number of loans.
COUNT_COLUMNS = {"cLoanCount"}


class Unreadable(Exception):
    pass


def read_document(path):
    """The document's root; a file of several elements (reports alone) under
    a root of its own."""
    text = open(path, encoding="utf-8").read()
    try:
        return ET.fromstring(text)
    except ET.ParseError:
        pass
    body = re.sub(r"^\s*<\?xml[^>]*\?>", "", text)
    try:
        return ET.fromstring(f"<reports>{body}</reports>")
    except ET.ParseError as error:
        raise Unreadable(f"{path}: not an XML document: {error}")


def argument(element, calculations):
    """The formula of an "Arg": a leaf (kind, text), an earlier calculation
    or a nested operator (keyword, argument, ...)."""
    children = list(element)
    if len(children) == 1 and children[0].tag in LEAVES:
        kind, text = children[0].tag, (children[0].text or "").strip()
        if kind == "Val":
            try:
                return ("val", float(text))
            except ValueError:
                return ("val", text)
        if kind == "Var" and text in PRODUCT_COLUMNS:
            return PRODUCT_COLUMNS[text][0]
        return (kind.lower(), text)
    if len(children) == 1 and children[0].tag == "SubResult":
        name = (children[0].text or "").strip()
        if name not in calculations:
            raise ValueError(f"SubResult {name} names no earlier calculation")
        return calculations[name]
    keyword = (element.findtext("Operator") or "").strip()
    args = element.find("Args")
    return (keyword,) + tuple(argument(a, calculations) for a in (args.findall("Arg") if args is not None else []))


def formula(report):
    """(ExecuteFor, Datatype, the last calculation's formula); a SUM is
    ("SUM", argument) when it runs at the end of each row, ("SUM?", ...)
    otherwise."""
    calculations = {}
    last = None
    block = report.find("Calculations")
    for calculation in block.findall("Calculation") if block is not None else []:
        keyword = (calculation.findtext("Operator") or "").strip()
        if not keyword and calculation.find("Args") is None:
            # An empty Calculation, which the fixtures give a report that only holds a value.
            continue
        if keyword == "SUM" and (calculation.findtext("Trigger") or "").strip() != "EndDatarow":
            keyword = "SUM?"
        args = calculation.find("Args")
        last = (keyword,) + tuple(argument(a, calculations) for a in (args.findall("Arg") if args is not None else []))
        calculations[(calculation.findtext("Code") or "").strip()] = last
    execute_for = (block.findtext("ExecuteFor") or "").strip() if block is not None else ""
    return execute_for, (report.findtext("Datatype") or "").strip(), last


def leaves(node, kind):
    if isinstance(node, tuple) and node and node[0] == kind:
        return [node]
    if isinstance(node, tuple) and node and isinstance(node[0], str) and node[0].lower() not in (
            "var", "val", "assumption", "algomethod", "result"):
        return [leaf for child in node[1:] for leaf in leaves(child, kind)]
    return []


def sums_rows(node):
    return isinstance(node, tuple) and bool(node) and (
        node[0] in ("SUM", "SUM?") or any(sums_rows(child) for child in node[1:] if isinstance(child, tuple)))


def factors(node):
    """The factors of a product, nested products flattened; the node itself
    when it is no product."""
    if isinstance(node, tuple) and node and node[0] == "*":
        return [f for child in node[1:] for f in factors(child)]
    return [node]


def show(node):
    if not isinstance(node, tuple):
        return str(node)
    if node[0] == "var":
        return node[1]
    if node[0] == "val":
        return f"{node[1]:g}" if isinstance(node[1], float) else str(node[1])
    if node[0] in ("assumption", "algomethod", "result"):
        return f"{node[0]}:{node[1]}"
    if node[0] in ("*", "/", "+", "-") and len(node) == 3:
        return f"({show(node[1])} {node[0]} {show(node[2])})"
    return f"{node[0]}({', '.join(show(child) for child in node[1:])})"


def is_column(node):
    return isinstance(node, tuple) and node[:1] == ("var",)


def is_figure(node):
    """A column, or an operator argument over columns that sums nothing."""
    return is_column(node) or (isinstance(node, tuple) and bool(node) and not sums_rows(node)
                               and bool(leaves(node, "var")))


def bindings(form, node, bound):
    """Every binding of the letters of `form` (extending `bound`) under which
    `node` has the structure of `form`. A product matches in either order."""
    if isinstance(form, tuple) and form[:1] == ("val",):
        if node == form or (form == ("val", 1.0) and is_column(node) and node[1] in COUNT_COLUMNS):
            yield bound
        return
    if isinstance(form, str):
        if form == "X":
            if is_figure(node):
                yield bound
            return
        if form == "B" and not is_column(node):
            return
        if form == "F" and not is_figure(node):
            return
        if form in bound:
            if bound[form] == node:
                yield bound
            return
        yield {**bound, form: node}
        return
    if not (isinstance(node, tuple) and len(node) == len(form) and node[0] == form[0]):
        return
    if form[0] == "*":
        orders = [(node[1], node[2])] + ([(node[2], node[1])] if node[1] != node[2] else [])
        for first, second in orders:
            for after_first in bindings(form[1], first, bound):
                yield from bindings(form[2], second, after_first)
        return

    def parts(index, current):
        if index == len(form):
            yield current
            return
        for after in bindings(form[index], node[index], current):
            yield from parts(index + 1, after)

    yield from parts(1, bound)


def match(form, node, bound):
    """Whether `node` has the structure of `form`; the letters of the form
    are bound to the columns (or products) they stand for in `bound`."""
    for found in bindings(form, node, bound):
        bound.update(found)
        return True
    return False


def is_defaulting_balance(weight, bound):
    """Frequency x balance: the configuration's F x B, or a product of two
    columns (a borrower's frequency and balance)."""
    parts = factors(weight)
    if "F" in bound and "B" in bound and sorted(map(repr, parts)) == sorted(map(repr, [bound["F"], bound["B"]])):
        return True
    return len(parts) == 2 and all(is_column(p) for p in parts)


def is_expected_loss(loss, bound):
    """A loss column, or a product that takes the frequency F, or the whole
    defaulting balance W."""
    if isinstance(loss, tuple) and loss[:1] == ("var",):
        return True
    parts = factors(loss)
    if bound.get("F") in parts:
        return True
    weight = factors(bound["W"]) if "W" in bound else None
    return weight is not None and all(parts.count(p) >= weight.count(p) for p in weight)


def check_configuration(path, root, problems, notes):
    """Checks the standard figures of one document; returns how many."""
    found = {}
    for report in root.iter("Result"):
        code = (report.findtext("Code") or "").strip()
        if code in FORMS:
            found.setdefault(code, []).append(report)
    bound = {}
    checked = 0
    # The forms that bind the letters come first: the balance and the
    # frequency, then the recovery weight, then the loss.
    order = ["rPoolBalance", "rWAFoF", "rWAFF", "rWAOLTV", "rWACLTVIndexed", "rWADTI", "rWAMVD", "rLoanCount",
             "rWARR", "rWALS", "rExpectedLoss", "rExpectedLossAmount"]
    for code in order:
        for report in found.get(code, []):
            try:
                execute_for, datatype, node = formula(report)
            except ValueError as error:
                problems.append(f"{path}: {code}: {error}")
                continue
            if node is None:
                # A report that only holds a value (the configuration reader's fixtures).
                notes.append(f"{path}: {code} computes nothing: not checked")
                continue
            if not sums_rows(node) and leaves(node, "algomethod"):
                notes.append(f"{path}: {code} is the model's own pool result {show(node)}: not checked")
                continue
            checked += 1
            when, form = FORMS[code]
            trial = dict(bound)
            if not match(form, node, trial):
                problems.append(f"{path}: {code} is {show(node)}; the standard figure is {shape(form, bound)}")
                continue
            if execute_for != when:
                problems.append(f"{path}: {code} runs for {execute_for or 'no scenario'}; the standard figure "
                                f"runs for {when}")
            if when == PER_SCENARIO and datatype != "MATRIX1D":
                problems.append(f"{path}: {code} is a {datatype}; a figure per scenario is a MATRIX1D")
            if "W" in trial and "W" not in bound and not is_defaulting_balance(trial["W"], trial):
                problems.append(f"{path}: {code} weights the recovery rate by {show(trial['W'])}; the standard "
                                "figure weights it by the defaulting balance, frequency x balance")
            if "L" in trial and "L" not in bound and not is_expected_loss(trial["L"], trial):
                problems.append(f"{path}: {code} sums {show(trial['L'])}, which takes no frequency: the standard "
                                "figure sums each loan's expected loss (a loss column, or a product that takes "
                                "the frequency)")
            bound.update(trial)
    return checked


def shape(form, bound):
    """A form as text, its letters replaced by what they are bound to."""
    if isinstance(form, str):
        return show(bound[form]) if form in bound else form
    if form[0] == "val":
        return f"{form[1]:g}"
    if form[0] in ("*", "/") and len(form) == 3:
        return f"({shape(form[1], bound)} {form[0]} {shape(form[2], bound)})"
    return f"{form[0]}({', '.join(shape(part, bound) for part in form[1:])})"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pool_figure_formulas_test.py <source folder>")
    source = os.path.abspath(sys.argv[1])
    paths = sorted(glob.glob(os.path.join(source, "tests", "fixtures", "**", "*.xml"), recursive=True))
    paths += sorted(glob.glob(os.path.join(source, "examples", "*", "config.xml")))
    problems, notes = [], []
    checked = configurations = 0
    for path in paths:
        name = os.path.relpath(path, source)
        try:
            root = read_document(path)
        except Unreadable as error:
            problems.append(str(error))
            continue
        count = check_configuration(name, root, problems, notes)
        checked += count
        configurations += 1 if count else 0
    for note in notes:
        print(note)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} standard pool figures of {configurations} configurations have their standard formulas")


if __name__ == "__main__":
    main()
