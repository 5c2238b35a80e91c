#!/usr/bin/env bash
# Times whole lumorun runs of the bundled Lumorun examples, each on a tape of
# LOANS loans its own generator writes: the reading baseline (which only
# reads the tape and splits every line into fields), then lumorun at one and
# at eight threads, every scenario the example's configuration runs, and at
# eight threads once more with its flushes to disk turned off (the library
# build/bench/liblumo_no_flush.so preloaded): the difference is what the
# commit's flushes cost (every output's data before it takes its name, the
# folders after). Prints one markdown table, an example a line, with the
# machine, its load before and after and the date:
#
#   | example | reading | 8 threads | 1 thread | 8 threads / reading | 8 vs 1 | peak memory | KB a loan | flushes |
#
# Times are wall-clock seconds, the best of the rounds; peak memory is the
# largest resident size of the 8-thread runs (GNU time, or Python's
# getrusage where /usr/bin/time is missing), and "KB a loan" that peak over
# the loans (the program's own few tens of MB included, so small tapes show
# large figures). Every lumorun run must end with an OK record, else the
# script stops naming the example.
#
#   bench/models_run_bench.sh [loans] [examples...]
#
# loans: default 300000; examples: default uk irl ned ger aus edw us. The
# Australian model reads at most 300000 loans in one file, so aus is left out
# above that. Settings from the environment: ROUNDS (runs of each, taking
# turns; default 1), LUMORUN (default build/engine/lumorun), BASELINE
# (default build/bench/tape_read_baseline), NO_FLUSH (default
# build/bench/liblumo_no_flush.so), SCRATCH (the folder of the tapes
# and results; default $TMPDIR or /tmp), KEEP=1 keeps it. OMP_WAIT_POLICY and
# GOMP_SPINCOUNT reach the OpenMP runtime as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-300000}
shift || true
examples=("$@")
if [ ${#examples[@]} -eq 0 ]; then examples=(uk irl ned ger aus edw us); fi
rounds=${ROUNDS:-1}
lumorun=$(realpath "${LUMORUN:-build/engine/lumorun}")
baseline=$(realpath "${BASELINE:-build/bench/tape_read_baseline}")
no_flush=$(realpath "${NO_FLUSH:-build/bench/liblumo_no_flush.so}")
work=$(mktemp -d "${SCRATCH:-${TMPDIR:-/tmp}}/models_run_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

# "<wall seconds> <peak resident KiB>" of one command run in the current
# folder: GNU time when present, else Python's clock and getrusage of the
# finished child.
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

# One lumorun run at the given threads (and with the settings of `env`
# after them); stops the script unless its log ends OK.
run_lumorun() {
    local example=$1 threads=$2
    shift 2
    rm -f Result_* log.csv
    if ! measure env OMP_NUM_THREADS="$threads" "$@" "$lumorun" config.xml log.csv; then
        echo "$example: lumorun at $threads threads failed:" >&2
        tail -n 5 "$work/stderr.txt" >&2
        exit 1
    fi
    if ! tail -n 1 log.csv | grep -q ',OK$'; then
        echo "$example: lumorun at $threads threads did not end OK:" >&2
        tail -n 3 log.csv >&2
        exit 1
    fi
}

load() { cut -d' ' -f1-3 /proc/loadavg | sed 's/ /, /g'; }

# The smallest first field and the largest second field of "<s> <KiB>" lines.
best() { sort -g -k1 | awk 'NR == 1 { b = $1 } { if ($2 > m) m = $2 } END { print b, m }'; }

started=$(date '+%Y-%m-%d %H:%M')
load_before=$(load)
rows=()
for example in "${examples[@]}"; do
    if [ ! -f "examples/$example/generate_tape.py" ] || [ ! -f "examples/$example/config.xml" ]; then
        echo "no Lumorun example examples/$example" >&2
        exit 2
    fi
    if [ "$example" = aus ] && [ "$loans" -gt 300000 ]; then
        rows+=("| aus | left out: one Australian file holds at most 300,000 loans | | | | | | | |")
        continue
    fi
    dir="$work/$example"
    mkdir -p "$dir"
    cp -r "examples/$example/." "$dir/"
    cd "$dir"
    tape=$(sed -n 's:.*<FileNameInput>\([^<]*\)</FileNameInput>.*:\1:p' config.xml | head -n 1)
    echo "$example: writing a tape of $loans loans ($(date '+%H:%M:%S'), load $(load))" >&2
    python3 generate_tape.py "$loans" "$tape" > /dev/null
    measure "$baseline" "$tape" > /dev/null  # warms the file cache
    reading=""; one=""; eight=""; unflushed=""
    for ((round = 1; round <= rounds; round++)); do
        reading+="$(measure "$baseline" "$tape")"$'\n'
        one+="$(run_lumorun "$example" 1)"$'\n'
        eight+="$(run_lumorun "$example" 8)"$'\n'
        # The file cache holds nothing of the run before: what the flushes
        # wrote out, the run without them leaves for the system to write.
        sync
        unflushed+="$(run_lumorun "$example" 8 LD_PRELOAD="$no_flush")"$'\n'
        sync
        echo "$example: round $round done (load $(load))" >&2
    done
    read -r read_s _ <<< "$(printf '%s' "$reading" | best)"
    read -r one_s _ <<< "$(printf '%s' "$one" | best)"
    read -r eight_s peak <<< "$(printf '%s' "$eight" | best)"
    read -r unflushed_s _ <<< "$(printf '%s' "$unflushed" | best)"
    rows+=("$(awk -v e="$example" -v r="$read_s" -v o="$one_s" -v g="$eight_s" -v p="$peak" -v n="$loans" \
        -v u="$unflushed_s" 'BEGIN {
        printf "| %s | %.2f s | %.2f s | %.2f s | %.1f | %.2f | %d MiB | %.2f | %.2f s |", e, r, g, o,
            g / (r > 0 ? r : 0.005), o / g, p / 1024, p * 1.024 / n, g - u }')")
    rm -f "$tape" Result_*
    cd "$root"
done

echo "Measured on $started with $loans loans an example" \
    "(rounds: $rounds, the best of each): $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 |
    sed 's/^ //')); load average before $load_before, after $(load)" \
    "(OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-unset}, GOMP_SPINCOUNT=${GOMP_SPINCOUNT:-unset})."
echo
echo "| example | reading | 8 threads | 1 thread | 8 threads / reading | 8 vs 1 | peak memory | KB a loan | flushes |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
