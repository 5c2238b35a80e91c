"""The one writer of lumorun configurations and loan tapes for the scripts
that write the bundled example deals (examples/*/make_config.py) and the
test fixtures (tests/fixtures/*/make_fixtures.py): the document skeleton and
its run options, field definitions, lists and spectra, assumptions, reports,
and tape lines, so that every configuration spells its elements the same
way. Everything is written as text; the layout (which elements share a line)
is the caller's choice, so that a document reads as its author laid it out.

Layout: an element given as text stays on one line; a `Block` writes its
items one a line, indented one step (two blanks) deeper than itself; a `Raw`
item goes in exactly as it is (a placeholder that a test replaces, say)."""

import importlib.util
import os
import sys
from dataclasses import dataclass, replace


# ---- Elements and layout ----

def el(tag, text=""):
    """An element on one line."""
    return f"<{tag}>{text}</{tag}>"


class Raw(str):
    """Text written where it stands, without a line break or indentation of
    its own."""


class Block:
    """An element whose items (text, `Raw` or `Block`) stand one a line."""

    def __init__(self, tag, items):
        self.tag = tag
        self.items = list(items)

    def render(self, depth):
        pad = "  " * depth
        inner = "".join(item if isinstance(item, Raw) else f"\n{pad}  {_render(item, depth + 1)}"
                        for item in self.items)
        return f"<{self.tag}>{inner}\n{pad}</{self.tag}>"


def _render(item, depth):
    return item.render(depth) if isinstance(item, Block) else item


def _element(tag, value):
    """A list becomes a block, text an element on one line."""
    return Block(tag, value) if isinstance(value, list) else el(tag, value)


# ---- The document ----

def general(chunk, *more, block=False):
    """The "General" element: the loans per chunk, then any further
    elements (texts)."""
    items = [el("PoolSizeThresholdGUI", chunk), *more]
    return Block("General", items) if block else el("General", "".join(items))


def document(code, run_options, fields, lists, assumptions, reports, *, name=None, sector=None, general=None,
             comment=None, deal=None, before_assumptions=(), after_assumptions=()):
    """A whole configuration document.

    run_options: the items of "RunOptions" (see `run_options`); fields: the
    field definitions (texts, see `field`); lists: lists and spectra;
    assumptions: the model assumptions (`Assumptions.out`); deal: the
    assumptions the deal overrides (texts, see `override`), or None for no
    "DealAssumptions"; reports: the reports (a list, written as "Reports" /
    "MainResults"), or an item written as it is. before_assumptions and
    after_assumptions: items of "Model" around "Assumptions"."""
    assumption_items = [Block("ModelAssumptions", [Block("AssumptionGroup", assumptions)])]
    if deal is not None:
        assumption_items.append(Block("DealAssumptions", [Block("AllowedToOverrideAssumptions", deal)]))
    if isinstance(reports, list):
        reports = Block("Reports", [Block("MainResults", reports)])
    model = [*before_assumptions, Block("Assumptions", assumption_items), *after_assumptions, reports]
    country = [el("Code", code)]
    country += [el(tag, text) for tag, text in (("Name", name), ("Sector", sector)) if text is not None]
    country += [Block("RunOptions", run_options), Block("RezaDedi", [Block("FieldsAndBaseValidation", fields)]),
                Block("Lists", lists), Block("Model", model)]
    root = Block("LumoConfig", ([general] if general is not None else []) + [Block("Country", country)])
    note = f"<!-- {comment} -->\n" if comment else ""
    return f"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n{note}{root.render(0)}\n"


# ---- Run options ----

# The run options that share a line, by layout: PAIRED puts the deal file
# with the run mode and the two loan-cache switches together; ONE_A_LINE
# gives every option a line of its own.
PAIRED = (("ResultDealFile", "RunMode"), ("SerializeBinaryLoanData", "UseBinaryLoanData"))
ONE_A_LINE = ()


