#!/usr/bin/env python3
"""Slips of a Tapevet configuration, each tried beside the configuration
meant, on both example configurations: examples/tapevet/config.xml on its
tape, and examples/uk/tapevet.xml on a UK tape of 30 loans with the ten
faults of examples/uk/README.md, written compact as it is and pretty-printed
(every text on a line of its own).

Every slip is read as meant (the run ends OK with the findings of the
configuration meant and nothing more in its log), named (a warning line of
the log says what was not read as written), or refused (the run's outcome
names the element and why, and no result document is written): never fewer
findings with OK and nothing said, never a rule on every row unsaid. A
configuration without General still gives the tools their counts
(examples/tapevet/findings.py and drop_error_rows.py run on its result).

A text written inside an element of its own (<Code><Code>loanDateOrig</Code>
</Code>, a rule switched on by <On>TRUE</On>), or a FieldRef written as its
Code, is named and read as meant, and its results are where it was read:
the result document is that of the configuration meant, but for the slip
itself, and so are the normalised tape, the findings of findings.py and the
tape drop_error_rows.py keeps.

    tests/tapevet_config_slips_test.py <source folder> <tapevet>

findings.py and drop_error_rows.py run through tests/lumo_runs.py
(run_script), in a Python process started once."""

import concurrent.futures
import copy
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

MEANT, NAMED, REFUSED = "read as meant", "named", "refused"
NAMED_AS_MEANT = "named and read as meant"


class Check:
    def __init__(self):
        self.failures = []

    def that(self, what, ok, detail=""):
        if not ok:
            self.failures.append(f"{what}{': ' + detail if detail else ''}")


# ---- the configurations -----------------------------------------------------

def field(root, code):
    for element in root.find("FieldsAndBaseValidation"):
        if (element.findtext("Code") or "").strip() == code:
            return element
    raise KeyError(code)


def rule(root, code, path):
    found = field(root, code).find(path)
    if found is None:
        raise KeyError(f"{code}/{path}")
    return found


def pretty(root):
    """Every element on a line of its own, every text too."""
    def lay(element, depth):
        inner = "\n" + "  " * (depth + 1)
        if len(element) == 0:
            if element.text and element.text.strip():
                element.text = inner + element.text.strip() + "\n" + "  " * depth
            return
        if element.text is None or not element.text.strip():
            element.text = inner
        for child in element:
            lay(child, depth + 1)
            child.tail = inner
        element[-1].tail = "\n" + "  " * depth
    lay(root, 0)
    return root


def serialised(root):
    return ET.tostring(root, encoding="unicode")


# ---- the slips --------------------------------------------------------------
# Each takes the configuration's tree and the names the configuration uses
# for its parts, and changes the tree; with what it expects and a text the
# log's warning or outcome holds.

def index_path(root, element):
    """The element's place: its position and its ancestors' among their
    parents' elements. The result document keeps it, as Tapevet appends its
    results after an element's children."""
    parents = {child: parent for parent in root.iter() for child in parent}
    path = []
    while element is not root:
        parent = parents[element]
        path.append(list(parent).index(element))
        element = parent
    return path[::-1]


def at(root, path):
    for position in path:
        root = root[position]
    return root


def wrapped(locate, inner):
    """The text of a leaf written inside an element `inner` of its own
    (<Code><Value>loanID</Value></Code>). Returns what undoes the slip in the
    result document."""
    def change(r):
        element = locate(r)
        path = index_path(r, element)
        child = ET.SubElement(element, inner)
        child.text, element.text = element.text, None

        def undo(result):
            slipped = at(result, path)
            child = slipped[0]
            if child.tag != inner:
                raise ValueError(f"{slipped.tag} holds {child.tag} first, not {inner}")
            slipped.text = child.text
            slipped.remove(child)
        return undo
    return change


def as_text(locate):
    """A section whose one leaf is written as its text
    (<FieldRef>loanOriginator</FieldRef>). Returns what undoes the slip in
    the result document."""
    def change(r):
        element = locate(r)
        path = index_path(r, element)
        (leaf,) = list(element)
        element.text = leaf.text
        element.remove(leaf)

        def undo(result):
            slipped = at(result, path)
            restored = ET.Element(leaf.tag)
            restored.text, slipped.text = slipped.text, None
            slipped.insert(0, restored)
        return undo
    return change


def canonical(element):
    """The tree without the white space around its texts."""
    return (element.tag, sorted(element.attrib.items()), (element.text or "").strip(),
            [canonical(child) for child in element], (element.tail or "").strip())


