#!/usr/bin/env bash
# The first demo: installs what is missing, builds the three programs, runs
# the bundled examples (every example deal through lumorun, a faulty UK tape
# through tapevet until no Error finding is left and then lumorun, a faulty
# tape through tapevet, a generated tape through partell) into demo-output/,
# and says where their outputs are, with each deal's pool figures in aligned
# columns (examples/pool_figures.py). One progress line per step; the
# commands' own output goes to log files in demo-output/.
#
# An example deal for lumorun is a folder examples/<name>/ with config.xml
# (whose "FilesPath" is "."), generate_tape.py [loans] writing the tape the
# configuration names, and a README.md whose first line is its title; one
# more line "run_lumorun_example <name> <loans>" at the end runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out="$root/demo-output"
lumorun="$root/build/engine/lumorun"
tapevet="$root/build/tapevet/tapevet"
partell="$root/build/partell/partell"
started=$SECONDS

rm -rf "$out"
mkdir -p "$out"
summary="$out/summary.txt"
: > "$summary"

elapsed() {
  local s=$((SECONDS - started))
  if [ $s -ge 60 ]; then printf '%d min %d s' $((s / 60)) $((s % 60)); else printf '%d s' $s; fi
}

# One progress line, with the time since the start.
step() {
  local s=$((SECONDS - started))
  printf '[%d:%02d] %s\n' $((s / 60)) $((s % 60)) "$*"
}