def run_options(scenarios, data_files, outputs, *, files_path=".", large_files_path=None, deal_file="deal.xml",
                run_mode="StandardModel", serialize="@SERIALIZE@", use_binary="@USEBIN@", filters=None,
                shared_lines=PAIRED):
    """The items of "RunOptions" in their order. An option given as a list
    is a block, as text one element; None leaves it out. scenarios: the
    "StressScenario" elements (see `scenario`); data_files: the "DataFile"
    elements (see `data_file`); outputs: the visible calculated columns (see
    `output_field`); shared_lines: the groups of options written on one
    line."""
    options = [("FilesPath", files_path), ("LargeAssumptionFilesPath", large_files_path),
               ("ResultDealFile", deal_file), ("RunMode", run_mode), ("SerializeBinaryLoanData", serialize),
               ("UseBinaryLoanData", use_binary), ("StressScenarios", scenarios), ("DataFiles", data_files),
               ("Filters", filters), ("CalculatedFields", outputs)]
    group_of = {tag: n for n, group in enumerate(shared_lines) for tag in group}
    items, last_group = [], None
    for tag, value in options:
        if value is None:
            continue
        element = _element(tag, value)
        group = group_of.get(tag)
        if group is not None and group == last_group:
            items[-1] += element
        else:
            items.append(element)
        last_group = group
    return items


def scenario(code, value, run="TRUE"):
    """One "StressScenario"."""
    return f"<StressScenario><Code>{code}</Code><Value>{value}</Value><Run>{run}</Run></StressScenario>"


def result_files(codes, pattern):
    """The result file of each scenario code; pattern: the file name with {}
    for the code."""
    return [el(f"FileNameCalculatedResult{c}", pattern.format(c)) for c in codes]


def data_file(tape, files, block=False):
    """A "DataFile": the tape, then the other file elements (texts)."""
    items = [el("FileNameInput", tape), *files]
    return Block("DataFile", items) if block else el("DataFile", "".join(items))


def output_field(code):
    """A visible calculated column of the result files."""
    return f"<Field><Code>{code}</Code><IsVisible>TRUE</IsVisible></Field>"


def override(code, value=None, overridden="TRUE", cells=None):
    """An assumption the deal overrides: a value, or the (index, value)
    cells of a one-dimensional table."""
    content = el("Value", value) if cells is None else el("Matrix1D", _cells1d(cells))
    return f"<Assumption><Code>{code}</Code><IsOverridden>{overridden}</IsOverridden>{content}</Assumption>"


# ---- Field definitions ----

def field(spec):
    """A field definition from (code, data type) or (code, "LIST", list
    code); a text (a placeholder) stands as it is."""
    if isinstance(spec, str):
        return spec
    list_code = f"<ListCode>{spec[2]}</ListCode>" if len(spec) > 2 else ""
    return f"<Field><Code>{spec[0]}</Code><Datatype>{spec[1]}</Datatype>{list_code}</Field>"