def set_text(element, text):
    element.text = text
    return element


def text_after_comment(element):
    value = element.text.strip()
    element.text = None
    comment = ET.Comment(" checked at origination ")
    comment.tail = value
    element.insert(0, comment)


def slips(names):
    mandatory = lambda r: rule(r, names["mandatory"], "ValidationError/IsMandatory")
    unique = lambda r: rule(r, names["id"], "ValidationError/IsUnique")
    date_bound = lambda r: rule(r, names["date"], "ValidationError/" + names["date_bound"])
    amount_bound = lambda r: rule(r, names["amount"], names["amount_bound"])
    comparison = lambda r: rule(r, names["date"], "ValidationError/IsGreaterEqualThan/FieldName")
    business = lambda r: r.find("BusinessValidationErrors")
    business_rule = lambda r: next(rule for rule in business(r)
                                   if (rule.findtext("Code") or "").strip() == names["business_code"])

    def day_month_year(r):
        year, month, day = date_bound(r).text.strip().split("-")
        set_text(date_bound(r), f"{day}/{month}/{year}")

    def code_last(r):
        element = field(r, names["code_moved"])
        code = element.find("Code")
        element.remove(code)
        element.append(code)

    def without(r, parent, tag):
        parent.remove(parent.find(tag))

    def without_code_after(r, code):
        fields = list(r.find("FieldsAndBaseValidation"))
        after = fields[fields.index(field(r, code)) + 1]
        after.remove(after.find("Code"))

    def first_list_name(r, code, item):
        for lst in r.find("Lists"):
            if lst.findtext("Code").strip() == code:
                for element in lst.iter("Item"):
                    if element.findtext("Name").strip() == item:
                        return element.find("Name")
        raise KeyError(item)

    def field_ref(r, old, new):
        for ref in business(r).iter("FieldRef"):
            if ref.text.strip() == old:
                ref.text = new
                return
        raise KeyError(old)

    def add(parent, xml):
        element = ET.fromstring(xml)
        parent.append(element)
        return element

    def section(r, tag):
        found = r.find(tag)
        return found if found is not None else add(r, f"<{tag}/>")

    def add_rule(r, tag, code, fields, parameters):
        """A business rule of `code` over `fields`, with `parameters` as
        (Code, Datatype, Value), in the section `tag`."""
        refs = "".join(f"<FieldRef>{f}</FieldRef>" for f in fields)
        values = "".join(f"<Parameter><Code>{c}</Code><Datatype>{d}</Datatype><Value>{v}</Value></Parameter>"
                         for c, d, v in parameters)
        add(section(r, tag), f"<Rule><Code>{code}</Code><Fields>{refs}</Fields>"
                             f"<ValueParameters>{values}</ValueParameters></Rule>")

    def fields_missing_parameter(r):
        for element in business(r):
            if (element.findtext("Code") or "").strip() == "BRFieldsMissing":
                return element.find("ValueParameters")
        raise KeyError("BRFieldsMissing")

    def transformation(r, code):
        element = field(r, code).find("Transformation")
        return element if element is not None else add(field(r, code), "<Transformation/>")

    def mortgage_list(r):
        for lst in r.find("Lists"):
            if lst.findtext("Code").strip() == "lstMortgageType":
                return lst
        raise KeyError("lstMortgageType")

    def mortgage_item(r, name):
        for item in mortgage_list(r).iter("Item"):
            if item.findtext("Name").strip() == name:
                return item
        raise KeyError(name)

    def with_alias(r):
        """The item REPAY with its alias REPAYMENT, as config.xml writes it."""
        item = mortgage_item(r, "REPAY")
        if item.find("Aliases") is None:
            add(item, "<Aliases><AliasName>REPAYMENT</AliasName></Aliases>")

    def is_in(r, items):
        with_alias(r)
        names_xml = "".join(f"<ItemName>{i}</ItemName>" for i in items)
        add(field(r, "loanMortgageType"), f"<ValidationWarning><IsIn>{names_xml}</IsIn></ValidationWarning>")

    def remove(parent, child):
        parent.remove(child)

    ratio = [names["balance"], names["value"]]
    rtm = [("CutOffDate", "DATE", "2000-01-01"), ("CutOffDate", "DATE", "2024-06-30"), ("MaxYearRTM", "INTEGER", "20")]
    term_max = lambda r: rule(r, "loanTermOrig", "ValidationError/MaxInclusive")
    term_min = lambda r: rule(r, "loanTermOrig", "ValidationError/MinInclusive")
    balance_comparison = lambda r: rule(r, "loanBalCurr", "ValidationWarning/IsGreaterThan/FieldName")
    date_rule = lambda r: rule(r, names["date"], "Transformation/RuleDateDefaultNull")

    def own_emptiness_comparison(r):
        element = rule(r, "propPostCode", "ValidationWarning/IfEmptyOneFieldIsSet")
        element.tag = "IfNoEmptyOneFieldIsNoSet"
        set_text(element.find("FieldName"), "propPostCode")

    ident = names["id"]
    return [
        # Switches: the white space around a value and a comment in it are no
        # part of it; any other word than TRUE or FALSE would check nothing.
        ("IsMandatory with a blank before TRUE", lambda r: set_text(mandatory(r), " TRUE"), MEANT, ""),
        ("IsMandatory on a line of its own", lambda r: set_text(mandatory(r), "\n        TRUE\n      "), MEANT, ""),
        ("IsMandatory after a comment", lambda r: text_after_comment(mandatory(r)), MEANT, ""),
        ("IsMandatory true", lambda r: set_text(mandatory(r), "true"), REFUSED,
         f"Field {names['mandatory']}/ValidationError (line"),
        ("IsMandatory Yes", lambda r: set_text(mandatory(r), "Yes"), REFUSED,
         "<IsMandatory>Yes</IsMandatory> is neither TRUE nor FALSE"),
        ("IsMandatory empty", lambda r: set_text(mandatory(r), None), REFUSED,
         "<IsMandatory></IsMandatory> is neither TRUE nor FALSE"),
        ("IsUnique yes", lambda r: set_text(unique(r), "yes"), REFUSED, "<IsUnique>yes</IsUnique> is neither"),
        ("IsUnique on a line of its own", lambda r: set_text(unique(r), "\n TRUE \n"), MEANT, ""),
        # Data types: a word of the five, with its letters as written.
        ("Datatype Decimal", lambda r: set_text(field(r, names["margin"]).find("Datatype"), "Decimal"), REFUSED,
         "<Datatype>Decimal</Datatype> is none of DECIMAL, INTEGER, DATE, LIST, BOOLEAN and TEXT"),
        ("Datatype NUMBER", lambda r: set_text(field(r, names["margin"]).find("Datatype"), "NUMBER"), REFUSED,
         "<Datatype>NUMBER</Datatype> is none of"),
        ("Datatype List", lambda r: set_text(field(r, names["list"]).find("Datatype"), "List"), REFUSED,
         "(LIST differs only in letter case)"),
        ("Datatype Date", lambda r: set_text(field(r, names["date"]).find("Datatype"), "Date"), REFUSED,
         "(DATE differs only in letter case)"),
        ("Datatype with a blank before it", lambda r: set_text(field(r, names["margin"]).find("Datatype"), " DECIMAL"),
         MEANT, ""),
        ("Datatype on a line of its own",
         lambda r: set_text(field(r, names["margin"]).find("Datatype"), "\n    DECIMAL\n  "), MEANT, ""),
        ("Datatype twice", lambda r: field(r, names["margin"]).insert(0, ET.fromstring("<Datatype>DECIMAL</Datatype>")),
         NAMED, f"Field {names['margin']}: it holds 2 Datatypes: the last, <Datatype>DECIMAL</Datatype>, is read"),
        # Bounds: by the one number and date rule.
        ("date bound on a line of its own", lambda r: set_text(date_bound(r), "\n  " + date_bound(r).text + "\n"),
         MEANT, ""),
        ("date bound after a comment", lambda r: text_after_comment(date_bound(r)), MEANT, ""),
        ("date bound day/month/year", day_month_year, REFUSED, "is not a date (year-month-day)"),
        ("number bound with more after it", lambda r: set_text(amount_bound(r), names["amount_slip"]), NAMED,
         names["amount_named"]),
        ("empty MinExclusive", lambda r: set_text(rule(r, names["balance"], "ValidationError/MinExclusive"), None),
         REFUSED, "<MinExclusive></MinExclusive> is not a number"),
        ("misspelt check", lambda r: setattr(rule(r, names["margin"], names["margin_bound"]), "tag", "MaxInclusiv"),
         NAMED, "element MaxInclusiv is not read: it is ignored"),
        ("an attribute", lambda r: field(r, ident).set("key", "yes"), NAMED,
         'attribute key="yes" is not read: attributes are never read'),
        # Sections and business rules.
        ("misspelt business section", lambda r: setattr(business(r), "tag", "BusinessValidationError"), NAMED,
         "element BusinessValidationError is not read: it is ignored"),
        ("BRFieldsMissing field of no field", lambda r: field_ref(r, names["list"], names["list"] + "s"), REFUSED,
         f"<FieldRef>{names['list']}s</FieldRef> names no field of FieldsAndBaseValidation"),
        ("BRFieldsMissing blank field", lambda r: field_ref(r, names["list"], " "), REFUSED,
         "<FieldRef></FieldRef> names no field of FieldsAndBaseValidation"),
        # The parts of a field by their names, wherever they stand.
        ("Code after Datatype", code_last, MEANT, ""),
        ("IsIn without items", lambda r: [rule(r, names["isin"], names["isin_path"]).remove(i)
                                          for i in list(rule(r, names["isin"], names["isin_path"]))], REFUSED,
         "it lists no ItemName: it would flag every value"),
        ("FieldName of no field", lambda r: set_text(comparison(r), "loanMaturityDat"), REFUSED,
         "<FieldName>loanMaturityDat</FieldName> names no field of FieldsAndBaseValidation"),
        ("FieldName blank", lambda r: set_text(comparison(r), ""), REFUSED,
         "<FieldName></FieldName> names no field of FieldsAndBaseValidation"),
        ("FieldName in another letter case", lambda r: set_text(comparison(r), "LoanMaturityDate"), REFUSED,
         "(loanMaturityDate differs only in letter case)"),
        ("LIST field without ListCode", lambda r: without(r, field(r, names["list"]), "ListCode"), REFUSED,
         f"Field {names['list']} (line"),
        ("list Name on a line of its own",
         lambda r: set_text(first_list_name(r, "lstMortgageType", "REPAY"), "\n            REPAY\n          "), MEANT, ""),
        ("field without Code", lambda r: without_code_after(r, "loanMaturityDate"), REFUSED,
         "the field after loanMaturityDate, has no Code"),
        # A value read once, given twice: the last is read, and named.
        ("parameter given twice",
         lambda r: add(fields_missing_parameter(r),
                       "<Parameter><Code>MaxMissing</Code><Datatype>INTEGER</Datatype><Value>2</Value></Parameter>"),
         NAMED, "BRFieldsMissing/ValueParameters: it holds 2 Parameters MaxMissing: the last, <Value>2</Value>, is read",
         lambda r: set_text(fields_missing_parameter(r).find("Parameter/Value"), "2")),
        ("MaxRatio given twice",
         lambda r: add_rule(r, "BusinessValidationErrors", "BRMaxRatio", ratio,
                            [("MaxRatio", "DECIMAL", "1.25"), ("MaxRatio", "DECIMAL", "12.5")]),
         NAMED, "it holds 2 Parameters MaxRatio: the last, <Value>12.5</Value>, is read",
         lambda r: add_rule(r, "BusinessValidationErrors", "BRMaxRatio", ratio, [("MaxRatio", "DECIMAL", "12.5")])),
        ("CutOffDate given twice",
         lambda r: add_rule(r, "BusinessValidationWarnings", "BRGermanRTM", ["loanMaturityDate"], rtm),
         NAMED, "it holds 2 Parameters CutOffDate: the last, <Value>2024-06-30</Value>, is read",
         lambda r: add_rule(r, "BusinessValidationWarnings", "BRGermanRTM", ["loanMaturityDate"], rtm[1:])),
        ("rule switch TRUE then FALSE",
         lambda r: add(transformation(r, names["date"]), "<RuleDateDefaultNull>FALSE</RuleDateDefaultNull>"), NAMED,
         f"Field {names['date']}/Transformation: it holds 2 RuleDateDefaultNulls: the last, "
         "<RuleDateDefaultNull>FALSE</RuleDateDefaultNull>, is read",
         lambda r: remove(transformation(r, names["date"]), date_rule(r))),
        ("IsMandatory TRUE then FALSE",
         lambda r: add(rule(r, names["mandatory"], "ValidationError"), "<IsMandatory>FALSE</IsMandatory>"),
         NAMED, f"Field {names['mandatory']}/ValidationError: it holds 2 IsMandatorys: the last, "
                "<IsMandatory>FALSE</IsMandatory>, is read",
         lambda r: remove(rule(r, names["mandatory"], "ValidationError"), mandatory(r))),
        # Rules that cannot check what their text says: refused, naming the
        # rule, the field and why.
        ("BRMaxRatio over one field twice",
         lambda r: add_rule(r, "BusinessValidationErrors", "BRMaxRatio", [names["balance"]] * 2,
                            [("MaxRatio", "DECIMAL", "1.25")]),
         REFUSED, f"Rule BRMaxRatio/Fields (line"),
        ("BRMaxRatio over a DATE field",
         lambda r: add_rule(r, "BusinessValidationErrors", "BRMaxRatio", [names["date"], names["value"]],
                            [("MaxRatio", "DECIMAL", "1.25")]),
         REFUSED, f"<FieldRef>{names['date']}</FieldRef> is a DATE field: BRMaxRatio divides numbers"),
        ("BRGermanRTM over a DECIMAL field",
         lambda r: add_rule(r, "BusinessValidationWarnings", "BRGermanRTM", [names["balance"]], rtm[1:]),
         REFUSED, f"<FieldRef>{names['balance']}</FieldRef> is a DECIMAL field: BRGermanRTM reads a date"),
        ("comparison of a field with itself", lambda r: set_text(balance_comparison(r), "loanBalCurr"), REFUSED,
         "Field loanBalCurr/ValidationWarning/IsGreaterThan (line"),
        ("IfNoEmptyOneFieldIsNoSet naming its own field", own_emptiness_comparison, REFUSED,
         "<FieldName>propPostCode</FieldName> names the field the rule stands in"),
        ("bounds that exclude every value", lambda r: set_text(term_min(r), "700"), REFUSED,
         "Field loanTermOrig/ValidationError (line"),
        ("comparison with a field of another type", lambda r: set_text(balance_comparison(r), names["date"]),
         REFUSED, f"<FieldName>{names['date']}</FieldName> is a DATE field"),
        ("RuleListLastElement on a DECIMAL field",
         lambda r: add(transformation(r, names["balance"]), "<RuleListLastElement>TRUE</RuleListLastElement>"),
         REFUSED, f"Field {names['balance']}/Transformation (line"),
        ("INTEGER bound above the whole numbers", lambda r: set_text(term_max(r), "9999999999"), REFUSED,
         "<MaxInclusive>9999999999</MaxInclusive> lies beyond the whole numbers of an INTEGER field"),
        ("INTEGER bound of 3000000000", lambda r: set_text(term_min(r), "3000000000"), REFUSED,
         "<MinInclusive>3000000000</MinInclusive> lies beyond the whole numbers of an INTEGER field"),
        ("INTEGER bound with an exponent", lambda r: set_text(term_max(r), "4.8e2"), NAMED,
         "<MaxInclusive>4.8e2</MaxInclusive> is not a whole number: it is read as 480",
         lambda r: set_text(term_max(r), "480")),
        # Smaller slips.
        ("SampleSize 0", lambda r: set_text(section(r, "General").find("SampleSize")
                                            if section(r, "General").find("SampleSize") is not None
                                            else add(section(r, "General"), "<SampleSize/>"), "0"), REFUSED,
         "<SampleSize>0</SampleSize> is not above 0"),
        ("transformation rule in small letters", lambda r: setattr(date_rule(r), "tag", "ruledatedefaultnull"),
         REFUSED, "(RuleDateDefaultNull differs only in letter case)"),
        ("IsIn naming an alias", lambda r: is_in(r, ["IO", "REPAYMENT"]), MEANT, "",
         lambda r: is_in(r, ["IO", "REPAY"])),
        ("remark of a text alone", lambda r: add(business(r), "<Note>checked by hand</Note>"), NAMED,
         "BusinessValidationErrors/Note: the text checked by hand is not read: it holds no Code, fields or "
         "parameters: it is no rule, it is ignored"),
        ("list item given twice",
         lambda r: add(mortgage_list(r).find("Items"), "<Item><Name>REPAY</Name><ID>9</ID></Item>"), REFUSED,
         "^Lists/List lstMortgageType (line"),
        ("list item in another letter case than the tape", lambda r: set_text(mortgage_item(r, "REPAY").find("Name"),
                                                                               "Repay"),
         NAMED, "Lists/List lstMortgageType: the tape's value REPAY (field loanMortgageType) is no item of the list: "
                "Repay differs only in letter case"),
        ("no General", lambda r: r.remove(r.find("General")), MEANT, ""),
        # A text inside an element of its own, and a FieldRef written as its
        # Code: named, and the results where the reading took them.
        ("Code inside a Code", wrapped(lambda r: field(r, names["code_nested"]).find("Code"), "Code"),
         NAMED_AS_MEANT, f"Code holds the element <Code>{names['code_nested']}</Code> where its text stands"),
        ("Value inside a Code", wrapped(lambda r: field(r, names["code_value"]).find("Code"), "Value"),
         NAMED_AS_MEANT, f"Code holds the element <Value>{names['code_value']}</Value> where its text stands"),
        ("rule switched on by On",
         wrapped(lambda r: rule(r, names["date"], "Transformation/RuleDateDefaultNull"), "On"), NAMED_AS_MEANT,
         "RuleDateDefaultNull holds the element <On>TRUE</On> where its text stands"),
        ("Datatype inside a Datatype",
         wrapped(lambda r: field(r, names["datatype_nested"]).find("Datatype"), "Datatype"), NAMED_AS_MEANT,
         f"Field {names['datatype_nested']}/Datatype: Datatype holds the element <Datatype>"),
        ("automatic list's FieldRef as its Code", as_text(lambda r: r.find("AutoLists/FieldRef")), NAMED_AS_MEANT,
         "FieldRef holds the text"),
        ("business rule's Code inside a Value", wrapped(lambda r: business_rule(r).find("Code"), "Value"),
         NAMED_AS_MEANT, f"Code holds the element <Value>{names['business_code']}</Value> where its text stands"),
    ]


