#!/usr/bin/env python3
"""Prints the Australian model's own pool figures from the example's deal
result XML: pool_figures.py [Result_AustraliaExample_Deal.xml]. One line per
rating scenario (cell IDX1 of each per-scenario report is the scenario slot
1 to 6), then the loan concentration of AAA, the complete rating scale and
the geographic concentration lists. examples/pool_figures.py prints the
figures every example reports."""

import sys
import xml.etree.ElementTree as ET

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
COLUMNS = [("rAUSWAFF", "WAFF"), ("rAUSWAMVD", "WAMVD"), ("rAUSWALS", "WALS"), ("rAUSWARR", "WARR"),
           ("rAUSWACE", "WACE"), ("rAUSWACE_LMI_0", "WACE LMI"), ("rAUSWARR_LMI", "WARR LMI"),
           ("rAUSWACE_LMI_AAA", "LMI floor")]
COMPLETE = ["AAA", "AA+", "AA", "AA-", "A+", "A", "A-", "BBB+", "BBB", "BBB-", "BB+", "BB", "BB-", "B+", "B"]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "Result_AustraliaExample_Deal.xml"
    reports = {r.findtext("Code"): r for r in ET.parse(path).getroot().iter("Result")}

    def single(code):
        return (reports[code].findtext("Value") or "").strip()

    def cells(code):
        return {int(c.findtext("IDX1")): c.findtext("Value") or "" for c in reports[code].find("Matrix1D").iter("Cell")}

    def numbers(code):
        return {i: float(v) for i, v in cells(code).items()}

    print(f"Loans {float(single('rLoanCount')):,.0f}, balance {float(single('rPoolBalance')):,.0f}; "
          f"global default multiplier {float(single('rAUSGlobalMultiplier')):.4f}; staff loan scenarios: "
          f"{cells('rAUSStaffScenarios')[1]}; worst insurer {single('rAUSWorstInsurer')}")
    print("Scenario " + "".join(f"{title:>11}" for _, title in COLUMNS))
    figures = {code: numbers(code) for code, _ in COLUMNS}
    for slot, name in enumerate(SCENARIOS, 1):
        print(f"{name:<8} " + "".join(f"{figures[code][slot]:>11.2%}" for code, _ in COLUMNS))
    print(f"AAA loan concentration: maximum {numbers('rAUSConcMaxConcentration')[1]:,.0f} "
          f"({numbers('rAUSConcMaxConcentrationPerc')[1]:.1%} of the pool), minimum floor "
          f"{numbers('rAUSConcMinFloor')[1]:,.0f} ({numbers('rAUSConcMinFloorPerc')[1]:.1%})")
    complete = numbers("rAUSWACE_Complete")
    print("Credit enhancement on the complete scale: "
          + ", ".join(f"{name} {complete[i]:.2%}" for i, name in enumerate(COMPLETE, 1)))
    regions, shares, hits = cells("rAUSTopRegions"), numbers("rAUSTopRegionShares"), numbers("rAUSTopRegionHits")
    print("Top regions: " + ", ".join(f"{regions[i]} {shares[i]:.1%} (hit {hits[i]:.3f})"
                                      for i in sorted(regions) if regions[i].strip()))
    postcodes, shares, hits = cells("rAUSTopPostcodes"), numbers("rAUSTopPostcodeShares"), numbers("rAUSTopPostcodeHits")
    print("Top postcodes: " + ", ".join(f"{postcodes[i]} {shares[i]:.2%} (hit {hits[i]:.3f})"
                                        for i in sorted(postcodes) if postcodes[i].strip()))


if __name__ == "__main__":
    main()
