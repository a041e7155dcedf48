#!/usr/bin/env bash
# Find and replace texts against grep -P and rg, and cp + sed, each result
# checked (see bench_texttools.cpp): 5,000 and 20,000 generated text files,
# warm cache, so that a cost growing faster than the work shows; and 2,000
# small files, so that a fixed cost a file shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_texttools"
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-texttools.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
for files in 5000 20000; do
    "$bench" generate "$work/$files" "$files"
    "$bench" find "$work/$files" "$files"
    "$bench" replace "$work/$files" "$files"
    rm -rf "${work:?}/$files"
done
"$bench" dense "$work"
"$bench" small "$work/small"
