#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#
#   scripts/test.sh              the suite, built in build/
#   scripts/test.sh --sanitize   the suite built with clang, AddressSanitizer
#                                and UndefinedBehaviorSanitizer in
#                                build-sanitize/ (the first report fails the
#                                test), then every fuzz harness over its seed
#                                and regression corpora
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The suite starts python3 hundreds of times (fixture generators, the pages'
# commands, the checks of tests/*.py). Under pyenv, python3 on the PATH is a
# shim that runs pyenv's shell scripts before the interpreter, about two CPU
# seconds each time; the interpreter the shim picks goes first instead.
if python=$(command -v python3) && [[ $python == */shims/python3 ]] \
    && interpreter=$(pyenv which python3 2>/dev/null); then
  PATH="$(dirname "$interpreter"):$PATH"
  export PATH
fi

# Prints how long a step took once it has ended, whether it passed or not.
timed() {
  local label=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "$label took $((SECONDS - start)) s"
  return $status
}

if [ "${1:-}" != "--sanitize" ]; then
  timed "Build" scripts/build.sh
  timed "Tests" ctest --test-dir build --output-on-failure -j"$(nproc)"
  exit 0
fi

# Stack traces for every report; LeakSanitizer and the quarantine of freed
# memory stay on. AddressSanitizer's fill of each new allocation's first
# kilobytes finds no fault (a read of memory never written is no report of
# it) and took some 3 to 7 % of a sanitized run: max_malloc_fill_size=0.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:max_malloc_fill_size=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# Line tables are all a report's stack trace needs, and far cheaper to build
# than full debug information.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DLUMO_SANITIZE=ON > /dev/null
timed "Sanitized build" cmake --build build-sanitize -j"${JOBS:-$(nproc)}"
timed "Sanitized tests" ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"

# Each harness replays its corpora once, input by input, finding nothing new.
root="$PWD"
fuzz_start=$SECONDS
for harness in $(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort); do
  mapfile -t inputs < <(find "$root/fuzz/corpus/$harness" "$root/fuzz/regression/$harness" -type f 2>/dev/null | sort)
  echo "replaying ${#inputs[@]} inputs of $harness"
  if [ ${#inputs[@]} -gt 0 ]; then
    "build-sanitize/fuzz/$harness" -close_fd_mask=3 "${inputs[@]}" > "build-sanitize/$harness.log" 2>&1 || {
      cat "build-sanitize/$harness.log" >&2
      echo "$harness failed on its corpus" >&2
      exit 1
    }
  fi
done
echo "Fuzz corpora took $((SECONDS - fuzz_start)) s"
