#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config python3
  libxerces-c-dev libicu-dev
  libboost-dev libboost-serialization-dev libboost-iostreams-dev
  libpcre2-dev libxxhash-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # The sanitized suite and the fuzz harnesses: clang with its sanitizer and
  # libFuzzer runtimes, and the OpenMP runtime it links.
  clang libclang-rt-dev libomp-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
