#!/usr/bin/env bash
# Regenerates every generated source into a scratch folder and fails when it differs from the
# committed file: generated data must stay in step with the data it is made from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
check() {  # generator, committed output
  python3 "$root/$1" "$scratch/out" >/dev/null
  if ! diff -u "$root/$2" "$scratch/out"; then
    echo "$2 differs from what $1 makes of its data" >&2
    status=1
  fi
}
check tools/gen_limit_tables.py src/main/standard/limit_tables_data.cpp
exit $status
