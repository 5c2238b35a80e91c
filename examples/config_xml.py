"""Pieces of a lumorun configuration document, written as text: assumptions
(scalars, vectors, tables, spectrum tables), spectra and lists. Shared by the
scripts that write the example deals and the test fixtures, so that every
configuration they write spells its elements the same way."""


def spectrum(code, bands):
    """A spectrum of (lower bound, band ID) pairs; a band's name is the code
    without its "lst" and the band ID."""
    items = "".join(f"<Item><Name>{code[3:]}{i}</Name><ID>{i}</ID><MinInclusive>{b}</MinInclusive></Item>"
                    for b, i in bands)
    return f"<Spectrum><Code>{code}</Code><Items>{items}</Items></Spectrum>"


def lst(code, items):
    """A list of (ID, name) pairs."""
    entries = "".join(f"<Item><Name>{n}</Name><ID>{i}</ID></Item>" for i, n in items)
    return f"<List><Code>{code}</Code><Items>{entries}</Items></List>"


class Assumptions:
    """Collects assumption elements in order; `out` holds their texts.
    `scenarios` are the column indexes of the tables by scenario."""

    def __init__(self, scenarios):
        self.out = []
        self.scenarios = list(scenarios)

    def scalar(self, code, dtype, value, list_code=None):
        lc = f"<ListCode>{list_code}</ListCode>" if list_code else ""
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>{dtype}</Datatype>{lc}<Value>{value}</Value></Assumption>")

    def vector(self, code, cells):
        """cells: (index, value) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><Value>{v}</Value></Cell>" for i, v in cells)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX1D</Datatype><Matrix1D>{text}</Matrix1D></Assumption>")

    def by_scenario(self, code, values):
        """One value per scenario, in the order of `scenarios`."""
        self.vector(code, list(zip(self.scenarios, values)))

    def table(self, code, rows):
        """rows: (row index, [(column index, value), ...]) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><IDX2>{j}</IDX2><Value>{v}</Value></Cell>"
                       for i, row in rows for j, v in row)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX2D</Datatype><Matrix2D>{text}</Matrix2D></Assumption>")

    def scen_table(self, code, classes):
        """classes: (row index, one value per scenario) pairs."""
        self.table(code, [(c, list(zip(self.scenarios, vals))) for c, vals in classes])

    def spectrum_table(self, code, spectra):
        """spectra: (row index, [(lower bound, value), ...]) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><MinInclusive>{b}</MinInclusive><Value>{v}</Value></Cell>"
                       for i, bands in spectra for b, v in bands)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MATRIX1DSPECTRUM</Datatype>"
                        f"<Matrix1DSpectrum>{text}</Matrix1DSpectrum></Assumption>")


# ---- Reports: the pool figures of the deal result XML ----
# A report ("Result") is a chain of calculations whose last one is its value;
# the figures of every bundled example are written with these, so that the
# same report name means the same figure in the same unit in every deal.

def _arg(kind, text):
    return f"<Arg><{kind}>{text}</{kind}></Arg>"


def var(name):
    """A loan-table column of the current row."""
    return _arg("Var", name)


def val(number):
    """A constant."""
    return _arg("Val", number)


def sub(code):
    """An earlier calculation of the same report."""
    return _arg("SubResult", code)


def algo(name):
    """A pool result of the country model."""
    return _arg("AlgoMethod", name)


def op(keyword, *args):
    """A nested operator as one argument."""
    return f"<Arg><Operator>{keyword}</Operator><Args>{''.join(args)}</Args></Arg>"


def calc(code, keyword, *args, trigger=None):
    """One calculation; trigger "EndDatarow" runs it after each loan's row."""
    t = f"<Trigger>{trigger}</Trigger>" if trigger else ""
    return f"<Calculation><Code>{code}</Code>{t}<Operator>{keyword}</Operator><Args>{''.join(args)}</Args></Calculation>"


