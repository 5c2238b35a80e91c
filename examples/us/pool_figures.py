#!/usr/bin/env python3
"""Prints the pool figures of the US example's deal result XML as a table:
pool_figures.py [Result_USExample_Deal.xml]. One line per rating scenario
(cell IDX1 of each per-scenario report is the scenario value 1 to 6), with
the figures of the small-pool adjustment, then the largest originators. The
shared examples/pool_figures.py prints the figures every example has."""

import sys
import xml.etree.ElementTree as ET

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
COLUMNS = [("rWAFoF", "WA FoF", "%"), ("rWALS", "WA LS", "%"), ("rFoFSmallPool", "FoF conc", "%"),
           ("rFoFAdjustedTop", "FoF top", "%"), ("rLossSmallPool", "LS conc", "%"),
           ("rLossMultipleToB", "x B loss", "x")]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "Result_USExample_Deal.xml"
    reports = {r.findtext("Code"): r for r in ET.parse(path).getroot().iter("Result")}

    def single(code):
        return float(reports[code].findtext("Value"))

    def cells(code):
        found = reports[code].find("Matrix1D")
        return {int(c.findtext("IDX1")): c.findtext("Value") for c in found.iter("Cell")} if found is not None else {}

    print(f"Loans {int(single('rLoanCount')):,}, balance {single('rPoolBalance'):,.0f}, "
          f"WA OLTV {single('rWAOLTV'):.1%}, "
          f"effective loans {single('rEffectiveLoans'):,.0f}, geographic multiple {single('rGeoMultiple'):.4f}, "
          f"base FoF (conc.) {single('rFoFSmallPoolBase'):.2%}")
    print("Scenario " + "".join(f"{title:>10}" for _, title, _ in COLUMNS) + f"{'Exp. loss':>16}")
    figures = {code: cells(code) for code, _, _ in COLUMNS}
    losses = cells("rExpectedLossAmount")
    for value, name in enumerate(SCENARIOS, 1):
        line = ""
        for code, _, kind in COLUMNS:
            x = float(figures[code][value])
            line += f"{x:>10.2%}" if kind == "%" else f"{x:>10.3f}"
        print(f"{name:<8} " + line + f"{float(losses[value]):>16,.0f}")
    balance, loans, hit = cells("rTopOriginatorBalance"), cells("rTopOriginatorLoans"), cells("rTopOriginatorHit")
    print("Largest originators / aggregators by balance (balance, loans, hit):")
    for rank in sorted(balance):
        print(f"  {rank}: {float(balance[rank]):>16,.0f} {int(float(loans[rank])):>6} {float(hit[rank]):>8.2%}")
    print(f"Reported scenario {cells('rReportedScenario').get(1, '')}; "
          f"AMORTSETCOMMON of 3 % loss {single('rLossTotal'):.2%}")


if __name__ == "__main__":
    main()
