#!/usr/bin/env python3
"""Prints what a Tapevet result document found, one line per finding:

    findings.py result.xml

The result document is the configuration with the results inserted beside
the elements they belong to; this walks it the way docs/tapevet.md ("The
result document") describes: "Count" and "RowNumber" inside a field's
"Datatype" (values that are not of the field's type, or not in its list),
inside each validation rule, inside each business rule; the faults of
whole rows ("ExceptionMessage", each followed by its rows: a header line, a
row with another number of fields than the definitions, a value a rule
emptied, a value with a control character) and their warnings
("WarningMessage": a byte-order mark that begins a row inside the tape);
"SubRule<n>" inside each transformation rule; the collected
values inside "AutoLists". Each rule element holds its own findings: a
field with two rules of one kind (two MaxInclusive, two IsGreaterThan)
names each by its bound or its fields. The last
line names the rows with an Error finding ("none" when there is none): the
rows to mend or take out before lumorun reads the tape
(drop_error_rows.py takes them out).

The document is read as Tapevet reads its configuration: each element by
its name as written, so that a default namespace (<TapevetConfig
xmlns="urn:...">) changes no name."""

import os
import sys
import xml.sax


def _shared_reader_folders():
    """Where examples/lumorun_reading.py, which reads a document as the
    programs do, is: the folder above this one in a clone; run from a copy
    of this folder elsewhere, the examples folder of the clone that LUMO
    names (export LUMO=~/lumo)."""
    folders = [os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)]
    if os.environ.get("LUMO"):
        folders.append(os.path.join(os.environ["LUMO"], "examples"))
    return folders


sys.path[:0] = _shared_reader_folders()
try:
    # parse(path): the document element, its elements known by their names
    # as written; no external entity is read. Raises OSError or
    # xml.sax.SAXException.
    from lumorun_reading import parse_as_written as parse  # noqa: E402
except ImportError:
    sys.exit("findings.py reads with examples/lumorun_reading.py of a Lumo clone, which is not in the folder above "
             "this one: name the clone (export LUMO=~/lumo) or run the clone's script "
             "(python3 \"$LUMO/examples/tapevet/findings.py\")")


def text(element):
    return (element.text or "").strip() if element is not None else ""


def written(element):
    """Whether Tapevet wrote the element into the configuration's."""
    return element.tag in ("Count", "RowNumber", "InvalidItem", "UniqueItems") or element.tag.startswith("SubRule")


def value(element):
    """A text of the configuration as Tapevet reads it: the element's text
    without the white space around it; when it holds no text but one element
    of a text alone, that text (<Code><Value>loanID</Value></Code> is
    loanID). What Tapevet wrote into it is no part of it."""
    if element is None:
        return ""
    own = ((element.text or "") + "".join(child.tail or "" for child in element)).strip()
    if own:
        return own
    read = [child for child in element if not written(child)]
    return text(read[0]) if len(read) == 1 and len(read[0]) == 0 else ""


def list_code(ref):
    """The field of an automatic list's FieldRef: its Code, or its own text
    when it is written as its Code (<FieldRef>loanOriginator</FieldRef>)."""
    code = last(ref, "Code")
    return value(code) if code is not None else value(ref)


def rule_name(rule, rules):
    """The rule's element name; with its bound, fields or items after it when
    another rule of the same severity in the field has that name too
    ("MaxInclusive 480", "IsGreaterThan loanBalOrig")."""
    if sum(1 for other in rules if other.tag == rule.tag) < 2:
        return rule.tag
    named = [value(part) for part in rule if part.tag in ("FieldName", "ItemName", "NotItemName")]
    return f"{rule.tag} {', '.join(named) if named else value(rule)}"


def row_numbers(element, tag="RowNumber"):
    return [text(r) for r in element.findall(tag)]


def last(element, tag):
    """The last child of the tag: the one Tapevet reads when a field gives
    its Code or Datatype twice."""
    found = element.findall(tag)
    return found[-1] if found else None


class Finding:
    """One finding: severity ("error" or "warning"), field code, what was
    found, its count (empty when the document gives none), the row numbers
    the document lists and, for a business rule, its fields."""

    def __init__(self, severity, code, what, count, rows, fields=""):
        self.severity, self.code, self.what, self.count, self.rows, self.fields = (
            severity, code, what, count, rows, fields)
        # A row finding without rows says how many more the document left out.
        self.cut = False

    def listed_all_rows(self):
        """False when the document lists fewer rows than the finding counts
        (MaxDetailErrors or MaxDetailWarnings cut the list)."""
        return not self.cut and (not self.count or len(self.rows) >= int(self.count))