def base_fields(to_maturity=True):
    """The columns most tapes open with: the row number, the loan's,
    borrower's and property's IDs, the loan's dates, terms and balances (the
    remaining term "loanTermMaturity" unless `to_maturity` is False)."""
    return [("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
            ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER")] + \
        ([("loanTermMaturity", "INTEGER")] if to_maturity else []) + \
        [("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"),
         ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"),
         ("loanAssoLoanBalCurr", "DECIMAL")]


def columns(fields):
    """The column names of field definitions, in tape order."""
    return [spec[0] for spec in fields if not isinstance(spec, str)]


# ---- Lists and spectra ----

def spectrum(code, bands):
    """A spectrum of (lower bound, band ID) or (lower bound, band ID, band
    name) bands; a band's name is by default the code without its "lst" and
    the band ID."""
    items = "".join(f"<Item><Name>{band[2] if len(band) > 2 else f'{code[3:]}{band[1]}'}</Name><ID>{band[1]}</ID>"
                    f"<MinInclusive>{band[0]}</MinInclusive></Item>" for band in bands)
    return f"<Spectrum><Code>{code}</Code><Items>{items}</Items></Spectrum>"


def numbered_spectrum(code, bounds):
    """A spectrum whose bands are numbered from 1 in the order of their lower
    bounds."""
    return spectrum(code, [(b, i) for i, b in enumerate(bounds, 1)])


def lst(code, items):
    """A list of (ID, name) or (ID, name, display text) items."""
    entries = "".join(f"<Item><Name>{item[1]}</Name><ID>{item[0]}</ID>"
                      + (f"<Value>{item[2]}</Value>" if len(item) > 2 else "") + "</Item>" for item in items)
    return f"<List><Code>{code}</Code><Items>{entries}</Items></List>"


# ---- Assumptions ----

def _cells1d(cells):
    """The cells of a one-dimensional table from (index, value) pairs; a text
    stands as it is."""
    if isinstance(cells, str):
        return cells
    return "".join(f"<Cell><IDX1>{i}</IDX1><Value>{v}</Value></Cell>" for i, v in cells)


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
        """cells: (index, value) pairs, or a text (a placeholder) in their
        place."""
        text = _cells1d(cells)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX1D</Datatype><Matrix1D>{text}</Matrix1D></Assumption>")

    def by_scenario(self, code, values):
        """One value per scenario, in the order of `scenarios`."""
        self.vector(code, list(zip(self.scenarios, values)))

    def from_one(self, code, values):
        """One value per code, band or scenario value, from 1."""
        self.vector(code, list(enumerate(values, start=1)))

    def table(self, code, rows):
        """rows: (row index, [(column index, value), ...]) pairs, or a text (a
        placeholder) in their place."""
        text = rows if isinstance(rows, str) else "".join(
            f"<Cell><IDX1>{i}</IDX1><IDX2>{j}</IDX2><Value>{v}</Value></Cell>" for i, row in rows for j, v in row)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX2D</Datatype><Matrix2D>{text}</Matrix2D></Assumption>")

    def scen_table(self, code, classes):
        """classes: (row index, one value per scenario) pairs."""
        self.table(code, [(c, list(zip(self.scenarios, vals))) for c, vals in classes])

    def flat(self, code, rows, value=1.0):
        """A table by class (rows) and scenario holding one value."""
        self.scen_table(code, [(r, [value] * len(self.scenarios)) for r in rows])

    def matrix3d(self, code, cells):
        """cells: (i, j, k, value) quadruples."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><IDX2>{j}</IDX2><IDX3>{k}</IDX3><Value>{v}</Value></Cell>"
                       for i, j, k, v in cells)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MATRIX3D</Datatype><Matrix3D>{text}</Matrix3D>"
                        "</Assumption>")

    def spectrum_table(self, code, spectra):
        """spectra: (row index, [(lower bound, value), ...]) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><MinInclusive>{b}</MinInclusive><Value>{v}</Value></Cell>"
                       for i, bands in spectra for b, v in bands)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MATRIX1DSPECTRUM</Datatype>"
                        f"<Matrix1DSpectrum>{text}</Matrix1DSpectrum></Assumption>")

    def map1d(self, code, cell_datatype, entries):
        """entries: (key, value) pairs."""
        text = "".join(f"<KeyValue><Key1>{k}</Key1><Value>{v}</Value></KeyValue>" for k, v in entries)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>"
                        f"{cell_datatype}</CellDatatype>{text}</Map1D></Assumption>")

    def map2d(self, code, cell_datatype, entries):
        """entries: (first key, second key, value) triples."""
        text = "".join(f"<KeyValue><Key1>{k1}</Key1><Key2>{k2}</Key2><Value>{v}</Value></KeyValue>"
                       for k1, k2, v in entries)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MAP2D</Datatype><Map2D><CellDatatype>"
                        f"{cell_datatype}</CellDatatype>{text}</Map2D></Assumption>")

    def external(self, code, dtype, cell_datatype, file_name, dim_lists=None):
        """A MAP1D, MAP2D or MATRIX2D read from a file; dim_lists: the lists of a
        matrix's two indexes."""
        indexes = ""
        if dim_lists:
            indexes = (f"<Indexes><Dim1><ListCode>{dim_lists[0]}</ListCode></Dim1>"
                       f"<Dim2><ListCode>{dim_lists[1]}</ListCode></Dim2></Indexes>")
        tag = {"MAP1D": "Map1D", "MAP2D": "Map2D", "MATRIX2D": "Matrix2D"}[dtype]
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>{dtype}</Datatype><{tag}>{indexes}<CellDatatype>"
                        f"{cell_datatype}</CellDatatype><ExternalSource><File>{file_name}</File></ExternalSource>"
                        f"</{tag}></Assumption>")


