#!/usr/bin/env bash
# Times lumorun on a tape whose loans all belong to one borrower against the
# same tape with its own borrowers, to show that the borrower and property
# group steps cost what the group's loans cost, not the square of them.
#
#   bench/one_borrower_bench.sh [loans] [example]
#
# loans: default 100000; example: a bundled Lumorun example (default uk). The
# example's generator writes the tape; the second tape is the same file with
# every borrower ID (the "borrowerID" column and, for the EDW family, the
# "iBorr_id" column) replaced by one. Both run with the example's
# configuration at the runtime's thread count; every run must end with an OK
# record. Prints the wall time of each (the best of ROUNDS runs, default 1),
# their ratio and the machine's load (`uptime`) before and after.
#
# Settings from the environment: ROUNDS, LUMORUN (default
# build/engine/lumorun), SCRATCH (the folder of the tapes and results;
# default $TMPDIR or /tmp), KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
loans=${1:-100000}
example=${2:-uk}
rounds=${ROUNDS:-1}
lumorun=$(realpath "${LUMORUN:-build/engine/lumorun}")
if [ ! -f "examples/$example/generate_tape.py" ] || [ ! -f "examples/$example/config.xml" ]; then
    echo "no Lumorun example examples/$example" >&2
    exit 2
fi
work=$(mktemp -d "${SCRATCH:-${TMPDIR:-/tmp}}/one_borrower_bench.XXXXXX")
if [[ "${KEEP:-0}" != 1 ]]; then trap 'rm -rf "$work"' EXIT; fi

echo "before: $(uptime)"
cp -r "examples/$example/." "$work/"
cd "$work"
tape=$(sed -n 's:.*<FileNameInput>\([^<]*\)</FileNameInput>.*:\1:p' config.xml | head -n 1)
echo "writing $loans loans of examples/$example ($(date '+%H:%M:%S'))" >&2
python3 generate_tape.py "$loans" with_header.csv --header > /dev/null
python3 - with_header.csv distinct.csv one.csv << 'EOF'
import sys

source, distinct, one = sys.argv[1:4]
with open(source, encoding="utf-8", newline="") as f:
    header = f.readline().rstrip("\r\n").split(",")
    lines = f.read().splitlines()
columns = [header.index(name) for name in ("borrowerID", "iBorr_id") if name in header]
if not columns:
    sys.exit("the tape has no borrower ID column")
with open(distinct, "w", encoding="utf-8", newline="\n") as d, open(one, "w", encoding="utf-8", newline="\n") as o:
    for line in lines:
        d.write(line + "\n")
        cells = line.split(",")
        for column in columns:
            cells[column] = "B0000001"
        o.write(",".join(cells) + "\n")
EOF
rm with_header.csv

# Wall seconds of one run on the given tape; stops the script unless the
# run's log ends OK.
run() {
    local name=$1
    cp "$name.csv" "$tape"
    rm -f Result_* log.csv
    local start end
    start=$(date +%s.%N)
    if ! "$lumorun" config.xml log.csv > stdout.txt 2> stderr.txt; then
        echo "lumorun failed on the $name tape:" >&2
        tail -n 5 stderr.txt >&2
        exit 1
    fi
    end=$(date +%s.%N)
    if ! tail -n 1 log.csv | grep -q ',OK$'; then
        echo "lumorun did not end OK on the $name tape:" >&2
        tail -n 3 log.csv >&2
        exit 1
    fi
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", e - s }'
}

best() { sort -g | head -n 1; }

distinct_times=""; one_times=""
for ((round = 1; round <= rounds; round++)); do
    distinct_times+="$(run distinct)"$'\n'
    one_times+="$(run one)"$'\n'
done
distinct_s=$(printf '%s' "$distinct_times" | best)
one_s=$(printf '%s' "$one_times" | best)
echo "examples/$example, $loans loans, $(nproc) cores, $(date '+%Y-%m-%d %H:%M'), rounds: $rounds"
echo "distinct borrowers: $distinct_s s"
echo "one borrower:       $one_s s"
awk -v o="$one_s" -v d="$distinct_s" 'BEGIN { printf "ratio one / distinct: %.2f\n", o / (d > 0 ? d : 0.005) }'
echo "after: $(uptime)"
