#!/usr/bin/env bash
# Listing engine against `find -printf` on generated trees (see bench_listing.cpp):
# one folder of 100,000 files, 200,000 files in 10,000 folders with "*.txt" and
# "*.*", and the peak memory of a listing of 1,000,000 rows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_listing"
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-listing.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work/trees"
"$bench" time "$work/trees"
"$bench" peak "$work/trees/million"
