#!/usr/bin/env bash
# Installs what is missing, builds, and runs lumorun on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

example=examples/minimal
out="$PWD/demo-output"
rm -rf "$out"
mkdir -p "$out"
cp -r "$example"/. "$out"/
(cd "$out" && ../build/engine/lumorun config.xml log.csv -tprof true)

echo
echo "Run log:  $out/log.csv"
echo "----------------------------------------"
cat "$out/log.csv"
echo
