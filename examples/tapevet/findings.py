#!/usr/bin/env python3
"""Prints what a Tapevet result document found, one line per finding:

    findings.py result.xml

The result document is the configuration with the results inserted beside
the elements they belong to; this walks it the way docs/tapevet.md ("The
result document") describes: "Count" and "RowNumber" inside a field's
"Datatype" (values that are not of the field's type, or not in its list),
inside each validation rule, inside each business rule; "SubRule<n>" inside
each transformation rule; the collected values inside "AutoLists"."""

import sys
import xml.etree.ElementTree as ET


def text(element):
    return (element.text or "").strip() if element is not None else ""


def rows(element):
    found = [text(r) for r in element.findall("RowNumber")]
    return " ".join(found) if found else "-"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: findings.py <result XML>")
    root = ET.parse(sys.argv[1]).getroot()
    general = root.find("General")
    print(f"Rows read: {text(general.find('CountLoans'))}; "
          f"bytes of the checked values: {text(general.find('PoolTotalSizeBytes'))}")

    lines = []
    for section in root.findall("FieldsAndBaseValidation"):
        if section.find("ExceptionMessage") is not None:
            lines.append(("error", "(rows)", text(section.find("ExceptionMessage")), "",
                          " ".join(text(r) for r in section.findall("ExceptionMessageRowNumber"))))
        for field in section:
            code = text(field.find("Code"))
            datatype = field.find("Datatype")
            if datatype is not None and datatype.find("Count") is not None:
                invalid = [text(i) for i in datatype.findall("InvalidItem")]
                what = f"not {text(datatype)}" + (f" ({', '.join(invalid)})" if invalid else "")
                lines.append(("error", code, what, text(datatype.find("Count")), rows(datatype)))
            for severity, element in (("error", "ValidationError"), ("warning", "ValidationWarning")):
                for block in field.findall(element):
                    for rule in block:
                        if rule.find("Count") is not None:
                            lines.append((severity, code, rule.tag, text(rule.find("Count")), rows(rule)))
    for severity, element in (("error", "BusinessValidationErrors"), ("warning", "BusinessValidationWarnings")):
        for section in root.findall(element):
            for rule in section:
                if rule.find("Count") is not None:
                    fields = ", ".join(text(f) for f in rule.iter("FieldRef"))
                    lines.append((severity, "(business rule)", text(rule.find("Code")), text(rule.find("Count")),
                                  f"{rows(rule)} (fields {fields})"))
    print("Findings:" if lines else "Findings: none")
    for severity, code, what, count, where in lines:
        print(f"  {severity:<8} {code:<24} {what:<24} {count:>5}  rows {where}")

    changes = []
    for section in root.findall("FieldsAndBaseValidation"):
        for field in section:
            for block in field.findall("Transformation"):
                for rule in block:
                    for sub in rule:
                        if sub.tag.startswith("SubRule"):
                            example = f"{text(sub.find('SourceValueExample'))!r} -> {text(sub.find('TargetValueExample'))!r}"
                            changes.append((text(field.find("Code")), f"{rule.tag} {sub.tag}",
                                            text(sub.find("Count")), example, rows(sub)))
    print("Values changed by transformation rules:" if changes else "Values changed by transformation rules: none")
    for code, rule, count, example, where in changes:
        print(f"  {code:<24} {rule:<32} {count:>5}  first {example}  rows {where}")

    for auto in root.findall("AutoLists"):
        for ref in auto.findall("FieldRef"):
            items = sorted(text(i) for i in ref.iter("Item"))
            print(f"Values of {text(ref.find('Code'))}: {', '.join(items)}")


if __name__ == "__main__":
    main()
