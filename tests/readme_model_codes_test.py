#!/usr/bin/env python3
"""Checks README.md's table of the Country "Code" texts ("How the model is
chosen") against the table lumorun reads them with (`kCountries` in
core/codes.cpp): the same texts with the same model codes, and one model name
for each code.

    tests/readme_model_codes_test.py <source folder>"""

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


def readme_table(source):
    """Text -> (model code, model), from the README's section."""
    text = open(os.path.join(source, "README.md"), encoding="utf-8").read()
    section = re.search(r"^## How the model is chosen\n(.*?)(?=^## )", text, re.S | re.M)
    if section is None:
        sys.exit('README.md: no section "How the model is chosen"')
    rows = re.findall(r"^\| `([^`]*)` \| (\d+) \| ([^|(]*?)\s*(?:\([^|]*\))? \|$", section.group(1), re.M)
    return {name: (int(code), model) for name, code, model in rows}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: readme_model_codes_test.py <source folder>")
    codes, readme = code_table(sys.argv[1]), readme_table(sys.argv[1])
    problems = [f"{name}: model code {code} in core/codes.cpp, not in the README's table"
                for name, code in codes.items() if name not in readme]
    problems += [f"{name}: in the README's table, not in core/codes.cpp" for name in readme if name not in codes]
    problems += [f"{name}: model code {readme[name][0]} in the README, {code} in core/codes.cpp"
                 for name, code in codes.items() if name in readme and readme[name][0] != code]
    models = {}
    for name, (code, model) in readme.items():
        models.setdefault(code, set()).add(model)
    problems += [f"model code {code}: named {' and '.join(sorted(names))} in the README"
                 for code, names in models.items() if len(names) > 1]
    for problem in problems:
        print(problem)
    if not problems:
        print(f"the README names all {len(codes)} Country Code texts with their model codes")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
