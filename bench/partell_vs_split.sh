#!/usr/bin/env bash
# Times partell against GNU split -l 65000 on the same generated tape of five
# million lines (about 300 MB, runs of one to 150000 lines; another count of
# lines as the third argument: 22000000 make 1.3 GB): five rounds after one
# warm-up, each round one run of each, taking turns. Prints the medians of
# the times and the median of the five ratios partell / split.
#   bench/partell_vs_split.sh [path/to/partell] [scratch folder] [lines]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/partell/partell}")
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/partell_bench.XXXXXX")
lines=${3:-5000000}
trap 'rm -rf "$work"' EXIT

awk -v lines="$lines" 'BEGIN {
    srand(20261212)
    print "loanID,borrowerID,region,balance,rate,poolKey,note"
    key = 0; left = 0
    for (i = 1; i <= lines; i++) {
        if (left == 0) {
            key++; r = rand()
            if (r < 0.6) left = 1
            else if (r < 0.9) left = 2 + int(rand() * 10)
            else if (r < 0.999) left = 12 + int(rand() * 1000)
            else left = 60000 + int(rand() * 90000)
        }
        left--
        printf "L%08d,B%07d,\"North, %d\",%d.%02d,%d.%03d,P%07d,note %d\n",
            i, key, i % 97, (i * 7919) % 900000, i % 100, 1 + i % 9, i % 1000, key, i % 1000
    }
}' > "$work/tape.csv"
echo "tape: $(wc -l < "$work/tape.csv") lines, $(du -m "$work/tape.csv" | cut -f1) MB"

# Prints "<wall seconds> <processor seconds (user + system)>" of one run.
TIMEFORMAT='%R %U %S'
measure() {
    { time "$@" > /dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

time_partell() {
    rm -f "$work"/tape_*.csv
    measure "$exe" "$work/tape.csv"
}

time_split() {
    rm -rf "$work/split"; mkdir "$work/split"
    measure split -l 65000 "$work/tape.csv" "$work/split/x_"
}

time_partell > /dev/null; time_split > /dev/null
rounds=""
for round in 1 2 3 4 5; do
    rounds="$rounds$(time_partell) $(time_split)\n"
done
echo "parts: $(ls "$work"/tape_*.csv | wc -l) (split: $(ls "$work/split" | wc -l))"
# Each round: partell wall, partell processor, split wall, split processor.
printf "$rounds" | awk '
    function median(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n + 1) / 2)]
    }
    NF == 4 { n++; pw[n] = $1; pc[n] = $2; sw[n] = $3; sc[n] = $4; rw[n] = $1 / $3; rc[n] = $2 / $4 }
    END {
        printf "wall:      partell %.3f s, split -l 65000 %.3f s (medians of %d rounds)\n", median(pw, n), median(sw, n), n
        printf "processor: partell %.3f s, split -l 65000 %.3f s\n", median(pc, n), median(sc, n)
        printf "median ratio partell / split: %.2f wall, %.2f processor\n", median(rw, n), median(rc, n)
    }'