def first_difference(got, expected, path=""):
    """Where two canonical trees first differ."""
    if isinstance(got, str) or isinstance(expected, str):
        return f"{path}: {got!r} against {expected!r}"[:600]
    tag, attributes, text, children, tail = got
    where = f"{path}/{tag}"
    for name, mine, theirs in (("tag", tag, expected[0]), ("attributes", attributes, expected[1]),
                               ("text", text, expected[2]), ("tail", tail, expected[4])):
        if mine != theirs:
            return f"{where}: {name} {mine!r} against {theirs!r}"
    for position, (mine, theirs) in enumerate(zip(children, expected[3])):
        if mine != theirs:
            return first_difference(mine, theirs, f"{where}[{position}]")
    if len(children) != len(expected[3]):
        return (f"{where}: {len(children)} elements against {len(expected[3])}: "
                f"{[c[0] for c in children]} against {[c[0] for c in expected[3]]}")
    return ""


# ---- the runs ---------------------------------------------------------------

def read_bytes(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


class Outcome:
    def __init__(self, folder, process, findings):
        self.folder = folder
        self.log = open(os.path.join(folder, "log.csv"), encoding="utf-8").read().splitlines()
        # Without its time stamp.
        self.lines = [line.split(",", 1)[1] if "," in line else line for line in self.log]
        self.outcome = self.lines[-1] if self.lines else ""
        self.warnings = [line[len("Warning,"):] for line in self.lines if line.startswith("Warning,")]
        self.result = os.path.exists(os.path.join(folder, "result.xml"))
        self.findings = findings
        self.err = process.stderr


def run(tapevet, source, scratch, name, config, tape, list_findings):
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "config.xml"), "w", encoding="utf-8") as out:
        out.write(config)
    shutil.copyfile(tape, os.path.join(folder, "tape.csv"))
    process = subprocess.run([tapevet, "config.xml", "tape.csv", "result.xml", "log.csv"], cwd=folder,
                             capture_output=True, text=True, check=False)
    findings = None
    if list_findings and os.path.exists(os.path.join(folder, "result.xml")):
        listed = lumo_runs.run_script(os.path.join(source, "examples", "tapevet", "findings.py"), ["result.xml"],
                                      folder, text=True)
        findings = listed.stdout if listed.returncode == 0 else "findings.py failed: " + listed.stderr
        lumo_runs.run_script(os.path.join(source, "examples", "tapevet", "drop_error_rows.py"),
                             ["result.xml", "tape.csv", "kept.csv"], folder)
    return Outcome(folder, process, findings)


