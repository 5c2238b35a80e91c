#!/usr/bin/env python3
"""Prints the Australian model's own pool figures from the example's deal
result XML: pool_figures.py [Result_AustraliaExample_Deal.xml]. One line per
rating scenario (cell IDX1 of each per-scenario report is the scenario slot
1 to 6), then the loan concentration of AAA, the complete rating scale and
the geographic concentration lists. examples/pool_figures.py prints the
figures every example reports."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
COLUMNS = [("rAUSWAFF", "WAFF"), ("rAUSWAMVD", "WAMVD"), ("rAUSWALS", "WALS"), ("rAUSWARR", "WARR"),
           ("rAUSWACE", "WACE"), ("rAUSWACE_LMI_0", "WACE LMI"), ("rAUSWARR_LMI", "WARR LMI"),
           ("rAUSWACE_LMI_AAA", "LMI floor")]
COMPLETE = ["AAA", "AA+", "AA", "AA-", "A+", "A", "A-", "BBB+", "BBB", "BBB-", "BB+", "BB", "BB-", "B+", "B"]


def shared_reader():
    """The examples' shared reader of what a run read and wrote
    (examples/lumorun_reading.py): from the folder above this one in a clone
    of the repository; run from a copy of this folder elsewhere, from the
    examples folder of the clone that LUMO names (LUMO=~/lumo python3
    pool_figures.py), or run the clone's script in the copy (python3
    "$LUMO/examples/aus/pool_figures.py")."""
    clone = os.environ.get("LUMO")
    folders = [os.path.join(HERE, "..")] + ([os.path.join(clone, "examples")] if clone else [])
    if not any(os.path.isfile(os.path.join(folder, "lumorun_reading.py")) for folder in folders):
        sys.exit("pool_figures.py reads with examples/lumorun_reading.py of a Lumo clone, which is not in the "
                 "folder above this one: name the clone (LUMO=~/lumo python3 pool_figures.py) or run the clone's "
                 "script (python3 \"$LUMO/examples/aus/pool_figures.py\")")
    sys.path[:0] = folders
    import lumorun_reading  # noqa: E402
    return lumorun_reading


def main():
    reading = shared_reader()
    # The Results the run filled, read as lumorun reads them; config.xml
    # beside the deal result XML gives the run mode that chose them.
    try:
        reports, _ = reading.read_run(sys.argv[1] if len(sys.argv) > 1 else "Result_AustraliaExample_Deal.xml")
    except reading.Unreadable as error:
        sys.exit(f"pool_figures.py: {error}")

    def single(code):
        return reports.value(code)

    def cells(code):
        return reports.cells(code)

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
