#!/usr/bin/env bash
# Times a whole lumorun run of the bundled UK example (every scenario its
# configuration runs) on a generated tape of LOANS loans against the reading
# baseline, which only reads the same tape and splits every line into fields.
# Each is run ROUNDS times, taking turns; the script prints every run with the
# load average of the machine, the best and the spread, the peak memory of
# lumorun and the ratio of the best times.
#   bench/uk_run_bench.sh [loans] [rounds] [scratch folder]
# Settings from the environment: LUMORUN (default build/engine/lumorun),
# BASELINE (default build/bench/tape_read_baseline), THREADS (thread counts
# to run lumorun with, in turn, for example THREADS="1 8": then the script
# also prints the speed-up of the largest count over the smallest; unset
# means OMP_NUM_THREADS, or every core), KEEP=1 keeps the scratch folder.
# OMP_WAIT_POLICY and GOMP_SPINCOUNT reach the OpenMP runtime as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-1000000}
rounds=${2:-3}
lumorun=$(realpath "${LUMORUN:-build/engine/lumorun}")
baseline=$(realpath "${BASELINE:-build/bench/tape_read_baseline}")
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/uk_run_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

cp examples/uk/config.xml "$work/"
cd "$work"
tape=$(sed -n 's:.*<FileNameInput>\([^<]*\)</FileNameInput>.*:\1:p' config.xml | head -1)
python3 "$root/examples/uk/generate_tape.py" "$loans" "$tape"
scenarios=$(python3 -c '
import sys, xml.etree.ElementTree as et
listed = et.parse(sys.argv[1]).getroot().iter("StressScenario")
codes = [(s.findtext("Code"), s.findtext("Run")) for s in listed]
print("%d of %d listed (%s)" % (sum(r == "TRUE" for _, r in codes), len(codes), " ".join(c for c, r in codes if r == "TRUE")))' config.xml)
threads=${THREADS:-${OMP_NUM_THREADS:-$(nproc)}}
echo "tape: $tape, $(wc -l < "$tape") lines, $(du -m "$tape" | cut -f1) MB; scenarios run: $scenarios;" \
    "threads: $threads; machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //');" \
    "OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-unset} GOMP_SPINCOUNT=${GOMP_SPINCOUNT:-unset}"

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
    OMP_NUM_THREADS=$1 measure "$lumorun" config.xml log.csv
    if ! tail -1 log.csv | grep -q ',OK'; then
        echo "lumorun did not end OK:" >&2
        tail -3 log.csv >&2
        exit 1
    fi
}

load() { cut -d' ' -f1 /proc/loadavg; }

measure "$baseline" "$tape" > /dev/null  # warms the file cache
cat "$work/stdout.txt"
declare -A runs
bases=""
for ((round = 1; round <= rounds; round++)); do
    line="round $round:"
    for t in $threads; do
        before=$(load)
        r=$(run_lumorun "$t")
        line="$line lumorun $t threads ${r% *} s, ${r#* } KiB peak (load $before);"
        runs[$t]="${runs[$t]:-}$r\n"
    done
    b=$(measure "$baseline" "$tape")
    echo "$line baseline ${b% *} s (load $(load))"
    bases="$bases$b\n"
done
echo "result files: $(ls Result_*.csv 2>/dev/null | wc -l), rows in the first: $(wc -l < "$(ls Result_*.csv | head -1)")"

stats() { printf "$1" | sort -g -k1 | awk 'NR == 1 { b = $1 } { w = $1; if ($2 > m) m = $2 } END { print b, w, m }'; }
read -r bbest bworst _ <<< "$(stats "$bases")"
echo "baseline: best ${bbest} s, worst ${bworst} s"
first=""; last=""
for t in $threads; do
    read -r rbest rworst rpeak <<< "$(stats "${runs[$t]}")"
    echo "lumorun $t threads: best ${rbest} s, worst ${rworst} s over ${rounds} runs; peak memory $((rpeak / 1024)) MiB"
    awk -v r="$rbest" -v b="$bbest" -v t="$t" \
        'BEGIN { printf "ratio lumorun %d threads / baseline: %.1f (target at most 6 at 8 threads)\n", t, r / b }'
    [[ -z "$first" ]] && first="$t $rbest"
    last="$t $rbest"
done
if [[ "${first% *}" != "${last% *}" ]]; then
    awk -v a="$first" -v z="$last" 'BEGIN { split(a, x, " "); split(z, y, " ");
        printf "speed-up %d threads over %d: %.1f (target at least 5 for 8 over 1)\n", y[1], x[1], x[2] / y[2] }'
fi