def uk_tape(source, scratch):
    """30 loans of the UK example with the ten faults of its README."""
    folder = os.path.join(scratch, "uk-tape")
    shutil.copytree(os.path.join(source, "examples", "uk"), folder)
    subprocess.run([sys.executable, "generate_tape.py", "30", "tape.csv"], cwd=folder, check=True,
                   capture_output=True)
    faults = {1: (",2005-06-12,2030-06-12,", ",12/06/2005,2030-06-12,"), 2: (",88400,70121.83,", ",88400,0.00,"),
              3: (",0.0228,0.0409,", ",2.28,0.0409,"), 5: (",2044-05-01,", ",2044-02-30,"),
              7: (",SELFEMPLOYED,", ",EMPLOYEE,"), 9: (",15367.64,", ",-15367.64,"), 10: (",61500,", ",61,500,"),
              12: (",2006-01-10,128000,", ",2006-01-10,128,"), 14: (",2020-05-11,DRIVEBY,", ",20200511,DRIVEBY,"),
              16: (",407000,2019", ",40700,2019")}
    path = os.path.join(folder, "tape.csv")
    lines = open(path, encoding="utf-8").read().split("\n")
    for number, (old, new) in faults.items():
        if old not in lines[number - 1]:
            raise SystemExit(f"the UK tape's row {number} is not the README's: {old} not in it")
        lines[number - 1] = lines[number - 1].replace(old, new, 1)
    open(path, "w", encoding="utf-8").write("\n".join(lines))
    return path


