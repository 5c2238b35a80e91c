#!/usr/bin/env bash
# Runs the commands of every example README and every page of docs/ as a
# reader would: the ```sh blocks of a page, in order, as written, in a fresh
# home folder outside the repository that holds a clone at ~/lumo (the
# examples, the documents, the tests with their fixtures and the three built
# programs, linked). A page passes when every command succeeds, every run log
# named log.csv that it leaves ends OK (a page that shows a failing run names
# that log otherwise), the examples, docs and tests folders of the
# repository are left untouched, and every block of output the page shows (a
# ```output block) is what the commands printed: its lines, in order, as
# consecutive lines of the output, a line "..." standing for any number of
# lines. Blocks fenced otherwise (```text, ```xml) are shown, not run. An
# example README must have commands; a page of docs/ may have none.
#
# With pages after the programs, only those run: an example by its name
# (uk), a document by its path in the repository (docs/lumorun.md).
#
#   tests/example_readmes_test.sh <source folder> <lumorun> <tapevet> <partell> [<example or page>...]
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 <source folder> <lumorun> <tapevet> <partell> [<example or page>...]" >&2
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

# The pages, by their paths in the repository.
pages=()
if [ $# -gt 4 ]; then
  for name in "${@:5}"; do
    case "$name" in
      *.md) pages+=("$name") ;;
      *) pages+=("examples/$name/README.md") ;;
    esac
  done
else
  for readme in "$src"/examples/*/README.md; do pages+=("${readme#"$src/"}"); done
  while IFS= read -r page; do pages+=("${page#"$src/"}"); done < <(find "$src/docs" -name '*.md' 2>/dev/null | sort)
fi

failures=0
for page in "${pages[@]}"; do
  readme="$src/$page"
  name=$(printf '%s' "$page" | tr '/.' '__')
  if [ ! -f "$readme" ]; then
    echo "$page: missing"
    failures=$((failures + 1))
    continue
  fi
  home="$scratch/$name"
  mkdir -p "$home/lumo/build/engine" "$home/lumo/build/tapevet" "$home/lumo/build/partell"
  ln -s "$src/examples" "$home/lumo/examples"
  ln -s "$src/docs" "$home/lumo/docs"
  ln -s "$src/tests" "$home/lumo/tests"
  ln -s "${programs[0]}" "$home/lumo/build/engine/lumorun"
  ln -s "${programs[1]}" "$home/lumo/build/tapevet/tapevet"
  ln -s "${programs[2]}" "$home/lumo/build/partell/partell"

  # The ```sh blocks, one script, so that a cd in one block holds for the next.
  script="$scratch/$name.sh"
  awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0; next } inside' "$readme" > "$script"
  if [ ! -s "$script" ]; then
    case "$page" in
      docs/*) echo "$page: no commands to run" ;;
      *)
        echo "$page: no sh block to run"
        failures=$((failures + 1))
        ;;
    esac
    continue
  fi

  if ! (cd "$home" && HOME="$home" bash -euo pipefail "$script") > "$scratch/$name.out" 2>&1; then
    echo "$page: a command failed:"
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
            print(f"output block {number} of the page: the commands did not print, in this place:")
            print("\n".join("    " + line for line in run))
            failed = True
            break
        start = at + len(run)
sys.exit(1 if failed else 0)
CHECK
  then
    echo "$page: what it shows differs from what its commands print:"
    cat "$scratch/$name.out"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r log; do
    if ! tail -n 1 "$log" | grep -q ',OK$'; then
      echo "$page: $log does not end OK:"
      tail -n 5 "$log"
      failures=$((failures + 1))
    fi
  done < <(find "$home" -name log.csv -newer "$stamp")
  echo "$page: every command works"
done

changed=$(find "$src/examples" "$src/docs" "$src/tests" -newer "$stamp" -not -path "*/__pycache__*" -print 2>/dev/null || true)
if [ -n "$changed" ]; then
  echo "The pages' commands changed files in the repository:"
  echo "$changed"
  failures=$((failures + 1))
fi
exit $((failures > 0))
