#!/usr/bin/env bash
# Installs what is missing, builds, and runs lumorun on the bundled UK example
# deal with a generated tape of 10,000 loans; then on the Irish example deal
# with 2,000 loans. Prints where the results are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

lumorun="$PWD/build/engine/lumorun"
out="$PWD/demo-output"
rm -rf "$out"

# Copies an example into its own folder, writes its tape and runs it with
# the time profile in the log.
run_example() {
  local name=$1 loans=$2 tape=$3
  mkdir -p "$out/$name"
  cp -r "examples/$name"/. "$out/$name"/
  (cd "$out/$name" && python3 generate_tape.py "$loans" "$tape")
  (cd "$out/$name" && "$lumorun" config.xml log.csv -tprof true > lumorun.out)
}

# The log's last record (OK, or Error with the failure text).
last_record() {
  tail -n 1 "$1"
  echo
}

run_example uk 10000 Pool_UKExample.csv
run_example irl 2000 Pool_IrishExample.csv

echo
echo "UK example deal, 10,000 loans: $out/uk"
echo "  Run log (with time profile): $out/uk/log.csv, last record: $(last_record "$out/uk/log.csv")"
echo "  Result files, one per rating scenario, one row per loan:"
ls -1 "$out"/uk/Result_UKExample_*.csv | sed 's/^/    /'
echo "  Deal result XML (pool figures): $out/uk/Result_UKExample_Deal.xml"
echo
python3 examples/uk/pool_figures.py "$out/uk/Result_UKExample_Deal.xml" | sed 's/^/    /'
echo
echo "Irish example deal, 2,000 loans: $out/irl"
echo "  Run log: $out/irl/log.csv, last record: $(last_record "$out/irl/log.csv")"
echo "  Result files:"
ls -1 "$out"/irl/Result_IrishExample_*.csv | sed 's/^/    /'
echo "  Deal result XML: $out/irl/Result_IrishExample_Deal.xml"
echo
echo "README.md, \"Reading the results\", explains the columns and the pool figures."

# ---- Dutch example deal (Netherlands model) ----
run_example ned 2000 Pool_DutchExample.csv
echo
echo "Dutch example deal, 2,000 loans: $out/ned"
echo "  Run log: $out/ned/log.csv, last record: $(last_record "$out/ned/log.csv")"
echo "  Result files:"
ls -1 "$out"/ned/Result_DutchExample_*.csv | sed 's/^/    /'
echo "  Guarantee (NHG) files, one column per scenario value 1 to 6 (examples/ned/README.md explains them):"
echo "    $out/ned/Result_NHG_LS.csv"
echo "    $out/ned/Result_NHG_RR.csv"
echo "  Deal result XML: $out/ned/Result_DutchExample_Deal.xml"