# The parts of each configuration the slips change: the fields and the rules
# they take, and what the log names for the slip of a bound.
EXAMPLES = {
    "tapevet": dict(code_nested="loanDateOrig", code_value="loanID", datatype_nested="loanBalCurr",
                    business_code="BRFieldsMissing",
                    id="loanID", mandatory="loanID", date="loanDateOrig", date_bound="MaxInclusive",
                    margin="loanIRMargin", margin_bound="ValidationWarning/MaxInclusive", list="borrEmplType",
                    amount="loanTermOrig", amount_bound="ValidationError/MaxInclusive", amount_slip="480 months",
                    amount_named="<MaxInclusive>480 months</MaxInclusive> is not a whole number: it is read as 480",
                    balance="loanBalOrig", value="propValueLatest", isin="propValuationTypeLatest", isin_path="ValidationWarning/IsIn",
                    code_moved="loanBalCurr"),
    "uk": dict(code_nested="loanDateOrig", code_value="loanBalCurr", datatype_nested="loanMaturityDate",
               business_code="BRMaxRatio",
               id="loanID", mandatory="propPropertyType", date="loanDateOrig", date_bound="MaxInclusive",
               margin="loanIRMargin", margin_bound="ValidationError/MaxInclusive", list="borrEmplType",
               amount="propValueLatest", amount_bound="ValidationError/MinInclusive", amount_slip="10,000",
               amount_named="<MinInclusive>10,000</MinInclusive> is not wholly a number: it is read as 10",
               balance="loanBalOrig", value="propValueOrig", isin="loanDenominationCurrency", isin_path="ValidationWarning/IsIn",
               code_moved="loanIRMargin"),
}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, tapevet = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    check = Check()
    scratch = tempfile.mkdtemp(prefix="tapevet_slips_")
    try:
        tapes = {"tapevet": os.path.join(source, "examples", "tapevet", "tape.csv"), "uk": uk_tape(source, scratch)}
        configs = {"tapevet": os.path.join(source, "examples", "tapevet", "config.xml"),
                   "uk": os.path.join(source, "examples", "uk", "tapevet.xml")}
        jobs = []
        undos = {}
        for example, names in EXAMPLES.items():
            meant = ET.parse(configs[example]).getroot()
            for layout in ("compact", "pretty"):
                if example == "tapevet" and layout == "pretty":
                    continue
                base = pretty(copy.deepcopy(meant)) if layout == "pretty" else meant
                jobs.append((example, layout, "meant", None, MEANT, "", serialised(base)))
                for number, (slip, change, expected, fragment, *text_meant) in enumerate(slips(names)):
                    root = copy.deepcopy(base)
                    undo = change(root)
                    jobs.append((example, layout, slip, number, expected, fragment, serialised(root)))
                    undos[(example, layout, number)] = undo
                    # The configuration the slip means, written as meant:
                    # its findings are the slip's.
                    if text_meant:
                        root = copy.deepcopy(base)
                        text_meant[0](root)
                        jobs.append((example, layout, slip, f"{number}-meant", None, "", serialised(root)))
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            outcomes = list(pool.map(
                lambda job: run(tapevet, source, scratch, f"{job[0]}-{job[1]}-{job[3]}", job[6],
                                tapes[job[0]], job[4] in (MEANT, NAMED_AS_MEANT, NAMED, None)), jobs))
        # The meaning: the compact configuration as written, for the slips
        # of a layout that layout's, or the one the slip means.
        meant = {example: outcome for job, outcome in zip(jobs, outcomes)
                 if job[1] == "compact" and job[3] is None for example in [job[0]]}
        meant_of_layout = {(job[0], job[1]): outcome for job, outcome in zip(jobs, outcomes) if job[3] is None}
        meant_of_slip = {(job[0], job[1], job[2]): outcome for job, outcome in zip(jobs, outcomes) if job[4] is None}
        for (example, layout, slip, number, expected, fragment, _), outcome in zip(jobs, outcomes):
            what = f"{example} ({layout}): {slip}"
            if expected is None:
                check.that(what + ", as meant: the run ends OK", outcome.outcome == "OK", str(outcome.lines))
                continue
            reference = meant_of_slip.get((example, layout, slip), meant[example])
            if (example, layout, slip) in meant_of_slip and expected == NAMED:
                check.that(what + ", named: the findings of the configuration meant",
                           outcome.findings == reference.findings,
                           f"\n{outcome.findings}\nagainst\n{reference.findings}")
            if expected == NAMED_AS_MEANT:
                same_layout = meant_of_layout[(example, layout)]
                check.that(what + ", named: the run ends OK", outcome.outcome == "OK", str(outcome.lines))
                check.that(what + f", named: a warning holds '{fragment}'",
                           any(fragment in w for w in outcome.warnings), str(outcome.warnings))
                check.that(what + ", named: on standard error too",
                           all(f"Warning: {w}" in outcome.err for w in outcome.warnings), outcome.err)
                check.that(what + ", read as meant: the findings of the configuration meant",
                           outcome.findings == reference.findings,
                           f"\n{outcome.findings}\nagainst\n{reference.findings}")
                for name in ("tapeNorm.csv", "kept.csv"):
                    got = read_bytes(os.path.join(outcome.folder, name))
                    check.that(what + f", read as meant: {name} of the configuration meant",
                               got is not None and got == read_bytes(os.path.join(same_layout.folder, name)))
                result = ET.parse(os.path.join(outcome.folder, "result.xml")).getroot()
                try:
                    undos[(example, layout, number)](result)
                    undone = canonical(result)
                except (IndexError, ValueError) as problem:
                    undone = str(problem)
                expected_result = canonical(ET.parse(os.path.join(same_layout.folder, "result.xml")).getroot())
                check.that(what + ", read as meant: the result document of the configuration meant but for the slip",
                           undone == expected_result, first_difference(undone, expected_result))
                continue
            if expected == MEANT:
                check.that(what + ", read as meant: the run ends OK", outcome.outcome == "OK", str(outcome.lines))
                check.that(what + ", read as meant: nothing named", outcome.warnings == [], str(outcome.warnings))
                check.that(what + ", read as meant: the findings of the configuration meant",
                           outcome.findings == reference.findings,
                           f"\n{outcome.findings}\nagainst\n{reference.findings}")
            elif expected == NAMED:
                check.that(what + ", named: the run ends OK", outcome.outcome == "OK", str(outcome.lines))
                check.that(what + f", named: a warning holds '{fragment}'",
                           any(fragment in w for w in outcome.warnings), str(outcome.warnings))
                check.that(what + ", named: on standard error too",
                           all(f"Warning: {w}" in outcome.err for w in outcome.warnings), outcome.err)
            elif fragment.startswith("^"):
                check.that(what + f", refused: the outcome starts with '{fragment[1:]}'",
                           outcome.outcome.startswith(fragment[1:]), str(outcome.lines))
                check.that(what + ", refused: no result document", not outcome.result)
            else:
                check.that(what + f", refused: the outcome holds '{fragment}'", fragment in outcome.outcome,
                           str(outcome.lines))
                check.that(what + ", refused: no result document", not outcome.result)
        # A configuration without General: the tools read the counts of the
        # result document as of any other.
        for example in EXAMPLES:
            without_general = [slip[0] for slip in slips(EXAMPLES[example])].index("no General")
            folder = os.path.join(scratch, f"{example}-compact-{without_general}")
            dropped = lumo_runs.run_script(os.path.join(source, "examples", "tapevet", "drop_error_rows.py"),
                                           ["result.xml", "tape.csv", "kept.csv"], folder, text=True)
            check.that(f"{example}: drop_error_rows.py on the result without General", dropped.returncode == 0,
                       dropped.stdout + dropped.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in check.failures:
        print("FAIL:", failure)
    if check.failures:
        sys.exit(1)
    print(f"{len(jobs)} configurations: every slip read as meant, named or refused")


if __name__ == "__main__":
    main()
