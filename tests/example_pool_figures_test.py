#!/usr/bin/env python3
"""Runs every bundled Lumorun example on a small generated tape and checks
the pool figures of its deal result XML: every example reports the figures of
examples/config_xml.py `pool_reports` under the same names and in the same
units, and examples/pool_figures.py prints them in aligned columns.

    tests/example_pool_figures_test.py <source folder> <lumorun> [<example>...]

The units are checked by how the figures hang together, whatever the tape:
the loan count is the tape's lines, shares lie between 0 and 1, the expected
loss is the frequency times the loss severity, and its amount the expected
loss times the pool balance. Then pool_figures.py on a run that leaves a
scenario out (its line reads "not run", not the zeros the XML holds) and on
files it cannot read (one line on standard error, no traceback); each
script (the shared one and the Australian and US examples' own) on runs of
configurations with slips that lumorun reads as meant (it prints what it
prints without the slip); and an example's own script in a copy of its
folder, which reads with the clone's shared reader (examples/
lumorun_reading.py) that LUMO names. The
examples' tapes come from the suite's prepared examples where there are
some, and the runs go side by side through tests/lumo_runs.py."""

import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

EXAMPLES = ["uk", "irl", "ned", "ger", "aus", "edw", "us", "ukp", "ita", "esp", "por", "bel", "zaf", "fra", "nor",
            "bra", "ltm"]
LOANS = 300
POOL = ["rLoanCount", "rPoolBalance", "rWAOLTV", "rWACLTVIndexed", "rWADTI"]
PER_SCENARIO = ["rWAFoF", "rWAMVD", "rWARR", "rWALS", "rExpectedLoss", "rExpectedLossAmount"]
# The US deal reports only these of them; its "rLoanCount" counts the loans
# its loan checks include, and it has no indexed LTV, DTI, market value
# decline or recovery rate (docs/results.md, "The standard pool figures").
REPORTED = {"us": ["rPoolBalance", "rWAOLTV", "rWAFoF", "rWALS", "rExpectedLoss", "rExpectedLossAmount"]}


def run_lumorun(lumorun, folder):
    """Runs lumorun on config.xml in `folder` (tests/lumo_runs.py); a run
    that fails raises, with what it printed."""
    code = lumo_runs.run(lumorun, folder, ["config.xml", "log.csv"])
    if code != 0:
        with open(os.path.join(folder, "stdout.txt"), encoding="utf-8", errors="replace") as f:
            raise AssertionError(f"lumorun in {folder} exited with {code}:\n{f.read()[-2000:]}")


def run_example(source, lumorun, name, folder):
    """Runs the example on a tape of LOANS loans; returns the deal result XML
    and the scenario values that ran."""
    lumo_runs.example_folder(os.path.join(source, "examples", name), LOANS, folder)
    run_lumorun(lumorun, folder)
    with open(os.path.join(folder, "log.csv"), encoding="utf-8") as f:
        last = f.read().splitlines()[-1]
    if not last.endswith(",OK"):
        raise AssertionError(f"the run did not end OK: {last}")
    config = ET.parse(os.path.join(folder, "config.xml")).getroot()
    deal = os.path.join(folder, config.findtext(".//ResultDealFile"))
    values = [int(s.findtext("Value")) for s in config.iter("StressScenario") if s.findtext("Run") == "TRUE"]
    return deal, values


def figures(deal):
    """The standard reports: code -> a number, or a dict of cell index ->
    number."""
    out = {}
    for report in ET.parse(deal).getroot().iter("Result"):
        if report.findtext("Code") not in POOL + PER_SCENARIO:
            continue
        matrix = report.find("Matrix1D")
        if matrix is None:
            out[report.findtext("Code")] = float(report.findtext("Value"))
        else:
            out[report.findtext("Code")] = {int(c.findtext("IDX1")): float(c.findtext("Value"))
                                           for c in matrix.iter("Cell")}
    return out