# quietly <log> <command...>: the command's output goes to the log; when it
# fails, the end of the log is shown and the demo stops.
quietly() {
  local log=$1
  shift
  if ! "$@" >> "$log" 2>&1; then
    echo "Failed: $* (the end of $log follows)" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# 10000 -> 10,000
grouped() {
  printf '%s' "$1" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta'
}

# The texts of an element of a configuration, one a line.
config_values() {
  grep -o "<$2>[^<]*" "$1" | sed 's/.*>//'
}

# The log's outcome: OK, or its last lines (the failure).
outcome() {
  if tail -n 1 "$1" | grep -q ',OK$'; then echo "ends OK"; else echo "FAILED:"; tail -n 3 "$1"; fi
}

# run_lumorun_example <name> <loans>: copies examples/<name> to
# demo-output/<name>, writes a tape of that many loans there and runs
# lumorun on it with the time profile in the log.
run_lumorun_example() {
  local name=$1 loans=$2
  local dir="$out/$name" example="$root/examples/$name"
  local title
  title=$(head -n 1 "$example/README.md" | sed 's/^#* *//')
  step "Running the $title with $(grouped "$loans") loans (lumorun)"
  mkdir -p "$dir"
  cp -r "$example/." "$dir/"
  (cd "$dir" && quietly "$dir/run.log" python3 generate_tape.py "$loans")
  touch "$out/.$name-run"
  (cd "$dir" && quietly "$dir/run.log" "$lumorun" config.xml log.csv -tprof true)
  local results=() deal file
  while IFS= read -r file; do
    if [ -f "$dir/$file" ]; then results+=("$file"); fi
  done < <(config_values "$dir/config.xml" 'FileNameCalculatedResult[A-Za-z_]*')
  deal=$(config_values "$dir/config.xml" ResultDealFile | head -n 1)
  # Files of the model's own (the Dutch guarantee files, for one): what the
  # run wrote besides the log, the result CSVs and the deal result XML.
  local others=()
  while IFS= read -r file; do
    case " log.csv run.log $deal ${results[*]} " in
      *" $file "*) ;;
      *) others+=("$file") ;;
    esac
  done < <(find "$dir" -maxdepth 1 -type f -newer "$out/.$name-run" -printf '%P\n' | sort)
  rm -f "$out/.$name-run"
  {
    echo "$title, $(grouped "$loans") loans: $dir"
    echo "  tape:            $(config_values "$dir/config.xml" FileNameInput | head -n 1)"
    echo "  run log:         log.csv, with the time profile; it $(outcome "$dir/log.csv")"
    echo "  result CSVs:     one per scenario, one row per loan (no header):"
    printf '%s\n' "${results[@]}" | paste -sd ' ' | fold -s -w 70 | sed -e 's/ *$//' -e 's/^/                   /'
    if [ ${#others[@]} -gt 0 ]; then
      echo "  also written (examples/$name/README.md explains them):"
      printf '                   %s\n' "${others[@]}"
    fi
    echo "  deal result XML: $deal, the pool figures:"
    python3 "$root/examples/pool_figures.py" "$dir/$deal" | sed 's/^/    /'
    echo
  } >> "$summary"
}

# The Tapevet-first loop of examples/uk/README.md on the UK tape with the
# README's ten faults: tapevet (tapevet.xml) and the findings by row; row 5
# mended and checked again; the rows still with Error findings left out
# (examples/tapevet/drop_error_rows.py) and the kept tape checked again,
# which must leave no Error finding; then lumorun on that run's normalised
# tape.
run_checked_uk_example() {
  local loans=$1 dir="$out/uk-checked"
  local findings="$root/examples/tapevet/findings.py"
  step "Checking a UK tape of $(grouped "$loans") loans with tapevet until no row has an Error finding, then running lumorun on the normalised tape"
  mkdir -p "$dir"
  cp -r "$root/examples/uk/." "$dir/"
  (cd "$dir" && quietly "$dir/run.log" python3 generate_tape.py "$loans" tape.csv)
  sed -i -e '1s:,2005-06-12,2030-06-12,:,12/06/2005,2030-06-12,:' -e '2s:,88400,70121.83,:,88400,0.00,:' \
      -e '5s:,2044-05-01,:,2044-02-30,:' -e '7s:,SELFEMPLOYED,:,EMPLOYEE,:' -e '9s:,15367.64,:,-15367.64,:' \
      -e '3s:,0.0228,0.0409,:,2.28,0.0409,:' -e '10s:,61500,:,61,500,:' -e '12s:,2006-01-10,128000,:,2006-01-10,128,:' \
      -e '14s:,2020-05-11,DRIVEBY,:,20200511,DRIVEBY,:' -e '16s:,407000,2019:,40700,2019:' "$dir/tape.csv"
  (cd "$dir" && quietly "$dir/run.log" "$tapevet" tapevet.xml tape.csv tapevet_result.xml tapevet_log.csv)
  python3 "$findings" "$dir/tapevet_result.xml" > "$dir/findings_tape.txt"
  sed -e '5s:,2044-02-30,:,2044-05-01,:' "$dir/tape.csv" > "$dir/tapeMended.csv"
  (cd "$dir" && quietly "$dir/run.log" "$tapevet" tapevet.xml tapeMended.csv tapevet_result.xml tapevet_log.csv)
  python3 "$findings" "$dir/tapevet_result.xml" > "$dir/findings_tapeMended.txt"
  local dropped
  dropped=$(cd "$dir" && python3 "$root/examples/tapevet/drop_error_rows.py" tapevet_result.xml tapeMended.csv tapeChecked.csv)
  (cd "$dir" && quietly "$dir/run.log" "$tapevet" tapevet.xml tapeChecked.csv tapevet_result.xml tapevet_log.csv)
  python3 "$findings" "$dir/tapevet_result.xml" > "$dir/findings_tapeChecked.txt"
  if [ "$(tail -n 1 "$dir/findings_tapeChecked.txt")" != "Rows with Error findings: none" ]; then
    echo "Failed: the checked UK tape still has Error findings ($dir/findings_tapeChecked.txt)" >&2
    exit 1
  fi
  mv "$dir/tapeCheckedNorm.csv" "$dir/Pool_UKExample.csv"
  (cd "$dir" && quietly "$dir/run.log" "$lumorun" config.xml log.csv)
  {
    echo "UK example, Tapevet first, $(grouped "$loans") loans with ten faults put in: $dir"
    echo "  tapevet tapevet.xml on tape.csv (findings in findings_tape.txt): $(tail -n 1 "$dir/findings_tape.txt")"
    echo "  what its transformation rules changed:"
    sed -n '/^Values changed/,/^Values of/p' "$dir/findings_tape.txt" | sed -e '1d' -e '/^Values of/d' -e 's/^/  /'
    echo "  row 5's maturity mended in tapeMended.csv: $(tail -n 1 "$dir/findings_tapeMended.txt")"
    echo "  drop_error_rows.py: $dropped"
    echo "  tapeChecked.csv checked again: $(tail -n 1 "$dir/findings_tapeChecked.txt"); its log $(outcome "$dir/tapevet_log.csv")"
    echo "  normalised tape: Pool_UKExample.csv (tapeCheckedNorm.csv renamed), $(grouped "$(grep -c '' "$dir/Pool_UKExample.csv")") loans"
    echo "  lumorun:         config.xml on it; log.csv $(outcome "$dir/log.csv")"
    echo "  deal result XML: Result_UKExample_Deal.xml, the pool figures:"
    python3 "$root/examples/pool_figures.py" "$dir/Result_UKExample_Deal.xml" | sed 's/^/    /'
    echo
  } >> "$summary"
}

# The Tapevet example: checks the faulty tape of examples/tapevet.
run_tapevet_example() {
  local dir="$out/tapevet"
  step "Checking the faulty tape of the Tapevet example (tapevet)"
  mkdir -p "$dir"
  cp -r "$root/examples/tapevet/." "$dir/"
  (cd "$dir" && quietly "$dir/run.log" "$tapevet" config.xml tape.csv result.xml log.csv)
  {
    echo "Tapevet example, a tape of $(grep -c '' "$dir/tape.csv") loans with deliberate faults: $dir"
    echo "  log:             log.csv; it $(outcome "$dir/log.csv")"
    echo "  normalised tape: tapeNorm.csv, $(grep -c '' "$dir/tapeNorm.csv") rows (removed loans left out, dates normalised)"
    echo "  result XML:      result.xml, the configuration with counts, row numbers and findings:"
    python3 "$root/examples/tapevet/findings.py" "$dir/result.xml" | sed 's/^/    /'
    echo "  console:         $(grep '^m,s,t' "$dir/run.log") (search tests, match searches, body calls of the transformation rules)"
    echo
  } >> "$summary"
}

# The Partell example: splits a generated tape of that many lines.
run_partell_example() {
  local lines=$1 dir="$out/partell"
  step "Splitting a generated tape of $(grouped "$lines") lines (partell)"
  mkdir -p "$dir"
  cp -r "$root/examples/partell/." "$dir/"
  (cd "$dir" && quietly "$dir/run.log" python3 generate_tape.py "$lines")
  (cd "$dir" && quietly "$dir/run.log" "$partell" tape.csv)
  {
    echo "Partell example, tape.csv with a header and $(grouped "$lines") lines: $dir"
    echo "  parts of at most 65,000 lines, a borrower's lines (sixth field) kept together:"
    local part
    for part in "$dir"/tape_*.csv; do
      # The borrower is the last field but one (the address holds a comma).
      echo "    $(basename "$part"): $(grouped "$(grep -c '' "$part")") lines, borrowers" \
           "$(head -n 1 "$part" | awk -F, '{ print $(NF - 1) }') to $(tail -n 1 "$part" | awk -F, '{ print $(NF - 1) }')"
    done
    echo "  part 1 ends short of 65,000 lines: the next borrower's four loan parts would not fit"
    echo
  } >> "$summary"
}

step "Checking the packages the build needs (missing ones are installed with apt-get)"
quietly "$out/setup.log" scripts/install-deps.sh
step "Building lumorun, tapevet and partell into build/ (${BUILD_TYPE:-Release}; output in demo-output/build.log)"
quietly "$out/build.log" scripts/build.sh lumorun tapevet partell

run_lumorun_example uk 10000
run_lumorun_example irl 2000
run_lumorun_example ned 2000
run_lumorun_example ger 2000
run_lumorun_example edw 2000
run_lumorun_example aus 10000
run_lumorun_example us 2000
run_lumorun_example ukp 2000
run_lumorun_example ita 2000
run_lumorun_example esp 2000
run_lumorun_example por 2000
run_lumorun_example bel 2000
run_lumorun_example zaf 2000
run_lumorun_example fra 2000
run_lumorun_example nor 2000
run_lumorun_example bra 2000
run_lumorun_example ltm 2000
run_checked_uk_example 10000
run_tapevet_example
run_partell_example 150000

step "Done"
echo
echo "The demo took $(elapsed). Its outputs (also in demo-output/summary.txt):"
echo
cat "$summary"
echo "docs/results.md explains the figures; each example's README explains its files."
