#!/usr/bin/env bash
# Listing in the window against `find -printf` on generated trees (see
# bench_listing.cpp): one folder of 20,000 and of 100,000 files, 200,000 and
# 1,000,000 files in sub-folders, each with ASCII names and with mixed names
# (accents, Greek, Cyrillic, Chinese, mixed case, spaces, short and long), and
# one folder of 1,000,000 mixed names; then the peak memory of two listings of
# a million rows of each kind, and of the one folder.
# The trees take about 3.7 million files and a minute or two to make: with
# TANDEMO_BENCH_TREES=DIR they are made once in DIR and kept for the next runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_listing"
trees=${TANDEMO_BENCH_TREES:-}
if [ -z "$trees" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-listing.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    trees="$work/trees"
fi
"$bench" generate "$trees"
"$bench" time "$trees"
"$bench" peak "$trees/ascii/million" listing-1m-twice
"$bench" peak "$trees/mixed/million" listing-mixed-1m-twice
"$bench" peak "$trees/mixed/flat1m" listing-mixed-folder-1m-twice
