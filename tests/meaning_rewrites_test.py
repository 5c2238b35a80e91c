#!/usr/bin/env python3
"""Rewrites of every bundled example's configuration that keep what it means
keep what the run computes: the result files byte for byte and the deal
result XML's figures, Result by Result.

Each example is rewritten at random, from a seed of its own, in every way
at once:

- the StressScenarios in another order, written as two elements;
- the Lists and Spectra in another order, each with its items and their
  IDs, written as two Lists (the items keep their order: the German, EDW
  and US models read an item's place in its list, not only its ID);
- the field definitions, the model's assumptions and the Reports each
  written in two parts;
- some of the model's assumptions defined again alike, in a deal group
  before the deal's overrides;

then run three ways: writing both caches (the large tables' and the
loans'), reading them on three threads, and at another chunk size (the
Australian model reads its tape as one chunk, and the Spanish figures
depend on the chunk size: both keep theirs). Each is compared with the
example run as it is, byte for byte but in one respect: the pool's sums
are added chunk by chunk, so at another chunk size a figure of the deal
result XML or of a model's own files (the German amortisation profile)
may round otherwise in its last digits (1e-12 of the figure, or of 1, is
allowed there; the result files, a row a loan, stay byte for byte).
Where a way computes otherwise, each rewrite is run alone, to name the
one that does.

    tests/meaning_rewrites_test.py <source folder> <lumorun>

$LUMO_REWRITE_SEED adds a seed to the examples' own, to draw other
rewrites. The examples' tapes come from the suite's prepared examples
where there are some, and the runs go side by side through
tests/lumo_runs.py."""

import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

LOANS = "300"
# The models whose chunk size the figures depend on, by design.
KEEP_CHUNKS = {"aus", "esp"}


def split_section(tag, item, rng):
    """The element `tag` written as two, cut before a random `item` of its
    children (after the first): `item` is the start of each child
    ("<Result><Code>", which no Result argument has)."""
    def rewrite(text):
        match = re.search(f"<{tag}>(.*?)</{tag}>", text, re.S)
        if not match:
            return text
        body = match.group(1)
        starts = [m.start() for m in re.finditer(re.escape(item), body)]
        if len(starts) < 2:
            return text
        cut = rng.choice(starts[1:])
        return (text[:match.start(1)] + body[:cut] + f"</{tag}>\n<{tag}>" + body[cut:] + text[match.end(1):])
    return rewrite


def elements(body, tag):
    """The `tag` elements of a body that holds only them (and blanks)."""
    return re.findall(f"<{tag}>.*?</{tag}>", body, re.S)


def scenarios_permuted(rng):
    def rewrite(text):
        match = re.search(r"<StressScenarios>(.*?)</StressScenarios>", text, re.S)
        scenarios = elements(match.group(1), "StressScenario")
        rng.shuffle(scenarios)
        cut = rng.randrange(1, len(scenarios))
        body = ("".join(scenarios[:cut]) + "</StressScenarios><StressScenarios>" + "".join(scenarios[cut:]))
        return text[:match.start(1)] + body + text[match.end(1):]
    return rewrite


def lists_permuted(rng):
    """The Lists' entries in another order, each with its items and their
    IDs, written as two Lists."""
    def rewrite(text):
        match = re.search(r"<Lists>(.*?)</Lists>", text, re.S)
        entries = re.findall(r"<(?:List|Spectrum)>.*?</(?:List|Spectrum)>", match.group(1), re.S)
        rng.shuffle(entries)
        cut = rng.randrange(1, len(entries))
        body = "".join(entries[:cut]) + "</Lists><Lists>" + "".join(entries[cut:])
        return text[:match.start(1)] + body + text[match.end(1):]
    return rewrite