def check_figures(name, found, values, problems):
    expected = REPORTED.get(name, POOL + PER_SCENARIO)
    missing = [code for code in expected if code not in found]
    if missing:
        problems.append(f"{name}: no {', '.join(missing)}")
        return
    if "rLoanCount" in expected and found["rLoanCount"] != LOANS:
        problems.append(f"{name}: rLoanCount {found['rLoanCount']}, not the tape's {LOANS} loans")
    balance = found["rPoolBalance"]
    for code in ("rWAOLTV", "rWACLTVIndexed", "rWADTI"):
        if code in found and not 0 < found[code] < 5:
            problems.append(f"{name}: {code} {found[code]} is no ratio")
    for code in PER_SCENARIO:
        if code in found and (not isinstance(found[code], dict) or set(found[code]) != set(values)):
            problems.append(f"{name}: {code} has not one cell per scenario value {values}")
            return
    for v in values:
        share = {code: found[code][v] for code in PER_SCENARIO if code in found}
        for code in ("rWAFoF", "rWAMVD", "rWALS", "rExpectedLoss"):
            if code in share and not 0 <= share[code] <= 1:
                problems.append(f"{name}: {code}[{v}] = {share[code]} is no share")
        if not math.isclose(share["rExpectedLoss"], share["rWAFoF"] * share["rWALS"], rel_tol=1e-6, abs_tol=1e-12):
            problems.append(f"{name}: rExpectedLoss[{v}] {share['rExpectedLoss']} is not rWAFoF x rWALS")
        if not math.isclose(share["rExpectedLossAmount"], share["rExpectedLoss"] * balance, rel_tol=1e-6):
            problems.append(f"{name}: rExpectedLossAmount[{v}] {share['rExpectedLossAmount']} is not "
                            f"rExpectedLoss x rPoolBalance")


def check_columns(name, printed, problems):
    """Every figure of the scenario table ends where its column's title ends,
    with blanks before the next one."""
    lines = printed.splitlines()
    at = next((i for i, line in enumerate(lines) if line.startswith("Scenario")), None)
    if at is None:
        problems.append(f"{name}: pool_figures.py printed no scenario table:\n{printed}")
        return
    header = lines[at]
    ends = [m.end() for m in re.finditer(r"\S+(?: \S+)*", header)][1:]
    for line in lines[at + 1:]:
        for end in ends:
            if line[end - 1:end] == " " or line[end:end + 2].strip():
                problems.append(f"{name}: a figure runs across its column:\n{header}\n{line}")
                return


def run_pool_figures(source, *arguments):
    return lumo_runs.run_script(os.path.join(source, "examples", "pool_figures.py"), arguments, os.getcwd(), text=True)


def scenario_lines(printed):
    """Scenario name -> the figures of its line."""
    lines = printed.splitlines()
    at = next((i for i, line in enumerate(lines) if line.startswith("Scenario")), len(lines))
    return {line.split()[0]: line.split(None, 1)[1] for line in lines[at + 1:] if line.strip()}


def check_switched_off(source, lumorun, scratch, problems):
    """The UK example with AA (value 2) switched off: the deal result XML
    keeps AA's cells, written as zeros like a scenario without losses;
    pool_figures.py reads "not run" in each of AA's figures, whether it
    finds config.xml beside the deal result XML or is given the
    configuration, and prints the other scenarios' figures."""
    folder = os.path.join(scratch, "uk-aa-off")
    lumo_runs.example_folder(os.path.join(source, "examples", "uk"), LOANS, folder)
    config_path = os.path.join(folder, "config.xml")
    with open(config_path, encoding="utf-8") as f:
        config = f.read()
    selected = "<Code>AA</Code><Value>2</Value><Run>TRUE</Run>"
    if config.count(selected) != 1:
        problems.append("uk: config.xml does not select AA as value 2 once; the test needs it")
        return
    with open(config_path, "w", encoding="utf-8") as f:
        f.write(config.replace(selected, "<Code>AA</Code><Value>2</Value><Run>FALSE</Run>"))
    run_lumorun(lumorun, folder)
    deal = os.path.join(folder, "Result_UKExample_Deal.xml")
    if figures(deal)["rWAFoF"].get(2) != 0.0:
        problems.append("uk without AA: the deal result XML no longer writes AA's cell as 0; the test's premise")
    elsewhere = os.path.join(scratch, "deal-alone")
    os.makedirs(elsewhere)
    alone = shutil.copy(deal, elsewhere)
    for arguments in ([deal], [alone, config_path]):
        printed = run_pool_figures(source, *arguments).stdout
        lines = scenario_lines(printed)
        if lines.get("AA", "").split() != ["not", "run"] * 6:
            problems.append(f"pool_figures.py {' '.join(arguments)}: AA does not read 'not run' in every "
                            f"figure:\n{printed}")
        if any("not run" in lines.get(name, "not run") for name in ("AAA", "A", "BBB", "BB", "B", "EXP")):
            problems.append(f"pool_figures.py {' '.join(arguments)}: a scenario that ran reads 'not run':\n{printed}")
        check_columns("uk without AA", printed, problems)
    # Without a configuration the zeros are all there is: printed as the
    # XML holds them, under a note.
    printed = run_pool_figures(source, alone).stdout
    if "(no run configuration" not in printed or "not run" in printed:
        problems.append(f"pool_figures.py without a configuration: no note, or 'not run' it cannot know:\n{printed}")


def result_line(config, code):
    """The line of the Result of `code` (each stands on a line of its own)."""
    found = re.search(r"^[ \t]*<Result><Code>" + re.escape(code) + r"</Code>.*$", config, re.M)
    if found is None:
        raise AssertionError(f"no Result {code} on a line of its own")
    return found


