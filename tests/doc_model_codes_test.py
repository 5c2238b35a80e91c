#!/usr/bin/env python3
"""Checks the table of the Country "Code" texts in docs/configuration.md
("Country and the model code") against the table lumorun reads them with
(`kCountries` in core/codes.cpp): the same texts with the same model codes,
and one model name for each code.

    tests/doc_model_codes_test.py <source folder>"""

import os
import re
import sys


def code_table(source):
    """Text -> model code, from core/codes.cpp."""
    text = open(os.path.join(source, "core", "codes.cpp"), encoding="utf-8").read()
    table = re.search(r"kCountries\{\{(.*?)\}\};", text, re.S)
    if table is None:
        sys.exit("core/codes.cpp: no kCountries table")
    return {name: int(code) for name, code in re.findall(r'\{"([^"]*)",\s*(\d+)\}', table.group(1))}


PAGE = os.path.join("docs", "configuration.md")
SECTION = "Country and the model code"


def page_table(source):
    """Text -> (model code, model), from the page's section."""
    text = open(os.path.join(source, PAGE), encoding="utf-8").read()
    section = re.search(r"^## " + re.escape(SECTION) + r"\n(.*?)(?=^## )", text, re.S | re.M)
    if section is None:
        sys.exit(f'{PAGE}: no section "{SECTION}"')
    rows = re.findall(r"^\| `([^`]*)` \| (\d+) \| ([^|(]*?)\s*(?:\([^|]*\))? \|$", section.group(1), re.M)
    return {name: (int(code), model) for name, code, model in rows}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: doc_model_codes_test.py <source folder>")
    codes, readme = code_table(sys.argv[1]), page_table(sys.argv[1])
    problems = [f"{name}: model code {code} in core/codes.cpp, not in the table of {PAGE}"
                for name, code in codes.items() if name not in readme]
    problems += [f"{name}: in the table of {PAGE}, not in core/codes.cpp" for name in readme if name not in codes]
    problems += [f"{name}: model code {readme[name][0]} in {PAGE}, {code} in core/codes.cpp"
                 for name, code in codes.items() if name in readme and readme[name][0] != code]
    models = {}
    for name, (code, model) in readme.items():
        models.setdefault(code, set()).add(model)
    problems += [f"model code {code}: named {' and '.join(sorted(names))} in {PAGE}"
                 for code, names in models.items() if len(names) > 1]
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{PAGE} names all {len(codes)} Country Code texts with their model codes")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
