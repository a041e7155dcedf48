#!/usr/bin/env bash
# Find and replace texts against grep -P and rg, and cp + sed, each result
# checked (see bench_texttools.cpp): 20,000 generated text files, warm cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_texttools"
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-texttools.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work"
export LC_ALL=C.UTF-8
"$bench" find "$work"
"$bench" replace "$work"
"$bench" dense "$work"
