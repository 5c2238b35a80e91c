#!/usr/bin/env python3
"""Prints the pool figures of a deal result XML as a table:

    pool_figures.py <deal result XML> [<run configuration>]

First the pool (loan count, balance, weighted LTVs and DTI), then one line
per rating scenario with the per-scenario figures. Cell IDX1 of a
per-scenario report is the scenario's Value; the scenario's name comes from
the list "lstStressScenarios" that the deal result XML carries (lumorun
writes there the items it read, from a list file too). Reports the
run did not fill (none of that code, or none whose report set the run mode
reads and whose Run is TRUE) are left out. A pool figure whose Result holds
a Matrix1D is read from its cell, where the run wrote it.

A scenario that the run did not select still has its cells, written as
0.0000000000 like those of a scenario without losses: its line reads "not
run". Which scenarios ran is read from the run configuration (the
"StressScenario" elements whose "Run" is TRUE, of the first "Country" that
selects one), and which Result of a code the run filled from its RunMode:
the second argument, or else config.xml beside the deal result XML. Both
files are read as lumorun reads them (examples/lumorun_reading.py). Without
a configuration every line is printed as the XML holds it, under a note
that says so, and the Results are those of the standard run mode.

A file that is missing or cannot be read ends with a one-line error and the
exit code 1."""

import os
import sys

from lumorun_reading import Unreadable, read_run

POOL = [("rWAOLTV", "WA OLTV"), ("rWACLTVIndexed", "WA indexed CLTV"), ("rWASLTV", "WA SLTV"), ("rWADTI", "WA DTI")]
SCENARIO_COLUMNS = [("rWAFoF", "WA FoF", "share"), ("rWAMVD", "WA MVD", "share"), ("rWARR", "WA RR", "share"),
                    ("rWALS", "WA LS", "share"), ("rExpectedLoss", "Exp. loss", "share"),
                    ("rExpectedLossAmount", "Exp. loss amount", "amount")]
NOT_RUN = "not run"


def number(text):
    """A value of the deal result XML; None for an empty or unfilled one."""
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: pool_figures.py <deal result XML> [<run configuration>]")
    deal = sys.argv[1]
    config_path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(deal) or ".", "config.xml")
    try:
        reports, run = read_run(deal, sys.argv[2] if len(sys.argv) == 3 else None)
    except Unreadable as error:
        sys.exit(f"pool_figures.py: {error}")
    selected = None if run is None else set(run.scenarios)
    names = reports.names

    def cells(code):
        return {index: number(text) for index, text in reports.cells(code).items()}

    def shown(value, form):
        return "" if value is None else form.format(value)

    def single(code, form):
        """A pool figure where the run wrote it (its Value, or its Matrix1D)."""
        return shown(number(reports.value(code)), form)

    pool = []
    if "rLoanCount" in reports:
        pool.append("loans " + single("rLoanCount", "{:,.0f}"))
    if "rPoolBalance" in reports:
        pool.append("balance " + single("rPoolBalance", "{:,.0f}"))
    pool += [f"{title} " + single(code, "{:.1%}") for code, title in POOL if code in reports]
    print("Pool: " + ", ".join(pool))

    columns = [(code, title, kind) for code, title, kind in SCENARIO_COLUMNS if code in reports]
    if not columns:
        return
    figures = {code: cells(code) for code, _, _ in columns}
    values = sorted(figures[columns[0][0]])

    def text(code, kind, value):
        if selected is not None and value not in selected:
            return NOT_RUN
        return shown(figures[code].get(value), "{:.2%}" if kind == "share" else "{:,.0f}")

    rows = [[names.get(value, str(value))] + [text(code, kind, value) for code, _, kind in columns]
            for value in values]
    # Every column as wide as its widest text, two blanks apart, so that a
    # figure never runs into the next one.
    header = ["Scenario"] + [title for _, title, _ in columns]
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    widths = [max(widths[0], 8) + 1] + [max(w, 10) + 2 for w in widths[1:]]
    if selected is None:
        print(f"(no run configuration {config_path}: a scenario the run did not select reads 0.00 %)")
    for row in [header] + rows:
        print(f"{row[0]:<{widths[0]}}" + "".join(f"{cell:>{w}}" for cell, w in zip(row[1:], widths[1:])))


if __name__ == "__main__":
    main()
