#!/usr/bin/env bash
# Times whole lumorun runs of the bundled Australian example (six rating
# scenarios, one chunk) on a generated tape of LOANS loans at one and at
# eight threads, against the reading baseline, which only reads the same
# tape and splits every line into fields. Each is run ROUNDS times, taking
# turns; the script prints every run, the best and the worst, the peak
# memory of lumorun and the ratios of the best times.
#   bench/aus_run_bench.sh [loans] [rounds] [scratch folder]
# Settings from the environment: LUMORUN (default build/engine/lumorun),
# BASELINE (default build/bench/tape_read_baseline), KEEP=1 keeps the scratch
# folder. The Australian model reads at most 300000 loans in one file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-300000}
rounds=${2:-3}
lumorun=$(realpath "${LUMORUN:-build/engine/lumorun}")
baseline=$(realpath "${BASELINE:-build/bench/tape_read_baseline}")
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/aus_run_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

cp examples/aus/config.xml examples/aus/index_house.csv examples/aus/index_unit.csv "$work/"
cd "$work"
tape=Pool_AustraliaExample.csv
python3 "$root/examples/aus/generate_tape.py" "$loans" "$tape"
echo "tape: $tape, $(wc -l < "$tape") lines, $(du -m "$tape" | cut -f1) MB; scenarios: AAA AA A BBB BB B;" \
    "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"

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
    measure env OMP_NUM_THREADS="$1" "$lumorun" config.xml log.csv
    if ! tail -1 log.csv | grep -q ',OK'; then
        echo "lumorun did not end OK:" >&2
        tail -3 log.csv >&2
        exit 1
    fi
}

measure "$baseline" "$tape" > /dev/null  # warms the file cache
cat "$work/stdout.txt"
one=""; eight=""; bases=""
for ((round = 1; round <= rounds; round++)); do
    r1=$(run_lumorun 1); r8=$(run_lumorun 8); b=$(measure "$baseline" "$tape")
    echo "round $round: lumorun 1 thread ${r1% *} s, 8 threads ${r8% *} s (${r8#* } KiB peak); baseline ${b% *} s"
    one="$one$r1\n"; eight="$eight$r8\n"; bases="$bases$b\n"
done
echo "result files: $(ls Result_*.csv | wc -l), rows in the first: $(wc -l < "$(ls Result_*.csv | head -1)")"

stats() { printf "$1" | sort -g -k1 | awk 'NR == 1 { b = $1 } { w = $1; if ($2 > m) m = $2 } END { print b, w, m }'; }
read -r best1 worst1 peak1 <<< "$(stats "$one")"
read -r best8 worst8 peak8 <<< "$(stats "$eight")"
read -r bbest bworst _ <<< "$(stats "$bases")"
echo "lumorun, 1 thread:  best ${best1} s, worst ${worst1} s over ${rounds} runs; peak memory $((peak1 / 1024)) MiB"
echo "lumorun, 8 threads: best ${best8} s, worst ${worst8} s; peak memory $((peak8 / 1024)) MiB"
echo "baseline: best ${bbest} s, worst ${bworst} s"
awk -v a="$best1" -v b="$best8" -v c="$bbest" \
    'BEGIN { printf "ratios: 1 thread / baseline %.1f, 8 threads / baseline %.1f, 1 / 8 threads %.2f\n", a / c, b / c, a / b }'
