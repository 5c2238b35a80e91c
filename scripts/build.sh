#!/usr/bin/env bash
# Configures and builds the project into build/: every target, or only the
# targets named as arguments (scripts/build.sh lumorun tapevet partell).
# scripts/demo.sh and scripts/test.sh both build here with this build type,
# so running one after the other rebuilds nothing the first one built.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" > /dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