def unfilled_copy(config, code):
    """A copy of the Result of `code`, its Values emptied, in a report set the
    standard run mode does not fill, after the others."""
    copy = re.sub(r"<Value>[^<]*</Value>", "<Value/>", result_line(config, code).group(0).strip())
    return config.replace("</Reports>", f"<BaseRunLumoInvestorResults>{copy}</BaseRunLumoInvestorResults></Reports>",
                          1)


def matrix_in_two(config, code):
    """The Result of `code` with its Matrix1D written in two parts, the
    second from its fourth cell."""
    line = result_line(config, code)
    parts = line.group(0).split("</Cell>")
    split = "</Cell>".join(parts[:3]) + "</Cell></Matrix1D><Matrix1D>" + "</Cell>".join(parts[3:])
    return config[:line.start()] + split + config[line.end():]


def code_with_blanks(config, code):
    """The Result of `code` with its Code on a line of its own."""
    line = result_line(config, code)
    spaced = line.group(0).replace(f"<Code>{code}</Code>", f"<Code>\n  {code}\n</Code>", 1)
    return config[:line.start()] + spaced + config[line.end():]


def value_twice(config, code):
    """The Result of `code` with a Value 0 before its own."""
    line = result_line(config, code)
    twice = re.sub(r"<Value(/>|>)", r"<Value>0</Value><Value\1", line.group(0), count=1)
    return config[:line.start()] + twice + config[line.end():]


def scenario_run(run):
    """AA (value 2) with its Run written as `run`."""
    def edit(config):
        selected = "<Code>AA</Code><Value>2</Value><Run>TRUE</Run>"
        if config.count(selected) != 1:
            raise AssertionError("config.xml does not select AA as value 2 once")
        return config.replace(selected, f"<Code>AA</Code><Value>2</Value>{run}")
    return edit


# Configurations that lumorun reads as meant, each printed by the example's
# script as the configuration without the slip: the example, the script
# (the shared one, or the example's own), what the slip is and the edit.
SLIPS = [
    ("uk", "pool_figures.py", "AA's Run TRUE on a line of its own", scenario_run("<Run>\n  TRUE\n</Run>")),
    ("uk", "pool_figures.py", "AA's Run written twice, the last TRUE", scenario_run("<Run>FALSE</Run><Run>TRUE</Run>")),
    ("uk", "pool_figures.py", "AA's Run holding TRUE in an element", scenario_run("<Run><Value>TRUE</Value></Run>")),
    ("uk", "pool_figures.py", "an unfilled copy of rWAFoF in a report set the run mode does not fill",
     lambda config: unfilled_copy(config, "rWAFoF")),
    ("uk", "pool_figures.py", "rWAFoF's Matrix1D in two parts", lambda config: matrix_in_two(config, "rWAFoF")),
    ("uk", "pool_figures.py", "rWAFoF's Code on a line of its own", lambda config: code_with_blanks(config, "rWAFoF")),
    ("uk", "pool_figures.py", "rPoolBalance's Value written twice, the run fills the last",
     lambda config: value_twice(config, "rPoolBalance")),
    ("aus", "aus/pool_figures.py", "AA's Run TRUE on a line of its own", scenario_run("<Run>\n  TRUE\n</Run>")),
    ("aus", "aus/pool_figures.py", "an unfilled copy of rAUSWAFF in a report set the run mode does not fill",
     lambda config: unfilled_copy(config, "rAUSWAFF")),
    ("aus", "aus/pool_figures.py", "rAUSWACE_Complete's Matrix1D in two parts",
     lambda config: matrix_in_two(config, "rAUSWACE_Complete")),
    ("us", "us/pool_figures.py", "AA's Run TRUE on a line of its own", scenario_run("<Run>\n  TRUE\n</Run>")),
    ("us", "us/pool_figures.py", "an unfilled copy of rWAFoF in a report set the run mode does not fill",
     lambda config: unfilled_copy(config, "rWAFoF")),
    ("us", "us/pool_figures.py", "rTopOriginatorBalance's Code on a line of its own",
     lambda config: code_with_blanks(config, "rTopOriginatorBalance")),
]


def run_script(source, script, deal):
    return lumo_runs.run_script(os.path.join(source, "examples", script), [deal], os.getcwd(), text=True)


