#!/usr/bin/env python3
"""Runs every bundled example deal with `-dlog true` on a small tape and
checks that its debug log holds no Warning record an analyst would have to
act on: the only ones allowed are the two the model's own loan table writes
for a column it holds twice under one name (`key already in map: <column>`,
`key is not in map: <column>`), and each such column must be one that
docs/lumorun.md names, so that the page explains every record a clean
example writes. The UK and South African examples run once more from the
binary loan cache, whose chunks register their input columns again: each
further record must be `key already in map: <input column>`, and the page
must explain those too. The US example's tape holds originators that
lstMersID lacks on purpose (5000 to 5020, "unknown" to the deal): the
records that name them are the model's own saying so, which docs/models/us.md
explains; the Spanish and UKP tapes hold postcodes their lists lack on
purpose, said by the loan readers (docs/lumorun.md).

    tests/example_debug_logs_test.py <source folder> <lumorun>

The examples' tapes come from the suite's prepared examples where there are
some, and the runs go side by side through tests/lumo_runs.py."""

import concurrent.futures
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lumo_runs  # noqa: E402

LOANS = "300"
TABLE_RECORD = re.compile(r"^key (?:already in map|is not in map): (\S+)$")
CACHED = ("uk", "zaf")
# The records an example writes on purpose, by example.
# The Spanish and UKP tapes hold postcodes their lists lack on purpose (their
# generators' profiles of an unknown postcode): the loans read the province
# 1 and the item Other, as the models define, and the runs say so; the US
# loans of an originator lstMersID lacks read the haircut of key 1 as well;
# the Brazilian tape's loans originated before the indexator's first year
# (its "before" profile) read that year's row; the German tape's post code
# 99999, which its maps lack, reads the model's default regions, and the
# Norwegian tape's postcodes its list lacks read region 14.
INTENDED = {
    "bra": re.compile(r"^the loan's loanDateOrig leads to no item of lstYearPropValueIndexator: its year is read as "
                      r"the list's first item: "),
    "us": re.compile(r"^lstMersID has no item (?:50(?:0\d|1\d|20), the loan's loanOriginatorID: |the loan's "
                     r"loanOriginatorID names: its reserves haircut \(cReservesHaircut\) is that of key 1 )"),
    "esp": re.compile(r"^lstPostcode has no item the loan's propPostCode names: its province is read as province 1: "),
    "ger": re.compile(r"^aMapZipTo(?:HPI|PPI) has no key the loan's (?:prop|borr)PostCodeGer gives: the "
                      r"(?:property|borrower) is read in "),
    "nor": re.compile(r"^lstPostcode has no item the loan's propPostCode names: its region is read as region 14: "),
    "ukp": re.compile(r"^lstPostcode has no item the loan's iProp_postcode names: its outward code reads as the item "
                      r"Other: "),
}
# How docs/lumorun.md names the records of a run from the loan cache.
CACHE_RECORD = "`key already in map: <input column>`"


def with_run_options(folder, options):
    """Writes the switches `options` (element name -> text) into the run
    options of the folder's configuration."""
    path = os.path.join(folder, "config.xml")
    with open(path, encoding="utf-8") as config:
        text = config.read()
    switches = "".join(f"<{name}>{value}</{name}>" for name, value in options.items())
    with open(path, "w", encoding="utf-8") as config:
        config.write(text.replace("<RunOptions>", "<RunOptions>" + switches, 1))