def result(code, datatype, execute_for, calcs, cells=None, cell_datatype="DECIMAL"):
    """A report; the last calculation is its value. With `cells`, a Matrix1D
    whose cell i receives the value at index i (for ExecuteFor AllScenarios,
    the value of the scenario whose Value is i)."""
    body = (f"<Result><Code>{code}</Code><Run>TRUE</Run><Datatype>{datatype}</Datatype>"
            f"<Calculations><ExecuteFor>{execute_for}</ExecuteFor>{''.join(calcs)}</Calculations>")
    if cells is None:
        return body + "<Value/></Result>"
    items = "".join(f"<Cell><IDX1>{i}</IDX1><Value/></Cell>" for i in cells)
    return body + f"<Matrix1D><CellDatatype>{cell_datatype}</CellDatatype>{items}</Matrix1D></Result>"


def ratio_of_sums(code, numerator, denominator, scenarios=None):
    """The sum over the loans of `numerator` over the sum of `denominator`
    (both operator arguments): once for the pool when `scenarios` is None,
    else per scenario, one cell per scenario value."""
    calcs = [calc("num", "SUM", numerator, trigger="EndDatarow"),
             calc("den", "SUM", denominator, trigger="EndDatarow"),
             calc("value", "/", sub("num"), sub("den"))]
    if scenarios is None:
        return result(code, "DECIMAL", "FirstScenario", calcs)
    return result(code, "MATRIX1D", "AllScenarios", calcs, cells=scenarios)


def pool_reports(scenarios):
    """The pool figures every bundled example reports, under the same names
    and in the same units: counts as integers, amounts in the tape's currency,
    shares and rates as fractions. `scenarios` are the scenario values of the
    run; per-scenario figures have one cell per value.

    - rLoanCount, rPoolBalance: loans and their current balance.
    - rWAOLTV, rWACLTVIndexed, rWADTI: balance-weighted original LTV, indexed
      current LTV and debt-to-income ratio.
    - rWAFoF, rWAMVD: per scenario, balance-weighted foreclosure frequency and
      market value decline.
    - rWARR: per scenario, the recovery rate weighted by the defaulting balance
      (FoF x balance).
    - rWALS: per scenario, the loans' expected losses over the defaulting
      balance, so that rExpectedLoss = rWAFoF x rWALS.
    - rExpectedLoss: per scenario, the loans' expected losses over the pool
      balance; rExpectedLossAmount: the same losses as an amount."""
    balance = var("loanBalCurr")
    defaulting = op("*", var("cFoFAdjperLoan"), balance)

    def weighted(column, weight):
        return op("*", var(column), weight)

    reports = [
        result("rLoanCount", "INTEGER", "FirstScenario", [calc("value", "SUM", val(1), trigger="EndDatarow")]),
        result("rPoolBalance", "DECIMAL", "FirstScenario", [calc("value", "SUM", balance, trigger="EndDatarow")]),
    ]
    reports += [ratio_of_sums(code, weighted(column, balance), balance)
                for code, column in [("rWAOLTV", "cOLTV"), ("rWACLTVIndexed", "cCLTVIndexed"), ("rWADTI", "cDTIBorr")]]
    reports += [
        ratio_of_sums("rWAFoF", weighted("cFoFAdjperLoan", balance), balance, scenarios),
        ratio_of_sums("rWAMVD", weighted("cMVDAdj", balance), balance, scenarios),
        ratio_of_sums("rWARR", weighted("cLoanRR", defaulting), defaulting, scenarios),
        ratio_of_sums("rWALS", var("cLoanLoss"), defaulting, scenarios),
        ratio_of_sums("rExpectedLoss", var("cLoanLoss"), balance, scenarios),
        result("rExpectedLossAmount", "MATRIX1D", "AllScenarios",
               [calc("value", "SUM", var("cLoanLoss"), trigger="EndDatarow")], cells=scenarios),
    ]
    return reports


def reports_section(reports, indent="      "):
    """The model's "Reports" element with the reports in "MainResults"."""
    inner = indent + "    "
    return (f"{indent}<Reports>\n{indent}  <MainResults>\n{inner}" + f"\n{inner}".join(reports) +
            f"\n{indent}  </MainResults>\n{indent}</Reports>\n")