def check_slips(source, lumorun, scratch, deals, names, problems):
    """Each script prints for a configuration with a slip that lumorun reads
    as meant what it prints for the example without it: lumorun computed the
    same figures. `deals`: the deal result XML of each example run."""
    slips = [slip for slip in SLIPS if slip[0] in names]

    def run_slip(numbered):
        number, (example, _, what, edit) = numbered
        folder = os.path.join(scratch, f"slip-{number}-{example}")
        lumo_runs.example_folder(os.path.join(source, "examples", example), LOANS, folder)
        config_path = os.path.join(folder, "config.xml")
        with open(config_path, encoding="utf-8") as f:
            config = f.read()
        edited = edit(config)
        if edited == config:
            raise AssertionError(f"{example}: the slip '{what}' changed nothing in config.xml")
        with open(config_path, "w", encoding="utf-8") as f:
            f.write(edited)
        run_lumorun(lumorun, folder)
        return os.path.join(folder, ET.parse(config_path).getroot().findtext(".//ResultDealFile"))

    with concurrent.futures.ThreadPoolExecutor(lumo_runs.parallel_runs()) as pool:
        slipped = list(pool.map(run_slip, enumerate(slips)))
    for (example, script, what, _), deal in zip(slips, slipped):
        expected = run_script(source, script, deals[example])
        printed = run_script(source, script, deal)
        if printed.returncode != 0 or printed.stdout != expected.stdout:
            problems.append(f"{script} with {what}: printed\n{printed.stdout}{printed.stderr}\nnot, as without "
                            f"the slip,\n{expected.stdout}")


def check_copied_script(source, scratch, deals, problems):
    """An example's own script in a copy of its folder reads with the
    clone's shared reader: named by LUMO, else one line that says so."""
    folder = os.path.join(scratch, "aus-copy")
    shutil.copytree(os.path.join(source, "examples", "aus"), folder)
    script = os.path.join(folder, "pool_figures.py")
    alone = subprocess.run([sys.executable, script, deals["aus"]], capture_output=True, text=True,
                           env={k: v for k, v in os.environ.items() if k != "LUMO"})
    if alone.returncode != 1 or len(alone.stderr.splitlines()) != 1 or "LUMO=" not in alone.stderr:
        problems.append(f"aus/pool_figures.py copied, without LUMO: exit {alone.returncode}:\n{alone.stderr}")
    named = subprocess.run([sys.executable, script, deals["aus"]], capture_output=True, text=True,
                           env={**os.environ, "LUMO": source})
    if named.returncode != 0 or named.stdout != run_script(source, "aus/pool_figures.py", deals["aus"]).stdout:
        problems.append(f"aus/pool_figures.py copied, with LUMO: exit {named.returncode}:\n{named.stderr}")


def check_unreadable(source, scratch, problems):
    """A missing or unreadable file ends with one line on standard error
    naming it, exit code 1, no traceback."""
    not_xml = os.path.join(scratch, "log.csv")
    with open(not_xml, "w", encoding="utf-8") as f:
        f.write("2026-12-14 10:00:00,OK")
    deal = os.path.join(scratch, "uk", "Result_UKExample_Deal.xml")
    for arguments, named in (([os.path.join(scratch, "missing.xml")], "missing.xml"), ([not_xml], not_xml),
                             ([scratch], scratch), ([deal, os.path.join(scratch, "nothere.xml")], "nothere.xml")):
        run = run_pool_figures(source, *arguments)
        lines = run.stderr.splitlines()
        if run.returncode != 1 or len(lines) != 1 or named not in lines[0] or "Traceback" in run.stderr:
            problems.append(f"pool_figures.py {' '.join(arguments)}: exit {run.returncode}, standard error:\n"
                            f"{run.stderr}")


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: example_pool_figures_test.py <source folder> <lumorun> [<example>...]")
    source, lumorun = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    names = sys.argv[3:] or EXAMPLES
    with tempfile.TemporaryDirectory() as scratch:
        # The examples run side by side; their checks follow in order.
        with concurrent.futures.ThreadPoolExecutor(lumo_runs.parallel_runs()) as pool:
            ran = list(pool.map(lambda name: run_example(source, lumorun, name, os.path.join(scratch, name)), names))
        for name, (deal, values) in zip(names, ran):
            check_figures(name, figures(deal), values, problems)
            printed = lumo_runs.run_script(os.path.join(source, "examples", "pool_figures.py"), [deal], os.getcwd(),
                                           text=True)
            if printed.returncode != 0:
                raise subprocess.CalledProcessError(printed.returncode, printed.args, printed.stdout, printed.stderr)
            printed = printed.stdout
            check_columns(name, printed, problems)
        deals = {name: deal for name, (deal, _) in zip(names, ran)}
        check_slips(source, lumorun, scratch, deals, names, problems)
        if "aus" in names:
            check_copied_script(source, scratch, deals, problems)
        if not sys.argv[3:] or "uk" in sys.argv[3:]:
            check_switched_off(source, lumorun, scratch, problems)
            check_unreadable(source, scratch, problems)
    for problem in problems:
        print(problem)
    print("every example reports the pool figures under the same names and units" if not problems else
          f"{len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