# ---- Reports: the pool figures of the deal result XML ----
# A report ("Result") is a chain of calculations whose last one is its value.

@dataclass(frozen=True)
class ReportStyle:
    """How a report is spelt: "Run" before "Datatype" or after it, the value
    (or the cells) before the calculations or after them, the text of a value
    before the run (None: an empty element), and a line break between the
    parts (or none). With `indent` (the report's own indentation in the
    document) the report is laid out as a document written by hand: every
    part on a line of its own one step deeper, each calculation two steps
    deeper, the closing tag at the report's own indentation."""
    run_first: bool = True
    scalar_value_first: bool = False
    cells_first: bool = False
    placeholder: str = None
    line_break: str = ""
    indent: str = None


# Value after the calculations, "<Value/>": the example deals.
STANDARD = ReportStyle()
# The same with "unset" in each value.
UNSET = ReportStyle(placeholder="unset")
# Value or cells first, "unset".
VALUE_FIRST = ReportStyle(scalar_value_first=True, cells_first=True, placeholder="unset")
# "Datatype" first; a single value before the calculations, cells after them.
TYPE_FIRST = ReportStyle(run_first=False, scalar_value_first=True, placeholder="unset")
# The same with every part on a line of its own.
TYPE_FIRST_LINES = replace(TYPE_FIRST, line_break="\n")


def _arg(kind, text):
    return f"<Arg><{kind}>{text}</{kind}></Arg>"


def var(name):
    """A loan-table column of the current row."""
    return _arg("Var", name)


def val(number):
    """A constant."""
    return _arg("Val", number)


def vals(*numbers):
    """Constants, one argument each."""
    return "".join(val(n) for n in numbers)


def sub(code):
    """An earlier calculation of the same report."""
    return _arg("SubResult", code)


def ref(code):
    """Another report."""
    return _arg("Result", code)


def algo(name):
    """A pool result of the country model."""
    return _arg("AlgoMethod", name)


def assumption(name):
    """An assumption."""
    return _arg("Assumption", name)


def op(keyword, *args):
    """A nested operator as one argument."""
    return f"<Arg><Operator>{keyword}</Operator><Args>{''.join(args)}</Args></Arg>"


def product(*names):
    """The product of columns, nested from the right."""
    expr = op("*", var(names[-2]), var(names[-1]))
    for name in reversed(names[:-2]):
        expr = op("*", var(name), expr)
    return expr


def calc(code, keyword, *args, trigger=None):
    """One calculation; trigger "EndDatarow" runs it after each loan's row
    ("" writes an empty trigger, None none)."""
    t = f"<Trigger>{trigger}</Trigger>" if trigger is not None else ""
    return (f"<Calculation><Code>{code}</Code>{t}<Operator>{keyword}</Operator><Args>{''.join(args)}</Args>"
            "</Calculation>")


def result(code, datatype, execute_for, calcs, cells=None, cell_datatype="DECIMAL", style=STANDARD):
    """A report; the last calculation is its value. With `cells`, a Matrix1D
    whose cell i receives the value at index i (for ExecuteFor AllScenarios,
    the value of the scenario whose Value is i)."""
    run, dtype = "<Run>TRUE</Run>", f"<Datatype>{datatype}</Datatype>"
    head = f"<Result><Code>{code}</Code>" + (run + dtype if style.run_first else dtype + run)
    value = "<Value/>" if style.placeholder is None else el("Value", style.placeholder)
    if style.indent is None:
        nl = calc_nl = close = style.line_break
        close_after_body = ""
    else:
        nl = f"\n{style.indent}  "
        calc_nl = nl + "  "
        close = close_after_body = f"\n{style.indent}"
    body = (f"<Calculations><ExecuteFor>{execute_for}</ExecuteFor>" + "".join(calc_nl + c for c in calcs)
            + nl + "</Calculations>")
    if cells is None:
        first = style.scalar_value_first
    else:
        value = (f"<Matrix1D><CellDatatype>{cell_datatype}</CellDatatype>"
                 + "".join(f"<Cell><IDX1>{i}</IDX1>{value}</Cell>" for i in cells) + "</Matrix1D>")
        first = style.cells_first
    if first:
        return head + value + nl + body + close_after_body + "</Result>"
    return head + nl + body + nl + value + close + "</Result>"


