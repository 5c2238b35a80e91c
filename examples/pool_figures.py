#!/usr/bin/env python3
"""Prints the pool figures of a deal result XML as a table:

    pool_figures.py Result_UKExample_Deal.xml

First the pool (loan count, balance, weighted LTVs and DTI), then one line
per rating scenario with the per-scenario figures. Cell IDX1 of a
per-scenario report is the scenario's Value; the scenario's name comes from
the list "lstStressScenarios" that the deal result XML carries. Reports the
deal does not define are left out."""

import sys
import xml.etree.ElementTree as ET

POOL = [("rWAOLTV", "WA OLTV"), ("rWACLTVIndexed", "WA indexed CLTV"), ("rWASLTV", "WA SLTV"), ("rWADTI", "WA DTI")]
SCENARIO_COLUMNS = [("rWAFoF", "WA FoF", "share"), ("rWAMVD", "WA MVD", "share"), ("rWARR", "WA RR", "share"),
                    ("rWALS", "WA LS", "share"), ("rExpectedLoss", "Exp. loss", "share"),
                    ("rExpectedLossAmount", "Exp. loss amount", "amount")]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pool_figures.py <deal result XML>")
    root = ET.parse(sys.argv[1]).getroot()
    reports = {r.findtext("Code"): r for r in root.iter("Result")}
    names = {}
    for lst in root.iter("List"):
        if lst.findtext("Code") == "lstStressScenarios":
            names = {int(i.findtext("ID")): i.findtext("Name") for i in lst.iter("Item")}

    def single(code):
        return float(reports[code].findtext("Value"))

    def cells(code):
        return {int(c.findtext("IDX1")): float(c.findtext("Value"))
                for c in reports[code].find("Matrix1D").iter("Cell")}

    pool = []
    if "rLoanCount" in reports:
        pool.append(f"loans {int(single('rLoanCount')):,}")
    if "rPoolBalance" in reports:
        pool.append(f"balance {single('rPoolBalance'):,.0f}")
    pool += [f"{title} {single(code):.1%}" for code, title in POOL if code in reports]
    print("Pool: " + ", ".join(pool))

    columns = [(code, title, kind) for code, title, kind in SCENARIO_COLUMNS if code in reports]
    if not columns:
        return
    figures = {code: cells(code) for code, _, _ in columns}
    values = sorted(figures[columns[0][0]])

    def text(code, kind, value):
        v = figures[code].get(value)
        return "" if v is None else (f"{v:.2%}" if kind == "share" else f"{v:,.0f}")

    rows = [[names.get(value, str(value))] + [text(code, kind, value) for code, _, kind in columns]
            for value in values]
    # Every column as wide as its widest text, two blanks apart, so that a
    # figure never runs into the next one.
    header = ["Scenario"] + [title for _, title, _ in columns]
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    widths = [max(widths[0], 8) + 1] + [max(w, 10) + 2 for w in widths[1:]]
    for row in [header] + rows:
        print(f"{row[0]:<{widths[0]}}" + "".join(f"{cell:>{w}}" for cell, w in zip(row[1:], widths[1:])))


if __name__ == "__main__":
    main()
