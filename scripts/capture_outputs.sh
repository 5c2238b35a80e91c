#!/usr/bin/env bash
# Keeps every file the programs write for the end-to-end tests and the bundled
# examples in one folder, so that the outputs of two builds can be compared
# byte for byte:
#
#   scripts/capture_outputs.sh <folder> [build folder] [loans]
#   diff -r <folder of one build> <folder of another>
#
# The end-to-end tests run with LUMO_E2E_KEEP (every run's working folder is
# copied, by test and run number). Each Lumorun example runs on a generated
# tape of `loans` loans (default 20000) cut into chunks of a third of it (the
# Australian deal in one chunk, as its model reads it), at one thread and at
# eight; the Tapevet and Partell examples run as their READMEs show. What
# differs from run to run (time stamps, seconds, scratch folder names) is
# masked; everything else is kept as written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:?usage: scripts/capture_outputs.sh <folder> [build folder] [loans]}")
build=$(realpath "${2:-build}")
loans=${3:-20000}
rm -rf "$out"
mkdir -p "$out/e2e" "$out/examples"

# The end-to-end tests in shards side by side; each test runs in one shard,
# so its runs keep their numbers.
shards=$(nproc)
pids=()
for ((i = 0; i < shards; ++i)); do
    LUMO_E2E_KEEP="$out/e2e" GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
        "$build/tests/e2e_tests" > "$out/e2e_shard_$i.log" 2>&1 &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed -ne 0 ]; then
    grep -h '^\[  FAILED' "$out"/e2e_shard_*.log >&2 || true
    echo "the end-to-end tests failed: see $out/e2e_shard_*.log" >&2
    exit 1
fi
rm -f "$out"/e2e_shard_*.log

lumorun="$build/engine/lumorun"
for example in uk irl ned ger aus edw us ukp ita esp por bel zaf fra nor bra ltm; do
    for threads in 1 8; do
        dir="$out/examples/$example-$threads"
        mkdir -p "$dir"
        cp -r "examples/$example/." "$dir/"
        chunk=$(((loans + 2) / 3))
        if [ "$example" != aus ]; then
            sed -i "s:<PoolSizeThresholdGUI>[^<]*<:<PoolSizeThresholdGUI>$chunk<:" "$dir/config.xml"
        else
            sed -i "s:<PoolSizeThresholdGUI>[^<]*<:<PoolSizeThresholdGUI>$loans<:" "$dir/config.xml"
        fi
        (cd "$dir" && python3 generate_tape.py "$loans" > /dev/null &&
            OMP_NUM_THREADS=$threads "$lumorun" config.xml log.csv > stdout.txt 2>&1)
        tail -n 1 "$dir/log.csv" | grep -q ',OK$' || echo "examples/$example at $threads threads did not end OK" >&2
    done
done

dir="$out/examples/tapevet"
mkdir -p "$dir"
cp -r examples/tapevet/. "$dir/"
(cd "$dir" && "$build/tapevet/tapevet" config.xml tape.csv result.xml log.csv > stdout.txt 2>&1)
dir="$out/examples/partell"
mkdir -p "$dir"
(cd "$dir" && python3 "$root/examples/partell/generate_tape.py" 150000 > /dev/null &&
    "$build/partell/partell" tape.csv > stdout.txt 2>&1)

# What differs from run to run is masked: the scratch folders' names, and the
# time stamps and seconds of the logs, of standard output and of Tapevet's
# documentation page.
"$root/scripts/mask_run_noise.sh" "$out"
echo "outputs of $build kept in $out"