def algo_report(code, method, cells=None, *, datatype=None, style=STANDARD, calc_code="c", trigger=None):
    """A report of one of the model's pool results: at the cells' indexes
    (scenario values or scale positions; a MATRIX1D by default), or a single
    figure (DECIMAL)."""
    if datatype is None:
        datatype = "DECIMAL" if cells is None else "MATRIX1D"
    return result(code, datatype, "FirstScenario", [calc(calc_code, "+", algo(method), val(0), trigger=trigger)],
                  cells=cells, style=style)


def getter_report(code, method, cells=None, datatype="DECIMAL"):
    """A report of one of the model's pool results as the US and the template
    families' deals spell it: at the cells' indexes or a single figure,
    DECIMAL unless said otherwise, the value first, the trigger empty."""
    return algo_report(code, method, cells, datatype=datatype, style=VALUE_FIRST, trigger="")


def algo_operation_report(code, keyword, method, *numbers):
    """A report of one operator (AMORTSET, say) on one of the model's pool
    results and constants, spelt as `getter_report` spells a pool result."""
    return result(code, "DECIMAL", "FirstScenario", [calc("c", keyword, algo(method), vals(*numbers), trigger="")],
                  style=VALUE_FIRST)


def assumption_report(code, name, *index, cells=None, datatype=None, cell_datatype="DECIMAL", style=STANDARD,
                      calc_code="c"):
    """A report of an assumption (at the index, if one is given): at the
    cells' indexes (a MATRIX1D by default), or a single figure (DECIMAL)."""
    if datatype is None:
        datatype = "DECIMAL" if cells is None else "MATRIX1D"
    return result(code, datatype, "FirstScenario", [calc(calc_code, "GETASSUMPTION", assumption(name), vals(*index))],
                  cells=cells, cell_datatype=cell_datatype, style=style)


def sum_report(code, argument, scenarios=None, *, datatype=None, style=STANDARD, calc_code="value"):
    """The sum over the loans of `argument`: once for the pool (DECIMAL) when
    `scenarios` is None, else per scenario (MATRIX1D), one cell per scenario
    value."""
    calcs = [calc(calc_code, "SUM", argument, trigger="EndDatarow")]
    if scenarios is None:
        return result(code, datatype or "DECIMAL", "FirstScenario", calcs, style=style)
    return result(code, datatype or "MATRIX1D", "AllScenarios", calcs, cells=scenarios, style=style)


def ratio_of_sums(code, numerator, denominator, scenarios=None, *, codes=("num", "den", "value"), style=STANDARD):
    """The sum over the loans of `numerator` over the sum of `denominator`
    (both operator arguments): once for the pool when `scenarios` is None,
    else per scenario, one cell per scenario value. codes: the calculations'
    codes."""
    calcs = [calc(codes[0], "SUM", numerator, trigger="EndDatarow"),
             calc(codes[1], "SUM", denominator, trigger="EndDatarow"),
             calc(codes[2], "/", sub(codes[0]), sub(codes[1]))]
    if scenarios is None:
        return result(code, "DECIMAL", "FirstScenario", calcs, style=style)
    return result(code, "MATRIX1D", "AllScenarios", calcs, cells=scenarios, style=style)


