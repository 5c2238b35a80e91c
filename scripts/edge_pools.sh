#!/usr/bin/env bash
# Runs every model code lumorun serves over pools at the edges of its
# fixture's tape (every loan defaulted, in arrears or performing, one loan,
# one borrower, one property of many loans, zero and negative balances, zero
# values and incomes, empty cells, zero scenario multipliers, one scenario)
# at two builds, and compares every file the runs write byte for byte:
#
#   scripts/edge_pools.sh <folder> <A> <B>
#
# A and B each name a commit (built from its own worktree) or a folder: a
# build folder that holds engine/lumorun, or a source tree whose build/
# folder gets lumorun built. So `scripts/edge_pools.sh /tmp/edge main .`
# compares main with the working tree here.
#
# A commit's worktree is $EDGE_TREES/edge-<commit> (default: beside this
# tree), built with ccache, only its lumorun target, $JOBS jobs (default 4).
# The pools come from this tree's fixtures (tests/edge_pools, one table a
# fixture folder says what its tape's columns mean) and are the same for
# both builds. $EDGE_JOBS runs (default 4) go side by side, each at
# $EDGE_THREADS threads (default 2). A run that ends in an Error record,
# a crash or a hang (killed after $EDGE_TIMEOUT seconds, default 300) is an
# output too: its log, standard output and exit code are compared.
#
# <folder>/a and <folder>/b keep each build's runs by code and pool, masked
# as scripts/capture_outputs.sh masks (time stamps and seconds only);
# <folder>/summary.txt lists each difference by model code, pool, file and
# first differing line. The exit status is 1 when any file differs.
set -euo pipefail
[ $# -eq 3 ] || { sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 2; }

# A folder given is taken from where the script was called.
side_path() { if [ -d "$1" ]; then realpath "$1"; else echo ""; fi; }
out=$(realpath -m "$1")
side_a=$2 side_b=$3
path_a=$(side_path "$2") path_b=$(side_path "$3")
cd "$(dirname "$0")/.."
root=$PWD
trees=${EDGE_TREES:-$(dirname "$root")}

# The lumorun of one side: a build folder's own, a source tree's build/
# folder, or a commit's worktree.
lumorun_of() {
    local name=$1 path=$2 tree
    if [ -n "$path" ] && [ -x "$path/engine/lumorun" ] && [ ! -f "$path/CMakeLists.txt" ]; then
        echo "$path/engine/lumorun"
        return
    fi
    if [ -n "$path" ]; then
        tree=$path
    else
        local commit
        commit=$(git rev-parse --verify --quiet "$name^{commit}") || { echo "no commit or folder $name" >&2; exit 2; }
        tree="$trees/edge-${commit:0:12}"
        if [ ! -d "$tree" ]; then
            git worktree add --detach "$tree" "$commit" >&2
        fi
        [ "$(git -C "$tree" rev-parse HEAD)" = "$commit" ] || { echo "$tree is not at $commit" >&2; exit 2; }
    fi
    if [ ! -f "$tree/build/build.ninja" ]; then
        cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > /dev/null
    fi
    cmake --build "$tree/build" -j"${JOBS:-4}" --target lumorun >&2
    echo "$tree/build/engine/lumorun"
}

lumorun_a=$(lumorun_of "$side_a" "$path_a")
lumorun_b=$(lumorun_of "$side_b" "$path_b")

rm -rf "$out"
mkdir -p "$out"
python3 tests/edge_pools/make_edge_pools.py "$out/pools"

# One run: its folder's configuration and tape, the program's output and
# exit code kept beside what it writes.
run_one() {
    local lumorun=$1 dir=$2 code=0
    (cd "$dir" && OMP_NUM_THREADS=${EDGE_THREADS:-2} timeout "${EDGE_TIMEOUT:-300}" "$lumorun" config.xml log.csv \
        > stdout.txt 2>&1) || code=$?
    echo "$code" > "$dir/exit_code"
}
export -f run_one

for side in a b; do
    lumorun=lumorun_$side
    cp -r "$out/pools" "$out/$side"
    (cd "$out/$side" && find . -mindepth 2 -maxdepth 2 -type d -print0 | sort -z) |
        xargs -0 -P "${EDGE_JOBS:-4}" -I{} bash -c 'run_one "$1" "$2"' _ "${!lumorun}" "$out/$side/{}"
    "$root/scripts/mask_run_noise.sh" "$out/$side"
done
rm -rf "$out/pools"

echo "A: $side_a ($lumorun_a)" > "$out/summary.txt"
echo "B: $side_b ($lumorun_b)" >> "$out/summary.txt"
status=0
python3 tests/edge_pools/compare_runs.py "$out/a" "$out/b" >> "$out/summary.txt" || status=$?
cat "$out/summary.txt"
exit $status
