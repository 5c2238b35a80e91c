#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer,
# UndefinedBehaviorSanitizer and coverage in build-fuzz/, then fuzzes each for
# the given number of seconds (default 60), one after another:
#
#   scripts/fuzz.sh [seconds] [harness...]     (default: every harness)
#
# Each harness starts from its seed corpus (fuzz/corpus/<harness>) and its
# regression corpus (fuzz/regression/<harness>), and keeps the inputs it
# finds in build-fuzz/corpus/<harness>. An input that crashes a harness, or
# takes longer than 30 seconds, is kept as fuzz/crashes/<harness>-<kind>-<hash>;
# the script then ends with a failure. FUZZ_JOBS=n fuzzes n harnesses at once.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-60}"
if [ $# -gt 0 ]; then shift; fi

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DLUMO_FUZZ=ON > /dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}" --target fuzz_harnesses

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  mapfile -t harnesses < <(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
mkdir -p fuzz/crashes

fuzz_one() {
  local harness="$1"
  local work="$root/build-fuzz/corpus/$harness"
  local options=(-max_total_time="$seconds" -timeout=30 -report_slow_units=30 -close_fd_mask=3 -print_final_stats=1
                 -artifact_prefix="$root/fuzz/crashes/$harness-")
  local dict="$root/fuzz/dict/${harness#fuzz_}.dict"
  if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
  mkdir -p "$work" "$root/fuzz/corpus/$harness" "$root/fuzz/regression/$harness"
  local status=0
  "$root/build-fuzz/fuzz/$harness" "${options[@]}" \
    "$work" "$root/fuzz/corpus/$harness" "$root/fuzz/regression/$harness" \
    > "$root/build-fuzz/$harness.log" 2>&1 || status=$?
  echo "$status" > "$root/build-fuzz/$harness.status"
}

running=0
for harness in "${harnesses[@]}"; do
  echo "fuzzing $harness for ${seconds} s"
  fuzz_one "$harness" &
  running=$((running + 1))
  if [ "$running" -ge "${FUZZ_JOBS:-1}" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=()
for harness in "${harnesses[@]}"; do
  if [ "$(cat "build-fuzz/$harness.status")" != 0 ]; then failed+=("$harness"); fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build-fuzz/$harness.log" | grep -o '[0-9]*$' || echo "?")
  echo "$harness: $runs runs (log: build-fuzz/$harness.log)"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]} (inputs under fuzz/crashes/)" >&2
  exit 1
fi
