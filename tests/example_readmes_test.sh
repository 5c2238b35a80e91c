#!/usr/bin/env bash
# Runs the commands of every example README as a reader would: the ```sh
# blocks of examples/*/README.md, in order, as written, in a fresh home
# folder outside the repository that holds a clone at ~/lumo (the examples
# and the three built programs, linked). A README passes when every command
# succeeds, every run log it leaves ends OK, and the examples folder of the
# repository is left untouched, and every block of output the README shows
# (a ```output block) is what the commands printed: its lines, in order, as
# consecutive lines of the output, a line "..." standing for any number of
# lines. With example names after the programs, only those examples' READMEs
# are run.
#
#   tests/example_readmes_test.sh <source folder> <lumorun> <tapevet> <partell> [<example>...]
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 <source folder> <lumorun> <tapevet> <partell> [<example>...]" >&2
  exit 2
fi
src=$(cd "$1" && pwd)
programs=()
for program in "$2" "$3" "$4"; do programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"); done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stamp="$scratch/stamp"
touch "$stamp"
sleep 1  # file times have a resolution of a second on some file systems

readmes=()
if [ $# -gt 4 ]; then
  for name in "${@:5}"; do readmes+=("$src/examples/$name/README.md"); done
else
  readmes=("$src"/examples/*/README.md)
fi

failures=0
for readme in "${readmes[@]}"; do
  name=$(basename "$(dirname "$readme")")
  if [ ! -f "$readme" ]; then
    echo "examples/$name/README.md: missing"
    failures=$((failures + 1))
    continue
  fi
  home="$scratch/$name"
  mkdir -p "$home/lumo/build/engine" "$home/lumo/build/tapevet" "$home/lumo/build/partell"
  ln -s "$src/examples" "$home/lumo/examples"
  ln -s "${programs[0]}" "$home/lumo/build/engine/lumorun"
  ln -s "${programs[1]}" "$home/lumo/build/tapevet/tapevet"
  ln -s "${programs[2]}" "$home/lumo/build/partell/partell"

  # The ```sh blocks, one script, so that a cd in one block holds for the next.
  script="$scratch/$name.sh"
  awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0; next } inside' "$readme" > "$script"
  if [ ! -s "$script" ]; then
    echo "examples/$name/README.md: no sh block to run"
    failures=$((failures + 1))
    continue
  fi

  if ! (cd "$home" && HOME="$home" bash -euo pipefail "$script") > "$scratch/$name.out" 2>&1; then
    echo "examples/$name/README.md: a command failed:"
    cat "$script"
    echo "--- output:"
    cat "$scratch/$name.out"
    failures=$((failures + 1))
    continue
  fi
  if ! python3 - "$readme" "$scratch/$name.out" <<'CHECK'
import sys

readme, printed = (open(path, encoding="utf-8").read().splitlines() for path in sys.argv[1:])
blocks, block = [], None
for line in readme:
    if block is None and line.strip() == "```output":
        block = []
    elif block is not None and line.startswith("```"):
        blocks.append(block)
        block = None
    elif block is not None:
        block.append(line)

failed = False
for number, block in enumerate(blocks, 1):
    # The runs of lines between "..." lines, each found as consecutive lines
    # of the output after the one before it.
    runs = [[]]
    for line in block:
        if line.strip() == "...":
            runs.append([])
        else:
            runs[-1].append(line)
    start = 0
    for run in (r for r in runs if r):
        at = next((i for i in range(start, len(printed) - len(run) + 1) if printed[i:i + len(run)] == run), None)
        if at is None:
            print(f"output block {number} of the README: the commands did not print, in this place:")
            print("\n".join("    " + line for line in run))
            failed = True
            break
        start = at + len(run)
sys.exit(1 if failed else 0)
CHECK
  then
    echo "examples/$name/README.md: what it shows differs from what its commands print:"
    cat "$scratch/$name.out"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r log; do
    if ! tail -n 1 "$log" | grep -q ',OK$'; then
      echo "examples/$name/README.md: $log does not end OK:"
      tail -n 5 "$log"
      failures=$((failures + 1))
    fi
  done < <(find "$home" -name log.csv -newer "$stamp")
  echo "examples/$name/README.md: every command works"
done

changed=$(find "$src/examples" -newer "$stamp" -not -path "*/__pycache__*" -print)
if [ -n "$changed" ]; then
  echo "The README commands changed files in the repository:"
  echo "$changed"
  failures=$((failures + 1))
fi
exit $((failures > 0))
