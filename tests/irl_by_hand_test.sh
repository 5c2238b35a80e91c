#!/usr/bin/env bash
# Runs the Irish configuration written by hand from the documents
# (tests/fixtures/irl_by_hand/config.xml) and the Irish example's own
# configuration on one generated tape, each in a folder of its own, and
# expects the same result files and deal result XML byte for byte: what the
# configuration reference and the Irish model page say is enough to write the
# example's deal.
#
#   tests/irl_by_hand_test.sh <source folder> <lumorun>
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <source folder> <lumorun>" >&2
  exit 2
fi
src=$(cd "$1" && pwd)
lumorun=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/example" "$scratch/by_hand"
(cd "$scratch/example" && python3 -B "$src/examples/irl/generate_tape.py" 2000 > /dev/null)
cp "$scratch/example/Pool_IrishExample.csv" "$scratch/by_hand/"
cp "$src/examples/irl/config.xml" "$scratch/example/config.xml"
cp "$src/tests/fixtures/irl_by_hand/config.xml" "$scratch/by_hand/config.xml"

for run in example by_hand; do
  (cd "$scratch/$run" && "$lumorun" config.xml log.csv > /dev/null)
  if [ "$(tail -n 1 "$scratch/$run/log.csv" | cut -d, -f2)" != OK ]; then
    echo "$run: the run did not end OK: $(tail -n 1 "$scratch/$run/log.csv")"
    exit 1
  fi
done

failures=0
for file in Result_IrishExample_B.csv Result_IrishExample_BBB.csv Result_IrishExample_AAA.csv \
            Result_IrishExample_Deal.xml; do
  if ! cmp "$scratch/example/$file" "$scratch/by_hand/$file"; then
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "the configuration written by hand gives other files than the example's"
  exit 1
fi
echo "the configuration written by hand gives the example's files"
