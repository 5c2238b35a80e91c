#!/usr/bin/env bash
# What the binary loan cache costs and saves, and what its chunks' identity
# costs: the UK example on a tape of LOANS loans (in chunks of the example's
# 50,000), run by lumorun from the tape, writing the cache and reading it,
# and the same by a second program given as BEFORE (a lumorun whose chunks
# carry no identity, such as a build from before it), each program on a
# cache of its own. The rounds take turns, program by program, so that a
# change of the machine's load falls on both alike. Prints the machine, its
# load before and after, the date and one markdown table:
#
#   | program | from the tape | writing the cache | reading the cache | cache |
#
# Each cell is the median of the rounds' wall-clock seconds and, in
# brackets, of their processor seconds (user and system, of every thread:
# on a busy machine the steadier figure); GNU time, or Python's clock and
# getrusage where /usr/bin/time is missing. "cache" is the size of the
# cache's files. Every run must end with an OK record, else the script stops
# naming it.
#
#   bench/loan_cache_bench.sh [loans]
#
# loans: default 1000000. Settings from the environment: ROUNDS (default 5),
# LUMORUN (default build/engine/lumorun), BEFORE (none by default), THREADS
# (OMP_NUM_THREADS of the runs; default 8), SCRATCH (the folder of the tape,
# caches and results; default $TMPDIR or /tmp), KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
loans=${1:-1000000}
rounds=${ROUNDS:-5}
threads=${THREADS:-8}
programs=("$(realpath "${LUMORUN:-build/engine/lumorun}")")
if [ -n "${BEFORE:-}" ]; then programs+=("$(realpath "$BEFORE")"); fi
work=$(mktemp -d "${SCRATCH:-${TMPDIR:-/tmp}}/loan_cache_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

# "<wall seconds> <processor seconds>" of one command run in the current
# folder.
seconds() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f '%e %U %S' -o "$work/time.txt" "$@" > "$work/stdout.txt" 2> "$work/stderr.txt"
        awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time.txt"
    else
        python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
with open(sys.argv[1], "w") as out, open(sys.argv[2], "w") as err:
    code = subprocess.call(sys.argv[3:], stdout=out, stderr=err)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.2f %.2f" % (time.monotonic() - start, usage.ru_utime + usage.ru_stime))
sys.exit(code)' "$work/stdout.txt" "$work/stderr.txt" "$@"
    fi
}

# One run of program `p` (its index) with the configuration `kind` (tape,
# write or read), in the program's folder; adds its seconds to the program's
# lists of that kind.
declare -A times cpu
run() {
    local p=$1 kind=$2
    cd "$work/program$p"
    rm -f Result_* log.csv
    local s
    if ! s=$(seconds env OMP_NUM_THREADS="$threads" "${programs[$p]}" "$kind.xml" log.csv); then
        echo "${programs[$p]} $kind failed:" >&2
        tail -n 5 "$work/stderr.txt" >&2
        exit 1
    fi
    if ! tail -n 1 log.csv | grep -q ',OK$'; then
        echo "${programs[$p]} $kind did not end OK:" >&2
        tail -n 3 log.csv >&2
        exit 1
    fi
    times[$p,$kind]+=" ${s% *}"
    cpu[$p,$kind]+=" ${s#* }"
    cd "$root"
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The cell of program p and kind: "<wall> s (<processor> s)".
cell() { echo "$(median <<< "${times[$1,$2]}") s ($(median <<< "${cpu[$1,$2]}") s)"; }

mkdir -p "$work/tape"
cp -r examples/uk/. "$work/tape/"
(cd "$work/tape" && python3 generate_tape.py "$loans" > /dev/null)
for p in "${!programs[@]}"; do
    dir="$work/program$p"
    mkdir -p "$dir"
    ln -s "$work/tape/Pool_UKExample.csv" "$dir/Pool_UKExample.csv"
    for kind in tape write read; do
        serialize=FALSE use=FALSE
        if [ $kind = write ]; then serialize=TRUE; fi
        if [ $kind = read ]; then use=TRUE; fi
        sed "s:<FilesPath>.</FilesPath>:<FilesPath>.</FilesPath><SerializeBinaryLoanData>$serialize</SerializeBinaryLoanData><UseBinaryLoanData>$use</UseBinaryLoanData>:" \
            "$work/tape/config.xml" > "$dir/$kind.xml"
    done
done

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GB"
echo "load before: $(uptime)"
echo "date: $(date '+%d %B %Y, %H:%M')"
echo "UK example, $loans loans, chunks of 50,000, $threads threads, median of $rounds rounds"
for ((round = 0; round < rounds; ++round)); do
    for p in "${!programs[@]}"; do
        run "$p" tape
        run "$p" write
        run "$p" read
    done
done
echo "load after: $(uptime)"
echo
echo "| program | from the tape | writing the cache | reading the cache | cache |"
echo "|---|---|---|---|---|"
for p in "${!programs[@]}"; do
    bytes=$(du -cb "$work/program$p/lumobin" | tail -n 1 | cut -f 1)
    echo "| ${programs[$p]} | $(cell "$p" tape) | $(cell "$p" write) | $(cell "$p" read) | $((bytes / 1000000)) MB |"
done
