#!/usr/bin/env bash
# Times a whole lumorun run of the bundled US example (every scenario its
# configuration runs) on a generated tape of LOANS loans against the reading
# baseline, which only reads the same tape and splits every line into fields.
# Each is run ROUNDS times, taking turns; the script prints every run, the
# best and the spread, the peak memory of lumorun and the ratio of the best
# times.
#   bench/us_run_bench.sh [loans] [rounds] [scratch folder]
# Settings from the environment: LUMORUN (default build/engine/lumorun),
# BASELINE (default build/bench/tape_read_baseline), OMP_NUM_THREADS (the
# threads of the run; unset means every core), KEEP=1 keeps the scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-1000000}
rounds=${2:-3}
lumorun=$(realpath "${LUMORUN:-build/engine/lumorun}")
baseline=$(realpath "${BASELINE:-build/bench/tape_read_baseline}")
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/us_run_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

cp -r examples/us/config.xml examples/us/tables "$work/"
cd "$work"
tape=$(sed -n 's:.*<FileNameInput>\([^<]*\)</FileNameInput>.*:\1:p' config.xml | head -1)
python3 "$root/examples/us/generate_tape.py" "$loans" "$tape"
scenarios=$(python3 -c '
import sys, xml.etree.ElementTree as et
listed = et.parse(sys.argv[1]).getroot().iter("StressScenario")
codes = [(s.findtext("Code"), s.findtext("Run")) for s in listed]
print("%d of %d listed (%s)" % (sum(r == "TRUE" for _, r in codes), len(codes), " ".join(c for c, r in codes if r == "TRUE")))' config.xml)
echo "tape: $tape, $(wc -l < "$tape") lines, $(du -m "$tape" | cut -f1) MB; scenarios run: $scenarios;" \
    "threads: ${OMP_NUM_THREADS:-$(nproc)}; machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

# "<wall seconds> <peak resident KiB>" of one command: GNU time when
# present, else Python's clock and getrusage of the finished child.
measure() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" > "$work/stdout.txt" 2> "$work/stderr.txt"
        cat "$work/time.txt"
    else
        python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
with open(sys.argv[1], "w") as out, open(sys.argv[2], "w") as err:
    code = subprocess.call(sys.argv[3:], stdout=out, stderr=err)
print("%.2f %d" % (time.monotonic() - start, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(code)' "$work/stdout.txt" "$work/stderr.txt" "$@"
    fi
}

run_lumorun() {
    rm -f Result_* log.csv
    measure "$lumorun" config.xml log.csv
    if ! tail -1 log.csv | grep -q ',OK'; then
        echo "lumorun did not end OK:" >&2
        tail -3 log.csv >&2
        exit 1
    fi
}

measure "$baseline" "$tape" > /dev/null  # warms the file cache
cat "$work/stdout.txt"
runs=""; bases=""
for ((round = 1; round <= rounds; round++)); do
    r=$(run_lumorun); b=$(measure "$baseline" "$tape")
    echo "round $round: lumorun ${r% *} s, ${r#* } KiB peak; baseline ${b% *} s"
    runs="$runs$r\n"; bases="$bases$b\n"
done
echo "result files: $(ls Result_*.csv 2>/dev/null | wc -l), rows in the first: $(wc -l < "$(ls Result_*.csv | head -1)")"

stats() { printf "$1" | sort -g -k1 | awk 'NR == 1 { b = $1 } { w = $1; if ($2 > m) m = $2 } END { print b, w, m }'; }
read -r rbest rworst rpeak <<< "$(stats "$runs")"
read -r bbest bworst _ <<< "$(stats "$bases")"
echo "lumorun:  best ${rbest} s, worst ${rworst} s over ${rounds} runs; peak memory $((rpeak / 1024)) MiB"
echo "baseline: best ${bbest} s, worst ${bworst} s"
awk -v r="$rbest" -v b="$bbest" 'BEGIN { printf "ratio lumorun / baseline: %.1f (target under 10)\n", r / b }'
