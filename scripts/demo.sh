#!/usr/bin/env bash
# Installs what is missing, builds, and runs lumorun on the bundled Irish
# example deal with a generated tape of 2,000 loans.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

example=examples/irl
out="$PWD/demo-output"
rm -rf "$out"
mkdir -p "$out"
cp -r "$example"/. "$out"/
(cd "$out" && python3 generate_tape.py 2000 Pool_IrishExample.csv)
(cd "$out" && ../build/engine/lumorun config.xml log.csv -tprof true)

echo
echo "Run log:  $out/log.csv"
echo "----------------------------------------"
cat "$out/log.csv"
echo
echo "Result files per scenario:"
ls -1 "$out"/Result_IrishExample_*.csv
echo "Deal result XML:  $out/Result_IrishExample_Deal.xml"