def cache_warnings_of(lumorun, folder):
    """The Warning texts of a run of the example in `folder` from the binary
    loan cache, which a run before it writes, under -dlog true; the input
    columns; or a problem."""
    with open(os.path.join(folder, "config.xml"), encoding="utf-8") as config:
        text = config.read()
    fields = re.search(r"<FieldsAndBaseValidation>(.*?)</FieldsAndBaseValidation>", text, re.S)
    columns = set(re.findall(r"<Field><Code>([^<]+)</Code>", fields.group(1) if fields else ""))
    with_run_options(folder, {"SerializeBinaryLoanData": "TRUE"})
    lumo_runs.run(lumorun, folder, ["config.xml", "log.csv"], output=os.devnull)
    with open(os.path.join(folder, "config.xml"), encoding="utf-8") as config:
        text = config.read()
    with open(os.path.join(folder, "config.xml"), "w", encoding="utf-8") as config:
        config.write(text.replace("<SerializeBinaryLoanData>TRUE</SerializeBinaryLoanData>",
                                  "<UseBinaryLoanData>TRUE</UseBinaryLoanData>", 1))
    lumo_runs.run(lumorun, folder, ["config.xml", "log.csv", "-dlog", "true"], output=os.devnull)
    with open(os.path.join(folder, "log.csv"), encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()
    if not lines or not lines[-1].endswith(",OK"):
        return None, columns, f"from the loan cache does not end OK: {lines[-1] if lines else 'no log'}"
    return [line.split(",", 4)[4] for line in lines if line.split(",", 2)[1:2] == ["Warning"]], columns, None


def warnings_of(lumorun, example, scratch):
    """The Warning texts of the example's run under -dlog true, or a
    problem if the run does not end OK."""
    folder = lumo_runs.example_folder(example, LOANS, os.path.join(scratch, os.path.basename(example)))
    lumo_runs.run(lumorun, folder, ["config.xml", "log.csv", "-dlog", "true"], output=os.devnull)
    with open(os.path.join(folder, "log.csv"), encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()
    if not lines or not lines[-1].endswith(",OK"):
        return None, f"does not end OK: {lines[-1] if lines else 'no log'}"
    # time,mode,function,line,text: the text may hold commas.
    warnings = [line.split(",", 4)[4] for line in lines if line.split(",", 2)[1:2] == ["Warning"]]
    if os.path.basename(example) not in CACHED:
        return (warnings, None), None
    return (warnings, cache_warnings_of(lumorun, folder)), None


def main():
    source, lumorun = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(os.path.join(source, "docs", "lumorun.md"), encoding="utf-8") as page:
        text = page.read()
    explained = set(re.findall(r"`(c\w+)`", text))
    cache_explained = CACHE_RECORD in text
    examples = sorted(os.path.join(source, "examples", name) for name in os.listdir(os.path.join(source, "examples"))
                      if os.path.exists(os.path.join(source, "examples", name, "config.xml"))
                      and os.path.exists(os.path.join(source, "examples", name, "generate_tape.py")))
    problems = []
    parallel = lumo_runs.parallel_runs()
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(parallel) as pool:
        runs = {example: pool.submit(warnings_of, lumorun, example, scratch) for example in examples}
        for example, future in runs.items():
            name = os.path.basename(example)
            found, failure = future.result()
            if failure:
                problems.append(f"examples/{name}: {failure}")
                continue
            warnings, cached = found
            if cached is not None:
                cache_warnings, columns, cache_failure = cached
                if cache_failure:
                    problems.append(f"examples/{name}: {cache_failure}")
                else:
                    # The records of a column held twice, as from the tape,
                    # and one for each input column the cache's chunks
                    # registered again.
                    for text in cache_warnings:
                        table = TABLE_RECORD.match(text)
                        if table and table.group(1) in explained:
                            continue
                        if not table or not text.startswith("key already in map: ") or table.group(1) not in columns:
                            problems.append(f"examples/{name}: a Warning from the loan cache: {text}")
                        elif not cache_explained:
                            problems.append(f"examples/{name}: docs/lumorun.md does not explain {CACHE_RECORD} "
                                            f"of a run from the loan cache: {text}")
                            break
            for text in warnings:
                table = TABLE_RECORD.match(text)
                if name in INTENDED and INTENDED[name].match(text):
                    continue
                if not table:
                    problems.append(f"examples/{name}: a Warning under -dlog true: {text}")
                elif table.group(1) not in explained:
                    problems.append(f"examples/{name}: docs/lumorun.md does not name the column of: {text}")
    if not examples:
        problems.append("no example deal found")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