def definitions_repeated(rng):
    """Some assumptions of ModelAssumptions defined again alike in a deal
    AssumptionGroup, before the deal's overrides."""
    def rewrite(text):
        model = re.search(r"<ModelAssumptions>(.*?)</ModelAssumptions>", text, re.S).group(1)
        assumptions = re.findall(r"<Assumption>.*?</Assumption>", model, re.S)
        again = rng.sample(assumptions, max(1, len(assumptions) // 3))
        group = "<AssumptionGroup>" + "".join(again) + "</AssumptionGroup>"
        if "<DealAssumptions>" in text:
            return text.replace("<DealAssumptions>", "<DealAssumptions>" + group, 1)
        return text.replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions>" + group +
                            "</DealAssumptions>", 1)
    return rewrite


def rewrites(example, seed):
    """(name, rewrite) of the example's configuration, each drawing its
    choices afresh from the seed at every call: it rewrites alike alone or
    after the others, which touch other elements."""
    kinds = [
        ("the scenarios in another order", scenarios_permuted),
        ("the Lists in another order", lists_permuted),
        ("the field definitions in two", lambda rng: split_section("FieldsAndBaseValidation", "<Field>", rng)),
        ("the model's assumptions in two", lambda rng: split_section("AssumptionGroup", "<Assumption>", rng)),
        ("the Reports in two", lambda rng: split_section("MainResults", "<Result><Code>", rng)),
        ("assumptions defined again alike", definitions_repeated),
    ]

    def drawn(name, kind):
        return lambda text: kind(random.Random(f"{example}/{seed}/{name}"))(text)
    return [(name, drawn(name, kind)) for name, kind in kinds]


def caches(serialize, use):
    """Both caches switched: the large tables' in General, the loans' in
    RunOptions."""
    def rewrite(text):
        text = re.sub(r"<(SerializeLargeAssumptionsData|UseBinaryLargeAssumptionsData|SerializeBinaryLoanData|"
                      r"UseBinaryLoanData)>[^<]*</\1>", "", text)
        general = (f"<SerializeLargeAssumptionsData>{serialize}</SerializeLargeAssumptionsData>"
                   f"<UseBinaryLargeAssumptionsData>{use}</UseBinaryLargeAssumptionsData>")
        text = (text.replace("<General>", "<General>" + general, 1) if "<General>" in text
                else text.replace("<Country>", f"<General>{general}</General><Country>", 1))
        loans = (f"<SerializeBinaryLoanData>{serialize}</SerializeBinaryLoanData>"
                 f"<UseBinaryLoanData>{use}</UseBinaryLoanData>")
        return text.replace("<RunOptions>", "<RunOptions>" + loans, 1)
    return rewrite


def chunks(size):
    def rewrite(text):
        if "<PoolSizeThresholdGUI>" in text:
            return re.sub(r"<PoolSizeThresholdGUI>[^<]*<", f"<PoolSizeThresholdGUI>{size}<", text, count=1)
        if "<General>" in text:
            return text.replace("<General>", f"<General><PoolSizeThresholdGUI>{size}</PoolSizeThresholdGUI>", 1)
        return text.replace("<Country>", f"<General><PoolSizeThresholdGUI>{size}</PoolSizeThresholdGUI></General>"
                                         "<Country>", 1)
    return rewrite


def figures(xml):
    """The Value texts of each Result of a deal result XML, by its Code."""
    found = {}
    for result in re.findall(rb"<Result>.*?</Result>", xml, re.S):
        code = re.search(rb"<Code>(.*?)</Code>", result, re.S)
        found[code.group(1) if code else b""] = re.findall(rb"<Value>(.*?)</Value>|<Value/>", result, re.S)
    return found


def outputs(written):
    """The files a run wrote that carry figures: the CSVs whole, the deal
    result XMLs as their figures."""
    kept = {}
    for name, data in written.items():
        if name.endswith(".csv"):
            kept[name] = data
        elif name.endswith(".xml"):
            kept[name] = figures(data)
    return kept


def same_figure(a, b, rounding):
    """Two texts of a figure: alike, or, where `rounding`, numbers within
    the rounding of sums added in another order."""
    if a == b:
        return True
    if not rounding or a is None or b is None:
        return False
    try:
        x, y = float(a), float(b)
    except ValueError:
        return False
    # The sums' rounding, and what a difference of two nearly equal ones
    # (the German amortisation rates) makes of it, lies within 1e-12 of
    # the figure or of 1.
    return abs(x - y) <= 1e-12 * max(1.0, abs(x), abs(y))


def same_cells(mine, theirs, rounding):
    """Two CSV texts of pool figures, cell by cell (see same_figure)."""
    lines, others = mine.split(b"\n"), theirs.split(b"\n")
    return len(lines) == len(others) and all(
        len(a.split(b",")) == len(b.split(b",")) and
        all(same_figure(x, y, rounding) for x, y in zip(a.split(b","), b.split(b",")))
        for a, b in zip(lines, others))


def differences(got, meant, rounding=False, loan_rows=()):
    """The names of the files whose figures differ. With `rounding`, the
    figures of the pool (the deal result XML, a model's own files) may
    round otherwise; the files of `loan_rows`, a row a loan, may not."""
    differing = []
    for name in sorted(set(got) | set(meant)):
        mine, theirs = got.get(name), meant.get(name)
        if isinstance(mine, dict) and isinstance(theirs, dict):
            same = mine.keys() == theirs.keys() and all(
                len(mine[code]) == len(theirs[code]) and
                all(same_figure(a, b, rounding) for a, b in zip(mine[code], theirs[code])) for code in mine)
        elif rounding and name not in loan_rows and mine is not None and theirs is not None:
            same = same_cells(mine, theirs, rounding)
        else:
            same = mine == theirs
        if not same:
            differing.append(name)
    return differing


def result_files(source, example):
    """The per-scenario result files of the example's configuration."""
    text = open(os.path.join(source, "examples", example, "config.xml"), encoding="utf-8").read()
    return {os.path.basename(name) for name in re.findall(r"<FileNameCalculatedResult\w+>([^<]+)<", text)}


class Examples:
    def __init__(self, source, scratch):
        self.source, self.scratch, self.count = source, scratch, iter(range(1, 1 << 30))

    def folder(self, example, edit):
        target = os.path.join(self.scratch, f"{example}-{next(self.count)}")
        lumo_runs.example_folder(os.path.join(self.source, "examples", example), LOANS, target)
        path = os.path.join(target, "config.xml")
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        with open(path, "w", encoding="utf-8", newline="") as handle:
            handle.write(edit(text))
        return target


def run(lumorun, folder, threads=None):
    """The run's log and the files it wrote; at `threads` threads, started
    on its own."""
    if threads is None:
        _, _, log, written = lumo_runs.run_with_files(lumorun, folder, False)
        return log, written
    before = {name: os.path.getmtime(os.path.join(folder, name)) for name in os.listdir(folder)}
    with open(os.path.join(folder, "streams.txt"), "w") as out:
        subprocess.run([lumorun, "config.xml", "log.csv"], cwd=folder, stdout=out, stderr=subprocess.STDOUT,
                       stdin=subprocess.DEVNULL, timeout=lumo_runs.TIMEOUT, check=False,
                       env={**os.environ, "OMP_NUM_THREADS": str(threads)})
    written = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if (os.path.isfile(path) and name not in ("streams.txt", "log.csv") and
                (name not in before or os.path.getmtime(path) != before[name])):
            with open(path, "rb") as handle:
                written[name] = handle.read()
    with open(os.path.join(folder, "log.csv"), encoding="utf-8", errors="replace") as handle:
        log = handle.read().splitlines()
    return log, written


def ended_ok(log):
    """A log whose last record is OK, with its time stamp or without."""
    return bool(log) and (log[-1] == "OK" or log[-1].endswith(",OK"))


def rewritten(edits):
    def edit(text):
        for _, one in edits:
            text = one(text)
        return text
    return edit


def check(lumorun, examples, example, seed):
    """The problems of one example: what each way of running the rewritten
    configuration computes otherwise than the example as it is."""
    meant_log, meant = run(lumorun, examples.folder(example, lambda text: text))
    if not ended_ok(meant_log):
        return [f"the example does not end OK: {meant_log[-1:]}"]
    meant = outputs(meant)
    edits = rewrites(example, seed)
    everything = rewritten(edits)
    size = None if example in KEEP_CHUNKS else random.Random(f"{example}/{seed}/chunks").randrange(23, 98)
    problems = []
    # Writing the caches, then reading them in the same folder.
    folder = examples.folder(example, lambda text: caches("TRUE", "FALSE")(everything(text)))
    for what, threads in (("writing the caches", None), ("reading the caches on 3 threads", 3)):
        if threads:
            path = os.path.join(folder, "config.xml")
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            with open(path, "w", encoding="utf-8", newline="") as handle:
                handle.write(caches("FALSE", "TRUE")(text))
        log, written = run(lumorun, folder, threads)
        if not ended_ok(log):
            problems.append(f"{what}: does not end OK: {log[-1:]}")
        elif differences(outputs(written), meant):
            problems.append(f"{what}: other figures in {differences(outputs(written), meant)}")
    if size:
        log, written = run(lumorun, examples.folder(example, lambda text: chunks(size)(everything(text))))
        if not ended_ok(log):
            problems.append(f"at chunks of {size}: does not end OK: {log[-1:]}")
        else:
            differing = differences(outputs(written), meant, True, result_files(examples.source, example))
            if differing:
                problems.append(f"at chunks of {size}: other figures in {differing}")
    if problems:
        problems += blame(lumorun, examples, example, edits, meant)
    return problems


def blame(lumorun, examples, example, edits, meant):
    """Which rewrite, alone, changes what."""
    found = []
    for what, edit in edits:
        log, written = run(lumorun, examples.folder(example, edit))
        if not ended_ok(log):
            found.append(f"{what} alone does not end OK: {log[-1:]}")
        elif differences(outputs(written), meant):
            found.append(f"{what} alone changes {differences(outputs(written), meant)}")
    return found


def lumorun_examples(source):
    folder = os.path.join(source, "examples")
    found = []
    for name in sorted(os.listdir(folder)):
        config = os.path.join(folder, name, "config.xml")
        if os.path.isfile(config) and "<StressScenarios>" in open(config, encoding="utf-8").read():
            found.append(name)
    return found


def main():
    source, lumorun = sys.argv[1], os.path.abspath(sys.argv[2])
    seed = os.environ.get("LUMO_REWRITE_SEED", "")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        examples = Examples(source, scratch)
        names = lumorun_examples(source)
        with concurrent.futures.ThreadPoolExecutor(lumo_runs.parallel_runs()) as pool:
            results = [pool.submit(check, lumorun, examples, example, seed) for example in names]
            for example, result in zip(names, results):
                problems = result.result()
                if problems:
                    failures += 1
                    for problem in problems:
                        print(f"examples/{example}: {problem}")
        print(f"{len(names) - failures} of {len(names)} examples compute the same when rewritten")
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures or not names else 0


if __name__ == "__main__":
    sys.exit(main())