def collect(root):
    """Every finding of a result document, in document order."""
    found = []
    for section in root.findall("FieldsAndBaseValidation"):
        rows_of = []
        for child in section:
            if child.tag in ("ExceptionMessage", "WarningMessage"):
                severity = "error" if child.tag == "ExceptionMessage" else "warning"
                rows_of.append(Finding(severity, "(rows)", text(child), "", []))
            elif child.tag in ("ExceptionMessageRowNumber", "WarningMessageRowNumber") and rows_of:
                rows_of[-1].rows.append(text(child))
        for finding in rows_of:
            finding.cut = not finding.rows
            finding.count = str(len(finding.rows)) if finding.rows else ""
        for field in section:
            code = value(last(field, "Code"))
            datatype = last(field, "Datatype")
            if datatype is not None and datatype.find("Count") is not None:
                invalid = [text(i) for i in datatype.findall("InvalidItem")]
                what = f"not {value(datatype)}" + (f" ({', '.join(invalid)})" if invalid else "")
                found.append(Finding("error", code, what, text(datatype.find("Count")), row_numbers(datatype)))
            for severity, element in (("error", "ValidationError"), ("warning", "ValidationWarning")):
                rules = [rule for block in field.findall(element) for rule in block]
                for rule in rules:
                    if rule.find("Count") is not None:
                        found.append(Finding(severity, code, rule_name(rule, rules), text(rule.find("Count")),
                                             row_numbers(rule)))
        # The row findings stand after the fields.
        found.extend(rows_of)
    for severity, element in (("error", "BusinessValidationErrors"), ("warning", "BusinessValidationWarnings")):
        for section in root.findall(element):
            for rule in section:
                if rule.find("Count") is not None:
                    fields = ", ".join(value(f) for f in rule.findall("Fields/FieldRef"))
                    found.append(Finding(severity, "(business rule)", value(last(rule, "Code")),
                                         text(rule.find("Count")), row_numbers(rule), fields))
    return found


def error_rows(found):
    """The row numbers with an Error finding, ascending, each once."""
    return sorted({int(r) for f in found if f.severity == "error" for r in f.rows})


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: findings.py <result XML>")
    try:
        root = parse(sys.argv[1])
    except (OSError, xml.sax.SAXException) as problem:
        sys.exit(f"findings.py: {problem}")
    general = root.find("General")
    print(f"Rows read: {text(general.find('CountLoans'))}; "
          f"bytes of the checked values: {text(general.find('PoolTotalSizeBytes'))}")

    found = collect(root)
    print("Findings:" if found else "Findings: none")
    for f in found:
        where = " ".join(f.rows) if f.rows else "-"
        if f.fields:
            where += f" (fields {f.fields})"
        print(f"  {f.severity:<8} {f.code:<24} {f.what:<24} {f.count:>5}  rows {where}")

    changes = []
    for section in root.findall("FieldsAndBaseValidation"):
        for field in section:
            for block in field.findall("Transformation"):
                for rule in block:
                    for sub in rule:
                        if sub.tag.startswith("SubRule"):
                            # As the document shows them: a control character is
                            # \x01 there already, and stays one backslash here.
                            example = f"'{text(sub.find('SourceValueExample'))}' -> '{text(sub.find('TargetValueExample'))}'"
                            rows = " ".join(row_numbers(sub)) or "-"
                            changes.append((value(last(field, "Code")), f"{rule.tag} {sub.tag}",
                                            text(sub.find("Count")), example, rows))
    print("Values changed by transformation rules:" if changes else "Values changed by transformation rules: none")
    for code, rule, count, example, where in changes:
        print(f"  {code:<24} {rule:<32} {count:>5}  first {example}  rows {where}")

    for auto in root.findall("AutoLists"):
        for ref in auto.findall("FieldRef"):
            items = sorted(text(i) for i in ref.iter("Item"))
            print(f"Values of {list_code(ref)}: {', '.join(items)}")

    rows = error_rows(found)
    cut = [f for f in found if f.severity == "error" and not f.listed_all_rows()]
    print(f"Rows with Error findings: {' '.join(map(str, rows)) if rows else 'none'}"
          + (" and more: the document lists only some rows of a finding (MaxDetailErrors)" if cut else ""))


if __name__ == "__main__":
    main()
