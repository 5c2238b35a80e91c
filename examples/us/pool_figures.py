#!/usr/bin/env python3
"""Prints the pool figures of the US example's deal result XML as a table:
pool_figures.py [Result_USExample_Deal.xml]. One line per rating scenario
(cell IDX1 of each per-scenario report is the scenario value 1 to 6), with
the figures of the small-pool adjustment, then the largest originators. The
shared examples/pool_figures.py prints the figures every example has."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
COLUMNS = [("rWAFoF", "WA FoF", "%"), ("rWALS", "WA LS", "%"), ("rFoFSmallPool", "FoF conc", "%"),
           ("rFoFAdjustedTop", "FoF top", "%"), ("rLossSmallPool", "LS conc", "%"),
           ("rLossMultipleToB", "x B loss", "x")]


def shared_reader():
    """The examples' shared reader of what a run read and wrote
    (examples/lumorun_reading.py): from the folder above this one in a clone
    of the repository; run from a copy of this folder elsewhere, from the
    examples folder of the clone that LUMO names (LUMO=~/lumo python3
    pool_figures.py), or run the clone's script in the copy (python3
    "$LUMO/examples/us/pool_figures.py")."""
    clone = os.environ.get("LUMO")
    folders = [os.path.join(HERE, "..")] + ([os.path.join(clone, "examples")] if clone else [])
    if not any(os.path.isfile(os.path.join(folder, "lumorun_reading.py")) for folder in folders):
        sys.exit("pool_figures.py reads with examples/lumorun_reading.py of a Lumo clone, which is not in the "
                 "folder above this one: name the clone (LUMO=~/lumo python3 pool_figures.py) or run the clone's "
                 "script (python3 \"$LUMO/examples/us/pool_figures.py\")")
    sys.path[:0] = folders
    import lumorun_reading  # noqa: E402
    return lumorun_reading


def main():
    reading = shared_reader()
    # The Results the run filled, read as lumorun reads them; config.xml
    # beside the deal result XML gives the run mode that chose them.
    try:
        reports, _ = reading.read_run(sys.argv[1] if len(sys.argv) > 1 else "Result_USExample_Deal.xml")
    except reading.Unreadable as error:
        sys.exit(f"pool_figures.py: {error}")

    def single(code):
        return float(reports.value(code))

    def cells(code):
        return reports.cells(code)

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