def pool_reports(scenarios, *, balance="loanBalCurr", oltv="cOLTV", cltv="cCLTVIndexed", dti="cDTIBorr",
                 fof="cFoFAdjperLoan", mvd="cMVDAdj", rr="cLoanRR", rr_weight=None, loss=None, rr_value=None):
    """The pool figures every bundled example reports, under the same names
    and in the same units: counts as integers, amounts in the tape's currency,
    shares and rates as fractions. `scenarios` are the scenario values of the
    run; per-scenario figures have one cell per value. The keywords name the
    model's columns (a column's name, or an operator argument for a figure
    the model keeps in no column of its own); loss is a loan's expected loss
    as an amount (an operator argument, by default the column cLoanLoss);
    rr_weight is the defaulting
    balance the recovery rate is weighted by (an operator argument, by
    default FoF x balance; a model whose recovery is a borrower's figure
    weights it by the borrower's); rr_value is the recovery rate as an
    operator argument, for a model that has no column of it (by default the
    column rr).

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
    def figure(column):
        return column if column.startswith("<Arg>") else var(column)

    balance = var(balance)
    defaulting = op("*", figure(fof), balance)
    rr_weight = defaulting if rr_weight is None else rr_weight
    loss = var("cLoanLoss") if loss is None else loss

    def weighted(column, weight):
        return op("*", figure(column), weight)

    reports = [sum_report("rLoanCount", val(1), datatype="INTEGER"), sum_report("rPoolBalance", balance)]
    reports += [ratio_of_sums(code, weighted(column, balance), balance)
                for code, column in [("rWAOLTV", oltv), ("rWACLTVIndexed", cltv), ("rWADTI", dti)]]
    reports += [
        ratio_of_sums("rWAFoF", defaulting, balance, scenarios),
        ratio_of_sums("rWAMVD", weighted(mvd, balance), balance, scenarios),
        ratio_of_sums("rWARR", weighted(rr, rr_weight) if rr_value is None else op("*", rr_value, rr_weight),
                      rr_weight, scenarios),
        ratio_of_sums("rWALS", loss, defaulting, scenarios),
        ratio_of_sums("rExpectedLoss", loss, balance, scenarios),
        sum_report("rExpectedLossAmount", loss, scenarios),
    ]
    return reports


def reports_line(reports, closing_indent=""):
    """"Reports" and "MainResults" on one line, each report on a line of its
    own after it, the closing tags after `closing_indent`."""
    return "<Reports><MainResults>\n" + "".join(r + "\n" for r in reports) + closing_indent + \
        "</MainResults></Reports>"


# ---- Tapes and files ----

def example(name):
    """The make_config.py of the example deal examples/<name>/ as a module,
    for what a test fixture writes in the same words as the example (its
    tape's field definitions): importing it writes nothing."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name, "make_config.py")
    spec = importlib.util.spec_from_file_location(f"{name}_example", path)
    module = importlib.util.module_from_spec(spec)
    # Keeps the example folder free of a cache folder.
    writes_bytecode, sys.dont_write_bytecode = sys.dont_write_bytecode, True
    try:
        spec.loader.exec_module(module)
    finally:
        sys.dont_write_bytecode = writes_bytecode
    return module


def changed(base, **changes):
    """A copy of a loan's cells with some changed (values as text)."""
    row = dict(base)
    row.update({k: str(v) for k, v in changes.items()})
    return row


def keyed(row, loan_id, borrower, prop, cells):
    """A loan's cells with its row number, loan, borrower and property IDs."""
    return dict(cells, rowNumber=str(row), loanID=loan_id, borrowerID=borrower, propertyID=prop)


def tape_line(names, cells):
    """A tape line: the cells of the columns, in order (missing cells
    empty)."""
    return ",".join(str(cells.get(name, "")) for name in names)


def write(path, text):
    """Writes a text file with line feeds."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_lines(path, lines):
    """Writes the lines, each ended by a line feed."""
    write(path, "".join(line + "\n" for line in lines))


def write_tape(path, names, rows):
    """Writes a tape: one line per loan (a dict of cells), in the order of
    the column names."""
    write_lines(path, [tape_line(names, row) for row in rows])

