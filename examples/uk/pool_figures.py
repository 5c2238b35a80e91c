#!/usr/bin/env python3
"""Prints the pool figures of the UK example's deal result XML as a table:
pool_figures.py [Result_UKExample_Deal.xml]. One line per rating scenario
(cell IDX1 of each per-scenario report is the scenario value)."""

import sys
import xml.etree.ElementTree as ET

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B", "EXP"]
COLUMNS = [("rWAFoF", "WA FoF"), ("rWAMVD", "WA MVD"), ("rWARR", "WA RR"), ("rWALS", "WA LS"),
           ("rExpectedLoss", "Exp. loss")]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "Result_UKExample_Deal.xml"
    reports = {r.findtext("Code"): r for r in ET.parse(path).getroot().iter("Result")}

    def single(code):
        return float(reports[code].findtext("Value"))

    def cells(code):
        return {int(c.findtext("IDX1")): float(c.findtext("Value")) for c in reports[code].find("Matrix1D").iter("Cell")}

    print(f"Loans {int(single('rLoanCount')):,}, balance {single('rPoolBalance'):,.0f}, "
          f"WA OLTV {single('rWAOLTV'):.1%}, WA indexed CLTV {single('rWACLTVIndexed'):.1%}")
    print("Scenario " + "".join(f"{title:>10}" for _, title in COLUMNS))
    figures = {code: cells(code) for code, _ in COLUMNS}
    for value, name in enumerate(SCENARIOS, 1):
        print(f"{name:<8} " + "".join(f"{figures[code][value]:>10.2%}" for code, _ in COLUMNS))


if __name__ == "__main__":
    main()
