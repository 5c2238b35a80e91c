#!/usr/bin/env bash
# The commit's share of a lumorun run: the UK example on a tape of LOANS
# loans (its generator's), in chunks of a third of the tape as
# scripts/capture_outputs.sh sets them, each run replacing the previous
# run's set (the previous files go at the commit, as in an analyst's
# folder). The library build/bench/liblumo_commit_timing.so, preloaded,
# notes when the commit starts (its first flush of a file's data, every
# output being closed by then), when its last operation ends (the lock
# file's removal) and how long its operations take; the run's start and
# end are taken here, around the process. The commit is the time from its
# start to its last operation: the flushes, the journals, the renames, the
# removal of the previous files. Its share is that over the run's.
#
# Each program given runs in a folder of its own, the programs taking turns
# round by round, so that a change of the machine's load falls on each
# alike; the first run of each only makes the previous set. Prints the
# machine, its load before and after and the date, then one markdown table:
#
#   | program | run | commit | share | after it | data flushes | folder flushes | journals | renames | removals |
#
# run, commit and "after it" (from the commit's last operation to the
# process's end: its last words and its exit): the medians of the rounds'
# wall-clock seconds; share: the median of the rounds' shares; the last
# five, "<a> in <b> (<n>)": the medians of the rounds' seconds in each kind
# of operation, summed over the threads that do them (the outputs' data is
# flushed, and the previous files removed, side by side), of the seconds
# from the first one's start to the last one's end, and of their count. Every run must end with an OK record, else the script stops
# naming it.
#
#   bench/commit_share_bench.sh [loans]
#
# loans: default 300000. Settings from the environment: ROUNDS (default 7),
# LUMORUN (default build/engine/lumorun), BEFORE (a second program, such
# as a build from before a change; none by default), THREADS
# (OMP_NUM_THREADS of the runs; default 8), TIMING (default
# build/bench/liblumo_commit_timing.so), SCRATCH (the folder of the tape and
# results; default $TMPDIR or /tmp), KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-300000}
rounds=${ROUNDS:-7}
threads=${THREADS:-8}
timing=$(realpath "${TIMING:-build/bench/liblumo_commit_timing.so}")
programs=("$(realpath "${LUMORUN:-build/engine/lumorun}")")
if [ -n "${BEFORE:-}" ]; then programs+=("$(realpath "$BEFORE")"); fi
work=$(mktemp -d "${SCRATCH:-${TMPDIR:-/tmp}}/commit_share_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

load() { cut -d' ' -f1-3 /proc/loadavg; }
started="$(date '+%d %B %Y, %H:%M') on $(hostname)"
load_before=$(load)

tape=Pool_UKExample.csv
chunk=$(((loans + 2) / 3))
echo "writing a tape of $loans loans ($(date '+%H:%M:%S'), load $(load))" >&2
mkdir -p "$work/tape"
(cd "$work/tape" && python3 "$root/examples/uk/generate_tape.py" "$loans" "$tape" > /dev/null)
for p in "${!programs[@]}"; do
    dir="$work/run$p"
    mkdir -p "$dir"
    cp "examples/uk/config.xml" "$dir/"
    sed -i "s:<PoolSizeThresholdGUI>[^<]*<:<PoolSizeThresholdGUI>$chunk<:" "$dir/config.xml"
    ln -s "$work/tape/$tape" "$dir/$tape"
done

# One run of program `p` (its index) in its folder: prints "<run seconds>
# <commit seconds> <seconds after it> <data> <folder> <journal> <rename>
# <removal>", each kind as "<seconds>:<count>:<span>".
run() {
    local p=$1 dir="$work/run$1"
    rm -f "$dir/timing.txt"
    (cd "$dir" && python3 -c '
import os, subprocess, sys, time
env = dict(os.environ, OMP_NUM_THREADS=sys.argv[1], LD_PRELOAD=sys.argv[2], LUMO_COMMIT_TIMING=sys.argv[3])
start = time.monotonic_ns()
with open("stdout.txt", "w") as out, open("stderr.txt", "w") as err:
    code = subprocess.call(sys.argv[4:], stdout=out, stderr=err, env=env)
end = time.monotonic_ns()
print(start, end)
sys.exit(code)' "$threads" "$timing" "$dir/timing.txt" "${programs[$p]}" config.xml log.csv > "$dir/clock.txt")
    if ! tail -n 1 "$dir/log.csv" | grep -q ',OK$'; then
        echo "${programs[$p]} did not end OK: $(tail -n 1 "$dir/log.csv")" >&2
        exit 1
    fi
    awk 'NR == FNR { start = $1; end = $2; next }
         $1 == "first_flush" { first = $2 }
         $1 == "last_operation" { last = $2 }
         $1 ~ /_flush$|^journal$|^rename$|^removal$/ { kind[$1] = sprintf("%.4f:%d:%.4f", $3 / 1e9, $2, $4 / 1e9) }
         END { printf "%.4f %.4f %.4f %s %s %s %s %s\n", (end - start) / 1e9, (last - first) / 1e9, (end - last) / 1e9,
                   kind["data_flush"], kind["folder_flush"], kind["journal"], kind["rename"], kind["removal"] }' \
        "$dir/clock.txt" "$dir/timing.txt"
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A results
for p in "${!programs[@]}"; do run "$p" > /dev/null; done  # the previous sets
for ((round = 1; round <= rounds; round++)); do
    for p in "${!programs[@]}"; do results[$p]+="$(run "$p")"$'\n'; done
    echo "round $round done (load $(load))" >&2
done

echo "Measured on $started with $loans loans in chunks of $chunk, $threads threads, $rounds rounds" \
    "(the medians): $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
    "$(df -T "$work" | awk 'NR == 2 { print $2 }') file system); load average before $load_before, after $(load)."
echo
echo "| program | run | commit | share | after it | data flushes | folder flushes | journals | renames | removals |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for p in "${!programs[@]}"; do
    lines=$(printf '%s' "${results[$p]}")
    column() { printf '%s\n' "$lines" | awk -v c="$1" 'NF { split($c, part, ":"); print part[1] }' | median; }
    counts() { printf '%s\n' "$lines" | awk -v c="$1" 'NF { split($c, part, ":"); print part[2] }' | median; }
    span() { printf '%s\n' "$lines" | awk -v c="$1" 'NF { split($c, part, ":"); print part[3] }' | median; }
    share=$(printf '%s\n' "$lines" | awk 'NF { print $2 / $1 * 100 }' | median)
    cell() { printf '%.3f s in %.3f s (%s)' "$(column "$1")" "$(span "$1")" "$(counts "$1")"; }
    printf '| %s | %.3f s | %.3f s | %.1f %% | %.3f s | %s | %s | %s | %s | %s |\n' \
        "${programs[$p]}" "$(column 1)" "$(column 2)" "$share" "$(column 3)" "$(cell 4)" "$(cell 5)" "$(cell 6)" \
        "$(cell 7)" "$(cell 8)"
done
