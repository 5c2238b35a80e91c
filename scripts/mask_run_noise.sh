#!/usr/bin/env bash
# Masks what differs from run to run in a folder of program outputs, so that
# the outputs of two builds compare byte for byte (scripts/capture_outputs.sh
# and scripts/edge_pools.sh):
#
#   scripts/mask_run_noise.sh <folder>
#
# The scratch folders' names of the end-to-end tests, and the time stamps and
# seconds of the logs (a file whose first line starts with a time stamp of
# either form: its seconds and the time profile's shares too), of standard
# output and of Tapevet's documentation page.
set -euo pipefail
out=${1:?usage: scripts/mask_run_noise.sh <folder>}
{ grep -rlZ --binary-files=without-match 'lumo_e2e_[0-9]' "$out" || true; } |
    xargs -0r sed -i 's:/tmp/lumo_e2e_[0-9]*:SCRATCH:g'
# A table is a log when a time stamp stands in its first 400 bytes.
stamp='[0-9]{4}-[0-9]{1,2}-[0-9]{1,2} [0-9]+:[0-9]+|[A-Z][a-z]{2} [A-Z][a-z]{2} +[0-9]+ [0-9]{2}:[0-9]{2}'
is_log() {
    local LC_ALL=C start=
    read -r -N 400 start < "$1" || true
    [[ $start =~ $stamp ]]
}
find "$out" -type f \( -name '*.csv' -o -name '*_tmp' -o -name 'stdout*' -o -name 'stderr*' -o -name '*.html' \) -print0 |
    while IFS= read -r -d '' file; do
        case "$file" in
            *.csv | *_tmp)
                is_log "$file" || continue ;;
        esac
        printf '%s\0' "$file"
    done | xargs -0r sed -i -E 's/[0-9]+(\.[0-9]+)?(e[+-]?[0-9]+)?/0/g'
