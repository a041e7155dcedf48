#!/usr/bin/env bash
# "Supprimer accents" of 1,000, 2,000 and 5,000 checked files in the window
# against a loop of rename calls over the same names (see bench_accents.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-accents.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_accents" "$work"
