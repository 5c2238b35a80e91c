#!/usr/bin/env bash
# Installs what is missing, builds, and runs lumorun on the bundled UK example
# deal with a generated tape of 10,000 loans; then on the Irish example deal
# with 2,000 loans.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

lumorun="$PWD/build/engine/lumorun"
out="$PWD/demo-output"
rm -rf "$out"

# Copies an example into its own folder, writes its tape and runs it.
run_example() {
  local name=$1 loans=$2 tape=$3
  mkdir -p "$out/$name"
  cp -r "examples/$name"/. "$out/$name"/
  (cd "$out/$name" && python3 generate_tape.py "$loans" "$tape")
  (cd "$out/$name" && "$lumorun" config.xml log.csv -tprof true)
}

run_example uk 10000 Pool_UKExample.csv
run_example irl 2000 Pool_IrishExample.csv

echo
echo "UK example deal, 10,000 loans: $out/uk"
echo "----------------------------------------"
echo "Run log:  $out/uk/log.csv"
cat "$out/uk/log.csv"
echo
echo "Result files, one per rating scenario (one row per loan):"
ls -1 "$out"/uk/Result_UKExample_*.csv
echo "Deal result XML (pool figures):  $out/uk/Result_UKExample_Deal.xml"
echo
echo "Irish example deal, 2,000 loans: $out/irl"
echo "Run log:  $out/irl/log.csv"
cat "$out/irl/log.csv"
echo "Result files:"
ls -1 "$out"/irl/Result_IrishExample_*.csv
echo "Deal result XML:  $out/irl/Result_IrishExample_Deal.xml"
