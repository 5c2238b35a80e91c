#!/usr/bin/env bash
# Compiler launcher of the <program>_alone targets (cmake/lumo.cmake): runs
# the compile command it is given to syntax only, then leaves the empty
# object file that the command names, so that the build sees the source
# checked until it changes.
set -euo pipefail
"$@" -fsyntax-only
object=
previous=
for argument in "$@"; do
  if [ "$previous" = -o ]; then object=$argument; fi
  previous=$argument
done
: > "$object"
